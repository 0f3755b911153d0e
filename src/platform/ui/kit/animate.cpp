/*
 * Turns elapsed clock time into progress and steps values along it. Each frame asks the spec for
 * the progress at the current time, so late frames skip ahead instead of slowing the animation.
 * AnimatedValue owns one Animation at a time and maps its progress onto a range.
 */
#include "platform/ui/kit/animate.h"

#include <algorithm>
#include <cmath>

namespace wrenloft::platform {

double easedFraction(AnimationCurve curve, double t) {
  // clamp would let a NaN through, so it is first turned into the end of the curve.
  t = std::clamp(std::isnan(t) ? 1.0 : t, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::linear:
      return t;
    case AnimationCurve::easeIn:
      return t * t;
    case AnimationCurve::easeOut:
      return 1 - (1 - t) * (1 - t);
    case AnimationCurve::easeInOut:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

double AnimationSpec::progressAt(Seconds elapsed) const {
  const int passes = std::max(1, repeatCount);
  if (duration <= 0 || elapsed >= duration * passes) {
    // Where the last pass ends: backwards passes end at the start.
    return autoreverses && passes % 2 == 0 ? 0.0 : 1.0;
  }
  const Seconds clamped = std::max<Seconds>(0, elapsed);
  const int pass = static_cast<int>(clamped / duration);
  const double t = (clamped - pass * duration) / duration;
  const double eased = easedFraction(curve, t);
  // With two autoreversing easeInOut passes of 0.2 s, 0.25 s is pass 1 at t = 0.25: eased 0.125,
  // returned 0.875.
  return autoreverses && pass % 2 == 1 ? 1 - eased : eased;
}

Animation::Animation(MainQueue& queue, AnimationSpec spec, std::function<void(double)> step,
                     std::function<void()> finished)
    : queue_(queue), spec_(spec), step_(std::move(step)), finished_(std::move(finished)) {}

// The repeating frame captures `this`, so it must be cancelled here.
Animation::~Animation() { stop(); }

void Animation::start() {
  stop();
  startedAt_ = queue_.clock().now();
  frames_ = queue_.repeating(kFrameInterval, [this] { frame(); });
  if (step_) step_(spec_.progressAt(0));
}

void Animation::stop() {
  if (frames_) frames_->cancel();
  frames_.reset();
}

void Animation::frame() {
  const Seconds elapsed = queue_.clock().now() - startedAt_;
  const bool done = elapsed >= spec_.totalDuration();
  if (step_) step_(spec_.progressAt(elapsed));
  if (!done) return;
  stop();
  // The last thing it does: `finished` may destroy this animation.
  if (finished_) finished_();
}

AnimatedValue::AnimatedValue(MainQueue& queue, double initial, std::function<void(double)> changed)
    : queue_(queue), value_(initial), target_(initial), changed_(std::move(changed)) {}

void AnimatedValue::animateTo(double target, AnimationSpec spec) {
  const double from = value_;
  target_ = target;
  animation_ = std::make_unique<Animation>(queue_, spec, [this, from, target](double progress) {
    value_ = from + (target - from) * progress;
    if (changed_) changed_(value_);
  });
  animation_->start();
}

void AnimatedValue::setImmediately(double value) {
  // Dropped first, so no later frame overwrites the value.
  animation_.reset();
  value_ = target_ = value;
  if (changed_) changed_(value_);
}

}  // namespace wrenloft::platform
