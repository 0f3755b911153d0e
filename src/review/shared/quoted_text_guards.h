#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"

// Tests that keep punctuation and dialogue rules off text that is not the writer's prose: quoted
// titles, sign and screen text, labels, paths, file names and commands, and text that talks about
// its own words. Positions are UTF-16 units of the text given; a range "touches" another when
// they share at least one unit, so an insertion point touches nothing.
namespace wrenloft {

// Range finders over a whole text, each in text order. Each keeps its answer for the last text it
// was asked about, so asking again about the same text state costs a comparison of the text.

// Quoted spans that read as sign, screen or label text.
std::vector<platform::Range16> quotedSignTextRanges(std::u16string_view text);
// Quoted spans that read as titles, labels or quoted words.
std::vector<platform::Range16> quotedTitleRanges(std::u16string_view text);
// The stretches of text around sign words (display, screen, sign, label…): up to 180 units on
// each side without crossing '.', '!', '?' or a line feed, as the pattern
// "[^.?!\n]{0,180}\b(?:display|…|warning)\b[^.?!\n]{0,180}" finds them one after another, found
// in one pass over the text.
std::vector<platform::Range16> signStretchRanges(std::u16string_view text);
// Runs of three or more capitals inside sign stretches.
std::vector<platform::Range16> signCapitalsRanges(std::u16string_view text);
// Paths, then file names, then commands.
std::vector<platform::Range16> codeLikeRanges(std::u16string_view text);

// Range tests, each false for a negative location or length or a range past the end of the text.

// Protected Markdown, sign text, capitals in a sign sentence or code-like text.
bool touchesSignOrCodeText(const ReviewContext& context, std::int64_t location, std::int64_t length,
                           std::u16string_view text);
// As touchesSignOrCodeText, or a quoted title.
bool touchesLiteralText(const ReviewContext& context, std::int64_t location, std::int64_t length,
                        std::u16string_view text);
// Sign text, capitals in a sign sentence, or a quoted title.
bool touchesQuotedOrSignText(std::int64_t location, std::int64_t length, std::u16string_view text);

// The four finders' answers and the protected-Markdown test for one text, each worked out on its
// first need and kept: for a caller that asks about many ranges of one text (a report screening
// its cards). Answers exactly as the functions above. The context and the text must outlive it,
// and the text must not change while it is in use.
class LiteralTextScreen {
 public:
  LiteralTextScreen(const ReviewContext& context, std::u16string_view text);

  const ReviewContext& context() const { return context_; }
  std::u16string_view text() const { return text_; }

  bool touchesSignOrCodeText(std::int64_t location, std::int64_t length) const;
  bool touchesLiteralText(std::int64_t location, std::int64_t length) const;
  bool touchesQuotedOrSignText(std::int64_t location, std::int64_t length) const;

 private:
  using Finder = std::vector<platform::Range16> (*)(std::u16string_view);
  bool meets(platform::Range16 range, Finder finder, std::size_t slot) const;

  const ReviewContext& context_;
  std::u16string_view text_;
  ProtectedMarkdownTest protection_;
  mutable std::array<std::optional<std::vector<platform::Range16>>, 4> ranges_;
};

// The sentence around a stretch: from just after the previous '.', '!', '?', line feed or carriage
// return to just after the next one (the end of the text when none).
platform::Range16 sentenceBoundsAround(std::int64_t location, std::int64_t length, std::u16string_view text);

// Context tests for one Proofread card: each tells whether the card's fix would "repair" text the
// writer meant as it stands.
namespace CardContextTests {

// A stray quote in a passage that talks about code or literal text.
bool isStrayQuoteDiscussedAsLiteral(const WritingReviewSuggestion& card, std::u16string_view body);
// A reported "she said it", or an explanation that a line is not a question.
bool isReportedSaidOrNotAsking(const WritingReviewSuggestion& card, std::u16string_view body);
// A doubled word the sentence itself explains.
bool isDoubledWordIntended(const WritingReviewSuggestion& card, std::u16string_view body);
// A question mark the sentence itself explains.
bool isQuestionMarkIntended(const WritingReviewSuggestion& card, std::u16string_view body);
// A name after "No"/"Yes" that goes on as the subject of a clause, or a sentence that says the
// name is not direct address.
bool isNotDirectAddress(const WritingReviewSuggestion& card, std::u16string_view body);
// A name discussed as a file, label, product or other literal text.
bool isNameDiscussedAsLiteral(std::int64_t location, std::int64_t length, std::u16string_view body);
// Two spellings that differ only by a trailing "s" (apostrophes around them and case ignored).
// Not the name-drift scan's three-argument test.
bool isPluralOrPossessiveVariant(std::u16string_view originalText, std::u16string_view replacement);
// The suggested spelling (possessive or not) stands at least twice within 900 units of the card.
bool isNameRepeatedNearby(std::u16string_view replacement, std::int64_t location, std::int64_t length,
                          std::u16string_view body);

}  // namespace CardContextTests

}  // namespace wrenloft
