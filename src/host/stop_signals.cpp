// Terminal signals that stop the program: SIGINT, SIGTERM and SIGHUP.
#include "host/stop_signals.hpp"

#include <signal.h>

#include <initializer_list>

#include "base/stop_signal.hpp"

namespace sora {
namespace {

void OnStopSignal(int signal_number) {
  if (StopSignal() != 0) {
    // Asked again: the default action ends the process when the handler
    // returns (the signal is blocked until then).
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  RequestStopBySignal(signal_number);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocked reads and waits return EINTR
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace sora
