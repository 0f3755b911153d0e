/*
 * Turns a key press into a text view command, or into nullopt when no rule claims it. Three stages
 * run in order and the first match wins: paragraph moves, the platform's standard shortcuts, then
 * single keys as a fallback. The fallback looks at few modifiers, so it has to come after the
 * shortcuts that share its keys.
 */
#include "platform/text/qt/key_commands.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace wrenloft::platform {

std::optional<TextViewCommand> commandForKeyEvent(const QKeyEvent& e) {
  using C = TextViewCommand;
  struct Standard {
    QKeySequence::StandardKey key;
    TextViewCommand command;
  };
  // Built once, on the first call. Entries are tried from the top, so if a platform binds two of
  // these to the same keys, the upper one decides.
  static const Standard kStandard[] = {
      {QKeySequence::Undo, C::undo},
      {QKeySequence::Redo, C::redo},
      {QKeySequence::Copy, C::copy},
      {QKeySequence::Cut, C::cut},
      {QKeySequence::Paste, C::paste},
      {QKeySequence::SelectAll, C::selectAll},
      {QKeySequence::DeleteStartOfWord, C::deleteWordBackward},
      {QKeySequence::DeleteEndOfWord, C::deleteWordForward},
      {QKeySequence::MoveToNextWord, C::moveWordRight},
      {QKeySequence::MoveToPreviousWord, C::moveWordLeft},
      {QKeySequence::SelectNextWord, C::moveWordRightAndModifySelection},
      {QKeySequence::SelectPreviousWord, C::moveWordLeftAndModifySelection},
      {QKeySequence::MoveToStartOfDocument, C::moveToBeginningOfDocument},
      {QKeySequence::MoveToEndOfDocument, C::moveToEndOfDocument},
      {QKeySequence::SelectStartOfDocument, C::moveToBeginningOfDocumentAndModifySelection},
      {QKeySequence::SelectEndOfDocument, C::moveToEndOfDocumentAndModifySelection},
      {QKeySequence::MoveToStartOfLine, C::moveToBeginningOfLine},
      {QKeySequence::MoveToEndOfLine, C::moveToEndOfLine},
      {QKeySequence::SelectStartOfLine, C::moveToBeginningOfLineAndModifySelection},
      {QKeySequence::SelectEndOfLine, C::moveToEndOfLineAndModifySelection},
      {QKeySequence::MoveToNextPage, C::pageDown},
      {QKeySequence::MoveToPreviousPage, C::pageUp},
      {QKeySequence::SelectNextPage, C::pageDownAndModifySelection},
      {QKeySequence::SelectPreviousPage, C::pageUpAndModifySelection},
      {QKeySequence::MoveToNextChar, C::moveRight},
      {QKeySequence::MoveToPreviousChar, C::moveLeft},
      {QKeySequence::SelectNextChar, C::moveRightAndModifySelection},
      {QKeySequence::SelectPreviousChar, C::moveLeftAndModifySelection},
      {QKeySequence::MoveToNextLine, C::moveDown},
      {QKeySequence::MoveToPreviousLine, C::moveUp},
      {QKeySequence::SelectNextLine, C::moveDownAndModifySelection},
      {QKeySequence::SelectPreviousLine, C::moveUpAndModifySelection},
      {QKeySequence::Delete, C::deleteForward},
  };
  // The keypad flag says where a key sits, not what is held down; left in, it would defeat the
  // exact comparisons for Tab.
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  // Paragraph moves (Ctrl+Up/Down) before the standard table, which has no binding for them here.
  if ((mods & Qt::ControlModifier) && (e.key() == Qt::Key_Up || e.key() == Qt::Key_Down)) {
    const bool up = e.key() == Qt::Key_Up;
    // Control was tested as a single bit, so Ctrl+Shift+Up also arrives here and extends the
    // selection.
    if (mods & Qt::ShiftModifier) {
      return up ? C::moveToBeginningOfParagraphAndModifySelection : C::moveToEndOfParagraphAndModifySelection;
    }
    return up ? C::moveToBeginningOfParagraph : C::moveToEndOfParagraph;
  }
  for (const Standard& s : kStandard) {
    // The event is matched with its own modifiers, not with mods, against the bindings of the
    // running platform.
    if (e.matches(s.key)) return s.command;
  }
  switch (e.key()) {
    case Qt::Key_Backtab: return C::insertBacktab;
    case Qt::Key_Tab:
      // Tab is claimed only plain or with Shift; Ctrl+Tab gives nullopt and so inserts nothing.
      if (mods == Qt::NoModifier) return C::insertTab;
      if (mods == Qt::ShiftModifier) return C::insertBacktab;
      return std::nullopt;
    case Qt::Key_Return:
    case Qt::Key_Enter: return C::insertNewline;
    case Qt::Key_Backspace:
      // Covers Ctrl+Backspace where the platform's own word deletion shortcut did not match it.
      if (mods & Qt::ControlModifier) return C::deleteWordBackward;
      return C::deleteBackward;
    // Takes Delete with whatever modifiers the table left over; where Shift+Delete is bound to
    // Cut, it has already returned.
    case Qt::Key_Delete: return C::deleteForward;
    default: return std::nullopt;
  }
}

}  // namespace wrenloft::platform
