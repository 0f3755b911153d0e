// The text view's editing: the change protocol, typing coalesced into word-sized undo steps,
// deletion, clipboard and the named commands.
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/pasted_text.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/text_boundaries.h"
#include "platform/unicode/lines.h"

namespace wrenloft::platform {

// One undoable change: the range it now occupies and the text (with attributes) it replaced.
struct TextView::UndoRecord {
  // Decides which later edits may join this record: typing joins typing, deleting joins deleting.
  // An inverse made by applyUndoRecord keeps the default, discrete.
  ChangeKind kind = ChangeKind::discrete;
  // In positions after the change, so undoing a pure deletion starts from an empty range at the
  // place where the text was.
  Range16 range;
  // Empty for a plain insertion. Its length also tells applyUndoRecord how much text comes back.
  AttributedString original;
};

namespace {
// The line breaks and the no-break space count as blanks too, so a word typed after any of them
// starts a new undo step.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00a0'; }
}  // namespace

// Lets go of the open record without undoing anything. The closure registered with the undo
// manager still holds it, so the step stays undoable but later keys no longer extend it.
void TextView::breakUndoCoalescing() { typingRecord_.reset(); }

// The gate before a change: call it while the storage still holds the old text, because
// registerUndo copies what is about to be replaced, and leave the storage alone when it returns
// false. During an undo the delegate is still asked but its answer is ignored, as is a read-only
// state, since the inverse has already been registered.
bool TextView::shouldChangeText(Range16 range, const std::optional<std::u16string>& replacement) {
  if (!editable_ && !applyingUndo_) return false;
  range = clampRange(range, storage_.length());
  if (delegate_ && !delegate_->textViewShouldChangeText(*this, range, replacement) && !applyingUndo_) return false;
  if (!applyingUndo_) {
    bool startsWord = replacement && !replacement->empty() && !isBlank((*replacement)[0]);
    // An attribute-only change keeps the length of its text, so its record covers the same range
    // before and after.
    registerUndo(range, replacement ? static_cast<int64_t>(replacement->size()) : range.length, startsWord);
  }
  if (!replacement) breakUndoCoalescing();
  return true;
}

// Either extends the open record or registers a new one. Extending needs no second registration:
// the undo closure shares the record, so enlarging it enlarges the step already registered.
void TextView::registerUndo(Range16 range, int64_t replacementLength, bool startsWord) {
  if (!undo_ || !undo_->isUndoRegistrationEnabled()) return;
  const std::u16string& text = storage_.string();
  if (typingRecord_ && typingRecord_->kind == changeKind_) {
    UndoRecord& r = *typingRecord_;
    // Typing must continue exactly where the record ends. With "a" typed at 5 the record is {5,
    // 1}; "b" arriving at 6 makes it {5, 2}. If the first key replaced a selection, that text
    // stays in `original` and comes back with the same undo.
    if (changeKind_ == ChangeKind::typing && range.length == 0 && range.location == r.range.end()) {
      // A word ends where typing goes on after a blank: the next word is a step of its own.
      bool afterBlank = range.location > 0 && isBlank(text[static_cast<size_t>(range.location - 1)]);
      // In "one two" the blank still joins "one", and the "t" opens the next step, so one undo
      // takes away "two" and leaves "one ".
      bool wordStart = afterBlank && startsWord && r.range.length > 0;
      if (!wordStart) {
        r.range.length += replacementLength;
        return;
      }
    }
    if (changeKind_ == ChangeKind::deleting && replacementLength == 0 && r.range.length == 0) {
      AttributedString removed = storage_.attributedSubstring(range);
      // Backspacing "c" and then "b" from "abc" gives first {2, 0} with "c", then a removed range
      // {1, 1} that ends at 2. The newly removed text goes in front, leaving {1, 0} with "bc".
      if (range.end() == r.range.location) {  // backward delete
        removed.text += r.original.text;
        removed.runs.insert(removed.runs.end(), r.original.runs.begin(), r.original.runs.end());
        r.original = std::move(removed);
        r.range.location = range.location;
        return;
      }
      // A forward delete leaves the caret in place, so each removed piece starts at the record's
      // location and follows the text collected so far.
      if (range.location == r.range.location) {  // forward delete
        r.original.text += removed.text;
        r.original.runs.insert(r.original.runs.end(), removed.runs.begin(), removed.runs.end());
        return;
      }
    }
  }
  auto record = std::make_shared<UndoRecord>();
  record->kind = changeKind_;
  // The edit has not happened yet; this is the range the new text will occupy once it has.
  record->range = {range.location, replacementLength};
  record->original = storage_.attributedSubstring(range);
  undo_->registerUndo(&storage_, [this, record] { applyUndoRecord(record); });
  // A discrete change is left closed, so nothing can be merged into it.
  typingRecord_ = changeKind_ == ChangeKind::discrete ? nullptr : record;
}

// Swaps the record's text with what now stands in its range, and registers the opposite swap
// first. The inverse comes back through this same function, which is how undo and redo can
// alternate. If "cat" replaced "horse" at 10, the record is {10, 3} with "horse" and the inverse
// is {10, 5} with "cat".
void TextView::applyUndoRecord(const std::shared_ptr<UndoRecord>& record) {
  breakUndoCoalescing();
  Range16 current = clampRange(record->range, storage_.length());
  auto inverse = std::make_shared<UndoRecord>();
  inverse->range = {current.location, static_cast<int64_t>(record->original.text.size())};
  // Has to be copied before replaceCharacters below overwrites it.
  inverse->original = storage_.attributedSubstring(current);
  if (undo_) undo_->registerUndo(&storage_, [this, inverse] { applyUndoRecord(inverse); });
  // Keeps shouldChangeText from registering a second undo for this change. It is cleared before
  // the selection and change notices, so an edit made in answer to them is treated as an ordinary
  // one.
  applyingUndo_ = true;
  shouldChangeText(current, record->original.text);
  applyingOwnEdit_ = true;
  // Puts back the attributes saved with the text, where applyOwnReplacement uses the current
  // typing attributes.
  storage_.replaceCharacters(current, record->original);
  applyingOwnEdit_ = false;
  applyingUndo_ = false;
  const int64_t n = static_cast<int64_t>(record->original.text.size());
  // Restored text ends up selected; when the undo only removes text, the caret goes where it was.
  if (n > 0) {
    setSelection(current.location, current.location + n, true);
  } else {
    setSelection(current.location, current.location, true);
  }
  didChangeText();
  scrollRangeToVisible(selectedRange());
}

// Callers run this after both the storage and the selection are updated, so listeners see the new
// text with its new caret.
void TextView::didChangeText() {
  if (delegate_) delegate_->textViewDidChangeText(*this);
  emit textChanged();
}

void TextView::insertText(std::u16string_view text, std::optional<Range16> replacementRange) {
  // Clamped here as well as in shouldChangeText, which clamps its own copy, so the approved range
  // and the replaced one are the same.
  Range16 range = clampRange(replacementRange ? *replacementRange : selectedRange(), storage_.length());
  ChangeKind saved = changeKind_;
  changeKind_ = ChangeKind::typing;
  std::u16string replacement(text);
  bool allowed = shouldChangeText(range, replacement);
  // registerUndo reads changeKind_ during the call above. It is restored before the early return
  // so that a refusal does not leave it set to typing.
  changeKind_ = saved;
  if (!allowed) return;
  scrollRangeToVisible({applyOwnReplacement(range, replacement), 0});
}

// Makes a replacement that shouldChangeText has already approved; `range` must lie within the
// text. Returns the caret after the new text: replacing {4, 3} with two units gives 6.
int64_t TextView::applyOwnReplacement(Range16 range, const std::u16string& replacement) {
  applyingOwnEdit_ = true;
  storage_.replaceCharacters(range, replacement, typingAttributes_);
  applyingOwnEdit_ = false;
  int64_t caret = range.location + static_cast<int64_t>(replacement.size());
  setSelection(caret, caret, true, true);
  didChangeText();
  return caret;
}

void TextView::deleteRange(Range16 range, ChangeKind kind) {
  range = clampRange(range, storage_.length());
  // Backspace at the start of the text, or forward delete at its end, stops here without asking
  // the delegate or adding an undo step.
  if (range.empty()) return;
  ChangeKind saved = changeKind_;
  changeKind_ = kind;
  // An empty string, not nullopt: this is a text change of replacement length 0, which
  // registerUndo requires to merge deletions.
  bool allowed = shouldChangeText(range, std::u16string());
  changeKind_ = saved;
  if (!allowed) return;
  applyingOwnEdit_ = true;
  storage_.replaceCharacters(range, std::u16string_view());
  applyingOwnEdit_ = false;
  setSelection(range.location, range.location, true, true);
  didChangeText();
  scrollRangeToVisible({range.location, 0});
}

void TextView::copy() {
  Range16 s = selectedRange();
  // With nothing selected, the clipboard keeps what it had.
  if (s.empty()) return;
  QGuiApplication::clipboard()->setText(
      toQString(std::u16string_view(storage_.string()).substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length))));
}

void TextView::cut() {
  Range16 s = selectedRange();
  // Tested before copy(), so a cut in a read-only view leaves the clipboard unchanged.
  if (s.empty() || !editable_) return;
  copy();
  breakUndoCoalescing();
  deleteRange(s, ChangeKind::discrete);
}

// A paste is one undo step of its own, with coalescing closed on both sides. Whether the view is
// editable is left to shouldChangeText.
void TextView::paste() {
  QString text = pastedText(QClipboard::Clipboard);
  if (text.isEmpty()) return;
  breakUndoCoalescing();
  ChangeKind saved = changeKind_;
  Range16 range = selectedRange();
  changeKind_ = ChangeKind::discrete;
  std::u16string replacement = fromQString(text);
  if (shouldChangeText(range, replacement)) scrollRangeToVisible({applyOwnReplacement(range, replacement), 0});
  changeKind_ = saved;
  breakUndoCoalescing();
}

// Serves the separate selection clipboard that middle-click pastes from, on platforms that have
// one. An empty selection leaves it as it was, so clicking to place the caret does not lose the
// text to paste.
void TextView::updateSelectionClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Range16 s = selectedRange();
  if (s.empty() || !clipboard->supportsSelection()) return;
  clipboard->setText(
      toQString(std::u16string_view(storage_.string()).substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length))),
      QClipboard::Selection);
}

void TextView::pasteSelectionClipboardAt(QPointF widgetPoint) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection() || !editable_) return;
  // Read before setSelection below changes the selection the text may have come from.
  QString text = pastedText(QClipboard::Selection);
  if (text.isEmpty()) return;
  // From widget to document coordinates, then to the text container's, which the layout works in.
  Point d = documentPointFromWidget(widgetPoint);
  Point o = textContainerOrigin();
  int64_t at = layout_->insertionIndexForPoint({d.x - o.x, d.y - o.y});
  setSelection(at, at);
  breakUndoCoalescing();
  ChangeKind saved = changeKind_;
  changeKind_ = ChangeKind::discrete;
  std::u16string replacement = fromQString(text);
  if (shouldChangeText({at, 0}, replacement)) applyOwnReplacement({at, 0}, replacement);
  changeKind_ = saved;
  breakUndoCoalescing();
}

void TextView::selectAll() { setSelection(0, storage_.length()); }

void TextView::undo() {
  if (undo_) undo_->undo();
}

void TextView::redo() {
  if (undo_) undo_->redo();
}

// Keys and menu items enter here, giving the delegate first refusal; performCommand goes straight
// to the view's own behaviour.
void TextView::doCommand(TextViewCommand command) {
  if (delegate_ && delegate_->textViewDoCommand(*this, command)) return;
  performCommand(command);
}

void TextView::moveTo(int64_t index, bool extend) {
  std::optional<double> goal = goalX_;
  if (extend) {
    // The anchor stays and the head moves, so the selection can shrink, or flip over to the
    // anchor's other side.
    setSelection(anchor_, index);
  } else {
    setSelection(index, index);
  }
  goalX_ = goal;
  scrollRangeToVisible({head_, 0});
}

void TextView::performCommand(TextViewCommand command) {
  using C = TextViewCommand;
  const std::u16string& text = storage_.string();
  const int64_t n = storage_.length();
  const Range16 sel = selectedRange();
  // Splits a "ModifySelection" command into its plain move and a flag, so one case below serves
  // both forms.
  const auto [move, extend] = textViewMove(command);

  // A delete command removes the selection when there is one, else what lies between the caret and `bound`.
  auto deleteTo = [&](int64_t (*bound)(std::u16string_view, int64_t), ChangeKind kind) {
    // Any delete command with a selection removes just that selection, as a step of its own.
    if (!sel.empty()) return deleteRange(sel, ChangeKind::discrete);
    int64_t to = bound(text, head_);
    // `bound` may lie on either side of the caret: head 5 and bound 3 delete {3, 2}. At an edge of
    // the text both are equal, and deleteRange ignores the empty range.
    return deleteRange(rangeFromBounds(std::min(head_, to), std::max(head_, to)), kind);
  };
  auto moveVertically = [&](int direction) {
    // A run of vertical moves aims at the x of its first caret, so passing through a short line
    // does not lose the column.
    double x = goalX_ ? *goalX_ : layout_->caretRectForIndex(head_).x();
    std::optional<int64_t> target = layout_->indexOnAdjacentLine(head_, direction, x);
    // With no line in that direction, up goes to the start of the text and down to its end.
    int64_t to = target ? *target : (direction < 0 ? 0 : n);
    moveTo(to, extend);
    goalX_ = x;
  };
  auto movePage = [&](int direction) {
    // Visible height 600 moves by 580, keeping 20 in view; a view less than 21 high still moves by
    // 1.
    double page = direction * std::max(1.0, visibleDocumentRect().height() - 20);
    Rect caret = layout_->caretRectForIndex(head_);
    int64_t to = layout_->insertionIndexForPoint({caret.x(), caret.y() + page});
    if (scrollView_) {
      ClipView& clip = scrollView_->clipView();
      // Scrolls by the same distance the caret moves, before moveTo makes sure the caret is
      // visible.
      clip.scrollToPoint({clip.bounds().x(), clip.bounds().y() + page});
    }
    moveTo(to, extend);
  };

  switch (move) {
    case C::insertNewline: return insertText(u"\n");
    case C::insertTab: return insertText(u"\t");
    // Does nothing unless the delegate handled it in doCommand.
    case C::insertBacktab: return;
    // Goes by whole grapheme clusters, so a surrogate pair or a base letter with its combining
    // marks is not split.
    case C::deleteBackward: return deleteTo(previousGraphemeBoundary, ChangeKind::deleting);
    case C::deleteForward: return deleteTo(nextGraphemeBoundary, ChangeKind::deleting);
    // Discrete, so each word deletion is undone separately, unlike repeated single deletes.
    case C::deleteWordBackward: return deleteTo(previousWordStart, ChangeKind::discrete);
    case C::deleteWordForward: return deleteTo(nextWordEnd, ChangeKind::discrete);
    case C::moveLeft:
      // A plain left or right move collapses a selection to its near edge without stepping
      // further.
      if (!extend && !sel.empty()) return moveTo(sel.location, false);
      return moveTo(previousGraphemeBoundary(text, head_), extend);
    case C::moveRight:
      if (!extend && !sel.empty()) return moveTo(sel.end(), false);
      return moveTo(nextGraphemeBoundary(text, head_), extend);
    case C::moveWordLeft: return moveTo(previousWordStart(text, head_), extend);
    case C::moveWordRight: return moveTo(nextWordEnd(text, head_), extend);
    case C::moveUp: return moveVertically(-1);
    case C::moveDown: return moveVertically(1);
    case C::moveToBeginningOfLine: return moveTo(layout_->lineRangeForIndex(head_).location, extend);
    // If "hello " wraps softly at {0, 6}, the end becomes 5: index 6 is already the start of the
    // next line.
    case C::moveToEndOfLine: {
      const Range16 line = layout_->lineRangeForIndex(head_);
      // The laid-out line ends before the line break that may close it.
      int64_t end = std::clamp(lineBounds(text, line).contentsEnd, line.location, line.end());
      // A soft-wrapped line ends before the blank that wrapped it.
      if (line.end() < n && end == line.end() && end > line.location && text[static_cast<size_t>(end - 1)] == u' ') --end;
      return moveTo(end, extend);
    }
    // Already at a start, it goes on to the paragraph before: in "ab\ncd" from 3, index 2 is the
    // line break of "ab", so the result is 0.
    case C::moveToBeginningOfParagraph: {
      int64_t to = paragraphBounds(text, {head_, 0}).start;
      if (to == head_ && head_ > 0) to = paragraphBounds(text, {head_ - 1, 0}).start;
      return moveTo(to, extend);
    }
    // Likewise forwards: in "ab\ncd" from 2, the next paragraph starts at 3 and its contents end
    // at 5.
    case C::moveToEndOfParagraph: {
      const LineBounds paragraph = paragraphBounds(text, {head_, 0});
      int64_t end = paragraph.contentsEnd;
      if (end == head_ && paragraph.end < n) end = paragraphBounds(text, {paragraph.end, 0}).contentsEnd;
      return moveTo(end, extend);
    }
    case C::moveToBeginningOfDocument: return moveTo(0, extend);
    case C::moveToEndOfDocument: return moveTo(n, extend);
    case C::pageUp: return movePage(-1);
    case C::pageDown: return movePage(1);
    case C::selectAll: return selectAll();
    case C::copy: return copy();
    case C::cut: return cut();
    case C::paste: return paste();
    case C::undo: return undo();
    case C::redo: return redo();
    // textViewMove() turned each of these into its move above.
    case C::moveLeftAndModifySelection:
    case C::moveRightAndModifySelection:
    case C::moveWordLeftAndModifySelection:
    case C::moveWordRightAndModifySelection:
    case C::moveUpAndModifySelection:
    case C::moveDownAndModifySelection:
    case C::moveToBeginningOfLineAndModifySelection:
    case C::moveToEndOfLineAndModifySelection:
    case C::moveToBeginningOfParagraphAndModifySelection:
    case C::moveToEndOfParagraphAndModifySelection:
    case C::moveToBeginningOfDocumentAndModifySelection:
    case C::moveToEndOfDocumentAndModifySelection:
    case C::pageUpAndModifySelection:
    case C::pageDownAndModifySelection: return;
  }
}

}  // namespace wrenloft::platform
