/*
 * Turns one reviewed text into rewrites by matching a pattern or phrase, cutting out the captured
 * pieces and gluing them back with new punctuation. The splitting functions clean up a head and a
 * tail, reject the pair when either side has too few words, and hand it to one shared joiner. The
 * merging functions work the other way, folding a second sentence into the first with a joining
 * word. Both kinds finish in the same equality check, so a rewrite that changes nothing yields an
 * empty list. No state is kept between calls; the patterns and notes are constants.
 */
#include "review/rules/splits/clause_strategies.h"

#include "platform/unicode/search.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft::LineEditEngine {
namespace {

using splits_text::capitalized;
using splits_text::group;
using splits_text::lineEditWordCount;
using splits_text::splitHead;
using splits_text::withEndingRemoved;

const platform::BuiltinRegex kLeadingSubordinator{uR"re((?i)^(?:mostly\s+)?(?:until|before|while|once|because|but)\s+)re"};
const platform::BuiltinRegex kLeadingBut{uR"re((?i)^but\s+)re"};
// Needs whitespace after the optional mark, so on trimmed text it only fires when a comma or
// semicolon comes first.
const platform::BuiltinRegex kLeadingCommaRun{uR"re(^[,;]?\s+)re"};
const platform::BuiltinRegex kLeadingConjunction{uR"re((?i)^(?:but|and|because|so)\s+)re"};

// The full stop after "said" sits outside group 1, which lets the merge put a comma there instead.
// Group 3 must hold some text, so a beat that ends the text does not match.
const platform::BuiltinRegex kWarningBeat{
    uR"re((?is)^([“\x{22}][^”\x{22}\n]+[”\x{22}]\s+[A-Z][a-z]{2,}\s+said)\.\s+([A-Z][a-z]{2,}\s+was\s+already\s+[^.]+\.)\s+(.+)$)re"};
// Has no group for the rest of the text; the lookahead only checks that the second sentence's full
// stop is followed by whitespace or the end.
const platform::BuiltinRegex kWarningBeatAnywhere{
    uR"re((?is)([“\x{22}][^”\x{22}\n]+[”\x{22}]\s+[A-Z][a-z]{2,}\s+said)\.\s+([A-Z][a-z]{2,}\s+was\s+already\s+[^.]+\.)(?=\s|$))re"};
const platform::BuiltinRegex kDontMoveOpening{uR"re((?i)^[“\x{22}]Don['’]?t\s+move,[”\x{22}])re"};
const platform::BuiltinRegex kSaidWhileMoving{
    uR"re(([“\x{22}][^”\x{22}\n]{1,90}[”\x{22}]\s+[A-Z][a-z]{2,}\s+said,\s+)(dragging|pulling|shoving)\b)re"};

constexpr std::u16string_view kWarningNote = u"Merged the warning with the already-underway action.";
constexpr std::u16string_view kAlreadyNote = u"Preserved overlapping speech/action while tightening the contradiction.";

// Replaces all matches, so it is the ^ in each pattern that limits removal to the start. Only one
// leading word goes: "but because it rained" keeps its "because" under kLeadingConjunction.
std::u16string removingLeading(std::u16string_view text, const platform::BuiltinRegex& pattern) {
  return splits_text::replacingAll(text, pattern, u"");
}

std::vector<Candidate> candidateIfChanged(std::u16string_view text, std::u16string rewrite, const Notes& changes) {
  if (rewrite == text) return {};
  return {Candidate{std::move(rewrite), changes}};
}

std::u16string joinedSentences(std::u16string_view head, std::u16string_view tail) {
  std::u16string out = splitHead(head);
  out += u". ";
  out += capitalized(tail);
  return out;
}

}  // namespace

// Group 2 is discarded, and so is whatever the pattern leaves outside groups 1 and 3, so a pattern
// has to span the whole text to lose nothing else.
std::vector<Candidate> subordinateClauseSplit(std::u16string_view text, const platform::Regex& pattern,
                                              std::optional<std::u16string_view> leadIn, const Notes& changes) {
  const auto match = pattern.firstMatch(text);
  if (!match || match->groups.size() < 4) return {};
  const std::u16string head = removingLeading(review_text::trimmedBlanks(group(text, *match, 1)), kLeadingSubordinator);
  std::u16string tail(review_text::trimmedBlanks(group(text, *match, 3)));
  if (leadIn) tail = std::u16string(*leadIn) + u" " + tail;
  // Counted after the subordinator is removed and the lead-in added: a three-word tail passes with
  // a one-word lead-in.
  if (lineEditWordCount(head) < 7 || lineEditWordCount(tail) < 4) return {};
  return candidateIfChanged(text, joinedSentences(head, tail), changes);
}

std::vector<Candidate> connectorPhraseSplit(std::u16string_view text,
                                            const std::vector<std::u16string_view>& requiredPhrases,
                                            std::u16string_view connector, const Notes& changes) {
  return connectorPhraseSplit(text, asciiLowercased(text), requiredPhrases, connector, changes);
}

std::vector<Candidate> connectorPhraseSplit(std::u16string_view text, std::u16string_view lowered,
                                            const std::vector<std::u16string_view>& requiredPhrases,
                                            std::u16string_view connector, const Notes& changes) {
  // With an empty phrase list the connector alone decides.
  for (const std::u16string_view phrase : requiredPhrases) {
    if (!splits_text::containsPlain(lowered, asciiLowercased(phrase))) return {};
  }
  // Only the first occurrence is tried; if it leaves a side too short, later ones are not
  // considered.
  const auto at = platform::firstCaseInsensitiveRange(text, connector);
  if (!at) return {};
  const std::u16string head =
      removingLeading(review_text::trimmedBlanks(text.substr(0, static_cast<std::size_t>(at->location))), kLeadingBut);
  // The tail still begins with the connector. For ", but the lock held fast", the comma must go
  // before the conjunction, whose pattern is anchored at the start; the result is "the lock held
  // fast".
  std::u16string tail(review_text::trimmedBlanks(text.substr(static_cast<std::size_t>(at->location))));
  tail = removingLeading(tail, kLeadingCommaRun);
  tail = removingLeading(tail, kLeadingConjunction);
  if (lineEditWordCount(head) < 4 || lineEditWordCount(tail) < 4) return {};
  return candidateIfChanged(text, joinedSentences(head, tail), changes);
}

std::u16string subjectLedTail(std::u16string_view tail, std::u16string_view head) {
  const std::u16string_view trimmed = review_text::trimmedBlanks(tail);
  const std::u16string lowered = asciiLowercased(trimmed);
  // The trailing spaces keep "stillness" from counting as "still".
  if (!lowered.starts_with(u"still ") && !lowered.starts_with(u"then ") && !lowered.starts_with(u"wrote ") &&
      !lowered.starts_with(u"somehow ")) {
    return std::u16string(trimmed);
  }
  for (const std::u16string_view word : splits_text::lineEditWordsAsWritten(head)) {
    // The length test skips "I" and "A". For the tail "then locked the door", a head "yesterday
    // Mara swept the hall" gives "Mara then locked the door". If no word qualifies, the tail comes
    // back without a subject.
    if (word.size() > 1 && word.front() >= u'A' && word.front() <= u'Z' &&
        !sentenceOpenerWords().contains(asciiLowercased(word))) {
      return std::u16string(word) + u" " + std::u16string(trimmed);
    }
  }
  return std::u16string(trimmed);
}

std::vector<Candidate> boundarySplit(std::u16string_view text, const platform::Regex& pattern,
                                     std::optional<std::u16string_view> leadIn, bool capitalizesHead,
                                     bool borrowsSubject, const Notes& changes) {
  const auto match = pattern.firstMatch(text);
  if (!match || match->groups.size() < 4) return {};
  std::u16string head(review_text::trimmedBlanks(group(text, *match, 1)));
  std::u16string tail(review_text::trimmedBlanks(group(text, *match, 3)));
  // A lead-in takes precedence: when one is given, no subject is borrowed even if borrowsSubject
  // is set.
  if (leadIn) {
    tail = std::u16string(*leadIn) + u" " + tail;
  } else if (borrowsSubject) {
    tail = subjectLedTail(tail, head);
  }
  if (lineEditWordCount(head) < 9 || lineEditWordCount(tail) < 5) return {};
  if (capitalizesHead) head = capitalized(head);
  return candidateIfChanged(text, joinedSentences(head, tail), changes);
}

// Has no word minimum, unlike the splits. With the joiner "and", "He ran.", "She hid." and "It
// rained." become "He ran and she hid. It rained."
std::vector<Candidate> threePartJoin(std::u16string_view text, const platform::Regex& pattern,
                                     std::u16string_view joiner, const Notes& changes) {
  const auto match = pattern.firstMatch(text);
  if (!match || match->groups.size() < 4) return {};
  std::u16string rewrite = withEndingRemoved(group(text, *match, 1));
  rewrite += u" ";
  rewrite += joiner;
  rewrite += u" ";
  rewrite += splits_text::firstCharacterLowercased(withEndingRemoved(group(text, *match, 2)));
  rewrite += u". ";
  rewrite += review_text::trimmedBlanks(group(text, *match, 3));
  return candidateIfChanged(text, std::move(rewrite), changes);
}

std::vector<Candidate> warningBeatMerge(std::u16string_view text) {
  const auto match = makeModelsRegularExpression(kWarningBeat).firstMatch(text);
  if (!match || match->groups.size() < 4) return {};
  std::u16string rewrite(review_text::trimmedBlanks(group(text, *match, 1)));
  rewrite += u", while ";
  rewrite += withEndingRemoved(group(text, *match, 2));
  rewrite += u". ";
  rewrite += review_text::trimmedBlanks(group(text, *match, 3));
  return candidateIfChanged(text, std::move(rewrite), {std::u16string(kWarningNote)});
}

std::vector<Candidate> warningBeatMergesInText(std::u16string_view text) {
  std::vector<Candidate> out;
  for (const platform::RegexMatch& match : makeModelsRegularExpression(kWarningBeatAnywhere).matches(text)) {
    if (match.groups.size() < 3) continue;
    std::u16string replacement(review_text::trimmedBlanks(group(text, match, 1)));
    replacement += u", while ";
    replacement += withEndingRemoved(group(text, match, 2));
    replacement += u".";
    // Starts from a fresh copy for each match, so the match offsets, which refer to the original
    // text, stay valid and each candidate changes just one beat.
    std::u16string rewrite(text);
    rewrite.replace(static_cast<std::size_t>(match.range().location), static_cast<std::size_t>(match.range().length),
                    replacement);
    review_text::append(out, candidateIfChanged(text, std::move(rewrite), {std::u16string(kWarningNote)}));
  }
  return out;
}

std::vector<Candidate> alreadyUnderwayCandidates(std::u16string_view text) {
  if (!makeModelsRegularExpression(kDontMoveOpening).hasMatch(text)) return {};
  const auto match = makeModelsRegularExpression(kSaidWhileMoving).firstMatch(text);
  if (!match || !match->group(2)) return {};
  std::u16string rewrite(text);
  // Inserts right before the captured verb: "said, dragging" becomes "said, already dragging".
  rewrite.insert(static_cast<std::size_t>(match->group(2)->location), u"already ");
  return candidateIfChanged(text, std::move(rewrite), {std::u16string(kAlreadyNote)});
}

}  // namespace wrenloft::LineEditEngine
