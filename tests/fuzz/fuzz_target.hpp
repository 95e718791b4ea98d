// Entry points of the fuzz targets.  Built for libFuzzer (SORA_LIBFUZZER),
// SORA_FUZZ_TARGET(name) is LLVMFuzzerTestOneInput; otherwise every target
// registers a function under its name, so one replay program can hold them
// all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sora::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

// Every target of the program, in registration order.
std::vector<std::pair<std::string, TargetFunction>>& Targets();
bool RegisterTarget(const char* name, TargetFunction function);

}  // namespace sora::fuzz

#ifdef SORA_LIBFUZZER
#define SORA_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define SORA_FUZZ_TARGET(name)                                                     \
  static int SoraFuzz_##name(const std::uint8_t* data, std::size_t size);          \
  [[maybe_unused]] static const bool kSoraFuzzRegistered_##name =                  \
      ::sora::fuzz::RegisterTarget(#name, SoraFuzz_##name);                        \
  static int SoraFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
