#pragma once

#include <memory>

#include <QWidget>

#include "platform/ui/refresh_coalescer.h"
#include "platform/ui/store_qt_bridge.h"
#include "ui/dark_appearance_pane.h"
#include "ui/markdown_preview_pane.h"
#include "ui/outline_reference_pane.h"
#include "ui/writer_surface.h"

namespace wrenloft {

// The preview column of the writer surface: a preview pane kept fed from its store. The store
// tie goes before the pane, which it reads.
class PreviewPaneHost final : public QWidget, public DarkAppearancePane {
 public:
  PreviewPaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent = nullptr);
  ~PreviewPaneHost() override;

  void setDarkAppearance(bool dark) override { pane_->setDark(dark); }

  MarkdownPreviewPane* pane() const { return pane_; }

 private:
  MarkdownPreviewPane* pane_ = nullptr;
  std::unique_ptr<MarkdownPreviewStoreBinding> binding_;
};

// The outline column of the writer surface: the reference the store holds, in the editor's
// font, re-read once per turn when what it shows changes.
class OutlinePaneHost final : public QWidget, public DarkAppearancePane {
 public:
  OutlinePaneHost(WrenloftStore& store, MarkdownPreviewPane::Services services, QWidget* parent = nullptr);
  ~OutlinePaneHost() override;

  void setDarkAppearance(bool dark) override { pane_->setDark(dark); }

  OutlineReferencePane* pane() const { return pane_; }

 private:
  WrenloftStore& store_;
  OutlineReferencePane* pane_ = nullptr;
  platform::RefreshCoalescer coalescer_;
  platform::StoreQtBridge bridge_;
};

// The surface's preview and outline factories; `services` must outlive every pane they make.
WriterSurface::PaneFactory makePreviewPaneFactory(MarkdownPreviewPane::Services services);
WriterSurface::PaneFactory makeOutlinePaneFactory(MarkdownPreviewPane::Services services);

}  // namespace wrenloft
