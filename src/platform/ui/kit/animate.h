#pragma once

#include <functional>
#include <memory>

#include "platform/core/main_queue.h"
#include "platform/core/work_item.h"

namespace wrenloft::platform {

// Timing curves of the view animations.
enum class AnimationCurve { linear, easeIn, easeOut, easeInOut };

// The eased fraction of a curve at `t` (0...1, clamped).
double easedFraction(AnimationCurve curve, double t);

// How one animation runs: `duration` seconds per pass on `curve`, `repeatCount` passes, every
// second pass backwards when it autoreverses.
struct AnimationSpec {
  Seconds duration = 0.2;
  AnimationCurve curve = AnimationCurve::easeInOut;
  int repeatCount = 1;
  bool autoreverses = false;

  // The progress (0 at the start value, 1 at the end value) `elapsed` seconds after the start;
  // past the last pass, where the last pass ended.
  double progressAt(Seconds elapsed) const;
  Seconds totalDuration() const { return duration * (repeatCount < 1 ? 1 : repeatCount); }
};

// One animated value, stepped on the main queue's clock about sixty times a second, so tests
// drive it with the manual clock and queue. `step` receives the progress; `finished` runs after
// the last step. Stopping or destroying the animation stops its steps.
class Animation {
 public:
  static constexpr Seconds kFrameInterval = 1.0 / 60;

  Animation(MainQueue& queue, AnimationSpec spec, std::function<void(double progress)> step,
            std::function<void()> finished = nullptr);
  ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Starts from the beginning (again), stepping once at once.
  void start();
  void stop();
  bool isRunning() const { return frames_ != nullptr; }

 private:
  void frame();

  MainQueue& queue_;
  AnimationSpec spec_;
  std::function<void(double)> step_;
  std::function<void()> finished_;
  Seconds startedAt_ = 0;
  WorkItemHandle frames_;
};

// A value that moves to each new target over an animation, from wherever it stands.
class AnimatedValue {
 public:
  AnimatedValue(MainQueue& queue, double initial, std::function<void(double)> changed);

  void animateTo(double target, AnimationSpec spec);
  void setImmediately(double value);
  double value() const { return value_; }
  double target() const { return target_; }

 private:
  MainQueue& queue_;
  double value_;
  double target_;
  std::function<void(double)> changed_;
  std::unique_ptr<Animation> animation_;
};

}  // namespace wrenloft::platform
