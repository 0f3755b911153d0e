#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>

#include <functional>
#include <utility>

#include "platform/text/clip_view.h"

namespace wrenloft::platform {

// What a scroll view shows: a widget that fills the viewport and paints the part of its
// (possibly very tall) document that the clip view's bounds select.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual QWidget* documentWidget() = 0;
  // The document's frame size (origin 0, 0) in pixels.
  virtual Size documentFrameSize() const = 0;
  // Called with the viewport size whenever it changes, so the document can track its width.
  virtual void viewportSizeChanged(Size size) = 0;
  // The clip view's origin moved from `from`, its size unchanged. A document that can move the
  // pixels it drew repaints only what comes into view; by default it is painted anew.
  virtual void clipOriginDidMove(Point from) {
    (void)from;
    documentWidget()->update();
  }
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// A scroll view with a clip view whose origin is a double. Qt's integer scroll bar follows it
// (reflectScrolledClipView); the bar is an overlay placed with the scroller insets. Only vertical
// scrolling is offered. Elastic overscroll is not offered.
class ScrollView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ScrollView(QWidget* parent = nullptr);
  ~ScrollView() override;

  ClipView& clipView() { return clip_; }
  const ClipView& clipView() const { return clip_; }

  void setDocumentView(DocumentView* view);
  DocumentView* documentView() const { return document_; }
  // The document's frame changed size; updates the clip view and the scroll bar.
  void documentFrameDidChange();

  Size contentSize() const;
  Rect documentVisibleRect() const { return clip_.documentVisibleRect(); }
  void reflectScrolledClipView();

  EdgeInsets scrollerInsets() const { return scrollerInsets_; }
  void setScrollerInsets(EdgeInsets insets);
  QScrollBar* verticalScroller() const { return scroller_; }

  // Blank room left and right of the document inside the scroll view: the document column
  // narrows while the scroll bar stays at the scroll view's own right edge, and a wheel over the
  // room scrolls the document.
  void setDocumentMargins(int left, int right);
  std::pair<int, int> documentMargins() const { return documentMargins_; }

  // Runs before the scroll view handles wheel input.
  void setPrepareForScrollInput(std::function<void()> hook) { prepareForScrollInput_ = std::move(hook); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void layoutScroller();
  void boundsChanged();
  void viewportGeometryChanged();

  ClipView clip_;
  DocumentView* document_ = nullptr;
  QScrollBar* scroller_ = nullptr;
  EdgeInsets scrollerInsets_{36, 0, 0, 0};
  std::function<void()> prepareForScrollInput_;
  std::pair<int, int> documentMargins_{0, 0};
  int observerId_ = 0;
  bool reflecting_ = false;
  Rect lastBounds_;
};

}  // namespace wrenloft::platform
