#pragma once

#include <optional>
#include <string_view>

#include "platform/fonts/font_catalog.h"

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
// The installed face the font is drawn with, after the toolkit's substitution (the system fonts
// included): the matched family's face nearest in weight with the same slant. None when that
// family is not one fontconfig lists.
std::optional<FontFace> drawnFace(const FontDescriptor& font, const FontCatalog& catalog);

}  // namespace wrenloft::platform
