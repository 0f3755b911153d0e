#pragma once

#include <string_view>

#include "platform/text/font_descriptor.h"

namespace wrenloft::platform {

// A font's vertical metrics in pixels with the descender below the baseline negative, as the
// styling rules expect (Qt reports it positive; the sign is converted here, once).
struct FontMetrics {
  double ascender = 0;
  double descender = 0;  // <= 0
  double leading = 0;
  double xHeight = 0;
  double capHeight = 0;

  // ascender - descender + leading
  double lineHeight() const { return ascender - descender + leading; }
  bool operator==(const FontMetrics&) const = default;
};

FontMetrics fontMetrics(const FontDescriptor& font);
// The drawn width of a string in the font.
double stringWidth(const FontDescriptor& font, std::u16string_view text);

}  // namespace wrenloft::platform
