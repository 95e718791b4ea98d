// How much of the running thread's stack is left.
#pragma once

namespace sora {

// True when the running thread has used nearly all of its stack.  The
// interpreter recurses for nested parentheses and for function labels that
// call themselves; it checks this so that deep nesting ends in a script
// error, with room left to report it, instead of a crash.
bool StackNearlyFull();

}  // namespace sora
