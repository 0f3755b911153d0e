/*
 * Draws a one-line strip: a scope icon, the "Area" chip, the heading text and, when there is one,
 * a status chip at the right end. The heading is a child label placed by layoutLabel(), while
 * paintEvent() draws everything else directly. Both work out positions from the same paddings and
 * chip widths, so a change to one needs the same change in the other or the label will overlap the
 * chips. The label is placed again on a resize and when the status text changes.
 */
#include "review/ui/writing_review_breadcrumb.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "review/repeats/repeat_occurrences.h"
#include "review/ui/review_look.h"
#include "ui/bar_views.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

QString writingReviewBreadcrumbText(std::u16string_view text, std::int64_t location) {
  const std::optional<std::u16string> heading = nearestHeadingAbove(text, location);
  // The view points into `heading` or at the fallback constant, so the characters are copied into
  // the result before `heading` goes out of scope.
  const std::u16string_view shown = heading ? std::u16string_view(*heading) : kNoHeadingAboveCursor;
  return QString(reinterpret_cast<const QChar*>(shown.data()), qsizetype(shown.size()));
}

namespace {

constexpr int kHorizontalPadding = 8;
constexpr int kVerticalPadding = 6;
constexpr int kSpacing = 8;
constexpr int kScopeFrame = 20;
const QString kAreaTitle = QStringLiteral("Area");

// The same font measures the chips and draws them; with two different ones the texts would not fit
// the widths reserved for them.
QFont chipFont() { return reviewFont(9, kSemibold); }

}  // namespace

WritingReviewBreadcrumb::WritingReviewBreadcrumb(QWidget* parent) : QWidget(parent) {
  label_ = new ReviewLabel(QString(), reviewFont(11, kSemibold), ReviewLabel::Tone::primary, this);
  label_->setTone(ReviewLabel::Tone::primary, 0.78);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // setContent() writes to the label, so the label has to exist by now.
  setContent(writingReviewBreadcrumbText(u"", 0), std::nullopt, tc::reviewSlate());
}

void WritingReviewBreadcrumb::setContent(const QString& text, std::optional<QString> statusText,
                                         platform::Color statusTint) {
  // Compared before the move below overwrites the old status. Only the status text alters the room
  // left for the label; a new tint needs no more than the repaint.
  const bool chipChanged = statusText != statusText_;
  if (text != text_) {
    text_ = text;
    label_->setFullText(text);
    // The whole heading is the help text, so a cut one can still be read.
    setHelpText(this, text);
    setHelpText(label_, text);
  }
  statusText_ = std::move(statusText);
  statusTint_ = statusTint;
  if (chipChanged) layoutLabel();
  update();
}

void WritingReviewBreadcrumb::setDarkAppearance(bool dark) {
  dark_ = dark;
  label_->setDarkAppearance(dark);
  update();
}

QSize WritingReviewBreadcrumb::sizeHint() const {
  // This comes to 236 by 32. The height policy is fixed, so a layout keeps the 32, while the width
  // may grow.
  return {kScopeFrame + 2 * kHorizontalPadding + 200, kScopeFrame + 2 * kVerticalPadding};
}

int WritingReviewBreadcrumb::areaChipWidth() const {
  // The title is drawn centred, so the extra 12 leaves 6 on each side.
  return QFontMetrics(chipFont()).horizontalAdvance(kAreaTitle) + 12;
}

int WritingReviewBreadcrumb::statusChipWidth() const {
  if (!statusText_) return 0;
  // Padding 7, the 5-pixel dot, spacing 5, the text, padding 7.
  return 7 + 5 + 5 + QFontMetrics(chipFont()).horizontalAdvance(*statusText_) + 1 + 7;
}

void WritingReviewBreadcrumb::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutLabel();
}

// Gives the label what remains between the chips. With an area chip 30 wide and a strip of 300 it
// starts at 74 and ends at 292; a status chip of 65 moves the end to 219. In a strip too narrow
// for both chips the width stops at 0 instead of turning negative.
void WritingReviewBreadcrumb::layoutLabel() {
  const int x = kHorizontalPadding + kScopeFrame + kSpacing + areaChipWidth() + kSpacing;
  const int end = width() - kHorizontalPadding - (statusText_ ? statusChipWidth() + kSpacing : 0);
  const int labelHeight = label_->sizeHint().height();
  label_->setGeometry(x, (height() - labelHeight) / 2, std::max(0, end - x), labelHeight);
}

void WritingReviewBreadcrumb::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the one-pixel outline, which is centred on the path, inside the
  // widget.
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(plate, 8);
  const platform::Color slate = tc::reviewSlate();
  // The gradient lies behind the material.
  fillGradient(painter, shape, plate,
               std::array<QColor, 3>{reviewWhite(dark_ ? 0.025 : 0.38), reviewColor(slate, dark_ ? 0.018 : 0.03, dark_),
                                     reviewColor(tc::reviewPurple(), dark_ ? 0.01 : 0.02, dark_)},
               true);
  painter.fillPath(shape, thinMaterial(dark_));
  painter.strokePath(shape, QPen(reviewWhite(dark_ ? 0.055 : 0.3), 1));

  const double middle = height() / 2.0;
  // Scope icon.
  const QRectF scope(kHorizontalPadding, middle - kScopeFrame / 2.0, kScopeFrame, kScopeFrame);
  painter.fillPath(continuousRoundedRect(scope, 6), reviewColor(slate, dark_ ? 0.07 : 0.055, dark_));
  drawReviewSymbol(painter, scope, "scope", 11, reviewColor(slate, 1, dark_));
  // Area chip.
  const QFontMetrics chipMetrics(chipFont());
  const double chipHeight = chipMetrics.height() + 6;
  // The right edge of a QRectF is exact, 8 + 20 = 28, so the chip starts at 36, as layoutLabel()
  // reckons.
  const QRectF area(scope.right() + kSpacing, middle - chipHeight / 2, areaChipWidth(), chipHeight);
  QPainterPath areaCapsule;
  areaCapsule.addRoundedRect(area, chipHeight / 2, chipHeight / 2);
  painter.fillPath(areaCapsule, reviewColor(slate, dark_ ? 0.065 : 0.055, dark_));
  painter.setFont(chipFont());
  painter.setPen(reviewColor(slate, 1, dark_));
  painter.drawText(area, Qt::AlignCenter, kAreaTitle);
  // Status chip.
  if (statusText_) {
    // Placed from the right edge: in a strip of 300 a chip of 65 starts at 227, which is 8 past
    // the label's end.
    const QRectF chip(width() - kHorizontalPadding - statusChipWidth(), middle - chipHeight / 2, statusChipWidth(),
                      chipHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(chip, chipHeight / 2, chipHeight / 2);
    painter.fillPath(capsule, reviewColor(statusTint_, dark_ ? 0.07 : 0.06, dark_));
    painter.strokePath(capsule, QPen(reviewColor(statusTint_, 0.12, dark_), 1));
    painter.setBrush(reviewColor(statusTint_, 0.72, dark_));
    // Without a pen the dot stays 5 wide; the text after it needs a pen again.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(chip.left() + 7, middle - 2.5, 5, 5));
    painter.setPen(reviewSecondary(dark_));
    // The text starts after padding, dot and spacing, 7 + 5 + 5 = 17. A text 40 wide makes a chip
    // of 65, and taking off 23 leaves it 42.
    painter.drawText(QRectF(chip.left() + 17, chip.top(), chip.width() - 23, chip.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, *statusText_);
  }
}

}  // namespace wrenloft
