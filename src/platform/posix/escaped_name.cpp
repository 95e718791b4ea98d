// Script texts as file and object names: only safe bytes, bounded length.
#include "platform/posix/escaped_name.hpp"

#include <cstdint>
#include <cstdio>

namespace sora {

namespace {

bool KeptAsIs(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '_';
}

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string EscapedName(std::string_view name, std::size_t limit) {
  std::string escaped;
  for (const char byte : name) {
    const auto value = static_cast<unsigned char>(byte);
    if (KeptAsIs(value)) {
      escaped += byte;
    } else {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", value);
      escaped += code;
    }
  }
  constexpr std::size_t kHashLength = 17;  // "~" and 16 digits
  if (escaped.size() > limit && limit > kHashLength) {
    char hash[kHashLength + 1];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    escaped.resize(limit - kHashLength);
    // A cut "%XX" would leave a stray "%": cut before it.
    const std::size_t percent = escaped.rfind('%');
    if (percent != std::string::npos && percent + 3 > escaped.size()) escaped.resize(percent);
    escaped += hash;
  }
  return escaped;
}

}  // namespace sora
