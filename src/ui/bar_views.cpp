/*
 * Implements the small widgets of the bars and the statistics popover. MonospacedDigitsLabel
 * measures and paints in the same way: digits take cells of equal width, and the text between them
 * is handled as whole runs. StatisticRow puts a plain label and such a digits label at opposite
 * ends of a line. Colours depend on the appearance, so a caller passes it to setDark when it
 * changes.
 */
#include "ui/bar_views.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "platform/ui/plain_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {
namespace {

// Matches ASCII digits only; digits of other scripts are measured and drawn with the surrounding
// text.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Strong enough to read at 4.5:1 on the paper and the bars in either look.
platform::Color secondaryLabelColor() { return platform::Color::dynamic({0, 0, 0, 0.6}, {1, 1, 1, 0.6}); }

BottomBarTextButton::BottomBarTextButton(const QString& title, QFont::Weight weight, bool italic, bool strikethrough,
                                         std::function<void()> action, QWidget* parent)
    : StyledButton(Kind::text, title, parent) {
  setFont(labelFont(weight, italic, strikethrough));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // An empty function is not connected, because calling an empty std::function throws.
  if (action) QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QFont BottomBarTextButton::labelFont(QFont::Weight weight, bool italic, bool strikethrough) {
  QFont font;
  font.setPixelSize(12);
  font.setWeight(weight);
  font.setItalic(italic);
  font.setStrikeOut(strikethrough);
  return font;
}

MonospacedDigitsLabel::MonospacedDigitsLabel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void MonospacedDigitsLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  updateGeometry();
  update();
}

void MonospacedDigitsLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

// Measured afresh from the current font, so a font change needs no cache to be cleared.
double MonospacedDigitsLabel::digitWidth() const {
  const QFontMetricsF metrics(font());
  double widest = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
  return widest;
}

QSize MonospacedDigitsLabel::sizeHint() const {
  const QFontMetricsF metrics(font());
  const double digit = digitWidth();
  double width = 0;
  QString run;
  for (QChar c : text_) {
    if (isDigit(c)) {
      // Runs are measured whole, as paintEvent draws them, so both agree. With 7-pixel digit cells
      // and a 3-pixel comma, "1,234" takes 4 * 7 + 3 = 31.
      width += metrics.horizontalAdvance(run) + digit;
      run.clear();
    } else {
      run += c;
    }
  }
  width += metrics.horizontalAdvance(run);
  return {int(std::ceil(width)), int(std::ceil(metrics.height()))};
}

void MonospacedDigitsLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const double digit = digitWidth();
  const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
  // Text sits at the right edge: 31 pixels of text in a width of 50 start at 19. In a narrower
  // widget it starts at 0 and loses its end instead of its beginning.
  double x = std::max(0, width() - sizeHint().width());
  QString run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    painter.drawText(QPointF(x, baseline), run);
    x += metrics.horizontalAdvance(run);
    run.clear();
  };
  for (QChar c : text_) {
    if (!isDigit(c)) {
      run += c;
      continue;
    }
    flush();
    // Centres a narrow digit in its cell: one 5 wide in a cell of 7 gets 1 pixel on either side.
    painter.drawText(QPointF(x + (digit - metrics.horizontalAdvance(c)) / 2, baseline), QString(c));
    x += digit;
  }
  flush();
}

StatisticRow::StatisticRow(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
  // Both child widgets inherit this font, so neither sets its own.
  setFont(rowFont());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(label, this);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(false);
  value_ = new MonospacedDigitsLabel(this);
  value_->setText(value);
  layout->addWidget(label_, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  layout->addWidget(value_, 0, Qt::AlignVCenter);
  // Needs both children, since it colours the label and the value.
  setDark(false);
}

QFont StatisticRow::rowFont() {
  QFont font;
  font.setPixelSize(13);
  return font;
}

void StatisticRow::setValue(const QString& value) { value_->setText(value); }

void StatisticRow::setDark(bool dark) {
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, toQColor(secondaryLabelColor(), dark));
  label_->setPalette(palette);
  value_->setColor(toQColor(primaryLabelColor(), dark));
}

BarDivider::BarDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 18); }

void BarDivider::setDark(bool dark) {
  dark_ = dark;
  update();
}

void BarDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), toQColor(platform::ThemeColors::hairline(), dark_));
}

void setHelpText(QWidget* widget, const QString& help) {
  widget->setToolTip(platform::plainToolTip(help));
  widget->setAccessibleName(help);
}

}  // namespace wrenloft
