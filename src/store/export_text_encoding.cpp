/*
 * Converts UTF-16 text to UTF-8 for export and filters characters that XML does not allow. The
 * encoder pairs surrogates itself and replaces unpaired ones, so the filter can work unit by unit
 * and leave surrogates to it; for XML, filter first and encode after.
 */
#include "store/export_text_encoding.h"

namespace wrenloft {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The lead byte carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void appendExportUtf8(std::string& out, std::u16string_view text) {
  // One byte per unit is exact for ASCII; other text makes the string grow further.
  out.reserve(out.size() + text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      char32_t scalar = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      appendCodePoint(out, scalar);
      ++i;
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      appendCodePoint(out, 0xFFFD);
    } else {
      appendCodePoint(out, c);
    }
  }
}

std::string exportUtf8(std::u16string_view text) {
  std::string out;
  appendExportUtf8(out, text);
  return out;
}

bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::u16string removingXmlForbiddenCharacters(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    // isXmlCharacter() rejects surrogate values, so without the first two tests characters above
    // U+FFFF would lose both halves.
    if (isHighSurrogate(c) || isLowSurrogate(c) || isXmlCharacter(c)) result += c;
  }
  return result;
}

}  // namespace wrenloft
