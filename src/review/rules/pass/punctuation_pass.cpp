/*
 * Turns one target text into punctuation, dialogue and word cards by running a fixed table of
 * rules and then filtering what they offer. punctuationSuggestions first calls
 * punctuationCandidates, which builds one scan and hands it to the table's rows in turn, then
 * passes the cards to finishPunctuationCandidates. Apart from wordChecks, the rules written here
 * pair a pattern with a fixed card text, and a small function turns a match into a range and its
 * replacement, or into nothing when the context speaks against a fix. Match ranges count from the
 * start of the text, while finished cards carry document offsets, so text and base belong together
 * in both stages.
 */
#include "review/rules/pass/punctuation_pass.h"

#include <optional>
#include <string>
#include <utility>

#include "review/rules/dialogue/action_beat_rules.h"
#include "review/rules/dialogue/asked_tag_rules.h"
#include "review/rules/dialogue/dialogue_comma_rules.h"
#include "review/rules/dialogue/dialogue_tag_commas.h"
#include "review/rules/dialogue/direct_address_commas.h"
#include "review/rules/dialogue/direct_question_rules.h"
#include "review/rules/dialogue/missing_possessive_rule.h"
#include "review/rules/dialogue/reported_question_rules.h"
#include "review/rules/dialogue/tag_question_rules.h"
#include "review/rules/pass/draft_speed_typos.h"
#include "review/rules/pass/punctuation_pass_rules.h"
#include "review/rules/pass/question_mark_filter.h"
#include "review/rules/patterns/proofread_rule_scan.h"
#include "review/rules/quotes/closing_quote_punctuation.h"
#include "review/rules/quotes/closing_quote_rules.h"
#include "review/rules/quotes/punctuation_post_filter.h"
#include "review/rules/quotes/quote_repair_rules.h"
#include "review/rules/quotes/quoted_capitals.h"
#include "review/rules/quotes/quoting_rules.h"
#include "review/rules/quotes/stray_quote_rules.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/words/word_cleanup_rules.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using Cards = std::vector<WritingReviewSuggestion>;

constexpr auto kWordCleanup = WritingReviewSuggestionCategory::wordCleanup;

// Fixed wording and rating for the cards built below. A field left out of the braces, such as
// importance here, takes the default of ReviewRuleText, so changing that default changes these
// cards too.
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
  // hitFor has the last word on this one match. When it returns nothing the rule ends without a
  // card and no later match is tried, so a context test that rejects a hit silences the rule for
  // the whole text.
  const std::optional<RegexMatch> match = scan.firstMatch(row);
  if (!match) return {};
  const std::optional<ScanHit> hit = hitFor(*match);
  if (!hit) return {};
  // The range is still local to the text, as the match gave it. The later filter subtracts base
  // from a card's targetRange, so the shift to document offsets has to happen in scan.suggestion.
  return {scan.suggestion(rule, hit->range, hit->replacement)};
}

// Swaps one capture group and leaves the rest of the match alone, so a pattern can demand context
// words that the card does not touch. A group that took no part in the match gives nothing, and so
// no card.
std::optional<ScanHit> groupReplaced(const RegexMatch& match, std::size_t group,
                                     std::u16string_view replacement) {
  const std::optional<Range16> range = match.group(group);
  if (!range) return std::nullopt;
  return ScanHit{*range, std::u16string(replacement)};
}

Cards fixTypo(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::asSoonAsTheGotRegex, scan, kFixTypo,
                        [](const RegexMatch& m) { return groupReplaced(m, 1, u"they"); });
}

Cards fixVerbForm(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::sawHimNotFollowRegex, scan, kFixVerbForm,
                        [](const RegexMatch& m) { return groupReplaced(m, 1, u"following"); });
}

Cards lowercaseDialogueTag(const ProofreadRuleScan& scan) {
  return collectRowHits(ProofreadPatterns::capitalizedPronounTagRegex, scan, kLowercaseTag,
                        [&](const RegexMatch& m) -> std::optional<ScanHit> {
                          const std::optional<Range16> pronoun = m.group(2);
                          if (!pronoun) return std::nullopt;
                          // After a full stop an action beat or a naming is narration, no tag.
                          const std::optional<Range16> verb = m.group(3);
                          const std::int64_t quote = m.range().location;
                          // The quote > 0 check keeps the index from going below zero when the
                          // match opens the text. In "Go." He nodded, with the opening quote at 0,
                          // the match starts at the closing quote at 4 and the unit at 3 is the
                          // full stop, so the verb is put to the narration test. With a comma at
                          // 3, or with no verb group, that test is skipped and the pronoun is
                          // lowered.
                          if (verb && quote > 0 && scan.text()[quote - 1] == u'.' &&
                              isNarrationVerbAfterFullStop(scan.textAt(*verb),
                                                           scan.text().substr(verb->end()))) {
                            return std::nullopt;
                          }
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
        // The range spans both words and what stood between them: with "gym" at 10 to 13 and
        // "tubby" at 14 to 19 it starts at 10 and is 9 long. Both words are copied from the text,
        // so their capitals survive, and a full stop after them is not touched.
        return ScanHit{{first->location, second->end() - first->location}, std::move(replacement)};
      });
}

Cards splitDialogueBeat(const ProofreadRuleScan& scan) {
  return collectRowHits(ProofreadPatterns::commaBeforeQuotedSentenceRegex, scan, kSplitDialogueBeat,
                        [&](const RegexMatch& m) -> std::optional<ScanHit> {
                          const std::int64_t comma = m.range().location;
                          if (!isActionBeatBeforeComma(comma, scan.text())) {
                            return std::nullopt;
                          }
                          // Only the comma, one unit long, becomes a full stop; the blank and the
                          // quoted sentence behind it stay as typed.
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
                          if (m.groups.size() < 5) return std::nullopt;
                          // The whole match is rebuilt as group 1, group 2, one space, group 3 and
                          // group 4 in capitals. What the match holds outside these groups is not
                          // carried over. Group 4 is raised as a whole, so the pattern decides how
                          // many letters change.
                          std::u16string replacement(scan.textAt(m.group(1)));
                          replacement += scan.textAt(m.group(2));
                          replacement += u' ';
                          replacement += scan.textAt(m.group(3));
                          replacement += review_text::uppercased(scan.textAt(m.group(4)));
                          return ScanHit{m.range(), std::move(replacement)};
                        });
}

// "when I got to Fairview", "I got to the door": a past "got" before "to" and a place (a capital
// or a determiner) is arriving, not "I've got to".
bool gotToReachesPlace(std::u16string_view text, std::int64_t end) {
  std::int64_t i = end;
  while (i < static_cast<std::int64_t>(text.size()) && review_text::isBlank(text[i])) ++i;
  // The two units are skipped without a look at them, so callers may only pass the end of a match
  // that "to" follows.
  i += 2;  // "to"
  while (i < static_cast<std::int64_t>(text.size()) && review_text::isBlank(text[i])) ++i;
  // A text that ends after "to" names no place. This check must stay ahead of the reads below,
  // because the jump can carry i past the end, where text[i] and substr would be out of range.
  if (i >= static_cast<std::int64_t>(text.size())) return false;
  if (text[i] >= u'A' && text[i] <= u'Z') return true;
  static const ReviewWordSet determiners{u"a", u"an", u"the", u"my", u"his", u"her", u"their", u"our", u"your", u"its"};
  // The full run of lowercase letters is compared, not a prefix: "the" is found in "the door",
  // while "then" and "another" are not determiners. A digit or a mark at i gives an empty word,
  // which is not in the set.
  std::int64_t wordEnd = i;
  while (wordEnd < static_cast<std::int64_t>(text.size()) && text[wordEnd] >= u'a' && text[wordEnd] <= u'z') ++wordEnd;
  return determiners.contains(text.substr(i, wordEnd - i));
}

Cards fixContraction(const ProofreadRuleScan& scan) {
  return firstMatchCard(ProofreadPatterns::iGotToRegex, scan, kFixContraction,
                        [&](const RegexMatch& m) -> std::optional<ScanHit> {
                          if (gotToReachesPlace(scan.text(), m.range().end())) return std::nullopt;
                          return ScanHit{m.range(), u"I\u2019ve got"};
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
        // The replacement covers the whole match but brings back only group 1, so a joining word
        // in front of the clause is dropped. The clause "he was already late" becomes ". He was
        // already late". As the full stop comes first, the match has to begin right where the
        // first clause ends.
        return ScanHit{m.range(), u". " + capitalizedFirstLetter(scan.textAt(*clause))};
      });
}

// The word checks of the word-cleanup rules, which the pass merges among its own.
Cards wordChecks(const ProofreadRuleScan& scan) {
  // Adapts a function that takes text and base to the signature that a row's run pointer needs.
  return wordChecksForPunctuationPass(scan.text(), scan.base());
}

}  // namespace

// The table is a local static, built on the first call, so the span stays valid after the return.
// quoteAndDialogueRules() reads the same rows, and moving a flagged one changes its order there as
// well.
std::span<const PunctuationPassRule> punctuationPassRules() {
  // Names the second field of a row, which would otherwise be a bare true. Rows that leave it out
  // keep the default false.
  constexpr bool kQuoteOrDialogue = true;
  // The inner braces hold the name and the function, and the flags follow; false, true in the last
  // row marks it as no quote or dialogue rule but skipped in voice preservation. run is a plain
  // function pointer, so a rule cannot carry captured state. ellipsisLineClosingQuote runs the
  // function from QuotingRules, ellipsisClosingQuote the unqualified one of the same name.
  static const PunctuationPassRule rules[] = {
      // Typos and word checks first: of two equal cards, the one collected first survives.
      {{"fixTypo", fixTypo}},
      {{"theTypoQuestion", theTypoQuestionSuggestions}},
      {{"theTypoShortQuestion", theTypoShortQuestionSuggestions}},
      {{"fixVerbForm", fixVerbForm}},
      {{"wordChecks", wordChecks}},
      // Dialogue tags.
      {{"commaBeforePronounTag", commaBeforePronounTagSuggestions}},
      {{"commaBeforeLowercasePronounTag", commaBeforeLowercasePronounTagSuggestions}},
      {{"commaBeforeNameTag", commaBeforeNameTagSuggestions}},
      {{"lowercaseDialogueTag", lowercaseDialogueTag}},
      {{"commaAfterTagBeforeQuote", commaAfterTagBeforeQuoteSuggestions}},
      {{"commaAfterTagBeforeConjunction", commaAfterTagBeforeConjunctionSuggestions}},
      // Missing quotes and tag commas.
      {{"quoteSpokenLine", quoteSpokenLineSuggestions}},
      {{"clarifyAnnouncement", clarifyAnnouncementSuggestions}},
      {{"interruptedLineOpeningQuote", interruptedLineOpeningQuoteSuggestions}},
      {{"taggedLineOpeningQuote", QuotingRules::taggedLineOpeningQuoteSuggestions}},
      {{"writtenPhraseOpeningQuote", QuotingRules::writtenPhraseOpeningQuoteSuggestions}},
      {{"dialogueTagComma", QuotingRules::dialogueTagCommaSuggestions}},
      {{"trappedTagClosingQuote", QuotingRules::trappedTagClosingQuoteSuggestions}},
      {{"trappedBeatClosingQuote", QuotingRules::trappedBeatClosingQuoteSuggestions}},
      {{"resumedFragmentClosingQuote", QuotingRules::resumedFragmentClosingQuoteSuggestions}},
      {{"artifactTextClosingQuote", QuotingRules::artifactTextClosingQuoteSuggestions}},
      {{"ellipsisLineClosingQuote", QuotingRules::ellipsisClosingQuoteSuggestions}},
      {{"labelTextClosingQuote", QuotingRules::labelTextClosingQuoteSuggestions}},
      {{"labelNameClosingQuote", QuotingRules::labelNameClosingQuoteSuggestions}},
      {{"titleOrLabelClosingQuote", QuotingRules::titleOrLabelClosingQuoteSuggestions}},
      {{"tagCommaDialogueClosingQuote", QuotingRules::tagCommaDialogueClosingQuoteSuggestions}},
      // Closing quotes, ellipses, punctuation and capitals at quotes.
      {{"closingQuoteAtEnd", closingQuoteAtEndSuggestions}, kQuoteOrDialogue},
      {{"malformedEllipsis", malformedEllipsisSuggestions}, kQuoteOrDialogue},
      {{"ellipsisClosingQuote", ellipsisClosingQuoteSuggestions}, kQuoteOrDialogue},
      {{"terminalPunctuationInsideQuote", terminalPunctuationInsideQuoteSuggestions}, kQuoteOrDialogue},
      {{"commaInsideQuote", commaInsideQuoteSuggestions}, kQuoteOrDialogue},
      {{"commaAfterQuotedLabel", commaAfterQuotedLabelSuggestions}, kQuoteOrDialogue},
      {{"quotedSentenceCapitalScan", quotedSentenceCapitalScanSuggestions}, kQuoteOrDialogue},
      // Direct address.
      {{"directAddressComma", directAddressComma}},
      {{"addressCommaAfterImperative", addressCommaAfterImperativeSuggestions}, kQuoteOrDialogue},
      {{"addressCommasAfterInterjection", addressCommasAfterInterjectionSuggestions}, kQuoteOrDialogue},
      {{"addressCommasBeforeQuestionWord", addressCommasBeforeQuestionWordSuggestions}, kQuoteOrDialogue},
      {{"addressCommaInWhQuestion", addressCommaInWhQuestionSuggestions}, kQuoteOrDialogue},
      {{"addressCommaInYesNoQuestion", addressCommaInYesNoQuestionSuggestions}, kQuoteOrDialogue},
      {{"addressCommaAfterHasClause", addressCommaAfterHasClauseSuggestions}, kQuoteOrDialogue},
      {{"addressCommaAfterLeadWord", addressCommaAfterLeadWordSuggestions}, kQuoteOrDialogue},
      // Beats and possessives.
      {{"splitDialogueBeat", splitDialogueBeat}},
      {{"actionBeatSplit", actionBeatSplitSuggestions}, kQuoteOrDialogue},
      {{"missingPossessive", missingPossessiveSuggestions}, kQuoteOrDialogue},
      {{"fixPossessive", fixPossessive}},
      // Quote continuation and capitals, question marks, stray quotes, reported and direct
      // questions, small commas.
      {{"fixQuoteContinuation", fixQuoteContinuation}},
      {{"quoteContinuation", quoteContinuationSuggestions}, kQuoteOrDialogue},
      {{"quotedSentenceCapital", quotedSentenceCapitalSuggestions}, kQuoteOrDialogue},
      {{"questionBeforeAskedTag", questionBeforeAskedTagSuggestions}, kQuoteOrDialogue},
      {{"askedCommaQuestion", askedCommaQuestionSuggestions}, kQuoteOrDialogue},
      {{"askedTagStrayQuoteQuestion", askedTagStrayQuoteQuestionSuggestions}, kQuoteOrDialogue},
      {{"askedTagPeriodQuestion", askedTagPeriodQuestionSuggestions}, kQuoteOrDialogue},
      {{"askedTagLineEndQuestion", askedTagLineEndQuestionSuggestions}, kQuoteOrDialogue},
      {{"questionMarkAfterAskedTag", questionMarkAfterAskedTagSuggestions}, kQuoteOrDialogue},
      {{"actionBeatStrayQuote", actionBeatStrayQuoteSuggestions}, kQuoteOrDialogue},
      {{"balancedArtifactStrayQuote", balancedArtifactStrayQuoteSuggestions}, kQuoteOrDialogue},
      {{"completeArtifactStrayQuote", completeArtifactStrayQuoteSuggestions}, kQuoteOrDialogue},
      {{"doubledClosingQuote", doubledClosingQuoteSuggestions}, kQuoteOrDialogue},
      {{"doubledOpeningQuote", doubledOpeningQuoteSuggestions}, kQuoteOrDialogue},
      {{"unmatchedClosingQuote", unmatchedClosingQuoteSuggestions}, kQuoteOrDialogue},
      {{"narrationParagraphStrayQuote", narrationParagraphStrayQuoteSuggestions}, kQuoteOrDialogue},
      {{"completeTagStrayQuote", completeTagStrayQuoteSuggestions}, kQuoteOrDialogue},
      {{"fixedIndirectQuestion", fixedIndirectQuestionSuggestions}, kQuoteOrDialogue},
      {{"reportedQuestionPeriod", reportedQuestionPeriodSuggestions}, kQuoteOrDialogue},
      {{"whichClauseQuestionMark", whichClauseQuestionMarkSuggestions}, kQuoteOrDialogue},
      {{"whQuestionPeriod", whQuestionPeriodSuggestions}, kQuoteOrDialogue},
      {{"yesNoQuestionPeriod", yesNoQuestionPeriodSuggestions}, kQuoteOrDialogue},
      {{"fixedQuotedQuestion", fixedQuotedQuestionSuggestions}, kQuoteOrDialogue},
      {{"tagQuestion", tagQuestionSuggestions}, kQuoteOrDialogue},
      {{"okaySmallComma", okaySmallCommaSuggestions}, kQuoteOrDialogue},
      {{"promptBeatSplit", promptBeatSplitSuggestions}, kQuoteOrDialogue},
      {{"optionalDialogueComma", optionalDialogueCommaSuggestions}, kQuoteOrDialogue},
      // Word fixes and the optional split.
      {{"fixContraction", fixContraction}},
      {{"joinCompoundWord", joinCompoundWord}},
      {{"splitLongSentence", splitLongSentence}, false, true},
  };
  return rules;
}

std::vector<WritingReviewSuggestion> punctuationCandidates(std::u16string_view text,
                                                           std::int64_t base,
                                                           WritingReviewMode mode) {
  const ProofreadRuleScan scan(text, base);
  Cards cards;
  for (const PunctuationPassRule& step : punctuationPassRules()) {
    if (step.skippedInVoicePreservation && mode == WritingReviewMode::voicePreservation) continue;
    // A rule receives only the scan and never sees what earlier rules found, so equal or
    // overlapping cards can stand side by side in this list until the finishing step.
    review_text::append(cards, step.rule.run(scan));
  }
  return cards;
}

// Takes the list by value and moves it through both steps. Text and base must be the ones the
// candidates were collected with, because the filter turns each card's document offset back into a
// place in the text.
std::vector<WritingReviewSuggestion> finishPunctuationCandidates(
    std::vector<WritingReviewSuggestion> candidates, std::u16string_view text, std::int64_t base) {
  // Rejected question-mark cards are gone before the de-duplication compares cards, so a card
  // dropped here cannot win over one that stays.
  candidates = filterQuestionMarkSuggestions(std::move(candidates), text, base);
  return finishPunctuationPass(std::move(candidates), text, base);
}

std::vector<WritingReviewSuggestion> punctuationSuggestions(std::u16string_view text,
                                                            std::int64_t base,
                                                            WritingReviewMode mode) {
  if (text.empty()) return {};
  return finishPunctuationCandidates(punctuationCandidates(text, base, mode), text, base);
}

}  // namespace wrenloft::ProofreadEngine
