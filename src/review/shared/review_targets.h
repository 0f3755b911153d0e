#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"
#include "review/rules/text/review_word_lists.h"

// What each review tool looks at: the Proofread and Splits targets, and the prose model under
// them (runs of prose lines and their sentences). Every location counts UTF-16 units of the
// editor text.
namespace wrenloft {

// Targets longer than this many units are refused, and paragraphs longer than it are never split
// into sentences.
inline constexpr std::int64_t kReviewTargetLimit = 12'000;
// Documents at least this long count as a whole-document selection whatever their blocks.
inline constexpr std::int64_t kWholeDocumentPlainLimit = 500;

// One line of a prose block: where its trimmed content starts in the block text and in the
// document, and the content's length.
struct ProseLine {
  std::int64_t textOffset = 0;
  std::int64_t documentStart = 0;
  std::int64_t trimmedLength = 0;

  bool operator==(const ProseLine&) const = default;
};

// A run of consecutive prose lines (fences, headings, quotes, tables, list items and indented
// code left out). `text` is the lines trimmed of blanks and tabs, joined by single blanks;
// `length` reaches to the start of the line that ended the run, or to the end of the scan.
struct ProseBlock {
  std::u16string text;
  std::int64_t location = 0;
  std::int64_t length = 0;
  std::vector<ProseLine> lines;

  bool operator==(const ProseBlock&) const = default;
};

// One sentence of a prose text: trimmed text, and the span from its start to just after its
// terminator and closing quotes.
struct ProseSentence {
  std::u16string text;
  std::int64_t location = 0;
  std::int64_t length = 0;

  bool operator==(const ProseSentence&) const = default;
};

// What Proofread reviews. No target is (none, (0, 0), no text).
struct ProofreadTarget {
  ClunkerReportSource source = ClunkerReportSource::none;
  platform::Range16 range;
  std::optional<std::u16string> text;

  bool operator==(const ProofreadTarget&) const = default;
};

// A Proofread target found at a cursor: its source and range.
struct ProofreadTargetRange {
  ClunkerReportSource source = ClunkerReportSource::none;
  platform::Range16 range;

  bool operator==(const ProofreadTargetRange&) const = default;
};

// What Splits reviews.
struct LineEditTarget {
  ClunkerReportSource source = ClunkerReportSource::none;
  LineEditScope scope = LineEditScope::sentence;
  platform::Range16 range;

  bool operator==(const LineEditTarget&) const = default;
};

// Whole paragraphs around a range: their text (a view into the text given) and where they lie.
struct ParagraphWindow {
  std::u16string_view text;
  std::int64_t location = 0;
  std::int64_t length = 0;
};

// The eleven words whose period never ends a prose sentence: mr, mrs, ms, dr, prof, sr, jr, st,
// vs, etc, dept. (Not the sentence finder's list.)
const ReviewWordSet& proseSentenceAbbreviations();

// The range without whitespace and newlines at either end (cut to the text first). A surrogate
// half always counts as text.
platform::Range16 trimWhitespaceRange(platform::Range16 range, std::u16string_view text);

// The prose blocks of the lines of `range` (locations absolute in `text`).
std::vector<ProseBlock> proseBlocks(std::u16string_view text, platform::Range16 range);

// The sentences of a prose text; `base` is added to every location.
std::vector<ProseSentence> proseSentences(std::u16string_view text, std::int64_t base);

// The document position of the character at `offset` into the block's text.
std::int64_t proseBlockDocumentPosition(const ProseBlock& block, std::int64_t offset);

// Whether the '.' at `index` does not end a sentence (3.5, file.md, Mr.).
bool isNonTerminalPeriod(std::int64_t index, std::u16string_view text);

// Whole paragraphs reaching at least `reach` units beyond the range on each side, or to the
// text's ends. An empty text gives ("", 0, 0).
ParagraphWindow paragraphWindow(std::u16string_view text, platform::Range16 range, std::int64_t reach);

// The Proofread target at a cursor: a paragraph of several sentences, else the sentence there,
// else the paragraph; none for an empty text or an empty paragraph.
std::optional<ProofreadTargetRange> proofreadTargetRange(std::u16string_view text, std::int64_t cursor);

// The Proofread target of a selection: the selection itself when it holds a unit or more, else
// the target at its location; a target over 12,000 units gives none.
ProofreadTarget currentProofreadTarget(std::u16string_view text, platform::Range16 selection);

// The store's Proofread target: as above for the editor text and selection.
ProofreadTarget currentProofreadTarget(const WrenloftStore& store);

// The Splits target: the trimmed selection, else the sentence at the cursor, else (or with the
// paragraph target on) the trimmed paragraph; none when that is empty.
std::optional<LineEditTarget> lineEditTargetRange(std::u16string_view text, platform::Range16 selection,
                                                  bool usesParagraphTarget);

// Whether the selection covers the whole trimmed text, and that text is longer than 500 units or
// holds more than one prose block.
bool isWholeDocumentSelection(platform::Range16 selection, std::u16string_view text);

}  // namespace wrenloft
