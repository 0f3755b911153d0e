/*
 * Builds the report for one selection or caret position: it settles the target range, gathers
 * findings from the rule engines, and turns them into cards, notes, signals and rewrites.
 * buildClunkerReport drives the work. Punctuation cards and word cards each pass through
 * consolidateProofreadSuggestions, which screens, merges and sorts them, and the rewrites come
 * afterwards because they are compared with the finished cards. One ProofreadGuardRanges serves
 * the whole build, so the paragraphs around the target are scanned once. Ranges count from the
 * start of the body, except inside that window, where they are shifted and shifted back.
 */
#include "review/proofread/proofread_builder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/trim.h"
#include "review/repeats/chapter_echo.h"
#include "review/flow/flow_report.h"
#include "review/flow/flow_suggestions.h"
#include "review/proofread/proofread_screening.h"
#include "review/shared/quoted_text_guards.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/notes/grammar_notes.h"
#include "review/rules/notes/name_consistency.h"
#include "review/rules/notes/proofread_notes.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/rules/splits/clunker_suggestions.h"
#include "review/rules/splits/clunker_untangle_engine.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/words/word_cleanup_rules.h"

namespace wrenloft {

namespace {

using platform::Range16;
using Kind = ClaritySignalKind;
using Suggestions = std::vector<WritingReviewSuggestion>;

const platform::BuiltinRegex kWhitespaceRun{uR"(\s+)"};

// passesClaritySignalDisplayFilter compares a signal's explanation with this text as a whole, so
// it must stay identical to the wording the signal carries.
constexpr std::u16string_view kObjectOverloadPlainExplanation =
    u"Worth checking if one object interaction should land separately.";

// Kinds that paragraphClaritySignal accepts when it reads a whole block; a kind not listed here
// can come only from its search by sentence.
bool isSceneKind(Kind kind) {
  switch (kind) {
    case Kind::timelineLoad:
    case Kind::realityAnchorShift:
    case Kind::escalationStack:
    case Kind::scenePileup:
    case Kind::countLogic:
    case Kind::identityLoad:
    case Kind::inventoryCompression:
    case Kind::dialogueObjectMismatch:
    case Kind::perspectiveLoop: return true;
    default: return false;
  }
}

bool isSentenceKind(Kind kind) {
  switch (kind) {
    case Kind::actionChain:
    case Kind::objectOverload:
    case Kind::physicalBlocking:
    case Kind::subjectDrift:
    case Kind::pronounBlur:
    case Kind::pressureCompression:
    case Kind::directionDrift: return true;
    // Scene kinds are accepted for single sentences too, so one that shows only within a sentence
    // is still found.
    default: return isSceneKind(kind);
  }
}

// The order of the enumerators is the sort order: moving one changes which signal a paragraph
// shows.
int severityRank(ClaritySignalSeverity severity) { return static_cast<int>(severity); }

// The range must lie inside the text: a location past the end, or a negative one once cast, makes
// substr throw. Callers check the bounds first.
std::u16string_view slice(std::u16string_view text, Range16 range) {
  return text.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
}

bool isBlankText(std::u16string_view text) { return platform::trimmedWhitespaceAndNewlines(text).empty(); }

// Rank of a card in the merged list: punctuation, then name consistency, then word cleanup.
int consolidationRank(const WritingReviewSuggestion& card) {
  // The title is tested before the category, so a name card gets 3 whatever category it carries.
  if (card.title == kNameConsistencyTitle) return 3;
  return card.category == WritingReviewSuggestionCategory::wordCleanup ? 4 : 2;
}

// Confidence is not compared: of two options that differ only there, the one already in the list
// stays.
bool sameOption(const WritingReviewSuggestionOption& a, const WritingReviewSuggestionOption& b) {
  return a.label == b.label && a.replacement == b.replacement;
}

// New options go to the end, so those of `into` keep their order and their place in front.
void appendMissingOptions(WritingReviewSuggestion& into, const std::vector<WritingReviewSuggestionOption>& options) {
  for (const auto& option : options) {
    if (std::none_of(into.options.begin(), into.options.end(), [&](const auto& o) { return sameOption(o, option); })) {
      into.options.push_back(option);
    }
  }
}

int bestConfidence(const WritingReviewSuggestion& card) {
  // A lower value means more confidence. Starting one above `low` puts a card without options
  // behind one whose best option is low.
  int best = static_cast<int>(SentenceStructureConfidence::low) + 1;
  for (const auto& option : card.options) best = std::min(best, static_cast<int>(option.confidence));
  return best;
}

// Each criterion decides only when those before it are equal, which keeps this a valid sort order.
// Cards equal in all four stay in the order they arrived, through the stable sort.
bool proofreadSuggestionOrder(const WritingReviewSuggestion& a, const WritingReviewSuggestion& b) {
  if (consolidationRank(a) != consolidationRank(b)) return consolidationRank(a) < consolidationRank(b);
  if (a.importance != b.importance) return importanceRank(a.importance) < importanceRank(b.importance);
  if (bestConfidence(a) != bestConfidence(b)) return bestConfidence(a) < bestConfidence(b);
  return a.targetRange.location < b.targetRange.location;
}

// A newcomer with the key of a kept card: whether it takes that card's place.
bool replacesKeptCard(const WritingReviewSuggestion& kept, const WritingReviewSuggestion& newcomer) {
  const int rank = consolidationRank(newcomer);
  // A kept name card yields only to rank 2, and a kept word-cleanup card to 2 or 3. A kept card of
  // rank 2 is not replaced, and between equal ranks the earlier card stays.
  if (kept.title == kNameConsistencyTitle) return rank == 2;
  return kept.category == WritingReviewSuggestionCategory::wordCleanup && (rank == 2 || rank == 3);
}

bool hasEnoughWords(std::u16string_view body, std::int64_t minimum) {
  // A minimum of zero or less switches the check off.
  if (minimum <= 0) return true;
  std::int64_t count = 0;
  // Counting stops at the minimum: only whether it is reached matters.
  forEachNameWord(body, [&](Range16) { return ++count < minimum; });
  return count >= minimum;
}

// Both ends are mapped separately and the length is measured again in the body, because a block's
// text need not match the body unit for unit.
Range16 toDocument(const ProseBlock& block, Range16 range) {
  const std::int64_t start = proseBlockDocumentPosition(block, range.location - block.location);
  const std::int64_t end = proseBlockDocumentPosition(block, range.end() - block.location);
  return {start, end - start};
}

// The screening of a card, read in the paragraphs around it (whose screen serves every card of
// the list) rather than in the whole body.
bool isSuppressedInWindow(const ReviewContext& context, const LiteralTextScreen& windowScreen,
                          const WritingReviewSuggestion& card, std::u16string_view body, const ParagraphWindow& window) {
  const Range16 inWindow{card.targetRange.location - window.location, card.targetRange.length};
  // A card that is not wholly inside the window cannot be read there, so it is screened against
  // the whole body.
  if (inWindow.location < 0 || inWindow.end() > review_text::textLength(window.text)) {
    return isSuppressedProofreadSuggestion(context, card, body);
  }
  // A copy is moved, since the caller's card must keep its body position.
  WritingReviewSuggestion moved = card;
  moved.targetRange = inWindow;
  return isSuppressedProofreadSuggestion(windowScreen, moved);
}

// The Flow notes of the target. A long body is only ever tested for protection in the paragraphs
// around a range, and those around the target hold those around each of its sentences: the notes
// are found in those paragraphs, whose protected ranges are then worked out once.
std::vector<SentenceStructureNote> flowNotes(const ReviewContext& context, std::u16string_view body, Range16 target,
                                             const ProofreadGuardRanges& guards) {
  if (review_text::textLength(body) < kWholeTextProtectionLimit) return sentenceStructureNotes(context, body, target);
  const ParagraphWindow& window = guards.window;
  const ReviewContext windowContext = guards.windowContext(context);
  std::vector<SentenceStructureNote> notes =
      sentenceStructureNotes(windowContext, window.text, {target.location - window.location, target.length});
  // The notes come back counted from the window's start, while makePunctuationSuggestion reads
  // them against the body.
  for (SentenceStructureNote& note : notes) note.targetRange.location += window.location;
  return notes;
}

// A report with a range, a source and guidance; the lists keep their defaults.
ClunkerReport refusal(Range16 range, ClunkerReportSource source, std::u16string_view guidance) {
  ClunkerReport report;
  report.selectedRange = range;
  report.source = source;
  report.guidance = std::u16string(guidance);
  return report;
}

// The target as each exact fix of the report would leave it, normalised: a rewrite that only
// repeats one of them is not shown.
std::unordered_set<std::u16string> exactFixTexts(const ClunkerReport& report, std::u16string_view text) {
  std::unordered_set<std::u16string> texts;
  for (const Suggestions* list : {&report.punctuationSuggestions, &report.wordSuggestions}) {
    for (const WritingReviewSuggestion& card : *list) {
      const std::int64_t offset = card.targetRange.location - report.selectedRange.location;
      // A card that reaches outside the target has no place in `text` and is skipped. A card at
      // 105 in a target that starts at 100 has offset 5.
      if (offset < 0 || offset + card.targetRange.length > review_text::textLength(text)) continue;
      for (const auto& option : card.options) {
        // A fresh copy for each option: fixes are tried one at a time, not combined, so a rewrite
        // that makes two fixes at once is still shown.
        std::u16string fixed(text);
        fixed.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(card.targetRange.length), option.replacement);
        texts.insert(normalizedRewriteText(fixed));
      }
    }
  }
  return texts;
}

}  // namespace

// The finders read only the window's text, and their ranges are moved to body positions, ready to
// be compared with cards. What they would find outside the window is not in `ranges`.
ProofreadGuardRanges::ProofreadGuardRanges(std::u16string_view body, Range16 around)
    : window(paragraphWindow(body, around, kProtectedWindowReach)) {
  for (auto finder : {&quotedSignTextRanges, &signCapitalsRanges, &codeLikeRanges}) {
    for (Range16 r : finder(window.text)) ranges.push_back({r.location + window.location, r.length});
  }
}

// The length and the cache are swapped together, because those of the given context belong to the
// body. The result points at this object's own cache, so it must not be used after the
// ProofreadGuardRanges is gone.
ReviewContext ProofreadGuardRanges::windowContext(const ReviewContext& context) const {
  ReviewContext inWindow = context;
  inWindow.editorTextLength = review_text::textLength(window.text);
  inWindow.protectedMarkdownCache = &windowProtection;
  return inWindow;
}

// Sharing an edge is not touching: a guard over 10 to 15 leaves a card starting at 15 alone. An
// empty range, such as a bare insertion, touches nothing.
bool ProofreadGuardRanges::touches(Range16 range) const {
  return std::any_of(ranges.begin(), ranges.end(), [&](Range16 r) {
    const auto overlap = platform::intersection(r, range);
    return overlap && overlap->length > 0;
  });
}

bool targetTouchesProtectedMarkdown(const ReviewContext& context, std::u16string_view body, Range16 target,
                                    const ProofreadGuardRanges& guards) {
  const std::int64_t n = review_text::textLength(body);
  if (n < kWholeTextProtectionLimit) return rangeTouchesProtectedMarkdown(context, target, body);
  // A range outside the body counts as untouched, so callers that need a valid range must check it
  // themselves.
  if (target.location < 0 || target.length < 0 || target.end() > n) return false;
  return meetsAnyRange({target.location - guards.window.location, target.length},
                       protectedMarkdownRanges(guards.windowContext(context), guards.window.text));
}

// Each card passes the bounds, protection and literal-text checks before its options are reduced,
// and those left are merged by key. The guards must have been built around a range that holds the
// cards, since a long body is tested only within their window.
std::vector<WritingReviewSuggestion> consolidateProofreadSuggestions(const ReviewContext& context,
                                                                     std::vector<WritingReviewSuggestion> suggestions,
                                                                     std::u16string_view body,
                                                                     const ProofreadGuardRanges& guards) {
  const std::int64_t n = review_text::textLength(body);
  // The window's protected ranges, computed once for all cards of the build.
  const ReviewContext windowContext = guards.windowContext(context);
  // A long body is only ever tested for protection in the paragraphs around a range; those around
  // the target hold those around each of its cards, and are scanned once.
  const ProtectedMarkdownTest bodyProtection(context, body);
  const ProtectedMarkdownTest windowProtection(windowContext, guards.window.text);
  const LiteralTextScreen windowScreen(windowContext, guards.window.text);
  const auto touchesProtected = [&](Range16 range) {
    if (n < kWholeTextProtectionLimit) return bodyProtection.touches(range);
    // Cards carry body positions, while the window's protected ranges count from its own start.
    return windowProtection.touches({range.location - guards.window.location, range.length});
  };
  Suggestions kept;
  std::unordered_map<std::u16string, std::size_t> positions;
  for (WritingReviewSuggestion& card : suggestions) {
    const Range16 range = card.targetRange;
    // The bounds come first because slice needs a valid range. The text must still equal
    // originalText, or the replacement would overwrite something the card was not made for.
    if (range.location < 0 || range.length < 0 || range.end() > n || slice(body, range) != card.originalText) continue;
    if (touchesProtected(range) || guards.touches(range)) continue;
    if (isSuppressedInWindow(context, windowScreen, card, body, guards.window)) continue;
    std::vector<WritingReviewSuggestionOption> options;
    for (auto& option : card.options) {
      // An option that leaves the text as it is offers nothing; a card with no other options is
      // dropped below.
      if (option.replacement == card.originalText) continue;
      if (std::any_of(options.begin(), options.end(), [&](const auto& o) { return sameOption(o, option); })) continue;
      options.push_back(std::move(option));
    }
    if (options.empty()) continue;
    card.options = std::move(options);
    std::u16string key = reviewSuggestionKey(card);
    const auto found = positions.find(key);
    if (found == positions.end()) {
      // The map holds indexes rather than pointers, because `kept` may move its elements as it
      // grows.
      positions.emplace(std::move(key), kept.size());
      kept.push_back(std::move(card));
      continue;
    }
    WritingReviewSuggestion& entry = kept[found->second];
    if (replacesKeptCard(entry, card)) {
      // The newcomer takes over the kept card's missing options before it overwrites that card,
      // and lands in the same slot, so the stored index stays right. If a punctuation card meets a
      // kept word-cleanup card, its own options come first and the cleanup's follow.
      appendMissingOptions(card, entry.options);
      entry = std::move(card);
    } else {
      appendMissingOptions(entry, card.options);
    }
  }
  // Sorting has to wait until the loop is done, as it would make the stored indexes wrong.
  std::stable_sort(kept.begin(), kept.end(), proofreadSuggestionOrder);
  return kept;
}

// For callers without guards of their own: the window is taken around the whole body.
std::vector<WritingReviewSuggestion> consolidateProofreadSuggestions(const ReviewContext& context,
                                                                     std::vector<WritingReviewSuggestion> suggestions,
                                                                     std::u16string_view body) {
  return consolidateProofreadSuggestions(context, std::move(suggestions), body,
                                         ProofreadGuardRanges(body, {0, review_text::textLength(body)}));
}

// Gives one signal at most. The block is read as a whole for scene kinds first, and its sentences
// are searched only when that finds nothing. Signals of rhythm severity are passed over in both
// rounds. With a null block only the sentences are read, and their positions are returned
// unmapped.
std::vector<ClaritySignal> paragraphClaritySignal(const ReviewContext& context, const ProseBlock* block,
                                                  const std::vector<ProseSentence>& sentences) {
  std::vector<ClaritySignal> chosen;
  if (block) {
    for (ClaritySignal& signal :
         ClaritySignalEngine::signals(block->text, block->location, context.mode, LineEditScope::paragraph)) {
      if (isSceneKind(signal.kind) && signal.severity != ClaritySignalSeverity::rhythm) chosen.push_back(std::move(signal));
    }
    std::stable_sort(chosen.begin(), chosen.end(), claritySignalEngineOrder);
  }
  if (chosen.empty()) {
    for (const ProseSentence& sentence : sentences) {
      for (ClaritySignal& signal :
           ClaritySignalEngine::signals(sentence.text, sentence.location, context.mode, LineEditScope::paragraph)) {
        if (isSentenceKind(signal.kind) && signal.severity != ClaritySignalSeverity::rhythm) {
          chosen.push_back(std::move(signal));
        }
      }
    }
    // Here the earliest place in the text wins and severity only breaks ties, unlike the block
    // search, which uses the engine's own order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const ClaritySignal& a, const ClaritySignal& b) {
      if (a.targetRange.location != b.targetRange.location) return a.targetRange.location < b.targetRange.location;
      return severityRank(a.severity) < severityRank(b.severity);
    });
  }
  // Must come before resize, which would turn an empty list into one blank signal.
  if (chosen.empty()) return chosen;
  chosen.resize(1);
  // Sentence signals need the mapping too: their locations continue the block's own count, not the
  // body's.
  if (block) chosen.front().targetRange = toDocument(*block, chosen.front().targetRange);
  return chosen;
}

// Makes texts that differ only in spacing equal: "He  ran.\n" and "He ran." compare the same. Case
// and punctuation still tell them apart.
std::u16string normalizedRewriteText(std::u16string_view text) {
  return kWhitespaceRun->replacingMatches(platform::trimmedWhitespaceAndNewlines(text), u" ");
}

// Drops rewrites that repeat the source, an excluded text or an earlier rewrite, all compared in
// normalised form. Those kept are returned as they came, in order.
std::vector<ClunkerSuggestion> filterRewriteSuggestions(const std::vector<ClunkerSuggestion>& suggestions,
                                                        std::u16string_view sourceText,
                                                        const std::unordered_set<std::u16string>& excludedTexts) {
  std::vector<ClunkerSuggestion> kept;
  // No rewrites, nothing to compare: the source (the whole target) is not normalised.
  if (suggestions.empty()) return kept;
  const std::u16string source = normalizedRewriteText(sourceText);
  std::unordered_set<std::u16string> shown;
  for (const ClunkerSuggestion& suggestion : suggestions) {
    std::u16string text = normalizedRewriteText(suggestion.replacement);
    // The insertion must stay last, since it moves `text` away and the tests before it still read
    // it.
    if (text == source || excludedTexts.contains(text) || !shown.insert(std::move(text)).second) continue;
    kept.push_back(suggestion);
  }
  return kept;
}

std::vector<ProofreadSelectionNote> chapterEchoProofreadNotes(const std::vector<ChapterReuseEcho>& echoes) {
  std::vector<ProofreadSelectionNote> notes;
  for (const ChapterReuseEcho& echo : echoes) notes.push_back(makeChapterEchoNote(echo));
  return notes;
}

std::vector<ClaritySignal> chapterEchoClaritySignals(const std::vector<ChapterReuseEcho>& echoes) {
  std::vector<ClaritySignal> signals;
  for (const ChapterReuseEcho& echo : echoes) signals.push_back(makeChapterEchoSignal(echo));
  return signals;
}

// Decides what is shown, not what is used: buildClunkerReport hands the unfiltered signals to
// ClunkerUntangleEngine first.
bool passesClaritySignalDisplayFilter(const ClaritySignal& signal) {
  if (signal.targetRange.length <= 0) return false;
  // seenNear may be absent, or present but blank; both count as having none. A signal with a blank
  // excerpt is still shown if it has a real seenNear.
  const bool hasSeenNear = signal.seenNear && !isBlankText(*signal.seenNear);
  if (isBlankText(signal.excerpt) && !hasSeenNear) return false;
  if (signal.kind == Kind::pressureCompression || signal.kind == Kind::directionDrift) return false;
  if (signal.kind == Kind::objectOverload && !hasSeenNear && signal.explanation == kObjectOverloadPlainExplanation) {
    const std::u16string excerpt = review_text::lowercased(signal.excerpt);
    const auto holds = [&](std::u16string_view part) { return excerpt.find(part) != std::u16string::npos; };
    // The generic object warning needs wording that joins two actions. "Trying to read while
    // eating" passes through the second test; "he held the cup and the key" is held back.
    return holds(u"while also") || (holds(u"trying to") && holds(u"while"));
  }
  return true;
}

ClunkerReport buildClunkerReport(const ReviewContext& context, std::u16string_view body, std::int64_t selectionLocation,
                                 std::int64_t selectionLength, std::int64_t minimumNameConsistencyWords) {
  const WritingReviewMode mode = context.mode;
  const std::int64_t n = review_text::textLength(body);
  const std::int64_t location = std::clamp<std::int64_t>(selectionLocation, 0, n);
  // Measured from the clamped location, so the end cannot pass the body: in a body of 10 units a
  // selection at 8 of length 5 becomes 8 with length 2. A negative length becomes 0 and is treated
  // as a caret.
  const std::int64_t length = std::clamp<std::int64_t>(selectionLength, 0, n - location);

  ClunkerReportSource source = ClunkerReportSource::selection;
  Range16 target{location, length};
  if (length < 1) {
    // A bare caret has no range of its own, so one is looked up around it, and the source then
    // tells whether it is a sentence, a paragraph or something else.
    const auto found = proofreadTargetRange(body, location);
    if (!found) return refusal({location, 0}, ClunkerReportSource::none, kProofreadNoTargetGuidance);
    source = found->source;
    target = found->range;
  }
  // Refused before the guards are built and the rules run, which keeps the cost of a huge
  // selection low.
  if (target.length > kReviewTargetLimit) return refusal(target, source, kProofreadTooLongGuidance);
  const Range16 inBody = platform::clampRange(target, n);
  // A target that does not fit the body gives an empty text instead of an exception from slice.
  const std::u16string_view text = inBody == target ? slice(body, target) : std::u16string_view{};
  const ProofreadGuardRanges guards(body, target);
  const bool isProtected = targetTouchesProtectedMarkdown(context, body, target, guards);

  std::vector<ProseBlock> blocks;
  std::vector<ProseSentence> sentences;
  if (source == ClunkerReportSource::selection || source == ClunkerReportSource::currentParagraph) {
    blocks = proseBlocks(body, target);
    // Sentences are split only for a single block. A target of several blocks therefore has none,
    // and `broad` is what tells it from a short paragraph.
    if (blocks.size() == 1) sentences = proseSentences(blocks.front().text, blocks.front().location);
  }
  const bool broad = blocks.size() >= 2;
  const bool fewerThanTwoSentences = sentences.size() < 2;
  const bool paragraphTarget = source == ClunkerReportSource::selection || source == ClunkerReportSource::currentParagraph;

  std::vector<ClaritySignal> engineSignals;
  if (!isProtected && !broad) {
    if (paragraphTarget && !fewerThanTwoSentences) {
      // blocks.front() exists here: two or more sentences can only come from exactly one block.
      engineSignals = paragraphClaritySignal(context, &blocks.front(), sentences);
    } else {
      engineSignals = ClaritySignalEngine::signals(text, target.location, mode, LineEditScope::sentence);
      review_text::append(engineSignals, ProofreadEngine::grammarNotes(text, target.location, mode));
    }
  }
  // Runs for broad and protected targets as well; consolidation later removes the cards that touch
  // protected text.
  const Suggestions passHits = ProofreadEngine::punctuationSuggestions(text, target.location, mode);
  const std::vector<ChapterReuseEcho> echoes =
      broad || isProtected ? std::vector<ChapterReuseEcho>{} : chapterEchoNotes(context, body, target);
  std::vector<ProofreadSelectionNote> selectionNotes;
  // Broad and protected targets show no notes, so they are not looked for.
  if (source == ClunkerReportSource::selection && !broad && !isProtected) {
    selectionNotes = ProofreadEngine::proofreadNotes(text, target.location, mode);
  }

  Suggestions punctuationHits;
  Suggestions wordHits;
  // The pass returns cards of more than one category, so they are split here to reach the list
  // they belong to.
  for (const WritingReviewSuggestion& hit : passHits) {
    (hit.category == WritingReviewSuggestionCategory::punctuation ? punctuationHits : wordHits).push_back(hit);
  }

  Suggestions nameCards;
  if (hasEnoughWords(body, minimumNameConsistencyWords)) {
    // Names are compared with those in the paragraphs around the target, so both the window's
    // start and the target's start are passed for positions to be placed in the body.
    const ParagraphWindow window = paragraphWindow(body, target, kReviewTargetLimit);
    nameCards = ProofreadEngine::nameConsistencySuggestions(text, window.text, window.location, target.location, mode);
  }

  ClunkerReport report;
  report.selectedText = std::u16string(text);
  report.selectedRange = target;
  report.source = source;
  if (!broad && !isProtected) {
    review_text::append(selectionNotes, chapterEchoProofreadNotes(echoes));
    for (ProofreadSelectionNote& note : selectionNotes) {
      // A note without a range or a readable excerpt would have nothing to point at.
      if (note.targetRange.length > 0 && !isBlankText(note.excerpt)) report.proofreadNotes.push_back(std::move(note));
    }
  }

  Suggestions flowCards;
  for (SentenceStructureNote& note : flowNotes(context, body, target, guards)) {
    if (auto card = makePunctuationSuggestion(note, body)) flowCards.push_back(std::move(*card));
  }
  // Flow cards go first on purpose of order: with the same key and rank, consolidation keeps the
  // earlier card and only adds the later one's options.
  review_text::append(flowCards, std::move(punctuationHits));
  report.punctuationSuggestions = consolidateProofreadSuggestions(context, std::move(flowCards), body, guards);
  Suggestions wordCards = ProofreadEngine::wordCleanupSuggestions(text, target.location, mode);
  // The order among these three lists decides ties only: a name card still takes the place of an
  // earlier word-cleanup card with the same key.
  review_text::append(wordCards, std::move(nameCards));
  review_text::append(wordCards, std::move(wordHits));
  report.wordSuggestions = consolidateProofreadSuggestions(context, std::move(wordCards), body, guards);

  if (broad) report.guidance = std::u16string(kProofreadBroadGuidance);
  if (source == ClunkerReportSource::currentSentence && !isProtected) {
    // Must follow both consolidations, because exactFixTexts reads the finished card lists to
    // leave out rewrites that merely repeat a card's fix.
    report.suggestions = filterRewriteSuggestions(makeClunkerSuggestions(text, mode), text, exactFixTexts(report, text));
  }
  if (!isProtected && (!paragraphTarget || fewerThanTwoSentences)) {
    report.untangleSuggestions =
        filterRewriteSuggestions(ClunkerUntangleEngine::suggestions(text, mode, engineSignals), text, {});
  }
  // Echo signals join only after the untangle suggestions are made, so that engine works from the
  // clarity and grammar signals alone.
  review_text::append(engineSignals, chapterEchoClaritySignals(echoes));
  for (ClaritySignal& signal : engineSignals) {
    if (passesClaritySignalDisplayFilter(signal)) report.claritySignals.push_back(std::move(signal));
  }
  return report;
}

}  // namespace wrenloft
