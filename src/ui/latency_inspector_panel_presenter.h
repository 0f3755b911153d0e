#pragma once

#include <memory>

#include "platform/core/observation_registrar.h"

namespace wrenloft {

class WrenloftStore;

// The floating latency inspector as its presenter drives it. The telemetry views fill it in;
// until then the application uses the do-nothing panel.
class LatencyInspectorPanel {
 public:
  virtual ~LatencyInspectorPanel() = default;
  // Creates the panel once ("Latency Inspector", 1260 × 620) or brings it to the front.
  virtual void showPanel(WrenloftStore& store) = 0;
  // Orders the panel out and stops latency recording.
  virtual void hidePanel(WrenloftStore& store) = 0;
  // The store's window session is closing: the panel lets go of it.
  virtual void storeWillClose(WrenloftStore& /*store*/) {}
};

class NoLatencyInspectorPanel final : public LatencyInspectorPanel {
 public:
  void showPanel(WrenloftStore&) override {}
  void hidePanel(WrenloftStore&) override {}
};

// Keeps the inspector panel in step with the store's isShowingLatencyInspector: every update
// with the flag off asks the panel to hide, also when it was never shown.
class LatencyInspectorPanelPresenter {
 public:
  LatencyInspectorPanelPresenter(WrenloftStore& store, std::shared_ptr<LatencyInspectorPanel> panel);
  ~LatencyInspectorPanelPresenter();
  LatencyInspectorPanelPresenter(const LatencyInspectorPanelPresenter&) = delete;
  LatencyInspectorPanelPresenter& operator=(const LatencyInspectorPanelPresenter&) = delete;
  void update();

 private:
  WrenloftStore& store_;
  std::shared_ptr<LatencyInspectorPanel> panel_;
  platform::ObservationRegistrar::Subscription changes_;
};

}  // namespace wrenloft
