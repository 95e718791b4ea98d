// Digests and checksums of byte strings: MD5, CRC-16/ARC and CRC-32.
#include "lib/data/checksums.hpp"

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

namespace sora {

std::string Md5Digest(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success and sets length to 16 for MD5. Any other result throws.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 is not available");
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Md5Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : Md5Digest(bytes)) {
    // The high nibble comes first, so the byte 0xA5 gives "a5".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::uint16_t Crc16Arc(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Processes one bit at a time, least significant first: a set low bit shifts right and XORs
    // 0xA001, the reflected form of 0x8005.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

std::uint32_t Crc32(std::string_view bytes) {
  // zlib takes at most 4 GiB per call; feed it in slices.
  uLong crc = crc32(0L, Z_NULL, 0);
  while (!bytes.empty()) {
    // Each slice is at most 1 << 30 bytes, which fits uInt. A 3 GiB input takes three calls.
    const auto slice = static_cast<uInt>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), slice);
    bytes.remove_prefix(slice);
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace sora
