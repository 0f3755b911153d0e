/*
 * Computes the colours, fonts and sizes of the button styles and paints them through StyledButton.
 * A style struct turns button state into a ButtonLook; currentLook picks the struct by kind_, and
 * paintEvent draws the result, with separate paths for the send and destinationSegment kinds. The
 * send button is animated: presses, releases and enabled changes reach moveSendTowardsState, whose
 * animation calls showSendState. That stores shown_, which updateShadow and paintSend both read,
 * so shadow and face move together. Colours stay appearance-neutral until toQColor resolves them
 * with dark_.
 */
#include "ui/button_styles.h"

#include "platform/ui/accessible_roles.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QVariantAnimation>

#include <cmath>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {
namespace {

platform::Color withAlpha(const platform::Color& color, double alpha) { return color.withAlpha(alpha); }

// Sizes are in pixels; a half pixel rounds up.
QFont systemFont(double pixelSize, QFont::Weight weight) {
  QFont font;
  // QFont takes whole pixels, so the 12.5 of the send and segment fonts becomes 13.
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  font.setWeight(weight);
  return font;
}

// Blends all four channels in a straight line: an amount of 0 gives `from`, 1 gives `to`, and
// alphas of 0.2 and 0.6 at 0.25 give 0.3. The amount must stay within 0 to 1 to keep the channels
// in QColor's range.
QColor mixed(const QColor& from, const QColor& to, double amount) {
  const auto mix = [amount](float a, float b) { return a + (b - a) * static_cast<float>(amount); };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                          mix(from.alphaF(), to.alphaF()));
}

// The system's secondary label grey, as a fill under a disabled accent button.
platform::Color secondaryFill() { return platform::Color::white(0.5); }

}  // namespace

// The result is fixed to one appearance, so it has to be computed again whenever `dark` changes.
QColor toQColor(const platform::Color& color, bool dark) {
  const platform::Rgba rgba = color.resolved(dark);
  return QColor::fromRgbF(float(rgba.red), float(rgba.green), float(rgba.blue), float(rgba.alpha));
}

platform::Color primaryLabelColor() { return platform::ThemeColors::editorInk(); }

ButtonLook BottomBarIconButtonStyle::look(bool pressed) const {
  namespace tc = platform::ThemeColors;
  ButtonLook look{isActive || pressed ? tc::accent() : primaryLabelColor(), std::nullopt, std::nullopt};
  // Active outranks pressed: pressing an active button keeps the 0.9 background.
  if (isActive) {
    look.background = withAlpha(tc::paper(), 0.9);
  } else if (pressed) {
    look.background = withAlpha(tc::paper(), 0.8);
  }
  return look;
}

QFont BottomBarIconButtonStyle::font() { return systemFont(12, QFont::Medium); }

ButtonLook BottomBarTextButtonStyle::look(bool pressed) const {
  namespace tc = platform::ThemeColors;
  ButtonLook look{pressed ? tc::accent() : primaryLabelColor(), std::nullopt, std::nullopt};
  if (pressed) look.background = withAlpha(tc::paper(), 0.8);
  return look;
}

// Takes the font from the caller, because text buttons differ in weight and slant and so in width.
QSize BottomBarTextButtonStyle::sizeFor(const QString& text, const QFont& font) const {
  return {QFontMetrics(font).horizontalAdvance(text) + 2 * kHorizontalPadding, kHeight};
}

ButtonLook WrenGlassButtonStyle::look(bool pressed) const {
  namespace tc = platform::ThemeColors;
  return {pressed ? tc::accent() : primaryLabelColor(), pressed ? withAlpha(tc::paper(), 0.75) : tc::paper(),
          tc::hairline()};
}

QFont WrenGlassButtonStyle::font() const { return systemFont(compact ? 12 : 13, QFont::Medium); }

QSize WrenGlassButtonStyle::sizeFor(const QString& text) const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text) + 2 * horizontalPadding(), metrics.height() + 2 * verticalPadding()};
}

ButtonLook GlassSendButtonStyle::look(bool pressed) const {
  namespace tc = platform::ThemeColors;
  // A disabled button has one look, whether pressed or not.
  if (!isEnabled) {
    return {platform::Color::white(1).withAlpha(0.55), secondaryFill().withAlpha(0.22),
            platform::Color::white(1).withAlpha(0.10)};
  }
  return {platform::Color::white(1).withAlpha(0.96), withAlpha(tc::accent(), pressed ? 0.70 : 0.95),
          platform::Color::white(1).withAlpha(0.22)};
}

// The lower end of the gradient whose upper end is the background from look(). An enabled button
// at rest fades from 0.95 to 0.72, a pressed one from 0.70 to 0.52.
platform::Color GlassSendButtonStyle::fillBottom(bool pressed) const {
  namespace tc = platform::ThemeColors;
  if (!isEnabled) return secondaryFill().withAlpha(0.14);
  return withAlpha(tc::accent(), pressed ? 0.52 : 0.72);
}

GlassSendButtonStyle::Shadow GlassSendButtonStyle::shadow(bool pressed) const {
  if (!isEnabled) return {0, pressed ? 3.0 : 8.0, pressed ? 1.0 : 4.0};
  return pressed ? Shadow{0.12, 3, 1} : Shadow{0.25, 8, 4};
}

QFont GlassSendButtonStyle::font() { return systemFont(12.5, QFont::DemiBold); }

ButtonLook GlassDestinationSegmentStyle::look() const {
  namespace tc = platform::ThemeColors;
  if (!isSelected) return {withAlpha(primaryLabelColor(), 0.82), std::nullopt, std::nullopt};
  return {platform::Color::white(1), withAlpha(tc::accent(), 0.95), std::nullopt};
}

platform::Color GlassDestinationSegmentStyle::fillBottom() { return withAlpha(platform::ThemeColors::accent(), 0.72); }

QFont GlassDestinationSegmentStyle::font() { return systemFont(12.5, QFont::DemiBold); }

StyledButton::StyledButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  // A click leaves the keyboard where the writer was typing; Tab still reaches the button.
  setFocusPolicy(Qt::TabFocus);
  setText(text);
  switch (kind_) {
    case Kind::icon: setFont(BottomBarIconButtonStyle::font()); break;
    case Kind::glass: setFont(WrenGlassButtonStyle{compact_}.font()); break;
    case Kind::send: setFont(GlassSendButtonStyle::font()); break;
    case Kind::destinationSegment: setFont(GlassDestinationSegmentStyle::font()); break;
    // No font is set for this kind here; BottomBarTextButton sets its own once this constructor is
    // done.
    case Kind::text: break;
  }
  if (kind_ == Kind::send || kind_ == Kind::destinationSegment) {
    shadow_ = new QGraphicsDropShadowEffect(this);
    // The widget takes ownership of the effect.
    setGraphicsEffect(shadow_);
  }
  // Only the send kind gets an animation. Elsewhere motion_ is tested for null, which is how the
  // other kinds skip the animated path.
  if (kind_ == Kind::send) {
    motion_ = new QVariantAnimation(this);
    motion_->setDuration(GlassSendButtonStyle::kAnimationMs);
    motion_->setEasingCurve(QEasingCurve::OutCubic);
    // The value is a point: x is how far the button is pressed, y how far it is enabled, both from
    // 0 to 1.
    connect(motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { showSendState(value.toPointF()); });
    connect(this, &QAbstractButton::pressed, this, [this] { moveSendTowardsState(); });
    connect(this, &QAbstractButton::released, this, [this] { moveSendTowardsState(); });
  }
  updateShadow();
  // Painted, so Qt knows nothing of it: a push button, or a choice of the destination control,
  // named by its text, else its help text.
  platform::setAccessibleRole(this, kind_ == Kind::destinationSegment ? QAccessible::RadioButton : QAccessible::PushButton);
}

StyledButton::~StyledButton() {
  // The animation is a child object, deleted by the base class after this class's own members are
  // gone. Stopping it first keeps a late tick from reaching showSendState.
  if (motion_) motion_->stop();
}

void StyledButton::changeEvent(QEvent* event) {
  // Qt reports enabling as an event, not a signal, so this joins the pressed and released
  // connections as the third way into the animation.
  if (event->type() == QEvent::EnabledChange) {
    moveSendTowardsState();
    update();
  }
  QAbstractButton::changeEvent(event);
}

void StyledButton::moveSendTowardsState() {
  if (!motion_) return;
  // Pressed and enabled is (1, 1); disabled and at rest is (0, 0).
  const QPointF target(isDown() ? 1 : 0, isEnabled() ? 1 : 0);
  motion_->stop();
  // A button nobody sees yet takes its state at once.
  if (!isVisible()) {
    showSendState(target);
    return;
  }
  // Starts from the state on screen, not from the last target. A release while shown_ is (0.4, 1)
  // runs back from there to (0, 1) without a jump.
  motion_->setStartValue(shown_);
  motion_->setEndValue(target);
  motion_->start();
}

void StyledButton::showSendState(QPointF state) {
  // Stored before updateShadow, which reads it.
  shown_ = state;
  updateShadow();
  update();
}

// Must run after a change to anything it reads: shown_, active_ or dark_. Kinds without a shadow
// return at once.
void StyledButton::updateShadow() {
  if (!shadow_) return;
  const QColor accent = toQColor(platform::ThemeColors::accent(), dark_);
  QColor colour = accent;
  double radius = 7, offset = 3;
  if (kind_ == Kind::send) {
    // Between the shadows of the press and of the enabled state the button has come to.
    const GlassSendButtonStyle::Shadow up = GlassSendButtonStyle{true}.shadow(false);
    const GlassSendButtonStyle::Shadow down = GlassSendButtonStyle{true}.shadow(true);
    const double press = shown_.x(), enabled = shown_.y();
    // Only the enabled shadows are blended; `enabled` then scales the alpha. Half pressed and
    // fully enabled gives an alpha of 0.185, a radius of 5.5 and an offset of 2.5. Fully disabled
    // gives an alpha of 0.
    colour.setAlphaF(static_cast<float>((up.alpha + (down.alpha - up.alpha) * press) * enabled));
    radius = up.radius + (down.radius - up.radius) * press;
    offset = up.offsetY + (down.offsetY - up.offsetY) * press;
  } else {
    // A segment casts a shadow only while it is the chosen one, with the default radius and offset
    // above.
    colour.setAlphaF(active_ ? 0.25f : 0.0f);
  }
  // The blur reaches twice as far as the shadow's radius.
  shadow_->setColor(colour);
  shadow_->setBlurRadius(2 * radius);
  shadow_->setOffset(0, offset);
  // An invisible shadow switches the effect off, so Qt draws the button directly instead of
  // through it.
  shadow_->setEnabled(colour.alpha() > 0);
}

void StyledButton::setActive(bool active) {
  active_ = active;
  updateShadow();
  // Only the segment has the radio button role, so only it reports a checked state.
  if (kind_ == Kind::destinationSegment) platform::setAccessibleChecked(this, active);
  update();
}

void StyledButton::setCompact(bool compact) {
  compact_ = compact;
  // Only the glass kind has a compact font. Its padding can depend on compact_ too, so the size is
  // measured again below.
  if (kind_ == Kind::glass) setFont(WrenGlassButtonStyle{compact_}.font());
  updateGeometry();
}

const platform::Icons& barIcons() {
  // Built on the first call and shared by later ones.
  static const platform::Icons icons;
  return icons;
}

void StyledButton::setSymbol(const std::string& symbol) {
  if (symbol == symbol_) return;
  symbol_ = symbol;
  updateGeometry();
  update();
}

void StyledButton::setDark(bool dark) {
  dark_ = dark;
  updateShadow();
  update();
}

// Measures a title the button need not be showing, so a caller can compare widths before choosing
// one. For other kinds the title is ignored. sizeHint calls back here only for the text kind, so
// the two cannot recurse without end.
QSize StyledButton::sizeHintFor(const QString& title) const {
  if (kind_ != Kind::text) return sizeHint();
  QSize size = BottomBarTextButtonStyle{}.sizeFor(title, font());
  // The gap counts only when there is a title to separate from the symbol.
  if (!symbol_.empty()) size.rwidth() += kSymbolSide + (title.isEmpty() ? 0 : kSymbolSpacing);
  return size;
}

QSize StyledButton::sizeHint() const {
  switch (kind_) {
    case Kind::icon:
      return {BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide};
    case Kind::text:
      return sizeHintFor(text());
    case Kind::glass:
      return WrenGlassButtonStyle{compact_}.sizeFor(text());
    case Kind::send:
      return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * GlassSendButtonStyle::kHorizontalPadding,
              GlassSendButtonStyle::kHeight};
    case Kind::destinationSegment:
      // A fixed size: a longer title does not widen a segment.
      return {70, 30};
  }
  return {};
}

ButtonLook StyledButton::currentLook() const {
  switch (kind_) {
    case Kind::icon:
      return BottomBarIconButtonStyle{active_}.look(isDown());
    case Kind::text:
      return BottomBarTextButtonStyle{}.look(isDown());
    case Kind::glass:
      return WrenGlassButtonStyle{compact_}.look(isDown());
    case Kind::send:
      return GlassSendButtonStyle{isEnabled()}.look(isDown());
    case Kind::destinationSegment:
      return GlassDestinationSegmentStyle{active_}.look();
  }
  return {};
}

void StyledButton::paintAccentFill(QPainter& painter, const AccentFill& fill, double radius) {
  // The half-pixel inset centres a 1-pixel border on whole pixels: on a button 30 wide the box
  // runs from 0.5 to 29.5 and the stroke covers 0 to 30.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  QLinearGradient gradient(box.topLeft(), box.bottomLeft());
  gradient.setColorAt(0, fill.top);
  gradient.setColorAt(1, fill.bottom);
  painter.fillPath(shape, gradient);
  // A soft highlight along the top edge, inset a point at the sides and the top.
  QPainterPath inset;
  inset.addRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  QPainterPath band;
  // The band starts at the box's top while the inset shape starts 1 lower, so the added 1 leaves a
  // highlight of exactly highlightHeight: 13 - 1 = 12 for the send button.
  band.addRect(QRectF(box.left(), box.top(), box.width(), 1 + fill.highlightHeight));
  painter.fillPath(inset.intersected(band), fill.highlight);
  if (fill.border) {
    painter.setPen(QPen(*fill.border, 1));
    painter.drawPath(shape);
  }
}

void StyledButton::paintSend(QPainter& painter) {
  // The look between the disabled and enabled states, and between up and pressed.
  const double press = shown_.x(), enabled = shown_.y();
  const GlassSendButtonStyle on{true}, off{false};
  // `between` blends up and pressed within one style, and `state` blends the disabled and enabled
  // results, so four looks are weighed for each part. Enabled and half pressed, the top fill's
  // alpha lies midway between 0.95 and 0.70, at 0.825.
  const auto between = [this, press](const GlassSendButtonStyle& style, auto part) {
    return mixed(toQColor(part(style, false), dark_), toQColor(part(style, true), dark_), press);
  };
  const auto state = [&](auto part) { return mixed(between(off, part), between(on, part), enabled); };
  // Dereferencing the optional background and border relies on GlassSendButtonStyle::look setting
  // both in either branch. A branch that left one empty would break this.
  const AccentFill fill{
      state([](const GlassSendButtonStyle& s, bool p) { return *s.look(p).background; }),
      state([](const GlassSendButtonStyle& s, bool p) { return s.fillBottom(p); }),
      QColor::fromRgbF(1, 1, 1, static_cast<float>(off.highlightAlpha() + (on.highlightAlpha() - off.highlightAlpha()) * enabled)),
      state([](const GlassSendButtonStyle& s, bool p) { return *s.look(p).border; }), 12};
  const double scale = 1 - (1 - GlassSendButtonStyle::kPressedScale) * press;
  const QPointF centre = QRectF(rect()).center();
  // Moving the centre to the origin and back makes the button shrink around its middle, not
  // towards its top left corner. The text is drawn under the same transform and shrinks with it.
  painter.translate(centre);
  painter.scale(scale, scale);
  painter.translate(-centre);
  paintAccentFill(painter, fill, GlassSendButtonStyle::kCornerRadius);
  painter.setPen(state([](const GlassSendButtonStyle& s, bool p) { return s.look(p).foreground; }));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void StyledButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ButtonLook look = currentLook();
  // The send kind paints from shown_ instead of `look`, which knows only the end states and would
  // make the face jump.
  if (kind_ == Kind::send) {
    paintSend(painter);
    return;
  }
  if (kind_ == Kind::destinationSegment) {
    // Only a selected segment has a background; the others are bare text.
    if (look.background) {
      paintAccentFill(painter,
                      {toQColor(*look.background, dark_), toQColor(GlassDestinationSegmentStyle::fillBottom(), dark_),
                       QColor::fromRgbF(1, 1, 1, 0.22f), std::nullopt, 11},
                      GlassDestinationSegmentStyle::kCornerRadius);
    }
    painter.setPen(toQColor(look.foreground, dark_));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    return;
  }
  // Dims everything drawn below for the icon, text and glass kinds, whose looks take no enabled
  // state. The send button has already returned with disabled colours of its own.
  if (!isEnabled()) painter.setOpacity(0.45);
  const double radius = kind_ == Kind::glass ? WrenGlassButtonStyle::kCornerRadius : BottomBarIconButtonStyle::kCornerRadius;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  if (look.background) painter.fillPath(shape, toQColor(*look.background, dark_));
  if (look.border) {
    QPen pen(toQColor(*look.border, dark_), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawPath(shape);
  }
  const QColor foreground = toQColor(look.foreground, dark_);
  QRect textRect = rect();
  if (!symbol_.empty()) {
    // The symbol is requested in the foreground colour, so it follows the press and active states
    // like the title.
    const QPixmap image = barIcons().pixmap(symbol_, kSymbolSide, foreground, devicePixelRatioF());
    if (text().isEmpty()) {
      if (!image.isNull()) painter.drawPixmap(QRect(QPoint(0, 0), QSize(kSymbolSide, kSymbolSide)).translated(
                                                  (width() - kSymbolSide) / 2, (height() - kSymbolSide) / 2),
                                              image);
      return;
    }
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // Symbol, gap and title are centred as one block, and x is its left edge. A null image still
    // keeps its space, so the title stays put.
    const int x = (width() - kSymbolSide - kSymbolSpacing - textWidth) / 2;
    if (!image.isNull()) painter.drawPixmap(QRect(x, (height() - kSymbolSide) / 2, kSymbolSide, kSymbolSide), image);
    // The spare pixel leaves room for text slightly wider than its rounded advance.
    textRect = QRect(x + kSymbolSide + kSymbolSpacing, 0, textWidth + 1, height());
  }
  painter.setPen(foreground);
  painter.setFont(font());
  painter.drawText(textRect, Qt::AlignCenter, text());
}

}  // namespace wrenloft
