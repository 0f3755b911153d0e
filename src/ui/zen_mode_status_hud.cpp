/*
 * Draws a translucent capsule holding an exit button, a compact writing timer and compact writing
 * statistics, and sizes itself to that row. The constructor builds the children around one shared
 * store and a stored copy of the services; after that, only appearance and fade change from
 * outside. Dark mode is pushed by hand to each child, while opacity goes through a single graphics
 * effect covering the capsule and its contents. The factory at the end builds such a display for a
 * given store and parent.
 */
#include "ui/zen_mode_status_hud.h"

#include <algorithm>
#include <iterator>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/writing_stats_control.h"
#include "ui/writing_timer_control.h"

namespace wrenloft {
namespace {

constexpr int kExitSide = 18;
constexpr int kExitSymbolSide = 11;

// A symbol without a bezel, clickable over its whole square.
class PlainSymbolButton final : public QAbstractButton {
 public:
  // Only the pointer is kept, so the name must outlive the button; a string literal does.
  PlainSymbolButton(const char* symbol, QWidget* parent) : QAbstractButton(parent), symbol_(symbol) {
    setFixedSize(kExitSide, kExitSide);
  }
  // Setting this schedules no repaint; setDarkAppearance calls update() on the whole display
  // afterwards.
  bool dark = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor ink = platform::toQColor(isDown() ? platform::ThemeColors::accent() : primaryLabelColor(), dark);
    ink.setAlphaF(float(ZenModeStatusHUD::kRowInkOpacity));
    const QPixmap image = barIcons().pixmap(symbol_, kExitSymbolSide, ink, devicePixelRatioF());
    // Integer division gives (18 - 11) / 2 = 3, so the symbol has 3 pixels before it and 4 after.
    const int offset = (kExitSide - kExitSymbolSide) / 2;
    painter.drawPixmap(QRect(offset, offset, kExitSymbolSide, kExitSymbolSide), image);
  }

 private:
  const char* symbol_;
};

}  // namespace

ZenModeStatusHUD::ZenModeStatusHUD(WrenloftStore& store, BottomBarServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(10);
  auto* exit = new PlainSymbolButton("arrow.up.left.and.arrow.down.right", this);
  setHelpText(exit, QStringLiteral("Exit Zen Mode"));
  exit_ = exit;
  // The window is asked for at each click, not at construction, so a window that appears later is
  // still found. Without a callback the store gets an empty handle.
  QObject::connect(exit_, &QAbstractButton::clicked, this, [this] {
    store_.toggleZenModeFullScreen(services_.zenWindow ? services_.zenWindow() : platform::WeakWindowHandle());
  });
  // The queue pointer is dereferenced here and again for the statistics, so services must carry a
  // non-null queue.
  timer_ = new WritingTimerControl(
      store_, *services_.queue,
      std::vector<std::int64_t>(std::begin(kWritingTimerPresets), std::end(kWritingTimerPresets)), this);
  timer_->setCompact(true);
  timer_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  stats_ = new WritingStatsControl(store_, *services_.queue, this);
  stats_->setCompact(true);
  // The row's own type and ink reach what keeps no type or ink of its own: the summary takes
  // the row's font, and the elapsed time is inked at 72 %, as the exit symbol is.
  QFont rowFont;
  rowFont.setPixelSize(kRowFontSize);
  rowFont.setWeight(QFont::Medium);
  stats_->setLabelFont(rowFont);
  timer_->setTimeInkOpacity(kRowInkOpacity);
  row->addWidget(exit_, 0, Qt::AlignVCenter);
  row->addWidget(timer_, 0, Qt::AlignVCenter);
  row->addWidget(stats_, 0, Qt::AlignVCenter);
  // The display follows the layout's size hint, so it grows and shrinks with its contents and
  // can't be resized by hand.
  row->setSizeConstraint(QLayout::SetFixedSize);
  // The whole display, capsule and contents, is drawn at 82 %.
  fade_ = new QGraphicsOpacityEffect(this);
  fade_->setOpacity(kOpacity);
  setGraphicsEffect(fade_);
}

void ZenModeStatusHUD::setTransitionOpacity(double fraction) {
  // The fraction scales the usual opacity instead of replacing it: 0.5 gives 0.82 * 0.5 = 0.41,
  // and values above 1 stay at 0.82.
  fade_->setOpacity(kOpacity * std::clamp(fraction, 0.0, 1.0));
}

double ZenModeStatusHUD::drawnOpacity() const { return fade_->opacity(); }

void ZenModeStatusHUD::setDarkAppearance(bool dark) {
  dark_ = dark;
  // The cast holds because the constructor alone sets exit_, to a PlainSymbolButton; the header
  // can't name that local class.
  static_cast<PlainSymbolButton*>(exit_)->dark = dark;
  timer_->setDarkAppearance(dark);
  stats_->setDarkAppearance(dark);
  update();
}

void ZenModeStatusHUD::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A 1-wide pen straddles its path, so the half-pixel inset keeps the whole outline inside the
  // widget.
  const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
  QColor paper = platform::toQColor(platform::editorPaperColor(dark_), dark_);
  paper.setAlphaF(0.42f);
  painter.fillPath(path, paper);
  QColor line = platform::toQColor(platform::ThemeColors::hairline(), dark_);
  // The hairline's own alpha is scaled here, whereas the paper's alpha above is replaced outright.
  line.setAlphaF(line.alphaF() * 0.32f);
  painter.setPen(QPen(line, 1));
  painter.drawPath(path);
}

WriterSurface::PaneFactory makeZenStatusFactory(BottomBarServices services) {
  return [services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new ZenModeStatusHUD(store, services, parent);
  };
}

}  // namespace wrenloft
