// StackNearlyFull: the frame address against the lowest address the thread's
// stack may safely reach.
#include "base/stack_guard.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sora {
namespace {

// The reserve left below the limit: unwinding, error reporting and library
// calls made at the deepest level all need some stack.
constexpr std::size_t kMinimumReserve = 512 * 1024;

std::uintptr_t LowestSafeAddress() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* lowest = nullptr;
  std::size_t size = 0;
  const int failed = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  if (failed != 0 || lowest == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(lowest) + std::max(size / 4, kMinimumReserve);
}

}  // namespace

bool StackNearlyFull() {
  thread_local const std::uintptr_t lowest_safe = LowestSafeAddress();
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowest_safe;
}

}  // namespace sora
