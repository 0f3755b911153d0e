/*
 * Turns pattern matches and simple counts over one stretch of text into note records, then drops
 * repeats and orders the rest. The finders work in offsets local to that text; the base is added
 * only when makeProofreadNote fills in the record, so it must not be added before. proofreadNotes
 * is the entry point: it runs the finders one after another into a single list and hands that list
 * to dedupeAndSortNotes. The order of the finders matters there, because the first note of a
 * repeated key is the one that stays.
 */
#include "review/rules/notes/proofread_notes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/utf.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/text/review_excerpt.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

constexpr std::u16string_view kTrimTitle = u"Optional trim";
constexpr std::u16string_view kTrimMessage =
    u"\u201Cfrom now\u201D may be extra here, but this is a line-edit choice.";
constexpr std::u16string_view kWordOrderTitle = u"Optional word order";
constexpr std::u16string_view kWordOrderMessage =
    u"The line may read cleaner with the receiver closer to the verb, but this is phrasing, not a "
    u"mechanical fix.";
constexpr std::u16string_view kRunOnTitle = u"Dialogue run-on";
constexpr std::u16string_view kRunOnMessage =
    u"This quoted line may want sentence breaks, but the rhythm is conversational enough that "
    u"Wrenloft will not rewrite it for you.";
constexpr std::u16string_view kBreathingTitle = u"Optional comma breathing";
constexpr std::u16string_view kBreathingMessage =
    u"This action phrase may want commas around it, but it is a rhythm choice.";

// The spaces on both sides keep a connector from matching inside a longer word, so "sandy" does
// not count as "and". They also mean that a connector with punctuation or a line break directly
// against it is not counted.
constexpr std::array<std::u16string_view, 5> kRunOnConnectors{u" and ", u" but ", u" because ",
                                                               u" even though ", u" which "};

// The boundary list holds both ends of the text, so it is one longer than the number of
// characters: "abc" has boundaries 0, 1, 2 and 3 and counts as 3.
std::int64_t characterCount(std::u16string_view text) {
  return static_cast<std::int64_t>(review_text::graphemeBoundaries(text).size()) - 1;
}

// Reports the first match alone, however many the text holds. The excerpt comes from the caller,
// so several patterns can share one made from the whole text.
std::optional<ProofreadSelectionNote> firstMatchNote(const ProofreadPatternRow& pattern,
                                                     std::u16string_view text, std::int64_t base,
                                                     std::u16string_view title,
                                                     std::u16string_view message,
                                                     ReviewImportance importance,
                                                     std::u16string_view excerpt) {
  const std::optional<platform::RegexMatch> match = pattern.regex().firstMatch(text);
  if (!match) return std::nullopt;
  const platform::Range16 range = match->range();
  return makeProofreadNote(title, range.location, range.length, base, excerpt, message, importance);
}

}  // namespace

// The shift into document units happens here, for the id and the range alike: location 12 with
// base 100 and length 8 gives an id starting "proofread-note-112-8-" and the range {112, 8}.
// Message, excerpt and importance do not enter the id, so two notes with the same place and title
// share it.
ProofreadSelectionNote makeProofreadNote(std::u16string_view title, std::int64_t location,
                                         std::int64_t length, std::int64_t base,
                                         std::u16string_view excerpt, std::u16string_view message,
                                         ReviewImportance importance) {
  ProofreadSelectionNote note;
  note.id = platform::asciiToUtf16("proofread-note-" + std::to_string(location + base) + "-" +
                                   std::to_string(length) + "-" + std::to_string(reviewTextHash(title)));
  note.title = title;
  note.targetRange = {location + base, length};
  note.excerpt = excerpt;
  note.message = message;
  note.importance = importance;
  return note;
}

std::vector<ProofreadSelectionNote> dialogueRunOnNotes(std::u16string_view text, std::int64_t base) {
  std::vector<ProofreadSelectionNote> notes;
  // Made when the first run-on is found and reused for the later ones, so a text without run-ons
  // never pays for it.
  std::optional<std::u16string> excerpt;
  ProofreadPatterns::longQuotedLineRegex.regex().forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const platform::Range16 range = match.range();
    const std::u16string_view span = text.substr(range.location, range.length);
    const auto commas = std::count(span.begin(), span.end(), u',');
    // The connectors are listed in lower case, so the line is lowered before they are counted.
    const std::u16string lowered = review_text::lowercased(span);
    std::int64_t connectors = 0;
    for (std::u16string_view connector : kRunOnConnectors) connectors += review_text::countOccurrences(lowered, connector);
    // Two commas or two connectors are enough at whatever length the pattern let through. One of
    // each needs 70 characters as well: a 69-character line with one comma and one " but " is left
    // alone. A single connector without a comma never qualifies. The character count stands last
    // because it has to walk the whole line, and the earlier tests often settle the matter.
    const bool runsOn = commas >= 2 || connectors >= 2 ||
                        (commas == 1 && connectors == 1 && characterCount(span) >= 70);
    if (runsOn) {
      if (!excerpt) excerpt = reviewExcerpt(text);
      notes.push_back(makeProofreadNote(kRunOnTitle, range.location, range.length, base, *excerpt,
                                        kRunOnMessage, ReviewImportance::worthALook));
    }
    return true;
  });
  return notes;
}

std::vector<ProofreadSelectionNote> commaBreathingNotes(std::u16string_view text, std::int64_t base) {
  std::vector<ProofreadSelectionNote> notes;
  ProofreadPatterns::waitingThoughRegex.regex().forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const platform::Range16 range = match.range();
    notes.push_back(makeProofreadNote(kBreathingTitle, range.location, range.length, base,
                                      reviewExcerpt(text.substr(range.location, range.length)),
                                      kBreathingMessage, ReviewImportance::minor));
    return true;
  });
  return notes;
}

std::vector<ProofreadSelectionNote> proofreadNotes(std::u16string_view text, std::int64_t base,
                                                   WritingReviewMode mode) {
  // Leaves before an excerpt is made or a pattern is run, so the finders below can count on text
  // that is not empty.
  if (text.empty()) return {};
  std::vector<ProofreadSelectionNote> notes;
  if (mode != WritingReviewMode::voicePreservation) {
    const std::u16string excerpt = reviewExcerpt(text);
    // The elements of a braced list are const, so `auto note` takes a copy of each and the move
    // below empties that copy, not the list. All three patterns have been run before the first
    // pass of the loop.
    for (auto note : {firstMatchNote(ProofreadPatterns::tenMinutesFromNowRegex, text, base, kTrimTitle, kTrimMessage,
                                     ReviewImportance::minor, excerpt),
                      firstMatchNote(ProofreadPatterns::givenClassNameToHimRegex, text, base, kWordOrderTitle, kWordOrderMessage,
                                     ReviewImportance::minor, excerpt),
                      firstMatchNote(ProofreadPatterns::yesSirRunOnRegex, text, base, kRunOnTitle, kRunOnMessage,
                                     ReviewImportance::worthALook, excerpt)}) {
      if (note) notes.push_back(std::move(*note));
    }
    // The yes-sir note above carries the same title as these, so when both cover the same range
    // the final de-duplication leaves one of them. With different ranges both stay.
    review_text::append(notes, dialogueRunOnNotes(text, base));
  }
  review_text::append(notes, commaBreathingNotes(text, base));
  review_text::append(notes, capitalizationConsistencyNotes(text, base));
  review_text::append(notes, nameConsistencyNotes(text, base));
  return dedupeAndSortNotes(std::move(notes));
}

// The key is location, length and title, for example "112-8-Dialogue run-on". Importance and
// message are not part of it, so of two notes that differ only there the earlier one wins, even if
// the later is more important.
std::vector<ProofreadSelectionNote> dedupeAndSortNotes(std::vector<ProofreadSelectionNote> notes) {
  std::vector<ProofreadSelectionNote> kept;
  std::unordered_set<std::u16string> seen;
  for (ProofreadSelectionNote& note : notes) {
    std::u16string key = platform::asciiToUtf16(std::to_string(note.targetRange.location) + "-" +
                                                std::to_string(note.targetRange.length) + "-") +
                         note.title;
    // The key owns its own copy of the title, so the note can be moved away once the key has been
    // accepted.
    if (seen.insert(std::move(key)).second) kept.push_back(std::move(note));
  }
  // Length is not compared: notes that start at the same place are ordered by importance rank,
  // lower first, then by title. Notes equal in all three keep the order in which the finders
  // produced them, which is what the stable sort is for.
  std::stable_sort(kept.begin(), kept.end(), [](const ProofreadSelectionNote& a, const ProofreadSelectionNote& b) {
    if (a.targetRange.location != b.targetRange.location) return a.targetRange.location < b.targetRange.location;
    if (a.importance != b.importance) return importanceRank(a.importance) < importanceRank(b.importance);
    return compareReviewTextKeys(a.title, b.title) < 0;
  });
  return kept;
}

}  // namespace wrenloft::ProofreadEngine
