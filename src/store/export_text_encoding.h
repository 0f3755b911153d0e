#pragma once

#include <string>
#include <string_view>

namespace wrenloft {

// UTF-8 bytes of exported text; a lone surrogate becomes U+FFFD so the file always reads back.
std::string exportUtf8(std::u16string_view text);

// Appends the UTF-8 bytes of `text` to `out`, with the same lone-surrogate rule.
void appendExportUtf8(std::string& out, std::u16string_view text);

// Whether a code point may appear in an XML 1.0 document.
bool isXmlCharacter(char32_t c);

// The text without the characters XML 1.0 forbids (C0 controls other than tab, line feed and
// carriage return, U+FFFE and U+FFFF); lone surrogates are kept for the UTF-8 step to replace.
std::u16string removingXmlForbiddenCharacters(std::u16string_view text);

}  // namespace wrenloft
