// The lowest safe stack address of the running thread.
#include "base/stack_guard.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace sora::stack_guard_detail {
namespace {

// The reserve left below the limit: unwinding, error reporting and library
// calls made at the deepest level all need some stack.
constexpr std::size_t kMinimumReserve = 512 * 1024;

}  // namespace

std::uintptr_t LowestSafeAddress() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 1;
  void* lowest = nullptr;
  std::size_t size = 0;
  const int failed = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  // 1: unknown, never full (and not worked out again).
  if (failed != 0 || lowest == nullptr) return 1;
  return reinterpret_cast<std::uintptr_t>(lowest) + std::max(size / 4, kMinimumReserve);
}

}  // namespace sora::stack_guard_detail
