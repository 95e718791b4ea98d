// How much of the running thread's stack is left.
#pragma once

#include <cstdint>

namespace sora {

namespace stack_guard_detail {
// The lowest address the thread's stack may safely reach; 0 until known.
inline thread_local std::uintptr_t lowest_safe = 0;
std::uintptr_t LowestSafeAddress();
}  // namespace stack_guard_detail

// True when the running thread has used nearly all of its stack.  The
// interpreter recurses for nested parentheses and for function labels that
// call themselves; it checks this so that deep nesting ends in a script
// error, with room left to report it, instead of a crash.  Inline: it is
// checked for every value read.
inline bool StackNearlyFull() {
  std::uintptr_t& lowest = stack_guard_detail::lowest_safe;
  if (lowest == 0) lowest = stack_guard_detail::LowestSafeAddress();
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowest;
}

}  // namespace sora
