// Recording a new key combination for an action: the warning shown before it is applied, and
// the assignment that stores, saves and announces it.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "model/keyboard_shortcut_text.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using M = ShortcutModifier;

// A combination the Linux desktops (GNOME and KDE) keep for themselves by default. The keys are
// lower case (no keys: any key) and the modifiers must match exactly, no more and no fewer. Keys a
// binding cannot hold (function keys, Print) have no row. Shortcut modifiers map to Linux keys as
// command: Ctrl, option: Alt, control: Super, shift: Shift.
struct ReservedCombination {
  std::initializer_list<std::u16string_view> keys;
  ShortcutModifierSet modifiers;
  std::u16string_view use;
};

// Tested in order; the first row that fits names the use.
const std::array<ReservedCombination, 14>& reservedCombinations() {
  static const std::array<ReservedCombination, 14> rows{{
      {{u"tab"}, {M::option}, u"switching windows"},
      {{u"tab"}, {M::option, M::shift}, u"switching windows"},
      {{u"`"}, {M::option}, u"switching windows"},
      {{u"space"}, {M::option}, u"the window menu"},
      {{u"delete"}, {M::command, M::option}, u"logging out"},
      {{u"escape"}, {M::command, M::option}, u"closing a window by force"},
      {{u"l"}, {M::command, M::option}, u"locking the screen"},
      {{u"t"}, {M::command, M::option}, u"opening a terminal"},
      {{u"up", u"down", u"left", u"right"}, {M::command, M::option}, u"switching workspaces"},
      {{u"up", u"down", u"left", u"right"}, {M::command, M::option, M::shift}, u"moving windows between workspaces"},
      {{u"space"}, {M::control}, u"switching input sources"},
      {{u"up", u"down", u"left", u"right"}, {M::control}, u"arranging windows"},
      {{u"up", u"down", u"left", u"right"}, {M::control, M::shift}, u"moving windows between screens"},
      {{}, {M::control}, u"Super key shortcuts"},
  }};
  return rows;
}

std::optional<std::u16string_view> reservedUse(const AppKeyBinding& binding) {
  const std::u16string key = shortcut_text::lowercased(binding.key);
  for (const ReservedCombination& row : reservedCombinations()) {
    if (row.modifiers != binding.modifiers) continue;
    if (row.keys.size() == 0) return row.use;
    for (std::u16string_view candidate : row.keys) {
      if (candidate == key) return row.use;
    }
  }
  return std::nullopt;
}

constexpr std::u16string_view kReservedTitle = u"Common Desktop Shortcut";
constexpr std::u16string_view kCollisionTitle = u"Shortcut Already Used";
constexpr std::u16string_view kUseShortcut = u"Use Shortcut";
constexpr std::u16string_view kReassignShortcut = u"Reassign Shortcut";

KeyboardShortcutWarning makeWarning(std::optional<AppShortcutAction> collision, std::optional<std::u16string_view> use) {
  KeyboardShortcutWarning warning;
  warning.id = platform::Uuid::random();
  if (!collision) {
    warning.kind = KeyboardShortcutWarning::SystemReserved{std::u16string(*use)};
    warning.title = kReservedTitle;
    warning.message = u"This shortcut is commonly used by the Linux desktop for " + std::u16string(*use) +
                      u". It may not work reliably or may override expected system behavior.";
    warning.confirmTitle = kUseShortcut;
    return warning;
  }
  const std::u16string other(title(*collision));
  warning.title = kCollisionTitle;
  warning.confirmTitle = kReassignShortcut;
  if (use) {
    warning.kind = KeyboardShortcutWarning::AppAndSystem{*collision, std::u16string(*use)};
    warning.message = u"This shortcut is already assigned to " + other + u" and is commonly used by the Linux desktop for " +
                      std::u16string(*use) + u". Reassign it?";
  } else {
    warning.kind = KeyboardShortcutWarning::AppCollision{*collision};
    warning.message = u"This shortcut is already assigned to " + other + u". Reassign it?";
  }
  return warning;
}

}  // namespace

std::optional<KeyboardShortcutWarning> WrenloftStore::keyboardShortcutWarning(AppShortcutAction action,
                                                                              const AppKeyBinding& binding) const {
  const AppKeyBinding proposed = binding.normalized();
  // Clearing a shortcut never warns.
  if (proposed.isUnassigned()) return std::nullopt;
  std::optional<AppShortcutAction> collision;
  for (AppShortcutAction other : editableAppShortcutActions()) {
    if (other == action) continue;
    if (keyBindingsCollide(keyBinding(other), proposed)) {
      collision = other;
      break;
    }
  }
  const auto use = reservedUse(proposed);
  if (!collision && !use) return std::nullopt;
  return makeWarning(collision, use);
}

void WrenloftStore::assignKeyboardShortcut(AppShortcutAction action, const AppKeyBinding& binding,
                                           bool removeConflicts) {
  const AppKeyBinding assigned = binding.normalized();
  KeyboardShortcutMap shortcuts = keyboardShortcuts.peek();
  if (removeConflicts && !assigned.isUnassigned()) {
    for (AppShortcutAction other : editableAppShortcutActions()) {
      if (other == action) continue;
      // The entry stays, unassigned, so the saved map overrides the default next time.
      if (keyBindingsCollide(keyBinding(other), assigned)) shortcuts[other] = AppKeyBinding{};
    }
  }
  shortcuts[action] = assigned;
  keyboardShortcuts.set(std::move(shortcuts));
  saveKeyboardShortcuts();
  postKeyboardShortcutsChanged();
}

void WrenloftStore::postKeyboardShortcutsChanged() {
  if (environment_.notifications) environment_.notifications->post(std::string(kKeyboardShortcutsChangedNotification), this);
}

}  // namespace wrenloft
