/*
 * Runs the commands that arrive with the editor's value as counters, most of them with an optional
 * command beside the counter. applyPendingCommands compares each counter with the last one
 * handled, so passing the same value again runs nothing twice, and it works through the channels
 * in a fixed order. The commands then act on the surface, either directly or through
 * replaceRangeAndSelect, the shared path for one edit with its selection, store update and
 * styling.
 */
#include <QApplication>
#include <QClipboard>

#include <algorithm>

#include "editor/command_text.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"
#include "editor/text_action_panels.h"
#include "platform/speech/speech_synthesizer.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

// A counter that moved, with its command present: the command to run now.
template <class Command>
std::optional<Command> takeCommand(int64_t counter, int64_t& handled, const Binding<std::optional<Command>>& binding) {
  // Any difference counts as a new command, not just a higher number.
  if (counter == handled) return std::nullopt;
  std::optional<Command> command = binding();
  // Without a command the channel stays unhandled until one is there.
  if (command) handled = counter;
  return command;
}

}  // namespace

// Marks the present counters as handled without running their commands, so only a counter that
// changes afterwards sets one off.
void Coordinator::adoptCommandCountersAsHandled(const WrenloftTextEditor& value) {
  lastHandledMarkdownCommandID = value.pendingMarkdownCommandID();
  lastHandledCopyChunkCommandID = value.pendingCopyChunkCommandID();
  lastHandledEditorTextCommandID = value.pendingEditorTextCommandID();
  lastHandledClunkerReplacementID = value.pendingClunkerReplacementID();
  lastHandledWritingReviewEditID = value.pendingWritingReviewEditID();
}

// The result speaks only for the clunker replacement and the writing review edit: it is true when
// the last of these to run did apply. Markdown, copy and text commands leave it false even when
// they change the text.
bool Coordinator::applyPendingCommands(const WrenloftTextEditor& value) {
  if (!surface_) return false;
  if (auto command = takeCommand(value.pendingMarkdownCommandID(), lastHandledMarkdownCommandID, value.pendingMarkdownCommand)) {
    applyMarkdownCommand(*command);
  }
  if (const int64_t counter = value.pendingCopyChunkCommandID(); counter != lastHandledCopyChunkCommandID) {
    // This channel has no command beside its counter, so the counter alone starts the copy. It is
    // stored before the work, as takeCommand does, so a call arriving while a command still runs
    // does not start it again.
    lastHandledCopyChunkCommandID = counter;
    std::u16string message = copyTextFromMarker();
    if (value.reportCopyChunkStatus) value.reportCopyChunkStatus(std::move(message));
  }
  if (auto command =
          takeCommand(value.pendingEditorTextCommandID(), lastHandledEditorTextCommandID, value.pendingEditorTextCommand)) {
    applyEditorTextCommand(*command);
  }
  std::optional<bool> guardedApplied;
  if (auto command = takeCommand(value.pendingClunkerReplacementID(), lastHandledClunkerReplacementID,
                                 value.pendingClunkerReplacement)) {
    WritingReviewApplyResult result = applyClunkerReplacement(*command);
    guardedApplied = result.didApply;
    if (value.reportClunkerReplacementStatus) {
      value.reportClunkerReplacementStatus(std::move(result.message), result.selectedRange, std::move(result.updatedText));
    }
  }
  if (auto command =
          takeCommand(value.pendingWritingReviewEditID(), lastHandledWritingReviewEditID, value.pendingWritingReviewEdit)) {
    WritingReviewApplyResult result = applyWritingReviewEdit(*command);
    guardedApplied = result.didApply;
    if (value.reportWritingReviewEditStatus) {
      value.reportWritingReviewEditStatus(std::move(result.message), result.selectedRange, std::move(result.updatedText));
    }
  }
  return guardedApplied.value_or(false);
}

bool Coordinator::replaceRangeAndSelect(Range16 range, const std::u16string& replacement, Range16 selectionAfter) {
  if (!surface_) return false;
  const auto replacementLength = static_cast<int64_t>(replacement.size());
  // The hint covers the longer of the old and new text and at least one unit: replacing 5 units
  // with 2 gives 5, and an empty replacement of an empty range gives 1.
  pendingEditRangeHint = Range16{range.location, std::max<int64_t>({1, replacementLength, range.length})};
  pendingEditReplacementString = replacement;
  // The question must come before the text changes; after a refusal the text, the selection and
  // the store are left as they were.
  if (!surface_->shouldChangeText(range, replacement)) return false;
  surface_->replaceCharacters(range, replacement);
  surface_->didChangeText();
  // The wanted selection is counted in the new text, so it is clamped to the length after the
  // replacement.
  const Range16 selected = editor::clampToText(selectionAfter, surface_->length());
  surface_->setSelectedRange(selected);
  // The store takes the new text before the selection made in it: the selection's word count
  // must not be read from the text it replaced.
  flushPendingText();
  selection.write(selected);
  // The range uses the replacement's length, since the old range's length no longer fits the text;
  // it is widened to whole paragraphs before styling.
  styling_->schedulePersistentStylePass(
      *this, editor::paragraphRangeCoveringRange(surface_->string(), {range.location, replacementLength}),
      LatencyStylePassScope::local, true, false, 0);
  return true;
}

void Coordinator::applyEditorTextCommand(const EditorTextCommand& command) {
  if (!surface_) return;
  surface_->takeKeyboardFocus();
  using Kind = EditorTextCommand::Kind;
  switch (command.kind) {
    case Kind::replaceSearchMatch:
      // A command without ranges does nothing, as front() on an empty list is not allowed.
      if (!command.ranges.empty()) replaceSearchMatch(command.ranges.front(), command.replacement);
      return;
    case Kind::replaceSearchMatches: replaceSearchMatches(command.ranges, command.replacement); return;
    case Kind::insertMarker: insertMarker(); return;
    case Kind::goToPreviousMarker: goToMarker(false); return;
    case Kind::goToNextMarker: goToMarker(true); return;
    case Kind::clearAllMarkers: clearAllMarkers(); return;
    case Kind::checkSpelling:
      checkSpelling();
      // The panel is told after the check, so that it can follow a selection the check has moved.
      if (textActionPanels) textActionPanels->spellingSelectionDidChange();
      return;
    case Kind::showSpellingPanel:
      if (textActionPanels) textActionPanels->showSpellingPanel();
      return;
    case Kind::showSubstitutions:
      if (textActionPanels) textActionPanels->showSubstitutionsPanel();
      return;
    case Kind::startSpeaking: startSpeaking(); return;
    case Kind::stopSpeaking:
      if (speech) speech->stopSpeaking();
      return;
    // Kinds without a case of their own go to performTextAction, so a new kind that needs other
    // handling must get its case above.
    default: performTextAction(command.kind); return;
  }
}

}  // namespace wrenloft
