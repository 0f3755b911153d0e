#pragma once

#include <cstdint>
#include <string>

#include "platform/unicode/range16.h"

namespace wrenloft::ClunkerUntangleEngine {

// A candidate split point of a long sentence: the range it rewrites, the text that replaces it,
// how strongly it is preferred, and whether the light split may use it.
struct Boundary {
  platform::Range16 range;
  std::u16string replacement;
  std::int64_t score = 0;
  bool allowsLight = false;

  bool operator==(const Boundary&) const = default;
};

}  // namespace wrenloft::ClunkerUntangleEngine
