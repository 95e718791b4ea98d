// The stop request a terminal signal (SIGINT, SIGTERM, SIGHUP) leaves for the running program.
#pragma once

namespace sora {

// Records the signal; safe to call from a signal handler.  The first one
// recorded is kept.
void RequestStopBySignal(int signal_number) noexcept;

// The signal that asked the program to stop, or 0 when none did.  The run
// loop checks it before every statement; waits and terminal reads check it
// so that they end early.
int StopSignal() noexcept;

// Something to wake when a signal asks to stop (the event loop sleeping in
// a wait); wake must be safe to call from a signal handler.  Null for none.
void SetStopWaker(void (*wake)(void* context) noexcept, void* context) noexcept;

// Forgets the request (for tests that raise one in-process).
void ClearStopSignal() noexcept;

}  // namespace sora
