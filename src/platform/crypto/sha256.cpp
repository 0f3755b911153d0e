#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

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

std::string sha256Hex(std::u16string_view text) {
  // Converted and hashed a piece at a time: a long manuscript's UTF-8 form is never held whole.
  constexpr std::size_t kPieceUnits = std::size_t{1} << 16;
  if (text.size() <= kPieceUnits) return sha256Hex(utf16ToUtf8(text));
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const auto check = [](int status) {
    if (status != 1) throw Error(ErrorDomain::crypto, 1, "SHA-256 digest failed");
  };
  if (!context) check(0);
  check(EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr));
  const auto isLead = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto isTrail = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(at + kPieceUnits, text.size());
    // A surrogate pair is never split between pieces (each half alone would become U+FFFD).
    if (end < text.size() && isLead(text[end - 1]) && isTrail(text[end])) ++end;
    const std::string piece = utf16ToUtf8(text.substr(at, end - at));
    check(EVP_DigestUpdate(context.get(), piece.data(), piece.size()));
    at = end;
  }
  Sha256Digest digest{};
  unsigned int length = 0;
  check(EVP_DigestFinal_ex(context.get(), digest.data(), &length));
  if (length != digest.size()) check(0);
  return lowercaseHex(digest.data(), digest.size());
}

}  // namespace wrenloft::platform
