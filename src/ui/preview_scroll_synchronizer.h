#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/text/clip_view.h"

namespace wrenloft {

// A number in the preview's diagnostic lines: fixed decimals, no locale.
std::string previewDiagnosticNumber(double value, int precision);

// Keeps the Markdown preview scrolled to the fraction of the text the editor shows. Works on the
// preview's clip view alone (an origin to set, a bounds observer to learn of scrolls), steps
// aside while the writer scrolls the preview by hand, ignores the echo of its own scrolls and
// drops applies a newer request has replaced. Each decision is one diagnostic line.
class PreviewScrollSynchronizer {
 public:
  using Recorder = std::function<void(const std::string&)>;
  // Answers whether the event being handled is the writer working in the preview.
  using UserScrollingProbe = std::function<bool()>;

  static constexpr double kUserScrollingHold = 0.6;
  static constexpr double kEchoWindow = 0.08;
  static constexpr double kFirstFollowUp = 0.08;
  static constexpr double kSecondFollowUp = 0.24;
  static constexpr double kMinimumMove = 1;

  PreviewScrollSynchronizer(platform::MainQueue& queue, const platform::Clock& clock);
  ~PreviewScrollSynchronizer();
  PreviewScrollSynchronizer(const PreviewScrollSynchronizer&) = delete;
  PreviewScrollSynchronizer& operator=(const PreviewScrollSynchronizer&) = delete;

  // The clip view of the preview's scroll view (none: nothing to scroll), how to ask about the
  // current event, and what makes the scroll bar follow a programmatic move.
  void setScrollTarget(platform::ClipView* clipView, UserScrollingProbe isUserScrolling,
                       std::function<void()> reflectScrolledClipView = {});

  // A new position to show: applied on the next turn and again 0.08 s and 0.24 s later.
  void request(double viewportProgress, Recorder record);
  // The preview is going away: pending applies do nothing.
  void dismantle();

  int requestGeneration() const { return generation_; }

 private:
  void apply(int generation, double fraction);
  void observe(platform::ClipView* clipView);
  void boundsDidChange(const platform::ClipView& clipView);
  void record(const std::string& line) const;

  platform::MainQueue& queue_;
  const platform::Clock& clock_;
  Recorder record_;
  bool isApplyingProgrammaticScroll_ = false;
  double lastProgrammaticScrollAt_ = 0;
  int generation_ = 0;
  platform::ClipView* target_ = nullptr;
  platform::ClipView* observedClipView_ = nullptr;
  int observerId_ = 0;
  double lastPreviewUserScrollAt_ = 0;
  UserScrollingProbe isUserScrolling_;
  std::function<void()> reflect_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wrenloft
