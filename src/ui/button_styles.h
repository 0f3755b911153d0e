#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>

#include "platform/text/color.h"

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace wrenloft {

// The colours one styled button paints in a given state. Background none: nothing is painted.
struct ButtonLook {
  platform::Color foreground;
  std::optional<platform::Color> background;
  std::optional<platform::Color> border;
  bool operator==(const ButtonLook&) const = default;
};

// The system's primary label colour for an appearance.
platform::Color primaryLabelColor();
// A colour as Qt paints it in the light or dark look.
QColor toQColor(const platform::Color& color, bool dark);

// Square symbol buttons of the bars: 26 × 26, accent while active or pressed, paper behind
// (90 % active, which wins over 80 % pressed).
struct BottomBarIconButtonStyle {
  static constexpr int kSide = 26;
  static constexpr double kCornerRadius = 6;
  bool isActive = false;
  ButtonLook look(bool pressed) const;
  static QFont font();
};

// Text buttons of the bars: 7 points each side, 26 high, paper at 80 % while pressed.
struct BottomBarTextButtonStyle {
  static constexpr int kHorizontalPadding = 7;
  static constexpr int kHeight = 26;
  static constexpr double kCornerRadius = 6;
  ButtonLook look(bool pressed) const;
  QSize sizeFor(const QString& text, const QFont& font) const;
};

// Rounded buttons of panes, popovers, settings and sheets: paper (75 % pressed) with a 1-point
// hairline border.
struct WrenGlassButtonStyle {
  static constexpr double kCornerRadius = 8;
  bool compact = false;
  ButtonLook look(bool pressed) const;
  QFont font() const;
  int horizontalPadding() const { return compact ? 10 : 12; }
  int verticalPadding() const { return compact ? 6 : 8; }
  // The label's width plus the padding by the font's line height plus the padding.
  QSize sizeFor(const QString& text) const;
};

// The quick-capture panel's Send button: white label on an accent gradient while enabled, a
// faint grey one while there is nothing to send. `look` gives the gradient's top as background.
// Pressing shrinks it a little and brings its accent shadow in; both changes ease out.
struct GlassSendButtonStyle {
  static constexpr double kCornerRadius = 13;
  static constexpr int kHorizontalPadding = 22;
  static constexpr int kHeight = 34;
  static constexpr double kPressedScale = 0.985;
  static constexpr int kAnimationMs = 120;
  bool isEnabled = true;
  ButtonLook look(bool pressed) const;
  // The gradient's bottom colour.
  platform::Color fillBottom(bool pressed) const;
  // The white along the top edge.
  double highlightAlpha() const { return isEnabled ? 0.25 : 0.08; }
  // The accent shadow below: none while disabled.
  struct Shadow {
    double alpha, radius, offsetY;
  };
  Shadow shadow(bool pressed) const;
  static QFont font();
};

// One segment of the quick-capture destination switch: white on an accent gradient when it is
// the selected destination, the primary label at 82 % on nothing otherwise.
struct GlassDestinationSegmentStyle {
  static constexpr double kCornerRadius = 13;
  bool isSelected = false;
  ButtonLook look() const;
  static platform::Color fillBottom();
  static QFont font();
};

namespace platform {
class Icons;
}

// The symbol images of the bars, drawn from the desktop theme or the application's bundle.
const platform::Icons& barIcons();

// A button painting one of the styles above; `isDark` decides how dynamic colours resolve. A
// button with a symbol draws it in the label's colour, before its text when it has one. A
// disabled button is drawn faded (the Send style has its own disabled look).
class StyledButton : public QAbstractButton {
 public:
  enum class Kind { icon, text, glass, send, destinationSegment };
  static constexpr int kSymbolSide = 14;
  static constexpr int kSymbolSpacing = 5;

  StyledButton(Kind kind, const QString& text, QWidget* parent = nullptr);
  ~StyledButton() override;

  void setActive(bool active);
  void setCompact(bool compact);
  void setDark(bool dark);
  // The symbol by its view name ("magnifyingglass"); empty: text only.
  void setSymbol(const std::string& symbol);
  const std::string& symbol() const { return symbol_; }
  bool isActive() const { return active_; }
  QSize sizeHint() const override;
  // The size it would take showing `text` (a text button's title) with its symbol.
  QSize sizeHintFor(const QString& text) const;
  // The state the look rests in once its animation ends (the Send style eases between states).
  ButtonLook currentLook() const;
  // Send only: how far the press (x, 0 to 1) and the enabled state (y) have come.
  QPointF shownState() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct AccentFill {
    QColor top, bottom, highlight;
    std::optional<QColor> border;
    double highlightHeight;
  };
  void paintAccentFill(QPainter& painter, const AccentFill& fill, double radius);
  void paintSend(QPainter& painter);
  void moveSendTowardsState();
  void showSendState(QPointF state);
  void updateShadow();

  Kind kind_;
  std::string symbol_;
  bool active_ = false;
  bool compact_ = false;
  bool dark_ = false;
  QPointF shown_{0, 1};
  QVariantAnimation* motion_ = nullptr;
  QGraphicsDropShadowEffect* shadow_ = nullptr;
};

}  // namespace wrenloft
