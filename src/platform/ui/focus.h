#pragma once

#include <functional>

#include "platform/core/main_queue.h"

class QLineEdit;
class QWidget;

namespace wrenloft::platform {

// Keyboard focus the way views ask for it: deferred to the next turn, a submit action on Return
// and an exit action on Escape.

// Gives `widget` the keyboard focus on the main queue's next turn, once the window has taken in
// whatever was just shown; nothing happens when the widget has gone by then.
void focusOnNextTurn(MainQueue& queue, QWidget* widget);

// Runs `action` when the writer presses Return or Enter in `field`.
void onSubmit(QLineEdit* field, std::function<void()> action);

// Runs `action` when the writer presses Escape while `widget` or one of its children has the
// focus; the key goes no further.
void onExit(QWidget* widget, std::function<void()> action);

}  // namespace wrenloft::platform
