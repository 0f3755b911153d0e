#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/format/uuid.h"

namespace wrenloft {

// A pinned website of the browser's start page.
struct WebCompanionPin {
  platform::Uuid id;
  std::string title;
  std::string address;

  bool operator==(const WebCompanionPin&) const = default;
};

// The stored form: a compact JSON array of {"id", "title", "address"}.
std::vector<std::uint8_t> encodePins(const std::vector<WebCompanionPin>& pins);
// None when the data is no such array or any element lacks a member.
std::optional<std::vector<WebCompanionPin>> decodePins(const std::vector<std::uint8_t>& data);

}  // namespace wrenloft
