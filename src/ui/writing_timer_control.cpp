#include "ui/writing_timer_control.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/popover.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/bottom_bar_text.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"
#include "ui/writing_timer_popover.h"

namespace wrenloft {
namespace {

constexpr int kPopoverWidth = 300;
constexpr double kRowSpacing = 7;
constexpr double kBellSwingDegrees = 13;

platform::Color systemGreen() { return platform::Color::dynamic({0.204, 0.780, 0.349, 1}, {0.188, 0.820, 0.345, 1}); }

QFont monospacedFont(double size, int weight) {
  platform::FontDescriptor font;
  font.pixelSize = size;
  font.weight = weight;
  font.fixedPitch = true;
  return platform::makeQFont(font);
}

}  // namespace

// Sizes of the row in the current form.
struct WritingTimerControl::Metrics {
  QFont timeFont;
  QFont badgeFont;
  double glyphSide;
  double bellSide;
  double badgeSpacing;
  double pillPaddingX;
  double pillPaddingY;
  QString badge;
  double timeWidth;
  double pillWidth;
  double pillHeight;
  double rowWidth;
  double rowHeight;
};

WritingTimerControl::WritingTimerControl(WrenloftStore& store, platform::MainQueue& queue,
                                         std::vector<std::int64_t> presets, QWidget* parent)
    : QAbstractButton(parent),
      store_(store),
      queue_(queue),
      presets_(std::move(presets)),
      bellAngle_(queue, -kBellSwingDegrees, [this](double) { update(); }),
      bellScale_(queue, 0.96, [this](double) { update(); }),
      pillOpacity_(queue, 1, [this](double) { update(); }) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setHelpText(this, QStringLiteral("Writing Timer"));
  popover_ = new platform::Popover(
      this,
      [this](QWidget* parent) { return new WritingTimerPopover(store_, queue_, presets_, parent); },
      kPopoverWidth);
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { popover_->toggle(); });
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

WritingTimerControl::~WritingTimerControl() { refresh_.reset(); }

void WritingTimerControl::evaluate() {
  const std::int64_t remaining = store_.countdownRemainingSeconds.get();
  const bool enabled = store_.isCountdownEnabled.get();
  elapsed_ = platform::toQString(formatTimerDuration(store_.elapsedSessionSeconds.get()));
  running_ = store_.isTimerRunning.get();
  // Only a change to zero while the alarm is on is a completion: not the first look, not a refill.
  const bool completes = enabled && watchedRemaining_ && *watchedRemaining_ > 0 && remaining == 0;
  watchedRemaining_ = remaining;
  countdownEnabled_ = enabled;
  remaining_ = remaining;
  if (completes) startCompletion();
  updateGeometry();
  update();
}

void WritingTimerControl::startCompletion() {
  showsCompletion_ = true;
  completionPhase_ = !completionPhase_;
  pillOpacity_.setImmediately(0);
  pillOpacity_.animateTo(1, {0.14, platform::AnimationCurve::easeOut});
  const platform::AnimationSpec swing{0.18, platform::AnimationCurve::easeInOut, 12, true};
  bellAngle_.animateTo(completionPhase_ ? kBellSwingDegrees : -kBellSwingDegrees, swing);
  bellScale_.animateTo(completionPhase_ ? 1.14 : 0.96, swing);
  // Never cancelled: a countdown refilled meanwhile lasts at least a minute, so no second
  // completion can come first; a control gone by then is left alone.
  queue_.postAfter(kCompletionShownFor, [self = QPointer<WritingTimerControl>(this)] {
    if (self) self->endCompletion();
  });
}

void WritingTimerControl::endCompletion() {
  showsCompletion_ = false;
  pillOpacity_.setImmediately(0);
  pillOpacity_.animateTo(1, {0.2, platform::AnimationCurve::easeInOut});
  updateGeometry();
}

std::optional<QString> WritingTimerControl::badgeText() const {
  if (!countdownEnabled_) return std::nullopt;
  if (showsCompletion_ || remaining_ == 0) return QStringLiteral("Done");
  return platform::toQString(formatTimerDuration(remaining_));
}

QColor WritingTimerControl::badgeColor() const {
  const bool green = !showsCompletion_ && remaining_ == 0;
  return platform::toQColor(green ? systemGreen() : platform::ThemeColors::accent(), dark_);
}

void WritingTimerControl::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  updateGeometry();
  update();
}

void WritingTimerControl::setDarkAppearance(bool dark) {
  dark_ = dark;
  popover_->setDark(dark);
  if (auto* content = dynamic_cast<WritingTimerPopover*>(popover_->content())) content->setDarkAppearance(dark);
  update();
}

WritingTimerControl::Metrics WritingTimerControl::metrics() const {
  Metrics m;
  m.timeFont = monospacedFont(compact_ ? 11 : 12, 500);
  const bool completion = showsCompletion_;
  m.badgeFont = monospacedFont(completion ? (compact_ ? 10 : 12) : (compact_ ? 10 : 11), 600);
  m.glyphSide = 9;
  m.bellSide = completion ? (compact_ ? 10 : 11) : 10;
  m.badgeSpacing = completion ? (compact_ ? 4 : 7) : 4;
  m.pillPaddingX = compact_ ? 5 : 7;
  m.pillPaddingY = 3;
  m.badge = badgeText().value_or(QString());
  const QFontMetricsF timeMetrics(m.timeFont);
  m.timeWidth = timeMetrics.horizontalAdvance(elapsed_);
  m.rowHeight = std::max(timeMetrics.height(), m.glyphSide);
  m.rowWidth = m.glyphSide + kRowSpacing + m.timeWidth;
  m.pillWidth = m.pillHeight = 0;
  if (!m.badge.isEmpty()) {
    const QFontMetricsF badgeMetrics(m.badgeFont);
    m.pillWidth = 2 * m.pillPaddingX + m.bellSide + m.badgeSpacing + badgeMetrics.horizontalAdvance(m.badge);
    m.pillHeight = 2 * m.pillPaddingY + std::max(badgeMetrics.height(), m.bellSide);
    m.rowWidth += kRowSpacing + m.pillWidth;
    m.rowHeight = std::max(m.rowHeight, m.pillHeight);
  }
  return m;
}

QSize WritingTimerControl::sizeHint() const {
  const Metrics m = metrics();
  return {int(std::ceil(m.rowWidth)), std::max(26, int(std::ceil(m.rowHeight)))};
}

QSize WritingTimerControl::minimumSizeHint() const { return sizeHint(); }

void WritingTimerControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Metrics m = metrics();
  const qreal ratio = devicePixelRatioF();
  const double midY = height() / 2.0;
  double x = std::max(0.0, (width() - m.rowWidth) / 2);

  const QColor secondary = platform::toQColor(secondaryLabelColor(), dark_);
  const QColor primary = platform::toQColor(isDown() ? platform::ThemeColors::accent() : primaryLabelColor(), dark_);
  const QPixmap glyph = barIcons().pixmap(playSymbol(), int(m.glyphSide), secondary, ratio);
  painter.drawPixmap(QRectF(x, midY - m.glyphSide / 2, m.glyphSide, m.glyphSide), glyph, glyph.rect());
  x += m.glyphSide + kRowSpacing;

  painter.setPen(primary);
  painter.setFont(m.timeFont);
  painter.drawText(QRectF(x, 0, m.timeWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, elapsed_);
  x += m.timeWidth + kRowSpacing;
  if (m.badge.isEmpty()) return;

  painter.setOpacity(std::clamp(pillOpacity_.value(), 0.0, 1.0));
  const QRectF pill(x, midY - m.pillHeight / 2, m.pillWidth, m.pillHeight);
  if (showsCompletion_) {
    // The pill grows in from 96 % as it fades in.
    const double scale = 0.96 + 0.04 * std::clamp(pillOpacity_.value(), 0.0, 1.0);
    painter.translate(pill.center());
    painter.scale(scale, scale);
    painter.translate(-pill.center());
  }
  QColor fill = platform::toQColor(platform::ThemeColors::accent(), dark_);
  fill.setAlphaF(0.13f);
  QPainterPath capsule;
  capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  painter.fillPath(capsule, fill);

  const QColor ink = badgeColor();
  const QRectF bell(pill.left() + m.pillPaddingX, midY - m.bellSide / 2, m.bellSide, m.bellSide);
  const QPixmap bellImage = barIcons().pixmap(showsCompletion_ ? "bell.fill" : "bell", int(m.bellSide), ink, ratio);
  painter.save();
  if (showsCompletion_) {
    painter.translate(bell.center());
    painter.rotate(bellAngle_.value());
    painter.scale(bellScale_.value(), bellScale_.value());
    painter.translate(-bell.center());
  }
  painter.drawPixmap(bell, bellImage, bellImage.rect());
  painter.restore();
  painter.setPen(ink);
  painter.setFont(m.badgeFont);
  const double textX = bell.right() + m.badgeSpacing;
  painter.drawText(QRectF(textX, pill.top(), pill.right() - textX, pill.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m.badge);
}

}  // namespace wrenloft
