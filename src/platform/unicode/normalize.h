#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// Canonical equivalence: texts are keyed and compared in NFC; order is NFC, then code point
// order (so a supplementary character sorts after U+FFFF, unlike a UTF-16 unit compare).

// The NFC form of `text` (a lone surrogate is kept as it is).
std::u16string nfc(std::u16string_view text);

// True when `text` is already in NFC.
bool isNfc(std::u16string_view text);

// True when the two texts are canonically equivalent ("é" precomposed and "e" + U+0301).
bool canonicallyEqual(std::u16string_view a, std::u16string_view b);

// Negative, zero or positive as `a` sorts before, with or after `b`, by code point.
int compareCodePointOrder(std::u16string_view a, std::u16string_view b);

// Negative, zero or positive comparing the NFC forms in code point order.
int compareCanonicalOrder(std::u16string_view a, std::u16string_view b);

}  // namespace wrenloft::platform
