#pragma once

class QWidget;

namespace wrenloft::platform {

// The Edit menu's commands that act on whatever holds the keyboard.
enum class EditCommand { undo, redo, cut, copy, paste, selectAll, find };

// A view that answers the Edit menu itself while the focus lies inside it, where the focused
// widget is one it does not own (a web page's view, whose focus is a child the engine makes).
class EditCommandTarget {
 public:
  virtual ~EditCommandTarget() = default;
  // True when the view took the command for `focus`, a widget inside it; false leaves the
  // command to the focused field.
  virtual bool performEditCommand(EditCommand command, QWidget* focus) = 0;
};

// Hands the command to the nearest view at or above the focused widget that takes it; false
// when none did (or nothing has the focus).
bool performFocusedEditCommand(EditCommand command);

}  // namespace wrenloft::platform
