#include "platform/text/qt/key_commands.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace wrenloft::platform {

std::optional<std::string> commandForKeyEvent(const QKeyEvent& e) {
  struct Standard {
    QKeySequence::StandardKey key;
    const char* command;
  };
  static const Standard kStandard[] = {
      {QKeySequence::Undo, "undo"},
      {QKeySequence::Redo, "redo"},
      {QKeySequence::Copy, "copy"},
      {QKeySequence::Cut, "cut"},
      {QKeySequence::Paste, "paste"},
      {QKeySequence::SelectAll, "selectAll"},
      {QKeySequence::DeleteStartOfWord, "deleteWordBackward"},
      {QKeySequence::DeleteEndOfWord, "deleteWordForward"},
      {QKeySequence::MoveToNextWord, "moveWordRight"},
      {QKeySequence::MoveToPreviousWord, "moveWordLeft"},
      {QKeySequence::SelectNextWord, "moveWordRightAndModifySelection"},
      {QKeySequence::SelectPreviousWord, "moveWordLeftAndModifySelection"},
      {QKeySequence::MoveToStartOfDocument, "moveToBeginningOfDocument"},
      {QKeySequence::MoveToEndOfDocument, "moveToEndOfDocument"},
      {QKeySequence::SelectStartOfDocument, "moveToBeginningOfDocumentAndModifySelection"},
      {QKeySequence::SelectEndOfDocument, "moveToEndOfDocumentAndModifySelection"},
      {QKeySequence::MoveToStartOfLine, "moveToBeginningOfLine"},
      {QKeySequence::MoveToEndOfLine, "moveToEndOfLine"},
      {QKeySequence::SelectStartOfLine, "moveToBeginningOfLineAndModifySelection"},
      {QKeySequence::SelectEndOfLine, "moveToEndOfLineAndModifySelection"},
      {QKeySequence::MoveToNextPage, "pageDown"},
      {QKeySequence::MoveToPreviousPage, "pageUp"},
      {QKeySequence::SelectNextPage, "pageDownAndModifySelection"},
      {QKeySequence::SelectPreviousPage, "pageUpAndModifySelection"},
      {QKeySequence::MoveToNextChar, "moveRight"},
      {QKeySequence::MoveToPreviousChar, "moveLeft"},
      {QKeySequence::SelectNextChar, "moveRightAndModifySelection"},
      {QKeySequence::SelectPreviousChar, "moveLeftAndModifySelection"},
      {QKeySequence::MoveToNextLine, "moveDown"},
      {QKeySequence::MoveToPreviousLine, "moveUp"},
      {QKeySequence::SelectNextLine, "moveDownAndModifySelection"},
      {QKeySequence::SelectPreviousLine, "moveUpAndModifySelection"},
      {QKeySequence::Delete, "deleteForward"},
  };
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  // Paragraph moves (Ctrl+Up/Down) before the standard table, which has no binding for them here.
  if ((mods & Qt::ControlModifier) && (e.key() == Qt::Key_Up || e.key() == Qt::Key_Down)) {
    std::string c = e.key() == Qt::Key_Up ? "moveToBeginningOfParagraph" : "moveToEndOfParagraph";
    if (mods & Qt::ShiftModifier) c += "AndModifySelection";
    return c;
  }
  for (const Standard& s : kStandard) {
    if (e.matches(s.key)) return std::string(s.command);
  }
  switch (e.key()) {
    case Qt::Key_Backtab: return std::string("insertBacktab");
    case Qt::Key_Tab:
      if (mods == Qt::NoModifier) return std::string("insertTab");
      if (mods == Qt::ShiftModifier) return std::string("insertBacktab");
      return std::nullopt;
    case Qt::Key_Return:
    case Qt::Key_Enter: return std::string("insertNewline");
    case Qt::Key_Backspace:
      if (mods & Qt::ControlModifier) return std::string("deleteWordBackward");
      return std::string("deleteBackward");
    case Qt::Key_Delete: return std::string("deleteForward");
    default: return std::nullopt;
  }
}

}  // namespace wrenloft::platform
