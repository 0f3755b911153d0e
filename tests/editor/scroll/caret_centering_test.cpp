/*
 * Checks how a selection is brought back to 45% of the viewport's height after a resize.
 * performResizeSelectionCentering takes one direct step for texts under 100,000 units and measures
 * longer ones. centerSelectionUsingTelemetry makes one numbered pass, judging by the caret's
 * measured position or, when the probe gives none, by the visible characters. A character pass may
 * queue another, so tests run the queue to follow a chain. In the fixture a line is 23 units long
 * and 16 points high, and the viewport is 400 points high.
 */
#include <gtest/gtest.h>

#include "editor/scroll/caret_centering.h"
#include "editor/scroll/resize_restore.h"
#include "editor/scroll/resize_test_support.h"
#include "editor/scroll/visible_characters.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Range = platform::Range16;

// Raises the coordinator's resizeRestoreGeneration and keeps the new value, so the passes a test
// starts carry the current generation.
struct CenteringFixture : testing::LaidOutResizeFixture {
  explicit CenteringFixture(size_t length = 20'000) : LaidOutResizeFixture(length) {
    generation = ++c().resizeRestoreGeneration;
  }
  std::shared_ptr<ResizeCenteringDecision> decide(Range selection) {
    surface.select(selection);
    return std::make_shared<ResizeCenteringDecision>(ResizeCenteringDecision{selection, std::nullopt});
  }
  Range visible() {
    SurfaceVisibleTextView view(surface);
    return *rangeFromDescription(visibleCharacterRange(c(), view, false).rangeDescription);
  }
  // The outcomes the passes reported, in order.
  std::vector<std::u16string> outcomes() const {
    std::vector<std::u16string> result;
    for (const auto& [t, line] : resizeEvents) {
      const std::u16string_view prefix = u"[user-resize] centering ";
      if (!line.starts_with(prefix)) continue;
      // The outcome is the word after the prefix. With no space behind it, find gives npos and
      // substr takes the rest of the line.
      const size_t end = line.find(u' ', prefix.size());
      result.push_back(line.substr(prefix.size(), end - prefix.size()));
    }
    return result;
  }
  int64_t generation = 0;
};

// A probe that never measures, so the character path decides.
EditorVisualCaretProbe blindProbe(int64_t, int64_t, EditorTextSurface&, WrenloftTextEditor::Coordinator*) {
  return {};
}

TEST(CaretCenteringTest, ShorterTextsCentreTheGlyphDirectlyLongerOnesMeasure) {
  for (const size_t length : {99'999u, 100'000u}) {
    SCOPED_TRACE(length);
    CenteringFixture f(length);
    f.scrollLineTo(2'000, 100);
    const auto decision = f.decide({2'000 * 23, 0});
    performResizeSelectionCentering(f.c(), f.surface, f.generation, u"test", 0, decision);
    EXPECT_EQ(f.outcomes(), std::vector<std::u16string>{length < 100'000 ? u"accepted" : u"visually-corrected"});
    EXPECT_DOUBLE_EQ(f.top(), 2'000 * 16 - 0.45 * 400);
    EXPECT_TRUE(f.c().lastKnownCaretAnchor);
    EXPECT_GT(f.c().suppressStoredScrollRestoreUntil, f.now());
  }
}

TEST(CaretCenteringTest, ADirectCentringThatLosesTheCaretBeyondTheMarginIsUndone) {
  // A scroll view that puts line 400 at the top whatever the centring asked for.
  for (const int64_t before : {int64_t{24}, int64_t{25}}) {
    SCOPED_TRACE(before);
    CenteringFixture f;
    f.scrollLineTo(380, 0);
    const platform::Point origin = f.surface.clip.bounds().origin;
    bool redirected = false;
    f.surface.clip.addBoundsObserver([&](const platform::ClipView&) {
      // The flag keeps scrollLineTo from re-entering this observer and lets a later scroll, such
      // as the one that undoes the centring, stand.
      if (redirected) return;
      redirected = true;
      f.scrollLineTo(400, 0);
    });
    const int64_t caret = 400 * 23 - before;
    performResizeSelectionCentering(f.c(), f.surface, f.generation, u"test", 0, f.decide({caret, 0}));
    EXPECT_EQ(f.outcomes(), std::vector<std::u16string>{before <= 24 ? u"accepted" : u"rejected"});
    if (before > 24) {
      EXPECT_EQ(f.surface.clip.bounds().origin, origin);
      EXPECT_FALSE(f.c().lastKnownCaretAnchor);
    }
  }
}

TEST(CaretCenteringTest, AMeasuredRatioWithinToleranceIsKeptAndOneOutsideIsCorrectedOnce) {
  struct Case {
    double ratio;
    const char16_t* outcome;
    double top;
  };
  // The line is first placed ratio * 400 points below the top. At 0.50 the top is 4,800 - 200 and
  // stays. At 0.60, and at -0.3, which is 120 points above the viewport, it moves to 4,800 - 180 =
  // 4,620.
  for (const Case& c : {Case{0.50, u"visually-accepted", 4'800 - 200},
                        Case{0.60, u"visually-corrected", 4'800 - 180}, Case{-0.3, u"visually-corrected", 4'800 - 180}}) {
    SCOPED_TRACE(c.ratio);
    CenteringFixture f(100'000);
    f.scrollLineTo(300, c.ratio * 400);
    centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", f.decide({300 * 23, 0}));
    EXPECT_DOUBLE_EQ(f.top(), c.top);
    f.queue.runUntilIdle();
    ASSERT_EQ(f.outcomes().size(), 1u);  // no further pass
    EXPECT_EQ(f.outcomes()[0], c.outcome);
  }
}

TEST(CaretCenteringTest, TheCharacterPathCorrectsUpToPassFiveAndThenStops) {
  {
    SCOPED_TRACE("outside on pass 5: one more correction, then pass 6 stops");
    CenteringFixture f(100'000);
    f.scrollLineTo(300, 0);
    centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 5, u"test", f.decide({3'000 * 23, 0}),
                                  blindProbe);
    f.queue.runUntilIdle();
    EXPECT_EQ(f.outcomes(), (std::vector<std::u16string>{u"corrected", u"stopped"}));
  }
  {
    SCOPED_TRACE("inside at 0.80 on pass 6: stopped, not corrected");
    CenteringFixture f(100'000);
    f.scrollLineTo(300, 0);
    // Read after the scroll, since the caret is placed 80% into the characters visible then.
    const Range visible = f.visible();
    const double top = f.top();
    const int64_t caret = visible.location + static_cast<int64_t>(visible.length * 0.8);
    centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 6, u"test", f.decide({caret, 0}), blindProbe);
    EXPECT_EQ(f.outcomes(), std::vector<std::u16string>{u"stopped"});
    EXPECT_EQ(f.top(), top);
  }
  {
    SCOPED_TRACE("a chain from pass 0 ends by pass 6");
    CenteringFixture f(100'000);
    centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", f.decide({4'000 * 23, 0}),
                                  blindProbe);
    f.queue.runUntilIdle();
    // Passes 0 to 6 give at most seven outcomes, and the last must not be a correction that no
    // pass has checked.
    EXPECT_LE(f.outcomes().size(), 7u);
    EXPECT_NE(f.outcomes().back(), u"corrected");
  }
}

TEST(CaretCenteringTest, ACorrectionStepMovesTheFractionAtMost0_035) {
  CenteringFixture f(100'000);
  f.scrollLineTo(300, 0);
  const double before = currentScrollFraction(f.surface);
  centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", f.decide({4'000 * 23, 0}), blindProbe);
  EXPECT_NEAR(currentScrollFraction(f.surface) - before, kCenteringLargestFractionStep, 1e-9);
}

TEST(CaretCenteringTest, WhenTheLeadingCharacterIsTheVisibleStartTheTargetIsItsOwnFraction) {
  // The view 10 points down still starts at character 0; a caret at 10 wants character 0 to
  // lead, which it already does, so the fraction goes to 0 / length: the very top.
  CenteringFixture f(100'000);
  f.surface.clip.setBoundsOrigin({0, 10});
  centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", f.decide({10, 0}), blindProbe);
  EXPECT_EQ(f.outcomes().front(), u"corrected");
  EXPECT_EQ(f.top(), 0);
}

TEST(CaretCenteringTest, APassPutsBackTheCapturedSelectionWithinTheTextButNeverOverTheWritersCaret) {
  {
    SCOPED_TRACE("the text shrank below the selection");
    CenteringFixture f(100'000);
    const auto decision = f.decide({90'000, 20});
    // Cuts the text to 50,000 units, so the captured selection at 90,000 must become an empty
    // range at the new end.
    f.surface.textStorage().replaceCharacters({50'000, 50'000}, u"");
    centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", decision, blindProbe);
    EXPECT_EQ(f.surface.selectedRange(), (Range{50'000, 0}));
  }
  {
    SCOPED_TRACE("the writer clicked elsewhere while the passes were pending");
    CenteringFixture f(150'000);
    f.surface.focused = false;
    f.surface.keyWindow = false;
    f.scrollLineTo(3'000, 0);
    f.surface.select({3'010 * 23, 0});
    handleViewportResizeRestore(f.c(), f.surface, u"test", u"test");
    f.queue.runOneTurn();
    f.queue.advance(0.05);
    f.surface.select({3'002 * 23, 0});
    f.queue.advance(2);
    EXPECT_GE(f.outcomes().size(), 4u);  // the passes ran
    EXPECT_EQ(f.surface.selectedRange(), (Range{3'002 * 23, 0}));
  }
}

TEST(CaretCenteringTest, APoisonedClipViewIsLeftAlone) {
  CenteringFixture f(100'000);
  f.surface.clip.setBoundsOrigin({0, f.maxY() + 30});
  // decide() selects through the surface between the two readings, and select is not counted, so
  // equal counts mean the pass wrote no selection.
  const int writesBefore = f.surface.selectionWrites;
  centerSelectionUsingTelemetry(f.c(), f.surface, f.generation, 0, u"test", f.decide({300 * 23, 0}));
  EXPECT_EQ(f.outcomes(), std::vector<std::u16string>{u"poisoned-clip"});
  EXPECT_EQ(f.top(), f.maxY() + 30);
  EXPECT_EQ(f.surface.selectionWrites, writesBefore);
}

TEST(CaretCenteringTest, TheCurrentFractionIsTheTopsShareOfTheRange) {
  CenteringFixture f;
  // A quarter of maxY, the greatest top, gives 0.25. A document 300 points high in the 400-point
  // viewport has no scroll range, and its fraction is 0.
  f.surface.clip.setBoundsOrigin({0, f.maxY() / 4});
  EXPECT_DOUBLE_EQ(currentScrollFraction(f.surface), 0.25);
  f.surface.clip.setDocumentSize({400, 300});
  EXPECT_EQ(currentScrollFraction(f.surface), 0);
  f.surface.inScrollView = false;
  EXPECT_EQ(currentScrollFraction(f.surface), 0);
}

}  // namespace
}  // namespace wrenloft
