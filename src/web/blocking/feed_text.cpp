/*
 * Trims both ends of UTF-8 text by decoding one scalar at a time, from the front and then from the
 * back, until a test refuses one. Both public functions share that loop and differ only in the
 * test. Nothing is copied: the result is a view into the caller's bytes and must not outlive them.
 */
#include "web/blocking/feed_text.h"

#include "platform/unicode/char_class.h"

namespace wrenloft::WebBlockingLegacy {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The scalar that starts at `text`'s first byte and how many bytes it takes. The text is valid
// UTF-8, so the lead byte tells the length.
char32_t firstScalar(std::string_view text, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (length > text.size()) {
    length = text.size();
    return 0xFFFD;
  }
  // The shift leaves the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t scalar = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) scalar = (scalar << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return scalar;
}

template <typename Test>
std::string_view trimmed(std::string_view text, Test test) {
  while (!text.empty()) {
    std::size_t length = 0;
    if (!test(firstScalar(text, length))) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // Backs up over continuation bytes to the last scalar's lead byte, so a character goes whole
    // or not at all.
    std::size_t start = text.size() - 1;
    while (start > 0 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    std::size_t length = 0;
    if (!test(firstScalar(text.substr(start), length))) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace

std::string_view trimmedUtf8(std::string_view text) {
  return trimmed(text, [](char32_t c) { return platform::isWhitespaceOrNewline(c); });
}

std::string_view trimmedUtf8Whitespace(std::string_view text) {
  return trimmed(text, [](char32_t c) { return platform::isWhitespace(c); });
}

}  // namespace wrenloft::WebBlockingLegacy
