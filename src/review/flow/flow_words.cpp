/*
 * Cuts English text into normalised words and judges clauses by fixed word lists, without parsing
 * grammar. Text runs through flowRawWords and normalizedFlowWord, and the clause tests look the
 * results up in the sets; the text as written travels along where capitals or quotation marks
 * matter, since normalising loses them. clauseProfile draws the label, name and verb tests into
 * one score, while clauseAfter and flowExcerpt cut out the text to read or show. The sets and the
 * pattern are constant, so calls share no changing state.
 */
#include "review/flow/flow_words.h"

#include <algorithm>

#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "review/shared/review_targets.h"
#include "review/rules/review_constants.h"

namespace wrenloft {

// Only ASCII letters count, so a digit, hyphen or accented letter ends a word. flowRawWords and
// firstFlowWord repeat this rule by hand and must change together with it.
const platform::BuiltinRegex flowWordPattern{u"[A-Za-z][A-Za-z'’]*"};

namespace flow {

// Capitalised words that containsProperName and isNameLikeWord refuse to take for names, because
// they often open a sentence. Like the other sets it is built on the first call and returned by
// reference, and its entries must be in normalised form or no lookup will meet them.
const ReviewWordSet& clauseStarterWords() {
  static const ReviewWordSet words{u"the",  u"a",     u"an",     u"she",   u"he",      u"it",       u"they",
                                   u"we",   u"you",   u"i",      u"this",  u"that",    u"then",     u"now",
                                   u"still", u"after", u"before", u"when",  u"while",   u"if",       u"because",
                                   u"although", u"though", u"once", u"until", u"since", u"there",   u"here",
                                   u"but",  u"and",   u"or",     u"some"};
  return words;
}

const ReviewWordSet& subjectStarterWords() {
  static const ReviewWordSet words{u"the",  u"a",    u"an",    u"she",   u"he",  u"it",   u"they",
                                   u"we",   u"you",  u"this",  u"that",  u"there", u"here", u"his",
                                   u"her",  u"their", u"our",  u"your",  u"my"};
  return words;
}

// Narrower than subordinatorWords, which adds "as", "that", "which" and "who".
const ReviewWordSet& subordinatorOpenerWords() {
  static const ReviewWordSet words{u"after", u"before", u"when",  u"while", u"if",   u"because",
                                   u"although", u"though", u"once", u"until", u"since"};
  return words;
}

const ReviewWordSet& transitionWords() {
  static const ReviewWordSet words{u"then", u"now", u"still", u"later", u"finally", u"eventually", u"instead"};
  return words;
}

// The transitionWords without "instead", which says nothing about time.
const ReviewWordSet& temporalTransitionWords() {
  static const ReviewWordSet words{u"then", u"now", u"still", u"later", u"finally", u"eventually"};
  return words;
}

// "that" stands here and in subjectWords. clauseFragmentLabel tests the opener first, so a clause
// that begins with "that" is labelled a subordinate opener before its subject is looked at.
const ReviewWordSet& subordinatorWords() {
  static const ReviewWordSet words{u"after", u"although", u"as",   u"because", u"before", u"if",    u"once", u"since",
                                   u"that",  u"though",   u"until", u"when",   u"while",  u"which", u"who"};
  return words;
}

const ReviewWordSet& subjectWords() {
  static const ReviewWordSet words{u"i",     u"you",    u"he",       u"she",      u"it",       u"we",
                                   u"they",  u"this",   u"that",     u"there",    u"nobody",   u"everyone",
                                   u"somebody", u"someone", u"nothing", u"everything"};
  return words;
}

const ReviewWordSet& speechVerbWords() {
  static const ReviewWordSet words{u"said",    u"asked",    u"whispered", u"replied", u"called",
                                   u"murmured", u"shouted", u"answered",  u"told"};
  return words;
}

const ReviewWordSet& objectVerbWords() {
  static const ReviewWordSet words{u"opened",  u"closed",  u"shut",   u"grabbed", u"took",    u"held",
                                   u"checked", u"zipped",  u"packed", u"brought", u"moved",   u"threw",
                                   u"saw",     u"watched", u"noticed", u"found",  u"pulled",  u"pushed",
                                   u"changed", u"changes", u"reviewing", u"save"};
  return words;
}

const ReviewWordSet& determinerWords() {
  static const ReviewWordSet words{u"a", u"an", u"the", u"his", u"her", u"their", u"my", u"your", u"our"};
  return words;
}

// hasFiniteVerb accepts these at any index, even the first, whereas an unlisted "-ed" word needs
// allowEd and a word before it. isAppositivePhrase reads the same set, so adding a verb here also
// makes fewer determiner phrases count as appositives.
const ReviewWordSet& commonVerbWords() {
  // Listed as the rules were tuned; "run", "enter" and "entered" stand twice.
  static const ReviewWordSet words{
      u"am",      u"are",      u"is",       u"was",      u"were",     u"be",        u"been",     u"being",
      u"do",      u"does",     u"did",      u"done",     u"have",     u"has",       u"had",      u"can",
      u"could",   u"will",     u"would",    u"shall",    u"should",   u"may",       u"might",    u"must",
      u"go",      u"goes",     u"went",     u"come",     u"came",     u"look",      u"looked",   u"see",
      u"saw",     u"seen",     u"want",     u"wanted",   u"know",     u"knew",      u"think",    u"thought",
      u"feel",    u"felt",     u"say",      u"said",     u"ask",      u"asked",     u"tell",     u"told",
      u"make",    u"made",     u"take",     u"took",     u"open",     u"opens",     u"opened",   u"close",
      u"closed",  u"pull",     u"pulled",   u"push",     u"pushed",   u"grab",      u"grabbed",  u"slam",
      u"slammed", u"smile",    u"smiled",   u"laugh",    u"laughed",  u"stumble",   u"stumbled", u"watch",
      u"watched", u"love",     u"loved",    u"hate",     u"hated",    u"enter",     u"entered",  u"cross",
      u"crossed", u"turn",     u"turned",   u"drink",    u"drank",    u"sit",       u"sat",      u"stand",
      u"stood",   u"walk",     u"walked",   u"run",      u"ran",      u"move",      u"moved",    u"keep",
      u"kept",    u"leave",    u"left",     u"hear",     u"heard",    u"hold",      u"held",     u"find",
      u"found",   u"tilt",     u"tilted",   u"realize",  u"realized", u"scroll",    u"scrolled", u"launch",
      u"launched", u"startle", u"startled", u"reach",    u"reached",  u"touch",     u"touched",  u"zip",
      u"zipped",  u"carry",    u"carried",  u"pack",     u"packed",   u"bring",     u"brought",  u"stop",
      u"stopped", u"panic",    u"panicked", u"answer",   u"answered", u"check",     u"checked",  u"bark",
      u"barked",  u"growl",    u"growled",  u"flicker",  u"flickered", u"react",    u"reacted",  u"collapse",
      u"collapsed", u"listen", u"listened", u"freeze",   u"freezes",  u"froze",     u"run",      u"running",
      u"enter",   u"entered",  u"slow",     u"slowed",   u"buzz",     u"buzzed",    u"hit",      u"hits",
      u"keeps",   u"display",  u"displayed", u"disagree", u"disagreed", u"prefer",  u"prefers",  u"appear",
      u"appears"};
  return words;
}

const ReviewWordSet& conjunctionWords() {
  static const ReviewWordSet words{u"and",     u"but",      u"or",     u"nor",   u"for",  u"so", u"yet",
                                   u"because", u"although", u"though", u"while", u"when", u"if"};
  return words;
}

// clauseHasSubjectAndVerb consults these after hasFiniteVerb has failed; clauseProfile does not.
// "She put it down" therefore passes the former, while its profile has hasVerb false and a score
// of 3.
const ReviewWordSet& bareVerbWords() {
  static const ReviewWordSet words{u"put", u"puts", u"mute", u"muted", u"shut", u"shuts"};
  return words;
}

bool startsUppercase(std::u16string_view text) {
  if (text.empty()) return false;
  return platform::isUppercaseLetter(platform::codePointAt(text, 0));
}

// A lone capital such as "I" is all upper-case too, which keeps the pronoun out of the name tests.
bool isAllUppercase(std::u16string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = platform::codePointAt(text, i);
    if (!platform::isUppercaseLetter(c)) return false;
    // A code point above 0xFFFF takes two UTF-16 units; stepping by one would land in the middle
    // of its surrogate pair.
    i += c > 0xFFFF ? 2 : 1;
  }
  return true;
}

std::u16string lowercasedTrimmed(std::u16string_view text) {
  return platform::lowercased(platform::trimmedWhitespaceAndNewlines(text));
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) { return text.starts_with(prefix); }
bool contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

}  // namespace flow

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Both apostrophes may continue a word but not start one, so an opening single quote is left
// outside the word.
bool isFlowWordUnit(char16_t c) { return isAsciiLetter(c) || c == u'\'' || c == u'\u2019'; }

}  // namespace

// A hand scan with exactly the matches of flowWordPattern: the rules read words of every clause
// on each side of every comma, where running the matcher each time would dominate the pass.
std::vector<FlowRawWord> flowRawWords(std::u16string_view text) {
  // The words are views into `text`, which has to outlive them; locations count from its start.
  std::vector<FlowRawWord> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isAsciiLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && isFlowWordUnit(text[end])) ++end;
    words.push_back({static_cast<std::int64_t>(i), text.substr(i, end - i)});
    i = end;
  }
  return words;
}

// Folding ASCII capitals is enough for the words of flowRawWords, which hold nothing but ASCII
// letters and apostrophes. "Dogs’" becomes "dogs'" and is then trimmed to "dogs".
std::u16string normalizedFlowWord(std::u16string_view raw) {
  std::u16string word(raw);
  for (char16_t& c : word) {
    if (c == u'\u2019') c = u'\'';
    else if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  const auto first = word.find_first_not_of(u'\'');
  // Nothing but apostrophes, or an empty word.
  if (first == std::u16string::npos) return {};
  const auto last = word.find_last_not_of(u'\'');
  return word.substr(first, last - first + 1);
}

// The scan of flowRawWords, stopped after one word so that no list is built. Without a letter in
// the text, i and end both reach its size and the empty slice normalises to an empty word.
std::u16string firstFlowWord(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !isAsciiLetter(text[i])) ++i;
  std::size_t end = i;
  while (end < text.size() && isFlowWordUnit(text[end])) ++end;
  return normalizedFlowWord(text.substr(i, end - i));
}

// A raw word starts with a letter and so cannot normalise to nothing: the result has one entry for
// each raw word, at the same index.
std::vector<std::u16string> flowWords(std::u16string_view text) {
  std::vector<std::u16string> words;
  for (const FlowRawWord& raw : flowRawWords(text)) words.push_back(normalizedFlowWord(raw.text));
  return words;
}

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool isClauseBoundary(std::int64_t index, std::u16string_view text) {
  if (index < 0 || index >= static_cast<std::int64_t>(text.size())) return false;
  const auto c = static_cast<std::size_t>(index);
  switch (text[c]) {
    // The whole text is passed on, not just the period, because the decision depends on what
    // surrounds it.
    case u'.':
      return !isNonTerminalPeriod(static_cast<std::int64_t>(c), text);
    case u'!':
    case u'?':
    case u';':
      return true;
    case u':':
      // Digits are needed on both sides: the colon in "10:30" is no boundary, the one in "at 10:
      // go" is.
      return !(c >= 1 && c + 1 < text.size() && isAsciiDigit(text[c - 1]) && isAsciiDigit(text[c + 1]));
    default:
      return false;
  }
}

std::u16string_view clauseAfter(std::int64_t position, std::u16string_view text) {
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  // Starts one unit past `position`, which skips the comma itself; -1 reads from the beginning,
  // and a position past the end gives an empty clause. With "Wait, she left! Go" and position 4
  // the clause is "she left".
  const std::int64_t start = std::clamp<std::int64_t>(position + 1, 0, n);
  std::int64_t stop = start;
  while (stop < n && !isClauseBoundary(stop, text)) ++stop;
  return platform::trimmedWhitespaceAndNewlines(text.substr(start, stop - start));
}

bool startsWithSubordinateOpener(const std::vector<std::u16string>& words) {
  if (words.empty()) return false;
  if (flow::subordinatorWords().contains(words[0])) return true;
  // "every time" and "each time" open a subordinate clause as a pair; neither "every" nor "each"
  // does so alone.
  return words.size() >= 2 && (words[0] == u"every" || words[0] == u"each") && words[1] == u"time";
}

bool containsProperName(std::u16string_view text) {
  const auto raws = flowRawWords(text);
  for (std::size_t i = 0; i < raws.size(); ++i) {
    const std::u16string_view raw = raws[i].text;
    // Words wholly in capitals may be shouted or abbreviations, so they give no evidence of a
    // name.
    if (!flow::startsUppercase(raw) || flow::isAllUppercase(raw)) continue;
    const std::u16string word = normalizedFlowWord(raw);
    if (word.empty() || flow::clauseStarterWords().contains(word)) continue;
    // Past the first word a capital is not owed to the sentence start, so it is enough by itself.
    if (i > 0) return true;
    // A first word may be capitalised just for its place, so it needs four units or must equal the
    // one short name allowed: "Anna" passes by length.
    if (word.size() >= 4 || word == platform::lowercased(review_constants::kShortFirstName)) return true;
  }
  return false;
}

// Up to six words with a speech verb and a speaker, as in "said Anna quietly". The speaker may be
// a pronoun from `words` or a name, for which the capitals of `text` are needed.
bool isDialogueTail(std::u16string_view text, const std::vector<std::u16string>& words) {
  if (words.empty() || words.size() > 6) return false;
  const bool speech = std::ranges::any_of(words, [](const auto& w) { return flow::speechVerbWords().contains(w); });
  if (!speech) return false;
  if (std::ranges::any_of(words, [](const auto& w) { return flow::subjectWords().contains(w); })) return true;
  return containsProperName(text);
}

bool isQuotedDialogue(std::u16string_view text) {
  const std::u16string_view t = platform::trimmedWhitespaceAndNewlines(text);
  if (t.empty()) return false;
  // One mark at either end is enough, since a clause cut at a comma often holds only one half of a
  // quotation.
  return t.front() == u'"' || t.front() == u'\u201C' || t.back() == u'"' || t.back() == u'\u201D';
}

// A phrase such as "a tired old man": it opens with a determiner and has no listed verb. An
// unlisted "-ed" word does not count against it, since it may be an adjective.
bool isAppositivePhrase(const std::vector<std::u16string>& words) {
  if (words.empty() || !flow::determinerWords().contains(words[0])) return false;
  return std::ranges::none_of(words, [](const auto& w) { return flow::commonVerbWords().contains(w); });
}

// `words` must be the normalised words of `text`. The first matching test gives the label, so
// their order matters: "when she said" is a subordinate opener, not a dialogue tail. No label
// means that the text may be scored as a full clause.
std::optional<std::u16string> clauseFragmentLabel(std::u16string_view text, const std::vector<std::u16string>& words) {
  if (words.empty()) return u"empty";
  if (startsWithSubordinateOpener(words)) return u"subordinate opener";
  if (words[0].ends_with(u"ing")) return u"introductory -ing phrase";
  if (isDialogueTail(text, words)) return u"dialogue tail";
  if (isQuotedDialogue(text)) return u"quoted dialogue";
  if (isAppositivePhrase(words)) return u"appositive phrase";
  return std::nullopt;
}

bool hasFiniteVerb(const std::vector<std::u16string>& words, bool allowEd) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u16string& w = words[i];
    if (flow::commonVerbWords().contains(w)) return true;
    // Normalised words hold ', so the ’ endings matter just for words passed as written. An 's is
    // not taken as a verb, since it may be a possessive.
    for (std::u16string_view ending : {u"'d", u"’d", u"'ll", u"’ll", u"'ve", u"’ve"}) {
      if (w.ends_with(ending)) return true;
    }
    // The length test keeps out words such as "shed" and "need", and the index test a leading
    // participle such as "tired".
    if (allowEd && i > 0 && w.ends_with(u"ed") && w.size() > 4) return true;
  }
  return false;
}

ClauseProfile clauseProfile(std::u16string_view text) {
  const std::u16string_view t = platform::trimmedWhitespaceAndNewlines(text);
  ClauseProfile profile;
  profile.words = flowWords(t);
  const std::size_t n = profile.words.size();
  // This and the fragment exit below leave the score at 0 and both flags false, with `words`
  // filled in.
  if (n < 2) {
    profile.label = u"too short";
    return profile;
  }
  if (auto label = clauseFragmentLabel(t, profile.words)) {
    profile.label = std::move(label);
    return profile;
  }
  const bool pronoun =
      std::ranges::any_of(profile.words, [](const auto& w) { return flow::subjectWords().contains(w); });
  const bool name = containsProperName(t);
  // Two words that start with a determiner leave no room for both a noun and a verb, so they earn
  // no subject points.
  const bool determiner = n != 2 && flow::determinerWords().contains(profile.words[0]);
  // An "-ed" word counts as a verb only beside some sign of a subject; otherwise it may be a plain
  // participle.
  profile.hasVerb = hasFiniteVerb(profile.words, determiner || pronoun || name);
  const int lengthStep = n <= 3 ? 0 : (n <= 6 ? 1 : 2);
  // Signs of a subject do not add up: a pronoun, a name or a determiner gives 2 points, whether
  // one or several are present. "She opened the door" gets 2 for "she", 1 for four words and 2 for
  // the verb, 5 in all; the range is 0 to 6.
  const int base = (pronoun || name) ? 2 + lengthStep : (determiner ? 2 : 0) + lengthStep;
  profile.score = base + (profile.hasVerb ? 2 : 0);
  profile.hasName = name;
  return profile;
}

bool subordinateOpenerHasMainClause(std::u16string_view text) {
  const auto words = flowWords(text);
  if (!startsWithSubordinateOpener(words) || words.size() < 5) return false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (!flow::subjectWords().contains(words[k])) continue;
    // The tail starts at the subject, so a verb before it does not count, and hasFiniteVerb sees
    // the subject as its first word. In "after lunch she waited outside" the tail is "she waited
    // outside", and "waited" settles it.
    if (hasFiniteVerb(std::vector<std::u16string>(words.begin() + static_cast<std::ptrdiff_t>(k), words.end()), true))
      return true;
  }
  return false;
}

bool startsWithSubject(std::u16string_view text) {
  const auto words = flowWords(text);
  if (words.empty()) return false;
  if (flow::subjectWords().contains(words[0]) || flow::determinerWords().contains(words[0])) return true;
  // A name counts wherever it stands in the text, not just at its start.
  return containsProperName(text);
}

// The tests of containsProperName for a single word. `position` is an index among words, not an
// offset in the text; 0 brings in the stricter rule for a first word.
bool isNameLikeWord(std::u16string_view word, std::int64_t position) {
  if (word.empty() || !flow::startsUppercase(word)) return false;
  if (flow::isAllUppercase(word)) return false;
  const std::u16string n = normalizedFlowWord(word);
  if (flow::clauseStarterWords().contains(n)) return false;
  if (position != 0) return true;
  return n.size() > 3 || n == platform::lowercased(review_constants::kShortFirstName);
}

// Raw and normalised words are kept side by side: the set lookups need the normalised form, the
// name test the capitals.
bool clauseHasSubjectAndVerb(std::u16string_view clause) {
  const std::u16string_view t = platform::trimmedWhitespaceAndNewlines(clause);
  const auto raws = flowRawWords(t);
  if (raws.empty()) return false;
  std::vector<std::u16string> words;
  words.reserve(raws.size());
  for (const auto& raw : raws) words.push_back(normalizedFlowWord(raw.text));
  std::size_t k = 0;
  if (words[0] == u"then") {
    if (words.size() == 1) return false;
    // With "then" skipped, the subject stands at index 1, where a name of any length passes: "then
    // Bob ran" has a subject by its capital alone.
    k = 1;
  }
  const bool subject = flow::subjectWords().contains(words[k]) ||
                       isNameLikeWord(raws[k].text, static_cast<std::int64_t>(k)) ||
                       (flow::determinerWords().contains(words[k]) && words.size() >= k + 3);
  if (!subject) return false;
  const std::vector<std::u16string> rest(words.begin() + static_cast<std::ptrdiff_t>(k), words.end());
  if (hasFiniteVerb(rest, true)) return true;
  // `rest` holds at least the subject, so begin() + 1 is valid; the subject itself is not tried as
  // a verb.
  return std::any_of(rest.begin() + 1, rest.end(), [](const auto& w) { return flow::bareVerbWords().contains(w); });
}

namespace {

// Unlike isClauseBoundary, this makes no exception for periods that do not end a sentence, so an
// excerpt may stop at an abbreviation.
bool isExcerptStop(char16_t c) { return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\r'; }

std::u16string excerptPart(std::u16string_view part) {
  std::u16string out(part);
  for (char16_t& c : out) {
    if (c == u'\n' || c == u'\t') c = u' ';
  }
  return std::u16string(platform::trimmedWhitespaceAndNewlines(out));
}

}  // namespace

std::u16string flowExcerpt(std::u16string_view text, std::int64_t location, std::int64_t length) {
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  if (n < 1) return u"|";
  const std::int64_t p = std::clamp<std::int64_t>(location, 0, n);
  // Looks back at most 80 units, and starts just after the nearest stop if there is one.
  std::int64_t start = std::max<std::int64_t>(p - 80, 0);
  for (std::int64_t i = p - 1; i >= std::max<std::int64_t>(p - 80, 0); --i) {
    if (isExcerptStop(text[static_cast<std::size_t>(i)])) {
      start = i + 1;
      break;
    }
  }
  const std::int64_t limit = std::min(p + std::max<std::int64_t>(length, 1) + 110, n);
  std::int64_t j = limit;
  // The scan starts on the target, not after it: if the target is the closing period, the excerpt
  // ends there and nothing follows the bar.
  for (std::int64_t i = p; i < limit; ++i) {
    if (isExcerptStop(text[static_cast<std::size_t>(i)])) {
      j = i + 1;
      break;
    }
  }
  // The target's own text is left out between the two parts. For the comma of "She ran, he hid."
  // at 7, length 1, the parts are units 0 to 7 and 8 to 16, giving "She ran | he hid.".
  const std::int64_t g = std::min(p + std::max<std::int64_t>(length, 0), n);
  const std::u16string before = excerptPart(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(p - start)));
  const std::u16string after =
      j > g ? excerptPart(text.substr(static_cast<std::size_t>(g), static_cast<std::size_t>(j - g))) : std::u16string();
  return std::u16string(platform::trimmedWhitespaceAndNewlines(before + u" | " + after));
}

}  // namespace wrenloft
