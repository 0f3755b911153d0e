#include "platform/text/paragraph_chunks.h"

#include <algorithm>

#include "platform/text/paragraph_breaks.h"
#include "platform/unicode/graphemes.h"

namespace wrenloft::platform {

namespace {

bool isLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// How far around a position the character rules are read: every character in a writer's text
// is far shorter.
constexpr size_t kCharacterWindow = 32;

bool isCharacterBoundary(std::u16string_view text, size_t at) {
  if (at == 0 || at >= text.size()) return true;
  if (isSimpleGraphemeUnit(text[at - 1]) && isSimpleGraphemeUnit(text[at])) return true;
  if (isLowSurrogate(text[at])) return false;
  const size_t from = at - std::min(at, kCharacterWindow);
  const std::u16string_view window = text.substr(from, 2 * kCharacterWindow);
  return graphemeRangeAt(window, static_cast<int64_t>(at - from)).location == static_cast<int64_t>(at - from);
}

}  // namespace

bool isParagraphPieceBoundary(std::u16string_view text, size_t at) {
  if (at == 0 || at >= text.size()) return false;
  if (isParagraphTerminator(text[at - 1]) || isParagraphTerminator(text[at])) return false;
  return isCharacterBoundary(text, at);
}

size_t paragraphPieceEnd(std::u16string_view text, size_t start, size_t contentEnd) {
  const size_t shortest = start + static_cast<size_t>(kShortestPieceUnits);
  const size_t longest = std::min(contentEnd, start + static_cast<size_t>(kLongParagraphUnits));
  // After a blank the next piece starts its line where a wrap would have started it anyway.
  for (size_t at = longest; at > shortest; --at) {
    if ((text[at - 1] == u' ' || text[at - 1] == u'\t') && isCharacterBoundary(text, at)) return at;
  }
  size_t at = shortest;
  while (at > start + 1 && !isCharacterBoundary(text, at) && shortest - at < kCharacterWindow) --at;
  // Not a pair's second half, whatever else: a lone surrogate would break the shaping.
  if (isLowSurrogate(text[at])) --at;
  return at;
}

}  // namespace wrenloft::platform
