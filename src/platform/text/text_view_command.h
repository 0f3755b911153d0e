#pragma once

#include <optional>
#include <string_view>

namespace wrenloft::platform {

// The named commands a text view runs: what a key press stands for, and what the view's delegate
// may take over. Each "…AndModifySelection" case is its move extending the selection instead of
// replacing it.
enum class TextViewCommand {
  insertNewline,
  insertTab,
  insertBacktab,
  deleteBackward,
  deleteForward,
  deleteWordBackward,
  deleteWordForward,
  moveLeft,
  moveRight,
  moveWordLeft,
  moveWordRight,
  moveUp,
  moveDown,
  moveToBeginningOfLine,
  moveToEndOfLine,
  moveToBeginningOfParagraph,
  moveToEndOfParagraph,
  moveToBeginningOfDocument,
  moveToEndOfDocument,
  pageUp,
  pageDown,
  moveLeftAndModifySelection,
  moveRightAndModifySelection,
  moveWordLeftAndModifySelection,
  moveWordRightAndModifySelection,
  moveUpAndModifySelection,
  moveDownAndModifySelection,
  moveToBeginningOfLineAndModifySelection,
  moveToEndOfLineAndModifySelection,
  moveToBeginningOfParagraphAndModifySelection,
  moveToEndOfParagraphAndModifySelection,
  moveToBeginningOfDocumentAndModifySelection,
  moveToEndOfDocumentAndModifySelection,
  pageUpAndModifySelection,
  pageDownAndModifySelection,
  selectAll,
  copy,
  cut,
  paste,
  undo,
  redo,
};

// The command's name, which is its case name ("moveWordLeftAndModifySelection").
std::string_view toRaw(TextViewCommand command);
std::optional<TextViewCommand> textViewCommandFromRaw(std::string_view raw);

// A command as the move it makes and whether that move extends the selection:
// moveLeftAndModifySelection is {moveLeft, true}; every other command is {itself, false}.
struct TextViewMove {
  TextViewCommand move;
  bool extendsSelection = false;

  bool operator==(const TextViewMove&) const = default;
};
TextViewMove textViewMove(TextViewCommand command);

}  // namespace wrenloft::platform
