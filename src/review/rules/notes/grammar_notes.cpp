/*
 * Raises review signals for one sentence when its verb tenses clash or its pronouns could mean
 * several people. Fixed verb-pair patterns decide the tense signal; the pronoun signal comes from
 * fixed name-and-pronoun shapes or, failing those, from counting capitalised words beside a
 * pronoun. Words that belong to an oath are kept out of that count. Both signals are built by one
 * function and cover the whole sentence.
 */
#include "review/rules/notes/grammar_notes.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/notes/name_drift_scanning.h"
#include "review/rules/review_constants.h"
#include "review/rules/text/review_excerpt.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {

namespace {

using platform::BuiltinRegex;

constexpr std::u16string_view kTenseShiftTitle = u"Verb tense may shift inside this sentence.";
constexpr std::u16string_view kTenseShiftExplanation =
    u"Wrenloft will not rewrite this automatically; check whether both verbs belong in the same time frame.";
constexpr std::u16string_view kPronounBlurTitle = u"Pronouns may point to more than one person.";
constexpr std::u16string_view kPronounBlurExplanation =
    u"Naming one actor may make the sentence clearer if the reference feels muddy.";

// A word starts with an ASCII letter and may hold straight or curly apostrophes, so "Anna’s" is
// one word. An accented letter ends it.
const BuiltinRegex kGrammarWordPattern{uR"([A-Za-z][A-Za-z'’]*)"};

// Each pattern is one verb pair in one order: "walks" before "sat" matches, "sat" before "walks"
// does not. The first hit settles the matter, so the order of the patterns does not change the
// result.
const std::array<BuiltinRegex, 5> kTenseShiftPatterns{
    BuiltinRegex{uR"((?i)\bwalks\b.+\bsat\b)"}, BuiltinRegex{uR"((?i)\blooked\b.+\bsays\b)"},
    BuiltinRegex{uR"((?i)\bopened\b.+\bis\s+seeing\b)"}, BuiltinRegex{uR"((?i)\bstopped\b.+\bfreezes\b)"},
    BuiltinRegex{uR"((?i)\bwas\s+walking\b.+\bdrops\b)"}};

// The names go into the pattern unescaped, so each entry in the list must be valid as regex
// source.
std::u16string nameAlternation() {
  std::u16string names;
  for (std::u16string_view name : review_constants::kPronounBlurFirstNames) {
    if (!names.empty()) names += u'|';
    names += name;
  }
  return names;
}

// The pattern starts with a name as group 1 and then follows the shape, where each capital N
// stands for the whole list of names. With the names Ann and Tom, "(N)\s+that" becomes
// "(Ann|Tom)\s+that". A shape therefore cannot use a literal capital N, nor an escape such as \N.
std::u16string blurPattern(std::u16string_view shape) {
  const std::u16string n = nameAlternation();
  std::u16string pattern = uR"((?i)\b()" + n + u")";
  for (std::size_t at = 0; at < shape.size(); ++at) {
    if (shape[at] == u'N') {
      pattern += n;
    } else {
      pattern += shape[at];
    }
  }
  return pattern;
}

// The fourth shape needs only one name, with "his" and "he" after it. The others need two, but
// nothing requires these to differ.
const std::array<BuiltinRegex, 5> kPronounBlurPatterns{
    BuiltinRegex{blurPattern(uR"(\s+\w+\s+(N)\s+that\s+he\b)")},
    BuiltinRegex{blurPattern(uR"(\s+\w+\s+(N)\s+her\s+\w+\s+because\s+she\b)")},
    BuiltinRegex{blurPattern(uR"(\s+\w+\s+(N)\s+when\s+he\b)")},
    BuiltinRegex{blurPattern(uR"(\s+\w+\s+his\s+\w+\s+after\s+he\b)")},
    BuiltinRegex{blurPattern(uR"(\s+\w+\s+(N)\s+while\s+she\b)")}};

// The interjection shapes that do not depend on the word: a text holding one names no actor.
const std::array<BuiltinRegex, 4> kQuotedOathPatterns{
    BuiltinRegex{uR"((?i)["“]\s*)" + std::u16string(review_constants::kOathFirstName) +
                 uR"(\s+christ\s*[,!?.])"},
    BuiltinRegex{uR"((?i)["“]\s*oh\s+god\s*[,!?.])"}, BuiltinRegex{uR"((?i)["“]\s*dear\s+god\s*[,!?.])"},
    BuiltinRegex{uR"((?i)["“]\s*for\s+christ'?s\s+sake\s*[,!?.])"}};

// The oath must follow an opening or straight double quote and end in punctuation, so “Oh God, no”
// counts and a plain "oh god" in narration does not.
bool holdsQuotedOath(std::u16string_view text) {
  for (const BuiltinRegex& pattern : kQuotedOathPatterns) {
    if (pattern->hasMatch(text)) return true;
  }
  return false;
}

// The two word-shaped interjection patterns, compiled per word; a failure counts as no match.
bool isInterjectionInWordShape(std::u16string_view word, std::u16string_view text) {
  // The word is escaped so that it is matched literally. The first pattern finds it before
  // "christ" or "sake", the second after "oh", "dear" or "for" and one blank. Both search the
  // whole text, so one such place answers for the word wherever it stands.
  const std::u16string w = platform::Regex::escapedPattern(word);
  for (const std::u16string& pattern :
       {uR"((?i)\b)" + w + uR"(\b(?=\s+(?:christ|sake)\b))", uR"((?i)(?<=\b(?:oh|dear|for)\s))" + w + uR"(\b)"}) {
    if (const auto regex = platform::Regex::tryCompile(pattern)) {
      if (regex->hasMatch(text)) return true;
    }
  }
  return false;
}

bool isBlurPronoun(std::u16string_view lower) {
  return lower == u"he" || lower == u"him" || lower == u"his" || lower == u"she" || lower == u"her";
}

ClaritySignal grammarSignal(ClaritySignalKind kind, std::u16string_view text, std::int64_t base) {
  // Whatever kind is not tenseShift gets the pronoun id and wording, so a third kind would need
  // its own branch here.
  const bool tense = kind == ClaritySignalKind::tenseShift;
  ClaritySignal signal;
  // The id joins the kind, the offset and a hash of the text, so the same sentence at two offsets
  // gets two ids, and editing or moving it changes its id.
  signal.id = std::u16string(tense ? u"grammar-tenseShift-" : u"grammar-pronounBlur-") + review_text::decimal(base) +
              u"-" + review_text::decimal(reviewTextHash(text));
  signal.kind = kind;
  signal.severity = ClaritySignalSeverity::worthALook;
  signal.targetRange = {base, review_text::textLength(text)};
  signal.excerpt = reviewExcerpt(text);
  signal.title = std::u16string(tense ? kTenseShiftTitle : kPronounBlurTitle);
  signal.explanation = std::u16string(tense ? kTenseShiftExplanation : kPronounBlurExplanation);
  return signal;
}

}  // namespace

bool isInterjectionWord(std::u16string_view word, std::u16string_view text) {
  // The first half ignores the word: one quoted oath makes the answer true for every word asked
  // about in that text.
  return holdsQuotedOath(text) || isInterjectionInWordShape(word, text);
}

bool hasPronounBlurCast(std::u16string_view text) {
  // A quoted oath anywhere drops every actor, so the word-free shapes are asked once for the text
  // and the word shapes once for each distinct word.
  if (holdsQuotedOath(text)) return false;
  std::unordered_set<std::u16string> actors;
  std::unordered_map<std::u16string, bool> interjections;
  bool hasPronoun = false;
  kGrammarWordPattern->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const std::u16string_view word = text.substr(static_cast<std::size_t>(match.range().location),
                                                 static_cast<std::size_t>(match.range().length));
    const std::u16string lower = review_text::lowercased(word);
    if (isBlurPronoun(lower)) hasPronoun = true;
    // An actor needs at least four units, a capital first letter and some lowercase: "Anna"
    // counts, while "Tom" and "ANNA" do not.
    if (word.size() > 3 && startsWithUppercase(word) && word != review_text::uppercased(word)) {
      auto [entry, isNew] = interjections.try_emplace(std::u16string(word), false);
      if (isNew) entry->second = isInterjectionInWordShape(word, text);
      // Actors are kept in lowercase in a set, so a name used three times still counts once.
      if (!entry->second) actors.insert(lower);
    }
    return true;
  });
  return hasPronoun && actors.size() >= 2;
}

std::vector<ClaritySignal> grammarNotes(std::u16string_view text, std::int64_t base, WritingReviewMode mode) {
  std::vector<ClaritySignal> signals;
  if (text.empty()) return signals;
  for (const BuiltinRegex& pattern : kTenseShiftPatterns) {
    if (pattern->hasMatch(text)) {
      signals.push_back(grammarSignal(ClaritySignalKind::tenseShift, text, base));
      break;
    }
  }
  bool blur = false;
  for (const BuiltinRegex& pattern : kPronounBlurPatterns) {
    if (pattern->hasMatch(text)) {
      blur = true;
      break;
    }
  }
  // The word count runs only when no fixed shape matched, and either way at most one pronoun
  // signal is added. Tense comes first, so a cut by the limit would fall on the pronoun signal.
  if (blur || hasPronounBlurCast(text)) signals.push_back(grammarSignal(ClaritySignalKind::pronounBlur, text, base));
  const std::size_t limit = mode == WritingReviewMode::strict ? 3 : 2;
  if (signals.size() > limit) signals.resize(limit);
  return signals;
}

}  // namespace wrenloft::ProofreadEngine
