/*
 * Finds double quotes that open or close nothing and offers to delete each one. A rule runs one
 * row of the pattern table over a scan and, where the pattern alone cannot decide, asks whether
 * the quote it found still has a partner. The answers come from two walks that skip protected
 * Markdown: one keeps a stack of open quotes up to a location, the other counts curly quotes and
 * lists the closers met at a count of zero. Text overloads build a scan of their own and pass it
 * on, and the yes/no queries reuse the same patterns without making suggestions.
 */
#include "review/rules/quotes/stray_quote_rules.h"

#include <algorithm>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_frame.h"

namespace wrenloft {
namespace {

using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::textLength;

// Reported text that a closing quote may end without an opener ("The sign says Keep Out”").
const platform::BuiltinRegex kReportedTextTail{
    uR"re((?i)\b(?:says|said|texted|cites)\s+[A-Za-z][^”"\n]{2,80}$)re"};

// The quote stack of lastUnclosedQuoteLocation walked forward over a text, protected Markdown
// skipped, so that questions at rising locations cost one pass.
class OpenQuoteWalk {
 public:
  // Keeps a view of the text and a reference to the index, so the characters and the index must
  // both outlive the walk.
  OpenQuoteWalk(std::u16string_view text, const ProtectedRangeIndex& protectedRanges)
      : text_(text), protected_(protectedRanges) {}

  // True when a quote is open after the units before the location.
  bool isOpenBefore(std::int64_t location) {
    // Nothing stands before location 0; returning here leaves the state of the walk as it was.
    if (location < 1) return false;
    // The stack cannot be unwound, so a question behind the last one starts again at the first
    // unit. The test uses checked_ and not next_, because next_ may already stand past the last
    // location after a jump over a protected range.
    if (location < checked_) {
      stack_.clear();
      next_ = 0;
    }
    checked_ = location;
    // Stops short of the unit at the location, so a quote that is asked about does not count
    // itself. In “Go.” the closer stands at 4, and asking at 4 steps units 0 to 3.
    while (next_ < location && next_ < textLength(text_)) {
      if (const std::optional<std::int64_t> end = protected_.protectedEndAt(next_)) {
        // The end may lie past the location. That changes no answer, as the units of a protected
        // range do not reach the stack.
        next_ = *end;
        continue;
      }
      QuoteScanning::stepQuoteNesting(stack_, text_[next_++]);
    }
    return !stack_.empty();
  }

 private:
  std::u16string_view text_;
  const ProtectedRangeIndex& protected_;
  std::vector<char16_t> stack_;
  std::int64_t next_ = 0;
  std::int64_t checked_ = 0;
};

// The hit moves to the next unit when that unit is another closing quote.
std::int64_t movedPastDoubledQuote(std::int64_t location, std::u16string_view text) {
  // One step at most: with closing quotes at 3, 4 and 5, a hit at 3 moves to 4. The bound is
  // tested first, so a quote that ends the text stays where it is.
  if (location + 1 < textLength(text) && review_text::isClosingDoubleQuote(text[location + 1])) {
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

// An empty replacement over one unit is a deletion. Length 1 is enough because curly and straight
// double quotes each take a single UTF-16 unit.
RuleHit removal(std::int64_t location) { return {.range = {location, 1}, .replacement = {}}; }

// A quote walk made on first use: most texts never ask.
class LazyOpenQuoteWalk {
 public:
  explicit LazyOpenQuoteWalk(const ProofreadRuleScan& scan) : scan_(scan) {}

  bool isOpenBefore(std::int64_t location) {
    if (!walk_) {
      // The index is made first because the walk keeps a reference to it. That reference points
      // into this object, which therefore has to stay in place once the walk exists.
      protected_.emplace(scan_.target().protectedRanges());
      walk_.emplace(scan_.text(), *protected_);
    }
    return walk_->isOpenBefore(location);
  }

 private:
  const ProofreadRuleScan& scan_;
  // Declared before walk_ so that it is destroyed after the walk that refers to it.
  std::optional<ProtectedRangeIndex> protected_;
  std::optional<OpenQuoteWalk> walk_;
};

// The shared shape of the action-beat and artifact rules: group 2 with the doubled-quote move,
// silent where the quote properly closes a span in its sentence, or closes the quotation still
// open before it (one opening and one closing quote around several sentences).
std::vector<WritingReviewSuggestion> closingQuoteAfterSentenceEnd(const ProofreadPatternRow& row,
                                                                  const ProofreadRuleScan& scan,
                                                                  std::u16string_view explanation) {
  const std::u16string_view text = scan.text();
  LazyOpenQuoteWalk walk(scan);
  return runRowRule(row, scan, strayQuoteRule(explanation), 3,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      // The move comes before the tests, so of two closing quotes in a row the
                      // second is the one judged and deleted.
                      const std::int64_t hit =
                          movedPastDoubledQuote(groupRange(match, 2).location, text);
                      // The sentence test runs first; the walk and its index are made only when a
                      // hit gets past it.
                      if (closesSpan(hit, text) || walk.isOpenBefore(hit)) return std::nullopt;
                      return removal(hit);
                    });
}

// True when some match of the row gives a group-2 quote (moved past a doubled quote when asked)
// that is unprotected and does not close a span in its sentence.
bool hasReportableClosingQuote(const ProofreadPatternRow& row, const ProofreadRuleScan& scan,
                               bool movePastDoubled) {
  const std::u16string_view text = scan.text();
  const std::vector<RegexMatch>& matches = scan.matches(row);
  LazyOpenQuoteWalk walk(scan);
  return std::any_of(matches.begin(), matches.end(), [&](const RegexMatch& match) {
    // Group 2 is the third entry of the list, so a match with fewer entries has no quote to read.
    if (match.groups.size() < 3) return false;
    std::int64_t hit = groupRange(match, 2).location;
    if (movePastDoubled) hit = movedPastDoubledQuote(hit, text);
    // The search ends at the first quote that passes all the tests. The walk is asked last, since
    // its first use builds an index and reads the text from the start.
    return !closesSpan(hit, text) && !scan.target().isProtected({hit, 1}) && !walk.isOpenBefore(hit);
  });
}

}  // namespace

namespace QuoteScanning {

// Counts curly quotes alone; a straight quote changes neither the depth nor the list. In “a” b”
// the opener makes the depth 1, the closer at 2 brings it back to 0, and the closer at 5 meets 0
// and is listed.
UnmatchedCurlyClosingQuotes::UnmatchedCurlyClosingQuotes(
    std::u16string_view text, const ProtectedRangeIndex& protectedRanges) {
  std::int64_t depth = 0;
  for (std::int64_t i = 0; i < textLength(text);) {
    if (const std::optional<std::int64_t> end = protectedRanges.protectedEndAt(i)) {
      i = *end;
      continue;
    }
    if (text[i] == u'\u201C') {
      ++depth;
    } else if (text[i] == u'\u201D') {
      // A closing quote with nothing open is stray; it closes nothing, so the count stays at
      // zero and the quotes after it pair as they would without it.
      if (depth == 0) {
        // Locations are added as i rises, which gives isUnmatchedAt the ascending order its binary
        // search depends on.
        unmatched_.push_back(i);
      } else {
        --depth;
      }
    }
    ++i;
  }
}

bool UnmatchedCurlyClosingQuotes::isUnmatchedAt(std::int64_t location) const {
  return std::binary_search(unmatched_.begin(), unmatched_.end(), location);
}

bool isUnmatchedCurlyClosingQuote(std::int64_t location, std::u16string_view text) {
  // Cheap tests first: a location out of range, or any unit other than a curly closer, is answered
  // before the Markdown ranges are worked out.
  if (location < 0 || location >= textLength(text) || text[location] != u'\u201D') return false;
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(text));
  return UnmatchedCurlyClosingQuotes(text, protectedRanges).isUnmatchedAt(location);
}

bool hasOpenQuoteBefore(std::int64_t location, std::u16string_view text) {
  // The walk would answer the same, but only after the index had been built.
  if (location < 1) return false;
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(text));
  return OpenQuoteWalk(text, protectedRanges).isOpenBefore(location);
}

bool hasStrayQuoteBeforeActionBeat(const ProofreadRuleScan& scan) {
  // Passing true asks for the doubled-quote move, which actionBeatStrayQuoteSuggestions makes as
  // well, so both judge the same quote.
  return hasReportableClosingQuote(ProofreadPatterns::closeQuoteBeforeBeatRegex, scan, true);
}

bool hasStrayQuoteBeforeActionBeat(std::u16string_view text) {
  // Base 0 will do, because only a yes or no comes back and no offset into a document.
  return hasStrayQuoteBeforeActionBeat(ProofreadRuleScan(text, 0));
}

bool hasStrayQuoteAfterArtifactText(const ProofreadRuleScan& scan) {
  // The capitals pattern is tried only when the first one finds nothing to report.
  return hasReportableClosingQuote(ProofreadPatterns::artifactExtraCloseQuoteRegex, scan, false) ||
         hasReportableClosingQuote(ProofreadPatterns::capsArtifactExtraCloseQuoteRegex, scan,
                                   false);
}

bool hasStrayQuoteAfterArtifactText(std::u16string_view text) {
  return hasStrayQuoteAfterArtifactText(ProofreadRuleScan(text, 0));
}

}  // namespace QuoteScanning

namespace ProofreadEngine {

std::vector<WritingReviewSuggestion> actionBeatStrayQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return closingQuoteAfterSentenceEnd(
      ProofreadPatterns::closeQuoteBeforeBeatRegex, scan,
      u"The narration is already outside the quoted speech; this closing quote is extra.");
}

std::vector<WritingReviewSuggestion> balancedArtifactStrayQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return closingQuoteAfterSentenceEnd(
      ProofreadPatterns::artifactExtraCloseQuoteRegex, scan,
      u"The artifact quote is already balanced; this final closing quote is extra.");
}

std::vector<WritingReviewSuggestion> completeArtifactStrayQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return closingQuoteAfterSentenceEnd(
      ProofreadPatterns::capsArtifactExtraCloseQuoteRegex, scan,
      u"The artifact text is already complete; this closing quote is extra.");
}

std::vector<WritingReviewSuggestion> doubledClosingQuoteSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  // Filled at the first curly hit and kept for the later ones, so the text is counted once at
  // most.
  std::optional<QuoteScanning::UnmatchedCurlyClosingQuotes> unmatched;
  return runRowRule(
      ProofreadPatterns::doubledCloseQuoteRegex, scan,
      strayQuoteRule(u"The quote is already closed; this second closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::int64_t hit = groupRange(match, 2).location;
        // The count covers curly quotes only, so a straight quote could not be in its list.
        if (text[hit] != u'\u201D') return std::nullopt;
        if (!unmatched) {
          // A temporary index is enough here: the constructor reads it and keeps only locations,
          // unlike OpenQuoteWalk, which holds on to its index.
          unmatched.emplace(text, ProtectedRangeIndex(scan.target().protectedRanges()));
        }
        // In “Go.”” the closer at 4 uses up the opener and the one at 5 is stray, so it is
        // reported. In “A “b.”” both closers have an opener, and nothing is reported.
        if (!unmatched->isUnmatchedAt(hit)) return std::nullopt;
        return removal(hit);
      });
}

std::vector<WritingReviewSuggestion> doubledOpeningQuoteSuggestions(const ProofreadRuleScan& scan) {
  return runRowRule(
      ProofreadPatterns::doubledOpenQuoteRegex, scan,
      strayQuoteRule(u"The quote is already open; this second opening quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // No nesting test follows; a match of the pattern is enough to offer the removal.
        return removal(groupRange(match, 2).location);
      });
}

std::vector<WritingReviewSuggestion> unmatchedClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  std::optional<QuoteScanning::UnmatchedCurlyClosingQuotes> unmatched;
  return runRowRule(ProofreadPatterns::closeQuoteCharacterRegex, scan,
                    strayQuoteRule(u"This closing quote does not have a matching opening quote."),
                    1, [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      // The whole match is the quote, so no group is read; hence the 1 above,
                      // where the rules that read group 2 pass 3.
                      const std::int64_t hit = match.range().location;
                      // Only an unmatched curly quote is reported; the tail search runs for those
                      // alone.
                      if (text[hit] != u'\u201D') return std::nullopt;
                      if (!unmatched) {
                        unmatched.emplace(text,
                                          ProtectedRangeIndex(scan.target().protectedRanges()));
                      }
                      if (!unmatched->isUnmatchedAt(hit)) return std::nullopt;
                      if (hit > 0) {
                        // The longest tail the pattern needs with single blanks is 88 units: 6 for
                        // "texted", a blank, a letter and 80 more. A window of 100 covers that
                        // with some room for extra blanks, and max keeps it inside the text: a hit
                        // at 40 starts at 0, one at 250 at 150.
                        const std::int64_t tailStart = std::max<std::int64_t>(0, hit - 100);
                        // The piece ends just before the quote, so the pattern's $ ties the
                        // reported words to it. For "The sign says Keep Out”" the hit is 22, "says
                        // Keep Out" matches, and the quote is left alone.
                        if (kReportedTextTail->hasMatch(text.substr(tailStart, hit - tailStart))) {
                          return std::nullopt;
                        }
                      }
                      return removal(hit);
                    });
}

std::vector<WritingReviewSuggestion> narrationParagraphStrayQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  std::optional<ProtectedRangeIndex> protectedRanges;
  std::optional<OpenQuoteWalk> walk;
  return runRowRule(
      ProofreadPatterns::paragraphEndCloseQuoteRegex, scan,
      strayQuoteRule(u"The paragraph ends with narration, so this closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::int64_t hit = movedPastDoubledQuote(groupRange(match, 2).location, text);
        if (!walk) {
          // The index has to be filled before the walk, which refers to it; both are then kept for
          // the later matches.
          protectedRanges.emplace(scan.target().protectedRanges());
          walk.emplace(text, *protectedRanges);
        }
        // The open-quote test covers a quotation that began sentences earlier, and closesSpan one
        // inside the same sentence; either is a reason to keep the quote.
        if (walk->isOpenBefore(hit) || closesSpan(hit, text)) return std::nullopt;
        return removal(hit);
      });
}

std::vector<WritingReviewSuggestion> completeTagStrayQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return runRowRule(
      ProofreadPatterns::quoteAfterCompleteTagRegex, scan,
      strayQuoteRule(u"The dialogue tag is already complete; this closing quote is extra."), 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        RuleHit hit = removal(groupRange(match, 2).location);
        // The range given for the protection test is the whole match, tag included, and not just
        // the quote that would be deleted.
        hit.protectedTest = match.range();
        return hit;
      });
}

// The same rules over a text of their own.
std::vector<WritingReviewSuggestion> actionBeatStrayQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base) {
  // The scan argument selects the other overload, so this does not call itself. The base goes into
  // the scan, as in the wrappers below.
  return actionBeatStrayQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> balancedArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return balancedArtifactStrayQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> completeArtifactStrayQuoteSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return completeArtifactStrayQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> doubledClosingQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return doubledClosingQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> doubledOpeningQuoteSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return doubledOpeningQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> unmatchedClosingQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return unmatchedClosingQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> narrationParagraphStrayQuoteSuggestions(
    std::u16string_view text, std::int64_t base) {
  return narrationParagraphStrayQuoteSuggestions(ProofreadRuleScan(text, base));
}
std::vector<WritingReviewSuggestion> completeTagStrayQuoteSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return completeTagStrayQuoteSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace ProofreadEngine

}  // namespace wrenloft
