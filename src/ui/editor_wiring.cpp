/*
 * Builds the value through which the writer's text editor reads from the store and calls back into
 * it. makeWriterEditorValue starts from the store's general editor value and sets what this
 * surface needs: text commits, answers to the review tools, scroll reports and latency marks. The
 * search range and the background flag are plain values read during the call, so a later change in
 * the store shows once the value is made again. Apart from the scroll mark, the latency marks are
 * set just when the store has latency telemetry.
 */
#include "ui/editor_wiring.h"

#include "editor/store_editor_value.h"
#include "platform/fs/file_system.h"
#include "store/wrenloft_store.h"
#include "telemetry/latency_telemetry.h"

namespace wrenloft {

// An empty path is turned away before the file system is asked. A probe without an answer and the
// answer none both count as no image; anything else passes, as the content is not looked at.
bool hasEditorBackgroundImage(const WrenloftStore& store) {
  const std::optional<std::string>& path = store.editorBackgroundImagePath.get();
  if (!path || path->empty()) return false;
  const std::optional<platform::FileKind> kind = store.fileSystem().probe(*path, platform::FollowLinks::yes);
  return kind && *kind != platform::FileKind::none;
}

// The cast gives null both when the store has no telemetry and when it has one of another type.
LatencyTelemetry* latencyTelemetryOf(const WrenloftStore& store) {
  return dynamic_cast<LatencyTelemetry*>(store.environment().telemetry.get());
}

WrenloftTextEditor makeWriterEditorValue(WrenloftStore& store) {
  using Text = std::optional<std::u16string>;
  WrenloftTextEditor v = makeStoreEditorValue(store);
  // The callbacks below capture these raw pointers, so the store and its telemetry must outlive
  // the editor value and its copies.
  WrenloftStore* s = &store;
  LatencyTelemetry* t = latencyTelemetryOf(store);

  // What the editor publishes is already its own undo step: the store registers none and keeps
  // the revision, whose change would make the editor take the text back.
  v.text.set = [s](std::u16string text) {
    // Runs before the commit, which moves the text away.
    s->autoStartWritingTimerOnEdit(text);
    s->commitEditorBody(std::move(text), false, false);
  };
  // The editor's answers to the review tools' guarded edits, and its feedback-log menu items.
  v.reportWritingReviewEditStatus = [s](std::u16string message, std::optional<platform::Range16> range, Text text) {
    s->finishWritingReviewEdit(message, range, std::move(text));
  };
  v.reportClunkerReplacementStatus = [s](std::u16string message, std::optional<platform::Range16> range, Text text) {
    s->finishClunkerReplacement(message, range, std::move(text));
  };
  v.captureWritingToolsFeedback = [s](WritingToolsFeedbackKind kind, platform::Range16 range, std::u16string text) {
    s->captureWritingToolsFeedback(kind, range.location, range.length, text);
  };
  v.openWritingToolsFeedbackLog = [s] { s->revealWritingToolsFeedbackLog(); };
  v.activeSearchRange = store.activeSearchMatchRange();
  v.hasEditorBackgroundImage = hasEditorBackgroundImage(store);

  v.onScrollFractionChange = [s](double fraction) { s->updateEditorScrollFraction(fraction); };
  v.onLiveViewportProgressChange = [s](double progress, Text label) {
    // The view points into label, which lives until this call returns; a missing label arrives as
    // an empty view.
    s->updateEditorLiveViewportProgress(progress, label ? std::u16string_view(*label) : std::u16string_view());
  };
  v.markWindowReadyForDisplay = [s] { s->markWindowReadyForDisplay(); };
  v.registerMarkdownStylingReportProvider = [s](std::function<std::u16string()> provider) {
    s->markdownStylingReportProvider = std::move(provider);
  };
  // Diagnostics the store keeps no record of: the editor may call these at any rate.
  v.recordScrollMutationEvent = [](std::u16string) {};
  v.recordLaunchRestoreEvent = [](std::u16string) {};
  v.recordResizeRestoreEvent = [](std::u16string) {};
  v.markStartupTiming = [](std::u16string, Text) {};
  v.recordStartupTimingDuration = [](std::u16string, double, Text) {};

  v.markLatencyScroll = [s, t](double fraction, Text visible, std::optional<int64_t> location, Text anchor,
                               bool scrolling) {
    // The preview follows the scroll with or without telemetry, and this must run before visible
    // is moved into the latency mark.
    s->updatePreviewSourceProgress(location, visible, scrolling);
    if (t) t->markLatencyScroll(*s, fraction, std::move(visible), location, std::move(anchor), scrolling, s->mediaTime());
  };
  // Without telemetry the hooks below stay as makeStoreEditorValue left them.
  if (!t) return v;
  v.beginLatencyKey = [s, t](std::u16string label, LatencyKeyClass keyClass) {
    return t->beginLatencyKey(*s, std::move(label), keyClass, s->mediaTime());
  };
  v.endLatencyKey = [s, t](std::optional<int64_t> sequence) { t->endLatencyKey(*s, sequence, s->mediaTime()); };
  v.markLatencyPrepareTyping = [s, t](double a, double b) { t->markLatencyPrepareTyping(*s, a, b); };
  v.beginLatencyInsert = [s, t] { t->beginLatencyInsert(*s, s->mediaTime()); };
  v.endLatencyInsert = [s, t] { t->endLatencyInsert(*s, s->mediaTime()); };
  v.beginLatencyCommand = [s, t] { t->beginLatencyCommand(*s, s->mediaTime()); };
  v.endLatencyCommand = [s, t] { t->endLatencyCommand(*s, s->mediaTime()); };
  v.markLatencyTextDidChange = [s, t] { t->markLatencyTextDidChange(*s, s->mediaTime()); };
  v.markLatencyPublish = [s, t] { t->markLatencyPublish(*s, s->mediaTime()); };
  v.markLatencyTextEngineState = [s, t](bool suspended, bool disabled) {
    t->markLatencyTextEngineState(*s, suspended, disabled);
  };
  v.markLatencyLayoutWidthChanged = [s, t] { t->markLatencyLayoutWidthChanged(*s); };
  v.markLatencySelectionScrollRequested = [s, t](bool requested) { t->markLatencySelectionScrollRequested(*s, requested); };
  v.markLatencyResize = [s, t](double ms, double before, double after, Text rangeBefore, Text rangeAfter, Text anchor) {
    t->markLatencyResize(*s, ms, before, after, std::move(rangeBefore), std::move(rangeAfter), std::move(anchor),
                         s->mediaTime());
  };
  v.markLatencyStylePass = [s, t](LatencyStylePassScope scope, double ms, std::optional<double> syntax,
                                  std::optional<double> parse, Text range) {
    // One clock reading serves as the end and as the base of the start, so the two lie ms apart: a
    // pass of 8 ms reported at 12.5 s starts at 12.492 s.
    const platform::Seconds now = s->mediaTime();
    t->markLatencyStylePass(*s, scope, now - ms / 1000.0, syntax, parse, std::move(range), now);
  };
  return v;
}

}  // namespace wrenloft
