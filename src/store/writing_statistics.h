#pragma once

#include <cstdint>
#include <string_view>

// The bottom bar's figures for a text. Pure functions, safe on any thread.
namespace wrenloft {

// Words, characters and reading time of one text.
struct WritingStatistics {
  std::int64_t wordCount = 0;
  std::int64_t characterCount = 0;
  std::int64_t readingTimeMinutes = 0;
  bool operator==(const WritingStatistics&) const = default;
};

// Words are the runs of characters between characters that are white space or line breaks, so
// Markdown markers and punctuation belong to their words and a marker standing alone is a word.
// Characters are user-perceived characters (a CRLF or an emoji sequence is one). Reading time is
// the words at 225 a minute, rounded up: at least one minute for any word, none for no word.
WritingStatistics countWritingStatistics(std::u16string_view text);

// Only the words of `text`, by the same rule.
std::int64_t countWords(std::u16string_view text);

// Minutes to read `words` words.
std::int64_t readingTimeMinutes(std::int64_t words);

}  // namespace wrenloft
