#pragma once

#include <string>

namespace wrenloft::platform {

// A font as the text system stores it: what to ask for, not a resolved face.
// Sizes are device-independent pixels (the other platform's points on screen).
struct FontDescriptor {
  std::string family;      // family name as fontconfig knows it; empty means the system font
  double pixelSize = 13;
  int weight = 400;        // OpenType weight, 100...900
  bool italic = false;
  bool fixedPitch = false; // the monospaced system font when the family is empty

  bool isBold() const { return weight >= 600; }
  bool operator==(const FontDescriptor&) const = default;
};

}  // namespace wrenloft::platform
