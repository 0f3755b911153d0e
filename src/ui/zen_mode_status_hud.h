#pragma once

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include "ui/bottom_bar_services.h"
#include "ui/writer_surface.h"

namespace wrenloft {

class WritingStatsControl;
class WritingTimerControl;
class WrenloftStore;

// The translucent capsule that stands in for the bottom bar in zen mode: a way out of zen mode,
// the writing timer and the word count, both compact and separate from the bar's own.
class ZenModeStatusHUD final : public QWidget {
 public:
  static constexpr double kOpacity = 0.82;
  static constexpr int kRowFontSize = 11;
  static constexpr double kRowInkOpacity = 0.72;

  ZenModeStatusHUD(WrenloftStore& store, BottomBarServices services, QWidget* parent = nullptr);

  void setDarkAppearance(bool dark);
  // While it comes in or goes, the display fades: `fraction` of its usual opacity.
  void setTransitionOpacity(double fraction);
  double drawnOpacity() const;

  QAbstractButton& exitButton() const { return *exit_; }
  WritingTimerControl& timer() const { return *timer_; }
  WritingStatsControl& statistics() const { return *stats_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WrenloftStore& store_;
  BottomBarServices services_;
  QAbstractButton* exit_ = nullptr;
  WritingTimerControl* timer_ = nullptr;
  WritingStatsControl* stats_ = nullptr;
  QGraphicsOpacityEffect* fade_ = nullptr;
  bool dark_ = false;
};

// The writer surface's zen-display slot; `services` must outlive every display it makes.
WriterSurface::PaneFactory makeZenStatusFactory(BottomBarServices services);

}  // namespace wrenloft
