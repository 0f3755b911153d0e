/*
 * Moves a clip view to a requested fraction of its scrollable height. Each request raises the
 * generation and queues an apply with two follow-ups, and an apply whose generation is no longer
 * current does nothing. Applying also attaches the bounds observer, which notes the time of
 * scrolls made by hand, and that time holds later applies back for a while. Nothing moves until a
 * scroll target has been set.
 */
#include "ui/preview_scroll_synchronizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace wrenloft {

namespace {

// A document 1000 high in a clip 400 high can scroll 600; one shorter than the clip gives 0 rather
// than a negative range.
double scrollableHeight(const platform::ClipView& clip) {
  return std::max(0.0, clip.documentSize().height - clip.bounds().height());
}

std::string fixed(double value, int precision) { return previewDiagnosticNumber(value, precision); }

}  // namespace

std::string previewDiagnosticNumber(double value, int precision) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  return std::string(buffer, result.ptr);
}

PreviewScrollSynchronizer::PreviewScrollSynchronizer(platform::MainQueue& queue, const platform::Clock& clock)
    : queue_(queue), clock_(clock) {}

// Queued callbacks hold `this`, so the flag must be cleared for them to stop. An observed clip
// view must still exist here, because the observer is removed from it.
PreviewScrollSynchronizer::~PreviewScrollSynchronizer() {
  *alive_ = false;
  if (observedClipView_) observedClipView_->removeBoundsObserver(observerId_);
}

void PreviewScrollSynchronizer::setScrollTarget(platform::ClipView* clipView, UserScrollingProbe isUserScrolling,
                                                std::function<void()> reflectScrolledClipView) {
  target_ = clipView;
  isUserScrolling_ = std::move(isUserScrolling);
  reflect_ = std::move(reflectScrolledClipView);
}

void PreviewScrollSynchronizer::request(double viewportProgress, Recorder record) {
  // NaN would pass through the clamp, so a value that is not finite becomes 0, the top.
  const double fraction = std::isfinite(viewportProgress) ? std::clamp(viewportProgress, 0.0, 1.0) : 0.0;
  record_ = std::move(record);
  const int generation = ++generation_;
  std::weak_ptr<bool> alive = alive_;
  queue_.post([this, alive, generation, fraction] {
    if (alive.expired() || !*alive.lock()) return;
    apply(generation, fraction);
    // Each apply measures the document anew. At fraction 0.5 a scrollable height of 600 gives 300,
    // and if it has grown to 1200 by a follow-up, that one moves to 600.
    for (double delay : {kFirstFollowUp, kSecondFollowUp}) {
      queue_.postAfter(delay, [this, alive, generation, fraction] {
        if (alive.expired() || !*alive.lock()) return;
        apply(generation, fraction);
      });
    }
  });
}

void PreviewScrollSynchronizer::dismantle() { ++generation_; }

void PreviewScrollSynchronizer::apply(int generation, double fraction) {
  if (generation != generation_ || target_ == nullptr) return;
  platform::ClipView& clip = *target_;
  observe(&clip);
  if (clock_.now() - lastPreviewUserScrollAt_ < kUserScrollingHold) {
    record("preview ignored update because user is scrolling preview fraction=" + fixed(fraction, 5));
    return;
  }
  const double maxY = scrollableHeight(clip);
  if (maxY <= 0) return;
  const double target = fraction * maxY;
  const double before = clip.bounds().y();
  if (std::abs(before - target) <= kMinimumMove) return;
  // The flag silences the observer during the move itself, the timestamp silences notices that
  // arrive just after it. Otherwise the move could pass for the writer's scroll and block the
  // follow-ups.
  isApplyingProgrammaticScroll_ = true;
  lastProgrammaticScrollAt_ = clock_.now();
  clip.setBoundsOrigin({clip.bounds().x(), target});
  if (reflect_) reflect_();
  isApplyingProgrammaticScroll_ = false;
  record("preview applied scroll fraction=" + fixed(fraction, 5) + " targetY=" + fixed(target, 1) +
         " actualY=" + fixed(clip.bounds().y(), 1) + " beforeY=" + fixed(before, 1) + " maxY=" + fixed(maxY, 1) +
         " note=preview-only");
}

void PreviewScrollSynchronizer::observe(platform::ClipView* clipView) {
  if (clipView == observedClipView_) return;
  if (observedClipView_) observedClipView_->removeBoundsObserver(observerId_);
  observedClipView_ = clipView;
  observerId_ = clipView->addBoundsObserver([this](const platform::ClipView& clip) { boundsDidChange(clip); });
}

void PreviewScrollSynchronizer::boundsDidChange(const platform::ClipView& clip) {
  if (isApplyingProgrammaticScroll_) return;
  if (clock_.now() - lastProgrammaticScrollAt_ <= kEchoWindow) return;
  // Without a probe no scroll counts as the writer's.
  if (!isUserScrolling_ || !isUserScrolling_()) return;
  lastPreviewUserScrollAt_ = clock_.now();
  record("preview user scroll observed visibleY=" + fixed(clip.bounds().y(), 1) + " maxY=" +
         fixed(scrollableHeight(clip), 1));
}

void PreviewScrollSynchronizer::record(const std::string& line) const {
  if (record_) record_(line);
}

}  // namespace wrenloft
