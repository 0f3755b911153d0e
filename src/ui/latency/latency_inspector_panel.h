#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "ui/latency_inspector_panel_presenter.h"

namespace wrenloft {

class WrenloftStore;
class LatencyInspectorView;

// The floating "Latency Inspector" window: a tool window kept above the editor, shown without
// taking the focus, hidden rather than destroyed. Closing it hands both latency flags back to the
// store on the main queue, after Qt's own close handling.
class LatencyInspectorWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1260;
  static constexpr int kHeight = 620;

  LatencyInspectorWindow(std::shared_ptr<WrenloftStore> store, QWidget* transientParent);

  LatencyInspectorView* view() const { return view_; }
  const WrenloftStore* store() const { return store_.get(); }
  // A new view over `store` replaces the current one (another window's store); none drops it.
  void setStore(std::shared_ptr<WrenloftStore> store);
  // The paper, hairline and text colours follow the application's look.
  void setDarkAppearance(bool dark);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<WrenloftStore> store_;
  LatencyInspectorView* view_ = nullptr;
  bool dark_ = false;
};

// The application's inspector panel: one window for every window session, made at the first show
// and then kept, showing the store of the session that asked last. The store is not owned: the
// window's view is dropped when its session's presenter goes.
class QtLatencyInspectorPanel final : public LatencyInspectorPanel {
 public:
  // `transientParent` may be none; the panel then owns its window.
  explicit QtLatencyInspectorPanel(QWidget* transientParent = nullptr);
  ~QtLatencyInspectorPanel() override;

  void showPanel(WrenloftStore& store) override;
  void hidePanel(WrenloftStore& store) override;
  void storeWillClose(WrenloftStore& store) override;
  // Follows the application's light or dark look, also for a window made later.
  void setDarkAppearance(bool dark);

  LatencyInspectorWindow* window() const { return window_; }

 private:
  QPointer<QWidget> transientParent_;
  bool dark_ = false;
  QPointer<LatencyInspectorWindow> window_;
};

}  // namespace wrenloft
