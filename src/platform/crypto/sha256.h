#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wrenloft::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest of `bytes`.
Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits: the form content hashes are stored in.
std::string sha256Hex(std::string_view bytes);

// The hex digest of the text's UTF-8 bytes; a lone surrogate is hashed as U+FFFD, exactly as it
// is written to files, so a text and its saved copy hash alike.
std::string sha256Hex(std::u16string_view text);

// Any digest as lower-case hex.
std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count);

}  // namespace wrenloft::platform
