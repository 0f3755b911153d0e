#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"

// Chapter echo: a word the whole chapter already leans on that comes back several times in the
// sentence or paragraph under review. Proofread shows it as a note, Proofread and Splits as a
// clarity signal. Ranges are UTF-16 ranges of the whole text.
namespace wrenloft {

// The Markdown heading section around a location: from the nearest heading at or before it to
// the next heading of the same or a higher rank.
struct Chapter {
  std::u16string title;
  int level = 1;
  platform::Range16 range;

  bool operator==(const Chapter&) const = default;
};

// One counted word of a chapter: its family word, where it stands and how it is written.
struct ChapterToken {
  std::u16string word;
  platform::Range16 range;
  std::u16string text;

  bool operator==(const ChapterToken&) const = default;
};

// At most two words used at least five times in the chapter and at least twice in the target,
// most local uses first.
std::vector<ChapterReuseEcho> chapterEchoNotes(const ReviewContext& context, std::u16string_view text,
                                               platform::Range16 target);

// The chapter around the location; none for an empty text or when no heading precedes it.
std::optional<Chapter> chapterAroundLocation(std::u16string_view text, std::int64_t location);

// The number of '#' a heading line starts with, after blanks and tabs.
int markdownHeadingLevel(std::u16string_view line);

// The chapter's counted words in text order: protected Markdown, quoted signs and labels,
// headings, words in capitals and stop words left out, names too unless Repeats shows them.
std::vector<ChapterToken> chapterWordTokens(const ReviewContext& context, std::u16string_view text,
                                            platform::Range16 chapterRange);

// The quotations of the chapter text that are signs, labels or shouted text.
std::vector<platform::Range16> signAndLabelQuoteRanges(std::u16string_view chapterText);

// Whether a quotation (with its quote marks) reads as a sign or a label, given the lower-cased
// text before it: a sign cue there, or the quotation written in capitals.
bool isSignOrLabelQuote(std::u16string_view quotation, std::u16string_view lowercasedTextBefore);

// At least two letters, every one equal to its upper-case form.
bool isAllCapsToken(std::u16string_view token);

// The Repeats name test for a chapter token at `range` in the chapter text.
bool isChapterNameToken(std::u16string_view token, std::u16string_view familyWord, platform::Range16 range,
                        std::u16string_view chapterText);

// The Proofread note and the clarity signal of one echo.
ProofreadSelectionNote makeChapterEchoNote(const ChapterReuseEcho& echo);
ClaritySignal makeChapterEchoSignal(const ChapterReuseEcho& echo);

}  // namespace wrenloft
