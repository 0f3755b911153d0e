/*
 * Gives the settings tests one QApplication per process, a store in a workspace built on doubles,
 * and a dialog that shows the view under test. SetUp opens a session and settles before it starts
 * counting shortcut notifications, so posts from start-up are not counted. Tests change the
 * focused store or the shown view and call settle() to let the other side follow. TearDown
 * destroys the sheet while the store its views use is still alive.
 */
#pragma once

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "persistence/workspace/workspace_fixture.h"
#include "platform/core/notification_bus.h"
#include "store/wrenloft_store.h"

// The settings views over a real store of a workspace on doubles, shown offscreen inside a
// stand-in for the sheet's window.
namespace wrenloft::testing {

// Qt allows a single application object, so an existing one is reused. argc and argv are static
// because QApplication keeps referring to them.
inline QApplication& settingsApplication() {
  static int argc = 1;
  static char name[] = "wl_app_settings_tests";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  return *new QApplication(argc, argv);
}

class SettingsFixture : public WorkspaceFixture {
 protected:
  void SetUp() override {
    settingsApplication();
    WorkspaceEnvironment env = environment();
    env.store.notifications = &bus;
    workspace = std::make_unique<WrenloftWorkspace>(env, false);
    workspace->newSession();
    settle();
    shortcutPosts = bus.observe(std::string(kKeyboardShortcutsChangedNotification), nullptr,
                                [this](const platform::Notification&) { ++shortcutsChanged; });
  }
  void TearDown() override {
    sheet.reset();
    settle();
  }
  WrenloftStore& store() { return *workspace->focusedStore(); }
  // A shown window standing in for the sheet, holding `content`.
  template <class View>
  View* showInSheet(View* content) {
    // Replacing the sheet deletes the previous dialog with its content, so pointers from an
    // earlier call are no longer valid.
    sheet = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(sheet.get());
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(sheet.get());
    layout->addWidget(content);
    sheet->show();
    settle();
    return content;
  }

  platform::NotificationBus bus{queue};
  platform::NotificationToken shortcutPosts;
  int shortcutsChanged = 0;
  std::unique_ptr<WrenloftWorkspace> workspace;
  std::unique_ptr<QDialog> sheet;
};

}  // namespace wrenloft::testing
