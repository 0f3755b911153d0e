#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include "platform/core/error.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {

Sha256Digest sha256(std::string_view bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size()) {
    // Only a broken OpenSSL installation gets here; a wrong hash would be worse than stopping.
    throw Error(ErrorDomain::crypto, 1, "SHA-256 digest failed");
  }
  return digest;
}

std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(count * 2, '0');
  for (std::size_t i = 0; i < count; ++i) {
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

std::string sha256Hex(std::string_view bytes) {
  Sha256Digest digest = sha256(bytes);
  return lowercaseHex(digest.data(), digest.size());
}

std::string sha256Hex(std::u16string_view text) { return sha256Hex(utf16ToUtf8(text)); }

}  // namespace wrenloft::platform
