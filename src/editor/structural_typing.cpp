// Tab, Backtab, Return and Delete in indented code lines, and keeping the caret out of a code
// line's indentation.
#include <algorithm>

#include "editor/command_text.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;
using platform::TextViewCommand;

namespace {

std::u16string_view lineTextOf(std::u16string_view text, const platform::LineBounds& line) {
  return text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start));
}

// The whole lines from the selection's start to its last selected position.
Range16 selectedBlock(std::u16string_view text, Range16 selection) {
  const int64_t n = static_cast<int64_t>(text.size());
  const int64_t start = std::clamp<int64_t>(selection.location, 0, n);
  if (selection.length <= 0) return platform::lineRange(text, {start, 0});
  // Through the last selected position: a selection ending right after a line break stops there.
  const int64_t last = std::clamp<int64_t>(selection.end() - 1, start, n);
  // With "ab\ncd" and a selection of {0, 3}, `last` is 2, the line feed itself, so the block is
  // {0, 3} and "cd" stays out of it.
  return platform::lineRange(text, platform::clampRange({start, last - start + 1}, n));
}

}  // namespace

bool Coordinator::textViewDoCommand(platform::TextView&, TextViewCommand command) {
  return handleStructuralCommand(command);
}

// Returns whether the command was dealt with here. Return and Delete report false outside the
// cases they handle, while Tab and Backtab report true even when no text changed.
bool Coordinator::handleStructuralCommand(TextViewCommand command) {
  if (!surface_) return false;
  bool handled = false;
  switch (command) {
    case TextViewCommand::insertTab:
    case TextViewCommand::insertBacktab:
    case TextViewCommand::insertNewline:
    case TextViewCommand::deleteBackward: break;
    default: return false;
  }
  // Called only after the switch above has turned other commands away, and matched by the end call
  // below whatever the helpers return.
  if (editorValue_.beginLatencyCommand) editorValue_.beginLatencyCommand();
  switch (command) {
    case TextViewCommand::insertTab:
      indentSelectedLines();
      handled = true;
      break;
    case TextViewCommand::insertBacktab:
      outdentSelectedLines();
      handled = true;
      break;
    case TextViewCommand::insertNewline: handled = continueCodeLine(); break;
    default: handled = deleteIndentUnit(); break;
  }
  if (editorValue_.endLatencyCommand) editorValue_.endLatencyCommand();
  return handled;
}

// The structural commands make their edits through here and need a surface, which
// handleStructuralCommand has checked. A refusal by shouldChangeText leaves text and selection
// alone and returns false, so callers skip their style pass. `selectionAfter` counts in the edited
// text, hence it is set after the replacement. `selection` is then written from what the surface
// reports, not from what was asked for.
bool Coordinator::replaceThroughChangeProtocol(Range16 range, const std::u16string& replacement, Range16 selectionAfter) {
  if (!surface_->shouldChangeText(range, replacement)) return false;
  surface_->replaceCharacters(range, replacement);
  surface_->setSelectedRange(selectionAfter);
  surface_->didChangeText();
  selection.write(surface_->selectedRange());
  return true;
}

// `range` counts in the edited text, because the string is read here, after the change. Callers
// pass an empty range for a caret and rely on the widening to paragraphs.
void Coordinator::requestStructuralStylePass(Range16 range) {
  styling_->schedulePersistentStylePass(*this, editor::paragraphRangeCoveringRange(surface_->string(), range),
                                        LatencyStylePassScope::local, true, false, kStructuralCommandStyleDelay);
}

void Coordinator::indentSelectedLines() {
  const std::u16string& text = surface_->string();
  const Range16 sel = surface_->selectedRange();
  const Range16 block = selectedBlock(text, sel);
  editor::LinePieces lines = editor::splitLinePieces(std::u16string_view(text).substr(static_cast<size_t>(block.location),
                                                                 static_cast<size_t>(block.length)));
  for (std::u16string& line : lines.pieces) line.insert(line.begin(), u'\t');
  const std::u16string replacement = editor::joinLinePieces(lines);
  const int64_t newLength = surface_->length() - block.length + static_cast<int64_t>(replacement.size());
  // The first line's tab goes in ahead of the selection, so the start moves by one; the tabs of
  // the other lines fall inside it and lengthen it. In "ab\ncd", {1, 3} becomes {2, 4}, the length
  // being 3 + 2 - 1.
  const int64_t start = std::min(sel.location + 1, newLength);
  const int64_t length = std::min<int64_t>(sel.length + static_cast<int64_t>(lines.pieces.size()) - 1, newLength - start);
  if (!replaceThroughChangeProtocol(block, replacement, {start, sel.length > 0 ? length : 0})) return;
  requestStructuralStylePass({block.location, static_cast<int64_t>(replacement.size())});
}

void Coordinator::outdentSelectedLines() {
  const std::u16string& text = surface_->string();
  const Range16 sel = surface_->selectedRange();
  const Range16 block = selectedBlock(text, sel);
  editor::LinePieces lines = editor::splitLinePieces(std::u16string_view(text).substr(static_cast<size_t>(block.location),
                                                                 static_cast<size_t>(block.length)));
  std::vector<int64_t> starts;
  std::vector<int64_t> widths;
  int64_t lineStart = block.location;
  bool changed = false;
  for (std::u16string& line : lines.pieces) {
    const int64_t width = editor::outdentWidth(line);
    starts.push_back(lineStart);
    widths.push_back(width);
    // Must come before the erase, while the line still has its old size, since `starts` and `sel`
    // both count in the text before the edit. Lines "\tab" and "\tcd" in a block at 0 start at 0
    // and 4.
    lineStart += static_cast<int64_t>(line.size()) + 1;
    line.erase(0, static_cast<size_t>(width));
    changed = changed || width > 0;
  }
  if (!changed) return;
  const std::u16string replacement = editor::joinLinePieces(lines);
  if (!replaceThroughChangeProtocol(block, replacement, editor::outdentedSelection(sel, starts, widths))) return;
  requestStructuralStylePass({block.location, static_cast<int64_t>(replacement.size())});
}

bool Coordinator::continueCodeLine() {
  const std::u16string& text = surface_->string();
  const Range16 sel = surface_->selectedRange();
  const int64_t n = static_cast<int64_t>(text.size());
  if (sel.location > n) return false;
  const platform::LineBounds line = platform::lineBounds(text, {sel.location, 0});
  const std::u16string_view lineText = lineTextOf(text, line);
  const std::optional<int64_t> unit = editor::indentationUnit(lineText, n < editor::kLargeTextLength);
  // For a selection over several lines, the line holding its start decides whether this is code.
  if (!unit) return false;
  const std::u16string prefix(lineText.substr(0, static_cast<size_t>(*unit)));
  std::u16string_view rest = lineText.substr(static_cast<size_t>(*unit));
  const bool blank = std::all_of(rest.begin(), rest.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
  // Return on a code line with nothing but blanks leaves the code: the contents go, the line break
  // stays and no new line is added. It counts as handled even if the change is refused.
  if (sel.length == 0 && blank) {
    if (replaceThroughChangeProtocol(line.contentsRange(), u"", {line.start, 0})) {
      requestStructuralStylePass({line.start, 0});
    }
    return true;
  }
  const std::u16string insertion = u"\n" + prefix;
  // The selection is replaced, so the caret is counted from its start: at 5 with a one-tab prefix,
  // the insertion is 2 units long and the caret lands at 7.
  const int64_t caret = sel.location + static_cast<int64_t>(insertion.size());
  if (replaceThroughChangeProtocol(sel, insertion, {caret, 0})) requestStructuralStylePass({caret, 0});
  return true;
}

bool Coordinator::deleteIndentUnit() {
  const std::u16string& text = surface_->string();
  const Range16 sel = surface_->selectedRange();
  const int64_t n = static_cast<int64_t>(text.size());
  if (sel.length != 0 || sel.location > n || sel.location <= 0) return false;
  const platform::LineBounds line = platform::lineBounds(text, {sel.location, 0});
  const std::u16string_view before =
      std::u16string_view(text).substr(static_cast<size_t>(line.start), static_cast<size_t>(sel.location - line.start));
  // `before` is everything from the line start to the caret, so a lone tab or exactly four spaces
  // must fill it. Two tabs, or a letter ahead of the caret, leave the unit at 0 and the command
  // unhandled. In a line starting at 8 with the caret at 12 after four spaces, {8, 4} is removed.
  int64_t unit = 0;
  if (before == u"\t") unit = 1;
  if (before == u"    ") unit = 4;
  if (unit == 0) return false;
  const int64_t caret = sel.location - unit;
  if (replaceThroughChangeProtocol({caret, unit}, u"", {caret, 0})) requestStructuralStylePass({caret, 0});
  return true;
}

bool Coordinator::normalizeCodeLineSelection() {
  // The flag makes a selection change raised by setSelectedRange below return at once if it leads
  // back here.
  if (isNormalizingCodeLineSelection || !surface_) return false;
  const std::u16string& text = surface_->string();
  const Range16 sel = surface_->selectedRange();
  const int64_t n = static_cast<int64_t>(text.size());
  if (sel.length != 0 || sel.location > n) return false;
  const platform::LineBounds line = platform::lineBounds(text, {sel.location, 0});
  const std::u16string_view lineText = lineTextOf(text, line);
  if (lineText.empty()) return false;
  const std::optional<int64_t> unit = editor::indentationUnit(lineText, n < editor::kLargeTextLength);
  // A caret right after the indentation is already in place. In a line starting at 10 with a unit
  // of 1, a caret at 10 moves to 11 and one at 11 stays.
  if (!unit || sel.location >= line.start + *unit) return false;
  isNormalizingCodeLineSelection = true;
  surface_->setSelectedRange({line.start + *unit, 0});
  isNormalizingCodeLineSelection = false;
  return true;
}

}  // namespace wrenloft
