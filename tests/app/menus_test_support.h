#pragma once

#include <QApplication>

#include <set>
#include <string>
#include <vector>

#include "app/wrenloft_commands.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/unicode/utf.h"
#include "review/review_coordinator.h"

// The command sets over a workspace on doubles, and ways to read the menus they describe.
namespace wrenloft::testing {

inline QApplication& menusApplication() {
  static int argc = 1;
  static char name[] = "wl_app_tests";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  return *new QApplication(argc, argv);
}

// A browser whose hold on the keyboard the test sets; `ownsNow` is what the guarded commands
// are told at the moment they run.
class ScriptedBrowser final : public BrowserKeyboardFocus {
 public:
  bool browserOwnsKeyboardFocus() const override { return ownsNow; }
  bool ownsNow = false;
};

inline std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

// "Menu/Submenu/Item" for every item an enabled path leads to (a disabled submenu dims all it holds).
inline void collectEnabled(const std::vector<MenuItem>& items, const std::string& prefix, bool parentEnabled,
                           std::set<std::string>& out) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItemKind::divider || item.kind == MenuItemKind::text) continue;
    const std::string path = prefix + "/" + utf8(item.title);
    const bool enabled = parentEnabled && item.enabled;
    if (item.kind == MenuItemKind::submenu) {
      collectEnabled(item.items, path, enabled, out);
    } else if (enabled) {
      out.insert(path);
    }
  }
}

inline std::set<std::string> enabledItems(const std::vector<Menu>& menus) {
  std::set<std::string> out;
  for (const Menu& menu : menus) collectEnabled(menu.items, utf8(menu.title), true, out);
  return out;
}

// The titles of a list of items, "-" for a divider.
inline std::vector<std::string> titles(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& item : items) out.push_back(item.kind == MenuItemKind::divider ? "-" : utf8(item.title));
  return out;
}

class MenusFixture : public WorkspaceFixture {
 protected:
  // A workspace with one new untitled session, or with none; nothing of an earlier one is restored.
  void start(bool withSession = true) {
    // The application's own review coordination, as the menus find it.
    WorkspaceEnvironment withReview = environment();
    withReview.store.review = makeStoreReviewCoordination();
    workspace = std::make_unique<WrenloftWorkspace>(withReview, false);
    settle();
    if (withSession) workspace->newSession();
    settle();
    commands = std::make_unique<WrenloftCommands>(
        *workspace, WrenloftCommandsServices{nullptr, &dialogs, &browser, nullptr, {}, {}, {}});
  }
  WrenloftStore& store() { return *workspace->focusedStore(); }
  std::vector<Menu> menus() { return commands->body(); }
  const MenuItem& item(const std::vector<std::u16string>& path) {
    menusCache = menus();
    const MenuItem* found = findMenuItem(menusCache, path);
    if (found == nullptr) throw std::runtime_error("no menu item " + utf8(path.back()));
    return *found;
  }
  void choose(const std::vector<std::u16string>& path) {
    const MenuItem& chosen = item(path);
    if (chosen.action) chosen.action();
    settle();
  }

  std::unique_ptr<WrenloftWorkspace> workspace;
  ScriptedBrowser browser;
  std::unique_ptr<WrenloftCommands> commands;
  std::vector<Menu> menusCache;
};

}  // namespace wrenloft::testing
