/*
 * Finds words typed twice in a row and a few phrasings that state one action twice, and offers
 * cards that delete or replace the surplus. The two doubled-word passes share one regex and one
 * set of exceptions but filter differently, so the same doubling can pass both. Matching starts
 * from positions in the target's word index, and the target also supplies the quote positions that
 * the exceptions need. The exceptions compare with lower-case literals, so the word has to be
 * lower-cased before it reaches them.
 */
#include "review/rules/words/doubled_words.h"

#include <algorithm>
#include <array>
#include <vector>
#include <utility>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_frame.h"
#include "review/rules/words/word_rule_cards.h"
#include "review/rules/words/word_rule_guards.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::WordCleanupRules {
namespace {

using platform::Range16;
using platform::RegexMatch;

// The back-reference ignores case, so "The the" matches as well, and the blanks between the copies
// may include a line break. The closing \b keeps "the then" from counting as a doubling.
const platform::BuiltinRegex kDoubledWord{u"(?i)\\b([A-Za-z][A-Za-z'\u2019]*)\\s+\\1\\b"};

const ReviewWordSet& doubledFunctionWords() {
  static const ReviewWordSet words{
      u"a",    u"an",   u"and",  u"are",   u"as",    u"at",   u"be",   u"been", u"but",
      u"by",   u"for",  u"from", u"had",   u"has",   u"have", u"he",   u"her",  u"him",
      u"his",  u"i",    u"in",   u"is",    u"it",    u"of",   u"on",   u"or",   u"our",
      u"she",  u"that", u"the",  u"their", u"them",  u"then", u"there", u"they", u"this",
      u"to",   u"was",  u"we",   u"were",  u"with",  u"you",  u"your"};
  return words;
}

constexpr std::array<std::pair<char16_t, char16_t>, 3> kQuotePairs = {
    {{u'"', u'"'}, {u'\u201C', u'\u201D'}, {u'\u2018', u'\u2019'}}};

constexpr std::array<std::u16string_view, 16> kLabelWords = {
    u"line", u"phrase", u"word",   u"title",  u"chapter", u"display", u"sign",    u"label",
    u"menu", u"folder", u"file",   u"button", u"error",   u"header",  u"tooltip", u"status"};

std::u16string_view at(std::u16string_view text, Range16 range) {
  return text.substr(range.location, range.length);
}

std::optional<std::u16string> lowercasedNextWord(std::int64_t location, std::u16string_view text) {
  std::optional<std::u16string> next = nextASCIIWord(location, text);
  if (next) *next = asciiLowercased(*next);
  return next;
}

// The card that removes the blanks and the second copy of a doubled word.
void appendDoubledWordCard(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                           const RegexMatch& match, std::u16string_view word) {
  // For "the the" at 10 the match is {10, 7} and the first copy {10, 3}, so the card covers {13,
  // 4}: the blank and the second "the". The first copy stays as typed, which keeps the capital of
  // "The the".
  const Range16 first = *match.group(1);
  const Range16 whole = match.range();
  const std::u16string title = u"Remove doubled \u201C" + std::u16string(word) + u"\u201D";
  WordRuleCards::append(cards, target, {title, u"Looks like a draft-speed duplicate."},
                        {first.end(), whole.length - first.length}, u"");
}

std::vector<RegexMatch> doubledWordMatches(const WordRuleMatching::WordTarget& words) {
  return WordRuleMatching::matchesAt(*kDoubledWord, words.leads(), words.leads().doublingStarts());
}

// One phrasing to collapse. The card replaces only the chosen capture group; the rest of the match
// is context. In "searching looking for", group 1 is "looking ", and removing it leaves "searching
// for".
struct CollapseRule {
  platform::BuiltinRegex pattern;
  // The lower-case words that a match can begin with. Matching is tried only at their positions,
  // so each alternative at the front of the pattern needs its entry here.
  std::vector<std::u16string_view> leads;
  WordRuleCards::WordRuleText text;
  // Has to bring its own blanks where the group takes in those around it: ", then started to "
  // becomes " and ", so "started to run, then started to cry" ends as "started to run and cry".
  std::u16string_view replacement;
  // The target widened by one unit to the left (the blank before the repeated movement).
  bool takesUnitBefore = false;
  int group = 1;
};

const CollapseRule kCollapseRules[] = {
    {platform::BuiltinRegex{u"(?i)\\bsearching\\s+(looking\\s+)for\\b"},
     {u"searching"},
     {u"Collapse repeated action", u"The action repeats itself; one verb may carry the beat."},
     u""},
    {platform::BuiltinRegex{u"(?i)\\b(stood up|standing up)\\s+(getting up|to get up)\\b"},
     {u"stood", u"standing"},
     {u"Collapse repeated movement", u"The sentence repeats the same movement.",
      SentenceStructureConfidence::medium},
     u"", true, 2},
    {platform::BuiltinRegex{u"(?i)\\bstarted\\s+(beginning\\s+to\\s+)"},
     {u"started"},
     {u"Collapse repeated onset", u"The sentence uses two starter phrases for the same action."},
     u"to "},
    {platform::BuiltinRegex{
         u"(?i)\\bstarted\\s+to\\s+[a-z'\u2019]+\\b.*?((?:,\\s*)?\\bthen\\s+started\\s+to\\s+)"},
     {u"started"},
     {u"Collapse repeated \u201Cstarted to\u201D",
      u"The first starter phrase can carry the later parallel action.",
      SentenceStructureConfidence::medium},
     u" and "},
    {platform::BuiltinRegex{
         u"(?i)\\btried\\s+to\\s+[a-z'\u2019]+\\b.*?((?:,\\s*|\\s+and\\s+)tried\\s+to\\s+)"},
     {u"tried"},
     {u"Collapse repeated \u201Ctried to\u201D",
      u"The first attempt phrase can carry the later parallel action.",
      SentenceStructureConfidence::medium},
     u" and "},
};

}  // namespace

// The leftward scan begins at the range's start and the rightward one at its end, so a mark inside
// the range doesn't cut the sentence. For "Go. He had had it. Ok" and the range {7, 7}, start
// moves back to 3 and end to 18, giving " He had had it." with its leading blank. The result is a
// view into the text.
std::u16string_view sentenceTextAroundRange(Range16 range, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  const Range16 clamped = platform::clampRange(range, length);
  auto isMark = [](char16_t unit) { return unit == u'\n' || unit == u'!' || unit == u'.' || unit == u'?'; };
  std::int64_t start = clamped.location;
  while (start > 0 && !isMark(text[start - 1])) --start;
  std::int64_t end = clamped.end();
  while (end < length && !isMark(text[end])) ++end;
  if (end < length) ++end;
  return text.substr(start, end - start);
}

std::optional<char16_t> previousNonSpaceUnit(std::int64_t location, std::u16string_view text) {
  for (std::int64_t i = std::min(location, static_cast<std::int64_t>(text.size())) - 1; i >= 0; --i) {
    const char16_t unit = text[i];
    if (unit != u' ' && unit != u'\t' && unit != u'\n' && unit != u'\r') return unit;
  }
  return std::nullopt;
}

namespace {

// A quote pair that fails a test only moves the search on to the next pair. To count, a pair needs
// an opening mark before the match that is still open there, a closing mark at or after the
// match's end, and a label word in the lead-in.
bool isInsideLabelledQuote(Range16 match, std::u16string_view text,
                           const WordRuleMatching::QuotePositions& quotes) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (match.location <= 0 || match.location > length) return false;
  for (const auto& [opening, closing] : kQuotePairs) {
    // The nearest opening quote before the match, unless a closing one of a pair of two different
    // marks comes first.
    const std::int64_t quote = quotes.lastBefore(opening, match.location);
    if (quote < 0) continue;
    // With two different marks, a later closing one means the quotation ended before the match.
    // Straight quotes have to skip this test, because one mark plays both parts.
    if (opening != closing && quotes.lastBefore(closing, match.location) > quote) continue;
    const std::int64_t end = std::min(match.end(), length);
    if (end >= length || !quotes.occursFrom(closing, end)) continue;
    const std::int64_t leadStart = std::max<std::int64_t>(quote - 80, 0);
    const std::u16string leadIn = review_text::lowercased(text.substr(leadStart, quote - leadStart));
    // Labels are searched as plain substrings, so "headline" counts through "line".
    const bool labelled = std::any_of(kLabelWords.begin(), kLabelWords.end(), [&](std::u16string_view label) {
      return leadIn.find(label) != std::u16string::npos;
    });
    if (labelled) return true;
  }
  return false;
}

// Takes the word in lower case. The quotation and mention tests come first and apply to whatever
// word is doubled; after them, only a few words have exceptions of their own.
bool isAllowedDoubling(std::u16string_view word, Range16 match, std::u16string_view text,
                       const WordRuleMatching::QuotePositions& quotes) {
  if (isInsideLabelledQuote(match, text, quotes) || isWordMentionSentence(word, match, text)) return true;
  if (word == u"that" || word == u"is" || word == u"not" || word == u"no" || word == u"read") return true;
  if (word == u"had") {
    const std::optional<std::u16string> next = lowercasedNextWord(match.end(), text);
    return next == u"enough" || next == u"to";
  }
  if (word == u"to") {
    // "to" before a capitalised title that itself begins with "To".
    std::int64_t firstEnd = std::max<std::int64_t>(match.location, 0);
    while (firstEnd < match.end() && firstEnd < static_cast<std::int64_t>(text.size()) &&
           !review_text::isBlank(text[firstEnd])) {
      ++firstEnd;
    }
    // What remains of the match after the first copy: in "to To" firstEnd stops after two units,
    // the rest is " To", and trimming leaves "To".
    const Range16 second = platform::clampRange({firstEnd, match.end() - firstEnd},
                                                static_cast<std::int64_t>(text.size()));
    // The next word is read with its case kept, because the capitals are the evidence: "to To
    // Kill" is allowed here, "to to kill" is not.
    const std::optional<std::u16string> next = nextASCIIWord(match.end(), text);
    return startsWithUppercaseLetter(review_text::trimmedBlanks(at(text, second))) && next &&
           startsWithUppercaseLetter(*next);
  }
  return false;
}

}  // namespace

bool isInsideLabelledQuote(Range16 match, std::u16string_view text) {
  return isInsideLabelledQuote(match, text, WordRuleMatching::QuotePositions(text));
}

// The sentence is lower-cased before the search, so the word must be lower case too. The other
// mentions are built from the word, but "the line " stands alone: a sentence containing it
// qualifies whatever word is doubled.
bool isWordMentionSentence(std::u16string_view word, Range16 match, std::u16string_view text) {
  const std::u16string sentence = review_text::lowercased(sentenceTextAroundRange(match, text));
  const std::u16string w(word);
  const std::u16string mentions[] = {
      u"the word " + w,         u"the phrase " + w,          u"the line ",
      u"called \u201C" + w + u"\u201D", u"called \"" + w + u"\"", u"every " + w + u" had a different job",
  };
  return std::any_of(std::begin(mentions), std::end(mentions), [&](const std::u16string& mention) {
    return sentence.find(mention) != std::u16string::npos;
  });
}

bool isAllowedDoubling(std::u16string_view word, Range16 match, std::u16string_view text) {
  return isAllowedDoubling(word, match, text, WordRuleMatching::QuotePositions(text));
}

std::vector<WritingReviewSuggestion> doubledFunctionWordSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return doubledFunctionWordSuggestions(WordRuleMatching::WordTarget(text, base));
}

std::vector<WritingReviewSuggestion> doubledFunctionWordSuggestions(
    const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const std::u16string_view text = words.text();
  std::vector<WritingReviewSuggestion> cards;
  for (const RegexMatch& match : doubledWordMatches(words)) {
    if (!match.group(1)) continue;
    const Range16 whole = match.range();
    const std::u16string_view first = at(text, *match.group(1));
    const std::u16string word = review_text::lowercased(first);
    if (!doubledFunctionWords().contains(word)) continue;
    if (isAllowedDoubling(word, whole, text, words.quotes()) ||
        isInSignOrLabelText(whole.location, whole.length, text)) {
      continue;
    }
    // The capital is read from `first`, since `word` has already been lower-cased.
    const std::optional<char16_t> before = previousNonSpaceUnit(whole.location, text);
    if (startsWithUppercaseLetter(first) && before && review_text::isOpeningDoubleQuote(*before)) continue;
    // The match spans two copies, so in "the the the" the next word is the third. Comparing in
    // lower case also catches "the the The".
    if (lowercasedNextWord(whole.end(), text) == word) continue;  // a tripled word
    appendDoubledWordCard(cards, target, match, word);
  }
  return cards;
}

std::vector<WritingReviewSuggestion> doubledWordSuggestions(std::u16string_view text, std::int64_t base) {
  return doubledWordSuggestions(WordRuleMatching::WordTarget(text, base));
}

// Has no word list, no test for a quoted opening and none for a third copy, so "the the" can get a
// card here as well as from doubledFunctionWordSuggestions.
std::vector<WritingReviewSuggestion> doubledWordSuggestions(const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const std::u16string_view text = words.text();
  std::vector<WritingReviewSuggestion> cards;
  for (const RegexMatch& match : doubledWordMatches(words)) {
    if (!match.group(1)) continue;
    const Range16 whole = match.range();
    const std::u16string word = review_text::lowercased(at(text, *match.group(1)));
    if (word.size() < 3 || word == u"no" || word == u"very" || word == u"really") continue;
    if (isAllowedDoubling(word, whole, text, words.quotes()) ||
        isInSignOrLabelText(whole.location, whole.length, text)) {
      continue;
    }
    appendDoubledWordCard(cards, target, match, word);
  }
  return cards;
}

std::vector<WritingReviewSuggestion> collapsedRepeatSuggestions(std::u16string_view text,
                                                                std::int64_t base) {
  return collapsedRepeatSuggestions(WordRuleMatching::WordTarget(text, base));
}

std::vector<WritingReviewSuggestion> collapsedRepeatSuggestions(const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const WordRuleMatching::LeadWords& index = words.leads();
  std::vector<WritingReviewSuggestion> cards;
  for (const CollapseRule& rule : kCollapseRules) {
    const std::vector<RegexMatch> matches =
        WordRuleMatching::matchesAt(*rule.pattern, index, index.starts(rule.leads));
    // Only the first match is used, so a second "tried to" pair further on gets no card in this
    // run.
    const RegexMatch* match = matches.empty() ? nullptr : &matches.front();
    if (!match || !match->group(rule.group)) continue;
    Range16 range = *match->group(rule.group);
    // The pattern demands at least one blank before group 2, so location - 1 stays inside the
    // match. "stood up getting up" then loses " getting up" and ends as "stood up".
    if (rule.takesUnitBefore) range = {range.location - 1, range.length + 1};
    WordRuleCards::append(cards, target, rule.text, range, rule.replacement);
  }
  return cards;
}

}  // namespace wrenloft::WordCleanupRules
