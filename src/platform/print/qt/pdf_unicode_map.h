#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wrenloft::platform {

// Characters of one embedded font that its ToUnicode map lacks: Qt's PDF writer maps glyphs back
// to characters of the Basic Multilingual Plane only, so emoji and other supplementary characters
// vanish from the text layer that search, copy and text extraction read.
struct PdfFontCharacters {
  std::string postScriptName;  // the font's /BaseFont
  size_t glyphCount = 0;       // the glyphs the font's subset holds, .notdef included
  std::vector<std::pair<uint16_t, char32_t>> characters;  // CID and the character it shows

  bool operator==(const PdfFontCharacters&) const = default;
};

// The PDF with each font's characters added to its ToUnicode map, and the cross-reference table
// moved to match. A font whose objects are not laid out as Qt writes them, or whose glyph count
// differs, is left as it is: the text layer then lacks those characters, the page is unchanged.
std::string addPdfUnicodeMappings(std::string pdf, const std::vector<PdfFontCharacters>& fonts);

}  // namespace wrenloft::platform
