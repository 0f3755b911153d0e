/*
 * Turns theme colours, opacities and a dark flag into the painted surfaces, buttons, labels and
 * chips of the review panes. Most colours pass through reviewColor, which resolves them for the
 * look and scales their alpha; the backdrop and card functions first gather such colours in a look
 * struct, then paint it from the bottom layer up. The widgets keep their own dark flag and repaint
 * or recolour when handed a new one, which followDarkAppearanceBelow does for a whole subtree.
 * ReviewLabel keeps its full text apart from the text it shows, so that it can cut it afresh for a
 * new width.
 */
#include "review/ui/review_look.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QRadialGradient>

#include "platform/ui/icons.h"
#include "platform/ui/line_limited_label.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

QColor reviewColor(const platform::Color& color, double opacity, bool dark) {
  QColor resolved = platform::toQColor(color, dark);
  resolved.setAlphaF(float(std::clamp(resolved.alphaF() * opacity, 0.0, 1.0)));
  return resolved;
}

QColor reviewPrimary(double opacity, bool dark) { return reviewColor(primaryLabelColor(), opacity, dark); }
QColor reviewSecondary(bool dark) { return reviewColor(secondaryLabelColor(), 1, dark); }
QColor reviewTertiary(bool dark) {
  return reviewColor(platform::Color::dynamic({0, 0, 0, 0.3}, {1, 1, 1, 0.3}), 1, dark);
}
QColor reviewWhite(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Runs clockwise from the top left: a straight side, then one cubic curve per corner. An empty
// rectangle gives an empty path, so filling or stroking it draws nothing.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
  QPainterPath path;
  if (rect.isEmpty()) return path;
  // The corner starts further along each side than a circular arc would and eases in, which is
  // what keeps the curvature from jumping where the side ends.
  const double reach = std::min({radius * 1.28, rect.width() / 2, rect.height() / 2});
  // Distance of each control point from the curve's end. The control points lie on the sides
  // themselves, so each curve leaves and meets its side without a kink. Radius 8 in a large
  // rectangle gives a reach of 10.24 and a pull of 5.632; in one 12 high the reach stops at 6, so
  // opposite corners never overlap.
  const double pull = reach * 0.55;
  const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  path.moveTo(l + reach, t);
  path.lineTo(r - reach, t);
  path.cubicTo(r - reach + pull, t, r, t + reach - pull, r, t + reach);
  path.lineTo(r, b - reach);
  path.cubicTo(r, b - reach + pull, r - reach + pull, b, r - reach, b);
  path.lineTo(l + reach, b);
  path.cubicTo(l + reach - pull, b, l, b - reach + pull, l, b - reach);
  path.lineTo(l, t + reach);
  path.cubicTo(l, t + reach - pull, l + reach - pull, t, l + reach, t);
  path.closeSubpath();
  return path;
}

// The symbol keeps its size whatever the frame's, so it can stick out of a frame smaller than
// `side`. The painter must already be active on a device, whose pixel ratio selects the image's
// resolution.
void drawReviewSymbol(QPainter& painter, const QRectF& frame, std::string_view symbol, int side, const QColor& color) {
  const QPixmap image = barIcons().pixmap(symbol, side, color, painter.device()->devicePixelRatioF());
  if (image.isNull()) return;
  // The target is in logical pixels and the source in the image's own pixels, so an image made for
  // a dense screen still covers `side` by `side`.
  painter.drawPixmap(QRectF(frame.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), image,
                     QRectF(image.rect()));
}

QColor regularMaterial(bool dark) { return reviewColor(tc::paneSurface(), 1, dark); }
QColor thinMaterial(bool dark) { return reviewColor(tc::paper(), dark ? 0.5 : 0.62, dark); }

// The two looks differ in blending as well as in colour: Screen can only lighten what lies below,
// which suits a glow on a dark base, while SoftLight shifts a light base gently.
FrostedBackdropLook frostedBackdropLook(bool dark) {
  FrostedBackdropLook look;
  look.material = regularMaterial(dark);
  if (dark) {
    look.linear = {reviewWhite(0.035), reviewColor(tc::accent(), 0.045, dark), QColor::fromRgbF(0, 0, 0, 0.16f)};
    look.glow = {reviewColor(tc::accent(), 0.1, dark), reviewColor(tc::accent(), 0.05, dark), QColor(0, 0, 0, 0)};
    look.glowBlend = QPainter::CompositionMode_Screen;
  } else {
    look.linear = {reviewWhite(0.58), QColor::fromRgbF(0.9f, 0.94f, 1.0f, 0.25f), reviewPrimary(0.025, dark)};
    look.glow = {reviewWhite(0.44), reviewColor(tc::accent(), 0.08, dark), QColor(255, 255, 255, 0)};
    look.glowBlend = QPainter::CompositionMode_SoftLight;
  }
  return look;
}

// The glow has to come last because its blend mode works on the material and linear gradient
// already painted. Save and restore keep that mode from leaking into the caller's later drawing.
void paintFrostedBackdrop(QPainter& painter, const QRectF& rect, bool dark) {
  const FrostedBackdropLook look = frostedBackdropLook(dark);
  painter.save();
  painter.fillRect(rect, look.material);
  QPainterPath whole;
  whole.addRect(rect);
  fillGradient(painter, whole, rect, look.linear);
  // Centred on the top right corner, with the middle stop at 260 pixels. Past 520 the gradient
  // goes on with its last stop, which is clear, so the rest of a large pane keeps only the lower
  // layers.
  QRadialGradient glow(rect.topRight(), FrostedBackdropLook::kGlowRadius);
  glow.setColorAt(0, look.glow[0]);
  glow.setColorAt(0.5, look.glow[1]);
  glow.setColorAt(1, look.glow[2]);
  painter.setCompositionMode(look.glowBlend);
  painter.fillRect(rect, glow);
  painter.restore();
}

// Only the middle stop of fill and outline carries the tint, so `intensity` leaves both ends
// alone. In the light look, intensity 2 raises the middle fill from 0.075 to 0.15, and 0 makes
// that stop transparent.
GlassCardLook glassCardLook(const platform::Color& tint, double intensity, bool dark) {
  GlassCardLook look;
  look.material = thinMaterial(dark);
  look.fill = {reviewWhite(dark ? 0.035 : 0.42), reviewColor(tint, (dark ? 0.055 : 0.075) * intensity, dark),
               reviewPrimary(dark ? 0.045 : 0.018, dark)};
  look.stroke = {reviewWhite(dark ? 0.12 : 0.46), reviewColor(tint, 0.105 * intensity, dark),
                 reviewPrimary(dark ? 0.12 : 0.055, dark)};
  return look;
}

void paintGlassCard(QPainter& painter, const QRectF& rect, const platform::Color& tint, double intensity, bool dark) {
  const GlassCardLook look = glassCardLook(tint, intensity, dark);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = continuousRoundedRect(rect, GlassCardLook::kCornerRadius);
  painter.fillPath(shape, look.material);
  fillGradient(painter, shape, rect, look.fill);
  // Stroked inside the border: the outline of a shape inset by half the line.
  const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  // The rectangle and the radius (8 to 7.5) shrink by the same half pixel, so the one-pixel line
  // lies wholly inside the card and stays parallel to its edge.
  strokeGradient(painter, continuousRoundedRect(inner, GlassCardLook::kCornerRadius - 0.5), inner, look.stroke);
  painter.restore();
}

void paintCardAccent(QPainter& painter, const QRectF& card, const platform::Color& tint, double width, bool dark) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The bar is never wider than the card. Its own width also limits its corners: a bar 4 wide
  // curves over 2 pixels, although radius 8 is asked for.
  const QRectF bar(card.left(), card.top(), std::min(width, card.width()), card.height());
  painter.fillPath(continuousRoundedRect(bar, 8), reviewColor(tint, 0.42, dark));
  painter.restore();
}

int cardTypeIconGlyphSize(double side) { return side <= 16 ? 8 : 9; }

// The square's width decides the symbol size: a square of 16 gets glyph size 8 and is drawn at 11
// pixels, one of 20 gets 9 and is drawn at 12.
void paintCardTypeIcon(QPainter& painter, const QRectF& square, std::string_view symbol, const platform::Color& tint,
                       bool dark) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = continuousRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 6);
  painter.fillPath(shape, reviewColor(tint, 0.085, dark));
  painter.strokePath(shape, QPen(reviewColor(tint, 0.14, dark), 1));
  // Symbols are drawn a little larger than the text size they stand for, as in a label.
  drawReviewSymbol(painter, square, symbol, cardTypeIconGlyphSize(square.width()) + 3, reviewColor(tint, 1, dark));
  painter.restore();
}

WritingReviewCardTypeIcon::WritingReviewCardTypeIcon(std::string symbol, platform::Color tint, int side,
                                                     QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), side_(side) {
  setFixedSize(side_, side_);
  // Mouse events pass through to the widget behind, so a click on the icon counts as a click on
  // what carries it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A repaint is enough here: the widget's size is fixed by `side_` and does not depend on the
// symbol.
void WritingReviewCardTypeIcon::setSymbol(std::string symbol) {
  if (symbol == symbol_) return;
  symbol_ = std::move(symbol);
  update();
}

void WritingReviewCardTypeIcon::setTint(platform::Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  update();
}

void WritingReviewCardTypeIcon::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  update();
}

void WritingReviewCardTypeIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintCardTypeIcon(painter, QRectF(rect()), symbol_, tint_, dark_);
}

// Pressing moves the two variants in opposite directions: the primary fill fades, while the faint
// one grows stronger.
double WritingReviewActionButtonStyle::fillOpacity(bool pressed) const {
  if (primary) return pressed ? 0.68 : 0.82;
  return pressed ? 0.12 : 0.07;
}

QColor WritingReviewActionButtonStyle::fill(bool pressed, bool dark) const {
  return reviewColor(tint, fillOpacity(pressed), dark);
}

// The primary variant's outline and text are white in both looks, since they sit on the strong
// tint; the other variant follows the primary label colour.
QColor WritingReviewActionButtonStyle::outline(bool dark) const {
  return primary ? reviewWhite(0.18) : reviewPrimary(0.07, dark);
}

QColor WritingReviewActionButtonStyle::foreground(bool dark) const {
  return primary ? QColor(Qt::white) : reviewPrimary(1, dark);
}

QColor WritingReviewActionButtonStyle::shadow(bool dark) const {
  return reviewColor(tint, primary ? 0.07 : 0.04, dark);
}

QFont WritingReviewActionButtonStyle::font() { return reviewFont(11, kSemibold); }

WritingReviewActionButton::WritingReviewActionButton(const QString& title, WritingReviewActionButtonStyle style,
                                                     QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style)) {
  setText(title);
  setFont(WritingReviewActionButtonStyle::font());
  setCursor(Qt::PointingHandCursor);
  // Reached with the Tab key only: a click does not take the keyboard focus away from where it
  // was.
  setFocusPolicy(Qt::TabFocus);
}

void WritingReviewActionButton::setSymbol(std::string symbol) {
  if (symbol == symbol_) return;
  symbol_ = std::move(symbol);
  // The size hint includes the symbol, so the layout must be asked again. setStyle needs no such
  // call, as padding and font are the same for every style.
  updateGeometry();
  update();
}

void WritingReviewActionButton::setStyle(WritingReviewActionButtonStyle style) {
  style_ = std::move(style);
  update();
}

void WritingReviewActionButton::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  update();
}

namespace {
constexpr int kActionSymbolSide = 11;
constexpr int kActionSymbolSpacing = 4;
}  // namespace

// A title 40 wide gives 40 + 18 = 58, with a symbol 58 + 11 + 4 = 73. A symbol without a title
// takes no gap: 18 + 11 = 29.
QSize WritingReviewActionButton::sizeHint() const {
  const QFontMetrics metrics(font());
  int width = metrics.horizontalAdvance(text()) + 2 * WritingReviewActionButtonStyle::kHorizontalPadding;
  if (!symbol_.empty()) width += kActionSymbolSide + (text().isEmpty() ? 0 : kActionSymbolSpacing);
  // One pixel below for the shadow.
  return {width, metrics.height() + 2 * WritingReviewActionButtonStyle::kVerticalPadding + 1};
}

void WritingReviewActionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  // Half a pixel on each side makes room for the outline, and one more at the bottom for the
  // shadow. In a button 24 high the body runs from 0.5 to 22.5 and its shadow ends at 23.5.
  const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
  const QPainterPath shape = continuousRoundedRect(body, WritingReviewActionButtonStyle::kCornerRadius);
  // A soft shadow one pixel down: the shape drawn once, offset, in the shadow colour.
  painter.fillPath(shape.translated(0, 1), style_.shadow(dark_));
  painter.fillPath(shape, style_.fill(isDown(), dark_));
  painter.strokePath(shape, QPen(style_.outline(dark_), 1));
  const QColor foreground = style_.foreground(dark_);
  QRectF textRect = body;
  if (!symbol_.empty()) {
    // Counts the gap together with the title, so that symbol, gap and title are centred as one
    // group. For a body 79 wide and a title of 40, the symbol starts (79 - 11 - 44) / 2 = 12 from
    // the left.
    const int textWidth = text().isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(text()) + kActionSymbolSpacing;
    const double x = body.left() + (body.width() - kActionSymbolSide - textWidth) / 2;
    drawReviewSymbol(painter, QRectF(x, body.center().y() - kActionSymbolSide / 2.0, kActionSymbolSide, kActionSymbolSide),
                     symbol_, kActionSymbolSide, foreground);
    textRect = QRectF(x + kActionSymbolSide + kActionSymbolSpacing, body.top(), textWidth, body.height());
  }
  painter.setPen(foreground);
  painter.setFont(font());
  painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

ReviewLabel::ReviewLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(parent), tone_(tone) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  // Inside a button the inherited role would be the button's text colour.
  setForegroundRole(QPalette::WindowText);
  // The font must be in place before setFullText, which measures the text with it to cut the line.
  setFont(font);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  refreshColor();
  setFullText(text);
}

// Once called, the label stays in wrapped mode; 0 still counts as wrapped, because the optional
// then holds a value. The height limit is computed from the current font, so set the font first: a
// line spacing of 14 and 3 lines give 43.
void ReviewLabel::setWrapping(int maximumLines) {
  wrapLines_ = maximumLines;
  setWordWrap(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (maximumLines > 0) setMaximumHeight(QFontMetrics(font()).lineSpacing() * maximumLines + 1);
  refreshText();
}

void ReviewLabel::setFullText(const QString& text) {
  // Compares with the whole text, not the cut one. While nothing is shown the call goes through
  // even for equal text, so the constructor's first call takes full effect with an empty string
  // too.
  if (text == fullText_ && !this->text().isEmpty()) return;
  fullText_ = text;
  // Cut to fit on screen, but read whole.
  setAccessibleName(text);
  refreshText();
  // The size hint follows the whole text, which can change even when the cut text on screen stays
  // the same.
  updateGeometry();
}

void ReviewLabel::setTone(Tone tone, double opacity) {
  tone_ = tone;
  opacity_ = opacity;
  refreshColor();
}

// Also switches the tone, so the tint replaces any tone set before. A later setTone replaces it in
// turn.
void ReviewLabel::setTint(platform::Color tint, double opacity) {
  tint_ = tint;
  tone_ = Tone::tint;
  opacity_ = opacity;
  refreshColor();
}

void ReviewLabel::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  refreshColor();
}

QSize ReviewLabel::minimumSizeHint() const {
  if (wrapLines_) return QLabel::minimumSizeHint();
  // One cut line may shrink to nothing but keeps its height.
  const QMargins margins = contentsMargins();
  return {margins.left() + margins.right(), QFontMetrics(font()).height() + margins.top() + margins.bottom()};
}

// Measures the whole text, not the shown one: a hint taken from the cut text would keep a narrowed
// label from asking for its full width again.
QSize ReviewLabel::sizeHint() const {
  if (wrapLines_) return QLabel::sizeHint();
  const QMargins margins = contentsMargins();
  return {QFontMetrics(font()).horizontalAdvance(fullText_) + 1 + margins.left() + margins.right(),
          QFontMetrics(font()).height() + margins.top() + margins.bottom()};
}

void ReviewLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // The cut depends on the width, so it is redone for one line and for a line limit. With wrapping
  // at 0 the label already holds the whole text, and QLabel breaks it anew by itself.
  if (!wrapLines_ || *wrapLines_ > 0) refreshText();
}

// The opacity counts for the primary and tint tones only; secondary and tertiary have fixed
// strengths. The colour goes into WindowText, the role the constructor selected, and the palette's
// other roles are kept.
void ReviewLabel::refreshColor() {
  QColor color;
  switch (tone_) {
    case Tone::primary: color = reviewPrimary(opacity_, dark_); break;
    case Tone::secondary: color = reviewSecondary(dark_); break;
    case Tone::tertiary: color = reviewTertiary(dark_); break;
    case Tone::tint: color = reviewColor(tint_, opacity_, dark_); break;
  }
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color);
  setPalette(palette);
}

void ReviewLabel::refreshText() {
  if (wrapLines_) {
    // Before the first layout there may be no width to cut to. The whole text is set then, and
    // resizeEvent cuts it once the label has its size.
    const bool cut = *wrapLines_ > 0 && contentsRect().width() > 0;
    setText(cut ? platform::elidedToLines(fullText_, font(), contentsRect().width(), *wrapLines_) : fullText_);
    return;
  }
  // One line: line breaks read as blanks, and a line too long for the label ends in an ellipsis.
  QString line = fullText_;
  // Each break character becomes one blank, so a "\r\n" pair reads as two.
  line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  const int room = contentsRect().width();
  setText(room > 0 ? QFontMetrics(font()).elidedText(line, Qt::ElideRight, room) : line);
}

ReviewChip::ReviewChip(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent)
    : ReviewLookWidget(parent) {
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
  row_->setSpacing(spacing);
  // Fixed both ways: the chip takes the size its row and padding ask for and is not stretched by a
  // surrounding layout.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ReviewChip::setFill(platform::Color color, double opacity) {
  fill_ = color;
  fillOpacity_ = opacity;
  update();
}

void ReviewChip::setStroke(std::optional<platform::Color> color, double opacity) {
  stroke_ = color;
  strokeOpacity_ = opacity;
  update();
}

void ReviewChip::setRadius(std::optional<double> radius) {
  radius_ = radius;
  update();
}

void ReviewChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  // Tests whether a radius is set, not its value: 0 gives square corners, while none gives a
  // capsule. A chip 20 high has a body of 19 and so capsule ends of radius 9.5.
  if (radius_) {
    shape = continuousRoundedRect(body, *radius_);
  } else {
    shape.addRoundedRect(body, body.height() / 2, body.height() / 2);
  }
  painter.fillPath(shape, reviewColor(fill_, fillOpacity_, dark_));
  if (stroke_) painter.strokePath(shape, QPen(reviewColor(*stroke_, strokeOpacity_, dark_), 1));
}

ReviewDivider::ReviewDivider(QWidget* parent) : ReviewLookWidget(parent) { setFixedHeight(1); }

void ReviewDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), platform::toQColor(tc::hairline(), dark_));
}

// The search covers all depths but leaves out `root` itself, so a pane can call this from its own
// setDarkAppearance without calling itself again. A widget inside a pane that passes the look on
// too is told more than once, so its setter must tolerate repeats.
void followDarkAppearanceBelow(QWidget* root, bool dark) {
  if (!root) return;
  for (QWidget* child : root->findChildren<QWidget*>()) {
    // The interface is a separate base beside QWidget, so only a dynamic cast can tell whether a
    // widget has it; the others give null and are skipped.
    if (auto* follower = dynamic_cast<DarkAppearancePane*>(child)) follower->setDarkAppearance(dark);
  }
}

QFont reviewFont(double size, int weight) { return systemFontOfSize(size, weight); }

QFont reviewMonospacedFont(double size, int weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Pixel sizes are whole numbers here, so a fraction is rounded: 11.5 becomes 12.
  font.setPixelSize(int(std::lround(size)));
  font.setWeight(QFont::Weight(weight));
  return font;
}

}  // namespace wrenloft
