/*
 * Turns a text into word lists, counts and a flag. The Metrics constructor drives it all: one
 * regex pass fills originalWords and words in step, and the later figures are computed from those
 * lists, so the pass has to come first. The lexicon counts read the lower-case list because the
 * sets hold lower-case words; the actor count reads the original spelling, since a capital marks a
 * name.
 */
#include "review/rules/clarity/clarity_metrics.h"

#include <unicode/uchar.h>

#include <unordered_map>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/clarity/clarity_lexicons.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

// A word starts with a letter, so an opening quote stays out, but later apostrophes, straight or
// curly, stay in: "don't" is one word. A hyphen ends a word, so "half-open" gives two.
const platform::BuiltinRegex kWordPattern{uR"([A-Za-zÀ-ÖØ-öø-ÿ][A-Za-zÀ-ÖØ-öø-ÿ'’]*)"};

// Words hold only Latin-1 letters and apostrophes, whose Unicode lower-case mapping is one unit
// each (A–Z, À–Ö and Ø–Þ move up by 0x20), so no general case mapper is needed per word.
std::u16string latin1Lowercased(std::u16string_view word) {
  std::u16string lowered(word);
  for (char16_t& unit : lowered) {
    // 0xD7 lies among the capitals but is the multiplication sign, so it is left alone; É (0xC9)
    // becomes é (0xE9).
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)) {
      unit = static_cast<char16_t>(unit + 0x20);
    }
  }
  return lowered;
}

bool isUppercaseUnit(char16_t unit) { return u_isUUppercase(unit) != 0; }

int countIn(const std::vector<std::u16string>& words, const ReviewWordSet& set) {
  int count = 0;
  for (const std::u16string& word : words) count += set.contains(word) ? 1 : 0;
  return count;
}

std::u16string_view pronounGroup(std::u16string_view pronoun) {
  if (pronoun == u"he" || pronoun == u"him" || pronoun == u"his") return u"he";
  if (pronoun == u"she" || pronoun == u"her" || pronoun == u"hers") return u"she";
  return pronoun;
}

}  // namespace

Metrics::Metrics(std::u16string_view text) {
  kWordPattern->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const platform::Range16 range = match.range();
    const std::u16string_view word = text.substr(range.location, range.length);
    originalWords.emplace_back(word);
    words.push_back(latin1Lowercased(word));
    return true;
  });
  wordCount = static_cast<int>(words.size());
  actionCount = countIn(words, actionWords());
  physicalActionCount = countIn(words, physicalActionWords());
  connectorCount = countIn(words, connectorWords());
  pressureCount = countIn(words, pressureWords());
  bodyCount = countIn(words, bodyWords());
  spatialCount = countIn(words, spatialWords());
  modifierCount = countIn(words, modifierWords());
  softenerCount = countIn(words, softenerWords());
  objectCount = countObjects(words);
  // Added to rather than assigned, so the member has to start at zero; the same holds for
  // participleCount.
  for (const std::u16string& word : words) andCount += word == u"and" ? 1 : 0;
  distinctActorCount = static_cast<int>(distinctActors(originalWords).size());

  std::vector<std::u16string> pronouns;
  for (const std::u16string& word : words) {
    if (pronounWords().contains(word)) pronouns.push_back(word);
  }
  pronounCount = static_cast<int>(pronouns.size());
  pronounSwitches = countPronounSwitches(pronouns);

  for (const std::u16string& word : words) {
    if (word.size() >= 6 && word.ends_with(u"ing") && !participleExceptions().contains(word)) {
      ++participleCount;
    }
  }
  repeatedConceptCount = countRepeatedConcepts(words);
  hasLateDirectionTurn = detectLateDirectionTurn(words);
}

// Adds two tallies: listed objects, and words of four or more letters after a determiner. "the
// lantern" gives 1 by the second; "the phone" gives 2, one from each; "the move" gives 0, as
// "move" is an action word.
int countObjects(const std::vector<std::u16string>& words) {
  int count = countIn(words, objectWords());
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const std::u16string& next = words[i + 1];
    if (objectDeterminers().contains(words[i]) && next.size() > 3 &&
        !connectorWords().contains(next) && !actionWords().contains(next) &&
        !pronounWords().contains(next)) {
      ++count;
    }
  }
  return count;
}

// Needs the original spelling. At index 0 a capital may only mark the sentence start, so four
// letters are required there: "Sam" is refused at index 0 and accepted later, "Anna" is accepted
// at both.
bool isActorName(std::u16string_view word, std::size_t index) {
  if (word.empty() || !isUppercaseUnit(word.front())) return false;
  bool allUppercase = true;
  for (char16_t unit : word) allUppercase = allUppercase && isUppercaseUnit(unit);
  if (allUppercase) return false;
  if (actorStopWords().contains(latin1Lowercased(word))) return false;
  return index > 0 || word.size() >= 4;
}

// Lower-casing merges repeats: "Anna gave her phone to Sam" gives anna, her and sam, so 3.
std::unordered_set<std::u16string> distinctActors(const std::vector<std::u16string>& originalWords) {
  std::unordered_set<std::u16string> actors;
  for (size_t i = 0; i < originalWords.size(); ++i) {
    std::u16string lowered = latin1Lowercased(originalWords[i]);
    if (pronounWords().contains(lowered) || isActorName(originalWords[i], i)) {
      actors.insert(std::move(lowered));
    }
  }
  return actors;
}

// Compares neighbours by group, so "he, his, she, her" gives one switch.
int countPronounSwitches(const std::vector<std::u16string>& pronouns) {
  if (pronouns.size() < 2) return 0;
  int switches = 0;
  for (size_t i = 1; i < pronouns.size(); ++i) {
    if (pronounGroup(pronouns[i]) != pronounGroup(pronouns[i - 1])) ++switches;
  }
  return switches;
}

int countRepeatedConcepts(const std::vector<std::u16string>& words) {
  // The keys are views into words, which must stay unchanged while the tally is in use.
  std::unordered_map<std::u16string_view, int> tally;
  int repeated = 0;
  for (const std::u16string& word : words) {
    if (word.size() < 4 || conceptStopWords().contains(word)) continue;
    // Counted the moment a word reaches its second occurrence, so each word counts once.
    if (++tally[word] == 2) ++repeated;
  }
  return repeated;
}

bool detectLateDirectionTurn(const std::vector<std::u16string>& words) {
  const size_t n = words.size();
  // Thirty words also keep the 12-word opening in range and clear of the second half: with n = 30
  // the action has to be at 0 to 11 and the turn at 15 to 29.
  if (n < 30) return false;
  bool opensOnAction = false;
  for (size_t i = 0; i < 12; ++i) opensOnAction = opensOnAction || actionWords().contains(words[i]);
  if (!opensOnAction) return false;
  for (size_t i = n / 2; i < n; ++i) {
    if (lateTurnWords().contains(words[i])) return true;
  }
  return false;
}

}  // namespace wrenloft::ClaritySignalEngine
