#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"
#include "platform/speech/speech_synthesizer.h"
#include "platform/text/undo_manager.h"
#include "platform/ui/application_updates.h"
#include "platform/ui/refresh_coalescer.h"
#include "platform/ui/sheet.h"
#include "platform/ui/store_qt_bridge.h"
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
// kept in step with the store, and the settings and saved-copies sheets.
//
// Lifetime: no view of a store outlives the store. The root view holds its store for as long as
// it exists and takes every widget under it (the surface, its panes, the sheets) down before
// letting go, so the workspace may release a session whenever it likes: the store goes with the
// last view of it. A window whose session is retired calls retire() at once, so the old views
// stop answering the window (resizes, focus, close) while they wait to be deleted.
class RootView final : public QWidget {
 public:
  struct Services {
    platform::MainQueue* queue = nullptr;
    std::shared_ptr<LatencyInspectorPanel> inspectorPanel;
    // Hosts the editor; off: a plain placeholder (tests of the window ties).
    bool hostsEditor = true;
    // Reads the editor's text aloud; none keeps the speech commands silent.
    std::shared_ptr<platform::SpeechSynthesizer> speech;
    // The contents of the two sheets; none: an empty placeholder.
    platform::Sheet::ContentFactory settingsContent;
    platform::Sheet::ContentFactory savedCopiesContent;
    // What may have moved the keyboard focus; none: the running application's.
    platform::ApplicationUpdates* applicationUpdates = nullptr;
    // The panes the application supplies to the writer surface.
    WriterSurface::PaneFactories panes;
  };

  static constexpr QSize kSavedCopiesSheetSize{760, 520};

  RootView(WrenloftStore& store, WrenloftWorkspace& workspace, Services services, QWidget* parent = nullptr);
  ~RootView() override;

  // Ties the view to the top-level window it is shown in.
  void attachToWindow(std::shared_ptr<platform::WindowFacade> window);
  // Once, when the view is first shown.
  void appeared();
  // The session this view shows was retired: drops the window's ties and hides, so nothing of
  // the window reaches the old store any more; the view is deleted later.
  void retire();
  bool isRetired() const { return retired_; }

  WrenloftStore& store() const { return store_; }
  WindowTitleInputs titleInputs() const;
  EditorHost* editorHost() const { return surface_ ? surface_->editorHost() : nullptr; }
  WriterSurface* surface() const { return surface_; }
  platform::Sheet* settingsSheet() const { return settingsSheet_; }
  platform::Sheet* savedCopiesSheet() const { return savedCopiesSheet_; }
  void setDarkAppearance(bool dark);

 private:
  void makeSheets();
  void paintEvent(QPaintEvent* event) override;

  // Declared first, so it goes last: after every member and child that reads the store.
  std::shared_ptr<WrenloftStore> storeHold_;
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
  platform::RefreshCoalescer coalescer_;
  platform::StoreQtBridge bridge_;
  platform::Sheet* settingsSheet_ = nullptr;
  platform::Sheet* savedCopiesSheet_ = nullptr;
  platform::ApplicationUpdates::HandlerId updatesHandler_ = 0;
  bool didAppear_ = false;
  bool retired_ = false;
};

}  // namespace wrenloft
