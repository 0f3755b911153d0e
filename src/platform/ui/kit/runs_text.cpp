/*
 * Lays out and paints a list of styled text runs, and finds the link under a click. The setters
 * store their value and, where it affects the layout, mark the cached one stale; the next size
 * query, paint or link lookup rebuilds it through layOut(). Links are found by adding up run
 * lengths, so character positions in the layout must match offsets in the joined run text.
 */
#include "platform/ui/kit/runs_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

#include "platform/text/gui/qt_text.h"

namespace wrenloft::platform {

RunsText::RunsText(QWidget* parent) : QWidget(parent), font_(font()), color_(palette().color(QPalette::WindowText)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Defined here because the header only forward-declares QTextLayout, and destroying the unique_ptr
// needs the complete type.
RunsText::~RunsText() = default;

void RunsText::setRuns(std::vector<InlineMarkdownSpan> runs) {
  runs_ = std::move(runs);
  laidWidth_ = -1;
  updateGeometry();
  update();
}

std::u16string RunsText::plainText() const {
  std::u16string text;
  for (const auto& run : runs_) text += run.text;
  return text;
}

void RunsText::setTextFont(const QFont& font) {
  font_ = font;
  laidWidth_ = -1;
  updateGeometry();
  update();
}

// The cached layout stays valid, since text without a colour in its format takes the painter's pen
// at paint time.
void RunsText::setTextColor(const QColor& color) {
  color_ = color;
  update();
}

// Unlike the text colour, this one is stored in the layout's formats, so they must be rebuilt. The
// size does not change.
void RunsText::setLinkColor(const QColor& color) {
  linkColor_ = color;
  laidWidth_ = -1;
  update();
}

void RunsText::setLineSpacing(double spacing) {
  lineSpacing_ = spacing;
  laidWidth_ = -1;
  updateGeometry();
  update();
}

// Holds the result for one width at a time; asking for another width replaces it, even from a
// const size query.
double RunsText::layOut(double width) const {
  if (laidWidth_ == width && layout_) return laidHeight_;
  QString text;
  QList<QTextLayout::FormatRange> formats;
  for (const InlineMarkdownSpan& run : runs_) {
    const int start = static_cast<int>(text.size());
    text += toQString(run.text);
    QTextCharFormat format;
    QFont runFont = font_;
    if (run.strong) runFont.setWeight(QFont::DemiBold);
    if (run.emphasis) runFont.setItalic(true);
    if (run.code) {
      runFont.setFamily(QStringLiteral("monospace"));
      runFont.setStyleHint(QFont::Monospace);
      runFont.setFixedPitch(true);
    }
    if (run.strikethrough) runFont.setStrikeOut(true);
    format.setFont(runFont);
    if (run.link) {
      format.setForeground(linkColor_);
      // setFont() sets the underline property too, so this has to come after it.
      format.setFontUnderline(true);
    }
    formats.append({start, static_cast<int>(text.size()) - start, format});
  }
  // QTextLayout takes U+2028 as a forced line break. The swap is one character for one, so the
  // format ranges above stay right.
  text.replace(QChar(u'\n'), QChar(0x2028));
  layout_ = std::make_unique<QTextLayout>(text, font_);
  layout_->setFormats(formats);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_->setTextOption(option);
  double y = 0;
  layout_->beginLayout();
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    line.setLineWidth(std::max(1.0, width));
    // Spacing goes between lines only: three lines of height 20 with spacing 4 start at 0, 24 and
    // 48, giving 68 in all.
    if (y > 0) y += lineSpacing_;
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout_->endLayout();
  laidWidth_ = width;
  laidHeight_ = y;
  return y;
}

int RunsText::heightForWidth(int width) const { return static_cast<int>(std::ceil(layOut(width))); }

QSize RunsText::sizeHint() const {
  const int width = this->width() > 0 ? this->width() : 400;
  return {width, heightForWidth(width)};
}

QSize RunsText::minimumSizeHint() const { return {40, heightForWidth(std::max(40, width()))}; }

// Both size hints are computed from the current width, so a resize makes them out of date.
void RunsText::resizeEvent(QResizeEvent*) { updateGeometry(); }

void RunsText::paintEvent(QPaintEvent*) {
  // A size query may have left the layout at another width.
  layOut(width());
  QPainter painter(this);
  painter.setPen(color_);
  layout_->draw(&painter, QPointF(0, 0));
}

bool RunsText::activateLinkAt(QPointF point) {
  layOut(width());
  for (int l = 0; l < layout_->lineCount(); ++l) {
    const QTextLine line = layout_->lineAt(l);
    // A point in the spacing between two lines matches neither and ends in false.
    if (point.y() < line.y() || point.y() > line.y() + line.height()) continue;
    if (point.x() < 0 || point.x() > line.naturalTextWidth()) return false;
    const int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    int start = 0;
    for (const InlineMarkdownSpan& run : runs_) {
      const int end = start + static_cast<int>(run.text.size());
      // With runs of 4 and 5 characters, position 6 falls in the second, which covers 4 to 8. An
      // empty run never matches.
      if (position >= start && position < end) {
        if (!run.link || !linkHandler_) return false;
        linkHandler_(*run.link);
        return true;
      }
      start = end;
    }
    return false;
  }
  return false;
}

std::optional<QPointF> RunsText::pointOfLink(const std::u16string& url) {
  layOut(width());
  int start = 0;
  for (const InlineMarkdownSpan& run : runs_) {
    if (run.link == url && !run.text.empty()) {
      const QTextLine line = layout_->lineForTextPosition(start);
      if (!line.isValid()) return std::nullopt;
      // Halfway between the cursor positions around the character: edges at 30 and 38 give 34.
      const double x = line.cursorToX(start);
      const double next = line.cursorToX(start + 1);
      return QPointF((x + next) / 2, line.y() + line.height() / 2);
    }
    start += static_cast<int>(run.text.size());
  }
  return std::nullopt;
}

void RunsText::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) activateLinkAt(event->position());
}

}  // namespace wrenloft::platform
