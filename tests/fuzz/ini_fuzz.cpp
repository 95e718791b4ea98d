// INI look-up and change: the input is the file text, then section, key and
// value, each after a NUL.  A value the format accepted must read back.
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "lib/data/ini_file.hpp"

SORA_FUZZ_TARGET(ini) {
  const auto [text, rest] = sora::fuzz::SplitAtNul(sora::fuzz::AsText(data, size));
  const auto [section, rest2] = sora::fuzz::SplitAtNul(rest);
  const auto [key, value] = sora::fuzz::SplitAtNul(rest2);
  sora::ini::FindValue(text, section, key);
  const std::optional<std::string> changed = sora::ini::WithValue(text, section, key, value);
  if (changed && sora::ini::FindValue(*changed, section, key) != std::string(value)) __builtin_trap();
  return 0;
}
