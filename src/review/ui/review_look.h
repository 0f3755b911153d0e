#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/text/color.h"
#include "ui/dark_appearance_pane.h"

// The shared look of the writing-review panes: the frosted backdrop behind every pane, the glass
// background, type icon and accent bar of every card, and the small action buttons on cards.
// Each piece is a paint function over a rectangle (or a small widget) with a few parameters and
// no state; the colours are computed by plain functions the tests read. Sizes are pixels.
// "Primary" is the primary label colour; `dark` picks the dark look's opacities, every other
// look takes the light ones.
namespace wrenloft {

// A colour resolved for the look with its opacity multiplied by `opacity`.
QColor reviewColor(const platform::Color& color, double opacity, bool dark);
// The primary label colour at an opacity.
QColor reviewPrimary(double opacity, bool dark);
// The secondary and tertiary text colours.
QColor reviewSecondary(bool dark);
QColor reviewTertiary(bool dark);
QColor reviewWhite(double opacity);

// A rounded rectangle whose corners ease into the sides (continuous corners) instead of the
// circular arc's abrupt start.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);
// Fills `shape` with a linear gradient of equally spaced stops from the top leading corner of
// `rect` to its bottom trailing one (or, with `horizontal`, from the leading to the trailing edge).
template <std::size_t N>
void fillGradient(QPainter& painter, const QPainterPath& shape, const QRectF& rect, const std::array<QColor, N>& stops,
                  bool horizontal = false);
// Strokes the outline of `shape` (1 pixel) with such a gradient.
template <std::size_t N>
void strokeGradient(QPainter& painter, const QPainterPath& shape, const QRectF& rect,
                    const std::array<QColor, N>& stops);

// Draws a symbol `side` pixels square, centred in `frame`, in `color` (nothing when no image has
// the symbol).
void drawReviewSymbol(QPainter& painter, const QRectF& frame, std::string_view symbol, int side, const QColor& color);

// A widget that paints itself for the look it was last handed.
class ReviewLookWidget : public QWidget, public DarkAppearancePane {
 public:
  using QWidget::QWidget;
  void setDarkAppearance(bool dark) override {
    dark_ = dark;
    update();
  }
  bool isDark() const { return dark_; }

 protected:
  bool dark_ = false;
};

// The translucent fills that stand in for the system's materials.
QColor regularMaterial(bool dark);
QColor thinMaterial(bool dark);

// ---- Frosted backdrop: the background of the review pane and of each tool pane.
struct FrostedBackdropLook {
  QColor material;
  std::array<QColor, 3> linear;
  // Stops of the radial glow from the top trailing corner out to kGlowRadius; the last is clear.
  std::array<QColor, 3> glow;
  QPainter::CompositionMode glowBlend = QPainter::CompositionMode_SourceOver;
  static constexpr double kGlowRadius = 520;
};
FrostedBackdropLook frostedBackdropLook(bool dark);
void paintFrostedBackdrop(QPainter& painter, const QRectF& rect, bool dark);

// ---- Glass card: the background of a review card. `intensity` scales the tint's opacities;
// 0 leaves the card neutral.
struct GlassCardLook {
  QColor material;
  std::array<QColor, 3> fill;
  std::array<QColor, 3> stroke;
  static constexpr double kCornerRadius = 8;
};
GlassCardLook glassCardLook(const platform::Color& tint, double intensity, bool dark);
void paintGlassCard(QPainter& painter, const QRectF& rect, const platform::Color& tint, double intensity, bool dark);

// ---- Card accent: the tinted bar along a card's leading edge, `width` wide and the card's
// height. Cards paint it themselves, so clicks on it reach the card.
void paintCardAccent(QPainter& painter, const QRectF& card, const platform::Color& tint, double width, bool dark);

// ---- Type icon: the badge at the head of a card, a `side` square with the symbol in its tint.
// The glyph is 8 pixels up to a side of 16, 9 above.
int cardTypeIconGlyphSize(double side);
void paintCardTypeIcon(QPainter& painter, const QRectF& square, std::string_view symbol, const platform::Color& tint,
                       bool dark);

class WritingReviewCardTypeIcon final : public QWidget, public DarkAppearancePane {
 public:
  WritingReviewCardTypeIcon(std::string symbol, platform::Color tint, int side, QWidget* parent = nullptr);
  void setSymbol(std::string symbol);
  void setTint(platform::Color tint);
  const std::string& symbol() const { return symbol_; }
  const platform::Color& tint() const { return tint_; }
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  platform::Color tint_;
  int side_;
  bool dark_ = false;
};

// ---- Action button style: the small buttons on cards (apply, copy, look up...).
struct WritingReviewActionButtonStyle {
  bool primary = false;
  platform::Color tint;
  static constexpr double kCornerRadius = 7;
  static constexpr int kHorizontalPadding = 9;
  static constexpr int kVerticalPadding = 4;

  // The tint's fill opacity: 0.82 / 0.68 pressed for the primary variant, 0.07 / 0.12 otherwise.
  double fillOpacity(bool pressed) const;
  QColor fill(bool pressed, bool dark) const;
  QColor outline(bool dark) const;
  QColor foreground(bool dark) const;
  // The drop shadow's colour and blur radius (offset 1 down).
  QColor shadow(bool dark) const;
  double shadowRadius() const { return primary ? 3 : 1.5; }
  static QFont font();
};

// A card action button: its title (and symbol, when given) in the style above. Disabled, it
// draws at half opacity.
class WritingReviewActionButton final : public QAbstractButton, public DarkAppearancePane {
 public:
  WritingReviewActionButton(const QString& title, WritingReviewActionButtonStyle style, QWidget* parent = nullptr);
  void setSymbol(std::string symbol);
  const std::string& symbol() const { return symbol_; }
  void setStyle(WritingReviewActionButtonStyle style);
  const WritingReviewActionButtonStyle& buttonStyle() const { return style_; }
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WritingReviewActionButtonStyle style_;
  std::string symbol_;
  bool dark_ = false;
};

// A plain-text label in a review colour that follows the look: outside text (headings, excerpts,
// downloaded words) is never read as markup. One line cut at the end with an ellipsis unless told
// to wrap.
class ReviewLabel final : public QLabel, public DarkAppearancePane {
 public:
  enum class Tone { primary, secondary, tertiary, tint };
  ReviewLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);
  // 0: wrapped over as many lines as it needs; n: wrapped, at most n lines.
  void setWrapping(int maximumLines);
  // The whole text (the label shows it cut when one line is too narrow for it).
  void setFullText(const QString& text);
  const QString& fullText() const { return fullText_; }
  void setTone(Tone tone, double opacity = 1);
  void setTint(platform::Color tint, double opacity = 1);
  void setDarkAppearance(bool dark) override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshColor();
  void refreshText();

  QString fullText_;
  Tone tone_;
  double opacity_ = 1;
  platform::Color tint_;
  std::optional<int> wrapLines_;
  bool dark_ = false;
};

// A capsule (or a rounded rectangle of `radius`) filled with a colour at an opacity and, when
// asked, stroked; it lays its children out in a row inside its padding.
class ReviewChip final : public ReviewLookWidget {
 public:
  ReviewChip(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent = nullptr);
  void setFill(platform::Color color, double opacity);
  void setStroke(std::optional<platform::Color> color, double opacity = 0);
  // None: a capsule.
  void setRadius(std::optional<double> radius);
  double fillOpacity() const { return fillOpacity_; }
  QHBoxLayout* row() const { return row_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QHBoxLayout* row_;
  platform::Color fill_;
  double fillOpacity_ = 0;
  std::optional<platform::Color> stroke_;
  double strokeOpacity_ = 0;
  std::optional<double> radius_;
};

// A one-pixel hairline across its width.
class ReviewDivider final : public ReviewLookWidget {
 public:
  explicit ReviewDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Hands the look to every widget below `root` that follows it (a pane calls this from its own
// setDarkAppearance).
void followDarkAppearanceBelow(QWidget* root, bool dark);

// The review fonts: the system font at a pixel size and weight.
QFont reviewFont(double size, int weight = 400);
QFont reviewMonospacedFont(double size, int weight = 400);
inline constexpr int kMedium = 500;
inline constexpr int kSemibold = 600;
inline constexpr int kBold = 700;

// ---- template definitions

template <std::size_t N>
void fillGradient(QPainter& painter, const QPainterPath& shape, const QRectF& rect, const std::array<QColor, N>& stops,
                  bool horizontal) {
  QLinearGradient gradient(rect.topLeft(), horizontal ? rect.topRight() : rect.bottomRight());
  for (std::size_t i = 0; i < N; ++i) gradient.setColorAt(N > 1 ? double(i) / double(N - 1) : 0, stops[i]);
  painter.fillPath(shape, gradient);
}

template <std::size_t N>
void strokeGradient(QPainter& painter, const QPainterPath& shape, const QRectF& rect,
                    const std::array<QColor, N>& stops) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
  for (std::size_t i = 0; i < N; ++i) gradient.setColorAt(N > 1 ? double(i) / double(N - 1) : 0, stops[i]);
  painter.strokePath(shape, QPen(QBrush(gradient), 1));
}

}  // namespace wrenloft
