#include <QApplication>
#include <QClipboard>

#include <algorithm>

#include "editor/command_text.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/words.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

// A counter that moved, with its command present: the command to run now.
template <class Command>
std::optional<Command> takeCommand(int64_t counter, int64_t& handled, const Binding<std::optional<Command>>& binding) {
  if (counter == handled) return std::nullopt;
  std::optional<Command> command = binding();
  // Without a command the channel stays unhandled until one is there.
  if (command) handled = counter;
  return command;
}

}  // namespace

void Coordinator::adoptCommandCountersAsHandled(const WrenloftTextEditor& value) {
  lastHandledMarkdownCommandID = value.pendingMarkdownCommandID();
  lastHandledCopyChunkCommandID = value.pendingCopyChunkCommandID();
  lastHandledEditorTextCommandID = value.pendingEditorTextCommandID();
  lastHandledClunkerReplacementID = value.pendingClunkerReplacementID();
  lastHandledWritingReviewEditID = value.pendingWritingReviewEditID();
}

bool Coordinator::applyPendingCommands(const WrenloftTextEditor& value) {
  if (!surface_) return false;
  if (auto command = takeCommand(value.pendingMarkdownCommandID(), lastHandledMarkdownCommandID, value.pendingMarkdownCommand)) {
    applyMarkdownCommand(*command);
  }
  if (const int64_t counter = value.pendingCopyChunkCommandID(); counter != lastHandledCopyChunkCommandID) {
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
  pendingEditRangeHint = Range16{range.location, std::max<int64_t>({1, replacementLength, range.length})};
  pendingEditReplacementString = replacement;
  if (!surface_->shouldChangeText(range, replacement)) return false;
  surface_->replaceCharacters(range, replacement);
  surface_->didChangeText();
  const Range16 selected = editor::clampToText(selectionAfter, surface_->length());
  surface_->setSelectedRange(selected);
  selection.write(selected);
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
      if (!command.ranges.empty()) replaceSearchMatch(command.ranges.front(), command.replacement);
      return;
    case Kind::replaceSearchMatches: replaceSearchMatches(command.ranges, command.replacement); return;
    case Kind::insertMarker: insertMarker(); return;
    case Kind::goToPreviousMarker: goToMarker(false); return;
    case Kind::goToNextMarker: goToMarker(true); return;
    case Kind::clearAllMarkers: clearAllMarkers(); return;
    default: performTextAction(command.kind); return;
  }
}

void Coordinator::performTextAction(EditorTextCommand::Kind kind) {
  using Kind = EditorTextCommand::Kind;
  TextCheckingSwitches switches = surface_->textCheckingSwitches();
  bool* toggled = nullptr;
  switch (kind) {
    case Kind::toggleSmartInsertDelete: toggled = &switches.smartInsertDelete; break;
    case Kind::toggleAutomaticQuoteSubstitution: toggled = &switches.automaticQuoteSubstitution; break;
    case Kind::toggleAutomaticDashSubstitution: toggled = &switches.automaticDashSubstitution; break;
    case Kind::toggleAutomaticLinkDetection: toggled = &switches.automaticLinkDetection; break;
    case Kind::toggleAutomaticDataDetection: toggled = &switches.automaticDataDetection; break;
    case Kind::toggleAutomaticTextReplacement: toggled = &switches.automaticTextReplacement; break;
    default: break;
  }
  if (toggled) {
    *toggled = !*toggled;
    surface_->setTextCheckingSwitches(switches);
    return;
  }
  if (kind != Kind::uppercase && kind != Kind::lowercase && kind != Kind::capitalize) return;

  // The selection, or the word at the caret, mapped in the root locale as one undoable edit.
  const std::u16string& text = surface_->string();
  Range16 target = editor::clampToText(surface_->selectedRange(), surface_->length());
  if (target.length == 0) {
    // Words never cross a line, so only the caret's line is searched, whatever the text's length.
    const Range16 line = platform::lineRange(text, {target.location, 0});
    for (Range16 word : platform::wordRanges(std::u16string_view(text).substr(static_cast<size_t>(line.location),
                                                                                static_cast<size_t>(line.length)))) {
      word.location += line.location;
      if (word.location <= target.location && target.location <= word.location + word.length) {
        target = word;
        break;
      }
    }
  }
  if (target.length == 0) return;
  const std::u16string_view source =
      std::u16string_view(text).substr(static_cast<size_t>(target.location), static_cast<size_t>(target.length));
  std::u16string mapped;
  if (kind == Kind::uppercase) {
    mapped = platform::uppercased(source);
  } else if (kind == Kind::lowercase) {
    mapped = platform::lowercased(source);
  } else {
    // Each word's first character up, as the menu item of the same name does.
    mapped = std::u16string(source);
    std::vector<Range16> words = platform::wordRanges(source);
    std::sort(words.begin(), words.end(), [](Range16 a, Range16 b) { return a.location > b.location; });
    for (const Range16 w : words) {
      const std::u16string word = mapped.substr(static_cast<size_t>(w.location), static_cast<size_t>(w.length));
      mapped.replace(static_cast<size_t>(w.location), static_cast<size_t>(w.length),
                     platform::capitalizingFirstCharacter(platform::lowercased(word)));
    }
  }
  if (mapped == source) return;
  replaceRangeAndSelect(target, mapped, {target.location, static_cast<int64_t>(mapped.size())});
}

}  // namespace wrenloft
