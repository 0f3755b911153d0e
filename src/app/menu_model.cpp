/*
 * Builds the toolkit-free descriptions of menu items and finds one by its path of titles. Each
 * factory starts from a default MenuItem, an enabled button, and sets only what its kind needs.
 * The modifiers withKey and enabledIf then adjust the fresh item in a chain.
 */
#include "app/menu_model.h"

#include <utility>

namespace wrenloft {

MenuItem MenuItem::button(std::u16string title, std::string symbol, std::function<void()> action) {
  MenuItem item;
  item.title = std::move(title);
  item.symbol = std::move(symbol);
  item.action = std::move(action);
  return item;
}

MenuItem MenuItem::checkmark(std::u16string title, bool checked, std::function<void(bool)> setChecked) {
  MenuItem item;
  item.kind = MenuItemKind::checkmark;
  item.title = std::move(title);
  item.checked = checked;
  item.setChecked = std::move(setChecked);
  return item;
}

MenuItem MenuItem::submenu(std::u16string title, std::vector<MenuItem> items) {
  MenuItem item;
  item.kind = MenuItemKind::submenu;
  item.title = std::move(title);
  item.items = std::move(items);
  return item;
}

MenuItem MenuItem::divider() {
  MenuItem item;
  item.kind = MenuItemKind::divider;
  return item;
}

MenuItem MenuItem::text(std::u16string title) {
  MenuItem item;
  item.kind = MenuItemKind::text;
  item.title = std::move(title);
  // A text line is disabled from the start, so it can't be chosen.
  item.enabled = false;
  return item;
}

MenuItem MenuItem::standardItem(std::u16string title, StandardMenuAction standard) {
  MenuItem item;
  item.title = std::move(title);
  item.standard = standard;
  return item;
}

// Works on a temporary and returns a reference to that same object, so the chain's result must be
// moved into an item before the full expression ends.
MenuItem&& MenuItem::withKey(std::optional<AppKeyBinding> binding, std::optional<AppShortcutAction> action) && {
  keyBinding = std::move(binding);
  shortcutAction = action;
  return std::move(*this);
}

MenuItem&& MenuItem::enabledIf(bool isEnabled) && {
  enabled = isEnabled;
  return std::move(*this);
}

AppKeyBinding fixedKey(std::u16string key, ShortcutModifierSet modifiers) {
  return AppKeyBinding{std::move(key), modifiers};
}

// The result points into `menus` and lasts only while those vectors stay unchanged. A path holding
// just a menu title gives null, since a menu is not an item.
const MenuItem* findMenuItem(const std::vector<Menu>& menus, const std::vector<std::u16string>& titles) {
  if (titles.empty()) return nullptr;
  const std::vector<MenuItem>* items = nullptr;
  for (const Menu& menu : menus) {
    if (menu.title == titles.front()) items = &menu.items;
  }
  const MenuItem* found = nullptr;
  for (std::size_t i = 1; i < titles.size(); ++i) {
    if (items == nullptr) return nullptr;
    found = nullptr;
    for (const MenuItem& item : *items) {
      if (item.kind != MenuItemKind::divider && item.title == titles[i]) {
        found = &item;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    // Only submenus are built with items, so a title following a plain button finds nothing and
    // the search ends in null.
    items = &found->items;
  }
  return found;
}

}  // namespace wrenloft
