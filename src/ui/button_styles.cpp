#include "ui/button_styles.h"

#include "platform/ui/accessible_roles.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {
namespace {

platform::Color withAlpha(const platform::Color& color, double alpha) { return color.withAlpha(alpha); }

QFont systemFont(int pixelSize, QFont::Weight weight) {
  QFont font;
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

// The system's secondary label grey, as a fill under a disabled accent button.
platform::Color secondaryFill() { return platform::Color::white(0.5); }

}  // namespace

QColor toQColor(const platform::Color& color, bool dark) {
  const platform::Rgba rgba = color.resolved(dark);
  return QColor::fromRgbF(float(rgba.red), float(rgba.green), float(rgba.blue), float(rgba.alpha));
}

platform::Color primaryLabelColor() { return platform::ThemeColors::editorInk(); }

ButtonLook BottomBarIconButtonStyle::look(bool pressed) const {
  namespace tc = platform::ThemeColors;
  ButtonLook look{isActive || pressed ? tc::accent() : primaryLabelColor(), std::nullopt, std::nullopt};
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
  if (!isEnabled) {
    return {platform::Color::white(1).withAlpha(0.55), secondaryFill().withAlpha(0.22),
            platform::Color::white(1).withAlpha(0.10)};
  }
  return {platform::Color::white(1).withAlpha(0.96), withAlpha(tc::accent(), pressed ? 0.70 : 0.95),
          platform::Color::white(1).withAlpha(0.22)};
}

platform::Color GlassSendButtonStyle::fillBottom(bool pressed) const {
  namespace tc = platform::ThemeColors;
  if (!isEnabled) return secondaryFill().withAlpha(0.14);
  return withAlpha(tc::accent(), pressed ? 0.52 : 0.72);
}

QFont GlassSendButtonStyle::font() {
  QFont font;
  font.setPointSizeF(12.5);
  font.setWeight(QFont::DemiBold);
  return font;
}

ButtonLook GlassDestinationSegmentStyle::look() const {
  namespace tc = platform::ThemeColors;
  if (!isSelected) return {withAlpha(primaryLabelColor(), 0.82), std::nullopt, std::nullopt};
  return {platform::Color::white(1), withAlpha(tc::accent(), 0.95), std::nullopt};
}

platform::Color GlassDestinationSegmentStyle::fillBottom() { return withAlpha(platform::ThemeColors::accent(), 0.72); }

QFont GlassDestinationSegmentStyle::font() { return GlassSendButtonStyle::font(); }

StyledButton::StyledButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  // A click leaves the keyboard where the writer was typing; Tab still reaches the button.
  setFocusPolicy(Qt::TabFocus);
  setText(text);
  switch (kind_) {
    case Kind::icon: setFont(BottomBarIconButtonStyle::font()); break;
    case Kind::glass: setFont(WrenGlassButtonStyle{compact_}.font()); break;
    case Kind::send: setFont(GlassSendButtonStyle::font()); break;
    case Kind::destinationSegment: setFont(GlassDestinationSegmentStyle::font()); break;
    case Kind::text: break;
  }
  // Painted, so Qt knows nothing of it: a push button, or a choice of the destination control,
  // named by its text, else its help text.
  platform::setAccessibleRole(this, kind_ == Kind::destinationSegment ? QAccessible::RadioButton : QAccessible::PushButton);
}

void StyledButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QAbstractButton::changeEvent(event);
}

void StyledButton::setActive(bool active) {
  active_ = active;
  if (kind_ == Kind::destinationSegment) platform::setAccessibleChecked(this, active);
  update();
}

void StyledButton::setCompact(bool compact) {
  compact_ = compact;
  if (kind_ == Kind::glass) setFont(WrenGlassButtonStyle{compact_}.font());
  updateGeometry();
}

const platform::Icons& barIcons() {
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
  update();
}

QSize StyledButton::sizeHint() const {
  switch (kind_) {
    case Kind::icon:
      return {BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide};
    case Kind::text: {
      QSize size = BottomBarTextButtonStyle{}.sizeFor(text(), font());
      if (!symbol_.empty()) size.rwidth() += kSymbolSide + (text().isEmpty() ? 0 : kSymbolSpacing);
      return size;
    }
    case Kind::glass:
      return WrenGlassButtonStyle{compact_}.sizeFor(text());
    case Kind::send:
      return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * GlassSendButtonStyle::kHorizontalPadding,
              GlassSendButtonStyle::kHeight};
    case Kind::destinationSegment:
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

void StyledButton::paintAccentFill(QPainter& painter, const ButtonLook& look, const platform::Color& bottom,
                                   double radius) {
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, toQColor(*look.background, dark_));
  fill.setColorAt(1, toQColor(bottom, dark_));
  painter.fillPath(shape, fill);
  // A soft highlight along the top edge.
  QPainterPath highlight;
  highlight.addRoundedRect(box.adjusted(1, 1, -1, 0).intersected(QRectF(box.left(), box.top(), box.width(), 12)),
                           radius - 1, radius - 1);
  painter.fillPath(highlight, QColor::fromRgbF(1, 1, 1, kind_ == Kind::send && !isEnabled() ? 0.08f : 0.22f));
  if (look.border) {
    painter.setPen(QPen(toQColor(*look.border, dark_), 1));
    painter.drawPath(shape);
  }
}

void StyledButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ButtonLook look = currentLook();
  if (kind_ == Kind::send || kind_ == Kind::destinationSegment) {
    if (kind_ == Kind::send) {
      paintAccentFill(painter, look, GlassSendButtonStyle{isEnabled()}.fillBottom(isDown()),
                      GlassSendButtonStyle::kCornerRadius);
    } else if (look.background) {
      paintAccentFill(painter, look, GlassDestinationSegmentStyle::fillBottom(), GlassDestinationSegmentStyle::kCornerRadius);
    }
    painter.setPen(toQColor(look.foreground, dark_));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    return;
  }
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
    const QPixmap image = barIcons().pixmap(symbol_, kSymbolSide, foreground, devicePixelRatioF());
    if (text().isEmpty()) {
      if (!image.isNull()) painter.drawPixmap(QRect(QPoint(0, 0), QSize(kSymbolSide, kSymbolSide)).translated(
                                                  (width() - kSymbolSide) / 2, (height() - kSymbolSide) / 2),
                                              image);
      return;
    }
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    const int x = (width() - kSymbolSide - kSymbolSpacing - textWidth) / 2;
    if (!image.isNull()) painter.drawPixmap(QRect(x, (height() - kSymbolSide) / 2, kSymbolSide, kSymbolSide), image);
    textRect = QRect(x + kSymbolSide + kSymbolSpacing, 0, textWidth + 1, height());
  }
  painter.setPen(foreground);
  painter.setFont(font());
  painter.drawText(textRect, Qt::AlignCenter, text());
}

}  // namespace wrenloft
