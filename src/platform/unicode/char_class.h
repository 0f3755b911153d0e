#pragma once

#include <string_view>

namespace wrenloft::platform {

// Character classes, defined once. Each code point test also takes a single UTF-16 unit
// (char16_t converts to char32_t): a surrogate half belongs to no class.

// Zs, Zl, Zp, U+0009–U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);
// Zs and tab.
bool isWhitespace(char32_t c);
// U+000A–U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t c);
// General category L* or M*.
bool isLetter(char32_t c);
// General category Nd.
bool isDecimalDigit(char32_t c);
// General category P*.
bool isPunctuation(char32_t c);
// General category S*.
bool isSymbol(char32_t c);
// General category L*, M* or N*.
bool isAlphanumeric(char32_t c);
// General category Cc: U+0000–U+001F and U+007F–U+009F.
constexpr bool isControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }
// General category Lu or Lt.
bool isUppercaseLetter(char32_t c);
// General category Ll.
bool isLowercaseLetter(char32_t c);
// ASCII a–z, A–Z, 0–9.
constexpr bool isAsciiAlphanumeric(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Tests on one user-perceived character (a grapheme cluster, given as its UTF-16 text).
// An empty text belongs to no class.

// The first scalar is Alphabetic.
bool characterIsLetter(std::u16string_view character);
// The first scalar has the White_Space property.
bool characterIsWhitespace(std::u16string_view character);
// The first scalar is a newline (see isNewline); CRLF is one newline character.
bool characterIsNewline(std::u16string_view character);
// The first scalar is punctuation (P*).
bool characterIsPunctuation(std::u16string_view character);
// A single upper-case scalar, or a cased character equal to its upper-case form.
bool characterIsUppercase(std::u16string_view character);
// A single lower-case scalar, or a cased character equal to its lower-case form.
bool characterIsLowercase(std::u16string_view character);

}  // namespace wrenloft::platform
