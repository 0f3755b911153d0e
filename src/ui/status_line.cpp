#include "ui/status_line.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"

namespace wrenloft {
namespace {

constexpr int kFontPixelSize = 12;
constexpr int kPreferredWidth = 240;
// The whole message's margin of paper on either side of its text.
constexpr int kWholeMargin = 14;

QFont statusFont() {
  QFont font;
  font.setPixelSize(kFontPixelSize);
  return font;
}

}  // namespace

// The message over the bar: the editor's paper under the text, below the bar's top hairline.
// Clicks go through it to the bar.
class StatusLine::WholeMessage final : public QWidget {
 public:
  explicit WholeMessage(QWidget* bar) : QWidget(bar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(statusFont());
    hide();
  }
  // Runs once, when the message is first drawn: a window still under its launch cover draws
  // nothing, and the message's time begins when the writer can see it.
  std::function<void()> firstDrawn;

  void show(const QString& text, bool dark) {
    text_ = text;
    dark_ = dark;
    update();
    QWidget::show();
    raise();
  }
  const QString& text() const { return text_; }
  // A pixel more than the rounded advance, so the text is never cut for a fraction.
  int neededWidth() const { return fontMetrics().horizontalAdvance(text_) + 1 + 2 * kWholeMargin; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (auto drawn = std::exchange(firstDrawn, nullptr)) drawn();
    QPainter painter(this);
    painter.fillRect(rect().adjusted(0, 1, 0, 0), platform::toQColor(platform::editorPaperColor(dark_), dark_));
    painter.setPen(platform::toQColor(secondaryLabelColor(), dark_));
    const QRect line = rect().adjusted(kWholeMargin, 0, -kWholeMargin, 0);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, line.width()));
  }

 private:
  QString text_;
  bool dark_ = false;
};

StatusLine::StatusLine(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent)
    : QWidget(parent), store_(store), queue_(queue) {
  setFont(statusFont());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  platform::setAccessibleRole(this, QAccessible::StatusBar);
  if (parent) parent->installEventFilter(this);
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

StatusLine::~StatusLine() {
  if (hideWhole_) hideWhole_->cancel();
  refresh_.reset();
}

void StatusLine::evaluate() {
  const QString text = platform::toQString(store_.statusMessage.get());
  if (text == text_) return;
  text_ = text;
  setToolTip(text_);
  setAccessibleName(text_);
  update();
  // A new message is news: shown whole if its place cannot hold it, once the place is laid out.
  hideWholeMessage();
  newMessage_ = true;
  showNewMessage();
}

QWidget* StatusLine::wholeMessage() const { return whole_; }

bool StatusLine::isShowingWholeMessage() const { return whole_ && whole_->isVisible(); }

void StatusLine::showNewMessage() {
  QWidget* bar = parentWidget();
  // A message that fits stays new until its place draws it: the place may still narrow.
  if (!newMessage_ || !bar || !isVisible() || width() <= 0 || text_.isEmpty() ||
      fontMetrics().horizontalAdvance(text_) <= width()) {
    return;
  }
  newMessage_ = false;
  if (!whole_) whole_ = new WholeMessage(bar);
  QPointer<StatusLine> self(this);
  whole_->firstDrawn = [self] {
    if (!self) return;
    self->hideWhole_ = self->queue_.postAfter(kWholeMessageSeconds, [self] {
      if (self) self->hideWholeMessage();
    });
  };
  whole_->show(text_, dark_);
  placeWholeMessage();
  update();
}

void StatusLine::placeWholeMessage() {
  if (!isShowingWholeMessage()) return;
  if (fontMetrics().horizontalAdvance(text_) <= width()) {
    hideWholeMessage();
    return;
  }
  // From the end of its place leftwards, over whatever the text needs, never past the bar's start.
  const int right = mapTo(parentWidget(), QPoint(width(), 0)).x();
  const int left = std::max(0, right - whole_->neededWidth());
  whole_->setGeometry(left, 0, right - left, parentWidget()->height());
}

void StatusLine::hideWholeMessage() {
  if (hideWhole_) hideWhole_->cancel();
  hideWhole_.reset();
  if (whole_) whole_->firstDrawn = nullptr;
  if (whole_ && whole_->isVisible()) {
    whole_->hide();
    update();
  }
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
  // The pointer comes for a control the message covers: the controls come back.
  if (watched == parentWidget() && event->type() == QEvent::Enter) hideWholeMessage();
  return QWidget::eventFilter(watched, event);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeWholeMessage();
  showNewMessage();
}

void StatusLine::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  placeWholeMessage();
}

void StatusLine::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  showNewMessage();
}

void StatusLine::setDarkAppearance(bool dark) {
  dark_ = dark;
  if (isShowingWholeMessage()) whole_->show(text_, dark_);
  update();
}

QSize StatusLine::sizeHint() const { return {kPreferredWidth, fontMetrics().height()}; }

QSize StatusLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void StatusLine::paintEvent(QPaintEvent*) {
  // While the whole message shows over the bar, its place stays empty beneath it.
  if (text_.isEmpty() || isShowingWholeMessage()) return;
  if (fontMetrics().horizontalAdvance(text_) <= width()) newMessage_ = false;  // seen whole
  QPainter painter(this);
  painter.setPen(platform::toQColor(secondaryLabelColor(), dark_));
  const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace wrenloft
