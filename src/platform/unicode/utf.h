#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// Strict UTF-8 → UTF-16 for reading files: any invalid sequence (overlong form, encoded
// surrogate, truncated sequence, stray continuation byte) makes the whole input unreadable.
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// utf8ToUtf16 over input that arrives in pieces (a file read a block at a time), so the whole
// input is never held beside its conversion. Each piece is converted as it comes, up to the last
// point where a character may begin; the few bytes after it wait for the next piece. The result
// and the refusal are exactly utf8ToUtf16's of all the pieces joined.
class Utf8PieceDecoder {
 public:
  // `expectedBytes`: the whole input's size when known, so the text is allocated once.
  explicit Utf8PieceDecoder(std::size_t expectedBytes = 0);
  // False once the input so far is known not to be UTF-8; later pieces are then ignored.
  bool append(std::string_view piece);
  // The text, or nullopt when the input was not UTF-8 (a sequence left unfinished included).
  std::optional<std::u16string> finish() &&;

 private:
  bool convert(std::string_view utf8);

  std::u16string text_;
  std::string pending_;
  bool failed_ = false;
};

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
