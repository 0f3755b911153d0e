#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QColor>

#include "platform/core/main_queue.h"
#include "platform/ui/kit/animate.h"
#include "ui/store_view_refresh.h"

class QPainter;

namespace wrenloft {

namespace platform {
class Popover;
}

class WrenloftStore;

// The writing timer of the bottom bar and the zen-mode display: the session's elapsed time with
// a play or pause glyph and, while the alarm is on, a pill with the time left. When the
// countdown runs out the pill swings a bell and reads "Done" for 4.5 seconds, then stays a green
// "Done". Pressing it opens the timer popover. All timekeeping is the store's; the control
// redraws on the store's tick and on nothing else.
class WritingTimerControl final : public QAbstractButton {
 public:
  static constexpr platform::Seconds kCompletionShownFor = 4.5;
  // The completion pill's way in, and its way out to the green "Done".
  static constexpr platform::AnimationSpec kCompletionEnter{0.14, platform::AnimationCurve::easeOut};
  static constexpr platform::AnimationSpec kCompletionLeave{0.2, platform::AnimationCurve::easeInOut};

  WritingTimerControl(WrenloftStore& store, platform::MainQueue& queue, std::vector<std::int64_t> presets,
                      QWidget* parent = nullptr);
  ~WritingTimerControl() override;

  void setCompact(bool compact);
  bool isCompact() const { return compact_; }
  // How strongly the elapsed time is inked at rest: the zen capsule's row dims its plain text.
  void setTimeInkOpacity(double opacity);
  double timeInkOpacity() const { return timeInkOpacity_; }
  void setDarkAppearance(bool dark);

  // What it shows now.
  QString elapsedText() const { return elapsed_; }
  const char* playSymbol() const { return running_ ? "pause.fill" : "play.fill"; }
  bool showsCompletionPill() const { return showsCompletion_; }
  // The completion pill on its way out: its opacity, falling from 1 to 0 while it shrinks
  // towards 96 % over the arriving pill; 0 once it is gone.
  double leavingCompletionOpacity() const { return completionLeave_.value(); }
  // The opacity of the pill the badge shows now (it fades in as it arrives).
  double pillOpacity() const { return pillOpacity_.value(); }
  // The pill's text and colour; none without a pill.
  std::optional<QString> badgeText() const;
  QColor badgeColor() const;

  platform::Popover& popover() const { return *popover_; }
  int evaluations() const { return refresh_->evaluations(); }
  // Reads the store again now.
  void evaluateNow() { refresh_->evaluateNow(); }

  // The width its content needs in the compact or the full form.
  int widthFor(bool compact) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Pill;
  struct Metrics;
  void evaluate();
  void startCompletion();
  void endCompletion();
  Metrics metrics() const;
  Metrics metrics(bool compact) const;
  Pill pill(bool completion, bool compact) const;
  void drawPill(QPainter& painter, const Pill& pill, double x, double opacity) const;

  WrenloftStore& store_;
  platform::MainQueue& queue_;
  std::vector<std::int64_t> presets_;
  platform::Popover* popover_ = nullptr;
  bool compact_ = false;
  bool dark_ = false;
  double timeInkOpacity_ = 1;
  // What the store said at the last evaluation.
  QString elapsed_ = QStringLiteral("00:00");
  bool running_ = false;
  bool countdownEnabled_ = false;
  std::int64_t remaining_ = 0;
  std::optional<std::int64_t> watchedRemaining_;
  // The completion pill and the bell's swing.
  bool showsCompletion_ = false;
  bool completionPhase_ = false;
  platform::AnimatedValue bellAngle_;
  platform::AnimatedValue bellScale_;
  platform::AnimatedValue pillOpacity_;
  platform::AnimatedValue completionLeave_;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
