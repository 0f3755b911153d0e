#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/keyboard_shortcut.h"

namespace wrenloft {

// The complete shortcut map of a store, ordered by action.
using KeyboardShortcutMap = std::map<AppShortcutAction, AppKeyBinding>;

// A saved map as read back: action raw value to binding, names not checked yet.
using SavedKeyboardShortcuts = std::map<std::string, AppKeyBinding, std::less<>>;

// The built-in table: one binding per editable action (41), none for `saveVersion` and
// `versionHistory`. Built once, on first use, from any thread.
const KeyboardShortcutMap& defaultKeyboardShortcuts();

// Merges `saved` over the defaults for `actions`: an action with a default and a saved
// entry takes the saved binding, normalised; other entries are ignored. When the saved
// map says nothing about `toggleWeb`, its default gives way (becomes unassigned) if
// another action already uses the same key and modifiers.
KeyboardShortcutMap resolveKeyboardShortcuts(const SavedKeyboardShortcuts& saved,
                                             std::span<const AppShortcutAction> actions);

// The compact one-line JSON object stored under "settings.keyboardShortcuts".
std::string encodeKeyboardShortcuts(const KeyboardShortcutMap& shortcuts);

// Reads that object back; nothing when the data is not such an object or any binding in
// it is malformed (the whole map is refused, never a part of it).
std::optional<SavedKeyboardShortcuts> decodeKeyboardShortcuts(std::string_view json);

// Two bindings collide when both keys are assigned, equal ignoring letter case, and the
// modifier sets are equal.
bool keyBindingsCollide(const AppKeyBinding& a, const AppKeyBinding& b);

}  // namespace wrenloft
