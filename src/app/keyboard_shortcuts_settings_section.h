#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "model/keyboard_shortcut.h"
#include "platform/format/uuid.h"

class QAbstractButton;

namespace wrenloft {

namespace platform {
class Dialogs;
class MainQueue;
class StoreQtBridge;
}  // namespace platform

class ShortcutEditorRow;
class WrenloftStore;

// The keyboard page of the settings: every editable action in its group, one row each. A
// proposed binding applies at once unless the store warns that another action holds it or the
// desktop uses it; then the writer confirms first. "Reset Defaults" restores the built-in table
// after a confirmation of its own. The page keeps no shortcut data: the store's map drives it.
class KeyboardShortcutsSettingsSection final : public QWidget {
  Q_OBJECT

 public:
  struct ShortcutGroup {
    std::u16string title;
    std::vector<AppShortcutAction> actions;
  };
  // A binding waiting for the writer's answer to its warning.
  struct PendingShortcutChange {
    platform::Uuid id;
    AppShortcutAction action;
    AppKeyBinding shortcut;  // normalised
    KeyboardShortcutWarning warning;
  };

  static constexpr const char* kHeaderText =
      "Remap common Wrenloft shortcuts. Single letters work best; special keys can be return, delete, up, down, "
      "left, right, or escape.";

  KeyboardShortcutsSettingsSection(WrenloftStore& store, platform::StoreQtBridge& bridge, platform::MainQueue& queue,
                                   platform::Dialogs* dialogs, QWidget* parent = nullptr);
  ~KeyboardShortcutsSettingsSection() override;

  // The groups in the order their titles first occur over the editable actions.
  static std::vector<ShortcutGroup> shortcutGroups();

  void applyShortcutChange(AppShortcutAction action, const AppKeyBinding& proposed);
  // Asks "Reset keyboard shortcuts?" on the next turn; "Reset Shortcuts" resets.
  void confirmResetDefaults();
  void resetToDefaults();

  const std::optional<PendingShortcutChange>& pendingShortcutChange() const { return pending_; }
  ShortcutEditorRow* row(AppShortcutAction action) const;
  std::vector<ShortcutEditorRow*> rows() const;
  QAbstractButton* resetButton() const { return reset_; }

 private:
  void askAboutPendingChange();

  WrenloftStore& store_;
  platform::MainQueue& queue_;
  platform::Dialogs* dialogs_;
  QAbstractButton* reset_;
  std::optional<PendingShortcutChange> pending_;
  // Questions wait for the next turn; one that finds its page gone is never asked.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wrenloft
