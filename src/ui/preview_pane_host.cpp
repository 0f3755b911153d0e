/*
 * Wraps the preview and outline panes in widgets that fill themselves with the pane and keep it
 * fed from the store. The preview is fed by a binding object, the outline by a tracked callback
 * that reads the store's values and passes them on in one call. The factories at the end build
 * these widgets for the writer surface.
 */
#include "ui/preview_pane_host.h"

#include <QVBoxLayout>

#include "store/wrenloft_store.h"
#include "telemetry/latency_telemetry.h"
#include "ui/editor_wiring.h"

namespace wrenloft {

PreviewPaneHost::PreviewPaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The binding needs the queue too, so it is taken before `services` is moved into the pane.
  platform::MainQueue& queue = services.queue;
  pane_ = new MarkdownPreviewPane(std::move(services), this);
  // Each parse timing of the live text reaches the latency record of the key being measured.
  pane_->setOnMarkdownParsed([s = &store](double milliseconds) {
    if (LatencyTelemetry* telemetry = latencyTelemetryOf(*s)) {
      telemetry->markLatencyMarkdownParse(*s, milliseconds, s->mediaTime());
    }
  });
  layout->addWidget(pane_);
  binding_ = std::make_unique<MarkdownPreviewStoreBinding>(*pane_, store, queue);
}

// The members go before the base class deletes the pane, so the store tie never outlives it.
PreviewPaneHost::~PreviewPaneHost() = default;

// The coalescer takes the queue before the body moves `services`, and it must be declared ahead of
// the bridge that is built on it.
OutlinePaneHost::OutlinePaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent)
    : QWidget(parent), store_(store), coalescer_(services.queue), bridge_(store.registrar(), coalescer_) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pane_ = new OutlineReferencePane(std::move(services), this);
  pane_->setClose([this] { store_.closeOutlineReference(); });
  layout->addWidget(pane_);
  bridge_.track(pane_, [this] {
    const std::optional<OutlineReference>& reference = store_.outlineReference.get();
    const double fontSize = store_.editorFontSize.get();
    const double lineSpacing = store_.editorLineHeight.get();
    const EditorFontChoice& fontChoice = store_.editorFontChoice.get();
    // With no reference in the store the pane keeps its last inputs.
    if (reference) pane_->setInputs(*reference, fontSize, lineSpacing, fontChoice);
  });
}

OutlinePaneHost::~OutlinePaneHost() = default;

WriterSurface::PaneFactory makeOutlinePaneFactory(MarkdownPreviewPane::Services services) {
  // The lambda holds its own copy of `services` and copies it for each pane, so one factory can be
  // called repeatedly.
  return [services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new OutlinePaneHost(store, services, parent);
  };
}

WriterSurface::PaneFactory makePreviewPaneFactory(MarkdownPreviewPane::Services services) {
  return [services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new PreviewPaneHost(store, services, parent);
  };
}

}  // namespace wrenloft
