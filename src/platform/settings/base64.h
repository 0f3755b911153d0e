#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// Standard base64 with padding (RFC 4648), for bytes kept in JSON text.
std::string base64Encode(const std::vector<std::uint8_t>& bytes);

// Decodes padded or unpadded base64; anything else (stray characters, bad length) gives none.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace wrenloft::platform
