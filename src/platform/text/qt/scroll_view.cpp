#include "platform/text/qt/scroll_view.h"

#include "platform/text/qt/scroller_style.h"

#include <QRegion>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace wrenloft::platform {

namespace {
// Wheel notches scroll three lines of ten pixels each.
constexpr double kPixelsPerNotch = 3 * 10;

// A scroll bar that is painted again only when what it draws changes: in a long text a line's
// scroll or a line more moves its handle by less than a pixel, and the bar is tall. When only the
// handle moved (a page scroll), only the rows it leaves and reaches are painted again.
class ScrollerPaintedOnChange : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override {
    if (change == SliderOrientationChange || !painted_) {
      QScrollBar::sliderChange(change);
      return;
    }
    const Drawn now = drawn();
    if (*painted_ == now) return;
    if (const std::optional<QRegion> rows = handleRows(*painted_, now)) {
      update(*rows);
      return;
    }
    QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* event) override {
    painted_ = drawn();
    auto* banded = qobject_cast<BandedScrollerStyle*>(style());
    if (banded) banded->setPaintRegion(this, event->region());
    QScrollBar::paintEvent(event);
    if (banded) banded->setPaintRegion(this, std::nullopt);
  }

 private:
  // What the value and range show: the handle, and whether it rests at either end (the ends'
  // arrows are drawn disabled there).
  struct Drawn {
    QRect handle;
    bool atMinimum = false;
    bool atMaximum = false;
    bool noRange = false;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum(), minimum() >= maximum()};
  }
  // The rows of a bar drawn in bands that differ between `from` and `to`, when only the handle
  // moved or changed its length: the bands away from it are the same pixels either way (see
  // BandedScrollerStyle), so the rows around the handle before and after are all that change.
  // None when anything else about the bar changed, or it is not drawn in bands.
  std::optional<QRegion> handleRows(const Drawn& from, const Drawn& to) const {
    if (from.atMinimum != to.atMinimum || from.atMaximum != to.atMaximum || from.noRange || to.noRange) {
      return std::nullopt;
    }
    if (!qobject_cast<const BandedScrollerStyle*>(style()) || style()->styleHint(QStyle::SH_ScrollBar_Transient)) {
      return std::nullopt;
    }
    constexpr int m = BandedScrollerStyle::kHandleMargin;
    const QRect across(0, 0, width(), height());
    QRegion rows;
    for (const QRect& handle : {from.handle, to.handle}) {
      rows += QRect(0, handle.top() - m, width(), handle.height() + 2 * m).intersected(across);
    }
    return rows;
  }
  std::optional<Drawn> painted_;
};
}  // namespace

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_ = new ScrollerPaintedOnChange(Qt::Vertical, this);
  scroller_->setSingleStep(10);
  // Made after the scroller, so the scroller is gone before its style when this view goes.
  if (QStyle* banded = BandedScrollerStyle::createForApplicationStyle(this)) scroller_->setStyle(banded);
  connect(scroller_, &QScrollBar::valueChanged, this, [this](int value) {
    if (reflecting_) return;
    clip_.scrollToPoint({clip_.bounds().x(), static_cast<double>(value)});
  });
  observerId_ = clip_.addBoundsObserver([this](const ClipView&) { boundsChanged(); });
  clip_.setBoundsSize(contentSize());
}

ScrollView::~ScrollView() {
  clip_.removeBoundsObserver(observerId_);
  // The document view calls back into its scroll view (focus moves while Qt closes the window in
  // ~QWidget, after this object's own parts are gone): destroy it first, while this view is whole.
  if (document_) {
    QWidget* widget = document_->documentWidget();
    document_ = nullptr;
    if (widget && widget->parentWidget() == viewport()) delete widget;
  }
}

void ScrollView::setDocumentView(DocumentView* view) {
  document_ = view;
  setFocusProxy(nullptr);
  if (!view) return;
  QWidget* w = view->documentWidget();
  w->setParent(viewport());
  // The scroll view never holds the keys in place of a document that takes them: a click on its
  // margins beside the viewport, or focus handed to it (as a window gives its keys back to its
  // first focusable widget), gives them to the document.
  if (w->focusPolicy() != Qt::NoFocus) setFocusProxy(w);
  w->setGeometry(viewport()->rect());
  w->show();
  view->viewportSizeChanged(contentSize());
  documentFrameDidChange();
}

Size ScrollView::contentSize() const {
  return {static_cast<double>(viewport()->width()), static_cast<double>(viewport()->height())};
}

void ScrollView::documentFrameDidChange() {
  if (document_) clip_.setDocumentSize(document_->documentFrameSize());
  reflectScrolledClipView();
}

void ScrollView::setScrollerInsets(EdgeInsets insets) {
  scrollerInsets_ = insets;
  layoutScroller();
}

void ScrollView::layoutScroller() {
  int w = scroller_->sizeHint().width();
  int top = static_cast<int>(std::lround(scrollerInsets_.top));
  int bottom = static_cast<int>(std::lround(scrollerInsets_.bottom));
  int right = static_cast<int>(std::lround(scrollerInsets_.right));
  scroller_->setGeometry(width() - w - right, top, w, std::max(0, height() - top - bottom));
  scroller_->raise();
}

void ScrollView::reflectScrolledClipView() {
  Rect b = clip_.bounds();
  double maxY = std::max(0.0, clip_.documentSize().height - b.height());
  reflecting_ = true;
  scroller_->setRange(0, static_cast<int>(std::ceil(maxY)));
  scroller_->setPageStep(std::max(1, static_cast<int>(b.height())));
  scroller_->setValue(static_cast<int>(std::lround(std::clamp(b.y(), 0.0, maxY))));
  reflecting_ = false;
  scroller_->setVisible(maxY > 0);
}

void ScrollView::boundsChanged() {
  reflectScrolledClipView();
  const Rect from = std::exchange(lastBounds_, clip_.bounds());
  if (!document_) return;
  if (from.size == lastBounds_.size) {
    document_->clipOriginDidMove(from.origin);
  } else {
    document_->documentWidget()->update();
  }
}

void ScrollView::setDocumentMargins(int left, int right) {
  left = std::max(0, left);
  right = std::max(0, right);
  if (left == documentMargins_.first && right == documentMargins_.second) return;
  documentMargins_ = {left, right};
  setViewportMargins(left, 0, right, 0);
  viewportGeometryChanged();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  viewportGeometryChanged();
}

void ScrollView::viewportGeometryChanged() {
  layoutScroller();
  Size size = contentSize();
  if (document_) {
    document_->documentWidget()->setGeometry(viewport()->rect());
    document_->viewportSizeChanged(size);
  }
  clip_.setBoundsSize(size);
  documentFrameDidChange();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
  if (prepareForScrollInput_) prepareForScrollInput_();
  double dy = 0;
  if (!event->pixelDelta().isNull()) {
    dy = -event->pixelDelta().y();
  } else {
    dy = -event->angleDelta().y() / 120.0 * kPixelsPerNotch;
  }
  if (dy != 0) clip_.scrollToPoint({clip_.bounds().x(), clip_.bounds().y() + dy});
  event->accept();
}

bool ScrollView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void ScrollView::scrollContentsBy(int, int) {
  // The clip view owns the offset; Qt's own scroll bars are off.
}

}  // namespace wrenloft::platform
