#include "ui/preview_pane_host.h"

#include <QVBoxLayout>

#include "store/wrenloft_store.h"

namespace wrenloft {

PreviewPaneHost::PreviewPaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  platform::MainQueue& queue = services.queue;
  pane_ = new MarkdownPreviewPane(std::move(services), this);
  layout->addWidget(pane_);
  binding_ = std::make_unique<MarkdownPreviewStoreBinding>(*pane_, store, queue);
}

PreviewPaneHost::~PreviewPaneHost() { binding_.reset(); }

WriterSurface::PaneFactory makePreviewPaneFactory(MarkdownPreviewPane::Services services) {
  return [services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new PreviewPaneHost(store, services, parent);
  };
}

}  // namespace wrenloft
