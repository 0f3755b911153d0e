/*
 * Turns one long sentence into up to three alternative splits and lets through those that keep its
 * content and read as whole sentences. The entry point, suggestions, turns away texts that are
 * empty, too long, already several sentences, pure dialogue or not eligible, then asks splitTexts
 * for one candidate per variant and passes each to accepts. There, target and split are compared
 * as lists of content words, so the number and order of the words count, while punctuation and
 * sentence openings are judged by separate checks. Shared state is limited to constant patterns
 * and word tables built on first use.
 */
#include "review/rules/splits/clunker_untangle_engine.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft::ClunkerUntangleEngine {
namespace {

constexpr std::size_t kMaxTargetLength = 12000;

// Three faults: white space before a mark, two or more marks in a row, and a comma followed by a
// full stop. The second also matches "..." and "?!", so a split holding either is refused.
const platform::BuiltinRegex kPunctuationFault{uR"re(\s+([,.!?;:])|([,.!?;:]){2,}|,\s*\.)re"};
const platform::BuiltinRegex kAlsoEcho{uR"re((?i)\.\s+(Claire|Brian|he|she|they)\s+(?:was|were|is|are)\s+also\b)re"};
const platform::BuiltinRegex kNowThenStart{uR"re((?i)\.\s+(now|then)\s+)re"};
const platform::BuiltinRegex kWhileAnd{uR"re((?i)\bwhile\b.+\band\b)re"};
const platform::BuiltinRegex kWhileAlso{uR"re((?i)\bwhile\s+also\b)re"};
const platform::BuiltinRegex kJoinedNowThen{uR"re((?i)\b(?:and|but)\s+(?:now|then)\b)re"};
// Used as a whole match on the trimmed text. The tag allows one word before the speech verb, so
// "she said" fits and "the old man said" does not.
const platform::BuiltinRegex kDialogueOnly{
    uR"re((?i)[\x{22}“][^”\x{22}]+[”\x{22}](?:\s*[A-Za-z]+\s+(?:said|asked|whispered|muttered|murmured|replied|answered|called|shouted|yelled|snapped|hissed))?\s*[.!?]?)re"};
// Case is kept here, unlike in wordTokens, because hasBadSentenceStart looks at capitals.
const platform::BuiltinRegex kWordPattern{uR"re([A-Za-z0-9][A-Za-z0-9'’]*)re"};

struct VariantText {
  Variant variant;
  std::u16string_view title;
  std::u16string_view explanation;
};

// The array order is the offering order: when two variants read the same, the earlier one is kept.
constexpr std::array<VariantText, 3> kVariants{{
    {Variant::light, u"Light split", u"One structural split, staying closest to the original sentence."},
    {Variant::clear, u"Clear split", u"A cleaner split at the main focus changes."},
    {Variant::breathier, u"Breathier split", u"More breathing room for pressure, blocking, or action load."},
}};

constexpr std::array<std::u16string_view, 9> kLabelTalkPhrases{
    u" was the name on ", u"which name belonged", u"title quote",     u"product name",     u"ui label",
    u"toolbar label",     u"sidebar label",       u"code identifier", u"not simplified"};

constexpr std::array<std::u16string_view, 6> kSuspiciousFragments{u"and Now.",         u"Now She",
                                                                  u"Now The",          u"Somehow Twisted",
                                                                  u"The was",          u"get. Her iPad"};

// Strict mode accepts a signal of any kind; the other modes count just the kinds listed here.
bool isStrongSignalKind(ClaritySignalKind kind) {
  switch (kind) {
    case ClaritySignalKind::actionChain:
    case ClaritySignalKind::physicalBlocking:
    case ClaritySignalKind::pressureCompression:
    case ClaritySignalKind::directionDrift:
    case ClaritySignalKind::subjectDrift:
    case ClaritySignalKind::objectOverload: return true;
    default: return false;
  }
}

const ReviewWordSet& untangleStopWords() {
  static const ReviewWordSet words{
      u"a",     u"an",    u"the",  u"and",  u"or",    u"but",  u"while", u"then",  u"now",  u"also",  u"because",
      u"as",    u"at",    u"to",   u"of",   u"in",    u"on",   u"for",   u"from",  u"with", u"by",    u"into",
      u"over",  u"under", u"through", u"that", u"this", u"it",  u"was",   u"were",  u"is",   u"are",   u"be",
      u"been",  u"had",   u"has",  u"have", u"he",    u"she",  u"him",   u"her",   u"his",  u"they",  u"them",
      u"their", u"all",   u"still", u"just", u"so",   u"up",   u"down",  u"out"};
  return words;
}

const ReviewWordSet& carryVerbs() {
  static const ReviewWordSet words{u"carry",   u"carrying", u"carried", u"holding", u"held",   u"balancing",
                                   u"balance", u"juggling", u"grabbed", u"dragged", u"packed", u"lifting"};
  return words;
}

const ReviewWordSet& nounPhraseOpeners() {
  static const ReviewWordSet words{u"the", u"a", u"an", u"two", u"three", u"four"};
  return words;
}

const ReviewWordSet& subordinators() {
  static const ReviewWordSet words{u"while", u"because", u"as", u"when", u"before", u"after"};
  return words;
}

// Irregular pasts such as "went" or "fell" have to be listed; regular ones of five or more units
// are also recognised by their "ed" ending in hasVerbAfterFirstWord.
const ReviewWordSet& verbForms() {
  static const ReviewWordSet words{
      u"am",     u"are",    u"is",     u"was",   u"were",   u"be",     u"been",   u"being",  u"do",    u"does",
      u"did",    u"have",   u"has",    u"had",   u"go",     u"goes",   u"went",   u"come",   u"comes", u"came",
      u"look",   u"looks",  u"looked", u"move",  u"moves",  u"moved",  u"turn",   u"turns",  u"turned", u"feel",
      u"feels",  u"felt",   u"sound",  u"sounds", u"sounded", u"smell", u"smells", u"smelled", u"tilt", u"tilts",
      u"tilted", u"fall",   u"falls",  u"fell",  u"pop",    u"pops",   u"popped", u"burn",   u"burns", u"burned"};
  return words;
}

bool hasMatch(const platform::BuiltinRegex& pattern, std::u16string_view text) {
  return makeModelsRegularExpression(pattern).hasMatch(text);
}

// Blanks collapsed, blanks before "." and "," removed, trimmed, lower-cased: two splits with the
// same key read the same.
std::u16string splitKey(std::u16string_view text) { return platform::lowercased(tidiedSplit(text)); }

bool isDialogueOnly(std::u16string_view trimmed) {
  if (trimmed.empty() || (trimmed.front() != u'"' && trimmed.front() != u'\u201C')) return false;
  return makeModelsRegularExpression(kDialogueOnly).wholeMatch(trimmed).has_value();
}

}  // namespace

bool isLabelTalk(std::u16string_view text) {
  const std::u16string lowered = platform::lowercased(text);
  // A phrase from the list is not enough by itself: a text with "toolbar label" must also mention
  // "name" or "title" somewhere to count as label talk.
  if (!splits_text::containsPlain(lowered, u"name") && !splits_text::containsPlain(lowered, u"title")) return false;
  return std::any_of(kLabelTalkPhrases.begin(), kLabelTalkPhrases.end(),
                     [&](std::u16string_view phrase) { return splits_text::containsPlain(lowered, phrase); });
}

bool isEligible(std::u16string_view text, WritingReviewMode mode, const std::vector<ClaritySignal>& signals) {
  if (isLabelTalk(text)) return false;
  const std::vector<std::u16string> tokens = wordTokens(text);
  const auto words = static_cast<std::int64_t>(tokens.size());
  const auto strong = std::count_if(signals.begin(), signals.end(),
                                    [](const ClaritySignal& signal) { return isStrongSignalKind(signal.kind); });
  switch (mode) {
    case WritingReviewMode::strict:
      // From 26 words on, a text passes with a signal of any kind, or with none when "while" is
      // later followed by "and".
      if (words < 26) return false;
      if (!signals.empty()) return true;
      return hasMatch(kWhileAnd, text);
    case WritingReviewMode::naturalistic: return strong > 0 && words >= 32;
    case WritingReviewMode::voicePreservation:
      // There are two ways in: 34 words with a strong signal, or 16 words with at least two "and"
      // tokens and no signal needed. A 20-word sentence with two of them is therefore eligible.
      if (words >= 34 && strong > 0) return true;
      if (words <= 15) return false;
      return std::count(tokens.begin(), tokens.end(), u"and") >= 2;
  }
  return false;
}

bool hasBalancedQuotes(std::u16string_view text) {
  // Opening and closing straight marks look alike, so they can only be tested for an even count;
  // curly ones are compared by number, not by position.
  return splits_text::countUnit(text, u'"') % 2 == 0 &&
         splits_text::countUnit(text, u'\u201C') == splits_text::countUnit(text, u'\u201D');
}

bool isPastTenseForm(std::u16string_view word) { return asciiLowercased(word).ends_with(u"ed"); }

bool hasBadSentenceStart(std::u16string_view split) {
  if (std::any_of(kSuspiciousFragments.begin(), kSuspiciousFragments.end(),
                  [&](std::u16string_view fragment) { return splits_text::containsPlain(split, fragment); })) {
    return true;
  }
  const platform::Regex& words = makeModelsRegularExpression(kWordPattern);
  for (const std::u16string& piece : sentencePieces(split)) {
    const std::vector<std::u16string_view> found = splits_text::matchTexts(piece, words);
    if (found.size() < 2) continue;
    const std::u16string_view first = found[0];
    const std::u16string_view second = found[1];
    const std::u16string secondLowered = platform::lowercased(second);
    // Catches a capital stranded in mid-sentence, as in "Now The lamp fell" when "the" is in one
    // of the two lists. A second word missing from both, such as an unlisted name, passes.
    if ((first == u"Now" || first == u"Somehow") && second.front() >= u'A' && second.front() <= u'Z' &&
        (commonCapitalizedWords().contains(secondLowered) || sentenceOpenerWords().contains(secondLowered))) {
      return true;
    }
    if (first == u"The" && secondLowered == u"was") return true;
    if (platform::lowercased(first) == u"somehow" && isPastTenseForm(second)) return true;
  }
  return false;
}

bool hasVerbAfterFirstWord(const std::vector<std::u16string>& tokens) {
  // The first token is skipped, and min keeps the start within the vector when it is empty.
  return std::any_of(tokens.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(tokens.size())),
                     tokens.end(), [](const std::u16string& token) {
                       return verbForms().contains(token) || (token.size() >= 5 && token.ends_with(u"ed"));
                     });
}

bool isVerblessListFragment(std::u16string_view piece) {
  const std::vector<std::u16string> tokens = wordTokens(piece);
  if (tokens.size() < 4 || !nounPhraseOpeners().contains(tokens.front())) return false;
  // The piece is judged by what comes before its first subordinator, or whole when it has none.
  // "The bag and two boxes while she ran" has the lead "the bag and two boxes": five tokens, an
  // "and" and no verb, so it is a fragment.
  const auto subordinator = std::find_if(tokens.begin(), tokens.end(),
                                         [](const std::u16string& token) { return subordinators().contains(token); });
  const std::vector<std::u16string> lead(tokens.begin(), subordinator);
  return lead.size() >= 3 && std::find(lead.begin(), lead.end(), u"and") != lead.end() &&
         !hasVerbAfterFirstWord(lead);
}

bool leavesVerblessCarryFragment(std::u16string_view target, std::u16string_view split) {
  const std::vector<std::u16string> tokens = wordTokens(target);
  // The piece check runs just for targets with a carrying verb, where a cut between the verb and
  // its list of objects can strand the list.
  if (std::none_of(tokens.begin(), tokens.end(), [](const std::u16string& token) { return carryVerbs().contains(token); })) {
    return false;
  }
  const std::vector<std::u16string> pieces = sentencePieces(split);
  return std::any_of(pieces.begin(), pieces.end(), [](const std::u16string& piece) { return isVerblessListFragment(piece); });
}

std::vector<std::u16string> contentWords(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::u16string& token : wordTokens(text)) {
    if (token.size() >= 4 && !untangleStopWords().contains(token)) out.push_back(std::move(token));
  }
  return out;
}

bool keepsContentWords(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after) {
  // The views point into `after`, which must outlive the map. Counting makes this a multiset
  // match: a word used twice in the target needs two uses in the split.
  std::unordered_map<std::u16string_view, std::int64_t> available;
  for (const auto& word : after) ++available[word];
  // Under the 2 percent limit below, 49 words allow no loss (100 > 98) and 50 words allow one (100
  // <= 100).
  std::int64_t unmatched = 0;
  for (const auto& word : before) {
    auto found = available.find(word);
    if (found != available.end() && found->second > 0) {
      --found->second;
    } else {
      ++unmatched;
    }
  }
  // At most 2 percent unmatched, counted exactly.
  return unmatched == 0 || unmatched * 100 <= 2 * static_cast<std::int64_t>(before.size());
}

bool keepsContentOrder(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after) {
  std::size_t position = 0;
  std::int64_t found = 0;
  for (const auto& word : before) {
    // The search resumes after the last word found, and a missing word leaves the position alone.
    // For lamp, door, rain against door, lamp, rain: "lamp" is found at 1, "door" is not found
    // after it, and "rain" is found at 2. Two of three is below 98 percent, so the order counts as
    // lost.
    const auto at = std::find(after.begin() + static_cast<std::ptrdiff_t>(position), after.end(), word);
    if (at == after.end()) continue;
    ++found;
    position = static_cast<std::size_t>(at - after.begin()) + 1;
  }
  return found * 100 >= 98 * static_cast<std::int64_t>(before.size());
}

bool introducesNewWord(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after) {
  std::unordered_map<std::u16string_view, std::int64_t> counts;
  for (const auto& word : before) ++counts[word];
  for (const auto& word : after) {
    auto found = counts.find(word);
    if (found != counts.end() && found->second > 0) {
      --found->second;
      continue;
    }
    // The target's first content word may recur without limit, which lets a split repeat its
    // subject; another word may be used no more often than the target uses it.
    if (!before.empty() && word == before.front()) continue;
    return true;
  }
  return false;
}

bool accepts(std::u16string_view target, std::u16string_view split) {
  if (!hasBalancedQuotes(split)) return false;
  if (splits_text::containsPlain(split, u"  ")) return false;
  if (hasMatch(kPunctuationFault, split)) return false;
  if (hasBadSentenceStart(split)) return false;
  // Splitting at "while also" can leave a new sentence such as "She was also", so that pairing is
  // refused.
  if (hasMatch(kWhileAlso, target) && hasMatch(kAlsoEcho, split)) return false;
  if (hasMatch(kNowThenStart, split) && hasMatch(kJoinedNowThen, target)) return false;
  if (leavesVerblessCarryFragment(target, split)) return false;
  const std::vector<std::u16string> pieces = sentencePieces(split);
  if (pieces.size() < 2 ||
      std::any_of(pieces.begin(), pieces.end(), [](const std::u16string& piece) { return wordTokens(piece).size() < 4; })) {
    return false;
  }
  const std::vector<std::u16string> before = contentWords(target);
  const std::vector<std::u16string> after = contentWords(split);
  // With no content words the comparisons would hold trivially, so an empty list is refused first.
  return !before.empty() && keepsContentWords(before, after) && keepsContentOrder(before, after) &&
         !introducesNewWord(before, after);
}

std::vector<ClunkerSuggestion> suggestions(std::u16string_view text, WritingReviewMode mode,
                                           const std::vector<ClaritySignal>& claritySignals) {
  const std::u16string_view trimmed = review_text::trimmedBlanks(text);
  if (trimmed.empty() || trimmed.size() > kMaxTargetLength) return {};
  // Pieces end at every full stop, so "Mr. Hale left" counts as two and gets no suggestions.
  if (sentencePieces(trimmed).size() > 1) return {};
  if (isDialogueOnly(trimmed)) return {};
  if (!isEligible(trimmed, mode, claritySignals)) return {};

  const std::u16string targetKey = splitKey(text);
  std::unordered_set<std::u16string> usedKeys;
  std::vector<ClunkerSuggestion> out;
  const std::array<std::optional<std::u16string>, 3> splits = splitTexts(text);
  for (const VariantText& variant : kVariants) {
    // The enum value is the index into the result, so Variant and splitTexts must keep the same
    // order.
    const std::optional<std::u16string>& candidate = splits[static_cast<std::size_t>(variant.variant)];
    if (!candidate || !accepts(text, *candidate)) continue;
    std::u16string key = splitKey(*candidate);
    if (key == targetKey || !usedKeys.insert(std::move(key)).second) continue;
    ClunkerSuggestion suggestion;
    suggestion.id = u"untangle-" + std::u16string(variantName(variant.variant)) + u"-" +
                    review_text::decimal(reviewTextHash(*candidate));
    suggestion.title = variant.title;
    suggestion.replacement = *candidate;
    suggestion.explanation = variant.explanation;
    out.push_back(std::move(suggestion));
  }
  return out;
}

}  // namespace wrenloft::ClunkerUntangleEngine
