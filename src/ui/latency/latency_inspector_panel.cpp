/*
 * Keeps one inspector window and points it at the store of whichever session asks for it. The
 * panel creates the window at the first showPanel(), swaps its store when another session shows
 * it, and empties it in storeWillClose(). The window wraps its store in a fresh view on each
 * setStore() and remembers the look, so that a later view starts with the right colours.
 */
#include "ui/latency/latency_inspector_panel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "store/wrenloft_store.h"
#include "ui/latency/latency_inspector_view.h"

namespace wrenloft {

LatencyInspectorWindow::LatencyInspectorWindow(std::shared_ptr<WrenloftStore> store, QWidget* transientParent)
    : QWidget(transientParent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Latency Inspector"));
  // A click into the inspector must not take the focus from the editor being measured.
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(kWidth, kHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("latencyInspectorScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll);
  // Only after the scroll area has its object name: setStore() looks it up by that name.
  setStore(std::move(store));
  if (QScreen* screen = transientParent ? transientParent->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void LatencyInspectorWindow::setStore(std::shared_ptr<WrenloftStore> store) {
  store_ = std::move(store);
  auto* scroll = findChild<QScrollArea*>("latencyInspectorScroll");
  // The old view goes with the scroll area's widget.
  view_ = store_ ? new LatencyInspectorView(store_) : nullptr;
  if (view_) {
    view_->setDarkAppearance(dark_);
    scroll->setWidget(view_);
  } else {
    // takeWidget() gives up ownership, so the old view is deleted here, whereas setWidget() above
    // deletes its predecessor itself. With no view yet this deletes null, which does nothing.
    delete scroll->takeWidget();
  }
}

void LatencyInspectorWindow::setDarkAppearance(bool dark) {
  dark_ = dark;
  if (view_) view_->setDarkAppearance(dark);
}

void LatencyInspectorWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!store_) return;
  // After Qt's close handling: the presenter's hide then finds the panel already closed.
  store_->postTask([](WrenloftStore& store) {
    store.isShowingLatencyInspector.set(false);
    store.isLatencyRecordingEnabled.set(false);
  });
}

namespace {

// The window's view needs shared ownership; the session owns the store and outlives the view.
std::shared_ptr<WrenloftStore> unowned(WrenloftStore& store) {
  // Aliasing an empty shared_ptr gives a pointer that tests as set but has no count and never
  // deletes the store. The store must therefore outlive each copy.
  return std::shared_ptr<WrenloftStore>(std::shared_ptr<void>{}, &store);
}

}  // namespace

QtLatencyInspectorPanel::QtLatencyInspectorPanel(QWidget* transientParent) : transientParent_(transientParent) {}

QtLatencyInspectorPanel::~QtLatencyInspectorPanel() {
  // A window with a parent is deleted by that parent; window_ turns null if that has already
  // happened.
  if (window_ && !window_->parent()) delete window_.data();
}

void QtLatencyInspectorPanel::showPanel(WrenloftStore& store) {
  if (!window_) {
    window_ = new LatencyInspectorWindow(unowned(store), transientParent_);
    window_->setDarkAppearance(dark_);
  } else if (window_->store() != &store) {
    window_->setStore(unowned(store));
  }
  if (!window_->isVisible()) window_->show();
}

void QtLatencyInspectorPanel::hidePanel(WrenloftStore& store) {
  if (window_ && window_->store() == &store) window_->hide();
  // Recording stops for this store even when the window is showing another session's.
  store.isLatencyRecordingEnabled.set(false);
}

void QtLatencyInspectorPanel::setDarkAppearance(bool dark) {
  dark_ = dark;
  if (window_) window_->setDarkAppearance(dark);
}

void QtLatencyInspectorPanel::storeWillClose(WrenloftStore& store) {
  if (!window_ || window_->store() != &store) return;
  window_->hide();
  // Destroys the view at once, while the store it reads still exists.
  window_->setStore(nullptr);
}

}  // namespace wrenloft
