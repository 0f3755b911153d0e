#include "platform/ui/popover.h"

#include <algorithm>
#include <utility>

#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft::platform {
namespace {

// The popup window: paper with a hairline border. Whatever closes it, its hiding is reported.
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

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(editorPaperColor(dark), dark));
    painter.setPen(toQColor(ThemeColors::hairline(), dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    if (auto closed = std::exchange(closed_, nullptr)) closed(this);
  }

 private:
  std::function<void(QWidget*)> closed_;
};

}  // namespace

Popover::Popover(QWidget* anchor, ContentFactory content, int width)
    : QObject(anchor), anchor_(anchor), factory_(std::move(content)), width_(width) {}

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

void Popover::present() {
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
  panel->adjustSize();
  panel->setGeometry(placementFor(panel->size()));
  // Content that grows or shrinks (a section unfolding) keeps the panel above its anchor.
  panel->installEventFilter(this);
  panel->show();
}

QRect Popover::placementFor(QSize panel) const {
  const QRect anchorRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
  const QScreen* screen = anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
  return placement(anchorRect, panel, screen ? screen->availableGeometry() : QRect());
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) {
    const QRect wanted = placementFor(panel_->size());
    if (panel_->pos() != wanted.topLeft()) panel_->move(wanted.topLeft());
  }
  return QObject::eventFilter(watched, event);
}

void Popover::dismiss() {
  auto* panel = static_cast<PopoverPanel*>(panel_.data());
  if (panel == nullptr) return;
  panel_ = nullptr;
  content_ = nullptr;
  panel->closeQuietly();
}

void Popover::panelClosed(QWidget* panel) {
  if (panel_ != panel) return;
  panel_ = nullptr;
  content_ = nullptr;
  if (dismissed) dismissed();
}

void bindPresented(StoreQtBridge& bridge, Popover& popover, Binding<bool> isPresented) {
  popover.dismissed = [isPresented] { isPresented.write(false); };
  bridge.track(&popover, [&popover, isPresented] { popover.setPresented(isPresented()); });
}

}  // namespace wrenloft::platform
