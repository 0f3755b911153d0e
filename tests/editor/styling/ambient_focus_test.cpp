/*
 * Checks the grey overlay that ambient focus lays over the paragraphs around the caret's. The
 * overlay lives in the layout manager's temporary attributes, and the coordinator remembers the
 * range it covered and the active paragraph. Tests move the selection, call the overlay directly
 * or through the coordinator's handler, then read the grey back from the surface. The last test
 * replaces the handler with a recorder and drives the queue's clock to measure how often scrolling
 * refreshes.
 */
#include "editor/styling/ambient_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/unicode/lines.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Ten paragraphs of 20 units ("paragraph N ........\n"); paragraph i starts at 20 * (i - 1).
std::u16string tenParagraphs() {
  std::u16string text;
  for (int i = 1; i <= 10; ++i) {
    // Paragraph 10 gets the digit 0, which keeps its label at 11 units like the others; the dots
    // then fill each line to 19 before the line feed.
    std::u16string line = u"paragraph " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    line.resize(19, u'.');
    text += line + u"\n";
  }
  return text;
}

// A styling fixture with focus switched on and the handler installed. The setting is changed and
// adopted before the handler is installed, and turnOff() keeps the same order.
struct AmbientFixture : testing::StylingFixture {
  explicit AmbientFixture(std::u16string text = tenParagraphs()) : StylingFixture(std::move(text)) {
    value.isAmbientFocusEnabled = true;
    adopt();
    surface.clip.setBoundsSize({400, 300});
    coordinator->attach(&surface);
    installAmbientFocusHandler(*coordinator, value, u"test");
  }
  // Detaches while the surface still exists: the base fixture's members are destroyed only after
  // this body has run.
  ~AmbientFixture() { coordinator->attach(nullptr); }
  void apply(std::optional<Range16> range = std::nullopt) {
    applyAmbientFocusOverlay(surface, range, *coordinator, value, u"test");
  }
  // Switches the setting only; the tests call apply() afterwards and expect that call to remove
  // the grey already laid.
  void turnOff() {
    value.isAmbientFocusEnabled = false;
    adopt();
    installAmbientFocusHandler(*coordinator, value, u"test");
  }
  bool dimmed(int64_t at) const {
    const auto* colour =
        const_cast<testing::HeadlessSurface&>(surface).layoutManager().temporaryAttributesAt(at).get<platform::Color>(
            platform::attr::kForegroundColor);
    // Only the dim colour counts, so a unit with another temporary foreground is not reported as
    // dimmed.
    return colour && *colour == ambientFocusDimColor();
  }
  // The dimmed units as maximal ranges.
  std::vector<Range16> dimmedRanges() {
    std::vector<Range16> out;
    surface.layoutManager().enumerateTemporaryAttributes({0, surface.length()},
                                                         [&](Range16 r, const platform::Attributes& a) {
                                                           // Unlike dimmed(), this accepts whatever foreground
                                                           // colour is set, so a stray colour would show up as
                                                           // an extra range.
                                                           if (!a.contains(platform::attr::kForegroundColor)) return;
                                                           // Joins a run that starts where the last one ended:
                                                           // 0-20 and 20-40 become {0, 40}. Tests can then
                                                           // expect whole stretches, however the layout manager
                                                           // splits its runs.
                                                           if (!out.empty() && out.back().end() == r.location) {
                                                             out.back().length += r.length;
                                                           } else {
                                                             out.push_back(r);
                                                           }
                                                         });
    return out;
  }
};

TEST(AmbientFocus, GreysEveryVisibleParagraphButTheCaretsAndKeepsMatches) {
  AmbientFixture f;
  f.value.searchRanges = {{142, 3}};  // inside paragraph 8
  f.surface.select({45, 0});          // paragraph 3
  f.apply();
  // Two holes cut the 200 units into three stretches: the caret's paragraph at 40-60 and the match
  // at 142-145. That leaves 0-40, 60-142 and 145-200, written as location and length.
  EXPECT_EQ(f.dimmedRanges(), (std::vector<Range16>{{0, 40}, {60, 82}, {145, 55}}));
  EXPECT_TRUE(f.dimmed(0));
  EXPECT_FALSE(f.dimmed(50));
  EXPECT_FALSE(f.dimmed(143)) << "a match keeps its colours";
  EXPECT_EQ(f.coordinator->lastAmbientOverlayRange, (Range16{0, 200}));
  EXPECT_EQ(f.coordinator->lastAmbientActiveParagraphRange, (Range16{40, 20}));
  // Light and dark greys, as calibrated whites.
  const platform::Color dim = ambientFocusDimColor();
  EXPECT_NEAR(dim.resolved(false).red, 0.58, 0.002);
  EXPECT_NEAR(dim.resolved(true).red, 0.42, 0.002);
}

TEST(AmbientFocus, TurningOffOrEmptyingTheTextClearsTheOverlay) {
  {
    AmbientFixture f;
    f.surface.select({45, 0});
    f.apply();
    f.turnOff();
    f.apply();
    EXPECT_TRUE(f.dimmedRanges().empty());
    EXPECT_FALSE(f.coordinator->lastAmbientOverlayRange);
    EXPECT_FALSE(f.coordinator->lastAmbientActiveParagraphRange);
  }
  {
    AmbientFixture f(u"");
    // Plants ranges left from an earlier text. With no text there is nothing to dim, yet apply()
    // still has to forget them.
    f.coordinator->lastAmbientOverlayRange = Range16{0, 5};
    f.coordinator->lastAmbientActiveParagraphRange = Range16{0, 5};
    f.apply();
    EXPECT_FALSE(f.coordinator->lastAmbientOverlayRange);
    EXPECT_FALSE(f.coordinator->lastAmbientActiveParagraphRange);
  }
}

TEST(AmbientFocus, ASelectionJumpInALongTextLeavesNoGreyOnceFocusIsOff) {
  std::u16string text;
  while (text.size() < 250'000) text += u"A line of plain prose for a long document here.\n";
  // Lines are 48 units long, so the caret at 1,000 is in the paragraph 960-1,008 and the one at
  // 100,010 in 99,984-100,032.
  AmbientFixture f(text);
  f.surface.select({1'000, 0});
  f.apply();
  const Range16 a = *f.coordinator->lastAmbientActiveParagraphRange;
  ASSERT_TRUE(f.coordinator->lastAmbientOverlayRange);
  ASSERT_FALSE(f.coordinator->lastAmbientOverlayRange->contains(Range16{100'000, 1})) << "the jump leaves the screen";

  // The selection handler's call: the new paragraph widened over the old one.
  f.surface.select({100'010, 0});
  const Range16 b = platform::paragraphRange(f.surface.textStorage().string(), {100'010, 0});
  // Runs from the start of A to the end of B, here 960 to 100,032. A range holding B alone would
  // leave A without its grey.
  f.coordinator->ambientFocusHandler(Range16{a.location, b.end() - a.location});
  EXPECT_TRUE(f.dimmed(a.location)) << "A is dimmed again";
  EXPECT_TRUE(f.dimmed(50'000)) << "the span between is dimmed";
  EXPECT_FALSE(f.dimmed(b.location)) << "B keeps its colours";

  f.turnOff();
  // The grey now reaches far outside the screen, so clearing just the visible part would leave
  // some behind.
  f.apply();
  EXPECT_TRUE(f.dimmedRanges().empty()) << "no grey is left anywhere, not even between A and B";
}

TEST(AmbientFocus, AScrollBurstRefreshesAtOnceThenAtMostEveryTenthOfASecond) {
  AmbientFixture f;
  std::vector<double> refreshes;
  f.coordinator->ambientFocusHandler = [&](std::optional<Range16> range) {
    EXPECT_FALSE(range);
    refreshes.push_back(f.queue.clock().now());
  };
  f.queue.advance(10);  // a media clock some time after start-up
  const double start = f.queue.clock().now();
  // The last request comes 0.34 seconds after the first. With gaps of at least 0.1 that leaves
  // room for four refreshes, at about 0, 0.1, 0.2 and 0.3.
  for (int i = 0; i < 35; ++i) {
    scheduleAmbientScrollOverlayRefresh(*f.coordinator);
    // Lets the queued refresh run before the clock moves; otherwise the first could not carry the
    // start time.
    f.queue.runOneTurn();
    f.queue.advance(0.01);
  }
  ASSERT_GE(refreshes.size(), 3u);
  EXPECT_LE(refreshes.size(), 4u);
  EXPECT_DOUBLE_EQ(refreshes[0], start) << "the first refresh comes at once";
  // The small allowance absorbs rounding, since the clock is a sum of steps of 0.01 that binary
  // doubles cannot hold exactly.
  for (size_t i = 1; i < refreshes.size(); ++i) EXPECT_GE(refreshes[i] - refreshes[i - 1], 0.1 - 1e-9);

  // Nothing is scheduled when focus is off and no overlay is laid, or the geometry is untrusted.
  f.queue.advance(1);
  refreshes.clear();
  f.scroll->trusted = false;
  scheduleAmbientScrollOverlayRefresh(*f.coordinator);
  // Trusted again before focus goes off, so each condition has to stop the refresh by itself. No
  // overlay is recorded either, as apply() is not called in this test.
  f.scroll->trusted = true;
  f.coordinator->isAmbientFocusEnabled = false;
  scheduleAmbientScrollOverlayRefresh(*f.coordinator);
  f.queue.advance(1);
  EXPECT_TRUE(refreshes.empty());
}

}  // namespace
}  // namespace wrenloft
