#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// User-perceived characters (extended grapheme clusters, root locale): CRLF, an emoji sequence
// or a letter with its marks is one character.

// Units that are characters of their own by the cluster rules whenever they stand between two
// such units (CR before LF aside): below U+0300 (ASCII, Latin-1, Latin Extended, modifier
// letters) and the general punctuation block up to U+205E (dashes, curly quotes, ellipsis),
// leaving out U+2028/U+2029. None of them is Extend, ZWJ, SpacingMark, Prepend, Hangul or a
// regional indicator, so a boundary between two of them is sure wherever it stands.
constexpr bool isSimpleGraphemeUnit(char16_t c) {
  return c < 0x300 || (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x205F);
}
// One past the largest simple unit.
inline constexpr char16_t kSimpleGraphemeUnitLimit = 0x205F;

// How many characters `text` has.
size_t graphemeCount(std::u16string_view text);

// Calls `visit` with each character's range, in order, until it returns false.
void forEachGrapheme(std::u16string_view text, const std::function<bool(Range16)>& visit);

// Every character's range, in order.
std::vector<Range16> graphemeRanges(std::u16string_view text);

// The character that contains unit `index` (clamped into the text); {0, 0} for an empty text,
// and an empty range at the end for index ≥ size.
Range16 graphemeRangeAt(std::u16string_view text, int64_t index);

}  // namespace wrenloft::platform
