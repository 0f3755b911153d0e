/*
 * Proposes the commas missing around a name spoken to in quoted speech. Seven rules each pair a
 * pattern row with a callback that turns a match into a range and its replacement, or into
 * nothing. All run through addressRule, which also drops a match whose name is not an addressee,
 * whose quotation is read out, or which sits on a label. Five rules build their text with
 * commaBeforeName; the interjection and question-word rules set commas on both sides themselves.
 * The callbacks read pattern groups by number, so a change to a row's groups must be matched here.
 */
#include "review/rules/dialogue/direct_address_commas.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"
#include "review/rules/dialogue/direct_question_rules.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::BuiltinRegex;
using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::spanning;
using QuoteRuleSupport::textLength;

// Anchored at the start and needs a blank first, so it must be given the text that begins right
// after the closing quote. Because case is ignored, the name branch takes a word of three or more
// letters in either case ("grandma read"); the shorter pronouns need their own branches.
const BuiltinRegex kReadingTag{
    uR"re(^\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:read|reads|recited|quoted)\b)re",
    platform::RegexOptions{.caseInsensitive = true}};
// The end anchor ties the naming verb to the last word: "filed under Taxes" matches, "called Petra
// about it" does not. Blanks after that word are allowed, so untrimmed words work too.
const BuiltinRegex kNamingPhraseEnd{
    uR"re((?i)\b(?:called|titled|named|labeled|labelled|filed\s+under|listed\s+as)\s+[A-Z][A-Za-z’'-]*\s*$)re"};

// Words that the interjection rule refuses as a name. That rule lower-cases the name before the
// lookup, so an entry with a capital would never match.
const ReviewWordSet& nonNameAddressWords() {
  static const ReviewWordSet words{u"mother",   u"father",  u"doctor",  u"captain", u"officer",
                                   u"basement", u"attic",   u"hallway", u"kitchen", u"bathroom",
                                   u"freezer",  u"fridge",  u"sink",    u"lamp",    u"mirror",
                                   u"machine",  u"toaster", u"printer", u"copier",  u"folder",
                                   u"file",     u"sign",    u"label"};
  return words;
}

// Words that may stay in lower case inside a title, so "Gone with the Wind" still reads as one.
// Lookups are lower-cased first, so entries must be lower case.
const ReviewWordSet& titleSmallWords() {
  static const ReviewWordSet words{u"a",  u"an", u"and", u"as", u"at",  u"but", u"by",  u"for",
                                   u"in", u"of", u"on",  u"or", u"the", u"to",  u"with"};
  return words;
}

// Looked up with the lower-cased last word before the name; entries must be lower case and a
// single word, since only one word is compared.
const ReviewWordSet& addressLeadWords() {
  static const ReviewWordSet words{u"again",   u"anymore",  u"anything", u"different",
                                   u"fine",    u"helping",  u"late",     u"moved",
                                   u"moving",  u"now",      u"real",     u"safe",
                                   u"serious", u"sentence", u"thing",    u"wrong"};
  return words;
}

// Prepositions whose object a following name is ("Tell me about Minerva"): no one is spoken to.
const ReviewWordSet& prepositionWords() {
  static const ReviewWordSet words{u"about", u"after", u"at",   u"by",   u"for",  u"from", u"in",
                                   u"into",  u"like",  u"of",   u"on",   u"onto", u"over", u"to",
                                   u"toward", u"towards", u"under", u"with"};
  return words;
}

// For rules that change only the place before the name; the text after it is left as it was.
const ReviewRuleText kCommaBeforeName{
    .title = u"Add direct-address comma",
    .explanation = u"The name being addressed needs a comma before it.",
    .importance = ReviewImportance::minor};
// For rules that also set a comma after the name. The interjection rule works on a copy of this,
// since it changes the confidence.
const ReviewRuleText kCommasAroundName{
    .title = u"Add direct-address comma",
    .explanation = u"The name being addressed needs commas around it.",
    .importance = ReviewImportance::minor};

// The words after the closing quote that ends the match's quotation read it out ("…” Oskar
// read from the card"), so the name is not spoken to.
bool isReadOut(const RegexMatch& match, std::u16string_view text) {
  // Walks from the end of the match to the first closing double quote and tests only what follows
  // that one; later quotations on the same line have no say.
  const std::int64_t size = textLength(text);
  for (std::int64_t i = match.range().end(); i < size; ++i) {
    const char16_t unit = text[i];
    // A line break before any closing quote ends the search, so a tag in the next paragraph cannot
    // silence this match.
    if (unit == u'\n' || unit == u'\r') return false;
    if (review_text::isClosingDoubleQuote(unit)) {
      // Looks at no more than 120 units past the quote, which is ample for a pattern anchored at
      // the start. When the quote is the last unit of the text, the count is 0 and there is no tag
      // to read.
      const std::int64_t after = std::min<std::int64_t>(120, size - (i + 1));
      return after > 0 && kReadingTag->hasMatch(text.substr(i + 1, after));
    }
  }
  return false;
}

// The name is no one spoken to: the words before it end with a title ("Tell Mr. Gorboduc") or a
// preposition ("Tell me about Minerva", "send it to Mrs. Goddard"), or the name is a title itself.
bool namesNoAddressee(const RegexMatch& match, std::u16string_view text) {
  const std::optional<Range16> words = match.group(1);
  const std::optional<Range16> name = match.group(2);
  if (!words || !name) return false;
  // The end of the name is the index just past it, where the period stands if the name is itself
  // "Mr" or "Dr". At the end of the text that index is out of range, which the called test answers
  // with false.
  if (isTitleAbbreviationPeriod(name->end(), text)) return true;
  const std::u16string_view kept = review_text::trimmedBlanks(QuoteRuleSupport::rangeText(*words, text));
  // Empty words have no last unit, so the position worked out below would point before them.
  if (kept.empty()) return false;
  // Index in the whole text of the last kept unit; this works only while the kept words are a view
  // into the text, not a copy. In “Tell Mr. Gorboduc.” the words start at 1 and "Tell Mr." has 8
  // units, so the index is 1 + 8 - 1 = 8, the period after "Mr".
  const auto period = static_cast<std::int64_t>(kept.data() - text.data() + kept.size()) - 1;
  if (isTitleAbbreviationPeriod(period, text)) return true;
  // Only the last word counts: "send it to" is dropped for "to", while "look at this" passes
  // although it holds a preposition.
  const std::vector<std::u16string> split = stringSplitOnNonLetters(review_text::lowercased(kept));
  return !split.empty() && prepositionWords().contains(split.back());
}

// The shared procedure: the rule's gates, then the reading-tag and label checks.
template <typename HitFor>
std::vector<WritingReviewSuggestion> addressRule(const ProofreadPatternRow& row,
                                                 const ProofreadRuleScan& scan,
                                                 const ReviewRuleText& rule,
                                                 std::size_t minimumRanges, HitFor hitFor) {
  // In each rule here minimumRanges is greater than the highest group number its callback reads:
  // the two that read group 4 pass 5. Keep that when a callback starts to read a further group.
  const std::u16string_view text = scan.text();
  return runRowRule(
      row, scan, rule, minimumRanges, [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // Runs before the callback, so a match with no addressee never gets a replacement built.
        if (namesNoAddressee(match, text)) return std::nullopt;
        std::optional<RuleHit> hit = hitFor(match);
        // The search for a reading tag can walk to the end of the line, so it is left until the
        // callback has accepted the match.
        if (!hit || isReadOut(match, text)) return std::nullopt;
        if (isArtifactLabelContext(match.range().location, match.range().length, text)) {
          return std::nullopt;
        }
        return hit;
      });
}

// The quoted words and the name (groups 1 and 2).
Range16 wordsAndName(const RegexMatch& match) {
  // Covers the gap between the two groups as well, so a replacement for this range has to supply
  // that gap again.
  return spanning(groupRange(match, 1).location, groupRange(match, 2).end());
}

// A comma at any point counts, not just one before the name: “Look, come here Petra.” is left
// alone by the rules that ask this.
bool spanHasComma(const RegexMatch& match, std::u16string_view text) {
  return QuoteRuleSupport::rangeText(wordsAndName(match), text).find(u',') !=
         std::u16string_view::npos;
}

// Group 1 trimmed, ", " and the name: the blanks before the name become one comma and space.
// A line break before the name is the writer's and stays: only the comma goes in.
RuleHit commaBeforeName(const RegexMatch& match, std::u16string_view text) {
  const std::u16string_view words = groupText(match, 1, text);
  const std::u16string_view kept = review_text::trimmedBlanks(words);
  const Range16 span = wordsAndName(match);
  // Where the kept words end in the text: group start, plus blanks trimmed from the front, plus
  // kept length. For “Come here Petra.” that is 1 + 0 + 9 = 10; the name starts at 11, so the gap
  // is the one space at 10.
  const size_t wordsEnd = static_cast<size_t>(groupRange(match, 1).location) +
                          static_cast<size_t>(kept.data() - words.data()) + kept.size();
  const std::u16string_view gap =
      text.substr(wordsEnd, static_cast<size_t>(groupRange(match, 2).location) - wordsEnd);
  // An empty gap gives false here, so the name still gets a comma and a space before it.
  const bool gapBreaksLine = std::any_of(gap.begin(), gap.end(), [](char16_t unit) {
    return platform::isNewline(static_cast<char32_t>(unit));
  });
  std::u16string replacement(kept);
  replacement += u',';
  // The gap is copied whole, with any indentation around the break: "here", break, "Petra" becomes
  // "here,", break, "Petra".
  if (gapBreaksLine) {
    replacement += gap;
  } else {
    replacement += u' ';
  }
  replacement += groupText(match, 2, text);
  // The range starts at group 1, so the words are written back unchanged along with the comma:
  // "Come here Petra" as a whole becomes "Come here, Petra".
  return {.range = span, .replacement = replacement};
}

std::vector<std::u16string> lowercasedWords(const std::vector<std::u16string>& words) {
  std::vector<std::u16string> lowered;
  lowered.reserve(words.size());
  for (const std::u16string& word : words) lowered.push_back(review_text::lowercased(word));
  return lowered;
}

}  // namespace

// Compares whole lower-cased words, so "Comet" is not taken for "come". Words that are empty after
// trimming open with nothing and give false.
bool isImperativeOpening(std::u16string_view words) {
  const std::vector<std::u16string> split = stringSplitOnNonLetters(
      review_text::lowercased(QuoteRuleSupport::trimmedBlanksAndQuotes(words)));
  if (split.empty()) return false;
  if (ProofreadPatterns::imperativeOpeners.contains(split[0])) return true;
  // One lead-in may be skipped, and a word must follow it: "Then wait here" is tested on "wait",
  // while "Please" alone fails on the size check before index 1 is read.
  return ProofreadPatterns::imperativeLeadIns.contains(split[0]) && split.size() > 1 &&
         ProofreadPatterns::imperativeOpeners.contains(split[1]);
}

// The naming test sees the words as given, while the title test first trims blanks and quotes.
// "Where Are the" reads as a title, since "Are" is capitalised and "the" is a small word; "Where
// are you" fails at "are".
bool isTitleOrNamingPhrase(std::u16string_view words) {
  if (kNamingPhraseEnd->hasMatch(words)) return true;
  const std::vector<std::u16string> split = stringSplitIntoWordsWithApostrophesAndHyphens(
      QuoteRuleSupport::trimmedBlanksAndQuotes(words));
  // With one or two words a capital proves too little: "Is Oskar" would pass as a title on the
  // strength of a name.
  if (split.size() < 3) return false;
  // The first word is skipped because a sentence opens with a capital too, so it tells nothing
  // about a title.
  return std::all_of(split.begin() + 1, split.end(), [](const std::u16string& word) {
    if (titleSmallWords().contains(review_text::lowercased(word))) return true;
    // Tests the first whole grapheme, so a capital written as a letter plus a combining accent is
    // not cut in two.
    return platform::characterIsUppercase(std::u16string_view(word).substr(
        0, static_cast<size_t>(review_text::graphemePrefixEnd(word, 1))));
  });
}

bool endsWithAddressLeadWord(std::u16string_view words) {
  const std::vector<std::u16string> split = lowercasedWords(
      stringSplitIntoWordsWithApostrophes(QuoteRuleSupport::trimmedBlanksAndQuotes(words)));
  // The emptiness check has to come first, since back() on an empty list is undefined.
  return !split.empty() && addressLeadWords().contains(split.back());
}

std::vector<WritingReviewSuggestion> addressCommaAfterImperativeSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return addressRule(
      ProofreadPatterns::quotedTrailingNameRegex, scan, kCommaBeforeName, 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // The opening test keeps statements out: “The door is open Petra.” matches no command word
        // at its start and gets no card from this rule.
        if (spanHasComma(match, text) || !isImperativeOpening(groupText(match, 1, text))) {
          return std::nullopt;
        }
        // "Wait! Wait!": the phrase before the name is already closed.
        const std::u16string_view words = review_text::trimmedBlanks(groupText(match, 1, text));
        if (words.ends_with(u'!') || words.ends_with(u'?')) return std::nullopt;
        return commaBeforeName(match, text);
      });
}

std::vector<WritingReviewSuggestion> addressCommasAfterInterjectionSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  // A copy, because the shared text is a constant and only this rule lowers the confidence to
  // medium.
  ReviewRuleText rule = kCommasAroundName;
  rule.confidence = SentenceStructureConfidence::medium;
  return addressRule(ProofreadPatterns::interjectionNameRegex, scan, rule, 5,
                     [&](const RegexMatch& match) -> std::optional<RuleHit> {
                       const std::u16string_view name = groupText(match, 3, text);
                       if (nonNameAddressWords().contains(review_text::lowercased(name))) {
                         return std::nullopt;
                       }
                       // Groups 1 and 2 go back as written, untrimmed, and the name is group 3
                       // here, not group 2 as in the other rules.
                       std::u16string replacement(groupText(match, 1, text));
                       replacement += groupText(match, 2, text);
                       replacement += u", ";
                       replacement += name;
                       replacement += u", ";
                       // The range opens at the match, not at group 1, so a row whose match began
                       // before group 1 would lose that text. Group 4 lies in the range but is not
                       // copied back: what it holds gives way to the second comma and space.
                       return RuleHit{
                           .range = spanning(match.range().location, groupRange(match, 4).end()),
                           .replacement = replacement};
                     });
}

std::vector<WritingReviewSuggestion> addressCommasBeforeQuestionWordSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return addressRule(
      ProofreadPatterns::nameBeforeQuestionWordRegex, scan, kCommasAroundName, 5,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        if (!isImperativeOpening(groupText(match, 1, text))) return std::nullopt;
        // Here group 4 is copied back and group 3 is not, so "Tell me Oskar why" becomes "Tell me,
        // Oskar, why". The range starts at group 1, which leaves an opening quote before it
        // untouched.
        std::u16string replacement(review_text::trimmedBlanks(groupText(match, 1, text)));
        replacement += u", ";
        replacement += groupText(match, 2, text);
        replacement += u", ";
        replacement += groupText(match, 4, text);
        return RuleHit{.range = spanning(groupRange(match, 1).location, groupRange(match, 4).end()),
                       .replacement = replacement};
      });
}

// The two question entries: no comma yet, and the words before the name are no title.
std::vector<WritingReviewSuggestion> questionEndingWithName(const ProofreadPatternRow& row,
                                                            const ProofreadRuleScan& scan,
                                                            std::size_t minimumRanges) {
  const std::u16string_view text = scan.text();
  return addressRule(
      row, scan, kCommaBeforeName, minimumRanges,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // The title test gets only the words before the name; with the name included, its capital
        // would count towards the title.
        if (spanHasComma(match, text) ||
            isTitleOrNamingPhrase(review_text::trimmedBlanks(groupText(match, 1, text)))) {
          return std::nullopt;
        }
        return commaBeforeName(match, text);
      });
}

std::vector<WritingReviewSuggestion> addressCommaInWhQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  return questionEndingWithName(ProofreadPatterns::whQuestionTrailingNameRegex, scan, 4);
}

std::vector<WritingReviewSuggestion> addressCommaInYesNoQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  return questionEndingWithName(ProofreadPatterns::yesNoQuestionTrailingNameRegex, scan, 3);
}

std::vector<WritingReviewSuggestion> addressCommaAfterHasClauseSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return addressRule(ProofreadPatterns::itHasTrailingNameRegex, scan, kCommaBeforeName, 4,
                     [&](const RegexMatch& match) -> std::optional<RuleHit> {
                       // The pattern row settles the shape of the sentence, so a comma already
                       // present is the one check this rule adds to the shared ones.
                       if (spanHasComma(match, text)) return std::nullopt;
                       return commaBeforeName(match, text);
                     });
}

std::vector<WritingReviewSuggestion> addressCommaAfterLeadWordSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return addressRule(
      ProofreadPatterns::quotedClauseTrailingNameRegex, scan, kCommaBeforeName, 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        if (!endsWithAddressLeadWord(groupText(match, 1, text)) || spanHasComma(match, text)) {
          return std::nullopt;
        }
        return commaBeforeName(match, text);
      });
}

std::vector<WritingReviewSuggestion> addressCommaAfterImperativeSuggestions(
    std::u16string_view text, std::int64_t base) {
  // Passing one scan argument picks the overload above, so this does not call itself. The scan is
  // a temporary that lives until the call returns, and the cards come back by value. The overloads
  // below work the same way; a caller with several rules to run can share one scan instead.
  return addressCommaAfterImperativeSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommasAfterInterjectionSuggestions(
    std::u16string_view text, std::int64_t base) {
  return addressCommasAfterInterjectionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommasBeforeQuestionWordSuggestions(
    std::u16string_view text, std::int64_t base) {
  return addressCommasBeforeQuestionWordSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommaInWhQuestionSuggestions(std::u16string_view text,
                                                                         std::int64_t base) {
  return addressCommaInWhQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommaInYesNoQuestionSuggestions(
    std::u16string_view text, std::int64_t base) {
  return addressCommaInYesNoQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommaAfterHasClauseSuggestions(std::u16string_view text,
                                                                           std::int64_t base) {
  return addressCommaAfterHasClauseSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> addressCommaAfterLeadWordSuggestions(std::u16string_view text,
                                                                          std::int64_t base) {
  return addressCommaAfterLeadWordSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
