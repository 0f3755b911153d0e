/*
 * Measures an original and its edit and decides whether the difference is worth offering.
 * TextFacts tokenizes a text once, diffProfile turns two of them into counts and ratios, and
 * rejectsByChangeProfile weighs those by the length of the original. isMechanicalRepair recognizes
 * edits that a fixed spelling, spacing or punctuation rule explains, and these are mostly turned
 * down outside the repair action. The string overloads measure and delegate, so code testing many
 * edits should build the original's TextFacts once. Here true means rejected, the reverse of the
 * sanity guards.
 */
#include "review/rules/splits/line_edit_profile.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft::LineEditEngine {
namespace {

using splits_text::containsPlain;

// A missing "to" after a verb that needs it: the pattern and the template that adds it.
struct MissingToRule {
  // A reference, so the table copies no pattern; the patterns are namespace constants and live as
  // long as the program.
  const platform::BuiltinRegex& pattern;
  std::u16string_view replacementTemplate;
};

const platform::BuiltinRegex kTryingTo{u"(?i)\\btrying\\s+(?!to\\b)([a-z]+)"};
// "trying not go" also matches kTryingTo, which would give "trying to not go". Each rule is tried
// alone on the original, so this one can still produce "trying not to go".
const platform::BuiltinRegex kTryingNotTo{u"(?i)\\btrying\\s+not\\s+(?!to\\b)([a-z]+)"};
// A closed verb list, unlike the open class after "trying": with any word allowed, "tried soup"
// would become "tried to soup".
const platform::BuiltinRegex kTriedTo{u"(?i)\\btried\\s+(?!to\\b)(explain|leave|press)"};
const platform::BuiltinRegex kStartedTo{u"(?i)\\bstarted\\s+(?!to\\b)(answer|ask|copy|scan|turn)"};
const platform::BuiltinRegex kUnableTo{u"(?i)\\bunable\\s+(?!to\\b)([a-z]+)"};
// The closing \b keeps longer words out, so "about opening" is not read as a missing "to" before
// "open".
const platform::BuiltinRegex kAboutTo{
    u"(?i)\\babout\\s+(?!to\\b)(argue|answer|ask|check|delete|open|touch|move|leave|run|cry|laugh|scream|"
    u"speak|fall|throw|drop|stand|sit|turn|look|reach|grab|die|panic|collapse)\\b"};
const platform::BuiltinRegex kWantedTo{u"(?i)\\bwanted\\s+(?!to\\b)(leave|go|run|move|speak|cry|die)\\b"};

// The templates write the lead word in lower case. That does no harm because the result is
// compared through comparisonText, which lowers both sides, so "Trying open" still matches "Trying
// to open".
const MissingToRule kMissingToRules[] = {
    {kTryingTo, u"trying to $1"},   {kTryingNotTo, u"trying not to $1"}, {kTriedTo, u"tried to $1"},
    {kStartedTo, u"started to $1"}, {kUnableTo, u"unable to $1"},        {kAboutTo, u"about to $1"},
    {kWantedTo, u"wanted to $1"},
};

struct Contraction {
  const platform::BuiltinRegex& pattern;
  std::u16string_view replacement;
};

const platform::BuiltinRegex kDidnt{u"(?i)\\bdidnt\\b"};
const platform::BuiltinRegex kDont{u"(?i)\\bdont\\b"};
const platform::BuiltinRegex kCant{u"(?i)\\bcant\\b"};
const platform::BuiltinRegex kCouldnt{u"(?i)\\bcouldnt\\b"};
const platform::BuiltinRegex kWouldnt{u"(?i)\\bwouldnt\\b"};
const platform::BuiltinRegex kShouldnt{u"(?i)\\bshouldnt\\b"};
const platform::BuiltinRegex kThats{u"(?i)\\bthats\\b"};
const platform::BuiltinRegex kTheres{u"(?i)\\btheres\\b"};
const platform::BuiltinRegex kArent{u"(?i)\\barent\\b"};
const platform::BuiltinRegex kWont{u"(?i)\\bwont\\b"};

const Contraction kContractions[] = {
    {kDidnt, u"didn't"},     {kDont, u"don't"},   {kCant, u"can't"},     {kCouldnt, u"couldn't"},
    {kWouldnt, u"wouldn't"}, {kShouldnt, u"shouldn't"}, {kThats, u"that's"}, {kTheres, u"there's"},
    {kArent, u"aren't"},     {kWont, u"won't"},
};

// A speech tag after a sentence end (P1) or after a comma (P2); an action beat after a comma (P3)
// or after a sentence end (P4).
const platform::BuiltinRegex kTagAfterSentenceEnd{
    u"(?i)[.!?][\u201D\\x{22}]?\\s+[A-Z][A-Za-z]+\\s+(?:said|asked|whispered|shouted|yelled|muttered|"
    u"murmured|replied|answered|snapped|hissed|called)\\b"};
// Under (?i) the class [A-Z] takes lower-case letters as well, so "he said" matches just like "Tom
// said".
const platform::BuiltinRegex kTagAfterComma{
    u"(?i),[\u201D\\x{22}]?\\s+[A-Z][A-Za-z]+\\s+(?:said|asked|whispered|shouted|yelled|muttered|"
    u"murmured|replied|answered|snapped|hissed|called)\\b"};
const platform::BuiltinRegex kBeatAfterComma{
    u"(?i),[\u201D\\x{22}]?\\s+[a-zA-Z]+\\s+(?:stepped|grabbed|touched|looked|stared|turned|smiled|laughed|"
    u"sighed|nodded|shrugged|blinked|moved|backed)\\b"};
const platform::BuiltinRegex kBeatAfterSentenceEnd{
    u"(?i)[.!?][\u201D\\x{22}]?\\s+[A-Z][a-zA-Z]+\\s+(?:stepped|grabbed|touched|looked|stared|turned|"
    u"smiled|laughed|sighed|nodded|shrugged|blinked|moved|backed)\\b"};

// The verb must follow "said," directly, so a text that has "already" there matches the second
// pattern and not this one. The pair describes "Come on," Mia said, dragging becoming "Come on,"
// Mia said, already dragging.
const platform::BuiltinRegex kAlreadyBefore{
    u"(?i)[\u201C\\x{22}][^\u201D\\x{22}\\n]{1,90}[\u201D\\x{22}]\\s+[A-Z][a-z]{2,}\\s+said,\\s+"
    u"(dragging|pulling|shoving)\\b"};
const platform::BuiltinRegex kAlreadyAfter{
    u"(?i)[\u201C\\x{22}][^\u201D\\x{22}\\n]{1,90}[\u201D\\x{22}]\\s+[A-Z][a-z]{2,}\\s+said,\\s+"
    u"already\\s+(dragging|pulling|shoving)\\b"};

// "not" is missing from the list, so it counts as a content word like any other of three letters
// or more.
const ReviewWordSet& profileStopWords() {
  static const ReviewWordSet words{
      u"a",   u"an",   u"and",  u"as",   u"at",   u"but",   u"for",  u"from",  u"he",
      u"her", u"him",  u"his",  u"i",    u"in",   u"it",    u"its",  u"of",    u"on",
      u"or",  u"she",  u"that", u"the",  u"their", u"them", u"then", u"there", u"they",
      u"this", u"to",  u"was",  u"were", u"with", u"you"};
  return words;
}

// Used in comparisons and differences between two texts, where the constant 1 cancels out.
std::int64_t sentenceBoundaryCount(std::u16string_view text) { return sentenceCount(text) - 1; }

// Curly quotes, apostrophes and the ellipsis character in their plain forms.
std::u16string withPlainQuotes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t unit : text) {
    switch (unit) {
      case u'\u201C':
      case u'\u201D': out.push_back(u'"'); break;
      case u'\u2018':
      case u'\u2019': out.push_back(u'\''); break;
      case u'\u2026': out.append(u"..."); break;
      default: out.push_back(unit);
    }
  }
  return out;
}

// A replaced word counts twice, an added or removed one once, a moved one not at all. "the red
// door" to "the blue door" leaves red at +1 and blue at -1, so the result is 2.
std::int64_t multisetDifference(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
  std::unordered_map<std::u16string_view, std::int64_t> balance;
  balance.reserve(a.size() + b.size());
  for (const auto& word : a) ++balance[word];
  for (const auto& word : b) --balance[word];
  std::int64_t total = 0;
  for (const auto& [word, count] : balance) total += std::llabs(count);
  return total;
}

// "he was was late" to "he was late" is true: at i = 1 the words before agree, and so does
// everything from the second "was" on.
bool removesOneDoubledWord(const std::vector<std::u16string>& original,
                           const std::vector<std::u16string>& edited) {
  // This length test also keeps the std::equal calls below inside `edited`.
  if (original.size() != edited.size() + 1) return false;
  for (std::size_t i = 0; i + 1 < original.size(); ++i) {
    if (original[i] != original[i + 1]) continue;
    // Removing original[i] leaves edited exactly when the lists agree before and after it.
    if (std::equal(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(i), edited.begin()) &&
        std::equal(original.begin() + static_cast<std::ptrdiff_t>(i) + 1, original.end(),
                   edited.begin() + static_cast<std::ptrdiff_t>(i))) {
      return true;
    }
  }
  return false;
}

bool hasMatch(const platform::BuiltinRegex& pattern, std::u16string_view text) {
  return makeModelsRegularExpression(pattern).hasMatch(text);
}

// Full stop inside the quote here, question mark in the next pattern. Both are written for
// straight quotes, so a line in curly quotes matches neither.
const platform::BuiltinRegex kReportedStatement{
    u"(?i)\\x{22}[^\\x{22}]+\\.\\x{22}\\s+[a-zA-Z]+\\s+asked\\b"};
const platform::BuiltinRegex kReportedQuestion{
    u"(?i)\\x{22}[^\\x{22}]+\\?\\x{22}\\s+[a-zA-Z]+\\s+asked\\b"};

// The returned reference points into `facts`, either at its comparison text or at the form cached
// on first use, and is valid as long as `facts` is.
const std::u16string& plainQuoteComparison(const TextFacts& facts) {
  // A text without curly quotes, apostrophes or ellipses is its own plain-quote form.
  const bool hasCurly = std::any_of(facts.text.begin(), facts.text.end(), [](char16_t unit) {
    return unit == u'\u201C' || unit == u'\u201D' || unit == u'\u2018' || unit == u'\u2019' || unit == u'\u2026';
  });
  if (!hasCurly) return facts.comparison;
  if (!facts.plainQuoteComparison) facts.plainQuoteComparison = comparisonText(withPlainQuotes(facts.text));
  return *facts.plainQuoteComparison;
}

}  // namespace

// The two patterns are matched independently, each anywhere in its text; nothing ties them to the
// same quoted line.
bool repunctuatesReportedQuestion(std::u16string_view original, std::u16string_view edited) {
  return hasMatch(kReportedStatement, original) && hasMatch(kReportedQuestion, edited);
}

// Punctuation stays in, so "Go." and "Go!" still differ while "go  home" and "Go home" are equal.
std::u16string comparisonText(std::u16string_view text) {
  // "\s+" to one blank, by hand: this runs on every candidate of every call.
  return platform::lowercased(splits_text::collapsedBlanks(text));
}

// The TextFacts constructor applies the same filter to tokens it already has; change both
// together, or retention will depend on which path measured the text.
std::vector<std::u16string> contentWords(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::u16string& token : splits_text::lineEditWordTokens(text)) {
    if (token.size() >= 3 && !profileStopWords().contains(token)) out.push_back(std::move(token));
  }
  return out;
}

// A straight quote does not say whether it opens or closes, so its parity is all that is kept:
// adding a whole pair leaves the signature alone, losing one mark flips 0 to 1. Curly quotes are
// counted exactly by side, so replacing a straight pair with a curly one changes the signature.
std::array<std::int64_t, 3> quoteSignature(std::u16string_view text) {
  return {splits_text::countUnit(text, u'"') % 2, splits_text::countUnit(text, u'\u201C'),
          splits_text::countUnit(text, u'\u201D')};
}

std::vector<std::u16string_view> profileLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  // Runs one step past the end so that the last line is closed without a terminator. Blank lines
  // are dropped, so "a\n\nb" gives two lines.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !review_text::isLineTerminator(text[i])) continue;
    const std::u16string_view line = review_text::trimmedBlanks(text.substr(start, i - start));
    if (!line.empty()) lines.push_back(line);
    start = i + 1;
  }
  return lines;
}

// The length test comes first because it needs no tokenizing. A text starting with # is cut off
// earlier, at 301 words instead of 1501. diffProfile repeats these limits on measured facts, and
// the two must agree.
bool isTooLargeForSplits(std::u16string_view text) {
  if (text.size() > 9000) return true;
  const std::int64_t words = splits_text::lineEditWordCount(text);
  if (words > 1500) return true;
  const std::u16string_view trimmed = review_text::trimmedBlanks(text);
  return words >= 301 && !trimmed.empty() && trimmed.front() == u'#';
}

bool isLongOrMultiline(std::u16string_view text) {
  return text.size() > 450 || profileLines(text).size() >= 3;
}

// The fields worked out on demand stay unset here. The function quoteSignature is called by its
// qualified name because the member of the same name hides it.
TextFacts::TextFacts(std::u16string_view measured)
    : text(measured),
      tokens(splits_text::lineEditWordTokens(measured)),
      lines(profileLines(measured)),
      comparison(comparisonText(measured)),
      quoteSignature(LineEditEngine::quoteSignature(measured)),
      sentenceBoundaries(sentenceBoundaryCount(measured)) {
  for (const std::u16string& token : tokens) {
    if (token.size() >= 3 && !profileStopWords().contains(token)) contentWords.push_back(token);
  }
}

DiffProfile diffProfile(std::u16string_view original, std::u16string_view edited) {
  return diffProfile(TextFacts(original), TextFacts(edited));
}

// The size fields describe the original; the edit's length enters through the differences and the
// loss ratio.
DiffProfile diffProfile(const TextFacts& original, const TextFacts& edited) {
  DiffProfile profile;
  const std::vector<std::u16string>& originalWords = original.tokens;
  const std::vector<std::u16string>& editedWords = edited.tokens;
  const std::vector<std::u16string_view>& originalLines = original.lines;
  const std::vector<std::u16string_view>& editedLines = edited.lines;

  profile.originalWordCount = static_cast<std::int64_t>(originalWords.size());
  profile.originalLineCount = static_cast<std::int64_t>(originalLines.size());
  const std::size_t shared = std::min(originalLines.size(), editedLines.size());
  // Lines are paired by position, not aligned. Putting a new line above three different ones makes
  // all three pairs differ, and the extra line adds one more: 4 changed lines.
  for (std::size_t i = 0; i < shared; ++i) {
    if (originalLines[i] == editedLines[i]) continue;
    ++profile.changedLineCount;
    // Takes the length of the original line, so growth in the edit does not show here.
    profile.largestChangedLineWordCount =
        std::max(profile.largestChangedLineWordCount, splits_text::lineEditWordCount(originalLines[i]));
  }
  profile.changedLineCount += std::llabs(static_cast<std::int64_t>(originalLines.size()) -
                                         static_cast<std::int64_t>(editedLines.size()));
  profile.wordDifference = multisetDifference(originalWords, editedWords);
  profile.sentenceCountChange = std::llabs(edited.sentenceBoundaries - original.sentenceBoundaries);
  // A divisor of 1 avoids dividing by zero on an original without words.
  const double divisor = originalWords.empty() ? 1.0 : static_cast<double>(originalWords.size());
  // Positive for loss, negative for growth: 20 words to 16 give 0.2, 20 to 22 give -0.1. Both
  // sizes become doubles first, since an unsigned subtraction would wrap around on growth.
  profile.wordLossRatio =
      (static_cast<double>(originalWords.size()) - static_cast<double>(editedWords.size())) / divisor;
  profile.isLongOrMultiline = original.text.size() > 450 || originalLines.size() >= 3;
  const std::u16string_view trimmed = review_text::trimmedBlanks(original.text);
  profile.isTooLargeForSplits = original.text.size() > 9000 || profile.originalWordCount > 1500 ||
                                (profile.originalWordCount >= 301 && !trimmed.empty() && trimmed.front() == u'#');
  profile.hasSameWords = originalWords == editedWords;
  // Catches edits that change nothing but case, gaps, or curly against plain quotes, apostrophes
  // and ellipses.
  profile.isSameAfterNormalizing = plainQuoteComparison(original) == plainQuoteComparison(edited);
  return profile;
}

// Each word of the edit can be matched once. For door, door, red against door, red the matches are
// 2 of 3, about 0.67. Added words cost nothing, and an empty original gives 0, so callers test for
// that first.
double contentRetention(const std::vector<std::u16string>& originalWords,
                        const std::vector<std::u16string>& editedWords) {
  std::unordered_map<std::u16string_view, std::int64_t> available;
  available.reserve(editedWords.size());
  for (const auto& word : editedWords) ++available[word];
  std::int64_t matches = 0;
  for (const auto& word : originalWords) {
    auto found = available.find(word);
    if (found != available.end() && found->second > 0) {
      --found->second;
      ++matches;
    }
  }
  const double divisor = originalWords.empty() ? 1.0 : static_cast<double>(originalWords.size());
  return static_cast<double>(matches) / divisor;
}

bool isMechanicalRepair(std::u16string_view original, std::u16string_view edited) {
  return isMechanicalRepair(TextFacts(original), TextFacts(edited));
}

// The tests run from cheap substring and token checks to regex replacements, and the first that
// fits answers true.
bool isMechanicalRepair(const TextFacts& originalFacts, const TextFacts& editedFacts) {
  const std::u16string_view original = originalFacts.text;
  const std::u16string_view edited = editedFacts.text;
  // Reads the original alone: with such a pair in it, whatever the edit changed counts as
  // mechanical.
  if (splits_text::containsAnyPlain(original, {u"..,", u"...,", u"\u2026 ,"})) return true;
  if (containsPlain(original, u"  ") && !containsPlain(edited, u"  ")) return true;
  if (originalFacts.quoteSignature != editedFacts.quoteSignature) return true;
  if (removesOneDoubledWord(originalFacts.tokens, editedFacts.tokens)) return true;
  // A rule that does not occur leaves the original as it is, so it fires exactly when the original
  // already reads like the edit; past that test only the rules that occur need replacing.
  const std::u16string& editedComparison = editedFacts.comparison;
  if (originalFacts.comparison == editedComparison) return true;
  // Each rule is applied by itself to the whole original, so an edit that needs two different
  // rules is not recognized by this loop.
  for (const MissingToRule& rule : kMissingToRules) {
    if (!hasMatch(rule.pattern, original)) continue;
    if (comparisonText(splits_text::replacingAll(original, rule.pattern, rule.replacementTemplate)) ==
        editedComparison) {
      return true;
    }
  }
  std::u16string contracted(original);
  for (const Contraction& contraction : kContractions) {
    if (!hasMatch(contraction.pattern, contracted)) continue;
    contracted = splits_text::replacingAll(contracted, contraction.pattern, contraction.replacement);
  }
  if (comparisonText(contracted) == editedComparison) return true;
  // "Go." Tom said turned into "Go," Tom said; the next test covers the reverse for action beats,
  // "Go," Tom nodded into "Go." Tom nodded.
  if (hasMatch(kTagAfterSentenceEnd, original) && hasMatch(kTagAfterComma, edited)) return true;
  if (hasMatch(kBeatAfterComma, original) && hasMatch(kBeatAfterSentenceEnd, edited)) return true;
  return repunctuatesReportedQuestion(original, edited);
}

bool addsAlreadyToDialogueBeat(std::u16string_view original, std::u16string_view edited) {
  return hasMatch(kAlreadyBefore, original) && hasMatch(kAlreadyAfter, edited);
}

bool rejectsByChangeProfile(LineEditAction action, std::u16string_view original,
                            std::u16string_view edited) {
  // Returns before either text is measured, as repair never needs the facts.
  if (action == LineEditAction::repair) return false;
  return rejectsByChangeProfile(action, TextFacts(original), TextFacts(edited));
}

bool rejectsByChangeProfile(LineEditAction action, const TextFacts& originalFacts, const TextFacts& editedFacts) {
  if (action == LineEditAction::repair) return false;
  const std::u16string_view original = originalFacts.text;
  const std::u16string_view edited = editedFacts.text;
  const DiffProfile profile = diffProfile(originalFacts, editedFacts);
  if (profile.isTooLargeForSplits || profile.isSameAfterNormalizing) return true;
  // Needs both signs, so cutting filler alone is allowed. From 20 words to 16 the loss is 0.20;
  // keeping 7 of 10 content words (0.70) is rejected, keeping 8 (0.80) goes on.
  if (profile.wordLossRatio > 0.18 && !originalFacts.contentWords.empty() &&
      contentRetention(originalFacts.contentWords, editedFacts.contentWords) < 0.78) {
    return true;
  }
  // The mechanical-repair test is the dearest step, and a long substantial change never reads it.
  const auto mechanical = [&] { return isMechanicalRepair(originalFacts, editedFacts); };
  const std::int64_t words = profile.originalWordCount;
  const std::int64_t lines = profile.originalLineCount;
  const std::int64_t changedLines = profile.changedLineCount;
  const std::int64_t difference = profile.wordDifference;

  // Growth counts like loss because of the absolute value: 3 words more or fewer in 25 make 0.12,
  // which is substantial.
  const bool substantial = std::abs(profile.wordLossRatio) >= 0.08 || profile.sentenceCountChange > 0 ||
                           addsAlreadyToDialogueBeat(original, edited);
  if (substantial) {
    if (words <= 29 && lines <= 1) return mechanical();
    // In a long text a change this small is rejected even though it is substantial, for example
    // one sentence break and one word altered on a 20-word line. Substantial edits of the sizes in
    // between are accepted below.
    if (lines >= 4 || words >= 250) {
      return changedLines <= 1 && difference <= 2 && profile.largestChangedLineWordCount <= 34;
    }
    return false;
  }
  if (mechanical()) {
    // The one size where a small mechanical edit survives. In a single 40-word line, "dont" to
    // "don't" has difference 2 plus 1 changed line, 3 in all, and is accepted; a removed doubled
    // word reaches 2 and is not.
    const bool accepted = words >= 30 && words <= 79 && lines <= 1 &&
                          std::max<std::int64_t>(difference, 1) + changedLines >= 3;
    return !accepted;
  }
  // With identical words the difference is 0, so the number of changed lines stands in for it.
  const std::int64_t amount = profile.hasSameWords ? changedLines : difference;
  // The bar rises with the size of the original. A short line needs one differing word, so a
  // change of punctuation alone is rejected.
  if (words <= 29 && lines <= 1) return difference < 1;
  if (words >= 30 && words <= 79 && lines <= 1) return amount < 3;
  if (lines >= 4 || words >= 250) return amount < 8;
  // What is left is mid-sized: for a 100-word paragraph two replaced words make 4 and are
  // rejected, three make 6 and are accepted.
  return amount < 5;
}

}  // namespace wrenloft::LineEditEngine
