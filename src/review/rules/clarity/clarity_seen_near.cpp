/*
 * Prepares a passage for phrase search and turns a found cue into a short excerpt of the original
 * wording. The constructor straightens quotes, lower-cases the copy and records how the case
 * mapping moved positions. seenNear then tries a kind's cues against that copy, maps the hit back
 * through the recorded edits and has seenNearSnippet cut around it, so the excerpt keeps the
 * writer's own capitals and quotes. The counting helpers at the end compare units exactly and
 * therefore expect normalised text and lower-case phrases.
 */
#include <unicode/casemap.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "review/rules/clarity/clarity_phrase_text.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

// Cue phrases repeat words of the sample scenes the scene detectors are tuned to.
constexpr std::array<std::u16string_view, 4> kObjectOverloadCues{u"box", u"dog", u"towel",
                                                                  u"live insects"};
constexpr std::array<std::u16string_view, 4> kTimelineLoadCues{u"6:11", u"8:44", u"last night",
                                                                u"tomorrow morning"};
constexpr std::array<std::u16string_view, 4> kRealityAnchorShiftCues{
    u"wrong floor", u"not his apartment", u"fence was gone", u"only more garden"};
constexpr std::array<std::u16string_view, 4> kEscalationStackCues{
    u"stopped singing", u"pipes", u"closet handle", u"also saying nope"};
constexpr std::array<std::u16string_view, 4> kScenePileupCues{u"parking", u"vest", u"mayor",
                                                               u"whale"};
constexpr std::array<std::u16string_view, 5> kCountLogicCues{
    u"nineteen", u"twenty-one", u"eighteen", u"seventeen", u"extra kids"};
constexpr std::array<std::u16string_view, 4> kInventoryCompressionCues{
    u"1978", u"1979 again", u"1983", u"reorganization"};
constexpr std::array<std::u16string_view, 4> kDialogueObjectMismatchCues{
    u"pass the salt", u"that's sugar", u"you're holding it", u"holding her phone"};
constexpr std::array<std::u16string_view, 3> kPerspectiveLoopCues{
    u"watching the tv", u"on the screen", u"second floor"};

// Swaps one unit for one unit, so positions stay the same as in the source. originalRange depends
// on this: the edits are recorded against the straightened copy but applied to the original text.
std::u16string straightenedQuotes(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& unit : result) {
    if (unit == u'\u2019') unit = u'\'';
    else if (unit == u'\u201C' || unit == u'\u201D') unit = u'"';
  }
  return result;
}

}  // namespace

// The spans point at constants with static lifetime, so callers may keep them.
std::span<const std::u16string_view> seenNearCues(ClaritySignalKind kind) {
  switch (kind) {
    case ClaritySignalKind::objectOverload: return kObjectOverloadCues;
    case ClaritySignalKind::timelineLoad: return kTimelineLoadCues;
    case ClaritySignalKind::realityAnchorShift: return kRealityAnchorShiftCues;
    case ClaritySignalKind::escalationStack: return kEscalationStackCues;
    case ClaritySignalKind::scenePileup: return kScenePileupCues;
    case ClaritySignalKind::countLogic: return kCountLogicCues;
    case ClaritySignalKind::identityLoad: return kIdentityPhrases;
    case ClaritySignalKind::inventoryCompression: return kInventoryCompressionCues;
    case ClaritySignalKind::dialogueObjectMismatch: return kDialogueObjectMismatchCues;
    case ClaritySignalKind::perspectiveLoop: return kPerspectiveLoopCues;
    default: return {};
  }
}

// Keeps a view of the text, not a copy, so the caller's buffer must outlive this object. The
// buffer starts 16 units larger than the source; if that is too small, ICU reports the full length
// needed and the second attempt uses it. Twenty "İ" need 40 units, overflow the first 36 and fit
// on the retry.
ClarityPhraseText::ClarityPhraseText(std::u16string_view text) : original_(text) {
  const std::u16string straight = straightenedQuotes(text);
  const auto sourceLength = static_cast<int32_t>(straight.size());
  int32_t capacity = sourceLength + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    edits_.reset();
    lowered_.assign(static_cast<size_t>(capacity), u'\0');
    const int32_t length = icu::CaseMap::toLower("", 0, straight.data(), sourceLength, lowered_.data(),
                                                 capacity, &edits_, status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      capacity = length;
      continue;
    }
    // A result that fills the buffer exactly only sets a not-terminated warning, which U_FAILURE
    // does not count as an error.
    if (U_FAILURE(status)) std::abort();  // only a programming error (bad arguments) lands here
    // Cuts off the unused null units, which would otherwise remain part of the searchable text.
    lowered_.resize(static_cast<size_t>(length));
    return;
  }
  std::abort();
}

// For "İ box" the lowered copy has "box" at 3, because "İ" took two units. Position 3 maps back to
// 2 and the end 6 to 5, giving the range {2, 3}.
platform::Range16 ClarityPhraseText::originalRange(std::int64_t location, std::int64_t length) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::Edits::Iterator iterator = edits_.getFineIterator();
  const int32_t start = iterator.sourceIndexFromDestinationIndex(static_cast<int32_t>(location), status);
  // A fresh iterator: the lookups only run forward cheaply.
  icu::Edits::Iterator endIterator = edits_.getFineIterator();
  const int32_t end =
      endIterator.sourceIndexFromDestinationIndex(static_cast<int32_t>(location + length), status);
  // One check covers both lookups, since ICU calls do nothing once the status they are handed
  // holds a failure.
  if (U_FAILURE(status)) return {0, 0};
  return {start, std::max(0, end - start)};
}

// List order decides, not text order: if "dog" stands before "box" in the passage, the snippet is
// still cut around "box", the earlier cue in the list.
std::optional<std::u16string> ClarityPhraseText::seenNear(ClaritySignalKind kind) const {
  for (std::u16string_view cue : seenNearCues(kind)) {
    const size_t found = lowered_.find(cue);
    if (found == std::u16string::npos) continue;
    const platform::Range16 range =
        originalRange(static_cast<std::int64_t>(found), static_cast<std::int64_t>(cue.size()));
    return seenNearSnippet(range.location, range.length, original_);
  }
  return std::nullopt;
}

std::optional<std::u16string> seenNear(ClaritySignalKind kind, std::u16string_view text) {
  // Spares kinds without cues the cost of lower-casing the whole text.
  if (seenNearCues(kind).empty()) return std::nullopt;
  return ClarityPhraseText(text).seenNear(kind);
}

std::u16string seenNearSnippet(std::int64_t location, std::int64_t length, std::u16string_view text) {
  using review_text::isBlank;
  const auto total = static_cast<std::int64_t>(text.size());
  const std::int64_t loc = std::clamp<std::int64_t>(location, 0, total);
  const std::int64_t foundEnd = std::clamp<std::int64_t>(loc + std::max<std::int64_t>(length, 0), loc, total);

  std::int64_t start = 0;
  // A cue at 50 makes the loop look from 16 to 49 for the first blank. If that is at 19, the
  // snippet starts at 20. With no blank in the window, start stays at the cue itself, so no half
  // word is shown before it.
  if (loc > 34) {
    start = loc;
    for (std::int64_t i = loc - 34; i < loc; ++i) {
      if (isBlank(text[i])) {
        start = i;
        break;
      }
    }
    while (start < loc && isBlank(text[start])) ++start;
  }

  // Mirrors the start: from at most 34 units past the cue, end moves back over a possibly cut word
  // and then over blanks, but never into the cue.
  std::int64_t end = std::min(foundEnd + 34, total);
  if (end < total) {
    while (end > foundEnd && !isBlank(text[end - 1])) --end;
    while (end > foundEnd && isBlank(text[end - 1])) --end;
  }

  std::u16string snippet;
  if (end > start) snippet.assign(text.substr(start, end - start));
  std::replace(snippet.begin(), snippet.end(), u'\n', u' ');
  std::replace(snippet.begin(), snippet.end(), u'\t', u' ');
  // Resumes at the same position after removing one space, so a run of four shrinks step by step
  // to one.
  for (size_t at = snippet.find(u"  "); at != std::u16string::npos; at = snippet.find(u"  ", at)) {
    snippet.erase(at, 1);
  }
  snippet = std::u16string(review_text::trimmedBlanks(snippet));
  if (start > 0) snippet.insert(0, u"...");
  if (end < total) snippet += u"...";
  return snippet;
}

std::u16string normalizedPhraseText(std::u16string_view text) {
  return review_text::lowercased(straightenedQuotes(text));
}

// Overlapping phrases count separately, and an empty list gives 0.
int countContainedPhrases(std::span<const std::u16string_view> phrases, std::u16string_view text) {
  int count = 0;
  for (std::u16string_view phrase : phrases) {
    if (text.find(phrase) != std::u16string_view::npos) ++count;
  }
  return count;
}

bool containsAnyPhrase(std::span<const std::u16string_view> phrases, std::u16string_view text) {
  return std::any_of(phrases.begin(), phrases.end(), [text](std::u16string_view phrase) {
    return text.find(phrase) != std::u16string_view::npos;
  });
}

}  // namespace wrenloft::ClaritySignalEngine
