#pragma once

#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first paragraph terminator (LF, CR, U+0085, U+2029) at or after `from`; text.size() when
// there is none. Eight units are compared at a time where the processor allows.
inline size_t nextParagraphTerminator(std::u16string_view text, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi16(0x000A), cr = _mm_set1_epi16(0x000D);
  const __m128i nel = _mm_set1_epi16(0x0085), ps = _mm_set1_epi16(0x2029);
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)),
                                     _mm_or_si128(_mm_cmpeq_epi16(v, nel), _mm_cmpeq_epi16(v, ps)));
    if (const int mask = _mm_movemask_epi8(hit))
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < text.size(); ++i) {
    if (isParagraphTerminator(text[i])) return i;
  }
  return text.size();
}

// The end of the paragraph that starts at `start`, terminator included.
inline size_t paragraphEnd(std::u16string_view text, size_t start) {
  const size_t at = nextParagraphTerminator(text, start);
  return at + static_cast<size_t>(paragraphTerminatorLength(text, at));
}

// The length of the terminator that ends the paragraph [start, end), 0 for the last paragraph.
inline int trailingTerminatorLength(std::u16string_view text, size_t start, size_t end) {
  if (end <= start) return 0;
  if (end - start >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n') return 2;
  return isParagraphTerminator(text[end - 1]) ? 1 : 0;
}

}  // namespace wrenloft::platform
