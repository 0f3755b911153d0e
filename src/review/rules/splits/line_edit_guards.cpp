/*
 * Compares an original with its edit and answers whether the edit may stand, through a chain of
 * vetoes in which the first failure returns false. The string overload trims the edit, measures
 * both texts and hands them to the overload that does the checking. Names, dotted identifiers,
 * negations, number words and strong words are worked out on first request and kept inside the
 * TextFacts, so an original measured once serves many edits. That cache is filled through a const
 * reference, so one TextFacts must not be used by two threads at once.
 */
#include "review/rules/splits/line_edit_guards.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/splits/line_edit_profile.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft::LineEditEngine {
namespace {

using splits_text::containsPlain;
using splits_text::countUnit;

// A dot joins two parts when a letter or digit follows it directly: "notes.txt" and "1.2.3" match,
// while "left. She" does not.
const platform::BuiltinRegex kDottedIdentifier{
    u"[A-Za-z0-9][A-Za-z0-9_-]*(?:\\.[A-Za-z0-9][A-Za-z0-9_-]*)+"};
// An ellipsis, an optional closing quote, blanks and a lower-case ASCII letter, as in "wait... and
// then": the sentence runs on after the pause.
const platform::BuiltinRegex kEllipsisBeforeLowercase{u"(?:\\.\\.\\.|\u2026)[\u201D\\x{22}]?\\s+[a-z]"};
// Leaves out "and", though connectiveWords has it, so a new sentence opening with "And" does not
// trip the check that uses this pattern.
const platform::BuiltinRegex kConnectiveSentenceStart{
    u"(?i)(?:^|[.!?][\u201D\\x{22}]?\\s+)(?:but|because|while)\\b"};

const ReviewWordSet& numberWords() {
  static const ReviewWordSet words{
      u"zero",    u"one",     u"two",       u"three",    u"four",     u"five",    u"six",
      u"seven",   u"eight",   u"nine",      u"ten",      u"eleven",   u"twelve",  u"thirteen",
      u"fourteen", u"fifteen", u"sixteen",  u"seventeen", u"eighteen", u"nineteen", u"twenty",
      u"thirty",  u"forty",   u"fifty",     u"sixty",    u"seventy",  u"eighty",  u"ninety",
      u"hundred", u"thousand"};
  return words;
}

const ReviewWordSet& strongWords() {
  static const ReviewWordSet words{u"fuck",  u"fucked", u"fucking", u"shit", u"shitty",
                                   u"ass",   u"asshole", u"damn",   u"hell"};
  return words;
}

const ReviewWordSet& connectiveWords() {
  static const ReviewWordSet words{u"and", u"but", u"because", u"while"};
  return words;
}

// The negation or modal a lower-cased token stands for; empty when it stands for none.
std::u16string_view negationKey(std::u16string_view token) {
  // A contraction and its two-word form have different keys: "don't" counts as do_not, "do not" as
  // not. Expanding one into the other therefore changes the counts and fails the guard, while
  // "dont" to "don't" or "can't" to "cannot" leaves them equal.
  static const std::map<std::u16string_view, std::u16string_view> keys{
      {u"no", u"no"},           {u"not", u"not"},           {u"never", u"never"},
      {u"none", u"none"},       {u"nobody", u"nobody"},     {u"nothing", u"nothing"},
      {u"neither", u"neither"}, {u"nor", u"nor"},           {u"cannot", u"cannot"},
      {u"can't", u"cannot"},    {u"cant", u"cannot"},       {u"couldn't", u"could_not"},
      {u"couldnt", u"could_not"}, {u"shouldn't", u"should_not"}, {u"shouldnt", u"should_not"},
      {u"wouldn't", u"would_not"}, {u"wouldnt", u"would_not"}, {u"don't", u"do_not"},
      {u"dont", u"do_not"},     {u"doesn't", u"does_not"},  {u"doesnt", u"does_not"},
      {u"didn't", u"did_not"},  {u"didnt", u"did_not"},     {u"won't", u"will_not"},
      {u"wont", u"will_not"},   {u"could", u"could"},       {u"would", u"would"},
      {u"should", u"should"},   {u"might", u"might"},       {u"must", u"must"}};
  const auto found = keys.find(token);
  return found == keys.end() ? std::u16string_view{} : found->second;
}

std::map<std::u16string, std::int64_t> countNegations(const std::vector<std::u16string>& tokens) {
  std::map<std::u16string, std::int64_t> counts;
  // Declared outside the loop body's if because `spelled` may view it until the key has been
  // looked up.
  std::u16string plain;
  for (const std::u16string& token : tokens) {
    std::u16string_view spelled = token;
    // The keys are spelled with the straight apostrophe, so a token with the curly one is folded
    // first; otherwise it would count as no negation at all.
    if (token.find(u'\u2019') != std::u16string::npos) {
      plain = token;
      std::replace(plain.begin(), plain.end(), u'\u2019', u'\'');
      spelled = plain;
    }
    const std::u16string_view key = negationKey(spelled);
    // Entries appear with their first hit, so no zero counts are stored and comparing two maps
    // with != compares the counts exactly.
    if (!key.empty()) ++counts[std::u16string(key)];
  }
  return counts;
}

// Keeps order and repeats, so comparing two results also notices swapped words: "two" then "three"
// differs from "three" then "two".
std::vector<std::u16string> wordsOfSet(const std::vector<std::u16string>& tokens, const ReviewWordSet& set) {
  std::vector<std::u16string> out;
  for (const auto& token : tokens) {
    if (set.contains(token)) out.push_back(token);
  }
  return out;
}

// Whether the two token lists are equal once the connectives are left out of both.
bool sameWithoutConnectives(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
  const auto isConnective = [](const std::u16string& token) { return connectiveWords().contains(token); };
  auto i = a.begin();
  auto j = b.begin();
  // Both sides skip connectives before each comparison, trailing ones included. "he ran and fell"
  // against "he ran fell" pairs he, ran and fell, then both lists end together, which gives true.
  while (true) {
    i = std::find_if_not(i, a.end(), isConnective);
    j = std::find_if_not(j, b.end(), isConnective);
    if (i == a.end() || j == b.end()) return i == a.end() && j == b.end();
    if (*i++ != *j++) return false;
  }
}

// Looks for an ASCII capital and at least two units, so "I" is no name and neither is a word
// starting with an accented capital. The two word lists take out words that are capitalized for
// other reasons.
bool isCapitalizedName(std::u16string_view word) {
  if (word.size() < 2 || word.front() < u'A' || word.front() > u'Z') return false;
  const std::u16string lowered = asciiLowercased(word);
  return !sentenceOpenerWords().contains(lowered) && !commonCapitalizedWords().contains(lowered);
}

// An empty result is stored too, so a text without names is not scanned again. The views point
// into the measured text, which must outlive them.
const std::vector<std::u16string_view>& capitalizedNames(const TextFacts& facts) {
  if (!facts.capitalizedNames) {
    std::vector<std::u16string_view> names;
    for (const std::u16string_view word : splits_text::lineEditWordsAsWritten(facts.text)) {
      if (isCapitalizedName(word)) names.push_back(word);
    }
    facts.capitalizedNames = std::move(names);
  }
  return *facts.capitalizedNames;
}

const std::vector<std::u16string_view>& dottedIdentifiers(const TextFacts& facts) {
  if (!facts.dottedIdentifiers) {
    // Every match holds a "." right before an ASCII letter or digit.
    const std::u16string_view text = facts.text;
    // A cheap scan that spares most prose the regex: in "He left. She stayed." no dot touches a
    // following letter, so the empty list is stored straight away.
    const bool mayHoldOne = std::adjacent_find(text.begin(), text.end(), [](char16_t unit, char16_t next) {
                              return unit == u'.' && (isASCIILetter(next) || isASCIIDigit(next));
                            }) != text.end();
    facts.dottedIdentifiers =
        mayHoldOne ? splits_text::matchTexts(text, makeModelsRegularExpression(kDottedIdentifier))
                   : std::vector<std::u16string_view>{};
  }
  return *facts.dottedIdentifiers;
}

const std::map<std::u16string, std::int64_t>& negationCounts(const TextFacts& facts) {
  if (!facts.negationCounts) facts.negationCounts = countNegations(facts.tokens);
  return *facts.negationCounts;
}

const std::vector<std::u16string>& numberWordsOf(const TextFacts& facts) {
  if (!facts.numberWords) facts.numberWords = wordsOfSet(facts.tokens, numberWords());
  return *facts.numberWords;
}

const std::vector<std::u16string>& strongWordsOf(const TextFacts& facts) {
  if (!facts.strongWords) facts.strongWords = wordsOfSet(facts.tokens, strongWords());
  return *facts.strongWords;
}

// Asks for presence, not for equal counts: a name used twice may appear once in the edit. The
// comparison is case-sensitive, so "Anna" turned into "anna" counts as lost.
bool keepsCapitalizedNames(const TextFacts& original, const TextFacts& edited) {
  const std::vector<std::u16string_view>& names = capitalizedNames(original);
  if (names.empty()) return true;
  const std::vector<std::u16string_view> editedWords = splits_text::lineEditWordsAsWritten(edited.text);
  const std::unordered_set<std::u16string_view> present(editedWords.begin(), editedWords.end());
  return std::all_of(names.begin(), names.end(), [&](std::u16string_view name) { return present.contains(name); });
}

// The edit is searched with the same pattern, so "notes.txt" broken into "notes. txt" no longer
// matches and the guard fails.
bool keepsDottedIdentifiers(const TextFacts& original, const TextFacts& edited) {
  const std::vector<std::u16string_view>& originalIds = dottedIdentifiers(original);
  if (originalIds.empty()) return true;
  const std::vector<std::u16string_view>& editedIds = dottedIdentifiers(edited);
  const std::unordered_set<std::u16string_view> present(editedIds.begin(), editedIds.end());
  return std::all_of(originalIds.begin(), originalIds.end(),
                     [&](std::u16string_view id) { return present.contains(id); });
}

// Each marker is checked by itself. Turning the last straight quote after a dash into a curly one
// loses that marker, even though the dash is still there.
bool keepsInterruptionDashes(std::u16string_view original, std::u16string_view edited) {
  for (const std::u16string_view marker : {u"\u2014\"", u"\u2014\u201D", u"-\"", u"-\u201D"}) {
    if (containsPlain(original, marker) && !containsPlain(edited, marker)) return false;
  }
  return true;
}

// Three dots and the single ellipsis character weigh the same, so replacing one form with the
// other keeps the count.
std::int64_t ellipsisCount(std::u16string_view text) {
  return review_text::countOccurrences(text, u"...") + countUnit(text, u'\u2026');
}

bool hasMatch(const platform::BuiltinRegex& pattern, std::u16string_view text) {
  return makeModelsRegularExpression(pattern).hasMatch(text);
}

}  // namespace

// The share of the original's content words the edit must still hold. With 20 of them, repair may
// lose one (19/20 is 0.95) but not two (0.90), while lineEdit may lose five (0.75) but not six
// (0.70).
double contentRetentionThreshold(LineEditAction action) {
  switch (action) {
    case LineEditAction::repair: return 0.94;
    case LineEditAction::clean: return 0.88;
    case LineEditAction::untangle: return 0.70;
    case LineEditAction::lineEdit: return 0.72;
  }
  // Reached by a value outside the enumerators; it then demands that every content word survives.
  return 1.0;
}

bool passesSanityGuards(std::u16string_view original, std::u16string_view editedText, LineEditAction action) {
  const std::u16string_view edited = review_text::trimmedBlanks(editedText);
  if (edited.empty()) return false;
  return passesSanityGuards(TextFacts(original), TextFacts(edited), action);
}

// Expects the edit trimmed already. The vetoes from the comparison text down to the ellipsis tests
// hold for every action; the semicolon and sentence-split tests spare repair.
bool passesSanityGuards(const TextFacts& originalFacts, const TextFacts& editedFacts, LineEditAction action) {
  const std::u16string_view original = originalFacts.text;
  const std::u16string_view edited = editedFacts.text;
  if (edited.empty()) return false;
  // The comparison text is lower-cased with blanks collapsed, so an edit that changes nothing but
  // case or the width of a gap is no edit here.
  if (editedFacts.comparison == originalFacts.comparison) return false;
  // Looks at the edit alone, so a pair like this left over from the original also fails.
  if (splits_text::containsAnyPlain(edited, {u"..,", u"...,", u"\u2026 ,"})) return false;
  if (punctuationPairRegex().hasMatch(edited)) return false;
  if (editedFacts.quoteSignature != originalFacts.quoteSignature) return false;
  if (!keepsCapitalizedNames(originalFacts, editedFacts)) return false;
  if (!keepsDottedIdentifiers(originalFacts, editedFacts)) return false;

  const std::vector<std::u16string>& originalTokens = originalFacts.tokens;
  const std::vector<std::u16string>& editedTokens = editedFacts.tokens;
  // Equality works in both directions: adding a "not" or a "might" fails just as dropping one
  // does.
  if (negationCounts(originalFacts) != negationCounts(editedFacts)) return false;
  if (numberWordsOf(originalFacts) != numberWordsOf(editedFacts)) return false;
  if (strongWordsOf(originalFacts) != strongWordsOf(editedFacts)) return false;
  if (!keepsInterruptionDashes(original, edited)) return false;
  // Ellipses may be added but not lost.
  if (ellipsisCount(edited) < ellipsisCount(original)) return false;
  if (hasMatch(kEllipsisBeforeLowercase, original) && !hasMatch(kEllipsisBeforeLowercase, edited)) return false;

  const bool sameWords = originalTokens == editedTokens;
  // With unchanged words, a new question mark would turn a statement into a question. The
  // exception is a quoted line tagged with "asked": "Are you in." Tom asked may become "Are you
  // in?" Tom asked.
  if (sameWords && countUnit(edited, u'?') > countUnit(original, u'?') &&
      !repunctuatesReportedQuestion(original, edited)) {
    return false;
  }
  if (action != LineEditAction::repair) {
    if (sameWords && countUnit(edited, u';') > countUnit(original, u';')) return false;
    // Stops a plain cut at a connective, such as "He ran, but he fell" to "He ran. But he fell."
    // All three conditions must hold, so a split that also rewords the sentence gets past this
    // test.
    if (editedFacts.sentenceBoundaries > originalFacts.sentenceBoundaries &&
        sameWithoutConnectives(originalTokens, editedTokens) &&
        hasMatch(kConnectiveSentenceStart, edited)) {
      return false;
    }
  }
  // contentRetention gives 0 for an empty original, which would fail every threshold, so a text
  // with no content words has to pass here.
  if (originalFacts.contentWords.empty()) return true;
  return contentRetention(originalFacts.contentWords, editedFacts.contentWords) >= contentRetentionThreshold(action);
}

}  // namespace wrenloft::LineEditEngine
