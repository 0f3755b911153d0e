#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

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

}  // namespace wrenloft::testing
