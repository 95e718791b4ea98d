// Base64 decoding of any text; encoding what was decoded must decode back.
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "base/base64.hpp"

SORA_FUZZ_TARGET(base64) {
  const std::string bytes = sora::Base64Decode(sora::fuzz::AsText(data, size));
  if (sora::Base64Decode(sora::Base64Encode(bytes)) != bytes) __builtin_trap();
  return 0;
}
