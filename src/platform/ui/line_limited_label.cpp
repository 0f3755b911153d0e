/*
 * Shows text cut to a maximum number of lines while keeping the whole of it. The shown text is
 * derived from the full text again whenever the text, the size or the font changes, so words that
 * were cut return when there is room. Width hints and line counts also come from the full text,
 * not from what is currently shown.
 */
#include "platform/ui/line_limited_label.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

namespace wrenloft::platform {

// Copies each line before the last as it wraps, then elides everything from the last line's start
// as one line. With `lines` at 2, the first line is copied and the rest is fitted into the second.
// `lines` must be at least 1, as the count starts there.
QString elidedToLines(const QString& text, const QFont& font, int width, int lines) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QString shown;
  for (int n = 1;; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (n == lines) {
      const QString rest = text.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
      shown += QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    shown += text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return shown;
}

LineLimitedLabel::LineLimitedLabel(int maximumLines, QWidget* parent)
    : QLabel(parent), maximumLines_(std::max(1, maximumLines)) {
  setTextFormat(Qt::PlainText);
  if (maximumLines_ > 1) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
}

void LineLimitedLabel::setFullText(const QString& text) {
  // Setting the same text again does nothing, unless the label currently shows nothing.
  if (text == fullText_ && !this->text().isEmpty()) return;
  fullText_ = text;
  setAccessibleName(text);
  refreshText();
  updateGeometry();
}

int LineLimitedLabel::linesHeight(int lines) const {
  const QMargins margins = contentsMargins();
  return QFontMetrics(font()).lineSpacing() * lines + margins.top() + margins.bottom();
}

QSize LineLimitedLabel::minimumSizeHint() const {
  // A single line asks only for its margins in width, so a layout can squeeze it and the text is
  // elided.
  if (maximumLines_ > 1) return QLabel::minimumSizeHint();
  const QMargins margins = contentsMargins();
  return {margins.left() + margins.right(), linesHeight(1)};
}

QSize LineLimitedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  // Measured on the full text: the elided one would keep a narrowed label from asking for its
  // width back.
  const int width = QFontMetrics(font()).horizontalAdvance(fullText_) + 1 + margins.left() + margins.right();
  if (maximumLines_ == 1) return {width, linesHeight(1)};
  return {width, std::min(QLabel::sizeHint().height(), linesHeight(maximumLines_))};
}

int LineLimitedLabel::heightForWidth(int width) const {
  if (maximumLines_ == 1) return linesHeight(1);
  const QMargins margins = contentsMargins();
  const int room = std::max(1, width - margins.left() - margins.right());
  // The whole text's lines at this width, never more than the limit.
  QTextLayout layout(fullText_, font());
  layout.beginLayout();
  int lines = 0;
  while (lines < maximumLines_) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(room);
    ++lines;
  }
  layout.endLayout();
  // An empty text still takes one line's height. With a limit of 3, a text that wraps to 5 lines
  // gets the height of 3.
  return linesHeight(std::max(1, lines));
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refreshText();
}

void LineLimitedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // The cut depends on the font's metrics, so it is made anew.
  if (event->type() == QEvent::FontChange) refreshText();
}

void LineLimitedLabel::refreshText() {
  const int room = contentsRect().width();
  if (maximumLines_ == 1) {
    QString line = fullText_;
    // Each break character becomes its own space, so "\r\n" turns into two.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    setText(room > 0 ? QFontMetrics(font()).elidedText(line, Qt::ElideRight, room) : line);
    return;
  }
  // Without any width yet, the whole text is set; a later resize cuts it.
  setText(room > 0 ? elidedToLines(fullText_, font(), room, maximumLines_) : fullText_);
}

}  // namespace wrenloft::platform
