/*
 * Finds sentences that read as direct questions but end in a period, and proposes a question mark
 * for that one unit. The wh rule takes group 1 of its match and confirms the wording with
 * isDirectWhQuestion; the yes/no rule takes the whole match and first drops commands. Both then
 * ask isLeftAlone, which tests the hit, the suppression rules and the surrounding text. The period
 * tests at the end of that chain are public, and the direct-address rules use the one for titles.
 */
#include "review/rules/dialogue/direct_question_rules.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/quotes/quote_context_guards.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/label_tests.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::BuiltinRegex;
using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::ProtectedMarkdown;
using QuoteRuleSupport::rangeText;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::textLength;

constexpr platform::RegexOptions kIgnoringCase{.caseInsensitive = true};

// In “Where did he go?” Petra asked. the hit opens with a question word, but its final period
// closes the tag, so it must stay a period.
const BuiltinRegex kAskedTag{
    uR"re((?is)^[“"]?\s*(?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n]*[”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b)re"};
// Not anchored, so the quotation may open with any word; it also knows "the nurse asked" and "Dr.
// Amsel asked", which the pattern above does not.
const BuiltinRegex kTag{
    uR"re([”"]\s+(?:the\s+[a-z]{2,}|(?:Mr|Mrs|Ms|Dr|Prof)\.\s+[A-Z][A-Za-z’'-]*|[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b)re",
    kIgnoringCase};
// After “Wait here,” she said, the words ", which" open a relative clause, not a question. The
// command verbs are spelled out in four patterns of this group; one added to a single pattern is a
// command for that test alone.
const BuiltinRegex kCommandWhich{
    uR"re((?is)^[“"]?\s*(?:do\s+not|don't|dont|stay|leave|stop|wait|listen|look|keep|hold|go|come|move|run)\b[^”"\n?!]*,[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\s*,\s+which\b)re"};
// Ends in a period at the end anchor, so the text it is given must stop exactly at the hit's final
// period. This finds the command when the hit itself starts later, for example at "which".
const BuiltinRegex kCommandLookBack{
    uR"re([“"]\s*(?:do\s+not|don't|dont|stay|leave|stop|wait|listen|look|keep|hold|go|come|move|run)\b[^”"\n?!]{0,160},[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\s*,\s+which\b[^.?!\n]{0,220}\.$)re",
    kIgnoringCase};
// Anchored at the sentence start and open at the end, so it needs neither the final period nor a
// short clause after "which".
const BuiltinRegex kCommandSentence{
    uR"re(^\s*[“"]\s*(?:do\s+not|don't|dont|stay|leave|stop|wait|listen|look|keep|hold|go|come|move|run)\b[^”"\n?!]{0,160},[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\s*,\s+which\b)re",
    kIgnoringCase};
// "Have him come in.": have with an object pronoun asks someone to act; it asks no question.
const BuiltinRegex kCausativeCommandOpening{uR"re(^have\s+(?:him|her|them|me|us)\b)re"};
// "do not" is listed because "do" opens questions as well as commands: “Do not touch that.” must
// keep its period.
const BuiltinRegex kQuotedCommandOpening{
    uR"re(^(?:do\s+not|don't|dont|stay|leave|stop|wait|listen|look|keep|hold|go|come|move|run)\b)re"};

constexpr std::u16string_view kWhWords[] = {u"who", u"what", u"when", u"where", u"why", u"how"};
// Compared in lower case and with straight apostrophes; the forms without one ("wont", "doesnt")
// catch a common misspelling.
constexpr std::u16string_view kAuxiliaries[] = {
    u"are", u"can",    u"could", u"did",  u"do",   u"does", u"doesnt", u"doesn't",
    u"is",  u"should", u"was",   u"were", u"will", u"wont", u"won't",  u"would"};

// The guards both rules run besides the suppression check: those that read only the hit, and
// those that read the text around it.
bool isGuardedByHit(Range16 hit, std::u16string_view text) {
  const std::u16string_view hitText = rangeText(hit, text);
  if (kAskedTag->hasMatch(hitText) || kTag->hasMatch(hitText) || kCommandWhich->hasMatch(hitText)) {
    return true;
  }
  if (LabelTests::quotesAllCapsLabel(hitText)) return true;
  // Takes the hit's last unit to be its period. In "Where is he..." it belongs to an ellipsis and
  // in "Where is Dr." to a title, so neither may turn into a question mark.
  const std::int64_t period = hit.end() - 1;
  return isEllipsisPeriod(period, text) || isTitleAbbreviationPeriod(period, text);
}

bool isGuardedByContext(Range16 hit, std::u16string_view text) {
  // Reaches back 260 units and stops at the hit's end: a hit at 300 of length 40 gives 40 to 340,
  // a hit at 100 starts at 0.
  const std::int64_t lookBackStart = std::max<std::int64_t>(0, hit.location - 260);
  const std::int64_t lookBackEnd = std::min(hit.end(), textLength(text));
  if (lookBackEnd > lookBackStart &&
      kCommandLookBack->hasMatch(text.substr(lookBackStart, lookBackEnd - lookBackStart))) {
    return true;
  }
  const Range16 sentence = sentenceSpanAround(hit.location, hit.length, text);
  if (kCommandSentence->hasMatch(rangeText(sentence, text))) return true;
  return isInSignOrTitleQuote(hit.location, text);
}

// Whether the question stays as it is. Every test only drops the hit, so the cheap ones run
// first: the guards on the hit itself, then the suppression check, then the guards around it.
bool isLeftAlone(Range16 hit, std::u16string_view question, std::u16string_view text) {
  return isGuardedByHit(hit, text) || isSuppressedQuestionMarkHit(hit, question, text) ||
         isGuardedByContext(hit, text);
}

const ReviewRuleText kUseQuestionMark{.title = u"Use question mark",
                                      .explanation = u"This reads like a direct question."};

// The range is one unit, the last of the hit: a hit at 10 of length 20 changes unit 29. The hit
// must not be empty and must end with its period.
RuleHit finalPeriodToQuestionMark(Range16 hit) {
  return {.range = {hit.end() - 1, 1}, .replacement = u"?"};
}

}  // namespace

bool isDirectWhQuestion(std::u16string_view question) {
  std::u16string q(QuoteRuleSupport::trimmedBlanksAndQuotes(question));
  // Curly apostrophes become straight so that "won’t" matches its entry in the auxiliary list.
  std::replace(q.begin(), q.end(), u'\u2019', u'\'');
  q = review_text::lowercased(q);
  // Drops the five units of "then ", so "Then what did he say" is tested from "what".
  if (q.starts_with(u"then ")) q.erase(0, 5);
  if (q.starts_with(u"whose ") || q.starts_with(u"what now")) return true;
  // A wh-word, one space, an auxiliary and one space, at the start or after " but ": the two
  // words there are read once rather than every pair of the lists searched for.
  const std::u16string_view text = q;
  // For "where are you" the spaces at 5 and 9 cut out "where" and "are". Without a second space,
  // as in "where are", it gives false; two spaces in a row give an empty auxiliary and fail too.
  const auto opensWithWhAndAuxiliary = [&](std::size_t at) {
    const std::size_t whEnd = text.find(u' ', at);
    if (whEnd == std::u16string_view::npos) return false;
    const std::size_t auxiliaryEnd = text.find(u' ', whEnd + 1);
    if (auxiliaryEnd == std::u16string_view::npos) return false;
    const std::u16string_view wh = text.substr(at, whEnd - at);
    const std::u16string_view auxiliary = text.substr(whEnd + 1, auxiliaryEnd - whEnd - 1);
    return std::find(std::begin(kWhWords), std::end(kWhWords), wh) != std::end(kWhWords) &&
           std::find(std::begin(kAuxiliaries), std::end(kAuxiliaries), auxiliary) != std::end(kAuxiliaries);
  };
  if (opensWithWhAndAuxiliary(0)) return true;
  constexpr std::u16string_view kBut = u" but ";
  // Tries each " but " in turn, so "not now but later but where is he" is still found at the
  // second one. The blank is part of the search text, so the offset lands on the word after it.
  for (std::size_t but = text.find(kBut); but != std::u16string_view::npos; but = text.find(kBut, but + 1)) {
    if (opensWithWhAndAuxiliary(but + kBut.size())) return true;
  }
  return false;
}

bool isEllipsisPeriod(std::int64_t location, std::u16string_view text) {
  if (location < 0 || location >= textLength(text) || text[location] != u'.') return false;
  // One neighbouring period is enough, so every dot of "..." counts, the first and last included.
  return (location > 0 && text[location - 1] == u'.') ||
         (location + 1 < textLength(text) && text[location + 1] == u'.');
}

bool isTitleAbbreviationPeriod(std::int64_t location, std::u16string_view text) {
  if (location < 0 || location >= textLength(text) || text[location] != u'.') return false;
  // Collects the whole run of letters before the period, so a longer word that merely ends in "dr"
  // does not pass as a title.
  std::int64_t start = location;
  while (start > 0 && isASCIILetter(text[start - 1])) --start;
  if (start == location) return false;
  const std::u16string word = asciiLowercased(text.substr(start, location - start));
  return word == u"mr" || word == u"mrs" || word == u"ms" || word == u"dr" || word == u"prof";
}

std::vector<WritingReviewSuggestion> whQuestionPeriodSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return runRowRule(
      ProofreadPatterns::whQuestionPeriodRegex, scan, kUseQuestionMark, 2,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const Range16 hit = groupRange(match, 1);
        const std::u16string_view question = rangeText(hit, text);
        // The wording is checked first, so the guards run only for text that reads as a
        // wh-question.
        if (!isDirectWhQuestion(question) || isLeftAlone(hit, question, text)) {
          return std::nullopt;
        }
        return finalPeriodToQuestionMark(hit);
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> yesNoQuestionPeriodSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return runRowRule(
      ProofreadPatterns::yesNoQuestionPeriodRegex, scan, kUseQuestionMark, 1,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const Range16 hit = match.range();
        const std::u16string_view question = rangeText(hit, text);
        const std::u16string normalized = QuoteRuleSupport::normalizedQuestion(question);
        // A command verb counts only inside a quotation here, whereas the "have him" test below
        // applies to narration as well.
        if (enclosingQuoteRange(hit.location, text) && kQuotedCommandOpening->hasMatch(normalized)) {
          return std::nullopt;
        }
        if (kCausativeCommandOpening->hasMatch(normalized)) return std::nullopt;
        if (isLeftAlone(hit, question, text)) {
          return std::nullopt;
        }
        return finalPeriodToQuestionMark(hit);
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> whQuestionPeriodSuggestions(std::u16string_view text,
                                                                 std::int64_t base) {
  return whQuestionPeriodSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> yesNoQuestionPeriodSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return yesNoQuestionPeriodSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
