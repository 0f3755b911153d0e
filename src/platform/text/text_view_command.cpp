/*
 * Converts text view commands to and from their names, and splits a command into a plain move plus
 * a flag for extending the selection. One name table, indexed by enum value, serves both
 * directions. The split works on the names, so it needs no second table of pairs.
 */
#include "platform/text/text_view_command.h"

#include <array>
#include <cstddef>

namespace wrenloft::platform {

namespace {

// In declaration order.
constexpr std::array<std::string_view, 41> kNames{
    "insertNewline",
    "insertTab",
    "insertBacktab",
    "deleteBackward",
    "deleteForward",
    "deleteWordBackward",
    "deleteWordForward",
    "moveLeft",
    "moveRight",
    "moveWordLeft",
    "moveWordRight",
    "moveUp",
    "moveDown",
    "moveToBeginningOfLine",
    "moveToEndOfLine",
    "moveToBeginningOfParagraph",
    "moveToEndOfParagraph",
    "moveToBeginningOfDocument",
    "moveToEndOfDocument",
    "pageUp",
    "pageDown",
    "moveLeftAndModifySelection",
    "moveRightAndModifySelection",
    "moveWordLeftAndModifySelection",
    "moveWordRightAndModifySelection",
    "moveUpAndModifySelection",
    "moveDownAndModifySelection",
    "moveToBeginningOfLineAndModifySelection",
    "moveToEndOfLineAndModifySelection",
    "moveToBeginningOfParagraphAndModifySelection",
    "moveToEndOfParagraphAndModifySelection",
    "moveToBeginningOfDocumentAndModifySelection",
    "moveToEndOfDocumentAndModifySelection",
    "pageUpAndModifySelection",
    "pageDownAndModifySelection",
    "selectAll",
    "copy",
    "cut",
    "paste",
    "undo",
    "redo",
};
// Catches a table whose length differs from the enum as long as redo stays last. Two swapped names
// would still compile, so keep the order by hand.
static_assert(kNames.size() == static_cast<std::size_t>(TextViewCommand::redo) + 1);

constexpr std::string_view kExtendingSuffix = "AndModifySelection";

}  // namespace

std::string_view toRaw(TextViewCommand command) { return kNames[static_cast<std::size_t>(command)]; }

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<TextViewCommand> textViewCommandFromRaw(std::string_view raw) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == raw) return static_cast<TextViewCommand>(i);
  }
  return std::nullopt;
}

TextViewMove textViewMove(TextViewCommand command) {
  // The names pair each extending move with its plain one, so the pairing is written once.
  const std::string_view raw = toRaw(command);
  // For pageUpAndModifySelection, 24 characters less the suffix's 18 leave pageUp, so the result
  // is {pageUp, true}. If the remainder names no command, the command is returned unchanged with
  // false.
  if (raw.ends_with(kExtendingSuffix)) {
    if (auto move = textViewCommandFromRaw(raw.substr(0, raw.size() - kExtendingSuffix.size()))) {
      return {*move, true};
    }
  }
  return {command, false};
}

}  // namespace wrenloft::platform
