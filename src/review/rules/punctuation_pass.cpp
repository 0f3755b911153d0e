/*
 * Runs the punctuation pass over one stretch of prose and returns the review cards it yields. Two
 * kinds of rule feed one list: those that read pattern-table rows through a shared
 * ProofreadRuleScan, and those that take the bare text and base. The small rules defined here turn
 * a match into a ScanHit, a local range plus its replacement, and the scan makes the card.
 * Collection order is part of the result, since an earlier card wins over an equal later one. The
 * collected cards then go through the question mark filter and the finishing step, in that order.
 */
#include "review/rules/punctuation_pass.h"

#include <optional>
#include <string>
#include <utility>

#include "review/rules/closing_quote_punctuation.h"
#include "review/rules/closing_quote_rules.h"
#include "review/rules/dialogue_tag_commas.h"
#include "review/rules/draft_speed_typos.h"
#include "review/rules/proofread_rule_scan.h"
#include "review/rules/punctuation_pass_links.h"
#include "review/rules/punctuation_post_filter.h"
#include "review/rules/question_mark_filter.h"
#include "review/rules/quote_repair_rules.h"
#include "review/rules/quoted_capitals.h"
#include "review/rules/quoting_rules.h"
#include "review/rules/review_string_routines.h"
#include "review/rules/review_text_units.h"
#include "review/rules/stray_quote_rules.h"
#include "review/rules/word_cleanup_rules.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using Cards = std::vector<WritingReviewSuggestion>;
using Rule = Cards (*)(std::u16string_view text, std::int64_t base);

constexpr auto kWordCleanup = WritingReviewSuggestionCategory::wordCleanup;

// The explanation quotes the corrected words, so this text fits only a rule whose replacement is
// "they"; another typo needs its own entry.
constexpr ReviewRuleText kFixTypo{
    .title = u"Fix typo",
    .explanation = u"This looks like a draft-speed typo: \u201Cthey got.\u201D",
    .category = kWordCleanup,
};
constexpr ReviewRuleText kFixVerbForm{
    .title = u"Fix verb form",
    .explanation = u"This verb form fits the surrounding phrase.",
    .category = kWordCleanup,
};
// Category, importance and confidence are not named here, so the card takes the defaults of
// ReviewRuleText; the word fixes differ by naming kWordCleanup.
constexpr ReviewRuleText kLowercaseTag{
    .title = u"Lowercase dialogue tag",
    .explanation =
        u"A dialogue tag after quoted speech usually continues with a lowercase pronoun.",
};
constexpr ReviewRuleText kDirectAddressComma{
    .title = u"Add direct-address comma",
    .explanation = u"The name or insult being addressed needs a small comma before it.",
    .importance = ReviewImportance::minor,
};
constexpr ReviewRuleText kSplitDialogueBeat{
    .title = u"Split dialogue beat",
    .explanation = u"The action beat is complete before the quoted line starts.",
};
constexpr ReviewRuleText kFixPossessive{
    .title = u"Fix possessive",
    .explanation = u"This looks like a singular possessive.",
    .category = kWordCleanup,
};
constexpr ReviewRuleText kFixQuoteContinuation{
    .title = u"Fix quote continuation",
    .explanation =
        u"The comma after the closing quote is stray, and the next quoted fragment "
        u"starts a new sentence.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
};
constexpr ReviewRuleText kFixContraction{
    .title = u"Fix contraction",
    .explanation = u"This reads like \u201CI\u2019ve got to\u201D in this sentence.",
    .importance = ReviewImportance::worthALook,
    .confidence = SentenceStructureConfidence::medium,
    .category = kWordCleanup,
};
constexpr ReviewRuleText kJoinCompoundWord{
    .title = u"Join compound word",
    .explanation = u"This is commonly written as one word.",
    .importance = ReviewImportance::worthALook,
    .category = kWordCleanup,
};
// Minor importance and low confidence match the wording "optional". This is also the one card
// whose rule depends on the review mode.
constexpr ReviewRuleText kSplitLongSentence{
    .title = u"Split long sentence",
    .explanation = u"Optional split; the second clause can stand as its own sentence.",
    .importance = ReviewImportance::minor,
    .confidence = SentenceStructureConfidence::low,
};

// A rule that looks at the first match only.
template <typename HitFor>
Cards firstMatchCard(const ProofreadPatternRow& row, const ProofreadRuleScan& scan,
                     const ReviewRuleText& rule, HitFor hitFor) {
  // Asks the row for its first match directly, which neither reads nor fills the scan's stored
  // match lists. If hitFor turns that match down, the rule gives no card at all: later matches are
  // not tried. A rule whose guard may reject an early match while a later one is good belongs with
  // collectRowHits instead.
  const std::optional<RegexMatch> match = scan.firstMatch(row);
  if (!match) return {};
  const std::optional<ScanHit> hit = hitFor(*match);
  if (!hit) return {};
  return {scan.suggestion(rule, hit->range, hit->replacement)};
}

// Builds a hit that rewrites one capture group and leaves the rest of the match as it stands. A
// group that took no part in the match gives no hit, which the callers pass on as no card. The
// replacement is copied into the hit, so the view need not outlive the call.
std::optional<ScanHit> groupReplaced(const RegexMatch& match, std::size_t group,
                                     std::u16string_view replacement) {
  const std::optional<Range16> range = match.group(group);
  if (!range) return std::nullopt;
  return ScanHit{*range, std::u16string(replacement)};
}

// Only group 1 is rewritten, and only at the first match: a text with the same slip twice gets one
// card, for the earlier one.
Cards fixTypo(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::asSoonAsTheGotRegex, scan, kFixTypo,
                        [](const RegexMatch& m) { return groupReplaced(m, 1, u"they"); });
}

Cards fixVerbForm(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::sawHimNotFollowRegex, scan, kFixVerbForm,
                        [](const RegexMatch& m) { return groupReplaced(m, 1, u"following"); });
}

Cards lowercaseDialogueTag(const ProofreadRuleScan& scan) {
  // Unlike the first-match rules, this one gives a card for every match that yields a hit, and a
  // rejected match is merely skipped.
  return collectRowHits(ProofreadPatterns::capitalizedPronounTagRegex, scan, kLowercaseTag,
                        [&](const RegexMatch& m) -> std::optional<ScanHit> {
                          const std::optional<Range16> pronoun = m.group(2);
                          if (!pronoun) return std::nullopt;
                          // The replacement is made from the matched word itself, so one rule
                          // serves whichever pronoun was found: "She" becomes "she" and "He"
                          // becomes "he".
                          return ScanHit{*pronoun, review_text::lowercased(scan.textAt(*pronoun))};
                        });
}

// "gym tubby." becomes "gym, tubby.": whatever white space stood between the words becomes one
// comma and one space, so two blanks or a tab give the same fix as one blank.
Cards directAddressComma(const ProofreadRuleScan& scan) {
  return firstMatchCard(
      ProofreadPatterns::gymTubbyRegex, scan, kDirectAddressComma,
      [&](const RegexMatch& m) -> std::optional<ScanHit> {
        const std::optional<Range16> first = m.group(1);
        const std::optional<Range16> second = m.group(2);
        if (!first || !second) return std::nullopt;
        std::u16string replacement(scan.textAt(*first));
        replacement += u", ";
        replacement += scan.textAt(*second);
        // The range runs from the start of the first word to the end of the second, so the white
        // space between them is replaced too. With "gym" at 10 and two blanks after it, "tubby"
        // starts at 15 and ends at 20, giving location 10 and length 20 - 10 = 10. Both words are
        // copied from the text, which keeps their capitals.
        return ScanHit{{first->location, second->end() - first->location}, std::move(replacement)};
      });
}

Cards splitDialogueBeat(const ProofreadRuleScan& scan) {
  return collectRowHits(
      ProofreadPatterns::commaBeforeQuotedSentenceRegex, scan, kSplitDialogueBeat,
      [&](const RegexMatch& m) -> std::optional<ScanHit> {
        // The start of the match is taken as the comma's position, so the row's pattern has to
        // begin at the comma itself. If it were widened to take in a word before it, both the
        // guard and the one-unit replacement below would land on the wrong character.
        const std::int64_t comma = m.range().location;
        // The pattern alone cannot tell a finished action from a tag that leads into speech, so
        // the words before the comma decide. The comma becomes a full stop only when they form a
        // complete beat.
        if (!PunctuationPassLinks::isCompleteBeatBeforeQuote(comma, scan.text())) {
          return std::nullopt;
        }
        // Length 1 covers just the comma; the blank and the opening quote after it stay untouched.
        return ScanHit{{comma, 1}, u"."};
      });
}

Cards fixPossessive(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::classesNameRegex, scan, kFixPossessive,
                        [](const RegexMatch& m) { return groupReplaced(m, 1, u"class\u2019s"); });
}

Cards fixQuoteContinuation(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::commaBetweenQuotedSentencesRegex, scan,
                        kFixQuoteContinuation, [&](const RegexMatch& m) -> std::optional<ScanHit> {
                          // Group 4 is read below, which needs five entries, counting the whole
                          // match as entry 0. A pattern changed to have fewer groups gives no card
                          // here.
                          if (m.groups.size() < 5) return std::nullopt;
                          // An optional group that did not match reads as empty text, so it adds
                          // nothing to the replacement instead of stopping the rule.
                          std::u16string replacement(scan.textAt(m.group(1)));
                          replacement += scan.textAt(m.group(2));
                          replacement += u' ';
                          replacement += scan.textAt(m.group(3));
                          replacement += review_text::uppercased(scan.textAt(m.group(4)));
                          // The whole match is replaced by groups 1 and 2, one blank, group 3 and
                          // the uppercased group 4. Whatever the pattern matches outside those
                          // groups is dropped, which is how the stray comma goes away, so any text
                          // worth keeping must sit in a group.
                          return ScanHit{m.range(), std::move(replacement)};
                        });
}

Cards fixContraction(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::iGotToRegex, scan, kFixContraction,
                        [](const RegexMatch& m) {
                          // The whole match is replaced, not a group, so the row must match
                          // exactly the words this phrase stands in for. Widening the pattern
                          // would delete the extra words it takes in.
                          return std::optional<ScanHit>{ScanHit{m.range(), u"I\u2019ve got"}};
                        });
}

Cards joinCompoundWord(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::starStruckRegex, scan, kJoinCompoundWord,
                        [](const RegexMatch& m) {
                          return std::optional<ScanHit>{ScanHit{m.range(), u"starstruck"}};
                        });
}

Cards splitLongSentence(const ProofreadRuleScan& scan) {
  return firstMatchCard(
      ProofreadPatterns::becauseHeWasAlreadyLateRegex, scan, kSplitLongSentence,
      [&](const RegexMatch& m) -> std::optional<ScanHit> {
        const std::optional<Range16> clause = m.group(1);
        if (!clause) return std::nullopt;
        // The match is replaced from its start, so what stands before the clause in it gives way
        // to the full stop and blank. A group 1 of "he was already late" yields ". He was already
        // late".
        return ScanHit{m.range(), u". " + capitalizedFirstLetter(scan.textAt(*clause))};
      });
}

// Adds the cards at the end in their own order, moving their strings instead of copying them; the
// source list is not to be read afterwards.
void append(Cards& into, Cards&& cards) {
  into.insert(into.end(), std::make_move_iterator(cards.begin()),
              std::make_move_iterator(cards.end()));
}

}  // namespace

// Collects the raw cards, before any filtering, so overlapping or equal ones may still be among
// them. The order of the calls decides which of two equal cards survives, so moving a rule can
// change the result even though no rule reads another's cards.
std::vector<WritingReviewSuggestion> punctuationCandidates(std::u16string_view text,
                                                           std::int64_t base,
                                                           WritingReviewMode mode) {
  namespace Links = PunctuationPassLinks;
  // One scan serves all the row-based rules, so a row read by several of them through matches() is
  // searched once. It fills that store from const methods without a lock, so one scan must not be
  // shared between threads.
  const ProofreadRuleScan scan(text, base);
  Cards cards;
  // Typos and word checks first: of two equal cards, the one collected first survives.
  append(cards, fixTypo(scan));
  append(cards, theTypoQuestionSuggestions(scan));
  append(cards, theTypoShortQuestionSuggestions(scan));
  append(cards, fixVerbForm(scan));
  // This takes the bare text and base, so it cannot draw on matches the scan has already stored.
  // The same holds for each rule called through the Rule lists below.
  append(cards, wordChecksForPunctuationPass(text, base));
  // Dialogue tags.
  append(cards, commaBeforePronounTagSuggestions(scan));
  append(cards, commaBeforeLowercasePronounTagSuggestions(scan));
  append(cards, commaBeforeNameTagSuggestions(scan));
  append(cards, lowercaseDialogueTag(scan));
  append(cards, commaAfterTagBeforeQuoteSuggestions(scan));
  append(cards, commaAfterTagBeforeConjunctionSuggestions(scan));
  // Missing quotes and tag commas.
  append(cards, quoteSpokenLineSuggestions(scan));
  append(cards, clarifyAnnouncementSuggestions(scan));
  append(cards, interruptedLineOpeningQuoteSuggestions(scan));
  append(cards, QuotingRules::taggedLineOpeningQuoteSuggestions(scan));
  append(cards, QuotingRules::writtenPhraseOpeningQuoteSuggestions(scan));
  append(cards, QuotingRules::dialogueTagCommaSuggestions(scan));
  append(cards, QuotingRules::trappedTagClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::trappedBeatClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::resumedFragmentClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::artifactTextClosingQuoteSuggestions(scan));
  // Not the same function as the unqualified ellipsisClosingQuoteSuggestions in the list below:
  // this one reads the scan, that one the text and base. Both run, and this one's cards come
  // first.
  append(cards, QuotingRules::ellipsisClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::labelTextClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::labelNameClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::titleOrLabelClosingQuoteSuggestions(scan));
  append(cards, QuotingRules::tagCommaDialogueClosingQuoteSuggestions(scan));
  // Closing quotes, ellipses, punctuation and capitals at quotes.
  for (const Rule rule :
       {Rule{closingQuoteAtEndSuggestions}, Rule{malformedEllipsisSuggestions},
        Rule{ellipsisClosingQuoteSuggestions}, Rule{terminalPunctuationInsideQuoteSuggestions},
        Rule{commaInsideQuoteSuggestions}, Rule{commaAfterQuotedLabelSuggestions},
        Rule{quotedSentenceCapitalScanSuggestions}}) {
    append(cards, rule(text, base));
  }
  // Direct address.
  append(cards, directAddressComma(scan));
  // The rules in a list run in the order written, so their order here counts just as much as that
  // of the single calls. A rule can join a list only if it takes the text and base; one that needs
  // the scan has to be called on its own.
  for (const Rule rule :
       {Links::quotedTrailingNameCommaSuggestions, Links::interjectionNameCommaSuggestions,
        Links::nameBeforeQuestionWordCommaSuggestions, Links::whQuestionNameCommaSuggestions,
        Links::yesNoQuestionNameCommaSuggestions, Links::itHasNameCommaSuggestions,
        Links::quotedClauseNameCommaSuggestions}) {
    append(cards, rule(text, base));
  }
  // Beats and possessives.
  append(cards, splitDialogueBeat(scan));
  append(cards, Links::splitActionBeatSuggestions(text, base));
  append(cards, Links::missingPossessiveSuggestions(text, base));
  append(cards, fixPossessive(scan));
  // Quote continuation, capitals, question marks, stray quotes, reported questions, small commas.
  append(cards, fixQuoteContinuation(scan));
  // Wrapping each name in Rule gives all the entries one pointer type and makes a function with a
  // different signature fail to compile.
  for (const Rule rule : {
           Rule{quoteContinuationSuggestions},
           Rule{quotedSentenceCapitalSuggestions},
           Rule{Links::questionBeforeAskedSuggestions},
           Rule{Links::askedCommaQuestionSuggestions},
           Rule{Links::askedPeriodInsideQuoteSuggestions},
           Rule{Links::bareQuestionBeforeAskedPeriodSuggestions},
           Rule{Links::bareQuestionBeforeAskedLineEndSuggestions},
           Rule{Links::moveQuestionMarkSuggestions},
           Rule{actionBeatStrayQuoteSuggestions},
           Rule{balancedArtifactStrayQuoteSuggestions},
           Rule{completeArtifactStrayQuoteSuggestions},
           Rule{doubledClosingQuoteSuggestions},
           Rule{doubledOpeningQuoteSuggestions},
           Rule{unmatchedClosingQuoteSuggestions},
           Rule{narrationParagraphStrayQuoteSuggestions},
           Rule{completeTagStrayQuoteSuggestions},
           Rule{Links::indirectQuestionSuggestions},
           Rule{Links::reportedQuestionPeriodSuggestions},
           Rule{Links::tagWhichClausePeriodSuggestions},
           Rule{Links::whQuestionMarkSuggestions},
           Rule{Links::yesNoQuestionMarkSuggestions},
           Rule{Links::knownQuotedQuestionSuggestions},
           Rule{Links::tagQuestionMarkSuggestions},
           Rule{Links::okayCommaSuggestions},
           Rule{Links::promptBeatSuggestions},
           Rule{Links::optionalDialogueCommaSuggestions},
       }) {
    append(cards, rule(text, base));
  }
  // Word fixes and the optional split.
  append(cards, fixContraction(scan));
  append(cards, joinCompoundWord(scan));
  // Splitting a long sentence alters the writer's rhythm and mends no error, so it is left out
  // when the mode is voicePreservation. It runs last, so it yields to any equal card collected
  // before it.
  if (mode != WritingReviewMode::voicePreservation) append(cards, splitLongSentence(scan));
  return cards;
}

// Takes the candidates by value and moves them through both steps. The text and base must be the
// ones the cards were collected with, because both steps are given them along with the cards.
std::vector<WritingReviewSuggestion> finishPunctuationCandidates(
    std::vector<WritingReviewSuggestion> candidates, std::u16string_view text, std::int64_t base) {
  // The filter comes first, so the finishing step works only on the cards it returned. Swapping
  // the two would let cards the filter drops influence the finished list.
  candidates = filterQuestionMarkSuggestions(std::move(candidates), text, base);
  return finishPunctuationPass(std::move(candidates), text, base);
}

std::vector<WritingReviewSuggestion> punctuationSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode) {
  // Empty text returns before a scan is built or a rule runs, so the finishing steps are not
  // called either.
  if (text.empty()) return {};
  return finishPunctuationCandidates(punctuationCandidates(text, base, mode), text, base);
}

}  // namespace wrenloft::ProofreadEngine
