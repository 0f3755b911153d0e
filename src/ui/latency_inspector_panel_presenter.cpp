/*
 * Shows or hides the latency inspector panel to match a flag in the store, once at construction
 * and again after each change of that flag, until destruction.
 */
#include "ui/latency_inspector_panel_presenter.h"

#include "store/wrenloft_store.h"

namespace wrenloft {

LatencyInspectorPanelPresenter::LatencyInspectorPanelPresenter(WrenloftStore& store,
                                                               std::shared_ptr<LatencyInspectorPanel> panel)
    : store_(store), panel_(panel ? std::move(panel) : std::make_shared<NoLatencyInspectorPanel>()) {
  changes_ = store_.registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase == platform::ObservationPhase::didChange && id == store_.isShowingLatencyInspector.id()) update();
  });
  update();
}

LatencyInspectorPanelPresenter::~LatencyInspectorPanelPresenter() {
  // The subscription ends first, so a flag change made while the panel lets go of the store no
  // longer reaches update().
  changes_ = {};
  panel_->storeWillClose(store_);
}

void LatencyInspectorPanelPresenter::update() {
  if (store_.isShowingLatencyInspector.get()) {
    panel_->showPanel(store_);
  } else {
    panel_->hidePanel(store_);
  }
}

}  // namespace wrenloft
