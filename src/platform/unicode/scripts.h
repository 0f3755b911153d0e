#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// The scripts (ICU script codes) a language is written in: "en_US" gives Latin, "he_IL" Hebrew,
// "ja" Han, Hiragana and Katakana. Empty for a tag ICU does not know.
std::vector<int32_t> scriptsOfLanguage(std::string_view languageTag);

// Whether `text` is written in `scripts` only: each character's script, or one of the scripts it
// is used in, is among them. Characters that belong to no script of their own (digits,
// punctuation, combining marks) go with any. Empty `scripts` admit every text.
bool isWrittenInScripts(std::u16string_view text, const std::vector<int32_t>& scripts);

}  // namespace wrenloft::platform
