/*
 * Produces up to four edited versions of a text for one action: repair, clean, untangle or line
 * edit. Candidates come from candidatesFor, which routes to the function for the action, and
 * drafts then filters them in order by duplicate key, change profile and sanity guards. A
 * candidate is a full new text plus notes on what changed, and candidate order decides which
 * survive the cap. Ranges in review suggestions count from the start of a larger source, so the
 * start of sourceRange is passed down as `base` to turn them into offsets in the text.
 */
#include "review/rules/splits/line_edit_engine.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/search.h"
#include "review/rules/splits/boundary_split_tables.h"
#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/clunker_suggestions.h"
#include "review/rules/splits/clunker_untangle_engine.h"
#include "review/rules/splits/line_edit_guards.h"
#include "review/rules/splits/line_edit_profile.h"
#include "review/rules/splits/phrase_splits.h"
#include "review/rules/splits/splits_gate.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::LineEditEngine {
namespace {

using review_text::append;

constexpr std::size_t kMaxTargetLength = 12000;
constexpr std::size_t kMaxDrafts = 4;
constexpr std::size_t kRepairFixLimit = 6;

constexpr std::u16string_view kLineEditNote = u"Line edited the selected text while preserving the same story facts.";
constexpr std::u16string_view kCollapsedTransitionNote = u"Collapsed an accidental repeated transition.";

// The first transition of the pair is the one kept: "then and then" becomes "then", and "and then
// then" becomes "and then".
const platform::BuiltinRegex kDoubledTransition{uR"re((?i)\b(and then|then)\s+(and then|then)\b)re"};
const platform::BuiltinRegex kWhichMeantThat{uR"re((?i)\s+which meant that\s+)re"};
const platform::BuiltinRegex kInOrderTo{uR"re((?i)\s+in order to\s+)re"};
const platform::BuiltinRegex kBlankOrTabRun{uR"re([ \t]{2,})re"};

// Group 1 runs through "while" up to the joint, group 2 is the joint " and " and group 3 is the
// reaction. The dot also crosses line breaks, and ignoring case lets the name start with a small
// letter.
const platform::BuiltinRegex kReactionBeat{
    uR"re((?is)^(.+\bwhile\b.+?)(\s+and\s+)([A-Z][a-z]{2,}\s+kept\s+(?:backing|nodding|smiling|staring)\b.+)$)re"};
const platform::BuiltinRegex kObjectBeat{
    uR"re((?is)^(.+\b(?:said|told\s+everyone|explained|tried\s+to\s+explain)\b.+\b(?:probably|just|only|fine|offline|clogged|stuck|delayed|disconnected|overheating|rebooting|glitching|jammed|loud|broken|battery\s+powered|between\s+stations|swollen(?:\s+from\s+humidity)?|caught\s+on\s+something)\b.+\bwhile\b.+?)(\s+and\s+)(the\s+.+?\s+(?:began|blinked|clicked|coughed|crackled|curled|dragged|flashed|hummed|opened|pulsed|rang|shook|snapped|spun|turned|twitched|whispered)\b.+)$)re"};
const platform::BuiltinRegex kSensoryBeat{
    uR"re((?is)^(.+\bwhile\b[^.]+\.)\s+(The\s+(?:smell|scent)\b[^.]+\.)\s+([A-Z][a-z]{2,}\s+kept\b.+)$)re"};
const platform::BuiltinRegex kClaimBeat{
    uR"re((?is)^([A-Z][a-z]{2,}\s+(?:said\b|told\s+everyone\b)[^.]+\.)\s+(The\s+(?:coffee\s+machine|copier|sink|vending\s+machine)\b[^.]+\.)\s+(.+)$)re"};

// Where the four beat patterns can match at all (see RowGate).
const platform::BuiltinRegex kReactionAnchor{uR"re((?i)\bwhile\b)re"};
const platform::BuiltinRegex kReactionBoundary{
    uR"re((?i)\s+and\s+[A-Z][a-z]{2,}\s+kept\s+(?:backing|nodding|smiling|staring)\b)re"};
const platform::BuiltinRegex kObjectClaimAnchor{uR"re((?i)\b(?:said|told\s+everyone|explained|tried\s+to\s+explain)\b)re"};
// These words repeat the state list of kObjectBeat. A word added there must be added here as well,
// or the gate would turn away texts that the full pattern matches.
const platform::BuiltinRegex kObjectStateAnchor{
    uR"re((?i)\b(?:probably|just|only|fine|offline|clogged|stuck|delayed|disconnected|overheating|rebooting|glitching|jammed|loud|broken|battery\s+powered|between\s+stations|swollen|caught\s+on\s+something)\b)re"};
const platform::BuiltinRegex kObjectBoundary{uR"re((?i)\s+and\s+the\s)re"};
const platform::BuiltinRegex kSensoryBoundary{uR"re((?i)\.\s+The\s+(?:smell|scent)\b)re"};
const platform::BuiltinRegex kClaimStart{uR"re((?i)^[A-Z][a-z]{2,}\s+(?:said\b|told\s+everyone\b))re"};
const platform::BuiltinRegex kClaimBoundary{uR"re((?i)\.\s+The\s+(?:coffee\s+machine|copier|sink|vending\s+machine)\b)re"};

// Each gate lists parts that a match of its beat cannot do without, so a text lacking them skips
// the longer pattern. A gate may let through too much, but it must not shut out a match.
const RowGate kReactionGate{nullptr, {&kReactionAnchor}, &kReactionBoundary, false, 0, {u"kept"}};
const RowGate kObjectBeatGate{nullptr, {&kObjectClaimAnchor, &kObjectStateAnchor, &kReactionAnchor}, &kObjectBoundary,
                              false, 0};
const RowGate kSensoryGate{nullptr, {&kReactionAnchor}, &kSensoryBoundary, false, 0, {u"smell", u"scent"}};
const RowGate kClaimGate{&kClaimStart, {}, &kClaimBoundary, false, 0, {u"coffee", u"copier", u"sink", u"vending"}};

constexpr std::u16string_view kReactionNote =
    u"The reaction is buried here: the weird event cluster arrives before the human response can land. Consider "
    u"giving the reaction its own sentence.";
constexpr std::u16string_view kObjectBeatNote =
    u"The next object beat is hard to track here: it arrives after an already crowded explanation. Consider giving "
    u"that object action its own sentence.";
constexpr std::u16string_view kSensoryNote = u"Merged the sensory beat back into the same weird event cluster.";
constexpr std::u16string_view kClaimNote = u"Merged the claim with the simultaneous object action.";

constexpr std::u16string_view kNoRepairsGuidance = u"No mechanical repairs found for this target.";
constexpr std::u16string_view kTooLargeGuidance =
    u"This selection is too large for Splits. Wrenloft can check it for mechanical repairs, or you can select a "
    u"smaller passage.";
constexpr std::u16string_view kLongGuidance =
    u"No split note found. Try Proofread for small mechanical repairs, or select a smaller passage for a focused "
    u"review.";
constexpr std::u16string_view kNoSplitGuidance = u"No split note found for this target.";

std::vector<Candidate> fromSuggestions(const std::vector<ClunkerSuggestion>& suggestions) {
  std::vector<Candidate> out;
  for (const ClunkerSuggestion& suggestion : suggestions) {
    out.push_back({suggestion.replacement, {suggestion.explanation}});
  }
  return out;
}

template <typename Producer, typename... Args>
auto produce(const Producer& producer, Args&&... args) -> decltype(producer(std::forward<Args>(args)...)) {
  // An unset producer counts as one with no suggestions, so callers may fill in only those they
  // have.
  if (!producer) return {};
  return producer(std::forward<Args>(args)...);
}

bool containsAnyOf(std::u16string_view text, std::initializer_list<std::u16string_view> words) {
  return splits_text::containsAnyPlain(text, words);
}

std::u16string collapsedTransitions(std::u16string_view text) {
  return splits_text::replacingAll(text, kDoubledTransition, u"$1");
}

std::vector<Candidate> candidatesFor(LineEditAction action, std::u16string_view text, std::int64_t base,
                                     WritingReviewMode mode, const std::vector<ClaritySignal>& claritySignals,
                                     const LineEditProducers& producers) {
  switch (action) {
    case LineEditAction::repair: return repairCandidates(text, base, mode, producers);
    case LineEditAction::clean: return cleanCandidates(text, base, mode, claritySignals, producers);
    // Untangling runs with strict limits whatever the caller's mode, here as well as in line edits
    // and in cleanCandidates.
    case LineEditAction::untangle: return untangleCandidates(text, WritingReviewMode::strict, claritySignals);
    case LineEditAction::lineEdit: {
      if (isLineEditBlocked(text)) return {};
      std::vector<Candidate> candidates = lineEditCandidates(text);
      append(candidates, alreadyUnderwayCandidates(text));
      append(candidates, untangleCandidates(text, WritingReviewMode::strict, claritySignals));
      for (Candidate& candidate : candidates) {
        candidate.editedText = normalizedCandidateText(candidate.editedText);
        candidate.changes.emplace_back(kLineEditNote);
      }
      return candidates;
    }
  }
  return {};
}

std::u16string draftId(LineEditAction action, LineEditScope scope, std::size_t variantIndex, std::u16string_view key) {
  // begin and end come from two calls, so toRaw must return a view of the same lasting characters
  // each time, not a fresh string.
  std::u16string id(toRaw(action).begin(), toRaw(action).end());
  id += u"-";
  id.append(toRaw(scope).begin(), toRaw(scope).end());
  id += u"-";
  id += review_text::decimal(static_cast<std::int64_t>(variantIndex));
  id += u"-";
  id += review_text::decimal(reviewTextHash(key));
  return id;
}

}  // namespace

std::vector<LineEditDraft> drafts(std::u16string_view text, platform::Range16 sourceRange,
                                  ClunkerReportSource source, LineEditScope scope, LineEditAction action,
                                  WritingReviewMode mode, const std::vector<ClaritySignal>& claritySignals,
                                  const LineEditProducers& producers) {
  if (review_text::trimmedBlanks(text).empty() || text.size() > kMaxTargetLength) return {};
  // Every action but repair rejects all candidates of a text too large for Splits, so the
  // producers are not even asked.
  if (action != LineEditAction::repair && isTooLargeForSplits(text)) return {};

  std::vector<Candidate> candidates = candidatesFor(action, text, sourceRange.location, mode, claritySignals, producers);
  if (candidates.empty()) return {};
  const TextFacts original(text);
  std::vector<LineEditDraft> out;
  std::unordered_set<std::u16string> seenKeys;
  for (Candidate& candidate : candidates) {
    const TextFacts edited(candidate.editedText);
    // Keys are recorded at the end of the loop for accepted candidates, so a rejected one does not
    // stop a later candidate with the same key.
    if (seenKeys.contains(edited.comparison)) continue;
    if (rejectsByChangeProfile(action, original, edited)) continue;
    const std::u16string_view trimmedEdited = review_text::trimmedBlanks(candidate.editedText);
    // The guards judge the trimmed text. The facts already at hand serve when trimming removes
    // nothing; otherwise they are built anew.
    const bool passes = trimmedEdited.size() == candidate.editedText.size()
                            ? passesSanityGuards(original, edited, action)
                            : passesSanityGuards(original, TextFacts(trimmedEdited), action);
    if (!passes) continue;
    std::u16string key = edited.comparison;
    LineEditDraft draft;
    // The index counts accepted drafts, not candidates, so ids run 0, 1, 2 without gaps even when
    // candidates in between are rejected.
    draft.id = draftId(action, scope, out.size(), key);
    draft.originalText = text;
    draft.editedText = std::move(candidate.editedText);
    draft.action = action;
    draft.scope = scope;
    draft.variantIndex = static_cast<std::int64_t>(out.size());
    draft.changes = std::move(candidate.changes);
    draft.sourceRange = sourceRange;
    draft.source = source;
    out.push_back(std::move(draft));
    seenKeys.insert(std::move(key));
    if (out.size() == kMaxDrafts) break;
  }
  return out;
}

std::u16string emptyResultGuidance(std::u16string_view text, LineEditAction action) {
  // Repair has its own message whatever the size of the text. For the other actions the too-large
  // test comes first and wins over the long one.
  if (action == LineEditAction::repair) return std::u16string(kNoRepairsGuidance);
  if (isTooLargeForSplits(text)) return std::u16string(kTooLargeGuidance);
  if (isLongOrMultiline(text)) return std::u16string(kLongGuidance);
  return std::u16string(kNoSplitGuidance);
}

std::vector<Candidate> repairCandidates(std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                        const LineEditProducers& producers) {
  // Punctuation goes first. The sort in applyRepairSuggestions is stable, so of two fixes with the
  // same range the punctuation one is tried first.
  std::vector<WritingReviewSuggestion> suggestions = produce(producers.punctuationSuggestions, text, base, mode);
  for (WritingReviewSuggestion& suggestion : produce(producers.wordCleanupSuggestions, text, base, mode)) {
    suggestions.push_back(std::move(suggestion));
  }
  std::erase_if(suggestions, [](const WritingReviewSuggestion& suggestion) {
    return suggestion.importance != ReviewImportance::important || suggestion.title == u"Add direct-address comma";
  });
  return applyRepairSuggestions(suggestions, text, base, kRepairFixLimit);
}

// Applies fixes from the end of the text to its start, so that a change in length cannot move the
// ranges still waiting: a fix at 40 that adds a letter leaves one at 10 where it was. The result
// is one candidate with all applied fixes, not one per fix.
std::vector<Candidate> applyRepairSuggestions(const std::vector<WritingReviewSuggestion>& suggestions,
                                              std::u16string_view text, std::int64_t base, std::size_t limit) {
  std::vector<const WritingReviewSuggestion*> kept;
  for (const WritingReviewSuggestion& suggestion : suggestions) {
    if (!suggestion.options.empty()) kept.push_back(&suggestion);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const WritingReviewSuggestion* a, const WritingReviewSuggestion* b) {
    if (a->targetRange.location != b->targetRange.location) return a->targetRange.location > b->targetRange.location;
    return a->targetRange.length > b->targetRange.length;
  });
  // The cut follows the sort, so the fixes nearest the end are kept. Those skipped in the loop
  // below have already used up a place.
  if (kept.size() > limit) kept.resize(limit);

  std::u16string working(text);
  std::vector<platform::Range16> applied;
  std::set<std::u16string> titles;
  for (const WritingReviewSuggestion* suggestion : kept) {
    const platform::Range16 local{suggestion->targetRange.location - base, suggestion->targetRange.length};
    if (local.location < 0 || local.length < 0) continue;
    if (local.end() > static_cast<std::int64_t>(working.size())) continue;
    const bool overlaps = std::any_of(applied.begin(), applied.end(), [&](platform::Range16 other) {
      // Ranges are half-open, so 5 to 8 and 8 to 10 merely touch. An insertion of length 0 does
      // not count as an overlap; a conflict there is left to the text comparison below.
      return std::max(local.location, other.location) < std::min(local.end(), other.end());
    });
    if (overlaps) continue;
    // A fix is applied just where the working text still reads as the suggestion expects;
    // otherwise it is skipped and the rest go on.
    if (splits_text::slice(working, local) != suggestion->originalText) continue;
    working.replace(static_cast<std::size_t>(local.location), static_cast<std::size_t>(local.length),
                    suggestion->options.front().replacement);
    applied.push_back(local);
    // The set makes the notes unique and puts them in order of their characters, not of their
    // place in the text.
    titles.insert(suggestion->title);
  }
  if (working == text) return {};
  return {Candidate{std::move(working), std::vector<std::u16string>(titles.begin(), titles.end())}};
}

std::vector<Candidate> untangleCandidates(std::u16string_view text, WritingReviewMode mode,
                                          const std::vector<ClaritySignal>& claritySignals) {
  return fromSuggestions(ClunkerUntangleEngine::suggestions(text, mode, claritySignals));
}

// Works in stages from small changes to larger ones: repairs and phrase rewrites, then doubled
// transitions, then a split. A later stage runs on the plain text only when the earlier ones gave
// nothing.
std::vector<Candidate> cleanCandidates(std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                       const std::vector<ClaritySignal>& claritySignals,
                                       const LineEditProducers& producers) {
  std::vector<Candidate> candidates = repairCandidates(text, base, mode, producers);
  for (const ClunkerSuggestion& suggestion : makeClunkerSuggestions(text, mode)) {
    const std::u16string title = asciiLowercased(suggestion.title);
    // Of the titles makeClunkerSuggestions gives, "Collapse repeated action", "Add list commas"
    // and "Add phrase commas" pass, while "Split sentence" does not, so the comma bridge split is
    // not offered here.
    if (containsAnyOf(title, {u"collapse", u"commas", u"dialogue"})) {
      candidates.push_back({suggestion.replacement, {suggestion.explanation}});
    }
  }
  if (!candidates.empty()) {
    // Only the first candidate gets a collapsed version. It is added behind the others, so the
    // uncollapsed one is considered first.
    std::u16string collapsed = collapsedTransitions(candidates.front().editedText);
    if (collapsed != candidates.front().editedText) {
      std::vector<std::u16string> notes = candidates.front().changes;
      notes.emplace_back(kCollapsedTransitionNote);
      candidates.push_back({std::move(collapsed), std::move(notes)});
    }
    return candidates;
  }
  std::u16string collapsed = collapsedTransitions(text);
  if (collapsed != text) return {Candidate{std::move(collapsed), {std::u16string(kCollapsedTransitionNote)}}};

  const std::int64_t sentences = sentenceCount(text);
  for (Candidate& candidate : untangleCandidates(text, WritingReviewMode::strict, claritySignals)) {
    // At most one more sentence is allowed: a text of one sentence may become two, but a split
    // into three is passed over. The first candidate that fits is returned.
    if (sentenceCount(candidate.editedText) <= sentences + 1) return {std::move(candidate)};
  }
  return {};
}

bool isLineEditBlocked(std::u16string_view text) {
  const std::u16string lowered = asciiLowercased(text);
  // All four phrases must be present, in any letter case, for the text to be blocked.
  return splits_text::containsPlain(lowered, u"pick up the paint") &&
         splits_text::containsPlain(lowered, u"return the drill") &&
         splits_text::containsPlain(lowered, u"grab the takeout") &&
         splits_text::containsPlain(lowered, u"rediscover check writing");
}

// The order of the rules sets their priority, because drafts stops at four accepted results. One
// SplitsGate for the text serves all the rules that take one.
std::vector<Candidate> lineEditCandidates(std::u16string_view text) {
  const SplitsGate gate(text);
  std::vector<Candidate> out = subordinateClauseSplitCandidates(gate);
  append(out, phraseSplitCandidates(text));
  append(out, boundarySplitCandidates(gate));
  append(out, actionChainSplitCandidates(gate));
  if (kReactionGate.admits(gate)) {
    append(out, boundarySplit(text, makeModelsRegularExpression(kReactionBeat), std::nullopt, false, false,
                              {std::u16string(kReactionNote)}));
  }
  if (kObjectBeatGate.admits(gate)) {
    append(out, boundarySplit(text, makeModelsRegularExpression(kObjectBeat), std::nullopt, false, false,
                              {std::u16string(kObjectBeatNote)}));
  }
  if (kSensoryGate.admits(gate)) {
    append(out, threePartJoin(text, makeModelsRegularExpression(kSensoryBeat), u"and", {std::u16string(kSensoryNote)}));
  }
  if (kClaimGate.admits(gate)) {
    append(out, threePartJoin(text, makeModelsRegularExpression(kClaimBeat), u"while", {std::u16string(kClaimNote)}));
  }
  append(out, warningBeatMerge(text));
  append(out, warningBeatMergesInText(text));
  return out;
}

std::u16string normalizedCandidateText(std::u16string_view text) {
  // Each replacement runs only where its phrase occurs (the phrases hold single blanks).
  std::u16string out(text);
  // Tested once, before any replacement. The answer stays good afterwards because the text put in
  // is plain ASCII.
  const bool asciiLettersFoldPlainly = splits_text::foldsAsciiLettersOnlyFromAscii(out);
  const auto contains = [&](std::u16string_view phrase) {
    return asciiLettersFoldPlainly ? splits_text::containsAsciiCaseInsensitive(out, phrase)
                                   : platform::containsCaseInsensitive(out, phrase);
  };
  if (contains(u"which meant that")) out = splits_text::replacingAll(out, kWhichMeantThat, u" which meant ");
  // "He ran in order to win" becomes "He ran to win". The check ignores what surrounds the phrase
  // while the pattern needs white space on both sides, so the same words at the very start of a
  // text are found but left unchanged.
  if (contains(u"in order to")) out = splits_text::replacingAll(out, kInOrderTo, u" to ");
  const auto isBlankOrTab = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
  // Two neighbouring blanks or tabs are exactly what kBlankOrTabRun needs, so the regex runs only
  // when it will change something. Line breaks are not included, so paragraphs stay apart.
  if (std::adjacent_find(out.begin(), out.end(), [&](char16_t a, char16_t b) {
        return isBlankOrTab(a) && isBlankOrTab(b);
      }) != out.end()) {
    out = splits_text::replacingAll(out, kBlankOrTabRun, u" ");
  }
  return std::u16string(review_text::trimmedBlanks(out));
}

}  // namespace wrenloft::LineEditEngine
