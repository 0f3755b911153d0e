/*
 * Finds semicolons that should be commas or go away, and missing commas after a sentence's opening
 * clause or transition word. The two note builders take one sentence `s` together with the whole
 * `text`: matching works on offsets in `s`, and the sentence's location is added to them because
 * the excerpt is cut from `text`. `sentenceRange` must therefore be where `s` stands in `text`.
 * The semicolon rule judges each semicolon on its own, while the opener rule tries the clause
 * patterns first, turns to the transition words only if neither matches, and gives at most one
 * note.
 */
#include "review/flow/flow_comma_rules.h"

#include <algorithm>

#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "review/flow/flow_words.h"

namespace wrenloft {

// Group 1 is the opener, group 2 the clause body and group 3 the main clause's subject. The lazy
// body stops at the nearest subject, but not before 8 units, which steps over a pronoun right
// after the opener: in "When it rains we stay" the body is " it rains" and the subject "we".
// `(?-i:…)` restores case, so only a capitalised word passes as a name.
const platform::BuiltinRegex introductoryClausePattern{
    u"(?i)^(after|before|when|while|if|because|although|though|once|until|since)\\b([^,\\n]{8,100}?)\\s+"
    u"(i|he|she|they|we|you|it|(?:the|a|an)\\s+[a-z]+|(?-i:[A-Z][a-z]+))\\b"};
// Same groups, but the body is greedy, so the subject is the last one that fits within 100 units.
const platform::BuiltinRegex everyTimeClausePattern{
    u"(?i)^(every time)\\b([^,\\n]{8,100})\\s+(i|he|she|they|we|you|it|(?:the|a|an)\\s+[a-z]+|(?-i:[A-Z][a-z]+))\\b"};
// White space must follow the word, so a sentence that already reads "However, …" does not match.
const platform::BuiltinRegex transitionOpenerPattern{
    u"(?i)^(however|meanwhile|instead|still|finally|eventually|later|then|now)\\s+"};

bool mayOpenWithOpenerWord(char16_t first) {
  // A surrogate half cannot be judged alone, so it is let through to the patterns.
  if (first >= 0x80) return platform::isLetter(first) || (first >= 0xD800 && first <= 0xDFFF);
  const char16_t lower = first >= u'A' && first <= u'Z' ? static_cast<char16_t>(first - u'A' + u'a') : first;
  // These are the first letters of the words in the three patterns; a new opener with another
  // first letter has to be added here or its pattern is never tried.
  return std::u16string_view(u"abefhilmnostuw").find(lower) != std::u16string_view::npos;
}

namespace {

constexpr std::u16string_view kSemicolonComma = u"Semicolon followed by comma; remove the semicolon.";
constexpr std::u16string_view kSemicolonJoin = u"A comma fits better before this coordinating join.";
constexpr std::u16string_view kSemicolonFragment =
    u"The words after the semicolon do not read like a complete sentence.";
constexpr std::u16string_view kIntroClause =
    u"Possible introductory clause; a comma may help separate the setup from the main sentence.";
constexpr std::u16string_view kKeptCapital =
    u"Mechanical intro cleanup; the next word looks like it kept sentence-start capitalization.";
constexpr std::u16string_view kIntroWord = u"Possible introductory word; a comma may fit after it.";

SentenceStructureNote note(std::u16string_view text, SentenceStructureCategory category,
                           SentenceStructureConfidence confidence, SentenceStructureAction action,
                           std::int64_t location, std::int64_t length, std::u16string_view explanation) {
  return {category, confidence, action, {location, length}, flowExcerpt(text, location, length),
          std::u16string(explanation)};
}

bool isSpace(char16_t c) { return platform::isWhitespaceOrNewline(c); }

// A capitalised word right after a preposition is its object ("When they came to Mr. Jack's
// photograph"), not the subject of the main clause.
bool followsPreposition(std::u16string_view s, std::int64_t location) {
  static const ReviewWordSet prepositions{u"about", u"at",   u"by",   u"for",  u"from", u"in",
                                          u"into",  u"of",   u"on",   u"onto", u"to",   u"toward",
                                          u"towards", u"with"};
  const auto before = flowWords(s.substr(0, static_cast<std::size_t>(location)));
  return !before.empty() && prepositions.contains(before.back());
}

std::u16string_view slice(std::u16string_view text, platform::Range16 r) {
  return text.substr(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length));
}

// "They did; though contemptuous, they were still polite.": after the comma that closes the
// subordinate opener comes a main clause, so the words after the semicolon make a sentence.
bool opensIntoMainClause(std::u16string_view afterSemicolon) {
  const std::u16string_view clause = afterSemicolon.substr(0, afterSemicolon.find(u';'));
  const std::size_t comma = clause.find(u',');
  if (comma == std::u16string_view::npos) return false;
  const std::u16string_view rest = clause.substr(comma + 1);
  return startsWithSubject(rest) && hasFiniteVerb(flowWords(rest), true);
}

}  // namespace

std::vector<SentenceStructureNote> semicolonNotes(WritingReviewMode mode, std::u16string_view text,
                                                  std::u16string_view s, platform::Range16 sentenceRange) {
  std::vector<SentenceStructureNote> notes;
  const std::int64_t L = sentenceRange.location;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u';') continue;
    const std::int64_t at = L + static_cast<std::int64_t>(i);
    std::size_t next = i + 1;
    while (next < s.size() && isSpace(s[next])) ++next;
    // Only the semicolon is deleted and the comma after it stays, so "late;, and" becomes "late,
    // and".
    if (next < s.size() && s[next] == u',') {
      notes.push_back(note(text, SentenceStructureCategory::badSemicolon, SentenceStructureConfidence::high,
                           SentenceStructureAction::delete_, at, 1, kSemicolonComma));
      continue;
    }
    const std::u16string_view after = clauseAfter(static_cast<std::int64_t>(i), s);
    const auto words = flowWords(after);
    if (words.empty()) continue;
    const std::u16string lower = platform::lowercased(after);
    // These openers are left alone whatever follows. The closing blank keeps "that isn't" out of
    // the exemption.
    if (lower.starts_with(u"that is ") || lower.starts_with(u"that was ") || lower.starts_with(u"this is ") ||
        lower.starts_with(u"this was "))
      continue;
    const std::u16string& join = words[0];
    // A join leaves the loop body below whether or not a note was made, so the fragment rule never
    // sees it.
    if (join == u"and" || join == u"but" || join == u"or" || join == u"so" || join == u"yet") {
      // The join is the first word, so it starts the clause: drop as many units as it has.
      const std::u16string_view rest =
          platform::trimmedWhitespaceAndNewlines(after.substr(std::min(after.size(), join.size())));
      const ClauseProfile profile = clauseProfile(rest);
      // Strict mode accepts a clause scoring 3; the other modes want 4. A rest accepted by
      // `subordinateOpenerHasMainClause` needs no score.
      const int threshold = mode == WritingReviewMode::strict ? 3 : 4;
      if ((startsWithSubject(rest) && !profile.label && profile.score >= threshold) ||
          subordinateOpenerHasMainClause(rest)) {
        notes.push_back(note(text, SentenceStructureCategory::badSemicolon, SentenceStructureConfidence::high,
                             SentenceStructureAction::comma, at, 1, kSemicolonJoin));
      }
      continue;
    }
    if (startsWithSubordinateOpener(words) && !opensIntoMainClause(s.substr(i + 1))) {
      notes.push_back(note(text, SentenceStructureCategory::badSemicolon, SentenceStructureConfidence::high,
                           SentenceStructureAction::delete_, at, 1, kSemicolonFragment));
    }
  }
  return notes;
}

bool onlyWhitespaceBetween(std::int64_t position, std::int64_t location, std::int64_t length,
                           std::u16string_view text) {
  const std::int64_t from = location + length;
  // Touching or overlapping spans have nothing between them and count as false. In "When  she" the
  // span (0, 4) and position 6 leave two blanks, which gives true.
  if (from >= position) return false;
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  const std::int64_t a = std::clamp<std::int64_t>(from, 0, n);
  const std::int64_t b = std::clamp<std::int64_t>(position, a, n);
  return platform::isBlank(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
}

std::int64_t introCommaPosition(std::int64_t location, std::int64_t length, std::u16string_view s) {
  const std::int64_t n = static_cast<std::int64_t>(s.size());
  location = std::clamp<std::int64_t>(location, 0, n);
  length = std::clamp<std::int64_t>(length, 0, n - location);
  const std::u16string phrase = platform::lowercased(s.substr(static_cast<std::size_t>(location),
                                                              static_cast<std::size_t>(length)));
  if (phrase.starts_with(u"the ") || phrase.starts_with(u"a ") || phrase.starts_with(u"an ")) {
    const auto before = flowWords(s.substr(0, static_cast<std::size_t>(location)));
    // An article phrase right after one of these verbs is taken as its object, so the comma goes
    // behind the phrase. With "opened" among them, "When she opened the door he left" has the
    // phrase at 16 with length 8 and the comma at 24.
    if (!before.empty() && flow::objectVerbWords().contains(before.back())) return location + length;
  }
  // Otherwise the comma goes before the subject, and stepping back over blanks puts it against the
  // previous word: in "When the rain finally stopped we left" the subject starts at 30 and the
  // comma goes in at 29.
  std::int64_t i = location;
  while (i > 0 && isSpace(s[static_cast<std::size_t>(i - 1)])) --i;
  return i;
}

bool hasCommaAheadInClause(std::int64_t c, std::u16string_view s) {
  const std::int64_t n = static_cast<std::int64_t>(s.size());
  if (c < 0 || c >= n) return false;
  const std::u16string_view window = s.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(std::min<std::int64_t>(n - c, 90)));
  const auto comma = window.find(u',');
  if (comma == std::u16string_view::npos) return false;
  // Looking at the first comma is enough: a sentence end before it also stands before any later
  // one.
  return window.substr(0, comma).find_first_of(u".?!") == std::u16string_view::npos;
}

bool transitionKeptCapital(std::u16string_view word, platform::Range16 match, std::u16string_view s) {
  if (!flow::temporalTransitionWords().contains(word)) return false;
  std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(match.end(), 0, static_cast<std::int64_t>(s.size())));
  while (i < s.size() && isSpace(s[i])) ++i;
  if (i >= s.size() || s[i] < u'A' || s[i] > u'Z') return false;
  std::size_t end = i;
  while (end < s.size() && ((s[end] >= u'A' && s[end] <= u'Z') || (s[end] >= u'a' && s[end] <= u'z'))) ++end;
  const std::u16string_view next = s.substr(i, end - i);
  const std::u16string lower = platform::asciiLowercased(next);
  // Three tests in turn: a known subject starter counts, so does a word in capitals of two or more
  // letters, and otherwise the capital counts unless the word is in `clauseStarterWords`. The
  // length check keeps a lone "A" from passing as all capitals.
  if (flow::subjectStarterWords().contains(lower)) return true;
  if (next.size() >= 2 && flow::isAllUppercase(next)) return true;
  return !flow::clauseStarterWords().contains(lower);
}

std::vector<SentenceStructureNote> introductoryCommaNotes(WritingReviewMode mode, std::u16string_view text,
                                                          std::u16string_view s, platform::Range16 sentenceRange) {
  const std::int64_t L = sentenceRange.location;
  if (s.empty() || !mayOpenWithOpenerWord(s.front())) return {};
  if (platform::lowercased(s).starts_with(u"because of course ")) return {};
  // The order of the two patterns does not matter, as no sentence can open with both. Once either
  // matches, the clause rule decides alone and the transition words are not tried.
  auto match = everyTimeClausePattern->firstMatch(s);
  if (!match) match = introductoryClausePattern->firstMatch(s);
  if (match) {
    const platform::Range16 opener = match->group(1).value_or(platform::Range16{});
    const platform::Range16 subject = match->group(3).value_or(platform::Range16{});
    // Group 2 may consist of blanks alone, and then the subject belongs to the opener's own
    // clause.
    if (onlyWhitespaceBetween(subject.location, opener.location, opener.length, s)) return {};
    if (followsPreposition(s, subject.location)) return {};
    const std::int64_t c = introCommaPosition(subject.location, subject.length, s);
    // `c` can equal the sentence length when the phrase ends the sentence, so the bound comes
    // before the index.
    if (c >= 0 && c < static_cast<std::int64_t>(s.size()) && s[static_cast<std::size_t>(c)] == u',') return {};
    if (hasCommaAheadInClause(c, s)) return {};
    const bool subordinator = flow::subordinatorOpenerWords().contains(platform::lowercased(slice(s, opener)));
    return {note(text, SentenceStructureCategory::missingComma,
                 subordinator ? SentenceStructureConfidence::high : SentenceStructureConfidence::medium,
                 SentenceStructureAction::comma, L + c, 0, kIntroClause)};
  }
  const auto transition = transitionOpenerPattern->firstMatch(s);
  if (!transition) return {};
  const platform::Range16 wordRange = transition->group(1).value_or(platform::Range16{});
  const std::u16string word = platform::lowercased(slice(s, wordRange));
  const bool keptCapital = transitionKeptCapital(word, transition->range(), s);
  const std::size_t wordCount = flowWords(s).size();
  const bool listed = flow::transitionWords().contains(word);
  // "Then" is reported only when the next word kept its capital.
  if (word == u"then" && !keptCapital) return {};
  if (mode == WritingReviewMode::voicePreservation && listed && !keptCapital) return {};
  // Words in the transition list need a long enough sentence: at nine words strict mode reports
  // one and naturalistic mode does not. A kept capital, or a word outside the list, skips this
  // test.
  if (!keptCapital && listed) {
    if (mode == WritingReviewMode::strict && wordCount < 8) return {};
    if (mode == WritingReviewMode::naturalistic && wordCount < 10) return {};
  }
  // Right after the word: with two blanks after it, the last blank would split them around the comma.
  const std::int64_t p = L + wordRange.end();
  if (keptCapital) {
    return {note(text, SentenceStructureCategory::missingComma, SentenceStructureConfidence::high,
                 SentenceStructureAction::comma, p, 0, kKeptCapital)};
  }
  return {note(text, SentenceStructureCategory::missingComma,
               listed ? SentenceStructureConfidence::low : SentenceStructureConfidence::medium,
               SentenceStructureAction::comma, p, 0, kIntroWord)};
}

}  // namespace wrenloft
