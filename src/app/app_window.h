#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "platform/core/observation_registrar.h"
#include "platform/format/uuid.h"
#include "platform/ui/qt_window_facade.h"
#include "ui/root_view.h"

namespace wrenloft {

class WrenloftApp;

// The one writing window: the root view of the workspace's focused store (a new one whenever
// another session becomes focused), or a clear placeholder without a session. Closing it asks to
// quit; the window closes only when the quit is accepted.
//
// The moment the workspace retires, replaces or closes the session shown (open, New, Open
// Recent, close, a file handed over by another launch), the window retires its root view there
// and then, inside the workspace's change, and builds the next one on the next turn. The old
// root view holds its store until it is deleted, so no view ever reads a store that is gone.
class AppWindow final : public QWidget {
 public:
  static constexpr int kMinimumWidth = 840;
  static constexpr int kMinimumHeight = 620;

  AppWindow(WrenloftApp& app, RootView::Services services, const platform::Appearance* appearance);
  ~AppWindow() override;

  // Builds the content for the focused store; runs again when the focused session changes.
  void showContent();
  // Asked by a close: true when the application quit was accepted.
  std::function<bool()> quitRequested;

  RootView* rootView() const { return root_; }
  std::shared_ptr<platform::QtWindowFacade> facade() const { return facade_; }

 private:
  // Whether the root view shows a store the workspace still holds as the focused one.
  bool showsFocusedStore() const;
  void retireRootView();

  WrenloftApp& app_;
  RootView::Services services_;
  std::shared_ptr<platform::QtWindowFacade> facade_;
  RootView* root_ = nullptr;
  QWidget* placeholder_ = nullptr;
  std::optional<platform::Uuid> shownSession_;
  platform::ObservationRegistrar::Subscription workspaceChanges_;
  bool contentQueued_ = false;
};

}  // namespace wrenloft
