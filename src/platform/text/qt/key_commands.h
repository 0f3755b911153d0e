#pragma once

#include <optional>

#include "platform/text/text_view_command.h"

class QKeyEvent;

namespace wrenloft::platform {

// The command a key press stands for on Linux (Ctrl+arrows move by word, Ctrl+Up/Down by
// paragraph, Home/End by line, Ctrl+Home/End by document, Shift extends the selection), or
// nothing for keys that type text.
std::optional<TextViewCommand> commandForKeyEvent(const QKeyEvent& event);

}  // namespace wrenloft::platform
