#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// Strict UTF-8 → UTF-16 for reading files: any invalid sequence (overlong form, encoded
// surrogate, truncated sequence, stray continuation byte) makes the whole input unreadable.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// Lossy UTF-8 → UTF-16, only for formats that ask for it: each maximal invalid subsequence
// becomes one U+FFFD.
std::u16string utf8ToUtf16Lossy(std::string_view utf8);

// True when `utf8` would pass utf8ToUtf16.
bool isValidUtf8(std::string_view utf8);

// UTF-16 → UTF-8 for everything written out (files, hashes, logs): a lone surrogate becomes
// U+FFFD, so every text has exactly one encoding and equal texts hash equally.
std::string utf16ToUtf8(std::u16string_view utf16);

// ASCII-only conversion for fixed texts known to be ASCII (keys, identifiers); bytes above
// 0x7F become U+FFFD rather than being guessed at.
std::u16string asciiToUtf16(std::string_view ascii);

// The code point starting at `index` (a lone surrogate comes back as itself); `length` receives
// how many units it takes (1 or 2). `index` must be inside the text.
char32_t codePointAt(std::u16string_view text, size_t index, size_t* length = nullptr);

// The code point ending just before `index` (a lone surrogate comes back as itself); `length`
// receives how many units it takes. `index` must be in 1...size.
char32_t codePointBefore(std::u16string_view text, size_t index, size_t* length = nullptr);

}  // namespace wrenloft::platform
