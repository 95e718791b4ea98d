// Encrypting bytes under a password with RC2, keyed from the password's MD5 digest.
#include "lib/data/password_cipher.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

#include "lib/data/checksums.hpp"

namespace sora {
namespace {

// RC2 lives in OpenSSL's legacy provider.  It is loaded into a library
// context of our own, so the rest of the process keeps the default set of
// algorithms.  The context lives as long as the process.
const EVP_CIPHER* Rc2CbcCipher() {
  static const EVP_CIPHER* cipher = [] () -> const EVP_CIPHER* {
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    if (!context) return nullptr;
    if (!OSSL_PROVIDER_load(context, "legacy") || !OSSL_PROVIDER_load(context, "default")) return nullptr;
    return EVP_CIPHER_fetch(context, "RC2-CBC", nullptr);
  }();
  return cipher;
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

std::optional<std::string> Rc2Cbc(std::string_view input, std::string_view key, int effective_bits, bool encrypt) {
  const EVP_CIPHER* cipher = Rc2CbcCipher();
  if (!cipher || key.empty() || key.size() > 128 || effective_bits < 1 || effective_bits > 1024) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) return std::nullopt;
  const unsigned char iv[8] = {};
  std::size_t key_length = key.size();
  std::size_t key_bits = static_cast<std::size_t>(effective_bits);
  // The key length and the effective bits must be in place before the key
  // is given: RC2 expands its key once, when it receives it.
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &key_length),
                               OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &key_bits),
                               OSSL_PARAM_construct_end()};
  const int direction = encrypt ? 1 : 0;
  if (EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, direction, params) != 1 ||
      EVP_CipherInit_ex2(context.get(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv, direction,
                         nullptr) != 1)
    return std::nullopt;

  std::string output(input.size() + 16, '\0');
  std::size_t written = 0;
  // CBC chains across calls, so the slices only keep each length in an int.
  while (!input.empty()) {
    const int slice = static_cast<int>(input.size() < (1u << 30) ? input.size() : (1u << 30));
    int produced = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data() + written), &produced,
                         reinterpret_cast<const unsigned char*>(input.data()), slice) != 1)
      return std::nullopt;
    written += static_cast<std::size_t>(produced);
    input.remove_prefix(static_cast<std::size_t>(slice));
  }
  int produced = 0;
  if (EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data() + written), &produced) != 1)
    return std::nullopt;
  output.resize(written + static_cast<std::size_t>(produced));
  return output;
}

std::string PasswordKey(std::string_view password) {
  std::string key = Md5Digest(password).substr(0, 5);
  key.append(11, '\0');
  return key;
}

std::optional<std::string> EncryptWithPassword(std::string_view plain, std::string_view password) {
  return Rc2Cbc(plain, PasswordKey(password), kPasswordKeyEffectiveBits, true);
}

std::optional<std::string> DecryptWithPassword(std::string_view encrypted, std::string_view password) {
  return Rc2Cbc(encrypted, PasswordKey(password), kPasswordKeyEffectiveBits, false);
}

}  // namespace sora
