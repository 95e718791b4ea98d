// Encrypting bytes under a password with RC2, keyed from the password's MD5 digest.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

// RC2 in CBC mode with a zero initial vector and PKCS#5 block padding.
// key is 1 to 128 bytes; effective_bits (1 to 1024) limits the strength of
// the expanded key as RC2 defines.  Empty when the cipher is not available
// or, when decrypting, the input is not a whole number of blocks or its
// padding is wrong.
std::optional<std::string> Rc2Cbc(std::string_view input, std::string_view key, int effective_bits, bool encrypt);

// The key that the base cryptographic provider derives for RC2 from a
// password: the first 5 bytes (40 bits) of the password's MD5 digest,
// followed by 11 zero bytes of salt, with 40 effective bits.
std::string PasswordKey(std::string_view password);
inline constexpr int kPasswordKeyEffectiveBits = 40;

std::optional<std::string> EncryptWithPassword(std::string_view plain, std::string_view password);
std::optional<std::string> DecryptWithPassword(std::string_view encrypted, std::string_view password);

}  // namespace sora
