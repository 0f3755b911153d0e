#pragma once

#include <string>
#include <string_view>

namespace wrenloft {

// Whether a code point may appear in an XML 1.0 document.
bool isXmlCharacter(char32_t c);

// The text without the characters XML 1.0 forbids (C0 controls other than tab, line feed and
// carriage return, U+FFFE and U+FFFF). Lone surrogates are kept: UTF-8 encoding turns them
// into U+FFFD.
std::u16string removingXmlForbiddenCharacters(std::u16string_view text);

}  // namespace wrenloft
