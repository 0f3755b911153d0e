#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "platform/unicode/range16.h"
#include "platform/unicode/regex.h"

// Flow's notes on quoted speech and on the rhythm of a whole section. B is a block's text at
// location P in `text`; s is one sentence at location L.
namespace wrenloft {

// A period inside the closing quote before a pronoun tag; quoted speech with no punctuation
// before its speech tag.
std::vector<SentenceStructureNote> dialogueTagAfterQuoteNotes(std::u16string_view text, std::u16string_view block,
                                                              std::int64_t blockLocation);
// The matches of the two tag patterns above in a block (a period before the tag; no punctuation
// before it). Screened, a pattern is searched only when the block holds a closing quote and one of
// the verbs its matches end with; unscreened, always.
struct DialogueTagMatches {
  std::vector<platform::RegexMatch> periodBeforeTag;
  std::vector<platform::RegexMatch> tagWithoutComma;
};
DialogueTagMatches dialogueTagMatches(std::u16string_view block, bool screened = true);
// Whether a sentence runs from a quotation ending in a comma through a speech tag into ", which"
// (narration asking nothing). Screened, the search runs only when "which" occurs in the sentence in
// any case; unscreened, always.
bool narratesWhichAfterTag(std::u16string_view sentence, bool screened = true);
// A question mark on the narration after a quote, or a direct question ending in a period.
std::vector<SentenceStructureNote> dialogueQuestionNotes(std::u16string_view text, std::u16string_view sentence,
                                                         std::int64_t sentenceLocation);
// An odd number of double quotes in the block.
std::vector<SentenceStructureNote> crossParagraphDialogueNotes(std::u16string_view text, std::u16string_view block,
                                                               std::int64_t blockLocation);
// Four or more ellipses in the range.
std::vector<SentenceStructureNote> ellipsisRhythmNotes(std::u16string_view text, platform::Range16 range);

// Whether a quoted span of the block that shares a unit with the range is all capitals (a sign).
bool isInsideAllCapsQuote(platform::Range16 range, std::u16string_view block);
bool containsAllCapsQuote(std::u16string_view text);
bool isReportedQuestionOrCommand(std::u16string_view text);
bool readsLikeDirectQuestion(std::u16string_view text);
bool isDeterminerOrDemonstrative(std::u16string_view word);

}  // namespace wrenloft
