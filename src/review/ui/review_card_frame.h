#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include "model/editor_commands.h"
#include "platform/text/color.h"
#include "review/shared/review_card_looks.h"
#include "review/ui/review_card.h"
#include "review/ui/review_look.h"

class QAbstractButton;
class QBoxLayout;
class QVBoxLayout;

namespace wrenloft {

// The palette colour of a tint, and the label colour of an ink at an opacity.
platform::Color reviewTint(ReviewTint tint);
QColor reviewInkColor(ReviewInk ink, bool dark, double opacity = 1);

// A review card with a stack of content inside its padding. While it has a highlight it tells
// its owner when the pointer enters and leaves, and that it left when it goes away.
class ReviewCardFrame : public WritingReviewCard {
  Q_OBJECT
 public:
  struct Frame {
    ReviewTint tint = ReviewTint::teal;
    double intensity = 1;
    double accentWidth = 3;
    int paddingX = 8;
    int paddingY = 7;
    int spacing = 5;
  };

  explicit ReviewCardFrame(Frame frame, QWidget* parent = nullptr);
  ~ReviewCardFrame() override;

  QVBoxLayout* content() const { return content_; }

  // `onHoverChange` hears true on entering and false on leaving or going away, only while
  // `highlight` is present.
  void setHover(std::optional<WritingReviewHoverHighlight> highlight, std::function<void(bool)> onHoverChange);
  // As setHover, reporting whether or not there is a highlight.
  void setHoverAlways(std::function<void(bool)> onHoverChange);
  bool reportsHover() const { return reportsHover_; }
  // The pointer's arrival and departure, as the enter and leave events bring them.
  void pointerEntered();
  void pointerLeft();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QVBoxLayout* content_;
  bool reportsHover_ = false;
  std::function<void(bool)> onHoverChange_;
};

// How a text of the panes is set. Text is always plain: document text never becomes markup.
struct ReviewTextStyle {
  double size = 11;
  int weight = 400;
  ReviewLabel::Tone tone = ReviewLabel::Tone::primary;
  double opacity = 1;
  // None: one line cut with an ellipsis; 0: wrapped to its full height; n: at most n lines.
  std::optional<int> lines = 0;
  bool monospaced = false;
  std::optional<ReviewTint> tint;  // draws in the tint instead of the tone
  // One-line styles: how far a line too long for its room shrinks before it is cut.
  double smallestScale = 1;
};
// Wrapped styles give a ReviewLabel; one-line styles a ReviewLineLabel.
QLabel* makeReviewText(const QString& text, const ReviewTextStyle& style, QWidget* parent = nullptr);

// One line of plain text cut with an ellipsis where it is too long. The cut is worked out when
// the line is drawn, so a card that is built but never shown measures none of its lines.
class ReviewLineLabel final : public QLabel, public DarkAppearancePane {
  Q_OBJECT
 public:
  ReviewLineLabel(const QString& text, const QFont& font, const ReviewTextStyle& style, QWidget* parent = nullptr);
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // How the line is drawn in its present width: the scale it is shrunk to and the text left
  // after the cut.
  double shownScale() const;
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshColor();

  ReviewTextStyle style_;
  bool dark_ = false;
};

// A capsule holding a short text in `textTint` (or the secondary tone), filled with `fill` at
// `fillOpacity`.
ReviewChip* makeCapsuleBadge(const QString& text, std::optional<ReviewTint> textTint, const platform::Color& fill,
                             double fillOpacity, double size, int paddingX, int paddingY, QWidget* parent = nullptr);
// The same capsule around one line in `style` (its `lines` is ignored).
ReviewChip* makeCapsuleBadge(const QString& text, ReviewTextStyle style, const platform::Color& fill,
                             double fillOpacity, int paddingX, int paddingY, QWidget* parent = nullptr);
WritingReviewCardTypeIcon* makeCardTypeIcon(std::u16string_view symbol, ReviewTint tint, int size,
                                            QWidget* parent = nullptr);
WritingReviewActionButton* makeReviewActionButton(const QString& title, bool primary, ReviewTint tint,
                                                  QWidget* parent = nullptr);
// A system symbol drawn `size` pixels square in the primary or secondary colour, or in a tint.
class WritingReviewSymbolView final : public ReviewLookWidget {
 public:
  WritingReviewSymbolView(std::string symbol, int size, bool secondary = true, QWidget* parent = nullptr);
  const std::string& symbol() const { return symbol_; }
  void setTint(platform::Color tint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  int size_;
  bool secondary_;
  std::optional<platform::Color> tint_;
};

// A button that draws nothing of its own: its children (laid out in it) are its face, and
// clicks anywhere on it reach it.
class ReviewPlainButton final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ReviewPlainButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A row without margins.
QBoxLayout* makeRow(int spacing);

}  // namespace wrenloft
