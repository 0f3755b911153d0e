/*
 * Proposes commas where a period, or no mark at all, separates quoted speech from its dialogue
 * tag, either before the tag or after it. Each rule gives a pattern row to collectRowHits, and its
 * callback returns the range and new text of one edit, or nullopt to drop the match. The patterns
 * match broadly, so the callbacks depend on the guards to reject ellipses, all-caps quotations,
 * paragraph breaks, narration and unquoted speech. The guards read the full text around a
 * position, not just the match, and keep no state. The two pronoun rules share one helper and
 * differ only in where their groups begin.
 */
#include "review/rules/dialogue/dialogue_tag_commas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "review/rules/dialogue/direct_question_rules.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/label_tests.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::Range16;

constexpr std::u16string_view kBeforeTagExplanation =
    u"The quoted speech continues into a dialogue tag.";

constexpr ReviewRuleText kCommaBeforeTag{
    .title = u"Use comma before dialogue tag",
    .explanation = kBeforeTagExplanation,
};
constexpr ReviewRuleText kCommaAfterTagBeforeQuote{
    .title = u"Use comma after dialogue tag",
    .explanation = u"The dialogue tag continues into the next quoted line.",
};
constexpr ReviewRuleText kCommaAfterTagBeforeConjunction{
    .title = u"Use comma after dialogue tag",
    .explanation = u"The dialogue tag continues into the next quoted fragment.",
};

using ProofreadEngine::isEllipsisPeriod;
using review_text::skipBlanks;

// The period must be given by its own position in the full text, since both tests look at what
// surrounds it.
bool skipsPeriod(std::int64_t period, std::u16string_view text) {
  return isEllipsisPeriod(period, text) || DialogueTagGuards::isAllCapsQuotation(period, text);
}

// The blanks between the closing quote and the tag hold a blank line: the words after it open
// another paragraph, and a tag never reaches back across one.
bool crossesParagraphBreak(std::u16string_view gap) {
  int lineEnds = 0;
  for (size_t i = 0; i < gap.size(); ++i) {
    // A paragraph separator is a break by itself and needs no second line end.
    if (gap[i] == u'\u2029') return true;
    // A CR before an LF is passed over so that the pair counts once: CR LF gives 1 and the tag may
    // still belong to the quote, while CR LF CR LF gives 2 and is a break.
    if (gap[i] == u'\r' && i + 1 < gap.size() && gap[i + 1] == u'\n') continue;
    if (gap[i] == u'\n' || gap[i] == u'\r') ++lineEnds;
  }
  return lineEnds >= 2;
}

// The cards of a period before a pronoun tag: groups from `periodGroup` on are the period (the
// whole match when 0), the closing quote with the blanks after it, the pronoun and the verb.
std::vector<WritingReviewSuggestion> periodBeforeTagCards(const ProofreadPatternRow& row,
                                                          const ProofreadRuleScan& scan,
                                                          std::size_t periodGroup) {
  const std::u16string_view text = scan.text();
  return collectRowHits(row, scan, kCommaBeforeTag,
                        [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
                          // With periodGroup 0 the blanks are in group 1 and the verb in group 3;
                          // with 1 they are in groups 2 and 4. The pronoun's group in between is
                          // not read.
                          const std::optional<Range16> period = match.group(periodGroup);
                          if (!period) return std::nullopt;
                          if (skipsPeriod(period->location, text)) return std::nullopt;
                          const std::optional<Range16> gap = match.group(periodGroup + 1);
                          const std::optional<Range16> verb = match.group(periodGroup + 3);
                          if (gap && crossesParagraphBreak(scan.textAt(*gap))) return std::nullopt;
                          // The verb alone does not settle it, so the text following it is passed
                          // too. A verb that narrates after a full stop starts a sentence of its
                          // own, and the period stays.
                          if (verb && isNarrationVerbAfterFullStop(scan.textAt(*verb), text.substr(verb->end()))) {
                            return std::nullopt;
                          }
                          // The length is written as 1 because group 0 covers the whole match;
                          // using its own length would replace the quote and the tag with a comma.
                          return ScanHit{{period->location, 1}, u","};
                        });
}

// Speech openers after which a name tag leads into unquoted speech.
constexpr std::array<std::u16string_view, 19> kUnquotedSpeechOpeners = {
    u"that", u"that's", u"that\u2019s", u"dont",   u"don't",  u"don\u2019t", u"no",
    u"yes",  u"wait",   u"stop",        u"look",   u"listen", u"move",       u"go",
    u"come", u"run",    u"careful",     u"please", u"i"};

}  // namespace

namespace DialogueTagGuards {

bool isAllCapsQuotation(std::int64_t location, std::u16string_view text) {
  const std::optional<Range16> span = enclosingQuoteRange(location, text);
  if (!span) return false;
  // Takes off the two quote marks: a span of 6 for "STOP" leaves 4 units. The floor of 0 matters
  // for a span of length 1, where -1 would turn into a huge count and take in the rest of the
  // text.
  const std::u16string_view inside =
      text.substr(span->location + 1, std::max<std::int64_t>(0, span->length - 2));
  return LabelTests::isAllCapsLabel(inside);
}

bool tagStartsUnquotedSpeech(std::int64_t position, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  // A tag that ends the text has nothing after it, so it cannot lead into speech. The same holds
  // when only blanks follow.
  if (position < 0 || position >= length) return false;
  const std::int64_t start = skipBlanks(position, text);
  if (start >= length) return false;
  // Every opener is short, so a short head decides; case mapping keeps those units one to one.
  const std::u16string head =
      review_text::lowercased(text.substr(start, std::min<std::int64_t>(24, length - start)));
  // A comma and an opening quote after the tag also give true, so the name rule leaves that period
  // alone.
  if (head.starts_with(u", \u201C") || head.starts_with(u", \"")) return true;
  // The head is lowercased, so the openers must be too. The array size must equal the number of
  // entries: a spare slot would be an empty view, which every head starts with.
  for (const std::u16string_view opener : kUnquotedSpeechOpeners) {
    if (!head.starts_with(opener)) continue;
    const auto end = static_cast<std::int64_t>(opener.size());
    // The longest opener has 7 units and the head holds up to 24, so equal sizes mean that the
    // text itself ends with the opener.
    if (end == static_cast<std::int64_t>(head.size())) return true;
    const char16_t next = head[end];
    // The opener must be a whole word: "no way" passes, but "nothing" starts with "no" and fails
    // on the "t", and the search goes on.
    if (next == u' ' || next == u'.') return true;
    // A blank other than a space counts only if nothing but blanks remain up to the end of the
    // text. The index start + end is valid in the original text because lowercasing kept the
    // head's units one to one.
    if (review_text::isBlank(next) && skipBlanks(start + end, text) == length) return true;
  }
  return false;
}

bool tagVerbTakesObject(std::u16string_view verb, std::int64_t position, std::u16string_view text) {
  const std::u16string lowered = asciiLowercased(verb);
  // These two verbs can take an object, which makes the words a plain statement instead of a tag.
  // Other verbs give false whatever follows.
  if (lowered != u"answered" && lowered != u"replied") return false;
  const auto length = static_cast<std::int64_t>(text.size());
  const std::int64_t start = skipBlanks(std::max<std::int64_t>(position, 0), text);
  std::int64_t end = start;
  while (end < length && isASCIILetter(text[end])) ++end;
  if (end == start) return false;
  const std::u16string word = asciiLowercased(text.substr(start, end - start));
  // A next word ending in "ly" is read as an adverb, so "answered quietly" is still a tag, while
  // "answered him" is not. Punctuation straight after the verb leaves no word and has already
  // returned false.
  return !word.ends_with(u"ly");
}

bool opensLowercaseQuotedLine(std::int64_t position, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t i = skipBlanks(std::max<std::int64_t>(position, 0), text);
  if (i >= length || !review_text::isOpeningDoubleQuote(text[i])) return false;
  i = skipBlanks(i + 1, text);
  // A lowercase first letter shows that the quote carries on the same sentence. Only ASCII letters
  // count, so a capital, a digit or an accented letter gives false.
  return i < length && text[i] >= u'a' && text[i] <= u'z';
}

}  // namespace DialogueTagGuards

namespace ProofreadEngine {

std::vector<WritingReviewSuggestion> commaBeforePronounTagSuggestions(
    const ProofreadRuleScan& scan) {
  // The match starts at the period here, so group 0 serves as its position.
  return periodBeforeTagCards(ProofreadPatterns::periodBeforePronounTagRegex, scan, 0);
}

std::vector<WritingReviewSuggestion> commaBeforeLowercasePronounTagSuggestions(
    const ProofreadRuleScan& scan) {
  // Here the period is a group of its own, and the later groups move up by one.
  return periodBeforeTagCards(ProofreadPatterns::periodBeforeLowercaseTagRegex, scan, 1);
}

std::vector<WritingReviewSuggestion> commaBeforeNameTagSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return collectRowHits(
      ProofreadPatterns::periodBeforeNameTagRegex, scan, kCommaBeforeTag,
      [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
        const Range16 whole = match.range();
        if (skipsPeriod(whole.location, text)) return std::nullopt;
        // Group 1 is the stretch between the period and the name, tested as in the pronoun rules.
        if (crossesParagraphBreak(scan.textAt(match.group(1)))) return std::nullopt;
        if (isArtifactLabelContext(whole.location, 1, text)) return std::nullopt;
        // Both remaining guards start from the end of the match, because what follows the name and
        // verb shows whether they really close the quote before them.
        if (DialogueTagGuards::tagStartsUnquotedSpeech(whole.end(), text)) return std::nullopt;
        if (DialogueTagGuards::tagVerbTakesObject(scan.textAt(match.group(3)), whole.end(), text)) {
          return std::nullopt;
        }
        // The match starts at the period, so its first unit is the only one to change.
        return ScanHit{{whole.location, 1}, u","};
      });
}

std::vector<WritingReviewSuggestion> commaAfterTagBeforeQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  return collectRowHits(
      ProofreadPatterns::tagPeriodBeforeQuoteRegex, scan, kCommaAfterTagBeforeQuote,
      [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
        const Range16 whole = match.range();
        if (!DialogueTagGuards::opensLowercaseQuotedLine(whole.end(), scan.text())) {
          return std::nullopt;
        }
        // The tag's period is the last unit of the match: for a match from 20 to 30 the edit is
        // the single unit at 29. The quote after it was only looked at and is not part of the
        // edit.
        return ScanHit{{whole.end() - 1, 1}, u","};
      });
}

std::vector<WritingReviewSuggestion> commaAfterTagBeforeConjunctionSuggestions(
    const ProofreadRuleScan& scan) {
  return collectRowHits(ProofreadPatterns::tagBeforeQuotedConjunctionRegex, scan,
                        kCommaAfterTagBeforeConjunction,
                        [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
                          // Groups 1 to 3 are read below and the whole match takes a slot too, so
                          // four entries are needed.
                          if (match.groups.size() < 4) return std::nullopt;
                          const Range16 whole = match.range();
                          // The edit rewrites the whole match and not one mark, so the whole match
                          // is tested for protection.
                          if (scan.target().isProtected(whole)) return std::nullopt;
                          std::u16string replacement(scan.textAt(match.group(1)));
                          // Whatever stood between groups 1 and 2 becomes a comma and one space:
                          // "he said", an opening quote and "and" are joined as he said, “and.
                          replacement += u", ";
                          replacement += scan.textAt(match.group(2));
                          replacement += scan.textAt(match.group(3));
                          return ScanHit{whole, std::move(replacement)};
                        });
}

std::vector<WritingReviewSuggestion> commaBeforePronounTagSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  // The base goes into the scan along with the text; the rules themselves work with positions
  // inside the text.
  return commaBeforePronounTagSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaBeforeLowercasePronounTagSuggestions(
    std::u16string_view text, std::int64_t base) {
  return commaBeforeLowercasePronounTagSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaBeforeNameTagSuggestions(std::u16string_view text,
                                                                   std::int64_t base) {
  return commaBeforeNameTagSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaAfterTagBeforeQuoteSuggestions(std::u16string_view text,
                                                                         std::int64_t base) {
  return commaAfterTagBeforeQuoteSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaAfterTagBeforeConjunctionSuggestions(
    std::u16string_view text, std::int64_t base) {
  return commaAfterTagBeforeConjunctionSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace ProofreadEngine
}  // namespace wrenloft
