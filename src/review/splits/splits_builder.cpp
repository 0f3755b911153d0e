/*
 * Builds the Splits report for one cursor or selection and one action. buildLineEditReport
 * resolves a target and returns early with a message when there is none, when it touches protected
 * Markdown, or when a non-repair action covers the whole document. The line-edit action then
 * yields clarity signals, falling back to ones read from draft notes; other actions yield drafts
 * plus chapter-echo signals. When a branch comes up empty, splitsQuietGuidance picks the message.
 * Ranges refer to the full text, not to the target slice.
 */
#include "review/splits/splits_builder.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/trim.h"
#include "review/repeats/chapter_echo.h"
#include "review/proofread/proofread_builder.h"
#include "review/shared/review_targets.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/notes/grammar_notes.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/rules/splits/line_edit_engine.h"
#include "review/rules/splits/line_edit_profile.h"
#include "review/rules/text/repeats_words.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/words/word_cleanup_rules.h"

namespace wrenloft {

namespace {

using platform::Range16;
using Kind = ClaritySignalKind;

// The quote must open with a listed word, run at most 140 further characters and be followed by a
// speech tag: “Don’t move,” she whispered fits. Since (?i) covers the whole pattern, the name part
// takes words of three or more letters in either case.
const platform::BuiltinRegex kShortQuotedLinePattern{
    uR"((?i)^\s*[“"](?:don['’]?t|do\s+not|stop|stay|hold|keep|leave|wait|no|fine|okay|ok)\b[^”"\n]{0,140}[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they)\s+(?:said|whispered|muttered|called|replied|answered|asked)\b)"};
const platform::BuiltinRegex kBeatUnderwayPattern{uR"((?i)^\s*(?:[A-Z][a-z]{2,}|she|he|they)\s+was\s+already\s+[a-z]+ing\b)"};

// The start must lie within the text, because substr throws past the end; a length that runs over
// is cut short.
std::u16string_view slice(std::u16string_view text, Range16 range) {
  return text.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
}

LineEditScope engineScopeLevel(LineEditScope scope) {
  return scope == LineEditScope::paragraph ? LineEditScope::paragraph : LineEditScope::sentence;
}

bool isLeftOutOfLineEdit(const ClaritySignal& signal) {
  switch (signal.kind) {
    case Kind::modifierStack:
    case Kind::fillerStack:
    case Kind::repeatedConcept:
    case Kind::tenseShift:
    case Kind::chapterEcho: return true;
    default: return signal.severity == ClaritySignalSeverity::rhythm;
  }
}

bool containsIgnoringCase(std::u16string_view text, std::u16string_view lowerPart) {
  return review_text::lowercased(text).find(lowerPart) != std::u16string::npos;
}

// Counts tokens that equal the word after folding: ’Door’ becomes 'Door', loses its outer
// apostrophes and is lowered to door, while the apostrophe inside don’t survives as don't. The
// word is compared as given, so it must come in lower case with straight apostrophes and none at
// its ends.
std::int64_t echoWordCount(std::u16string_view text, std::u16string_view word) {
  std::int64_t count = 0;
  repeatsWordPattern->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    std::u16string token(slice(text, match.range()));
    std::replace(token.begin(), token.end(), u'\u2019', u'\'');
    std::u16string_view trimmed = token;
    while (!trimmed.empty() && trimmed.front() == u'\'') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == u'\'') trimmed.remove_suffix(1);
    if (review_text::lowercased(trimmed) == word) ++count;
    return true;
  });
  return count;
}

// Whether the line-edit engine would read clarity signals for this target: repair never does,
// and the other actions refuse blank, over-long and too-large texts before reading them.
bool engineReadsSignals(std::u16string_view targetText, LineEditAction action) {
  if (action == LineEditAction::repair) return false;
  if (review_text::trimmedBlanks(targetText).empty() || targetText.size() > static_cast<std::size_t>(kReviewTargetLimit)) {
    return false;
  }
  return !LineEditEngine::isTooLargeForSplits(targetText);
}

// The line-edit action's fallback: a signal for each draft whose change note says what it eased.
std::vector<ClaritySignal> draftNoteSignals(const ReviewContext& context, std::u16string_view targetText,
                                            Range16 targetRange, ClunkerReportSource source, LineEditScope scope) {
  // A target the engine refuses gives no drafts, so its signals need not be measured.
  if (!engineReadsSignals(targetText, LineEditAction::lineEdit)) return {};
  const std::vector<ClaritySignal> engineSignals =
      ClaritySignalEngine::signals(targetText, targetRange.location, context.mode, engineScopeLevel(scope));
  std::vector<ClaritySignal> signals;
  for (const LineEditDraft& draft : LineEditEngine::drafts(targetText, targetRange, source, scope,
                                                           LineEditAction::lineEdit, context.mode, engineSignals)) {
    // The first note that is not a “line edited” remark speaks for the draft; a draft with no such
    // note yields no signal.
    const auto note = std::find_if(draft.changes.begin(), draft.changes.end(),
                                   [](const std::u16string& change) { return !containsIgnoringCase(change, u"line edited"); });
    if (note == draft.changes.end()) continue;
    ClaritySignal signal;
    signal.id = u"splits-" + draft.id;
    signal.kind = changeNoteSignalKind(*note);
    signal.severity = ClaritySignalSeverity::strong;
    signal.targetRange = draft.sourceRange;
    signal.excerpt = draft.originalText.empty() ? std::u16string(targetText) : draft.originalText;
    signal.title = std::u16string(title(signal.kind));
    signal.explanation = *note;
    signals.push_back(std::move(signal));
  }
  return signals;
}

}  // namespace

// Looks for the table's words anywhere in the lower-cased note, inside longer words too, and takes
// the first row that hits. “Split the action before the decision” gives actionChain, although
// “before” and “decision” stand in later rows. A note with no listed word, or an empty one, gives
// scenePileup.
ClaritySignalKind changeNoteSignalKind(std::u16string_view note) {
  struct Row {
    std::initializer_list<std::u16string_view> words;
    Kind kind;
  };
  // Row order is the priority between kinds, and the words must be lower case to match.
  static const std::array<Row, 6> rows{{{{u"prop", u"object", u"list"}, Kind::objectOverload},
                                        {{u"action", u"physical", u"move"}, Kind::actionChain},
                                        {{u"time", u"timing", u"before", u"after"}, Kind::timelineLoad},
                                        {{u"source", u"truth", u"system"}, Kind::countLogic},
                                        {{u"decision", u"buried"}, Kind::directionDrift},
                                        {{u"refer", u"pronoun"}, Kind::pronounBlur}}};
  const std::u16string lower = review_text::lowercased(note);
  for (const Row& row : rows) {
    for (std::u16string_view word : row.words) {
      if (lower.find(word) != std::u16string::npos) return row.kind;
    }
  }
  return Kind::scenePileup;
}

// Finds the sentence the range falls on, then tests it and its successor against the two patterns.
// With “Stop,” she said. Ben was already running. and the range on the first sentence, the result
// is true. Ranges outside the text give false.
bool isShortQuotedLineBeforeBeat(std::u16string_view text, Range16 range) {
  const std::int64_t n = review_text::textLength(text);
  if (range.location < 0 || range.length < 0 || range.end() > n) return false;
  const ParagraphWindow paragraph = paragraphWindow(text, range, 0);
  const Range16 trimmed = platform::trimmedWhitespaceAndNewlinesRange(paragraph.text);
  if (range.length >= trimmed.length) return false;
  const std::vector<ProseSentence> sentences =
      proseSentences(slice(paragraph.text, trimmed), paragraph.location + trimmed.location);
  // Merely touching a sentence does not count, so a zero-length range inside one finds nothing; a
  // range over several sentences settles on the first.
  const auto meets = [&](const ProseSentence& s) {
    const Range16 span{s.location, s.length};
    if (span == range) return true;
    const auto overlap = platform::intersection(span, range);
    return overlap && overlap->length > 0;
  };
  const auto found = std::find_if(sentences.begin(), sentences.end(), meets);
  // The last sentence of the paragraph has no successor, and this test must come before found + 1
  // is read below.
  if (found == sentences.end() || found + 1 == sentences.end()) return false;
  return kShortQuotedLinePattern->hasMatch(found->text) && kBeatUnderwayPattern->hasMatch((found + 1)->text);
}

std::vector<LineEditDraft> reduceChapterEchoPressure(std::vector<LineEditDraft> drafts,
                                                     const std::vector<ChapterReuseEcho>& echoes) {
  if (drafts.empty() || echoes.empty()) return drafts;
  for (LineEditDraft& draft : drafts) {
    for (const ChapterReuseEcho& echo : echoes) {
      // Counts that stay equal or rise are passed over: three uses cut to one earn the note, two
      // kept at two do not. A word missing from the original cannot qualify.
      if (echoWordCount(draft.editedText, echo.word) >= echoWordCount(draft.originalText, echo.word)) continue;
      std::u16string note = u"Reduced repeated \u201C" + echo.word + u"\u201D pressure.";
      if (std::find(draft.changes.begin(), draft.changes.end(), note) == draft.changes.end()) {
        draft.changes.push_back(std::move(note));
      }
    }
  }
  return drafts;
}

// Merges paragraph and engine signals, filters them, drops repeats of the same kind and range, and
// sorts before cutting to two, so the cut removes the lowest-ranked.
std::vector<ClaritySignal> lineEditClaritySignals(const ReviewContext& context, std::u16string_view targetText,
                                                  Range16 targetRange, ClunkerReportSource source, LineEditScope scope,
                                                  std::u16string_view text) {
  std::vector<ClaritySignal> signals;
  if (source == ClunkerReportSource::selection || source == ClunkerReportSource::currentParagraph) {
    const std::vector<ProseBlock> blocks = proseBlocks(text, targetRange);
    // The paragraph signal needs a single block with at least two sentences; a selection across
    // several blocks gets the engine's signals alone.
    if (blocks.size() == 1) {
      const std::vector<ProseSentence> sentences = proseSentences(blocks.front().text, blocks.front().location);
      if (sentences.size() >= 2) signals = paragraphClaritySignal(context, &blocks.front(), sentences);
    }
  }
  // Appended after the paragraph signals, so where both report the same kind and range and pass
  // the filter, the paragraph's version is kept.
  review_text::append(signals,
                      ClaritySignalEngine::signals(targetText, targetRange.location, context.mode, engineScopeLevel(scope)));
  std::vector<ClaritySignal> kept;
  std::unordered_set<std::u16string> seen;
  for (ClaritySignal& signal : signals) {
    // Filtering comes before the key is recorded, so a hidden signal cannot block a visible twin.
    if (!passesClaritySignalDisplayFilter(signal) || isLeftOutOfLineEdit(signal)) continue;
    const std::string raw(toRaw(signal.kind));
    std::u16string key = std::u16string(raw.begin(), raw.end()) + u"-" + review_text::decimal(signal.targetRange.location) +
                         u"-" + review_text::decimal(signal.targetRange.length);
    if (!seen.insert(std::move(key)).second) continue;
    kept.push_back(std::move(signal));
  }
  std::stable_sort(kept.begin(), kept.end(), claritySignalEngineOrder);
  if (kept.size() > 2) kept.resize(2);
  return kept;
}

// Tries the most specific hint first: repair has its own wording, then the nearby beat, then a
// count of Proofread fixes, and last the general message for the action.
std::u16string splitsQuietGuidance(const ReviewContext& context, std::u16string_view targetText, Range16 targetRange,
                                   ClunkerReportSource source, LineEditAction action, std::u16string_view text) {
  if (action == LineEditAction::repair) return LineEditEngine::emptyResultGuidance(targetText, LineEditAction::repair);
  if (source == ClunkerReportSource::currentSentence && isShortQuotedLineBeforeBeat(text, targetRange)) {
    return std::u16string(kSplitsNearbyBeatMessage);
  }
  std::vector<WritingReviewSuggestion> fixes =
      ProofreadEngine::punctuationSuggestions(targetText, targetRange.location, context.mode);
  review_text::append(fixes, ProofreadEngine::wordCleanupSuggestions(targetText, targetRange.location, context.mode));
  // A set of keys counts a fix once even when the punctuation and word passes give it the same
  // key.
  std::unordered_set<std::u16string> keys;
  for (const WritingReviewSuggestion& fix : fixes) {
    if (fix.options.empty() || fix.importance == ReviewImportance::minor) continue;
    keys.insert(reviewSuggestionKey(fix));
  }
  // One key reads “1 small mechanical repair”, two read “2 small mechanical repairs”; zero falls
  // through to the general messages.
  if (const auto n = static_cast<std::int64_t>(keys.size()); n >= 1) {
    return u"Splits stayed quiet. Wrenloft found " + review_text::decimal(n) + u" small mechanical " +
           (n == 1 ? u"repair" : u"repairs") + u" in Proofread.";
  }
  if (action == LineEditAction::lineEdit) return std::u16string(kSplitsQuietLineEditMessage);
  return LineEditEngine::emptyResultGuidance(targetText, action);
}

LineEditReport buildLineEditReport(const ReviewContext& context, std::u16string_view text, Range16 selection,
                                   LineEditAction action, bool usesParagraphTarget, std::int64_t variantIndex) {
  const Range16 clamped = platform::clampRange(selection, review_text::textLength(text));
  LineEditReport report;
  report.action = action;
  const std::optional<LineEditTarget> target = lineEditTargetRange(text, clamped, usesParagraphTarget);
  if (!target) {
    report.selectedRange = clamped;
    report.scope = usesParagraphTarget ? LineEditScope::paragraph : LineEditScope::sentence;
    report.message =
        std::u16string(action == LineEditAction::lineEdit ? kSplitsNoTargetLineEditMessage : kSplitsNoTargetMessage);
    return report;
  }
  const Range16 range = target->range;
  // Clamped again because slice throws on a start past the end; the report keeps the range as the
  // target gave it.
  const std::u16string_view targetText = slice(text, platform::clampRange(range, review_text::textLength(text)));
  report.selectedText = std::u16string(targetText);
  report.selectedRange = range;
  report.source = target->source;
  report.scope = target->source == ClunkerReportSource::selection ? LineEditScope::selection : target->scope;
  // Tested before the whole-document rule, so a full selection that touches protected Markdown
  // gets this message instead.
  if (rangeTouchesProtectedMarkdown(context, range, text)) {
    report.message = std::u16string(kSplitsProtectedMessage);
    return report;
  }
  if (action != LineEditAction::repair && isWholeDocumentSelection(range, text)) {
    report.message = std::u16string(kSplitsWholeDocumentMessage);
    return report;
  }
  if (action == LineEditAction::lineEdit) {
    report.claritySignals = lineEditClaritySignals(context, targetText, range, report.source, report.scope, text);
    // Draft notes serve as a second source; the drafts themselves are not put in the report, which
    // for this action holds signals or a message.
    if (report.claritySignals.empty()) {
      report.claritySignals = draftNoteSignals(context, targetText, range, report.source, report.scope);
    }
    if (report.claritySignals.empty()) {
      report.message = splitsQuietGuidance(context, targetText, range, report.source, LineEditAction::lineEdit, text);
    }
    return report;
  }

  // The engine's signals only steer its own candidates, so they are measured only where it reads
  // them: never for repair, never for a target it refuses whole.
  std::vector<ClaritySignal> signals;
  if (engineReadsSignals(targetText, action)) {
    signals = ClaritySignalEngine::signals(targetText, range.location, context.mode, engineScopeLevel(report.scope));
    review_text::append(signals, ProofreadEngine::grammarNotes(targetText, range.location, context.mode));
  }
  // Measured once and used twice: to add notes to the drafts here and to make signals at the end.
  const std::vector<ChapterReuseEcho> echoes = chapterEchoNotes(context, text, range);
  report.drafts = reduceChapterEchoPressure(
      LineEditEngine::drafts(targetText, range, report.source, report.scope, action, context.mode, signals), echoes);
  if (report.drafts.empty()) {
    report.message = splitsQuietGuidance(context, targetText, range, report.source, action, text);
  } else {
    // With three drafts an index of 5 becomes 2 and -1 becomes 0. An empty list would make the
    // upper bound -1, which std::clamp does not allow, hence the branch.
    report.activeIndex = std::clamp<std::int64_t>(variantIndex, 0, static_cast<std::int64_t>(report.drafts.size()) - 1);
  }
  // Runs even when there are no drafts, so a report can hold a guidance message and echo signals
  // together.
  for (ClaritySignal& signal : chapterEchoClaritySignals(echoes)) {
    if (passesClaritySignalDisplayFilter(signal)) report.claritySignals.push_back(std::move(signal));
  }
  return report;
}

}  // namespace wrenloft
