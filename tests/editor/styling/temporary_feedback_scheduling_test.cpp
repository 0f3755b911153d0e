#include "editor/styling/temporary_feedback_scheduling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

constexpr int64_t kLine = 23;  // "A line of plain prose.\n": one 16-point line on the fixed metrics

// `units` of short paragraphs; with `longParagraph`, the units from 80,000 to 120,000 are one
// paragraph without a break.
std::u16string proseText(int64_t units, bool longParagraph = false) {
  std::u16string text;
  text.reserve(static_cast<size_t>(units));
  while (static_cast<int64_t>(text.size()) < units) text += u"A line of plain prose.\n";
  text.resize(static_cast<size_t>(units));
  if (longParagraph) {
    for (size_t i = 80'000; i < 120'000; ++i) {
      if (text[i] == u'\n') text[i] = u' ';
    }
  }
  return text;
}

struct SchedulingFixture : testing::StylingFixture {
  explicit SchedulingFixture(std::u16string text) : StylingFixture(std::move(text)) {
    surface.clip.setBoundsSize({400, 300});
    surface.clip.setDocumentSize({400, 1e6});
    coordinator->attach(&surface);
    coordinator->temporaryMarkdownFeedbackHandler = [this](Range16 range, std::u16string reason) {
      applied.push_back({range, std::move(reason)});
    };
    queue.advance(10);
  }
  ~SchedulingFixture() { coordinator->attach(nullptr); }

  struct Applied {
    Range16 range;
    std::u16string reason;
  };
  std::vector<Applied> applied;
};

TEST(TemporaryFeedbackScheduling, GuardsAndRangesByReason) {
  // On screen: 19 lines of 16 points in a 300-point viewport, then 8 more lines below.
  const Range16 visibleLines{0, 27 * kLine};
  // The paragraph holding unit 1,000.
  const Range16 seedParagraph{43 * kLine, kLine};

  struct Case {
    const char* name;
    int64_t units;
    std::u16string reason;
    std::optional<Range16> seed;
    std::optional<Range16> visible;
    std::optional<Range16> expected;
    bool debugSwitch = false;
    bool ambientFocus = false;
    bool overlayLaid = false;
    bool launchOwnsScroll = false;
    std::optional<double> sinceKey;
    bool longParagraph = false;
  };
  const std::vector<Case> cases = {
      {"199,999 units get no feedback", 199'999, u"textDidChange", Range16{1000, 5}, {}, std::nullopt},
      {"unless the debug switch is on", 199'999, u"textDidChange", Range16{1000, 5}, {}, seedParagraph, true},
      {"200,000 units do", 200'000, u"textDidChange", Range16{1000, 5}, {}, seedParagraph},
      {"ambient focus stops it", 200'000, u"selectionJump", Range16{1000, 5}, {}, std::nullopt, false, true},
      {"a laid overlay stops it", 200'000, u"selectionJump", Range16{1000, 5}, {}, std::nullopt, false, false, true},
      {"a selection jump 0.05 s after a key is the key's", 200'000, u"selectionJump", Range16{1000, 5}, {},
       std::nullopt, false, false, false, false, 0.05},
      {"a selection jump 0.1 s after a key is not", 200'000, u"selectionJump", Range16{1000, 5}, {}, seedParagraph,
       false, false, false, false, 0.1},
      {"a text change is never held back by typing", 200'000, u"textDidChange", Range16{1000, 5}, {}, seedParagraph,
       false, false, false, false, 0.0},
      {"under the launch restore a scroll gets nothing", 200'000, u"scroll", {}, {}, std::nullopt, false, false,
       false, true},
      {"under the launch restore its visible check passes", 200'000, u"launchVisible", {}, {}, visibleLines, false,
       false, false, true},
      {"a scroll takes the visible lines alone", 200'000, u"scroll", {}, Range16{27 * kLine, 100}, visibleLines},
      {"the launch check joins what it read when that stays small", 200'000, u"launchVisible", {},
       Range16{27 * kLine, 100}, Range16{0, 27 * kLine + 100}},
      {"but not beyond 12,000 units", 200'000, u"launchVisible", {}, Range16{20'000, 100}, visibleLines},
      {"a settled scroll without a reading still measures", 200'000, u"scrollSettled", {}, {}, visibleLines},
      {"a seed in a 40,000-unit paragraph gets the raw window", 200'000, u"selectionJump", Range16{100'000, 1}, {},
       Range16{94'000, 12'000}, false, false, false, false, {}, true},
      {"an empty text gets nothing", 0, u"selectionJump", Range16{0, 0}, {}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SchedulingFixture f(proseText(c.units, c.longParagraph));
    f.coordinator->isDebugDisableFullStylePassWhileTyping = c.debugSwitch;
    f.coordinator->isAmbientFocusEnabled = c.ambientFocus;
    if (c.overlayLaid) f.coordinator->lastAmbientOverlayRange = Range16{0, 10};
    f.scroll->launchActive = c.launchOwnsScroll;
    if (c.sinceKey) f.coordinator->lastTypingActivityAt = f.coordinator->now() - *c.sinceKey;
    scheduleTemporaryMarkdownFeedback(*f.coordinator, f.surface, c.seed, c.visible, c.reason);
    if (!c.expected) {
      EXPECT_TRUE(f.applied.empty());
      continue;
    }
    ASSERT_EQ(f.applied.size(), 1u);
    EXPECT_EQ(f.applied[0].range, *c.expected);
    EXPECT_EQ(f.applied[0].reason, c.reason);
  }
}

TEST(TemporaryFeedbackScheduling, WithoutLaidOutLinesTheInsertionPointsDecide) {
  // Scrolled far down a long text of which nothing is laid out yet: the measured lines come from
  // the insertion points of the screen's top and bottom, three lines more each way.
  SchedulingFixture f(proseText(200'000));
  f.surface.clip.setBoundsOrigin({0, 16 * 4000});
  const platform::Rect screen = f.surface.clip.documentVisibleRect();
  // The top insertion point is the start of line 4,000, the bottom one the start of line 4,018,
  // which a range ending there does not reach into: lines 4,000 to 4,017, three more each way.
  EXPECT_EQ(visibleInsertionRange(f.surface, screen), (Range16{3997 * kLine, 24 * kLine}));
  EXPECT_TRUE(visibleInsertionRange(f.surface, platform::Rect{0, 0, 0, 300}) == std::nullopt) << "no width";
}

}  // namespace
}  // namespace wrenloft
