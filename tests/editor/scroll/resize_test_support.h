#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/scroll/scroll_test_support.h"

// The resize and scroll-event tests' editor: the real scroll service over the headless text
// system, a styling double that records what the scroll code asks of it, and the editor's
// hooks recorded with the time they were called.
namespace wrenloft::testing {

class RecordingScrollStyling final : public EditorStylingService {
 public:
  struct Pass {
    LatencyStylePassScope scope;
    platform::Seconds delay;
  };
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<platform::Range16>,
                                   LatencyStylePassScope scope, bool, bool, platform::Seconds delay) override {
    passes.push_back({scope, delay});
  }
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) override {}
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, platform::Range16, std::u16string_view) override {}
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16,
                                         std::u16string_view reason) override {
    feedback.emplace_back(reason);
  }
  void scheduleAmbientScrollOverlayRefresh(WrenloftTextEditor::Coordinator&) override { ++ambientRefreshes; }

  std::vector<Pass> passes;
  std::vector<std::u16string> feedback;
  int ambientRefreshes = 0;
};

// A shown window 400 points high over prose of 23-unit lines, 16 points each (line k at 16 k),
// with the stored position restored, so that scroll events are handled.
struct ResizeFixture : ScrollFixture {
  explicit ResizeFixture(size_t length = 20'000,
                         std::shared_ptr<RecordingScrollStyling> recorder = std::make_shared<RecordingScrollStyling>())
      : ScrollFixture(linesOfProse(length), recorder), styling(std::move(recorder)) {
    value.onScrollFractionChange = [this](double f) { published.push_back({now(), f}); };
    value.onLiveViewportProgressChange = [this](double p, std::optional<std::u16string>) { progress.push_back(p); };
    value.markLatencyScroll = [this](double f, std::optional<std::u16string> visible, std::optional<int64_t>,
                                     std::optional<std::u16string>, bool) {
      telemetry.push_back({f, visible.value_or(u"nil")});
    };
    value.recordResizeRestoreEvent = [this](std::u16string line) { resizeEvents.push_back({now(), std::move(line)}); };
    c().adoptEditorValue(value);
    showWindow();
    c().hasRestoredScrollPosition = true;
  }
  // The UTF-16 location of the start of line `k`.
  static int64_t line(int64_t k) { return k * 23; }
  // Puts line `k`'s top `offset` points below the visible top.
  void scrollLineTo(int64_t k, double offset) { surface.clip.setBoundsOrigin({0, 16.0 * k - offset}); }
  // The resize events whose text begins with `prefix`, with their times.
  std::vector<platform::Seconds> eventTimes(std::u16string_view prefix) const {
    std::vector<platform::Seconds> times;
    for (const auto& [t, line] : resizeEvents) {
      if (line.starts_with(prefix)) times.push_back(t);
    }
    return times;
  }
  int eventCount(std::u16string_view part) const {
    int n = 0;
    for (const auto& event : resizeEvents) n += event.second.find(part) != std::u16string::npos;
    return n;
  }

  std::shared_ptr<RecordingScrollStyling> styling;
  std::vector<std::pair<platform::Seconds, double>> published;
  std::vector<double> progress;
  std::vector<std::pair<double, std::u16string>> telemetry;
  std::vector<std::pair<platform::Seconds, std::u16string>> resizeEvents;
};

// The same with the whole text laid out, as painting leaves the lines in view.
struct LaidOutResizeFixture : ResizeFixture {
  explicit LaidOutResizeFixture(size_t length = 20'000) : ResizeFixture(length) {
    surface.layoutManager().ensureLayoutForContainer();
    fitDocumentToLayout();
  }
  double top() const { return surface.clip.bounds().minY(); }
  double maxY() const { return surface.clip.documentSize().height - surface.clip.bounds().height(); }
};

}  // namespace wrenloft::testing
