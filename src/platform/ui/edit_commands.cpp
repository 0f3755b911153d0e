/*
 * Offers an edit command to the focused widget, then to its parents in turn, until an
 * EditCommandTarget accepts it.
 */
#include "platform/ui/edit_commands.h"

#include <QApplication>
#include <QWidget>

namespace wrenloft::platform {

bool performFocusedEditCommand(EditCommand command) {
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* target = dynamic_cast<EditCommandTarget*>(widget); target && target->performEditCommand(command, focus)) {
      return true;
    }
    // Stops a dialog's command from reaching its parent window.
    if (widget->isWindow()) break;
  }
  return false;
}

}  // namespace wrenloft::platform
