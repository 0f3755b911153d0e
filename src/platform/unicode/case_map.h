#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// Full case mappings in the root locale, never the process locale (so "I" lower-cases to "i"
// even under a Turkish locale). Results may be longer than the input ("ß" → "SS"), so never take
// offsets from a mapped copy: search with Search or Fold instead.
std::u16string lowercased(std::u16string_view text);
std::u16string uppercased(std::u16string_view text);

// Full Unicode case folding with the default options (no Turkic special case): the form in which
// two texts that differ only in letter case compare equal ("Straße" and "STRASSE" both give
// "strasse"). Unlike foldCaseAndDiacritics it keeps accents, so it suits identity keys.
std::u16string caseFolded(std::u16string_view text);

// The first user-perceived character upper-cased, the rest untouched.
std::u16string capitalizingFirstCharacter(std::u16string_view text);

// ASCII-only case handling for file extensions, URL schemes and keys.
std::string asciiLowercased(std::string_view text);
std::u16string asciiLowercased(std::u16string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace wrenloft::platform
