/*
 * Turns matches of the proofreading patterns into suggestion cards that supply a missing quote
 * mark or a dialogue comma. Most rules go through repairCards, which drops protected matches and
 * lets a rule-specific test return either nothing or a hit. A hit takes one of two forms: a
 * zero-length range where a single mark is inserted, or the whole match with a replacement rebuilt
 * from its groups. The group numbers in the code are therefore tied to the patterns, and a change
 * to a pattern's groups has to be carried over here. The mark to add is derived from the mark
 * already present, so curly and straight styles are not mixed on purpose.
 */
#include "review/rules/quotes/quote_repair_rules.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/quotes/quoting_rules.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::QuotingRules {
namespace {

using platform::Range16;
using platform::RegexMatch;

// Searched in the 120 units before a match that already lies in an open quotation, to recognize a
// message quoted at length.
const platform::BuiltinRegex kCustomerWroteLeadIn{
    uR"((?i)\b(?:customer|client|user|email|message|ticket)\s+(?:wrote|said|says|called|sent|included)\b)"};
// Needs a word unit directly after the period, so "notes.txt" and "3.14" qualify and "Mr. Reed"
// does not.
const platform::BuiltinRegex kDottedToken{uR"(\b[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+){1,}\b)"};

constexpr std::u16string_view kAddOpeningQuote = u"Add opening quote";
constexpr std::u16string_view kAddClosingQuote = u"Add closing quote";

// Rule texts that set no importance or confidence, like this one, take the defaults declared in
// ReviewRuleText; the ones below that set them do so for their own rule only.
constexpr ReviewRuleText kTaggedLine{
    .title = kAddOpeningQuote,
    .explanation = u"This dialogue line has a closing quote before the tag, but no opening quote.",
};
constexpr ReviewRuleText kWrittenPhrase{
    .title = kAddOpeningQuote,
    .explanation = u"The short written phrase has a closing quote but no opening quote.",
};
constexpr ReviewRuleText kDialogueComma{
    .title = u"Dialogue comma",
    .explanation = u"The quoted speech should use a comma before the dialogue tag.",
};
constexpr ReviewRuleText kTrappedTag{
    .title = kAddClosingQuote,
    .explanation = u"The dialogue appears to run into its tag before the closing quote.",
};
constexpr ReviewRuleText kTrappedBeat{
    .title = kAddClosingQuote,
    .explanation = u"The action beat appears to be trapped inside the quoted speech.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kResumedFragment{
    .title = kAddClosingQuote,
    .explanation = u"The resumed quoted fragment appears to end before the following action beat.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kArtifactText{
    .title = kAddClosingQuote,
    .explanation = u"The artifact text appears to end before the following narration.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kEllipsisFragment{
    .title = kAddClosingQuote,
    .explanation =
        u"The quoted fragment appears to end at the ellipsis before the following "
        u"narration.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kLabelText{
    .title = kAddClosingQuote,
    .explanation = u"The label or artifact text appears to end before the following narration.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kLabelName{
    .title = kAddClosingQuote,
    .explanation =
        u"The quoted label or product name appears to end before the narration "
        u"continues.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kTitleOrLabel{
    .title = kAddClosingQuote,
    .explanation = u"The quoted title or label appears to end before the sentence continues.",
};
constexpr ReviewRuleText kTagCommaDialogue{
    .title = kAddClosingQuote,
    .explanation = u"The quoted dialogue appears to end before the following narration resumes.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};

// The texts of the match's groups, one after another; a literal stands for itself.
struct Piece {
  // The constructors are implicit so that a list such as {1, 2, u","} can mix group numbers and
  // literals.
  Piece(int group) : group(static_cast<std::size_t>(group)) {}  // NOLINT: reads as a group
  Piece(std::u16string_view literal) : literal(literal) {}      // NOLINT
  // A string literal would otherwise need two user-defined conversions, first to a view and then
  // to Piece, and such a list would not compile.
  Piece(const char16_t* literal) : literal(literal) {}          // NOLINT
  // Must stay next to the int constructor: without it a char16_t would be promoted to int, and a
  // closing quote (8221) would be taken for a group number.
  Piece(char16_t unit) : literal(1, unit) {}                    // NOLINT
  // When set, it decides and the literal is ignored.
  std::optional<std::size_t> group;
  std::u16string literal;
};

// Builds a replacement in the order of the pieces. With groups holding “Hello, ” and she said, the
// pieces {1, u",", 2, u" ", 3} give “Hello,” she said.
std::u16string joined(const ProofreadRuleScan& scan, const RegexMatch& match,
                      std::initializer_list<Piece> pieces) {
  std::u16string out;
  for (const Piece& piece : pieces) {
    if (piece.group) {
      out += scan.textAt(match.group(*piece.group));
    } else {
      out += piece.literal;
    }
  }
  return out;
}

// A group that is missing or empty falls back to the straight quote, so the callers get a usable
// mark and no read happens at an empty range.
char16_t unitAt(const ProofreadRuleScan& scan, const std::optional<Range16>& range) {
  return range && !range->empty() ? scan.text()[range->location] : u'"';
}

// True when the location lies after the text's start inside an open quotation.
bool opensInsideQuotation(std::int64_t location, std::u16string_view text) {
  return location > 0 && isInsideDoubleQuotes(location, text);
}

// The rule loop of this family: whole-match protection, then the rule's own test.
template <typename HitFor>
std::vector<WritingReviewSuggestion> repairCards(const ProofreadPatternRow& row,
                                                 const ProofreadRuleScan& scan,
                                                 const ReviewRuleText& rule, HitFor hitFor) {
  return collectRowHits(row, scan, rule, [&](const RegexMatch& match) -> std::optional<ScanHit> {
    if (scan.target().isProtected(match.range())) return std::nullopt;
    return hitFor(match);
  });
}

// Inserts directly after the end group and leaves the matched text as it is. Both groups must have
// taken part in the match: one gives the place, the other the style of the mark.
std::optional<ScanHit> closingQuoteInsertion(const ProofreadRuleScan& scan, const RegexMatch& match,
                                             std::size_t quoteGroup, std::size_t endGroup) {
  const std::optional<Range16> end = match.group(endGroup);
  if (!end || !match.group(quoteGroup)) return std::nullopt;
  return ScanHit{
      {end->end(), 0},
      std::u16string(1, review_text::closingQuoteFor(unitAt(scan, match.group(quoteGroup))))};
}

// Builds its card directly instead of through repairCards, so that one match can be judged on its
// own; hence the protection check here.
std::optional<WritingReviewSuggestion> trappedBeatCard(const ProofreadRuleScan& scan,
                                                       const RegexMatch& match) {
  // Seven entries are the whole match plus groups 1 to 6, the highest one used below.
  if (match.groups.size() < 7) return std::nullopt;
  const std::optional<Range16> opening = match.group(1);
  if (!opening || scan.target().isProtected(match.range())) return std::nullopt;
  // A mark that already lies inside a quotation is no opener, and closing after it would unbalance
  // the outer pair.
  if (isInsideDoubleQuotes(opening->location, scan.text())) return std::nullopt;
  if (QuotingGuards::containsEllipsis(scan.textAt(match.group(2)))) return std::nullopt;
  const char16_t closing = review_text::closingQuoteFor(unitAt(scan, opening));
  // The closing mark goes between groups 2 and 3. Groups 4, 5 and 6 are joined with nothing
  // between them, so spacing there has to come from the groups themselves.
  return scan.suggestion(kTrappedBeat, match.range(),
                         joined(scan, match, {1, 2, closing, u" ", 3, u" ", 4, 5, 6}));
}

}  // namespace

// Calls collectRowHits directly because only group 2, the line, must be unprotected here;
// repairCards would reject on the whole match.
std::vector<WritingReviewSuggestion> taggedLineOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return collectRowHits(ProofreadPatterns::unopenedTaggedLineRegex, scan, kTaggedLine,
                        [&](const RegexMatch& match) -> std::optional<ScanHit> {
                          const std::optional<Range16> line = match.group(2);
                          if (!line || scan.target().isProtected(*line)) return std::nullopt;
                          // Inside an open quotation the closing mark already has its partner, and
                          // another opening one would be surplus.
                          if (opensInsideQuotation(line->location, scan.text()))
                            return std::nullopt;
                          const std::u16string_view lineText = scan.textAt(*line);
                          // The first closing or straight mark in the line sets the style of the
                          // opening one, which is inserted at the start of the line.
                          const std::size_t quote = lineText.find_first_of(u"\u201D\"");
                          if (quote == std::u16string_view::npos) return std::nullopt;
                          return ScanHit{
                              {line->location, 0},
                              std::u16string(1, review_text::openingQuoteFor(lineText[quote]))};
                        });
}

std::vector<WritingReviewSuggestion> writtenPhraseOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::unopenedWrittenTextRegex, scan, kWrittenPhrase,
      [&](const RegexMatch& match) -> std::optional<ScanHit> {
        const std::optional<Range16> phrase = match.group(1);
        if (!phrase || !match.group(2)) return std::nullopt;
        if (opensInsideQuotation(phrase->location, scan.text())) return std::nullopt;
        const std::u16string_view phraseText = scan.textAt(*phrase);
        // A phrase that holds a double quote of its own is skipped, since the mark after it may
        // belong to that one.
        if (phraseText.find_first_of(u"\u201C\u201D\"") != std::u16string_view::npos) {
          return std::nullopt;
        }
        if (!isShortLabelPhrase(phraseText)) return std::nullopt;
        // The style comes from group 2, the mark that follows the phrase; the insertion goes in
        // front of group 1.
        return ScanHit{
            {phrase->location, 0},
            std::u16string(1, review_text::openingQuoteFor(unitAt(scan, match.group(2))))};
      });
}

std::vector<WritingReviewSuggestion> dialogueTagCommaSuggestions(const ProofreadRuleScan& scan) {
  return repairCards(ProofreadPatterns::quoteWithoutTagCommaRegex, scan, kDialogueComma,
                     [&](const RegexMatch& match) -> std::optional<ScanHit> {
                       if (match.groups.size() < 4) return std::nullopt;
                       const Range16 whole = match.range();
                       // The words of a sign or label are not speech, so they get no dialogue
                       // comma.
                       if (isArtifactLabelContext(whole.location, whole.length, scan.text())) {
                         return std::nullopt;
                       }
                       if (QuotingGuards::containsEllipsis(scan.textAt(match.group(1)))) {
                         return std::nullopt;
                       }
                       // Replaces the whole match, with the comma placed before group 2 and one
                       // space before group 3. Anything matched outside the three groups is not
                       // carried over.
                       return ScanHit{whole, joined(scan, match, {1, u",", 2, u" ", 3})};
                     });
}

// Applies one test to two patterns. The cards come out pattern by pattern, not in the order of the
// text.
std::vector<WritingReviewSuggestion> trappedTagClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  std::vector<WritingReviewSuggestion> suggestions;
  for (const ProofreadPatternRow* row : {&ProofreadPatterns::tagInsideQuoteRegex,
                                         &ProofreadPatterns::unclosedQuoteTagAtLineEndRegex}) {
    auto cards = repairCards(
        *row, scan, kTrappedTag, [&](const RegexMatch& match) -> std::optional<ScanHit> {
          // Checks for groups up to 5, although the replacement uses only 1 to 4.
          if (match.groups.size() < 6) return std::nullopt;
          if (QuotingGuards::containsEllipsis(scan.textAt(match.group(2)))) return std::nullopt;
          const char16_t closing = review_text::closingQuoteFor(unitAt(scan, match.group(1)));
          // With groups “, Hello, she and said the result is “Hello,” she said. The comma, the
          // spaces and the final period are literals, so what the match held in their place is
          // replaced.
          return ScanHit{match.range(),
                         joined(scan, match, {1, 2, u",", closing, u" ", 3, u" ", 4, u"."})};
        });
    suggestions.insert(suggestions.end(), cards.begin(), cards.end());
  }
  return suggestions;
}

// Walks the matches itself, since trappedBeatCard already returns a finished card rather than a
// hit.
std::vector<WritingReviewSuggestion> trappedBeatClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  std::vector<WritingReviewSuggestion> suggestions;
  for (const ProofreadPatternRow* row : {&ProofreadPatterns::beatInsideQuoteRegex,
                                         &ProofreadPatterns::unclosedQuoteBeforeBeatRegex}) {
    for (const RegexMatch& match : scan.matches(*row)) {
      if (auto card = trappedBeatCard(scan, match)) suggestions.push_back(std::move(*card));
    }
  }
  return suggestions;
}

// For a caller that already holds a match. Its ranges must be offsets into this same text, because
// the marks and groups are read from it again.
std::optional<WritingReviewSuggestion> trappedBeatClosingQuoteSuggestion(const RegexMatch& match,
                                                                         std::u16string_view text,
                                                                         std::int64_t base) {
  return trappedBeatCard(ProofreadRuleScan(text, base), match);
}

std::vector<WritingReviewSuggestion> resumedFragmentClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::resumedQuoteBeforeBeatRegex, scan, kResumedFragment,
      [&](const RegexMatch& match) -> std::optional<ScanHit> {
        // Eight entries are the whole match plus groups 1 to 7. Group 1 precedes the quotation
        // here, so the opening mark is group 2, not group 1 as in the trapped-beat rule.
        if (match.groups.size() < 8) return std::nullopt;
        const char16_t closing = review_text::closingQuoteFor(unitAt(scan, match.group(2)));
        return ScanHit{match.range(),
                       joined(scan, match, {1, 2, 3, closing, u" ", 4, u" ", 5, 6, 7})};
      });
}

std::vector<WritingReviewSuggestion> artifactTextClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::artifactQuoteBeforeBeatRegex, scan, kArtifactText,
      [&](const RegexMatch& match) -> std::optional<ScanHit> {
        if (match.groups.size() < 8) return std::nullopt;
        const QuotingGuards::LetterCase letters =
            QuotingGuards::letterCase(scan.textAt(match.group(3)));
        // Only text in capitals counts as artifact text: "EXIT" passes with four letters, "OK" has
        // too few, and "Exit" fails on its lower-case letters.
        if (letters.letters < 4 || letters.anyLowercase) return std::nullopt;
        const char16_t closing = review_text::closingQuoteFor(unitAt(scan, match.group(2)));
        return ScanHit{match.range(),
                       joined(scan, match, {1, 2, 3, closing, u" ", 4, u" ", 5, 6, 7})};
      });
}

// Only inserts a mark: group 1 gives its style and the place is the end of group 2.
std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::ellipsisQuoteBeforeNarrationRegex, scan, kEllipsisFragment,
      [&](const RegexMatch& match) { return closingQuoteInsertion(scan, match, 1, 2); });
}

// Same insertion as for the ellipsis, but with the groups one higher: the mark is group 2 and the
// label text group 3.
std::vector<WritingReviewSuggestion> labelTextClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::labelQuoteBeforeNarrationRegex, scan, kLabelText,
      [&](const RegexMatch& match) { return closingQuoteInsertion(scan, match, 2, 3); });
}

std::vector<WritingReviewSuggestion> labelNameClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return repairCards(
      ProofreadPatterns::labelQuoteBeforeClauseRegex, scan, kLabelName,
      [&](const RegexMatch& match) -> std::optional<ScanHit> {
        const std::u16string_view words = scan.textAt(match.group(3));
        if (QuotingGuards::letterCase(words).letters == 0) return std::nullopt;
        // Counts runs of units between spaces, so double spaces add nothing and a hyphenated word
        // counts once: "Save As" gives 2. Six words still pass; with seven or more the text is
        // taken as too long for a name.
        std::int64_t wordCount = 0;
        bool inWord = false;
        for (const char16_t unit : words) {
          if (unit == u' ') {
            inWord = false;
          } else if (!inWord) {
            inWord = true;
            ++wordCount;
          }
        }
        if (wordCount >= 7) return std::nullopt;
        // The spaces on both sides make this a whole-word test inside the phrase; a "because" that
        // opens it does not count. The conjunction suggests a clause rather than a name.
        if (review_text::lowercased(words).find(u" because ") != std::u16string::npos) {
          return std::nullopt;
        }
        return closingQuoteInsertion(scan, match, 2, 3);
      });
}

// Runs nine patterns with the same group layout through one test: group 1 is the opening mark,
// group 2 the title or label, group 3 what follows it.
std::vector<WritingReviewSuggestion> titleOrLabelClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  std::vector<WritingReviewSuggestion> suggestions;
  for (const ProofreadPatternRow* row :
       {&ProofreadPatterns::renameMoveQuoteRegex, &ProofreadPatterns::moveQuoteRegex,
        &ProofreadPatterns::clickedQuoteRegex, &ProofreadPatterns::labeledFolderQuoteRegex,
        &ProofreadPatterns::noteSaysQuoteRegex, &ProofreadPatterns::addChooseSendQuoteRegex,
        &ProofreadPatterns::fieldValueQuoteRegex, &ProofreadPatterns::inTitleQuoteRegex,
        &ProofreadPatterns::screenStartsWithQuoteRegex}) {
    auto cards = repairCards(
        *row, scan, kTitleOrLabel, [&](const RegexMatch& match) -> std::optional<ScanHit> {
          const std::optional<Range16> follow = match.group(3);
          if (!follow || !match.group(1) || !match.group(2)) return std::nullopt;
          const std::int64_t start = match.range().location;
          // An open quotation alone does not stop the card; only together with a lead-in such as
          // "customer wrote" shortly before is the match taken as part of a quoted message.
          if (opensInsideQuotation(start, text)) {
            const std::int64_t from = std::max<std::int64_t>(0, start - 120);
            if (kCustomerWroteLeadIn->hasMatch(text.substr(from, start - from)))
              return std::nullopt;
          }
          // Trimmed first, so blanks at the edges of the group do not affect the test for a short
          // label.
          if (!isShortLabelPhrase(review_text::trimmedBlanks(scan.textAt(match.group(2))))) {
            return std::nullopt;
          }
          // A comma goes inside the closing quote: if group 3 starts at 20 with ',', the mark is
          // inserted at 21, otherwise at 20, right before what follows.
          const std::int64_t at =
              follow->location + (!follow->empty() && text[follow->location] == u',' ? 1 : 0);
          return ScanHit{
              {at, 0},
              std::u16string(1, review_text::closingQuoteFor(unitAt(scan, match.group(1))))};
        });
    suggestions.insert(suggestions.end(), cards.begin(), cards.end());
  }
  // The cards were gathered pattern by pattern, so they are put into text order before they are
  // returned.
  sortSuggestionsByLocation(suggestions);
  return suggestions;
}

std::vector<WritingReviewSuggestion> tagCommaDialogueClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return repairCards(ProofreadPatterns::tagCommaUnclosedQuoteRegex, scan, kTagCommaDialogue,
                     [&](const RegexMatch& match) -> std::optional<ScanHit> {
                       const std::int64_t start = match.range().location;
                       // A match at the very start has no text before it, so the dotted token
                       // required below cannot be there.
                       if (start <= 0) return std::nullopt;
                       // The token may stand anywhere in the 160 units before the match, not just
                       // next to it. A match at 200 looks at units 40 to 199.
                       const std::int64_t from = std::max<std::int64_t>(0, start - 160);
                       if (!kDottedToken->hasMatch(text.substr(from, start - from))) {
                         return std::nullopt;
                       }
                       return closingQuoteInsertion(scan, match, 2, 3);
                     });
}

// Gives each listed rule a second form that takes plain text and builds its own scan for the call;
// running several rules this way builds one scan per rule. The inner call picks the scan overload
// by its argument type, so that one must be declared before the macro is used. A new rule needs
// its own line in the list.
#define WL_TEXT_OVERLOAD(name)                                                             \
  std::vector<WritingReviewSuggestion> name(std::u16string_view text, std::int64_t base) { \
    return name(ProofreadRuleScan(text, base));                                            \
  }
WL_TEXT_OVERLOAD(taggedLineOpeningQuoteSuggestions)
WL_TEXT_OVERLOAD(writtenPhraseOpeningQuoteSuggestions)
WL_TEXT_OVERLOAD(dialogueTagCommaSuggestions)
WL_TEXT_OVERLOAD(trappedTagClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(trappedBeatClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(resumedFragmentClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(artifactTextClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(ellipsisClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(labelTextClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(labelNameClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(titleOrLabelClosingQuoteSuggestions)
WL_TEXT_OVERLOAD(tagCommaDialogueClosingQuoteSuggestions)
#undef WL_TEXT_OVERLOAD

}  // namespace wrenloft::QuotingRules
