#pragma once

#include <QObject>
#include <QPointer>

#include "platform/core/observation_registrar.h"

class QMenuBar;

namespace wrenloft {

class WrenloftWorkspace;

// In zen mode the window's menu bar takes no room. It stays in the window, only collapsed to no
// height, so F10 and the Alt mnemonics still reach it; it shows while one of its menus is open or
// the keyboard walks its titles, and comes back whole when zen mode ends. Zen mode is the focused
// session's.
class ZenMenuBar final : public QObject {
 public:
  ZenMenuBar(QMenuBar* bar, WrenloftWorkspace& workspace);

  bool isCollapsed() const { return collapsed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followFocusedStore();
  void refresh();
  void refreshLater();
  void endKeyboardWalk();
  bool isInUse() const;

  QPointer<QMenuBar> bar_;
  WrenloftWorkspace& workspace_;
  platform::ObservationRegistrar::Subscription workspaceChanges_;
  platform::ObservationRegistrar::Subscription storeChanges_;
  bool zen_ = false;
  bool collapsed_ = false;
  bool followQueued_ = false;
};

}  // namespace wrenloft
