// Terminal signals that stop the program: SIGINT, SIGTERM and SIGHUP.
#pragma once

namespace sora {

// Installs the handlers.  A signal is recorded (StopSignal) and the run
// stops before its next statement; the program then ends through its usual
// clean-up (the container copy and extracted files are deleted) with exit
// status 128 + the signal number.  The handlers do not restart system calls,
// so a read from the terminal or a wait that the signal interrupts returns
// at once.  A second signal while the first is pending ends the process at
// once, for a program stuck where the run loop cannot notice the first.
void InstallStopSignals();

}  // namespace sora
