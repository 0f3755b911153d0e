#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/range16.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft {

// The twelve abbreviations whose period never ends a sentence ("mr", "etc", "u.s", …).
const ReviewWordSet& sentenceAbbreviations();

// The sentence of the paragraph at the location (clamped to the text), trimmed of white space;
// none when no sentence holds it. Knows abbreviations, initials, decimals, file names, code
// calls and ellipses, keeps an end mark inside an open quotation in the sentence, and keeps a
// quotation with the dialogue tag after it. A caret right after a sentence belongs to it.
std::optional<platform::Range16> sentenceRangeAtLocation(std::u16string_view text,
                                                         std::int64_t location);

// The finder's steps, for the rules that reuse them. `paragraphStart` and `paragraphLength`
// bound the paragraph being searched.
namespace SentenceFinder {

// True when the period at `index` does not end a sentence.
bool isMidSentencePeriod(std::u16string_view text, std::int64_t index, std::int64_t paragraphStart,
                         std::int64_t paragraphLength);
// True when the period at `index` sits inside a file name ("notes.txt") or a code call
// ("item.count()").
bool isFileOrCodeTokenPeriod(std::u16string_view text, std::int64_t index,
                             std::int64_t paragraphStart, std::int64_t paragraphLength);
// True when a quotation opened in the paragraph before `index` is still open there.
bool isInsideOpenQuotation(std::u16string_view text, std::int64_t index, std::int64_t paragraphStart);

// The same question asked at positions that only move forward, each unit read once: a scan
// from the paragraph's start for every candidate end would take time quadratic in a long
// paragraph.
class QuotationScan {
 public:
  QuotationScan(std::u16string_view text, std::int64_t paragraphStart);
  bool isInsideAt(std::int64_t index);

 private:
  std::u16string_view text_;
  std::int64_t start_;
  std::int64_t scanned_;
  bool straightQuoteIsOpen_ = false;
  bool curlyIsOpen_ = false;
};
// True when the text after a closing mark at `position` goes on as a dialogue tag, before
// `limit`.
bool continuesIntoDialogueTag(std::u16string_view text, std::int64_t position, std::int64_t limit);
// The range clamped to the text and narrowed past white space at both ends.
platform::Range16 trimmedWhitespaceRange(std::u16string_view text, platform::Range16 range);

}  // namespace SentenceFinder

}  // namespace wrenloft
