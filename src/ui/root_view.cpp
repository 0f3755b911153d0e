#include "ui/root_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "editor/editor_host.h"
#include "editor/scroll/editor_scroll.h"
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
    : QWidget(parent),
      storeHold_(store.weakReference().lock()),
      store_(store),
      workspace_(workspace),
      services_(std::move(services)),
      undo_(services_.queue),
      coalescer_(*services_.queue),
      bridge_(store_.registrar(), coalescer_) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (services_.hostsEditor) {
    surface_ = new WriterSurface(
        store_, WriterSurface::Services{services_.queue, &undo_, makeMarkdownStyling(), std::make_shared<EditorScroll>(),
                                        nullptr, services_.panes, true, services_.speech},
        this);
    layout->addWidget(surface_);
  }
  hider_ = std::make_shared<WindowTitleHider>(*services_.queue);
  observer_ = std::make_shared<WindowSessionObserver>(*services_.queue);
  observer_->update(store_.sessionID(), &store_, &workspace_);
  inspector_ = std::make_unique<LatencyInspectorPanelPresenter>(store_, services_.inspectorPanel);
  // The window's look follows what its inputs read of the store, once per turn.
  bridge_.track(this, [this] { hider_->update(titleInputs()); });
  makeSheets();
  // Whether the browser holds the keyboard focus follows every move of the focus.
  if (services_.applicationUpdates == nullptr) services_.applicationUpdates = &platform::QtApplicationUpdates::shared();
  updatesHandler_ = services_.applicationUpdates->addHandler([this] {
    if (WorkspaceBrowserSession* browser = workspace_.webCompanion()) browser->updateKeyboardFocus();
  });
}

void RootView::makeSheets() {
  auto orPlaceholder = [](platform::Sheet::ContentFactory content) -> platform::Sheet::ContentFactory {
    if (content) return content;
    return [](QWidget* parent) { return new QWidget(parent); };
  };
  settingsSheet_ = new platform::Sheet(this, bridge_, platform::Binding<bool>::to(store_.isShowingSettings),
                                       orPlaceholder(services_.settingsContent));
  savedCopiesSheet_ = new platform::Sheet(this, bridge_, platform::Binding<bool>::to(store_.isShowingSavedCopies),
                                          orPlaceholder(services_.savedCopiesContent), kSavedCopiesSheetSize);
}

RootView::~RootView() {
  services_.applicationUpdates->removeHandler(updatesHandler_);
  if (store_.undoManager() == &storeUndo_) store_.attachUndoManager(nullptr);
  // The surface takes its editor down while the undo manager it registers with still exists.
  delete surface_;
  surface_ = nullptr;
  // Every other view under this one goes now, before the members it reads and the store.
  while (!children().isEmpty()) delete children().constLast();
}

void RootView::retire() {
  if (retired_) return;
  retired_ = true;
  hide();
  setEnabled(false);
  // Its window listeners and close question go now: the next root view attaches its own.
  bridge_.untrack(this);
  observer_.reset();
  hider_.reset();
}

WindowTitleInputs RootView::titleInputs() const {
  const std::optional<std::string>& backgroundImage = store_.editorBackgroundImagePath.get();
  return {store_.displayTitle(),
          store_.usesWindowTransparency.get(),
          store_.windowOpacity.get(),
          store_.isZenModeEnabled.get(),
          store_.isWindowReadyForDisplay.get(),
          backgroundImage.has_value() && !backgroundImage->empty()};
}

void RootView::attachToWindow(std::shared_ptr<platform::WindowFacade> window) {
  if (retired_) return;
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
