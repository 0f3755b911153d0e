/*
 * Drives the four writing review panes: it delays and runs their rebuilds, closes them, and turns
 * a chosen suggestion into an edit command for the editor. Reports, selections and flags live in
 * the store and the timers in its review work, while the coordinator holds only its setup. An edit
 * restarts a timer, the timer posts a task, and the task rebuilds the report if its pane is still
 * shown. Applying a card only publishes a pending command; the finish methods later clear it, take
 * over the new text and refresh the open tools.
 */
#include "review/review_coordinator.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "review/feedback_capture.h"
#include "review/flow/flow_report.h"
#include "review/proofread/proofread_builder.h"
#include "review/repeats/repeats_report.h"
#include "review/shared/review_targets.h"
#include "review/splits/splits_builder.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Range16;
using platform::Seconds;

constexpr std::u16string_view kRepeatsClosed = u"Repeats closed.";
constexpr std::u16string_view kFlowClosed = u"Flow closed.";
constexpr std::u16string_view kProofreadClosed = u"Proofread closed.";
constexpr std::u16string_view kReviewOnlyStatus = u"This card is review-only.";
constexpr std::u16string_view kTextChangedStatus = u"Text changed; choose the suggestion again.";
constexpr std::u16string_view kApplyingStatus = u"Applying writing review suggestion.";
constexpr std::int64_t kContextWidth = 24;
// A long delay shows its indicator after this share of it, and never later than the cap.
constexpr double kIndicatorDelayShare = 0.75;
constexpr Seconds kIndicatorDelayCap = 1.75;
constexpr Seconds kIndicatorMinimumDelay = 1;

std::int64_t length(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

// The two tools whose refresh shows an indicator while a long delay runs.
struct DebouncedTool {
  // Pointers to members name the properties without binding them to a store, so one constant table
  // per tool serves every store passed to debounce.
  StoreProperty<bool> WrenloftStore::*isShowing;
  StoreProperty<bool> WrenloftStore::*isPending;
  StoreProperty<bool> WrenloftStore::*showsIndicator;
  WorkSlot StoreReviewWork::*reportItem;
  WorkSlot StoreReviewWork::*indicatorItem;
};

constexpr DebouncedTool kProofread{&WrenloftStore::isShowingClunkerFixer, &WrenloftStore::isProofreadRefreshPending,
                                   &WrenloftStore::showsProofreadRefreshIndicator,
                                   &StoreReviewWork::clunkerReportWorkItem,
                                   &StoreReviewWork::proofreadRefreshIndicatorWorkItem};
constexpr DebouncedTool kSplits{&WrenloftStore::isShowingLineEditor, &WrenloftStore::isLineEditRefreshPending,
                                &WrenloftStore::showsLineEditRefreshIndicator, &StoreReviewWork::lineEditReportWorkItem,
                                &StoreReviewWork::lineEditRefreshIndicatorWorkItem};

class ReviewCoordinator final : public StoreReviewCoordination {
 public:
  explicit ReviewCoordinator(ReviewCoordinationSetup setup) : setup_(std::move(setup)) {
    // Builders the setup leaves empty are filled with the standard ones, so a caller can replace a
    // single report, and the refresh methods can call all four without testing them.
    const ReviewReportBuilders standard = ReviewReportBuilders::standard();
    ReviewReportBuilders& builders = setup_.builders;
    if (!builders.repeats) builders.repeats = standard.repeats;
    if (!builders.flow) builders.flow = standard.flow;
    if (!builders.proofread) builders.proofread = standard.proofread;
    if (!builders.splits) builders.splits = standard.splits;
  }

  // ---- Scheduling ----

  void scheduleWritingToolsRefresh(WrenloftStore& store, Seconds, bool) override {
    // The delay and flag passed in are ignored: each open pane is scheduled with its own delay.
    if (!store.isShowingAnyWritingReviewPane()) return;
    if (store.isShowingRepeatedLanguage.peek()) scheduleRepeatedLanguageRefresh(store, kRepeatsEditRefreshDelay);
    if (store.isShowingSentenceStructure.peek()) scheduleSentenceStructureRefresh(store, kFlowEditRefreshDelay);
    if (store.isShowingClunkerFixer.peek()) {
      store.writingReviewHoverHighlight.set(std::nullopt);
      // Forgetting the signature makes the delayed refresh rebuild even if it would compute the
      // same signature as last time.
      store.reviewWork().lastClunkerReportSignature.reset();
      scheduleClunkerReportRefresh(store, store.proofreadRefreshDelaySeconds.peek());
    }
    if (store.isShowingLineEditor.peek()) {
      store.writingReviewHoverHighlight.set(std::nullopt);
      // An edit takes the pane back to its first variant, since the index was chosen among the
      // variants of the earlier text.
      if (store.lineEditVariantIndex.peek() != 0) store.lineEditVariantIndex.set(0);
      scheduleLineEditReportRefresh(store, kSplitsEditRefreshDelay);
    }
  }

  void scheduleRepeatedLanguageRefresh(WrenloftStore& store, Seconds delay) override {
    WorkSlot& slot = store.reviewWork().repeatedLanguageWorkItem;
    // Cancelling comes before the visibility test, so a hidden pane is left with no timer. Each
    // call starts the delay afresh, which turns a burst of edits into one rebuild after the last
    // of them.
    slot.cancel();
    if (!store.isShowingRepeatedLanguage.peek()) return;
    slot.replace(afterDelay(store, delay, [this](WrenloftStore& s) { refreshRepeatedLanguageReport(s); }));
  }

  void scheduleSentenceStructureRefresh(WrenloftStore& store, Seconds delay) override {
    WorkSlot& slot = store.reviewWork().sentenceStructureWorkItem;
    slot.cancel();
    if (!store.isShowingSentenceStructure.peek()) return;
    slot.replace(afterDelay(store, delay, [this](WrenloftStore& s) { refreshSentenceStructureReport(s); }));
  }

  void scheduleClunkerReportRefresh(WrenloftStore& store, Seconds delay) override {
    // The rebuild is not forced, so refreshClunkerReport may still skip it when the signature is
    // unchanged.
    debounce(store, kProofread, delay, [this](WrenloftStore& s) { refreshClunkerReport(s, false); });
  }

  void scheduleLineEditReportRefresh(WrenloftStore& store, Seconds delay) override {
    debounce(store, kSplits, delay, [this](WrenloftStore& s) { refreshLineEditReport(s); });
  }

  // ---- Rebuilds ----

  void refreshRepeatedLanguageReport(WrenloftStore& store) override {
    // A direct call takes the place of a waiting timer, which would otherwise build the same
    // report a second time.
    store.reviewWork().repeatedLanguageWorkItem.cancel();
    if (!store.isShowingRepeatedLanguage.peek()) return;
    const ReviewContext context = reviewContext(store);
    store.repeatedLanguageReport.set(
        setup_.builders.repeats(context, store.currentEditorBody(), store.editorSelection.peek().location));
    const RepeatedLanguageReport& report = store.repeatedLanguageReport.peek();

    // The ids of both lists decide what survives the rebuild: stored occurrence positions of
    // vanished entries are dropped, and a selected entry that is still listed stays selected.
    std::set<std::u16string> ids;
    for (const auto* entries : {&report.wordEntries, &report.styleGroupEntries}) {
      for (const auto& entry : *entries) ids.insert(entry.id);
    }
    keepOnlyKeys(store.repeatedLanguageOccurrenceIndexes, ids);
    const auto& selected = store.selectedRepeatedLanguageEntryID.peek();
    if (selected && ids.contains(*selected)) return;
    // When the selected entry is gone, the first word entry takes over, then the first style
    // group, and with both lists empty nothing is selected.
    if (!report.wordEntries.empty()) {
      store.selectedRepeatedLanguageEntryID.set(report.wordEntries.front().id);
    } else if (!report.styleGroupEntries.empty()) {
      store.selectedRepeatedLanguageEntryID.set(report.styleGroupEntries.front().id);
    } else {
      store.selectedRepeatedLanguageEntryID.set(std::nullopt);
    }
  }

  void refreshSentenceStructureReport(WrenloftStore& store) override {
    store.reviewWork().sentenceStructureWorkItem.cancel();
    if (!store.isShowingSentenceStructure.peek()) return;
    const ReviewContext context = reviewContext(store);
    store.sentenceStructureReport.set(
        setup_.builders.flow(context, store.currentEditorBody(), store.editorSelection.peek().location));
    const SentenceStructureReport& report = store.sentenceStructureReport.peek();

    std::set<std::u16string> ids;
    for (const auto& entry : report.entries) {
      const std::string_view id = entry.id();
      // The narrow id is widened one char at a time, which gives the right text only for ASCII
      // ids. The fallback selection below widens the same way, so its value matches the keys
      // gathered here.
      ids.insert(std::u16string(id.begin(), id.end()));
    }
    keepOnlyKeys(store.sentenceStructureNoteIndexes, ids);
    const auto& selected = store.selectedSentenceStructureEntryID.peek();
    if (selected && ids.contains(*selected)) return;
    if (report.entries.empty()) {
      store.selectedSentenceStructureEntryID.set(std::nullopt);
    } else {
      const std::string_view first = report.entries.front().id();
      store.selectedSentenceStructureEntryID.set(std::u16string(first.begin(), first.end()));
    }
  }

  void refreshClunkerReport(WrenloftStore& store, bool force) override {
    if (!store.isShowingClunkerFixer.peek()) return;
    StoreReviewWork& work = store.reviewWork();
    // The waiting state is cleared before the signature is compared, so the indicator goes away
    // even when the report turns out to be current and is not rebuilt.
    work.proofreadRefreshIndicatorWorkItem.cancel();
    store.isProofreadRefreshPending.set(false);
    store.showsProofreadRefreshIndicator.set(false);

    const std::u16string& text = store.currentEditorBody();
    const Range16 selection = store.editorSelection.peek();
    std::u16string signature = clunkerReportSignature(text, selection, store.writingReviewMode.peek());
    // An equal signature means the report shown already fits the text, selection and mode. Force
    // skips this comparison, but the new signature is still remembered for the next unforced
    // refresh.
    if (!force && work.lastClunkerReportSignature == signature) return;
    work.lastClunkerReportSignature = std::move(signature);
    store.writingReviewHoverHighlight.set(std::nullopt);

    store.clunkerReport.set(setup_.builders.proofread(reviewContext(store), text, selection));
    // The counts and the path prompt belong to the report just replaced, so they start empty again
    // with the new one.
    store.writingToolActionableCounts.set({});
    store.writingReviewPathPrompt.set(std::nullopt);
  }

  void refreshLineEditReport(WrenloftStore& store) override {
    // Unlike proofreading, this has no signature to compare: each call made while the pane is
    // shown rebuilds the report.
    if (!store.isShowingLineEditor.peek()) return;
    StoreReviewWork& work = store.reviewWork();
    work.lineEditReportWorkItem.cancel();
    work.lineEditRefreshIndicatorWorkItem.cancel();
    store.isLineEditRefreshPending.set(false);
    store.showsLineEditRefreshIndicator.set(false);

    store.lineEditReport.set(setup_.builders.splits(reviewContext(store), store.currentEditorBody(),
                                                    store.editorSelection.peek(), store.selectedLineEditAction.peek(),
                                                    store.lineEditUsesParagraphTarget.peek(),
                                                    store.lineEditVariantIndex.peek()));
    // The builder may settle on another variant than the one asked for. Writing its index back
    // keeps the store and the report in step, and the next refresh then asks for the variant
    // really shown.
    const std::int64_t active = store.lineEditReport.peek().activeIndex;
    if (store.lineEditVariantIndex.peek() != active) store.lineEditVariantIndex.set(active);
    store.writingToolActionableCounts.set({});
    store.writingReviewPathPrompt.set(std::nullopt);
  }

  // ---- Closing ----

  void closeWritingReview(WrenloftStore& store) override {
    // The timers stop first, then the flags go down and the reports are emptied. A rebuild task
    // that was already posted can still run, but it finds its pane hidden and returns without
    // refilling the report.
    StoreReviewWork& work = store.reviewWork();
    for (WorkSlot* slot : {&work.repeatedLanguageWorkItem, &work.sentenceStructureWorkItem, &work.clunkerReportWorkItem,
                           &work.proofreadRefreshIndicatorWorkItem, &work.lineEditReportWorkItem,
                           &work.lineEditRefreshIndicatorWorkItem}) {
      slot->cancel();
    }
    store.isProofreadRefreshPending.set(false);
    store.showsProofreadRefreshIndicator.set(false);
    store.isLineEditRefreshPending.set(false);
    store.showsLineEditRefreshIndicator.set(false);
    store.isShowingRepeatedLanguage.set(false);
    store.isShowingSentenceStructure.set(false);
    store.isShowingClunkerFixer.set(false);
    store.isShowingLineEditor.set(false);
    resetRepeats(store);
    resetFlow(store);
    store.clunkerReport.set(ClunkerReport::empty());
    store.lineEditReport.set(LineEditReport::empty());
    store.writingToolActionableCounts.set({});
    store.writingReviewPathPrompt.set(std::nullopt);
    work.lastClunkerReportSignature.reset();
    finishClose(store, kRepeatsClosed);
  }

  void closeRepeats(WrenloftStore& store) override {
    store.reviewWork().repeatedLanguageWorkItem.cancel();
    store.isShowingRepeatedLanguage.set(false);
    resetRepeats(store);
    finishClose(store, kRepeatsClosed);
  }

  void closeFlow(WrenloftStore& store) override {
    store.reviewWork().sentenceStructureWorkItem.cancel();
    store.isShowingSentenceStructure.set(false);
    resetFlow(store);
    finishClose(store, kFlowClosed);
  }

  void closeProofread(WrenloftStore& store) override {
    store.reviewWork().clunkerReportWorkItem.cancel();
    store.writingReviewHoverHighlight.set(std::nullopt);
    store.isShowingClunkerFixer.set(false);
    store.clunkerReport.set(ClunkerReport::empty());
    // The report is now empty, so the old signature must go too: if the pane opened again on the
    // same text, an unforced refresh would take the empty report for a current one and skip the
    // build.
    store.reviewWork().lastClunkerReportSignature.reset();
    finishClose(store, kProofreadClosed);
  }

  // ---- Applying a card ----

  void applyWritingReviewSuggestion(WrenloftStore& store, const WritingReviewSuggestion& suggestion,
                                    const WritingReviewSuggestionOption& option) override {
    // A review-only card changes nothing but the status line; no command is published for it.
    if (suggestion.isReviewOnly) {
      store.statusMessage.set(std::u16string(kReviewOnlyStatus));
      return;
    }
    store.writingReviewHoverHighlight.set(std::nullopt);

    const std::u16string& text = store.currentEditorBody();
    const std::int64_t size = length(text);
    const Range16 target = suggestion.targetRange;
    // A target outside the text says the card is stale; checked first, so its end cannot wrap.
    if (target.location < 0 || target.length < 0 || target.location > size || target.length > size - target.location) {
      store.statusMessage.set(std::u16string(kTextChangedStatus));
      return;
    }
    const Range16 selection = clampSelectionToText(store.editorSelection.peek(), size);
    // Only a non-empty selection that holds the whole target counts. A selection of 10 to 30
    // covers a target of 12 to 17, but one of 14 to 30 does not.
    const bool selectionCovers = selection.length >= 1 && selection.location <= target.location &&
                                 selection.end() >= target.location + target.length;

    const ClunkerReport& report = store.clunkerReport.peek();
    const bool reportIsSelection = report.source == ClunkerReportSource::selection;
    // A report made from a selection keeps its own range, even if the live selection has moved
    // since. Otherwise a live selection that covers the target is used, and failing that there is
    // no selection to preserve.
    std::optional<Range16> selectionCandidate;
    if (reportIsSelection) {
      selectionCandidate = report.selectedRange;
    } else if (selectionCovers) {
      selectionCandidate = selection;
    }
    // This follows the same order of choice, but falls back on the report's range instead of
    // nothing, so the command can still say which stretch the report was about.
    const Range16 reportCandidate = reportIsSelection ? report.selectedRange
                                    : selectionCovers ? selection
                                                      : report.selectedRange;
    const ClunkerReportSource reportSource =
        reportIsSelection || selectionCovers ? ClunkerReportSource::selection : report.source;

    const auto location = static_cast<std::size_t>(target.location);
    const auto end = static_cast<std::size_t>(target.location + target.length);
    const std::u16string_view view(text);
    // A pure insertion has no old text that could show it was already made. If the replacement
    // already stands at the insertion point, as when a comma is to go in front of a comma, the
    // card counts as stale so that it isn't inserted twice.
    if (target.length == 0 && !option.replacement.empty() && view.substr(location).starts_with(option.replacement)) {
      store.statusMessage.set(std::u16string(kTextChangedStatus));
      return;
    }

    // A usable range is at least one unit long, lies inside the text and holds the whole target.
    auto usable = [&](std::optional<Range16> range) -> std::optional<Range16> {
      // An unusable range is left out, not clipped, and the edit still goes ahead without it.
      // Comparing the length with the space left avoids adding two numbers that could overflow.
      if (!range || range->length < 1 || range->location < 0 || range->length > size - range->location) {
        return std::nullopt;
      }
      if (!range->contains(target)) return std::nullopt;
      return range;
    };

    WritingReviewEditCommand command;
    command.targetRange = target;
    // The old text comes from the card, whereas the prefix and suffix below are cut from the
    // current editor text.
    command.expectedText = suggestion.originalText;
    command.replacement = option.replacement;
    // The start is clamped by hand because the subtraction is unsigned and would wrap near the
    // beginning: a target at 10 gets the 10 units before it, one at 100 gets units 76 to 99. The
    // suffix needs no such care, as substr stops at the end of the text.
    command.expectedPrefix = std::u16string(view.substr(location - std::min<std::size_t>(location, kContextWidth),
                                                        std::min<std::size_t>(location, kContextWidth)));
    command.expectedSuffix = std::u16string(view.substr(end, kContextWidth));
    command.preservedSelectionRange = usable(selectionCandidate);
    command.reportRange = usable(reportCandidate);
    command.reportSource = reportSource;

    store.pendingWritingReviewEdit.set(std::move(command));
    // The id goes up after the command is in place, so whoever sees a new id finds its command
    // already there. It also tells apart two commands that are equal in content.
    store.pendingWritingReviewEditID.set(store.pendingWritingReviewEditID.peek() + 1);
    store.statusMessage.set(std::u16string(kApplyingStatus));
  }

  void finishWritingReviewEdit(WrenloftStore& store, const std::u16string& message,
                               std::optional<Range16> selectedRange, std::optional<std::u16string> updatedText) override {
    // This is the second half of applying a card, run once the editor has answered. The pending
    // command is cleared before the tools are refreshed, so nothing in that refresh still sees the
    // edit as waiting.
    store.statusMessage.set(message);
    store.writingReviewHoverHighlight.set(std::nullopt);
    store.pendingWritingReviewEdit.set(std::nullopt);
    completeEditorEdit(store, selectedRange, std::move(updatedText));
  }

  void finishClunkerReplacement(WrenloftStore& store, const std::u16string& message,
                                std::optional<Range16> selectedRange, std::optional<std::u16string> updatedText) override {
    // The steps match those of finishWritingReviewEdit, except that the pending property cleared
    // here is the one for replacements.
    store.statusMessage.set(message);
    store.writingReviewHoverHighlight.set(std::nullopt);
    store.pendingClunkerReplacement.set(std::nullopt);
    completeEditorEdit(store, selectedRange, std::move(updatedText));
  }

  // ---- Feedback log ----

  void captureWritingToolsFeedback(WrenloftStore& store, WritingToolsFeedbackKind kind, std::int64_t location,
                                   std::int64_t length, const std::u16string& selectedText) override {
    // The namespace must be written out: inside the class the bare name finds this method, which
    // hides the free function of the same name.
    wrenloft::captureWritingToolsFeedback(store, feedbackServices(), kind, location, length, selectedText);
  }

  void revealWritingToolsFeedbackLog(WrenloftStore& store) override {
    wrenloft::revealWritingToolsFeedbackLog(store, feedbackServices());
  }

 private:
  FeedbackCaptureServices feedbackServices() const {
    return FeedbackCaptureServices{setup_.host, setup_.desktop, setup_.makeFeedbackID};
  }

  // A work item that, when it fires, starts the main-actor task running `body`. The coordinator
  // outlives the item: the store holds the coordinator and the item runs only while it exists.
  static platform::WorkItemHandle afterDelay(WrenloftStore& store, Seconds delay,
                                             std::function<void(WrenloftStore&)> body) {
    // The handle stands for the timer, not for the task it posts, so cancelling comes too late
    // once the timer has fired. That is why each rebuild tests its pane's flag again. The store
    // arrives as an argument at both stages, so the closure needn't capture it.
    return store.scheduleWork(delay, [body = std::move(body)](WrenloftStore& s) { s.postTask(body); });
  }

  static void debounce(WrenloftStore& store, const DebouncedTool& tool, Seconds delay,
                       std::function<void(WrenloftStore&)> rebuild) {
    if (!(store.*tool.isShowing).peek()) return;
    StoreReviewWork& work = store.reviewWork();
    (work.*tool.reportItem).cancel();
    (work.*tool.indicatorItem).cancel();
    (store.*tool.showsIndicator).set(false);
    (store.*tool.isPending).set(delay > 0);
    // A 2-second delay shows the indicator after 1.5 seconds, a 4-second one after 1.75 because 3
    // exceeds the cap, and a delay of half a second gets none. The pending flag must already be
    // set here, since the indicator task tests it.
    if (delay >= kIndicatorMinimumDelay) {
      (work.*tool.indicatorItem)
          .replace(afterDelay(store, std::min(kIndicatorDelayShare * delay, kIndicatorDelayCap),
                              [tool](WrenloftStore& s) {
                                // The pane may have closed or the rebuild may have finished
                                // between the timer's start and this task; both clear a flag read
                                // here, so a late indicator isn't switched on.
                                if ((s.*tool.isShowing).peek() && (s.*tool.isPending).peek()) {
                                  (s.*tool.showsIndicator).set(true);
                                }
                              }));
    }
    (work.*tool.reportItem).replace(afterDelay(store, delay, std::move(rebuild)));
  }

  template <typename Map>
  static void keepOnlyKeys(StoreProperty<Map>& property, const std::set<std::u16string>& keys) {
    const Map& current = property.peek();
    // The property is set only when a key really has to go, so an unchanged map causes no write.
    // An empty map also returns here, because all_of is true for it.
    if (std::all_of(current.begin(), current.end(), [&](const auto& item) { return keys.contains(item.first); })) {
      return;
    }
    // The stored map can't be changed in place through peek, so the survivors are copied: with the
    // keys a and b, a map of a to 2 and c to 1 becomes just a to 2.
    Map kept;
    for (const auto& [key, value] : current) {
      if (keys.contains(key)) kept.emplace(key, value);
    }
    property.set(std::move(kept));
  }

  // The selection and the positions go before the report, so at no step does the store name an
  // entry that its report lacks.
  static void resetRepeats(WrenloftStore& store) {
    store.selectedRepeatedLanguageEntryID.set(std::nullopt);
    store.repeatedLanguageOccurrenceIndexes.set({});
    store.repeatedLanguageReport.set(RepeatedLanguageReport::empty());
  }

  static void resetFlow(WrenloftStore& store) {
    store.selectedSentenceStructureEntryID.set(std::nullopt);
    store.sentenceStructureNoteIndexes.set({});
    store.sentenceStructureReport.set(SentenceStructureReport::empty());
  }

  // This is the shared last step of the four close methods; each passes the status text to show.
  static void finishClose(WrenloftStore& store, std::u16string_view status) {
    store.defaults().setBool(store_keys::kIsShowingWritingReview, false);
    store.statusMessage.set(std::u16string(status));
  }

  // What both completions do after the editor's answer: the new text goes through the store's
  // edit handling, the selection is set, and every shown tool is rebuilt at once.
  static void completeEditorEdit(WrenloftStore& store, std::optional<Range16> selectedRange,
                                 std::optional<std::u16string> updatedText) {
    // The text goes first, so that the selection, which refers to the new text, is set after it. A
    // missing text or selection leaves the store's own value alone.
    if (updatedText) store.handleEditorTextChange(std::move(*updatedText));
    if (selectedRange) store.editorSelection.set(*selectedRange);
    // Without this the refresh on the next line could find an equal signature and keep the
    // proofreading report from before the edit.
    store.reviewWork().lastClunkerReportSignature.reset();
    store.refreshOpenWritingReviewTools();
  }

  ReviewCoordinationSetup setup_;
};

}  // namespace

ReviewReportBuilders ReviewReportBuilders::standard() {
  ReviewReportBuilders builders;
  builders.repeats = [](const ReviewContext& context, std::u16string_view text, std::int64_t cursor) {
    return buildRepeatedLanguageReport(context, text, cursor);
  };
  builders.flow = [](const ReviewContext& context, std::u16string_view text, std::int64_t cursor) {
    return buildSentenceStructureReport(context, text, cursor);
  };
  // The selection is split into location and length for the builder, and the name consistency
  // minimum is fixed here, so callers of the standard builder can't vary it.
  builders.proofread = [](const ReviewContext& context, std::u16string_view text, Range16 selection) {
    return buildClunkerReport(context, text, selection.location, selection.length, kMinimumNameConsistencyWords);
  };
  builders.splits = [](const ReviewContext& context, std::u16string_view text, Range16 selection,
                       LineEditAction action, bool usesParagraphTarget, std::int64_t variantIndex) {
    return buildLineEditReport(context, text, selection, action, usesParagraphTarget, variantIndex);
  };
  return builders;
}

std::u16string clunkerReportSignature(std::u16string_view text, Range16 selection, WritingReviewMode mode) {
  // Clamping first lets a selection left over from a longer text be used, and makes the substr
  // below start inside the text.
  const Range16 clamped = clampSelectionToText(selection, length(text));
  const std::string cursor = std::to_string(clamped.location);
  std::optional<Range16> target;
  if (clamped.length > 0) {
    target = clamped;
  } else if (const auto found = proofreadTargetRange(text, clamped.location)) {
    target = found->range;
  }
  std::string signature;
  // Past this test the target is always set: a non-empty selection is its own target, and an empty
  // one gets this far only if a target was found. With the cursor at 5 and no target, the
  // signature is "empty-5".
  if (clamped.length == 0 && (!target || target->length == 0)) {
    signature = "empty-" + cursor;
  } else if (target->length > kProofreadSignatureTargetLimit) {
    // A large target is not hashed, which bounds the cost but leaves its content out of the
    // signature. The edit paths therefore drop the remembered signature instead of relying on this
    // one to change.
    signature = "large-" + cursor + "-" + std::to_string(clamped.length);
  } else {
    const std::u16string_view targetText =
        text.substr(static_cast<std::size_t>(target->location), static_cast<std::size_t>(target->length));
    // The target text enters as a std::hash value, which is only comparable within one run of the
    // program, so a signature must not be saved for a later run.
    signature = cursor + "-" + std::to_string(target->location) + "-" + std::to_string(target->length) + "-" +
                std::to_string(std::hash<std::u16string_view>{}(targetText)) + "-" + std::string(toRaw(mode));
  }
  return std::u16string(signature.begin(), signature.end());
}

std::shared_ptr<StoreReviewCoordination> makeStoreReviewCoordination(ReviewCoordinationSetup setup) {
  // The class is local to this source, so this function is how the rest of the program gets one,
  // seen only through its interface.
  return std::make_shared<ReviewCoordinator>(std::move(setup));
}

}  // namespace wrenloft
