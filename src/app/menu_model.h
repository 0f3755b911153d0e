#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/keyboard_shortcut.h"

namespace wrenloft {

enum class MenuItemKind { button, checkmark, submenu, divider, text };

// Items whose action belongs to the toolkit and the focused widget rather than to a store.
enum class StandardMenuAction { none, undo, redo, cut, copy, paste, selectAll, quit, toggleFullScreen, about };

// One entry of a menu as the command sets describe it, free of the toolkit: what it shows, the
// binding its key comes from, whether it can be chosen, and what choosing it does. The menu bar
// turns these into actions.
struct MenuItem {
  MenuItemKind kind = MenuItemKind::button;
  std::u16string title;
  std::string symbol;
  // The binding the key is made from: a remappable action's resolved binding, or a fixed one.
  // A blank key gives the item no key.
  std::optional<AppKeyBinding> keyBinding;
  // The remappable action the binding belongs to, if any.
  std::optional<AppShortcutAction> shortcutAction;
  StandardMenuAction standard = StandardMenuAction::none;
  bool enabled = true;
  bool checked = false;
  std::function<void()> action;          // button
  std::function<void(bool)> setChecked;  // checkmark
  std::vector<MenuItem> items;           // submenu

  static MenuItem button(std::u16string title, std::string symbol, std::function<void()> action);
  static MenuItem checkmark(std::u16string title, bool checked, std::function<void(bool)> setChecked);
  static MenuItem submenu(std::u16string title, std::vector<MenuItem> items);
  static MenuItem divider();
  static MenuItem text(std::u16string title);
  static MenuItem standardItem(std::u16string title, StandardMenuAction standard);

  MenuItem&& withKey(std::optional<AppKeyBinding> binding, std::optional<AppShortcutAction> action = std::nullopt) &&;
  MenuItem&& enabledIf(bool isEnabled) &&;
};

struct Menu {
  std::u16string title;
  std::vector<MenuItem> items;
};

// The binding of a fixed key: the key with the command modifier and the others given.
AppKeyBinding fixedKey(std::u16string key, ShortcutModifierSet modifiers = {ShortcutModifier::command});

// The item reached by following `titles` through the menus (a menu title, then item titles
// through submenus); null when there is none.
const MenuItem* findMenuItem(const std::vector<Menu>& menus, const std::vector<std::u16string>& titles);

}  // namespace wrenloft
