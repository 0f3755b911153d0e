#pragma once

#include <memory>

#include <QWidget>

#include "ui/markdown_preview_pane.h"
#include "ui/writer_surface.h"

namespace wrenloft {

// The preview column of the writer surface: a preview pane kept fed from its store. The store
// tie goes before the pane, which it reads.
class PreviewPaneHost final : public QWidget {
 public:
  PreviewPaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent = nullptr);
  ~PreviewPaneHost() override;

  MarkdownPreviewPane* pane() const { return pane_; }

 private:
  MarkdownPreviewPane* pane_ = nullptr;
  std::unique_ptr<MarkdownPreviewStoreBinding> binding_;
};

// The surface's preview factory; `services` must outlive every pane it makes.
WriterSurface::PaneFactory makePreviewPaneFactory(MarkdownPreviewPane::Services services);

}  // namespace wrenloft
