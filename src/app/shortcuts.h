#pragma once

#include <optional>

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>

#include "model/keyboard_shortcut.h"

namespace wrenloft {

// The one place a binding becomes keys: command is Ctrl, option Alt, control Meta and shift
// Shift; "delete" is Backspace; any other character is the key that types it. None for a key
// that is blank after trimming.
std::optional<QKeyCombination> keyCombination(const AppKeyBinding& binding);

// The sequences an item answers: the combination, and for "return" the keypad's Enter as well.
QList<QKeySequence> keySequences(const AppKeyBinding& binding);

// The text a menu shows for the binding ("Ctrl+B"); empty when it has no key.
QString shortcutText(const AppKeyBinding& binding);

}  // namespace wrenloft
