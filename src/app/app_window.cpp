#include "app/app_window.h"

#include <utility>

#include <QVBoxLayout>

#include "app/wrenloft_app.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/appearance.h"
#include "platform/ui/event_monitor.h"
#include "persistence/wrenloft_workspace.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

AppWindow::AppWindow(WrenloftApp& app, RootView::Services services, const platform::Appearance* appearance)
    : app_(app), services_(std::move(services)) {
  setWindowTitle("Wrenloft");
  setObjectName("main");
  // A frame named by its title to assistive technology, as Qt's main windows are: a screen reader
  // announces it and reads its title.
  platform::setAccessibleRole(this, QAccessible::Window);
  // The application's input monitor watches from the start, so the writer's very first scroll of a
  // pane is known as the writer's.
  platform::EventMonitor::shared();
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(1100, 760);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  facade_ = std::make_shared<platform::QtWindowFacade>(this, appearance);
  if (appearance) {
    QObject::connect(appearance, &platform::Appearance::darkChanged, this, [this](bool dark) {
      if (root_) root_->setDarkAppearance(dark);
    });
  }
  workspaceChanges_ = app_.workspace().registrar().observeChanges(
      [this](platform::ObservationPhase phase, platform::PropertyId id) {
        if (phase != platform::ObservationPhase::didChange) return;
        if (id != app_.workspace().focusedSessionID.id() && id != app_.workspace().sessionRecords.id()) return;
        if (!showsFocusedStore()) retireRootView();
        if (contentQueued_) return;
        contentQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
          contentQueued_ = false;
          showContent();
        }, Qt::QueuedConnection);
      });
}

AppWindow::~AppWindow() { workspaceChanges_.cancel(); }

bool AppWindow::showsFocusedStore() const {
  if (root_ == nullptr) return true;
  const WrenloftWorkspace& workspace = app_.workspace();
  const platform::Uuid shown = root_->store().sessionID();
  const auto& stores = workspace.stores();
  const auto held = stores.find(shown);
  if (held == stores.end() || held->second.get() != &root_->store()) return false;
  // As the workspace picks its focused store: the focused session's, else the first open one.
  if (const auto& focused = workspace.focusedSessionID.peek(); focused && stores.contains(*focused)) {
    return *focused == shown;
  }
  const auto& records = workspace.sessionRecords.peek();
  return !records.empty() && records.front().id == shown;
}

void AppWindow::retireRootView() {
  if (root_ == nullptr) return;
  RootView* old = std::exchange(root_, nullptr);
  shownSession_.reset();
  layout()->removeWidget(old);
  old->retire();
  // Deleted on a later turn: the change may come from inside one of its own views.
  old->deleteLater();
}

void AppWindow::showContent() {
  WrenloftStore* store = app_.focusedStore();
  std::optional<platform::Uuid> session = store ? std::optional(store->sessionID()) : std::nullopt;
  if (session == shownSession_ && (root_ != nullptr || placeholder_ != nullptr)) return;
  shownSession_ = session;
  retireRootView();
  delete placeholder_;
  placeholder_ = nullptr;
  if (store == nullptr) {
    placeholder_ = new QWidget(this);
    layout()->addWidget(placeholder_);
    return;
  }
  root_ = new RootView(*store, app_.workspace(), services_, this);
  layout()->addWidget(root_);
  // The root view's window views run only once it is in this window, with the session's frame.
  root_->attachToWindow(std::static_pointer_cast<platform::WindowFacade>(facade_));
  // Closing the window is the quit request (over the session observer's own close question):
  // once accepted the workspace is terminating, so the session stays open for the next launch.
  facade_->setShouldClose([this] { return !quitRequested || quitRequested(); });
  root_->appeared();
  app_.workspace().registerWriteAnywhereHotKey();
  app_.contentAppeared(*store);
}

}  // namespace wrenloft
