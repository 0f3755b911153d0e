/*
 * Paints the session's elapsed time and the alarm's pill, and plays the change from a running
 * countdown to "Done". A store refresh runs evaluate, which copies the store's values into fields;
 * painting and measuring use those copies. When the countdown reaches zero, startCompletion shows
 * the completion pill and queues endCompletion, which crossfades to the ordinary pill. Four
 * animated values drive the repaints in between. Sizes are worked out anew from the current text
 * and form at each request, so the size hint and the painting agree.
 */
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
  // With a fixed pitch the digits share one advance, so a ticking time keeps its width until its
  // number of characters changes.
  font.fixedPitch = true;
  return platform::makeQFont(font);
}

}  // namespace

// One pill of the badge in the current form: the completion pill, or the countdown pill.
struct WritingTimerControl::Pill {
  bool completion = false;
  QFont font;
  double bellSide = 0;
  double spacing = 0;
  double paddingX = 0;
  double paddingY = 0;
  QString text;
  double width = 0;
  double height = 0;
};

// Sizes of the row in the current form.
struct WritingTimerControl::Metrics {
  QFont timeFont;
  double glyphSide;
  double timeWidth;
  // The pill the badge shows, and the completion pill still leaving over it.
  std::optional<Pill> pill;
  // Set only during the crossfade, when two pills share the same place.
  std::optional<Pill> leaving;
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
      pillOpacity_(queue, 1, [this](double) { update(); }),
      completionLeave_(queue, 0, [this](double opacity) {
        update();
        // Gone: the row takes the arriving pill's size alone.
        if (opacity <= 0) updateGeometry();
      }) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setHelpText(this, QStringLiteral("Writing Timer"));
  popover_ = new platform::Popover(
      this,
      [this](QWidget* parent) {
        auto* content = new WritingTimerPopover(store_, queue_, presets_, parent);
        // The content is built when the popover asks for it, so it takes the look the control has
        // by then.
        content->setDarkAppearance(dark_);
        return content;
      },
      kPopoverWidth);
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { popover_->toggle(); });
  // The first evaluation finds watchedRemaining_ empty, so opening with a countdown already at 0
  // starts no completion.
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

// Stops the store's callback before the rest of the control is taken down. The queued
// endCompletion is guarded separately by its QPointer.
WritingTimerControl::~WritingTimerControl() { refresh_.reset(); }

void WritingTimerControl::evaluate() {
  const std::int64_t remaining = store_.countdownRemainingSeconds.get();
  const bool enabled = store_.isCountdownEnabled.get();
  elapsed_ = platform::toQString(formatTimerDuration(store_.elapsedSessionSeconds.get()));
  running_ = store_.isTimerRunning.get();
  // Only a change to zero while the alarm is on is a completion: not the first look, not a refill.
  const bool completes = enabled && watchedRemaining_ && *watchedRemaining_ > 0 && remaining == 0;
  // Recorded even while the alarm is off. If the time falls from 5 to 0 with the alarm off,
  // switching it on later compares 0 with 0 and nothing is celebrated.
  watchedRemaining_ = remaining;
  countdownEnabled_ = enabled;
  remaining_ = remaining;
  if (completes) startCompletion();
  // The elapsed text or the pill may have changed width, so the layout has to ask for the size
  // hint again.
  updateGeometry();
  update();
}

void WritingTimerControl::startCompletion() {
  showsCompletion_ = true;
  // Flips the target between completions: the bell starts at −13 degrees, the first completion
  // sends it to 13 and the next back to −13.
  completionPhase_ = !completionPhase_;
  // Drops a completion pill still fading out, so that the new one appears alone.
  completionLeave_.setImmediately(0);
  pillOpacity_.setImmediately(0);
  pillOpacity_.animateTo(1, kCompletionEnter);
  const platform::AnimationSpec swing{0.18, platform::AnimationCurve::easeInOut, 12, true};
  bellAngle_.animateTo(completionPhase_ ? kBellSwingDegrees : -kBellSwingDegrees, swing);
  bellScale_.animateTo(completionPhase_ ? 1.14 : 0.96, swing);
  // Never cancelled: a countdown refilled meanwhile lasts at least a minute, so no second
  // completion can come first; a control gone by then is left alone.
  queue_.postAfter(kCompletionShownFor, [self = QPointer<WritingTimerControl>(this)] {
    if (self) self->endCompletion();
  });
}

// The green "Done" fades in where the completion pill fades out and shrinks, both at once.
void WritingTimerControl::endCompletion() {
  // Cleared first, because badgeText and metrics follow this flag: from here the ordinary pill is
  // the one shown, and the completion pill is measured only as the leaving one.
  showsCompletion_ = false;
  // If the alarm was switched off during the completion there is no pill to fade from.
  if (countdownEnabled_) {
    completionLeave_.setImmediately(1);
    completionLeave_.animateTo(0, kCompletionLeave);
  }
  // The arriving pill reads "Done" at zero, or the time left if the countdown was refilled
  // meanwhile.
  pillOpacity_.setImmediately(0);
  pillOpacity_.animateTo(1, kCompletionLeave);
  updateGeometry();
}

std::optional<QString> WritingTimerControl::badgeText() const {
  if (!countdownEnabled_) return std::nullopt;
  if (showsCompletion_ || remaining_ == 0) return QStringLiteral("Done");
  return platform::toQString(formatTimerDuration(remaining_));
}

QColor WritingTimerControl::badgeColor() const {
  // The completion pill keeps the accent colour; green begins once it has given way and the time
  // is still 0.
  const bool green = !showsCompletion_ && remaining_ == 0;
  return platform::toQColor(green ? systemGreen() : platform::ThemeColors::accent(), dark_);
}

void WritingTimerControl::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  updateGeometry();
  update();
}

void WritingTimerControl::setTimeInkOpacity(double opacity) {
  timeInkOpacity_ = opacity;
  // Ink does not change the size, so a repaint is enough.
  update();
}

void WritingTimerControl::setDarkAppearance(bool dark) {
  dark_ = dark;
  popover_->setDark(dark);
  if (auto* content = dynamic_cast<WritingTimerPopover*>(popover_->content())) content->setDarkAppearance(dark);
  update();
}

WritingTimerControl::Pill WritingTimerControl::pill(bool completion, bool compact) const {
  Pill p;
  // Passed in and not read from showsCompletion_, because the leaving pill is still measured as a
  // completion pill after that flag has been cleared.
  p.completion = completion;
  p.font = monospacedFont(completion ? (compact ? 10 : 12) : (compact ? 10 : 11), 600);
  p.bellSide = completion ? (compact ? 10 : 11) : 10;
  p.spacing = completion ? (compact ? 4 : 7) : 4;
  p.paddingX = compact ? 5 : 7;
  p.paddingY = 3;
  p.text = completion ? QStringLiteral("Done") : badgeText().value_or(QString());
  const QFontMetricsF metrics(p.font);
  // In the full form a completion pill is 32 plus its text (14 padding, 11 bell, 7 gap); a compact
  // countdown pill is 24 plus its text (10, 10 and 4).
  p.width = 2 * p.paddingX + p.bellSide + p.spacing + metrics.horizontalAdvance(p.text);
  p.height = 2 * p.paddingY + std::max(metrics.height(), p.bellSide);
  return p;
}

WritingTimerControl::Metrics WritingTimerControl::metrics(bool compact) const {
  Metrics m;
  m.timeFont = monospacedFont(compact ? 11 : 12, 500);
  m.glyphSide = 9;
  const QFontMetricsF timeMetrics(m.timeFont);
  m.timeWidth = timeMetrics.horizontalAdvance(elapsed_);
  m.rowHeight = std::max(timeMetrics.height(), m.glyphSide);
  m.rowWidth = m.glyphSide + kRowSpacing + m.timeWidth;
  if (countdownEnabled_) m.pill = pill(showsCompletion_, compact);
  if (completionLeave_.value() > 0 && !showsCompletion_) m.leaving = pill(true, compact);
  // The leaving pill keeps its room until it is gone, so nothing is cut off meanwhile.
  double pillWidth = 0;
  for (const std::optional<Pill>& p : {m.pill, m.leaving}) {
    if (!p) continue;
    pillWidth = std::max(pillWidth, p->width);
    m.rowHeight = std::max(m.rowHeight, p->height);
  }
  // The two pills overlap, so the row makes room for the wider one and not for their sum.
  if (pillWidth > 0) m.rowWidth += kRowSpacing + pillWidth;
  return m;
}

WritingTimerControl::Metrics WritingTimerControl::metrics() const { return metrics(compact_); }

// Measures either form without switching to it. Rounded up, since a width of 120.2 cut to 120
// would clip the end.
int WritingTimerControl::widthFor(bool compact) const { return int(std::ceil(metrics(compact).rowWidth)); }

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
  // Centres the row: 150 in a width of 200 starts at 25. A row too wide for the control starts at
  // 0 and loses its right end.
  double x = std::max(0.0, (width() - m.rowWidth) / 2);

  const QColor secondary = platform::toQColor(secondaryLabelColor(), dark_);
  QColor primary = platform::toQColor(isDown() ? platform::ThemeColors::accent() : primaryLabelColor(), dark_);
  // The dimming applies at rest; while pressed, the time is drawn in the accent at full strength.
  if (!isDown()) primary.setAlphaF(float(primary.alphaF() * timeInkOpacity_));
  const QPixmap glyph = barIcons().pixmap(playSymbol(), int(m.glyphSide), secondary, ratio);
  painter.drawPixmap(QRectF(x, midY - m.glyphSide / 2, m.glyphSide, m.glyphSide), glyph, glyph.rect());
  x += m.glyphSide + kRowSpacing;

  painter.setPen(primary);
  painter.setFont(m.timeFont);
  // One extra unit of width keeps a fractional advance from clipping the last digit.
  painter.drawText(QRectF(x, 0, m.timeWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, elapsed_);
  x += m.timeWidth + kRowSpacing;
  if (m.pill) drawPill(painter, *m.pill, x, pillOpacity_.value());
  // Drawn second so that it lies over the arriving pill, from the same left edge.
  if (m.leaving) drawPill(painter, *m.leaving, x, completionLeave_.value());
}

// The completion pill grows from 96 % as it fades in and shrinks back to it as it fades out.
void WritingTimerControl::drawPill(QPainter& painter, const Pill& p, double x, double opacity) const {
  opacity = std::clamp(opacity, 0.0, 1.0);
  painter.save();
  painter.setOpacity(opacity);
  const double midY = height() / 2.0;
  const QRectF pill(x, midY - p.height / 2, p.width, p.height);
  if (p.completion) {
    const double scale = 0.96 + 0.04 * opacity;
    // Moving the centre to the origin and back makes the pill scale about its own middle; at
    // opacity 0.5 the scale is 0.98.
    painter.translate(pill.center());
    painter.scale(scale, scale);
    painter.translate(-pill.center());
  }
  QColor fill = platform::toQColor(platform::ThemeColors::accent(), dark_);
  fill.setAlphaF(0.13f);
  QPainterPath capsule;
  capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  painter.fillPath(capsule, fill);

  // A leaving completion pill stays in the accent colour although badgeColor has already turned
  // green for the pill below it.
  const QColor ink =
      p.completion ? platform::toQColor(platform::ThemeColors::accent(), dark_) : badgeColor();
  const QRectF bell(pill.left() + p.paddingX, midY - p.bellSide / 2, p.bellSide, p.bellSide);
  const QPixmap bellImage =
      barIcons().pixmap(p.completion ? "bell.fill" : "bell", int(p.bellSide), ink, devicePixelRatioF());
  // A second save confines the swing to the bell, so the text after it stays upright.
  painter.save();
  if (p.completion) {
    painter.translate(bell.center());
    painter.rotate(bellAngle_.value());
    painter.scale(bellScale_.value(), bellScale_.value());
    painter.translate(-bell.center());
  }
  painter.drawPixmap(bell, bellImage, bellImage.rect());
  painter.restore();
  painter.setPen(ink);
  painter.setFont(p.font);
  const double textX = bell.right() + p.spacing;
  painter.drawText(QRectF(textX, pill.top(), pill.right() - textX, pill.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   p.text);
  painter.restore();
}

}  // namespace wrenloft
