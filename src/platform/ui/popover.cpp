#include "platform/ui/popover.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft::platform {
namespace {

// The popup window: a paper body with a hairline border and an arrow of the same paper and
// hairline on the edge that faces the anchor. The window is cut to that shape, so the arrow
// needs no transparency from the window system (none is there without a compositor). Whatever closes it, its hiding is reported.
class PopoverPanel final : public QWidget {
 public:
  PopoverPanel(QWidget* parent, std::function<void(QWidget*)> closed)
      : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), closed_(std::move(closed)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the panel is not handed on: pressing its own button again must not
    // open it anew.
    setAttribute(Qt::WA_NoMouseReplay);
  }
  bool dark = false;
  // Taken down by its owner: nothing to report.
  void closeQuietly() {
    closed_ = nullptr;
    close();
  }

  // The arrow on the bottom edge (the panel above its anchor) or on the top edge, its tip at
  // `tipX` in the panel's coordinates. The content keeps clear of the arrow's strip.
  void setArrow(bool onBottom, int tipX) {
    if (layout()) {
      layout()->setContentsMargins(0, onBottom ? 0 : Popover::kArrowGap, 0, onBottom ? Popover::kArrowGap : 0);
    }
    arrowOnBottom_ = onBottom;
    tipX_ = tipX;
    reshape();
  }
  bool arrowOnBottom() const { return arrowOnBottom_; }
  // The tip's column: towards the anchor, but kept off the body's corners.
  int tipX() const {
    if (width() < Popover::kArrowWidth + 4) return width() / 2;
    return std::clamp(tipX_, kHalf + 1, width() - 2 - kHalf);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor paper = toQColor(editorPaperColor(dark), dark);
    const QColor hairline = toQColor(ThemeColors::hairline(), dark);
    painter.fillRect(rect(), paper);
    const QRect b = body();
    painter.setPen(hairline);
    painter.drawRect(b.adjusted(0, 0, -1, -1));
    // The arrow opens into the body: its base interrupts the border, and its edges are the
    // outermost pixels of each of its rows, as the window's shape cuts them.
    const int x = tipX();
    const int baseY = arrowOnBottom_ ? b.bottom() : b.top();
    painter.fillRect(QRect(x - kHalf + 1, baseY, 2 * kHalf - 1, 1), paper);
    for (const QRect& row : arrowRows()) {
      painter.fillRect(QRect(row.left(), row.top(), 1, 1), hairline);
      if (row.width() > 1) painter.fillRect(QRect(row.right(), row.top(), 1, 1), hairline);
    }
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    if (auto closed = std::exchange(closed_, nullptr)) closed(this);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    reshape();
  }

 private:
  static constexpr int kHalf = Popover::kArrowWidth / 2;

  // The body's rectangle in pixel rows and columns: the window less the arrow's strip.
  QRect body() const {
    return arrowOnBottom_ ? rect().adjusted(0, 0, 0, -Popover::kArrowGap) : rect().adjusted(0, Popover::kArrowGap, 0, 0);
  }
  // The pixel rows of the arrow beyond the body, from its base to its tip: each narrower by the
  // slope of the sides, rounded, down to one pixel at the tip.
  std::vector<QRect> arrowRows() const {
    const QRect b = body();
    const int x = tipX();
    constexpr int gap = Popover::kArrowGap;
    std::vector<QRect> rows;
    for (int step = 1; step <= gap; ++step) {
      const int reach = (kHalf * (gap - step) * 2 + gap) / (2 * gap);
      const int y = arrowOnBottom_ ? b.bottom() + step : b.top() - step;
      rows.emplace_back(x - reach, y, 2 * reach + 1, 1);
    }
    return rows;
  }
  void reshape() {
    if (width() <= 0 || height() <= Popover::kArrowGap) return;
    QRegion shape(body());
    for (const QRect& row : arrowRows()) shape += row;
    setMask(shape);
    update();
  }

  std::function<void(QWidget*)> closed_;
  bool arrowOnBottom_ = true;
  int tipX_ = 0;
};

// A menu bar, or a widget on one: it holds the keyboard only while the writer steps through
// the menus, and keeps it (swallowing the keys) when a menu closes with Escape.
bool inMenuBar(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (qobject_cast<const QMenuBar*>(widget) != nullptr) return true;
    if (widget->isWindow()) break;
  }
  return false;
}

bool canTakeKeys(const QWidget* widget, const QWidget* window) {
  return widget != nullptr && widget->window() == window && widget->isVisible() && widget->isEnabled() &&
         !inMenuBar(widget);
}

// Where the window puts the keys by default: the first widget of its focus chain that takes both
// clicks and Tab (the text), else the first that takes Tab.
QWidget* defaultFocus(QWidget* window) {
  QWidget* tabbable = nullptr;
  for (QWidget* widget = window->nextInFocusChain(); widget != nullptr && widget != window;
       widget = widget->nextInFocusChain()) {
    if (!canTakeKeys(widget, window)) continue;
    if ((widget->focusPolicy() & Qt::StrongFocus) == Qt::StrongFocus) return widget;
    if (tabbable == nullptr && (widget->focusPolicy() & Qt::TabFocus)) tabbable = widget;
  }
  return tabbable;
}

}  // namespace

Popover::Popover(QWidget* anchor, ContentFactory content, int width)
    : QObject(anchor), anchor_(anchor), factory_(std::move(content)), width_(width) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == anchor_->window() && !inMenuBar(now)) workFocus_ = now;
  });
}

Popover::~Popover() { dismiss(); }

void Popover::setPresented(bool presented) {
  if (presented && !panel_) present();
  if (!presented && panel_) dismiss();
}

void Popover::setDark(bool dark) {
  dark_ = dark;
  if (auto* panel = static_cast<PopoverPanel*>(panel_.data())) {
    panel->dark = dark;
    panel->update();
  }
}

QRect Popover::placement(const QRect& anchor, QSize panel, const QRect& available) {
  int x = anchor.center().x() + 1 - panel.width() / 2;
  int y = anchor.top() - kArrowGap - panel.height();
  if (!available.isEmpty()) {
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - panel.width()));
    if (y < available.top()) y = anchor.bottom() + 1 + kArrowGap;
  }
  return {QPoint(x, y), panel};
}

QWidget* Popover::focusToRestore() const {
  QWidget* window = anchor_->window();
  QWidget* focus = window->focusWidget();
  if (!inMenuBar(focus)) return focus;
  return canTakeKeys(workFocus_, window) ? workFocus_.data() : defaultFocus(window);
}

void Popover::present() {
  focusBefore_ = focusToRestore();
  auto* panel = new PopoverPanel(anchor_->window(), [this](QWidget* closed) { panelClosed(closed); });
  panel->dark = dark_;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  QWidget* content = factory_ ? factory_(panel) : nullptr;
  if (content) {
    content->setFixedWidth(width_);
    layout->addWidget(content);
  }
  panel_ = panel;
  content_ = content;
  panel->setArrow(true, 0);
  panel->adjustSize();
  placePanel();
  // Content that grows or shrinks (a section unfolding) keeps the panel above its anchor.
  panel->installEventFilter(this);
  panel->show();
}

// The body goes where placement() puts it; the window adds the arrow's strip on the side that
// faces the anchor.
void Popover::placePanel() {
  auto* panel = static_cast<PopoverPanel*>(panel_.data());
  if (panel == nullptr) return;
  const QSize bodySize(panel->width(), std::max(0, panel->height() - kArrowGap));
  const QRect body = placementFor(bodySize);
  const QRect anchorRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
  const bool above = body.bottom() < anchorRect.top();
  const QRect window = above ? body.adjusted(0, 0, 0, kArrowGap) : body.adjusted(0, -kArrowGap, 0, 0);
  panel->setArrow(above, anchorRect.center().x() + 1 - window.left());
  if (panel->geometry() != window) panel->setGeometry(window);
}

std::optional<QPoint> Popover::arrowTip() const {
  const auto* panel = static_cast<const PopoverPanel*>(panel_.data());
  if (panel == nullptr) return std::nullopt;
  const QRect window = panel->geometry();
  return QPoint(window.left() + panel->tipX(), panel->arrowOnBottom() ? window.bottom() : window.top());
}

QRect Popover::placementFor(QSize panel) const {
  const QRect anchorRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
  const QScreen* screen = anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
  return placement(anchorRect, panel, screen ? screen->availableGeometry() : QRect());
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) placePanel();
  return QObject::eventFilter(watched, event);
}

void Popover::dismiss() {
  auto* panel = static_cast<PopoverPanel*>(panel_.data());
  if (panel == nullptr) return;
  panel_ = nullptr;
  content_ = nullptr;
  panel->closeQuietly();
  restoreFocus();
}

void Popover::panelClosed(QWidget* panel) {
  if (panel_ != panel) return;
  panel_ = nullptr;
  content_ = nullptr;
  restoreFocus();
  if (dismissed) dismissed();
}

void Popover::restoreFocus() {
  QPointer<QWidget> target = std::exchange(focusBefore_, nullptr);
  if (!target) return;
  QMetaObject::invokeMethod(
      anchor_,
      [target] {
        // Unless the writer reopened a panel or went elsewhere in the meantime.
        if (!target || !target->isVisible() || !target->isEnabled() || QApplication::activePopupWidget()) return;
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && focus != target && focus->window() != target->window()) return;
        target->setFocus(Qt::PopupFocusReason);
      },
      Qt::QueuedConnection);
}

void bindPresented(StoreQtBridge& bridge, Popover& popover, Binding<bool> isPresented) {
  popover.dismissed = [isPresented] { isPresented.write(false); };
  bridge.track(&popover, [&popover, isPresented] { popover.setPresented(isPresented()); });
}

}  // namespace wrenloft::platform
