#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/sha256.h"

// The content hashes that stand for a draft's body and notes: 64 lower-case hexadecimal digits
// of a SHA-256 digest, two per byte in digest order.
namespace wrenloft {

inline std::string sha256HexString(const platform::Sha256Digest& digest) {
  return platform::lowercaseHex(digest.data(), digest.size());
}

// The hash of a text's UTF-8 bytes (a lone surrogate hashed as U+FFFD, as files write it).
inline std::string sha256Hex(std::u16string_view text) { return platform::sha256Hex(text); }

}  // namespace wrenloft
