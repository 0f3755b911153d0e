/*
 * Inserts, visits and clears the "%%" markers in the text, and copies the chunk between a marker
 * and the caret. Marker positions are looked up afresh from the surface's text for each command,
 * so no list of them has to follow the edits. Insertion uses the shared replaceRangeAndSelect, but
 * clearing removes several ranges at once and so runs the permission, replacement and change
 * notice steps itself. Apart from copyTextFromMarker, the methods expect the caller to have
 * checked surface_.
 */
#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <string>

#include "editor/command_text.h"
#include "editor/editor_coordinator.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

bool copyToSystemClipboard(const std::u16string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  const QString string = QString::fromStdU16String(text);
  clipboard->clear();
  clipboard->setText(string);
  // setText reports no failure, so the text is read back: only a clipboard that now holds the same
  // string counts as a copy.
  return clipboard->text() == string;
}

constexpr std::u16string_view kNothingToCopy = u"Nothing to copy.";

}  // namespace

void Coordinator::insertMarker() {
  const Range16 s = editor::clampToText(surface_->selectedRange(), surface_->length());
  replaceRangeAndSelect(s, u"%%", {s.location + 2, 0});
}

void Coordinator::goToMarker(bool forward) {
  const std::u16string& text = surface_->string();
  const std::vector<editor::ChunkMarker> markers = editor::findChunkMarkers(text);
  if (markers.empty()) return;
  const int64_t c = std::clamp<int64_t>(surface_->selectedRange().location, 0, surface_->length());
  const editor::ChunkMarker* target = nullptr;
  if (forward) {
    // The comparison is strict, so a caret standing on a marker's start moves on to the next one.
    // With markers at 10 and 50 and the caret at 50, none lies further on and the search wraps to
    // 10.
    auto it = std::find_if(markers.begin(), markers.end(), [c](const auto& m) { return m.markerRange.location > c; });
    target = it != markers.end() ? &*it : &markers.front();
  } else {
    // Searching from the back finds the nearest marker before the caret; before the first marker
    // it wraps to the last.
    auto it = std::find_if(markers.rbegin(), markers.rend(), [c](const auto& m) { return m.markerRange.location < c; });
    target = it != markers.rend() ? &*it : &markers.back();
  }
  const Range16 caret{target->markerRange.location, 0};
  surface_->setSelectedRange(caret);
  surface_->revealRange(target->markerRange);
  selection.write(caret);
}

std::u16string Coordinator::copyTextFromMarker() {
  if (!surface_) return std::u16string(kNothingToCopy);
  auto copy = [this](const std::u16string& chunk) {
    // Stopping here keeps an empty chunk from clearing what the clipboard already holds.
    if (chunk.empty()) return false;
    return copyToPasteboard ? copyToPasteboard(chunk) : copyToSystemClipboard(chunk);
  };
  const std::u16string& text = surface_->string();
  const auto n = static_cast<int64_t>(text.size());
  const Range16 s = editor::clampToText(surface_->selectedRange(), n);
  auto piece = [&text](Range16 r) { return text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length)); };
  // A selection wins over markers, and a marker wins over the paragraph; each later case is tried
  // only when the earlier one does not apply.
  if (s.length > 0) return std::u16string(copy(piece(s)) ? u"Copied selection." : kNothingToCopy);
  if (n == 0) return std::u16string(kNothingToCopy);
  const int64_t c = s.location;
  if (const std::optional<int64_t> start = editor::markerChunkStart(c, text)) {
    // The chunk runs from the start found up to the caret: a start of 12 and a caret at 40 give 28
    // units. If it is empty, the method reports nothing to copy and does not fall back to the
    // paragraph.
    const Range16 chunk = editor::clampToText({*start, c - *start}, n);
    if (chunk.length == 0 || !copy(piece(chunk))) return std::u16string(kNothingToCopy);
    surface_->setSelectedRange(chunk);
    return u"Copied chunk from marker.";
  }
  // A caret at the very end stands on no character, so the last one is used: in a text of 20
  // units, 20 becomes 19. The return for an empty text above keeps n - 1 from going negative.
  const Range16 paragraph = platform::paragraphRange(text, {std::min(c, n - 1), 0});
  if (paragraph.length == 0 || !copy(piece(paragraph))) return std::u16string(kNothingToCopy);
  return u"No marker found; copied current paragraph.";
}

void Coordinator::clearAllMarkers() {
  const std::vector<editor::ChunkMarker> markers = editor::findChunkMarkers(surface_->string());
  if (markers.empty()) return;

  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::warning;
  alert.message = "Clear All Markers?";
  alert.informativeText = platform::utf16ToUtf8(editor::clearMarkersInformativeText(markers.size()));
  alert.buttons = {{"Clear Markers", platform::DialogButtonRole::destructive}, {"Cancel", platform::DialogButtonRole::cancel}};
  // Only 0, the place of "Clear Markers" in the button list, goes on; without a dialog service
  // nothing is deleted.
  if (!dialogs || dialogs->runAlert(alert) != 0) return;
  // The alert ran a loop of its own; the views may have gone meanwhile.
  if (!surface_) return;

  // The text cannot have changed under a modal alert, but the markers are found again so the
  // ranges are the text's own.
  const std::u16string& text = surface_->string();
  std::vector<Range16> deletions;
  for (const editor::ChunkMarker& m : editor::findChunkMarkers(text)) {
    // A marker alone on its line takes the line with it, while one inside a line takes only
    // itself.
    deletions.push_back(m.isStandaloneLine ? m.lineRange : m.markerRange);
  }
  if (deletions.empty()) return;
  // Asked and deleted last first: each undo record then holds its place in the text as it stood,
  // and undoing them in turn puts every marker back where it was.
  std::reverse(deletions.begin(), deletions.end());
  // Every range is asked about before the first one is replaced, so a refusal leaves the text
  // whole.
  for (const Range16 r : deletions) {
    if (!surface_->shouldChangeText(r, std::u16string())) {
      pendingEditRangeHint.reset();
      pendingEditReplacementString.reset();
      pendingEditStyleContext.reset();
      return;
    }
  }
  const Range16 s = editor::clampToText(surface_->selectedRange(), surface_->length());
  platform::UndoManager* undo = surface_->editUndoManager();
  if (undo) undo->beginUndoGrouping();
  // Going from last to first also keeps the remaining ranges valid, since a deletion at 50 does
  // not move a marker at 10.
  for (const Range16 r : deletions) surface_->replaceCharacters(r, u"");
  if (undo) undo->endUndoGrouping();
  const int64_t n = surface_->length();
  const int64_t start = std::clamp<int64_t>(editor::locationAfterDeletions(s.location, deletions), 0, n);
  const int64_t end = editor::locationAfterDeletions(s.location + s.length, deletions);
  // Both ends of the old selection are carried over separately, so it shrinks by the markers
  // removed inside it; the clamp keeps the length from going negative or past the end.
  const Range16 after{start, std::clamp<int64_t>(end - start, 0, n - start)};
  // The hint is set before didChangeText and keeps a length of 1 although nothing was inserted,
  // like the minimum in replaceRangeAndSelect.
  pendingEditRangeHint = Range16{start, 1};
  pendingEditReplacementString = std::u16string();
  pendingEditStyleContext.reset();
  surface_->setSelectedRange(after);
  selection.write(after);
  surface_->didChangeText();
}

}  // namespace wrenloft
