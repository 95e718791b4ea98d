// The stop request a terminal signal leaves for the running program.
#include "base/stop_signal.hpp"

#include <csignal>

namespace sora {
namespace {

// Process-wide because signals are: a handler cannot reach any particular
// interpreter state, and sig_atomic_t is the one type it may write.
volatile std::sig_atomic_t pending_signal = 0;
void (*volatile waker)(void*) noexcept = nullptr;
void* volatile waker_context = nullptr;

}  // namespace

void RequestStopBySignal(int signal_number) noexcept {
  if (pending_signal == 0) pending_signal = signal_number;
  if (auto* wake = waker) wake(waker_context);
}

void SetStopWaker(void (*wake)(void* context) noexcept, void* context) noexcept {
  waker = nullptr;
  waker_context = context;
  waker = wake;
}

int StopSignal() noexcept { return pending_signal; }

void ClearStopSignal() noexcept { pending_signal = 0; }

}  // namespace sora
