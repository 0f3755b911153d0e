/*
 * Finds quoted questions next to an asked tag and proposes putting the question mark inside the
 * quote. Two rules swap a single mark captured as group 2, while the other four go through
 * missingMarkRule, which rebuilds the match from groups 1 and 2 with a question mark between them
 * and a period at the end. Each rule is a pattern row plus a callback given to runRowRule, and a
 * callback that returns nullopt drops its match. The overloads taking text and base wrap them in a
 * scan and forward to the scan versions.
 */
#include "review/rules/dialogue/asked_tag_rules.h"

#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::runRowRule;

constexpr std::u16string_view kInsideBeforeTag =
    u"The question mark belongs inside the quoted question before the dialogue tag.";

// The whole match as the hit and as the question.
bool isSuppressedMatch(const RegexMatch& match, std::u16string_view text) {
  return isSuppressedQuestionMarkHit(match.range(),
                                     QuoteRuleSupport::rangeText(match.range(), text), text);
}

// How the missing-mark rules end the tag.
enum class TagEnd {
  // The match ends with the tag's own mark (and maybe a stray quote): everything after group 2
  // gives way to one period.
  replaceMark,
  // The tag runs to the line end: the period goes right after its last visible character.
  atLineEnd,
};

// The missing-mark family: group 1, "?", group 2 and "." in place of the whole match.
std::vector<WritingReviewSuggestion> missingMarkRule(const ProofreadPatternRow& row,
                                                     const ProofreadRuleScan& scan,
                                                     const ReviewRuleText& rule,
                                                     std::size_t minimumRanges, TagEnd tagEnd) {
  const std::u16string_view text = scan.text();
  return runRowRule(
      row, scan, rule, minimumRanges, [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // Suppression is judged on the full match, before the line-end case shortens the range to
        // be edited.
        if (isSuppressedMatch(match, text)) return std::nullopt;
        std::u16string_view tag = groupText(match, 2, text);
        Range16 range = match.range();
        if (tagEnd == TagEnd::atLineEnd) {
          // Only the view is shortened here. A tag made up of blanks alone ends up empty, and the
          // loop stops there.
          while (!tag.empty() && review_text::isBlank(tag.back())) {
            tag.remove_suffix(1);
          }
          // The new length runs from the match start to the end of the trimmed tag. With the match
          // at 10, group 2 at 18 and a tag trimmed from 12 units to 10, it is 18 + 10 - 10 = 18,
          // so the edit covers 10 up to 28 and the two trailing blanks keep their place after the
          // new period.
          range.length = groupRange(match, 2).location + static_cast<std::int64_t>(tag.size()) -
                         range.location;
        }
        // Text of the match that lies in neither group is dropped, which is how an old end mark or
        // a stray quote disappears under replaceMark. Groups "A" and "B" give "A?B.", so group 2
        // has to bring the closing quote and the spacing before the tag with it.
        std::u16string replacement(groupText(match, 1, text));
        replacement += u'?';
        replacement += tag;
        replacement += u'.';
        // The range may have been shortened, so the full match is passed separately as the range
        // for the protected test.
        return RuleHit{.range = range, .replacement = replacement, .protectedTest = match.range()};
      });
}

ReviewRuleText useQuestionMark(std::u16string_view explanation) {
  return {.title = u"Use question mark", .explanation = explanation};
}

}  // namespace

std::vector<WritingReviewSuggestion> questionBeforeAskedTagSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return runRowRule(
      ProofreadPatterns::questionStopBeforeAskedRegex, scan,
      useQuestionMark(u"This direct question is followed by asked."), 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        if (isSuppressedMatch(match, text)) return std::nullopt;
        // Group 2 is the mark alone, so the card changes just that and leaves the quote and the
        // tag as they are.
        const Range16 mark = groupRange(match, 2);
        // A period with another period beside it belongs to an ellipsis and is left alone. In
        // "Why..." the last period is at 5 and its neighbour at 4 is also a period, so no card is
        // made. Both bounds tests come before their reads, because the mark may be the first or
        // last unit of the text. A comma skips this test.
        if (text[mark.location] == u'.' &&
            ((mark.location > 0 && text[mark.location - 1] == u'.') ||
             (mark.end() < QuoteRuleSupport::textLength(text) && text[mark.end()] == u'.'))) {
          return std::nullopt;
        }
        return RuleHit{.range = mark, .replacement = u"?", .protectedTest = match.range()};
      });
}

std::vector<WritingReviewSuggestion> askedCommaQuestionSuggestions(const ProofreadRuleScan& scan) {
  return runRowRule(ProofreadPatterns::askedCommaQuestionRegex, scan,
                    useQuestionMark(u"The question mark belongs inside the quoted question."), 4,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      // The edit is the group 2 mark only, but the protected test still gets the
                      // full match, as in the rule above.
                      return RuleHit{.range = groupRange(match, 2),
                                     .replacement = u"?",
                                     .protectedTest = match.range()};
                    });
}

std::vector<WritingReviewSuggestion> askedTagStrayQuoteQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  // The helper reads groups 1 and 2 only, and replaceMark lets everything matched after group 2
  // give way to the period.
  return missingMarkRule(ProofreadPatterns::askedPeriodInsideQuoteRegex, scan,
                         useQuestionMark(kInsideBeforeTag), 5, TagEnd::replaceMark);
}

std::vector<WritingReviewSuggestion> askedTagPeriodQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  return missingMarkRule(ProofreadPatterns::bareQuestionBeforeAskedPeriodRegex, scan,
                         useQuestionMark(kInsideBeforeTag), 4, TagEnd::replaceMark);
}

std::vector<WritingReviewSuggestion> askedTagLineEndQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  // Three ranges are enough here: the whole match and the two groups the helper reads. With
  // atLineEnd the edit can end before the match does.
  return missingMarkRule(ProofreadPatterns::bareQuestionBeforeAskedLineEndRegex, scan,
                         useQuestionMark(kInsideBeforeTag), 3, TagEnd::atLineEnd);
}

std::vector<WritingReviewSuggestion> questionMarkAfterAskedTagSuggestions(
    const ProofreadRuleScan& scan) {
  // The text is rebuilt just as in the missing-mark rules: the mark after the tag falls outside
  // both groups and is replaced by the period, while a new one goes in between the groups. Only
  // the card wording differs.
  return missingMarkRule(
      ProofreadPatterns::questionMarkAfterAskedRegex, scan,
      {.title = u"Move question mark",
       .explanation =
           u"The question mark belongs inside the quoted question, not after the action beat."},
      4, TagEnd::replaceMark);
}

std::vector<WritingReviewSuggestion> questionBeforeAskedTagSuggestions(std::u16string_view text,
                                                                       std::int64_t base) {
  // The temporary scan lives until the call returns. A caller that runs several rules on one text
  // can build a single scan and use the other overload instead.
  return questionBeforeAskedTagSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> askedCommaQuestionSuggestions(std::u16string_view text,
                                                                   std::int64_t base) {
  return askedCommaQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> askedTagStrayQuoteQuestionSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return askedTagStrayQuoteQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> askedTagPeriodQuestionSuggestions(std::u16string_view text,
                                                                       std::int64_t base) {
  return askedTagPeriodQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> askedTagLineEndQuestionSuggestions(std::u16string_view text,
                                                                        std::int64_t base) {
  return askedTagLineEndQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> questionMarkAfterAskedTagSuggestions(std::u16string_view text,
                                                                          std::int64_t base) {
  return questionMarkAfterAskedTagSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
