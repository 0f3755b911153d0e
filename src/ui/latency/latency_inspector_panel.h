#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/core/observation_registrar.h"

namespace wrenloft {

class WrenloftStore;
class LatencyInspectorView;

// The floating "Latency Inspector" window of one window session: a tool window kept above the
// editor, shown without taking the focus, hidden rather than destroyed. Closing it hands both
// latency flags back to the store on the main queue, after Qt's own close handling.
class LatencyInspectorPanel final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1260;
  static constexpr int kHeight = 620;

  LatencyInspectorPanel(std::shared_ptr<WrenloftStore> store, QWidget* transientParent);

  LatencyInspectorView* view() const { return view_; }
  // A new view over `store` replaces the current one (a new store for the window).
  void setStore(std::shared_ptr<WrenloftStore> store);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<WrenloftStore> store_;
  LatencyInspectorView* view_ = nullptr;
};

// Shows the inspector panel while the store's `isShowingLatencyInspector` is set and hides it,
// turning recording off, when the flag is cleared. One per window session; it makes the panel
// at the first show and keeps it.
class LatencyInspectorPanelPresenter final : public QObject {
  Q_OBJECT

 public:
  LatencyInspectorPanelPresenter(std::shared_ptr<WrenloftStore> store, QWidget* window);
  ~LatencyInspectorPanelPresenter() override;

  // A new store for the same window.
  void setStore(std::shared_ptr<WrenloftStore> store);
  LatencyInspectorPanel* panel() const { return panel_; }

  void showPanel();
  void hidePanel();

 private:
  void update();

  std::shared_ptr<WrenloftStore> store_;
  QPointer<QWidget> window_;
  QPointer<LatencyInspectorPanel> panel_;
  platform::ObservationRegistrar::Subscription subscription_;
};

}  // namespace wrenloft
