#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <optional>

// Whether a label shows the whole of its text in the room its layout gave it: a wrapping label
// may take several lines, but no line may run past its width and no line may fall below its
// bottom; any other label needs the text's width on one line.
namespace wrenloft::testing {

inline bool showsWholeText(const QLabel& label) {
  const QRect room = label.contentsRect();
  const QFontMetrics metrics(label.font());
  if (!label.wordWrap()) return metrics.horizontalAdvance(label.text()) <= room.width();
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label.text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

// The first label under `parent` that shows `text`, or none.
inline QLabel* labelShowing(const QWidget& parent, const QString& text) {
  for (QLabel* label : parent.findChildren<QLabel*>()) {
    if (label->text() == text) return label;
  }
  return nullptr;
}

// The colour a symbol label draws in: that of its pixmap's most opaque pixel, none without a
// drawing (no pixmap, or a blank one).
inline std::optional<QColor> symbolInk(const QLabel& label) {
  const QImage image = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  std::optional<QColor> ink;
  int alpha = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() > alpha) {
        alpha = pixel.alpha();
        ink = pixel;
      }
    }
  }
  if (ink) ink->setAlpha(255);
  return ink;
}

// Whether two colours have the same red, green and blue, give or take the rounding of a blend.
inline bool sameInk(const std::optional<QColor>& a, const QColor& b) {
  return a && std::abs(a->red() - b.red()) <= 3 && std::abs(a->green() - b.green()) <= 3 &&
         std::abs(a->blue() - b.blue()) <= 3;
}

// The colour a label writes its text in.
inline QColor textInk(const QLabel& label) { return label.palette().color(QPalette::WindowText); }

}  // namespace wrenloft::testing
