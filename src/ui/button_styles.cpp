#include "ui/button_styles.h"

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

StyledButton::StyledButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  // A click leaves the keyboard where the writer was typing; Tab still reaches the button.
  setFocusPolicy(Qt::TabFocus);
  setText(text);
  if (kind_ == Kind::icon) setFont(BottomBarIconButtonStyle::font());
  if (kind_ == Kind::glass) setFont(WrenGlassButtonStyle{compact_}.font());
}

void StyledButton::setActive(bool active) {
  active_ = active;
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
  }
  return {};
}

void StyledButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ButtonLook look = currentLook();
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
