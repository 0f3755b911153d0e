/*
 * Checks what happens when scrolling stops: after 0.55 s without activity the coordinator leaves
 * its scrolling state, forgets its softly styled ranges and refreshes the styling once. The tests
 * report activity through noteEditorActivity and move the manual queue's clock to just before and
 * just after the due time. Depending on text length, a debug switch and the launch lock, the
 * refresh is a visible style pass, a request for temporary feedback or neither. The fixture
 * records passes with their times, and its styling service records the feedback reasons.
 */
#include "editor/scroll/scroll_settled.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scroll_test_support.h"

namespace wrenloft::testing {
namespace {

// The styling as the refresh sees it: which temporary feedback it asked for.
class FeedbackRecordingStyling final : public EditorStylingService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<platform::Range16>,
                                   LatencyStylePassScope, bool, bool, platform::Seconds) override {}
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) override {}
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, platform::Range16, std::u16string_view) override {}
  // The one call that leaves a trace. The other methods do nothing, so the list holds feedback
  // requests alone.
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16,
                                         std::u16string_view reason) override {
    feedback.emplace_back(reason);
  }
  std::vector<std::u16string> feedback;
};

// Made before the scroll fixture, which hands it to the coordinator.
struct RecordingStylingHolder {
  std::shared_ptr<FeedbackRecordingStyling> styling = std::make_shared<FeedbackRecordingStyling>();
};

// The order of the bases matters: they are built from left to right, so the styling exists when it
// is passed to ScrollFixture. The other way round, an unbuilt pointer would be read.
struct SettleFixture : RecordingStylingHolder, ScrollFixture {
  explicit SettleFixture(int64_t textLength) : ScrollFixture(linesOfProse(2'000), styling) {
    showWindow(300);
    coordinator->trackedClipView = &surface.clip;
    // The length is set apart from the text, which stays at 2,000 units, so cases of 200,000 units
    // need no such text.
    coordinator->lastKnownTextLength = textLength;
    // Each pass must cover the visible part and name no range; a pass of another kind fails the
    // test that caused it.
    coordinator->styleHandler = [this](std::optional<platform::Range16> range, LatencyStylePassScope scope) {
      EXPECT_FALSE(range.has_value());
      EXPECT_EQ(scope, LatencyStylePassScope::visible);
      passes.push_back(now());
    };
    // A softly styled range the settle must forget.
    coordinator->scrollSoftStyledRangeRecords.push_back({{0, 100}, coordinator->styleGeneration});
  }
  // The test that closes the editor has already dropped the coordinator, hence the check.
  // Detaching here happens while passes, which the style handler writes to, still exists.
  ~SettleFixture() {
    if (coordinator) coordinator->attach(nullptr);
  }
  // Both signs are needed: the scrolling flag is down and the soft range added in the constructor
  // is gone.
  bool settled() const {
    return !coordinator->isActivelyScrolling && coordinator->scrollSoftStyledRangeRecords.empty();
  }

  std::vector<platform::Seconds> passes;
};

// Steps come every 0.3 s, less than the 0.55 s of quiet needed, so no settle falls between them.
// The last is 4.8 s after the start, which puts the one pass at 5.35 s; the long run after it
// shows that no second pass follows.
TEST(ScrollSettled, SettlesOnceAfterTheLastScrollStep) {
  SettleFixture f(1'000);
  const platform::Seconds start = f.now();
  platform::Seconds last = start;
  for (int i = 0; i * 0.3 <= 5.0; ++i) {
    last = start + i * 0.3;
    f.queue.runUntil(last);
    f.coordinator->noteEditorActivity(u"scroll");
    EXPECT_TRUE(f.coordinator->isActivelyScrolling);
  }
  f.queue.runUntil(last + 0.549);
  EXPECT_TRUE(f.passes.empty());
  EXPECT_FALSE(f.settled());
  f.queue.runUntil(last + 10);
  ASSERT_EQ(f.passes.size(), 1u);
  EXPECT_NEAR(f.passes[0], last + 0.55, 1e-9);
  EXPECT_NEAR(f.coordinator->lastScrollSettledAt, last + 0.55, 1e-9);
  EXPECT_TRUE(f.settled());
}

// The refresh due at 0.55 s finds activity from 0.5 s and only 0.05 s of quiet. It has to wait for
// the missing 0.5 s, so the pass comes at 0.5 + 0.55 = 1.05 s.
TEST(ScrollSettled, OtherActivityReArmsForTheQuietStillMissing) {
  SettleFixture f(1'000);
  const platform::Seconds start = f.now();
  f.coordinator->noteEditorActivity(u"scroll");
  f.queue.runUntil(start + 0.5);
  f.coordinator->noteEditorActivity(u"selectionChanged");
  f.queue.runUntil(start + 0.55);
  EXPECT_FALSE(f.settled()) << "0.05 s of quiet is not enough";
  f.queue.runUntil(start + 1.049);
  EXPECT_TRUE(f.passes.empty());
  f.queue.runUntil(start + 5);
  ASSERT_EQ(f.passes.size(), 1u);
  EXPECT_NEAR(f.passes[0], start + 1.05, 1e-9);
}

// The limit lies between 199,999 and 200,000 units. A style pass and feedback exclude each other,
// and the scrolling state ends in every case, even when the gate refuses both.
TEST(ScrollSettled, ShortTextsGetAVisiblePassLongOnesFeedback) {
  struct Case {
    const char* name;
    int64_t length;
    bool debugSwitch;
    bool gateRefuses;
    bool expectPass;
    bool expectFeedback;
  };
  const std::vector<Case> cases = {
      {"199,999 units: one visible pass", 199'999, false, false, true, false},
      {"200,000 units: one feedback", 200'000, false, false, false, true},
      {"the debug switch: feedback for a short text", 1'000, true, false, false, true},
      {"a refused gate still settles, with no pass", 1'000, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettleFixture f(c.length);
    f.coordinator->isDebugDisableFullStylePassWhileTyping = c.debugSwitch;
    // The launch restore's lock holds the view: the geometry is not trusted yet.
    if (c.gateRefuses) f.coordinator->launchRestoreLockUntil = f.now() + 100;
    f.coordinator->noteEditorActivity(u"scroll");
    f.queue.advance(1);
    EXPECT_TRUE(f.settled());
    EXPECT_EQ(f.passes.size(), c.expectPass ? 1u : 0u);
    EXPECT_EQ(f.styling->feedback, c.expectFeedback ? std::vector<std::u16string>{u"scrollSettled"}
                                                    : std::vector<std::u16string>{});
  }
}

// The weak pointer shows that the waiting refresh does not keep the coordinator alive. Its turn
// still comes when the clock moves on, and it must then do nothing.
TEST(ScrollSettled, AClosedEditorIgnoresItsPendingRefresh) {
  SettleFixture f(1'000);
  f.coordinator->noteEditorActivity(u"scroll");
  std::weak_ptr<WrenloftTextEditor::Coordinator> weak = f.coordinator;
  f.coordinator->attach(nullptr);
  f.coordinator.reset();
  EXPECT_TRUE(weak.expired());
  f.queue.advance(1);
  EXPECT_TRUE(f.passes.empty());
}

}  // namespace
}  // namespace wrenloft::testing
