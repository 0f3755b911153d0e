#include "ui/latency/latency_inspector_panel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "store/wrenloft_store.h"
#include "ui/latency/latency_inspector_view.h"

namespace wrenloft {

LatencyInspectorPanel::LatencyInspectorPanel(std::shared_ptr<WrenloftStore> store, QWidget* transientParent)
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
  setStore(std::move(store));
  if (QScreen* screen = transientParent ? transientParent->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void LatencyInspectorPanel::setStore(std::shared_ptr<WrenloftStore> store) {
  store_ = std::move(store);
  view_ = new LatencyInspectorView(store_);
  findChild<QScrollArea*>("latencyInspectorScroll")->setWidget(view_);
}

void LatencyInspectorPanel::closeEvent(QCloseEvent* event) {
  event->accept();
  // After Qt's close handling: the presenter's hide then finds the panel already closed.
  store_->postTask([](WrenloftStore& store) {
    store.isShowingLatencyInspector.set(false);
    store.isLatencyRecordingEnabled.set(false);
  });
}

LatencyInspectorPanelPresenter::LatencyInspectorPanelPresenter(std::shared_ptr<WrenloftStore> store, QWidget* window)
    : QObject(window), window_(window) {
  setStore(std::move(store));
}

LatencyInspectorPanelPresenter::~LatencyInspectorPanelPresenter() {
  if (panel_ && !panel_->parent()) delete panel_.data();
}

void LatencyInspectorPanelPresenter::setStore(std::shared_ptr<WrenloftStore> store) {
  store_ = std::move(store);
  subscription_ = store_->registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase == platform::ObservationPhase::didChange && id == "isShowingLatencyInspector") update();
  });
  if (panel_) panel_->setStore(store_);
  update();
}

void LatencyInspectorPanelPresenter::update() {
  if (store_->isShowingLatencyInspector.peek()) {
    showPanel();
  } else {
    hidePanel();
  }
}

void LatencyInspectorPanelPresenter::showPanel() {
  if (!panel_) panel_ = new LatencyInspectorPanel(store_, window_);
  if (!panel_->isVisible()) panel_->show();
}

void LatencyInspectorPanelPresenter::hidePanel() {
  if (panel_) panel_->hide();
  store_->isLatencyRecordingEnabled.set(false);
}

}  // namespace wrenloft
