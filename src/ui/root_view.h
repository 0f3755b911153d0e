#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"
#include "platform/text/undo_manager.h"
#include "platform/ui/window_facade.h"
#include "store/text_undo_manager.h"
#include "ui/latency_inspector_panel_presenter.h"
#include "ui/window_session_observer.h"
#include "ui/window_title_hider.h"
#include "ui/writer_surface.h"

namespace wrenloft {

class EditorHost;
class WrenloftStore;
class WrenloftWorkspace;

// The content of the writing window for one window session: the writer surface over the paper
// colour, with the window's title and look, its tie to the session and the latency inspector
// kept in step with the store.
class RootView final : public QWidget {
 public:
  struct Services {
    platform::MainQueue* queue = nullptr;
    std::shared_ptr<LatencyInspectorPanel> inspectorPanel;
    // Hosts the editor; off: a plain placeholder (tests of the window ties).
    bool hostsEditor = true;
    // The panes the application supplies to the writer surface.
    WriterSurface::PaneFactories panes;
  };

  RootView(WrenloftStore& store, WrenloftWorkspace& workspace, Services services, QWidget* parent = nullptr);
  ~RootView() override;

  // Ties the view to the top-level window it is shown in.
  void attachToWindow(std::shared_ptr<platform::WindowFacade> window);
  // Once, when the view is first shown.
  void appeared();

  WrenloftStore& store() const { return store_; }
  WindowTitleInputs titleInputs() const;
  EditorHost* editorHost() const { return surface_ ? surface_->editorHost() : nullptr; }
  WriterSurface* surface() const { return surface_; }
  void setDarkAppearance(bool dark);

 private:
  void scheduleRefresh();
  void refresh();
  void paintEvent(QPaintEvent* event) override;

  WrenloftStore& store_;
  WrenloftWorkspace& workspace_;
  Services services_;
  platform::UndoManager undo_;
  TextUndoManager storeUndo_{undo_};
  WriterSurface* surface_ = nullptr;
  bool dark_ = false;
  std::shared_ptr<WindowTitleHider> hider_;
  std::shared_ptr<WindowSessionObserver> observer_;
  std::unique_ptr<LatencyInspectorPanelPresenter> inspector_;
  platform::ObservationRegistrar::Subscription changes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool refreshQueued_ = false;
  bool didAppear_ = false;
};

}  // namespace wrenloft
