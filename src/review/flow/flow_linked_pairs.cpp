/*
 * Finds neighbouring sentences that a semicolon could join and puts a note at the end of the
 * first. linkedSentencePairNotes walks the sentences pair by pair and drops pairs by distance,
 * clause profile and opening word. linkedPairConfidence then looks for a reason to link the two,
 * and without one there is no note. Last, isLinkedPairException can still reject the pair through
 * a long list of patterns and word tests. Most of these tests share SentenceWords, the split of a
 * sentence into raw and normalized words, which is carried over from one pair to the next.
 */
#include "review/flow/flow_linked_pairs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "review/flow/flow_words.h"
#include "review/rules/review_constants.h"

namespace wrenloft {

namespace {

constexpr std::u16string_view kLinkedExplanation = u"Possible linked sentence pair; read it as rhythm, not a correction.";

// A capitalized word and up to four more words in any case, then "was the" and one of the listed
// nouns. The pattern is anchored at both ends, so it needs trimmed text, and the rest of the
// sentence may hold at most 100 characters.
const platform::BuiltinRegex kProductDefinitionPattern{
    u"^[A-Z][\\p{L}’'-]*(?:\\s+[\\p{L}’'-]+){0,4}\\s+was\\s+the\\s+(?:product\\s+name|object(?:\\s+in\\s+the\\s+photo)?|"
    u"category|dropdown\\s+category)\\b[^.?!]{0,100}[.?!]?$"};
// The search runs on the lowercased pair, so the [A-Z] branch can match only with the
// case-insensitive option.
const platform::BuiltinRegex kMovedPattern{u"\\bmoved\\s+(?:the\\s+\\w+|[A-Z][a-z]+)\\b", {.caseInsensitive = true}};
const platform::BuiltinRegex kDoorLetterPattern{u"\\bdoor\\s+[a-z]\\b"};
// Either three or more parts joined by dots, as in "draft.final.old", or a single name with a
// listed extension, as in "notes.md". The constant is spliced in as the last alternative of the
// group, so it is read as regex text.
const platform::BuiltinRegex kFileNamePattern{
    std::u16string(u"(?i)\\b[\\p{L}\\p{N}_-]+(?:\\.[\\p{L}\\p{N}_-]+){2,}\\b|\\b[\\p{L}\\p{N}_-]+\\."
                   u"(?:md|txt|rtf|docx|pdf|json|html|css|js|ts|") +
    std::u16string(review_constants::kSourceCodeFileExtension) + u")\\b"};
// Unlike in the product pattern, each word before "was" must be capitalized: "Mara Hale was the
// captain." matches, "Mara's brother was the captain." doesn't.
const platform::BuiltinRegex kNamedDefinitionPattern{
    u"^[A-Z][\\p{L}’'-]*(?:\\s+[A-Z][\\p{L}’'-]*){0,3}\\s+was\\s+(?:a|an|the)\\b[^.?!]{0,80}[.?!]?$"};
// Anchored only at the start, so anything may follow: "Draft Two came after the storm" matches on
// its first four words.
const platform::BuiltinRegex kOrderingPattern{
    u"^[A-Z][\\p{L}\\p{N}’'-]*(?:\\s+[A-Z][\\p{L}\\p{N}’'-]*){0,4}\\s+(?:was\\s+(?:first|created|called)|"
    u"came\\s+(?:next|after|before))\\b"};
const platform::BuiltinRegex kNotNamePattern{
    u"^[A-Z][\\p{L}\\p{N}’'-]*(?:\\s+[A-Z][\\p{L}\\p{N}’'-]*){0,3}\\s+was\\s+not\\s+[A-Z][\\p{L}\\p{N}’'-]*"
    u"(?:\\s+[A-Z][\\p{L}\\p{N}’'-]*){0,3}\\b"};
const platform::BuiltinRegex kButtonPressedPattern{
    u"^[A-Z][\\p{L}’'-]{1,30}\\s+pressed\\s+[A-Z][\\p{L}\\p{N}’'-]{1,30}\\b"};
const platform::BuiltinRegex kLabeledPattern{u"(?i)\\blabeled\\s+([A-Z][\\p{L}\\p{N}’'-]{1,30})\\b"};
// The name needs at least three characters: ", and Ben" matches, ", and Jo" doesn't.
const platform::BuiltinRegex kAndNamePattern{u",\\s+and\\s+[A-Z][\\p{L}’'-]{2,}\\b"};

using Words = std::vector<std::u16string>;

// The two lists run in step: words[i] is the normalized form of raw[i]. Capitals are tested on
// raw, equality mostly on words. raw holds views, so the text they look into must outlive the
// struct.
struct SentenceWords {
  std::vector<std::u16string_view> raw;
  Words words;
};

SentenceWords wordsOf(std::u16string_view text) {
  SentenceWords out;
  for (const auto& raw : flowRawWords(text)) {
    out.raw.push_back(raw.text);
    out.words.push_back(normalizedFlowWord(raw.text));
  }
  return out;
}

std::unordered_set<std::u16string> nameSet(const SentenceWords& s) {
  std::unordered_set<std::u16string> names;
  for (std::size_t i = 0; i < s.raw.size(); ++i) {
    // The word's position goes along with it, so the test can treat the sentence's first word
    // differently from later ones.
    if (isNameLikeWord(s.raw[i], static_cast<std::int64_t>(i))) names.insert(s.words[i]);
  }
  return names;
}

// Stop words and words under four UTF-16 units are left out of the first sentence's set only; that
// is enough, since a word of the second must be in that set to count. A sentence of more than 28
// words never shares one.
bool sharesContentWord(const SentenceWords& first, const SentenceWords& second) {
  if (first.words.size() > 28 || second.words.size() > 28) return false;
  const auto isStop = [](const std::u16string& w) {
    return flow::clauseStarterWords().contains(w) || flow::subjectWords().contains(w) ||
           flow::conjunctionWords().contains(w) || flow::commonVerbWords().contains(w);
  };
  std::unordered_set<std::u16string> content;
  for (const auto& w : first.words) {
    if (w.size() >= 4 && !isStop(w)) content.insert(w);
  }
  return std::ranges::any_of(second.words, [&](const auto& w) { return content.contains(w); });
}

// The first sentence must mention a button and "labeled" and hold two commas, and the second must
// open like "Mara pressed Start". When a label can be read from the first, the second must repeat
// it as a whole word, with the same case.
bool isButtonLabelPair(std::u16string_view first, std::u16string_view second) {
  const std::u16string_view f = platform::trimmedWhitespaceAndNewlines(first);
  const std::u16string_view s = platform::trimmedWhitespaceAndNewlines(second);
  const std::u16string lower = platform::lowercased(f);
  if (!flow::contains(lower, u"button") || !flow::contains(lower, u"labeled")) return false;
  if (std::ranges::count(f, u',') < 2) return false;
  if (!kButtonPressedPattern->hasMatch(s)) return false;
  const auto match = kLabeledPattern->firstMatch(f);
  // A quotation mark right after "labeled" keeps the label from being captured; the pair then
  // passes on its shape alone.
  if (!match || !match->group(1)) return true;
  const platform::Range16 g = *match->group(1);
  const std::u16string label(f.substr(static_cast<std::size_t>(g.location), static_cast<std::size_t>(g.length)));
  // The label may hold hyphens and apostrophes and is escaped so that it is matched literally.
  const auto pattern = platform::Regex::tryCompile(u"\\b" + platform::Regex::escapedPattern(label) + u"\\b");
  return pattern && pattern->hasMatch(s);
}

// Matches pairs such as "Room Seven was empty tonight" and "Room Nine was locked": same first
// word, same listed verb in third place, and capitals on the first two words of both. The second
// words aren't compared.
bool isParallelNamedSubjectPair(const SentenceWords& a, const SentenceWords& b) {
  if (a.raw.size() < 4 || b.raw.size() < 4 || a.words.size() < 4 || b.words.size() < 4) return false;
  if (a.words[0] != b.words[0] || a.words[2] != b.words[2]) return false;
  for (const SentenceWords* s : {&a, &b}) {
    if (!flow::startsUppercase(s->raw[0]) || !flow::startsUppercase(s->raw[1])) return false;
  }
  static constexpr std::array<std::u16string_view, 6> kVerbs{u"is", u"was", u"stays", u"opens", u"belongs", u"belonged"};
  return std::ranges::find(kVerbs, a.words[2]) != kVerbs.end();
}

bool hasSpeechOrDisplayVerb(std::u16string_view sentence) {
  // The added spaces let a verb at the very start or end of the sentence match.
  const std::u16string padded = u" " + platform::lowercased(sentence) + u" ";
  for (std::u16string_view verb : {u" said ", u" asked ", u" wrote ", u" read ", u" displayed ", u" told "}) {
    if (flow::contains(padded, verb)) return true;
  }
  return false;
}

// For "Mr Hale" the name is the second word, so two people with the same title don't count as one.
// A title with no capitalized word after it goes on to the ordinary test. The result is
// normalized, ready to compare with the other sentence's.
std::optional<std::u16string> leadingNameWord(const SentenceWords& s) {
  if (s.raw.empty() || !flow::startsUppercase(s.raw[0])) return std::nullopt;
  const std::u16string& first = s.words[0];
  if ((first == u"mr" || first == u"mrs" || first == u"ms" || first == u"dr") && s.raw.size() > 1 &&
      flow::startsUppercase(s.raw[1]))
    return s.words[1];
  if (flow::clauseStarterWords().contains(first)) return std::nullopt;
  return first;
}

// The first n normalized words must agree, and two of them must be capitalized in the second
// sentence. Both lengths are checked first, since the comparison reads n words from each.
bool sharesCapitalizedOpening(const SentenceWords& a, const SentenceWords& b, std::size_t n) {
  if (a.words.size() < n || b.words.size() < n) return false;
  if (!std::equal(a.words.begin(), a.words.begin() + static_cast<std::ptrdiff_t>(n), b.words.begin())) return false;
  const auto capitals = std::count_if(b.raw.begin(), b.raw.begin() + static_cast<std::ptrdiff_t>(n),
                                      [](std::u16string_view w) { return flow::startsUppercase(w); });
  return capitals >= 2;
}

bool isRepeatedActionPair(const SentenceWords& a, const SentenceWords& b) {
  if (a.words.size() < 2 || b.words.size() < 2 || a.words[0] != b.words[0]) return false;
  // "Mara looked up" followed by "Mara also sat down" passes: "also" stands in for a repeated
  // verb, and it is in the action list as well.
  if (a.words[1] != b.words[1] && b.words[1] != u"also") return false;
  if (!flow::startsUppercase(b.raw[0])) return false;
  static constexpr std::array<std::u16string_view, 15> kActions{
      u"also",    u"looked", u"checked", u"opened", u"closed", u"walked",  u"turned", u"stared",
      u"waited",  u"stood",  u"sat",     u"reached", u"grabbed", u"held", u"watched"};
  return std::ranges::find(kActions, b.words[1]) != kActions.end();
}

// The second sentence opens with a name from the first, and the first has a list ending in ", and"
// plus a name: "Ben brought Anna, Cole, and Dana." then "Ben waited."
bool isNameListFollowUp(std::u16string_view first, const SentenceWords& a, const SentenceWords& b) {
  const auto name = leadingNameWord(b);
  if (!name) return false;
  const bool named = std::ranges::any_of(a.raw, [&](std::u16string_view raw) { return platform::lowercased(raw) == *name; });
  return named && kAndNamePattern->hasMatch(first);
}

// The same capitalized first word with a different capitalized second word, as in "Door Seven" and
// "Door Nine". Unlike the parallel subject test, this asks for no particular verb.
bool isSiblingNamePair(const SentenceWords& a, const SentenceWords& b) {
  if (a.raw.size() < 2 || b.raw.size() < 2) return false;
  for (const SentenceWords* s : {&a, &b}) {
    if (!flow::startsUppercase(s->raw[0]) || !flow::startsUppercase(s->raw[1])) return false;
  }
  return platform::lowercased(a.raw[0]) == platform::lowercased(b.raw[0]) &&
         platform::lowercased(a.raw[1]) != platform::lowercased(b.raw[1]);
}

bool isSignOrDialogueRemark(std::u16string_view sentence) {
  const std::u16string lower = platform::lowercased(sentence);
  for (std::u16string_view phrase : {u"not dialogue", u"was dialogue", u"is dialogue", u" sign said ", u" label said ",
                                     u" display read ", u" button said "}) {
    if (flow::contains(lower, phrase)) return true;
  }
  return false;
}

// Runs of letters and apostrophes in the text (any other character separates them).
std::size_t letterRunCount(std::u16string_view text) {
  std::size_t runs = 0;
  bool inRun = false;
  for (char16_t c : text) {
    const bool part = platform::isLetter(c) || c == u'\'' || c == u'\u2019';
    if (part && !inRun) ++runs;
    inRun = part;
  }
  return runs;
}

// The first test that hits rejects the pair, and no test can overrule another, so their order
// affects only the cost. Anchored patterns get trimmed text, and phrases that may lie in either
// sentence are sought in the lowercased join of both.
bool isLinkedPairException(std::u16string_view first, std::u16string_view second, const SentenceWords& a,
                           const SentenceWords& b) {
  const std::u16string j = platform::lowercased(std::u16string(first) + u" " + std::u16string(second));
  for (std::u16string_view phrase : {u"semicolon", u"different people", u"separate characters", u"separate people",
                                     u"not a misspelling", u"dogs leash plus"}) {
    if (flow::contains(j, phrase)) return true;
  }
  const std::u16string_view ft = platform::trimmedWhitespaceAndNewlines(first);
  const std::u16string_view st = platform::trimmedWhitespaceAndNewlines(second);
  const auto eitherTrimmed = [&](const platform::BuiltinRegex& p) { return p->hasMatch(ft) || p->hasMatch(st); };
  if (eitherTrimmed(kProductDefinitionPattern)) return true;
  if (isButtonLabelPair(first, second)) return true;
  if (kMovedPattern->hasMatch(j)) return true;
  if (kDoorLetterPattern->hasMatch(j)) return true;
  if (kFileNamePattern->hasMatch(first) || kFileNamePattern->hasMatch(second)) return true;
  if (isParallelNamedSubjectPair(a, b)) return true;
  if (eitherTrimmed(kNamedDefinitionPattern)) return true;
  if (hasSpeechOrDisplayVerb(first) || hasSpeechOrDisplayVerb(second)) return true;
  if (eitherTrimmed(kOrderingPattern)) return true;
  if (eitherTrimmed(kNotNamePattern)) return true;
  const auto nameA = leadingNameWord(a);
  const auto nameB = leadingNameWord(b);
  // Both sentences must open with a name for this to hold; if either gives none, the later tests
  // decide.
  if (nameA && nameB && *nameA != *nameB) return true;
  // Neither length covers the other: "Anna and Ben" has its two capitals only within three words,
  // while "Mara Hale" may be followed by different third words.
  if (sharesCapitalizedOpening(a, b, 3) || sharesCapitalizedOpening(a, b, 2)) return true;
  if (isRepeatedActionPair(a, b)) return true;
  if (isNameListFollowUp(first, a, b)) return true;
  if (isSiblingNamePair(a, b)) return true;
  if (isSignOrDialogueRemark(first) || isSignOrDialogueRemark(second)) return true;
  const std::u16string secondLower = platform::lowercased(st);
  for (std::u16string_view opening : {u"i replied ", u"the narrator uses ", u"the title should ", u"the capitalized "}) {
    if (secondLower.starts_with(opening)) return true;
  }
  // Only pairs of 24 or more letter runs are tested for busy phrasing. A phrase counts once
  // however often it occurs, but " while also " contains " while " too, so it reaches two by
  // itself.
  if (letterRunCount(j) >= 24) {
    int busy = 0;
    for (std::u16string_view phrase : {u" while ", u" while also ", u" trying ", u" still ", u" somehow ", u" because ",
                                       u" and now ", u" kept ", u" physically ", u" every ", u" like "}) {
      if (flow::contains(j, phrase)) ++busy;
    }
    if (busy >= 2) return true;
  }
  return false;
}

}  // namespace

// Splits both sentences itself for callers that have no SentenceWords; linkedSentencePairNotes
// calls the longer overload with the words it already has.
bool isLinkedPairException(std::u16string_view first, std::u16string_view second) {
  return isLinkedPairException(first, second, wordsOf(first), wordsOf(second));
}

// Counts the spaces, tabs, newlines and double closing quotes at the end, so the caller can step
// back over them to the sentence's last mark. Other characters, such as a bracket or a single
// quote, stop the count.
std::int64_t trailingCloseCount(std::u16string_view sentence) {
  std::int64_t count = 0;
  for (auto it = sentence.rbegin(); it != sentence.rend(); ++it) {
    const char16_t c = *it;
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'"' && c != u'\u201D') break;
    ++count;
  }
  return count;
}

std::optional<SentenceStructureConfidence> linkedPairConfidence(WritingReviewMode mode, std::u16string_view first,
                                                                std::u16string_view second, bool sharesName) {
  // A shared name outranks the openers and gives high confidence in every mode.
  if (sharesName) return SentenceStructureConfidence::high;
  const SentenceWords b = wordsOf(second);
  const std::u16string opener = b.words.empty() ? std::u16string() : b.words[0];
  if (opener == u"but" || opener == u"yet" || opener == u"still") {
    return mode == WritingReviewMode::voicePreservation ? SentenceStructureConfidence::low
                                                        : SentenceStructureConfidence::medium;
  }
  // "This" or "that" alone is too little: the second sentence must also repeat a content word of
  // the first.
  if ((opener == u"this" || opener == u"that") && sharesContentWord(wordsOf(first), b)) {
    return mode == WritingReviewMode::strict ? SentenceStructureConfidence::medium : SentenceStructureConfidence::low;
  }
  return std::nullopt;
}

std::vector<SentenceStructureNote> linkedSentencePairNotes(WritingReviewMode mode, std::u16string_view text,
                                                           std::span<const ProseSentence> sentences) {
  std::vector<SentenceStructureNote> notes;
  // The lowest clause score both sentences must reach; strict mode accepts weaker clauses and so
  // reports more pairs.
  const int minimum = mode == WritingReviewMode::strict ? 3 : 4;
  // The words and clause profile of a pair's second sentence, kept for the next pair, whose first
  // sentence it is.
  struct Read {
    std::size_t sentence;
    SentenceWords words;
    ClauseProfile profile;
  };
  std::optional<Read> previous;
  for (std::size_t k = 0; k + 1 < sentences.size(); ++k) {
    const ProseSentence& first = sentences[k];
    const ProseSentence& second = sentences[k + 1];
    const std::int64_t gap = second.location - (first.location + first.length);
    // Sentences that overlap or lie more than seven units apart aren't neighbours. Leaving here
    // doesn't update previous, which is why its sentence number is checked below.
    if (gap < 0 || gap > 7) continue;
    Read read{k, {}, {}};
    // If the pair 1-2 was skipped for its gap, previous still describes sentence 1 when the loop
    // reaches 2, so sentence 2 must be read afresh.
    if (previous && previous->sentence == k) {
      read = std::move(*previous);
    } else {
      read.words = wordsOf(first.text);
      read.profile = clauseProfile(first.text);
    }
    // This must come after the move above, which empties the old value, and before the tests
    // below, so that a pair they reject still hands its second sentence on.
    previous = Read{k + 1, wordsOf(second.text), clauseProfile(second.text)};
    const SentenceWords& a = read.words;
    const SentenceWords& b = previous->words;
    const ClauseProfile& pa = read.profile;
    const ClauseProfile& pb = previous->profile;
    if (pa.label || pb.label) continue;
    if (!b.words.empty() && b.words[0] == u"then") continue;
    if (pa.score < minimum || pb.score < minimum) continue;
    if (!clauseHasSubjectAndVerb(first.text) || !clauseHasSubjectAndVerb(second.text)) continue;
    // Every test above only skips, so the names are compared only for the pairs left.
    const auto namesA = nameSet(a);
    bool sharesName = false;
    if (!namesA.empty()) {
      for (const auto& name : nameSet(b)) sharesName = sharesName || namesA.contains(name);
    }
    const auto confidence = linkedPairConfidence(mode, first.text, second.text, sharesName);
    if (!confidence) continue;
    // Every test above only skips, so the long exception test runs last, on the few pairs left.
    if (isLinkedPairException(first.text, second.text, a, b)) continue;
    const std::int64_t end = first.location + first.length;
    // Steps back from the end to the final mark. A sentence at 10 reading "She left." plus a
    // closing quote and a space is 11 units long: 21 - 2 - 1 = 18, the period. The lower bound
    // keeps the note inside a sentence made up only of closers.
    const std::int64_t at = std::max(end - trailingCloseCount(first.text) - 1, first.location);
    notes.push_back({SentenceStructureCategory::semicolonCandidate, *confidence, SentenceStructureAction::semicolon,
                     {at, 1}, flowExcerpt(text, at, 1), std::u16string(kLinkedExplanation)});
  }
  return notes;
}

}  // namespace wrenloft
