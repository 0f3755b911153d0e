#pragma once

#include <cstdint>
#include <string_view>

namespace wrenloft::platform {

// Paragraphs end at LF, CR, CRLF (one terminator), U+2029 and U+0085. U+2028 only breaks a line.
inline int paragraphTerminatorLength(std::u16string_view text, size_t i) {
  if (i >= text.size()) return 0;
  char16_t c = text[i];
  if (c == u'\r') return (i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
  if (c == u'\n' || c == u'\u2029' || c == u'\u0085') return 1;
  return 0;
}

inline bool isParagraphTerminator(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\u0085';
}

// The end of the paragraph that starts at `start`, terminator included.
inline size_t paragraphEnd(std::u16string_view text, size_t start) {
  for (size_t i = start; i < text.size(); ++i) {
    // Every terminator lies at or below CR or at U+0085 and above: printable ASCII passes at once.
    if (text[i] > u'\r' && text[i] < u'\u0085') continue;
    if (int n = paragraphTerminatorLength(text, i)) return i + static_cast<size_t>(n);
  }
  return text.size();
}

// The length of the terminator that ends the paragraph [start, end), 0 for the last paragraph.
inline int trailingTerminatorLength(std::u16string_view text, size_t start, size_t end) {
  if (end <= start) return 0;
  if (end - start >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n') return 2;
  return isParagraphTerminator(text[end - 1]) ? 1 : 0;
}

}  // namespace wrenloft::platform
