#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

// The line predicates and range builders that decide how much Markdown source an edit may have
// restyled, and the small text routines of structural typing. Pure functions of the text: every
// range is in UTF-16 units and clamped to the text, and an empty text gives the empty range at 0.
namespace wrenloft::editor {

using platform::Range16;

// Texts at or above this length take the cheaper, more deferred paths.
inline constexpr int64_t kLargeTextLength = 200'000;
// From this length a new editor restored to a saved selection defers its first style pass and layout.
inline constexpr int64_t kDeferredFirstLayoutLength = 100'000;

// "#", "*", "_", "~", "`", "[", "]", "(", ")", ">", "|", "!", tab, "-", "+".
bool isMarkdownSyntaxCharacter(char16_t c);
bool containsMarkdownSyntaxCharacter(std::u16string_view text);

// A line that opens or continues Markdown structure (heading, quote, list, fence, rule, ordered
// list marker) or holds inline syntax anywhere.
bool lineHasMarkdownStructure(std::u16string_view line);
bool rangeHasMarkdownStructure(std::u16string_view text, Range16 range);
// The line at `location` opens a fence or is a rule, or the location lies within its first
// eight units and the line starts a heading, quote or list item.
bool isStructuralLineNear(std::u16string_view text, int64_t location);
// One to six "#" followed by a blank.
bool isHeadingLine(std::u16string_view line);
// After trimming blanks and tabs, the line starts with three backticks or "~~~".
bool isFenceLine(std::u16string_view line);
// Whether an odd number of the lines starting in `lines` are fence lines, its start taken as a
// line's start and its end at a line's start or the text's end.
bool fenceLineCountIsOdd(std::u16string_view text, Range16 lines);

Range16 paragraphRangeAt(std::u16string_view text, int64_t location);
Range16 paragraphRangeCoveringRange(std::u16string_view text, Range16 range);
Range16 paragraphRangeExpanded(std::u16string_view text, Range16 range, int paragraphs);
// The paragraphs around a fence line or a line inside a fenced block that started within the
// 40,000 units before it, widened by two paragraphs; none elsewhere.
std::optional<Range16> fencedCodeStyleRange(std::u16string_view text, int64_t location);
// The paragraphs an edit at the range may have restyled (see Coordinator::editStyleRange).
Range16 editStyleRange(std::u16string_view text, Range16 range);
// An edit-local range capped at 4,000 units around the edit (8,000 after paragraph cover).
Range16 boundedEditStyleRange(std::u16string_view text, Range16 range, bool touchedNewline);
Range16 caretParagraphRange(std::u16string_view text, Range16 selection);
// A pasted block of more than 4,000 units with a line feed, in a text below the large mark.
std::optional<Range16> pastedBlockStyleRange(std::u16string_view text, std::optional<Range16> hint,
                                             const std::optional<std::u16string>& replacement);

// --- Structural typing ------------------------------------------------------------------------
// The indentation unit a line starts with: 1 for a tab, 4 for four blanks (only below the large
// mark when `allowBlanks`), none otherwise.
std::optional<int64_t> indentationUnit(std::u16string_view lineText, bool allowBlanks);
// What Backtab removes from a line: a tab (1), four blanks (4), else its leading blanks (0...4).
int64_t outdentWidth(std::u16string_view lineText);
// The selection after Backtab removed `widths` from the lines starting at `lineStarts`.
Range16 outdentedSelection(Range16 selection, const std::vector<int64_t>& lineStarts,
                           const std::vector<int64_t>& widths);
// Where `location` lands when each range is replaced by text of `replacementLength` units.
int64_t locationAfterReplacements(int64_t location, std::vector<Range16> ranges, int64_t replacementLength);

// --- Update-pass helpers ---------------------------------------------------------------------
// The first two non-empty "|" fields of a style signature, joined by "|".
std::u16string styleSignatureHead(std::u16string_view signature);
// The last "|" field, empty fields kept.
std::u16string styleSignatureTail(std::u16string_view signature);
// The range cut to a window of `limit` units around `focus` inside `bounds`.
Range16 limitedRestyleRange(Range16 range, int64_t focus, Range16 bounds, int64_t limit);
// "start-end(len:n) \"text\"" for each heading line of the range, at most `limit`.
std::vector<std::u16string> headingLineDescriptions(std::u16string_view text, Range16 range, std::size_t limit);

}  // namespace wrenloft::editor
