#include "ui/root_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "editor/editor_host.h"
#include "editor/search_highlights.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "persistence/wrenloft_workspace.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

namespace {

// The writer's editor styles its Markdown source; the style passes repaint the find highlights
// they reset, so a search stays visible while the text restyles.
std::shared_ptr<EditorStylingService> makeMarkdownStyling() {
  SearchHighlightPainter highlights;
  highlights.clear = [](platform::TextStorage& storage, platform::Range16 range) {
    clearSearchHighlightAttributes(storage, range.location, range.length);
  };
  highlights.apply = applySearchHighlights;
  return std::make_shared<MarkdownStylingService>(std::move(highlights));
}

}  // namespace

RootView::RootView(WrenloftStore& store, WrenloftWorkspace& workspace, Services services, QWidget* parent)
    : QWidget(parent), store_(store), workspace_(workspace), services_(std::move(services)), undo_(services_.queue) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (services_.hostsEditor) {
    surface_ = new WriterSurface(store_, WriterSurface::Services{services_.queue, &undo_, makeMarkdownStyling(),
                                                                 nullptr, nullptr, services_.panes, true},
                                 this);
    layout->addWidget(surface_);
  }
  hider_ = std::make_shared<WindowTitleHider>(*services_.queue);
  observer_ = std::make_shared<WindowSessionObserver>(*services_.queue);
  observer_->update(store_.sessionID(), &store_, &workspace_);
  inspector_ = std::make_unique<LatencyInspectorPanelPresenter>(store_, services_.inspectorPanel);
  changes_ = store_.registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase != platform::ObservationPhase::didChange) return;
    if (id == store_.usesWindowTransparency.id() || id == store_.windowOpacity.id() ||
        id == store_.isZenModeEnabled.id() || id == store_.isWindowReadyForDisplay.id() ||
        id == store_.document.id() || id == store_.documentURL.id()) {
      scheduleRefresh();
    }
  });
}

RootView::~RootView() {
  *alive_ = false;
  changes_.cancel();
  if (store_.undoManager() == &storeUndo_) store_.attachUndoManager(nullptr);
  // The surface takes its editor down while the undo manager it registers with still exists.
  delete surface_;
  surface_ = nullptr;
}

WindowTitleInputs RootView::titleInputs() const {
  return {store_.displayTitle(), store_.usesWindowTransparency.get(), store_.windowOpacity.get(),
          store_.isZenModeEnabled.get(), store_.isWindowReadyForDisplay.get()};
}

void RootView::attachToWindow(std::shared_ptr<platform::WindowFacade> window) {
  setDarkAppearance(window->isDark());
  hider_->update(titleInputs());
  hider_->observeWindow(window);
  observer_->update(store_.sessionID(), &store_, &workspace_);
  observer_->attachToWindowIfNeeded(window);
}

void RootView::appeared() {
  if (didAppear_) return;
  didAppear_ = true;
  store_.hasRootViewAppeared.set(true);
  store_.scheduleHandoffSidecarCheck(1.0);
  store_.attachUndoManager(&storeUndo_);
}

// One refresh per turn, however many inputs changed in it.
void RootView::scheduleRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  std::weak_ptr<bool> alive = alive_;
  services_.queue->post([this, alive] {
    if (auto flag = alive.lock(); !flag || !*flag) return;
    refreshQueued_ = false;
    refresh();
  });
}

void RootView::refresh() { hider_->update(titleInputs()); }

void RootView::setDarkAppearance(bool dark) {
  dark_ = dark;
  if (surface_) surface_->setDarkAppearance(dark);
  update();
}

void RootView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), platform::toQColor(platform::editorPaperColor(dark_), dark_));
}

}  // namespace wrenloft
