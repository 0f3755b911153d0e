#pragma once

#include <optional>

#include <QWidget>

#include "platform/text/color.h"
#include "ui/dark_appearance_pane.h"

namespace wrenloft {

// A review card: the glass background in its tint, an optional flat fill and inner border over
// it, and the accent bar at its leading edge. Subclasses lay their content out inside it; the
// accent is painted, so clicks anywhere on the card reach the card. The look reaches every
// widget inside the card that follows it.
class WritingReviewCard : public QWidget, public DarkAppearancePane {
 public:
  struct Look {
    platform::Color tint;
    // The tint's share of the glass (0 neutral ... 1).
    double intensity = 0.72;
    // A flat fill over the glass: a colour at an opacity.
    std::optional<platform::Color> fill;
    double fillOpacity = 0;
    // The inner border in the tint at this opacity; none: the glass outline alone.
    std::optional<double> borderOpacity;
    double accentWidth = 3;
    bool operator==(const Look&) const = default;
  };

  explicit WritingReviewCard(QWidget* parent = nullptr);
  void setLook(const Look& look);
  const Look& look() const { return look_; }
  bool isDark() const { return dark_; }
  void setDarkAppearance(bool dark) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  bool dark_ = false;
};

}  // namespace wrenloft
