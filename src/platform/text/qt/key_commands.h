#pragma once

#include <optional>
#include <string>

class QKeyEvent;

namespace wrenloft::platform {

// The named command a key press stands for on Linux (Ctrl+arrows move by word, Ctrl+Up/Down by
// paragraph, Home/End by line, Ctrl+Home/End by document, Shift adds "AndModifySelection"),
// or nothing for keys that type text.
std::optional<std::string> commandForKeyEvent(const QKeyEvent& event);

}  // namespace wrenloft::platform
