/*
 * Builds the pieces that review cards are made of: the padded frame that reports hovering, its
 * texts, badges, icons and buttons. The make functions translate a tint or text style into a
 * configured widget, with makeReviewText choosing between a wrapping label and a one-line label.
 * The one-line label settles its fit when painted: shownScale first shrinks the line, then
 * shownText cuts what still does not fit. Colours depend on the light or dark appearance and are
 * worked out again when it changes or at the next paint.
 */
#include "review/ui/review_card_frame.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/ui/theme_colors.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

platform::Color reviewTint(ReviewTint tint) {
  switch (tint) {
    case ReviewTint::blue: return tc::accent();
    case ReviewTint::slate: return tc::reviewSlate();
    case ReviewTint::teal: return tc::reviewTeal();
    case ReviewTint::sage: return tc::reviewGreen();
    case ReviewTint::plum: return tc::reviewPurple();
    case ReviewTint::lavender: return tc::reviewLavender();
    case ReviewTint::amber: return tc::reviewAmber();
  }
  return tc::accent();
}

QColor reviewInkColor(ReviewInk ink, bool dark, double opacity) {
  switch (ink) {
    case ReviewInk::none: return QColor(0, 0, 0, 0);
    case ReviewInk::primary: return reviewPrimary(opacity, dark);
    case ReviewInk::secondary: {
      QColor color = reviewSecondary(dark);
      // The secondary colour may bring its own alpha, so the opacity multiplies it: 0.6 at an
      // opacity of 0.5 becomes 0.3.
      color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
      return color;
    }
  }
  return {};
}

ReviewCardFrame::ReviewCardFrame(Frame frame, QWidget* parent)
    : WritingReviewCard(parent), content_(new QVBoxLayout(this)) {
  setLook({.tint = reviewTint(frame.tint), .intensity = frame.intensity, .accentWidth = frame.accentWidth});
  content_->setContentsMargins(frame.paddingX, frame.paddingY, frame.paddingX, frame.paddingY);
  content_->setSpacing(frame.spacing);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ReviewCardFrame::~ReviewCardFrame() {
  // A card that goes away takes its highlight with it.
  if (reportsHover_ && onHoverChange_) onHoverChange_(false);
}

void ReviewCardFrame::setHover(std::optional<WritingReviewHoverHighlight> highlight,
                               std::function<void(bool)> onHoverChange) {
  // Just the presence of the highlight is kept, so the callback itself has to know what to
  // highlight. Replacing the callback sends no closing false to the previous one.
  reportsHover_ = highlight.has_value();
  onHoverChange_ = std::move(onHoverChange);
}

void ReviewCardFrame::setHoverAlways(std::function<void(bool)> onHoverChange) {
  reportsHover_ = true;
  onHoverChange_ = std::move(onHoverChange);
}

void ReviewCardFrame::pointerEntered() {
  if (reportsHover_ && onHoverChange_) onHoverChange_(true);
}

void ReviewCardFrame::pointerLeft() {
  if (reportsHover_ && onHoverChange_) onHoverChange_(false);
}

void ReviewCardFrame::enterEvent(QEnterEvent* event) {
  WritingReviewCard::enterEvent(event);
  pointerEntered();
}

void ReviewCardFrame::leaveEvent(QEvent* event) {
  WritingReviewCard::leaveEvent(event);
  pointerLeft();
}

QLabel* makeReviewText(const QString& text, const ReviewTextStyle& style, QWidget* parent) {
  const QFont font = style.monospaced ? reviewMonospacedFont(style.size, style.weight)
                                      : reviewFont(style.size, style.weight);
  if (!style.lines) return new ReviewLineLabel(text, font, style, parent);
  auto* label = new ReviewLabel(text, font, style.tone, parent);
  // A tint takes the place of the tone. Without one, the tone given to the constructor stands
  // unless an opacity has to be applied to it.
  if (style.tint) {
    label->setTint(reviewTint(*style.tint), style.opacity);
  } else if (style.opacity != 1) {
    label->setTone(style.tone, style.opacity);
  }
  label->setWrapping(*style.lines);
  return label;
}

ReviewLineLabel::ReviewLineLabel(const QString& text, const QFont& font, const ReviewTextStyle& style, QWidget* parent)
    : QLabel(parent), style_(style) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setForegroundRole(QPalette::WindowText);
  setFont(font);
  QString line = text;
  // Line breaks would make the label more than one line. They are replaced one character at a
  // time, so a "\r\n" pair leaves two spaces.
  setText(line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  refreshColor();
}

void ReviewLineLabel::setDarkAppearance(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  refreshColor();
}

void ReviewLineLabel::refreshColor() {
  QColor color;
  if (style_.tint) {
    color = reviewColor(reviewTint(*style_.tint), style_.opacity, dark_);
  } else {
    switch (style_.tone) {
      case ReviewLabel::Tone::primary: color = reviewPrimary(style_.opacity, dark_); break;
      case ReviewLabel::Tone::secondary: color = reviewSecondary(dark_); break;
      case ReviewLabel::Tone::tertiary: color = reviewTertiary(dark_); break;
      case ReviewLabel::Tone::tint: color = reviewSecondary(dark_); break;
    }
    // The primary colour already took the opacity as an argument above; applying it here as well
    // would fade it twice. The other tones get it multiplied into their own alpha.
    if (style_.tone != ReviewLabel::Tone::primary) color.setAlphaF(static_cast<float>(color.alphaF() * style_.opacity));
  }
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color);
  setPalette(palette);
}

QSize ReviewLineLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  return {QFontMetrics(font()).horizontalAdvance(text()) + 1 + margins.left() + margins.right(),
          QFontMetrics(font()).height() + margins.top() + margins.bottom()};
}

QSize ReviewLineLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  // A line that shrinks keeps room for its ellipsis at the smallest scale.
  const int least = style_.smallestScale < 1
                        ? int(std::ceil(QFontMetricsF(font()).horizontalAdvance(QChar(0x2026)) * style_.smallestScale))
                        : 0;
  return {least + margins.left() + margins.right(), QFontMetrics(font()).height() + margins.top() + margins.bottom()};
}

double ReviewLineLabel::shownScale() const {
  const double natural = QFontMetricsF(font()).horizontalAdvance(text());
  const double room = contentsRect().width();
  if (natural <= room || natural <= 0) return 1;
  return std::max(style_.smallestScale, room / natural);
}

QString ReviewLineLabel::shownText() const {
  // The cut is measured in the unscaled font, so the room grows by the inverse of the scale: 60
  // pixels at 0.8 hold 75 pixels of text. The tiny addition below keeps a quotient such as
  // 119.9999999 from being floored to 119, which would cut a line that just fits.
  const double room = contentsRect().width() / shownScale();
  return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(std::floor(room + 1e-6)));
}

void ReviewLineLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect();
  const double scale = shownScale();
  if (scale == 1) {
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                          QPalette::WindowText);
    return;
  }
  // Scaling the painter shrinks the glyphs continuously; font pixel sizes would round to whole pixels.
  painter.setRenderHint(QPainter::TextAntialiasing);
  // With the origin at the left edge and half way down, shrinking leaves the line vertically
  // centred.
  painter.translate(room.left(), room.top() + room.height() / 2.0);
  painter.scale(scale, scale);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  // The box is given in scaled coordinates, so that it covers the room once painted: 60 by 16 at
  // 0.8 becomes 75 by 20, starting at -10.
  const QRectF box(0, -room.height() / (2 * scale), room.width() / scale, room.height() / scale);
  painter.drawText(box, static_cast<int>(alignment() | Qt::TextSingleLine), shownText());
}

ReviewChip* makeCapsuleBadge(const QString& text, std::optional<ReviewTint> textTint, const platform::Color& fill,
                             double fillOpacity, double size, int paddingX, int paddingY, QWidget* parent) {
  return makeCapsuleBadge(text,
                          {.size = size, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary, .tint = textTint},
                          fill, fillOpacity, paddingX, paddingY, parent);
}

ReviewChip* makeCapsuleBadge(const QString& text, ReviewTextStyle style, const platform::Color& fill,
                             double fillOpacity, int paddingX, int paddingY, QWidget* parent) {
  auto* chip = new ReviewChip(paddingX, paddingY, 0, parent);
  chip->setFill(fill, fillOpacity);
  // The style's default is wrapped text, so this must be cleared for the badge to get a one-line
  // label. The overload above relies on it too.
  style.lines = std::nullopt;
  chip->row()->addWidget(makeReviewText(text, style, chip));
  chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return chip;
}

WritingReviewCardTypeIcon* makeCardTypeIcon(std::u16string_view symbol, ReviewTint tint, int size, QWidget* parent) {
  // Each UTF-16 unit is narrowed to one char, which keeps the name intact as long as it is plain
  // ASCII.
  return new WritingReviewCardTypeIcon(std::string(symbol.begin(), symbol.end()), reviewTint(tint), size, parent);
}

WritingReviewActionButton* makeReviewActionButton(const QString& title, bool primary, ReviewTint tint,
                                                  QWidget* parent) {
  auto* button = new WritingReviewActionButton(title, {.primary = primary, .tint = reviewTint(tint)}, parent);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

WritingReviewSymbolView::WritingReviewSymbolView(std::string symbol, int size, bool secondary, QWidget* parent)
    : ReviewLookWidget(parent), symbol_(std::move(symbol)), size_(size), secondary_(secondary) {
  setFixedSize(size + 4, size + 4);
}

void WritingReviewSymbolView::setTint(platform::Color tint) {
  tint_ = tint;
  update();
}

void WritingReviewSymbolView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A tint, once set, wins over the secondary flag.
  const QColor color = tint_        ? reviewColor(*tint_, 1, dark_)
                       : secondary_ ? reviewSecondary(dark_)
                                    : reviewPrimary(1, dark_);
  drawReviewSymbol(painter, QRectF(rect()), symbol_, size_, color);
}

ReviewPlainButton::ReviewPlainButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

// Without a layout the button asks for no space at all.
QSize ReviewPlainButton::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 0); }
QSize ReviewPlainButton::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(0, 0); }

// QAbstractButton leaves this pure virtual, so it needs a body even though the children do the
// drawing.
void ReviewPlainButton::paintEvent(QPaintEvent*) {}

QBoxLayout* makeRow(int spacing) {
  // The row has no parent yet; the caller owns it until it is added to a layout or set on a
  // widget.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  return row;
}

}  // namespace wrenloft
