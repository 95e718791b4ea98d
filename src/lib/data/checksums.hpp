// Digests and checksums of byte strings: MD5, CRC-16/ARC and CRC-32.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sora {

// The 16 digest bytes.
std::string Md5Digest(std::string_view bytes);
// The digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// CRC-16/ARC: reflected polynomial 0x8005, initial value 0, no final
// inversion.
std::uint16_t Crc16Arc(std::string_view bytes);

// CRC-32 as zlib and ISO-HDLC define it.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace sora
