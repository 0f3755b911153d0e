/*
 * Records a writer's complaint about a review result as one Markdown entry in a feedback log. The
 * capture call gathers the device and document identity, has the entry text built from the store's
 * current state, appends it, and then schedules the sidecar write and sets the status line. The
 * entry text draws on two helpers: one cuts out the paragraphs around the selection, the other
 * lists what the shown tools hold. Capturing and revealing each build a fresh log object from the
 * store's file system and support directory, so they share no state beyond the store.
 */
#include "review/feedback_capture.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "persistence/sync_identity.h"
#include "persistence/writing_tools_feedback_log.h"
#include "platform/core/error.h"
#include "platform/format/date_text.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "review/repeats/repeat_occurrences.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Range16;

constexpr std::u16string_view kCaptureFailedStatus = u"Could not write feedback log: ";
constexpr std::u16string_view kNoOutputLine = u"- No Repeats output was visible.";
// How far ahead the draft-syncing sidecar write is moved, so the entry travels with the draft.
constexpr platform::Seconds kSidecarWriteDelayAfterCapture = 1;

std::int64_t length(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

// The range kept inside a text of `size` units.
Range16 clampedRange(std::int64_t location, std::int64_t length, std::int64_t size) {
  // The start is fixed first, so `size - start` is never negative and the second clamp has valid
  // bounds. With 10 units, (8, 5) becomes {8, 2} and (12, 3) becomes {10, 0}; a negative location
  // moves to 0 without shortening the length, so (-3, 5) becomes {0, 5}.
  const std::int64_t start = std::clamp<std::int64_t>(location, 0, size);
  return {start, std::clamp<std::int64_t>(length, 0, size - start)};
}

std::u16string_view reviewModeTitle(WritingReviewMode mode) {
  switch (mode) {
    case WritingReviewMode::strict: return u"Strict";
    case WritingReviewMode::naturalistic: return u"Naturalistic";
    case WritingReviewMode::voicePreservation: return u"Voice";
  }
  // Reached only when the value matches no case, so the entry still gets a title.
  return u"Voice";
}

std::u16string_view reviewToolTitle(WritingReviewTool tool) {
  switch (tool) {
    case WritingReviewTool::repeats: return u"Repeats";
    case WritingReviewTool::punctuation: return u"Flow";
    case WritingReviewTool::fix: return u"Proofread";
    case WritingReviewTool::lineEdit: return u"Splits";
  }
  return u"Repeats";
}

std::u16string_view lineEditActionTitle(LineEditAction action) {
  switch (action) {
    case LineEditAction::repair: return u"Repair";
    case LineEditAction::clean: return u"Clean";
    case LineEditAction::untangle: return u"Untangle";
    case LineEditAction::lineEdit: return u"Splits";
  }
  return u"Splits";
}

std::u16string_view feedbackReason(WritingToolsFeedbackKind kind) {
  switch (kind) {
    case WritingToolsFeedbackKind::missedIssue: return u"Selected text is wrong or clunky, but Wrenloft stayed quiet.";
    case WritingToolsFeedbackKind::falseAlarm: return u"Selected text is fine, but Wrenloft flagged it.";
    case WritingToolsFeedbackKind::badFix: return u"Wrenloft found something, but the suggested fix was wrong.";
  }
  return {};
}

std::u16string decimal(std::int64_t value) { return platform::utf8ToUtf16Lossy(std::to_string(value)); }

// The review list order: location, then importance, then title; stable.
template <typename Item>
std::vector<const Item*> inReviewOrder(const std::vector<const Item*>& items) {
  // Sorts a copy of the pointers; the items stay in the report, which must outlive the result. Two
  // cards at location 40 with importance 2 and 1 come out 1 first, and full ties keep the order
  // they came in.
  std::vector<const Item*> sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
    if (a->targetRange.location != b->targetRange.location) return a->targetRange.location < b->targetRange.location;
    if (a->importance != b->importance) return a->importance < b->importance;
    return a->title < b->title;
  });
  return sorted;
}

std::u16string describe(const std::exception& error) {
  if (const auto* domainError = dynamic_cast<const platform::Error*>(&error)) {
    return platform::utf8ToUtf16Lossy(domainError->description());
  }
  return platform::utf8ToUtf16Lossy(error.what());
}

WritingToolsFeedbackLog feedbackLog(const WrenloftStore& store) {
  return WritingToolsFeedbackLog(store.fileSystem(), store.environment().supportDirectory);
}

}  // namespace

std::u16string writingToolsFeedbackEntryMarkdown(const WrenloftStore& store, const FeedbackEntryIdentity& identity,
                                                 WritingToolsFeedbackKind kind, std::int64_t location,
                                                 std::int64_t length, std::u16string_view selectedText) {
  // The parameter `length` hides the helper of that name, so the call is qualified. The clamped
  // range feeds both the Range line and the nearby context, so the two agree even when the
  // caller's range runs past the text.
  const Range16 range = clampedRange(location, length, wrenloft::length(store.currentEditorBody()));
  std::u16string entry;
  entry += u"\n---\n\n## ";
  entry += writingToolsFeedbackKindTitle(kind);
  entry += u"\n\nFeedback ID: " + identity.id.text16();
  entry += u"\nCaptured: " + platform::formattedDateTime(identity.capturedAt);
  entry += u"\nCaptured ISO: " + platform::utf8ToUtf16Lossy(platform::iso8601Text(identity.capturedAt));
  entry += u"\nSource device: " + identity.deviceName;
  entry += u"\nSource device ID: " + identity.deviceID.text16();
  entry += u"\nDocument: " + identity.documentTitle;
  entry += u"\nRange: " + decimal(range.location) + u"-" + decimal(range.end()) + u" (len " + decimal(range.length);
  entry += u")\nReview mode: ";
  entry += reviewModeTitle(store.writingReviewMode.peek());
  entry += u"\nActive tool: ";
  entry += reviewToolTitle(store.activeWritingReviewTool());
  entry += u"\n\nWhy this exists:\n";
  entry += feedbackReason(kind);
  entry += u"\n\nSelected text:\n```text\n";
  // The selection is the caller's own text, trimmed but not cut to the clamped range.
  entry += platform::trimmedWhitespaceAndNewlines(selectedText);
  entry += u"\n```\n\nNearby context:\n```text\n";
  entry += writingToolsFeedbackNearbyContext(store, range.location, range.length);
  entry += u"\n```\n\nVisible Repeats output:\n";
  entry += writingToolsStateSummary(store);
  entry += u"\n\nNotes:\n-\n";
  return entry;
}

std::u16string writingToolsFeedbackNearbyContext(const WrenloftStore& store, std::int64_t location,
                                                 std::int64_t length) {
  const std::u16string& text = store.currentEditorBody();
  if (text.empty()) return {};
  const Range16 range = clampedRange(location, length, wrenloft::length(text));
  const Range16 context = surroundingParagraphRange(range.location, range.length, text);
  return std::u16string(platform::trimmedWhitespaceAndNewlines(std::u16string_view(text).substr(
      static_cast<std::size_t>(context.location), static_cast<std::size_t>(context.length))));
}

std::u16string writingToolsStateSummary(const WrenloftStore& store) {
  std::vector<std::u16string> lines;
  if (store.isShowingClunkerFixer.peek()) {
    const ClunkerReport& report = store.clunkerReport.peek();
    std::vector<const WritingReviewSuggestion*> cards;
    // Both lists go into one pool, so the card limit counts them together and the order runs
    // across them.
    for (const auto* list : {&report.punctuationSuggestions, &report.wordSuggestions}) {
      for (const auto& card : *list) cards.push_back(&card);
    }
    cards = inReviewOrder(cards);
    // The limit applies after sorting: of 13 cards, the 12 that come first in review order are
    // listed.
    for (std::size_t i = 0; i < cards.size() && i < kSummaryProofreadCardLimit; ++i) {
      const WritingReviewSuggestion& card = *cards[i];
      lines.push_back(u"- Proofread: " + card.title + u" \u2192 " +
                      (card.options.empty() ? std::u16string(u"no replacement") : card.options.front().replacement));
    }
    std::vector<const ProofreadSelectionNote*> notes;
    for (const auto& note : report.proofreadNotes) notes.push_back(&note);
    // Notes are ordered and limited apart from the cards, so Proofread adds at most 12 + 8 = 20
    // lines.
    notes = inReviewOrder(notes);
    for (std::size_t i = 0; i < notes.size() && i < kSummaryProofreadNoteLimit; ++i) {
      lines.push_back(u"- Note: " + notes[i]->title);
    }
  }
  if (store.isShowingLineEditor.peek()) {
    const LineEditReport& report = store.lineEditReport.peek();
    if (!report.drafts.empty()) {
      // A stray index is pulled to the nearest draft: with three drafts, 5 selects the last and -1
      // the first. The empty check above has to come first, since `last` would otherwise be -1 and
      // the clamp's bounds reversed.
      const auto last = static_cast<std::int64_t>(report.drafts.size()) - 1;
      const LineEditDraft& draft = report.drafts[static_cast<std::size_t>(std::clamp<std::int64_t>(report.activeIndex, 0, last))];
      std::u16string changes;
      for (const auto& change : draft.changes) {
        if (!changes.empty()) changes += u"; ";
        changes += change;
      }
      lines.push_back(u"- Splits: " + std::u16string(lineEditActionTitle(draft.action)) + u" active, changes: " + changes);
      lines.push_back(u"- Splits replacement: " + draft.editedText);
    } else if (report.message) {
      lines.push_back(u"- Splits: " + *report.message);
    }
  }
  if (store.isShowingRepeatedLanguage.peek()) {
    const RepeatedLanguageReport& report = store.repeatedLanguageReport.peek();
    // The entries are counted, not named: 4 word entries and 2 style groups give 6. A shown
    // Repeats tool adds this line even at zero, so the fallback below does not appear then.
    const auto count = static_cast<std::int64_t>(report.wordEntries.size() + report.styleGroupEntries.size());
    lines.push_back(u"- Repeats: " + decimal(count) + u" repeat entries");
  }
  // Also reached when a tool is shown but holds nothing to list, such as Proofread with no cards
  // and no notes.
  if (lines.empty()) return std::u16string(kNoOutputLine);
  std::u16string summary;
  for (const auto& line : lines) {
    if (!summary.empty()) summary += u'\n';
    summary += line;
  }
  return summary;
}

void captureWritingToolsFeedback(WrenloftStore& store, const FeedbackCaptureServices& services,
                                 WritingToolsFeedbackKind kind, std::int64_t location, std::int64_t length,
                                 const std::u16string& selectedText) {
  WritingToolsFeedbackLog log = feedbackLog(store);
  try {
    // Named here so that the reference passed on when no host is given stays valid for the whole
    // call.
    const UnknownHostInfo unknownHost;
    const SyncDevice device = currentSyncDevice(store, services.host ? *services.host : unknownHost);
    const FeedbackEntryIdentity identity{services.makeFeedbackID ? services.makeFeedbackID() : platform::Uuid::random(),
                                         store.now(), device.displayName, device.id, store.displayTitle()};
    log.appendEntry(writingToolsFeedbackEntryMarkdown(store, identity, kind, location, length, selectedText));
  } catch (const std::exception& error) {
    // A failure to identify the device, build the entry or append it ends up here, and the sidecar
    // write is then not scheduled.
    store.statusMessage.set(std::u16string(kCaptureFailedStatus) + describe(error));
    return;
  }
  // Runs only after the append has returned, so the sidecar write comes after the entry is in the
  // log.
  store.scheduleHandoffSidecarWrite(kSidecarWriteDelayAfterCapture);
  store.statusMessage.set(u"Logged " + std::u16string(writingToolsFeedbackKindTitle(kind)) + u" to " +
                          platform::utf8ToUtf16Lossy(log.path()));
}

void revealWritingToolsFeedbackLog(WrenloftStore& store, const FeedbackCaptureServices& services) {
  WritingToolsFeedbackLog log = feedbackLog(store);
  // Creating the log first gives the file manager something to show.
  log.createIfMissing();
  // Without a desktop, the status line below is the only way the path reaches the writer.
  if (services.desktop) services.desktop->revealInFileManager(log.path());
  store.statusMessage.set(u"Feedback log: " + platform::utf8ToUtf16Lossy(log.path()));
}

}  // namespace wrenloft
