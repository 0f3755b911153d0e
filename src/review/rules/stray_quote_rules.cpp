/*
 * Finds double quotes that prose can lose, and offers predicates that tell whether such a quote is
 * there. Each suggestion method gives runPatternRule a pattern and a callback that turns a match
 * into a one-unit removal or rejects it with nullopt. Two records of quote state settle the harder
 * cases: UnmatchedCurlyClosingQuotes counts curly quotes only, while OpenQuoteWalk tracks straight
 * ones too, and both jump over protected Markdown. The suggestion methods build them at the first
 * match that needs them and reuse them for later matches of the same call.
 */
#include "review/rules/stray_quote_rules.h"

#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/quote_rule_patterns.h"
#include "review/rules/quote_rule_support.h"
#include "review/rules/quote_scanning.h"
#include "review/rules/rule_frame.h"

namespace wrenloft {
namespace {

using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::textLength;

// Reported text that a closing quote may end without an opener ("The sign says Keep Out”").
const platform::BuiltinRegex kReportedTextTail{
    uR"re((?i)\b(?:says|said|texted|cites)\s+[A-Za-z][^”"\n]{2,80}$)re"};

// The quote stack of lastUnclosedQuoteLocation walked forward over a text, protected Markdown
// skipped, so that questions at rising locations cost one pass.
class OpenQuoteWalk {
 public:
  // Keeps a view and a reference, so both the text and the index must outlive the walk.
  OpenQuoteWalk(std::u16string_view text, const ProtectedRangeIndex& protectedRanges)
      : text_(text), protected_(protectedRanges) {}

  // True when a quote is open after the units before the location.
  bool isOpenBefore(std::int64_t location) {
    if (location < 1) return false;
    // The stack cannot be unwound, so a question at an earlier location than the last one starts
    // again from the first unit.
    if (location < checked_) {
      stack_.clear();
      next_ = 0;
    }
    checked_ = location;
    // A protected range may carry next_ beyond the location. Nothing inside the range touches the
    // stack, so the answer also holds for later questions that fall within it.
    while (next_ < location && next_ < textLength(text_)) {
      if (const std::optional<std::int64_t> end = protected_.protectedEndAt(next_)) {
        next_ = *end;
        continue;
      }
      step(text_[next_++]);
    }
    return !stack_.empty();
  }

 private:
  // A straight quote looks the same at both ends, so it closes only when another straight quote is
  // on top of the stack and opens otherwise. A curly closing quote pops only a curly opener
  // directly on top: after “a "b” the stack still holds both “ and ", and a quote counts as open.
  void step(char16_t unit) {
    if (unit == u'"') {
      if (!stack_.empty() && stack_.back() == u'"') {
        stack_.pop_back();
      } else {
        stack_.push_back(unit);
      }
    } else if (unit == u'\u201C') {
      stack_.push_back(unit);
    } else if (unit == u'\u201D' && !stack_.empty() && stack_.back() == u'\u201C') {
      stack_.pop_back();
    }
  }

  std::u16string_view text_;
  const ProtectedRangeIndex& protected_;
  std::vector<char16_t> stack_;
  // First unit not yet read; stack_ reflects the unprotected units before it.
  std::int64_t next_ = 0;
  std::int64_t checked_ = 0;
};

// The hit moves to the next unit when that unit is another closing quote.
std::int64_t movedPastDoubledQuote(std::int64_t location, std::u16string_view text) {
  // Takes one step at most. In "Go.””" a hit at 3 becomes 4, so the first quote of the pair stays
  // as the closer and the second is the one reported.
  if (location + 1 < textLength(text) && QuoteScanning::isClosingDoubleQuote(text[location + 1])) {
    return location + 1;
  }
  return location;
}

bool closesSpan(std::int64_t location, std::u16string_view text) {
  return QuoteScanning::closesQuotedSpanInSentence(location, 1, text);
}

ReviewRuleText strayQuoteRule(std::u16string_view explanation) {
  return {.title = u"Remove stray quote", .explanation = explanation};
}

// The empty replacement over one unit deletes the quote and leaves its neighbours as they are.
RuleHit removal(std::int64_t location) { return {.range = {location, 1}, .replacement = {}}; }

// The shared shape of the action-beat and artifact rules: group 2 with the doubled-quote move,
// silent where the quote properly closes a span in its sentence.
std::vector<WritingReviewSuggestion> closingQuoteAfterSentenceEnd(const platform::Regex& pattern,
                                                                  std::u16string_view text,
                                                                  std::int64_t base,
                                                                  std::u16string_view explanation) {
  const RuleTarget target(text, base);
  return runPatternRule(pattern, target, strayQuoteRule(explanation), 3,
                        [&](const RegexMatch& match) -> std::optional<RuleHit> {
                          const std::int64_t hit =
                              movedPastDoubledQuote(groupRange(match, 2).location, text);
                          // The span test must use the moved location, since that is the quote
                          // that would be deleted.
                          if (closesSpan(hit, text)) return std::nullopt;
                          return removal(hit);
                        });
}

// True when some match of the pattern gives a group-2 quote (moved past a doubled quote when
// asked) that is unprotected and does not close a span in its sentence.
bool hasReportableClosingQuote(const platform::Regex& pattern, std::u16string_view text,
                               const RuleTarget& target, bool movePastDoubled) {
  bool found = false;
  pattern.forEachMatch(text, platform::kEntireText, [&](const RegexMatch& match) {
    // A match without a group 2 has no quote to test, so the search goes on to the next match.
    if (match.groups.size() < 3) return true;
    std::int64_t hit = groupRange(match, 2).location;
    if (movePastDoubled) hit = movedPastDoubledQuote(hit, text);
    found = !closesSpan(hit, text) && !target.isProtected({hit, 1});
    // Returning false stops at the first reportable quote; going on would let a later match
    // overwrite found.
    return !found;
  });
  return found;
}

}  // namespace

namespace QuoteScanning {

// The ranges are read only during construction, so a temporary index will do. The text is kept as
// a view and must stay valid for isUnmatchedAt.
UnmatchedCurlyClosingQuotes::UnmatchedCurlyClosingQuotes(std::u16string_view text,
                                                         const ProtectedRangeIndex& protectedRanges)
    : text_(text) {
  std::int64_t depth = 0;
  for (std::int64_t i = 0; i < textLength(text);) {
    if (const std::optional<std::int64_t> end = protectedRanges.protectedEndAt(i)) {
      i = *end;
      continue;
    }
    // Depth falls only on a curly closing quote, because the decrement sits behind the && test. In
    // “a”” it goes 1, 0, -1, so location 3 is stored and the scan ends there. Straight quotes do
    // not count.
    if (text[i] == u'\u201C') {
      ++depth;
    } else if (text[i] == u'\u201D' && --depth < 0) {
      firstUnmatched_ = i;
      break;
    }
    ++i;
  }
}

bool UnmatchedCurlyClosingQuotes::isUnmatchedAt(std::int64_t location) const {
  if (location < 0 || location >= textLength(text_) || text_[location] != u'\u201D') return false;
  // One stored location answers every question: a closing quote before it had an opener or was
  // protected, and when none was stored the answer is false.
  return firstUnmatched_ && *firstUnmatched_ <= location;
}

bool isUnmatchedCurlyClosingQuote(std::int64_t location, std::u16string_view text) {
  // Repeats the test of isUnmatchedAt so that a location that cannot qualify costs no Markdown
  // scan.
  if (location < 0 || location >= textLength(text) || text[location] != u'\u201D') return false;
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(text));
  return UnmatchedCurlyClosingQuotes(text, protectedRanges).isUnmatchedAt(location);
}

// Scans the Markdown and walks from the start on each call, which suits a single question; a rule
// with many hits keeps one OpenQuoteWalk instead.
bool hasOpenQuoteBefore(std::int64_t location, std::u16string_view text) {
  if (location < 1) return false;
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(text));
  return OpenQuoteWalk(text, protectedRanges).isOpenBefore(location);
}

bool hasStrayQuoteBeforeActionBeat(std::u16string_view text) {
  const RuleTarget target(text, 0);
  // Passing true makes this test the same quote that actionBeatStrayQuoteSuggestions would remove,
  // the second of a doubled pair.
  return hasReportableClosingQuote(*QuoteRulePatterns::closeQuoteBeforeBeatRegex(), text, target,
                                   true);
}

bool hasStrayQuoteAfterArtifactText(std::u16string_view text) {
  const RuleTarget target(text, 0);
  // The second pattern runs only when the first finds nothing. Here the quote of group 2 is tested
  // where it stands, without the doubled-quote move.
  return hasReportableClosingQuote(*QuoteRulePatterns::artifactExtraCloseQuoteRegex(), text,
                                   target, false) ||
         hasReportableClosingQuote(*QuoteRulePatterns::capsArtifactExtraCloseQuoteRegex(), text,
                                   target, false);
}

}  // namespace QuoteScanning

namespace ProofreadEngine {

std::vector<WritingReviewSuggestion> actionBeatStrayQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base) {
  // This rule and the two artifact rules below differ only in pattern and explanation, so a change
  // to the shared helper alters all three.
  return closingQuoteAfterSentenceEnd(
      *QuoteRulePatterns::closeQuoteBeforeBeatRegex(), text, base,
      u"The narration is already outside the quoted speech; this closing quote is extra.");
}

std::vector<WritingReviewSuggestion> balancedArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return closingQuoteAfterSentenceEnd(
      *QuoteRulePatterns::artifactExtraCloseQuoteRegex(), text, base,
      u"The artifact quote is already balanced; this final closing quote is extra.");
}

std::vector<WritingReviewSuggestion> completeArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return closingQuoteAfterSentenceEnd(*QuoteRulePatterns::capsArtifactExtraCloseQuoteRegex(), text,
                                      base,
                                      u"The artifact text is already complete; this closing quote "
                                      u"is extra.");
}

std::vector<WritingReviewSuggestion> doubledClosingQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  const RuleTarget target(text, base);
  std::optional<QuoteScanning::UnmatchedCurlyClosingQuotes> unmatched;
  return runPatternRule(
      *QuoteRulePatterns::doubledCloseQuoteRegex(), target,
      strayQuoteRule(u"The quote is already closed; this second closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::int64_t hit = groupRange(match, 2).location;
        // A straight quote has no direction and cannot be judged by the curly count, so it is
        // dropped before the scan below is paid for.
        if (text[hit] != u'\u201D') return std::nullopt;
        // The temporary index lives until emplace returns, which is long enough because the
        // constructor does not keep it.
        if (!unmatched) unmatched.emplace(text, ProtectedRangeIndex(target.protectedRanges()));
        if (!unmatched->isUnmatchedAt(hit)) return std::nullopt;
        return removal(hit);
      });
}

std::vector<WritingReviewSuggestion> doubledOpeningQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  const RuleTarget target(text, base);
  return runPatternRule(
      *QuoteRulePatterns::doubledOpenQuoteRegex(), target,
      strayQuoteRule(u"The quote is already open; this second opening quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // No balance test follows the pattern here: group 2 alone decides which quote goes.
        return removal(groupRange(match, 2).location);
      });
}

std::vector<WritingReviewSuggestion> unmatchedClosingQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  const RuleTarget target(text, base);
  std::optional<QuoteScanning::UnmatchedCurlyClosingQuotes> unmatched;
  return runPatternRule(
      *QuoteRulePatterns::closeQuoteCharacterRegex(), target,
      strayQuoteRule(u"This closing quote does not have a matching opening quote."), 1,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::int64_t hit = match.range().location;
        // Only a curly quote can be unmatched; the tail search is skipped for the rest.
        if (text[hit] != u'\u201D') return std::nullopt;
        if (hit > 0) {
          // The pattern spans at most 88 units when one blank follows the verb: 6 for "texted",
          // the blank, one letter and 80 more units. A window of 100 therefore holds it and keeps
          // the search short in long texts.
          const std::int64_t tailStart = std::max<std::int64_t>(0, hit - 100);
          // The slice stops just before the quote, so the $ of the pattern anchors there. For "The
          // sign says Keep Out”" the hit is 22, the slice is the 22 units before it, and "says
          // Keep Out" matches, so the quote is left alone.
          if (kReportedTextTail->hasMatch(text.substr(tailStart, hit - tailStart))) {
            return std::nullopt;
          }
        }
        if (!unmatched) unmatched.emplace(text, ProtectedRangeIndex(target.protectedRanges()));
        if (!unmatched->isUnmatchedAt(hit)) return std::nullopt;
        return removal(hit);
      });
}

std::vector<WritingReviewSuggestion> narrationParagraphStrayQuoteSuggestions(
    std::u16string_view text, std::int64_t base) {
  const RuleTarget target(text, base);
  // Declared before walk, which holds a reference to it, so that it is destroyed after walk.
  std::optional<ProtectedRangeIndex> protectedRanges;
  std::optional<OpenQuoteWalk> walk;
  return runPatternRule(
      *QuoteRulePatterns::paragraphEndCloseQuoteRegex(), target,
      strayQuoteRule(u"The paragraph ends with narration, so this closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // After a move the walk also reads the first quote of the pair: in “Go”” the hit goes from
        // 3 to 4, and the quote at 3 has already closed the speech.
        const std::int64_t hit = movedPastDoubledQuote(groupRange(match, 2).location, text);
        if (!walk) {
          protectedRanges.emplace(target.protectedRanges());
          walk.emplace(text, *protectedRanges);
        }
        // The quote is kept if either test finds a use for it. In "“Go,” he said.”" the hit is 14;
        // the opener at 0 was popped at 4, so the walk reports nothing open.
        if (walk->isOpenBefore(hit) || closesSpan(hit, text)) return std::nullopt;
        return removal(hit);
      });
}

std::vector<WritingReviewSuggestion> completeTagStrayQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  const RuleTarget target(text, base);
  return runPatternRule(
      *QuoteRulePatterns::quoteAfterCompleteTagRegex(), target,
      strayQuoteRule(u"The dialogue tag is already complete; this closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        RuleHit hit = removal(groupRange(match, 2).location);
        // The whole match is set as protectedTest, while the range to delete stays the single
        // quote.
        hit.protectedTest = match.range();
        return hit;
      });
}

}  // namespace ProofreadEngine

}  // namespace wrenloft
