/*
 * Checks the launch's scroll loop: geometry is tested in short passes, two sane ones in a row
 * scroll the saved caret's line to 45 percent of the viewport height, and the landing is then
 * checked. Unsettled geometry or a missed landing leads to more passes until the attempts run out
 * and the fallback completes the restore. The fixture counts and times passes through the event
 * reports and can change the document between them. Selection, expiry and root-view state may
 * change while work is queued, so the later tests check what a late pass leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/scripted_scroll_geometry.h"
#include "editor/scroll/launch_geometry.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_test_support.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Range = platform::Range16;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Records the feedback requests the launch verification makes.
struct FeedbackRecorder final : EditorStylingService {
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<Range>, LatencyStylePassScope, bool,
                                   bool, platform::Seconds) override {}
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) override {}
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, Range, std::u16string_view) override {}
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, Range,
                                         std::u16string_view reason) override {
    // The view is copied into an owned string because the caller's buffer need not outlive the
    // call.
    reasons.emplace_back(reason);
  }
  std::vector<std::u16string> reasons;
};

// A launch at a saved caret in a shown window, its passes counted through the reports.
struct LaunchFixture : ScrollFixture {
  explicit LaunchFixture(size_t length = 20'000, int64_t caret = 10'005,
                         std::shared_ptr<EditorStylingService> styling = nullptr)
      : ScrollFixture(testing::linesOfProse(length), std::move(styling)), caret(caret) {
    // The hook is set before the coordinator adopts the value and the restore is configured, so
    // early reports are seen too. The time is stored before afterPass runs, which makes the pass
    // numbers it receives start at 1.
    value.recordLaunchRestoreEvent = [this](std::u16string line) {
      if (line.starts_with(u"launch geometry pass")) {
        passTimes.push_back(now());
        if (afterPass) afterPass(static_cast<int>(passTimes.size()));
      }
      events.push_back(std::move(line));
    };
    c().adoptEditorValue(value);
    showWindow();
    configureLaunchRestore(c(), u"selection", Range{caret, 0}, 0.5);
  }
  void start() { scheduleLaunchSelectionRestore(c(), surface, std::nullopt); }
  // Where the middle of the caret's line sits in the viewport, as a part of its height.
  double caretViewportRatio() {
    const std::optional<platform::Rect> r = launchCaretRect(caret, surface);
    // NaN for a missing rectangle makes EXPECT_NEAR fail, since no difference with NaN is within a
    // tolerance; a zero could be mistaken for a real position.
    return r ? (r->midY() - surface.clip.bounds().minY()) / surface.clip.bounds().height() : kNaN;
  }
  bool completedWith(std::u16string_view reason) const {
    for (const auto& e : events) {
      if (e.starts_with(u"launch restore completed reason=" + std::u16string(reason))) return true;
    }
    return false;
  }
  // A document shorter than the viewport is one the geometry check refuses, so this makes the next
  // pass insane.
  void shortenDocument() { surface.clip.setDocumentSize({400, 300}); }

  int64_t caret;
  std::vector<platform::Seconds> passTimes;
  std::function<void(int)> afterPass;
};

TEST(LaunchGeometryTest, TheCheckTrustsTheDocumentVisibleRectangleOrASaneClipWithAuthority) {
  struct Case {
    const char* name;
    bool rootViewAppeared;
    platform::Rect clip;
    platform::Rect documentVisible;
    double height;
    bool sane;
  };
  const platform::Rect mid{0, 5'000, 400, 1'000};
  // The document must be strictly taller than the viewport, so 1,000 against 1,000 fails. In the
  // case past the end, 99,040 + 1,000 overshoots the 100,000-point document by 40 and only the
  // document-visible rectangle saves it; a zero-height or NaN clip is refused even when that
  // rectangle is sane.
  const Case cases[] = {
      {"settled", true, mid, mid, 100'000, true},
      {"before the root view appears", false, mid, mid, 100'000, false},
      {"document no taller than the viewport", true, {0, 0, 400, 1'000}, {0, 0, 400, 1'000}, 1'000, false},
      {"zero viewport", true, {0, 0, 400, 0}, mid, 100'000, false},
      {"non-finite clip", true, {0, kNaN, 400, 1'000}, mid, 100'000, false},
      {"clip past the end, document-visible sane", true, {0, 99'040, 400, 1'000}, mid, 100'000, true},
      {"clip sane, document-visible empty", true, mid, {0, 5'000, 400, 0}, 100'000, true},
      {"clip above the top, document-visible empty", true, {0, -5, 400, 1'000}, {0, 0, 400, 0}, 100'000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f;
    f.c().hasRootViewAppeared = c.rootViewAppeared;
    testing::ScriptedScrollGeometry geometry;
    geometry.clip = c.clip;
    geometry.documentVisible = c.documentVisible;
    geometry.height = c.height;
    EXPECT_EQ(checkLaunchGeometry(f.c(), &geometry).isSane, c.sane);
  }
  ScrollFixture f;
  f.c().hasRootViewAppeared = true;
  EXPECT_FALSE(checkLaunchGeometry(f.c(), nullptr).isSane);
}

TEST(LaunchGeometryTest, TwoSanePassesInARowPutTheCaretLineAt45PercentAndComplete) {
  struct Case {
    const char* name;
    std::vector<int> insaneAfterPasses;  // passes after which the next one sees a short document
    size_t scrollPass;
  };
  // In the second case pass 1 is sane and then shortens the document, pass 2 sees that and resets
  // the run, and passes 3 and 4 are the two in a row, hence 4.
  for (const Case& c : {Case{"all sane", {}, 2}, Case{"sane, not, sane, sane", {1}, 4}}) {
    SCOPED_TRACE(c.name);
    LaunchFixture f;
    f.afterPass = [&](int pass) {
      if (std::find(c.insaneAfterPasses.begin(), c.insaneAfterPasses.end(), pass) != c.insaneAfterPasses.end()) {
        f.shortenDocument();
      } else {
        f.fitDocumentToLayout();
      }
    };
    f.start();
    EXPECT_EQ(f.reveals, 1);
    f.queue.advance(0.049);
    EXPECT_TRUE(f.passTimes.empty());
    // The clock reaches 0.05 s here, and the whole series runs at that one time, including the
    // passes the reset adds.
    f.queue.advance(0.001);
    EXPECT_EQ(f.passTimes.size(), c.scrollPass);
    EXPECT_TRUE(f.c().launchRestoreCompleted);
    EXPECT_TRUE(f.completedWith(kLaunchCompletedByCaretScroll));
    EXPECT_NEAR(f.caretViewportRatio(), 0.45, 0.01);
    EXPECT_EQ(f.surface.selectedRange(), (Range{f.caret, 0}));
    EXPECT_TRUE(f.c().launchOwnsScroll(f.now()));  // the lock
    f.queue.advance(0.71);
    EXPECT_FALSE(f.c().launchOwnsScroll(f.now()));
  }
}

TEST(LaunchGeometryTest, GeometryThatNeverSettlesEndsInTheFallbackAfterThreeSeriesWithoutScrolling) {
  LaunchFixture f;
  f.shortenDocument();
  f.surface.clip.setBoundsOrigin({0, 0});
  f.start();
  f.queue.advance(2);
  ASSERT_EQ(f.passTimes.size(), 19u);
  for (size_t i = 0; i < 19; ++i) {
    // Nine passes run at 0.05 s, then two series of five follow at 0.21 s and 0.37 s, 0.16 s
    // apart: 9 + 5 + 5 = 19.
    const double expected = i < 9 ? 0.05 : i < 14 ? 0.21 : 0.37;
    EXPECT_NEAR(f.passTimes[i], expected, 1e-9) << i;
  }
  EXPECT_TRUE(f.completedWith(kLaunchCompletedByFallback));
  EXPECT_EQ(f.surface.clip.bounds().minY(), 0);
  EXPECT_EQ(f.reveals, 2);  // the scheduling and the completion; the store shows the window once
}

TEST(LaunchGeometryTest, TheLandingToleranceIsTwoPointsOnTheClipAndThreeOnTheDocumentVisibleRectangle) {
  struct Case {
    const char* name;
    bool documentVisibleMode;
    std::u16string_view reason;
    size_t passes;
  };
  for (const Case& c : {Case{"clip mode", false, kLaunchCompletedByFallback, 6},
                        Case{"document-visible mode", true, kLaunchCompletedByCaretScroll, 2}}) {
    SCOPED_TRACE(c.name);
    LaunchFixture f;
    if (c.documentVisibleMode) {
      // Past the end by more than the clip's tolerance: only the document-visible rectangle is trusted.
      const double maxY = f.surface.clip.documentSize().height - 400;
      f.surface.clip.setBoundsOrigin({0, maxY + 30});
    }
    bool nudging = false;
    f.surface.clip.addBoundsObserver([&](const platform::ClipView& clip) {
      // Setting the origin notifies this observer again, so the flag stops the recursion. The
      // other condition limits the nudge to scrolls applied by the restore, giving each landing an
      // error of 2.5 points: beyond the clip's 2, within the document-visible rectangle's 3.
      if (nudging || !f.c().isApplyingStoredScrollPosition) return;
      nudging = true;
      f.surface.clip.setBoundsOrigin({0, clip.bounds().minY() + 2.5});
      nudging = false;
    });
    f.start();
    f.queue.advance(1);
    EXPECT_TRUE(f.completedWith(c.reason));
    EXPECT_EQ(f.passTimes.size(), c.passes);  // three caret scrolls, two passes each, when they miss
  }
}

TEST(LaunchGeometryTest, ASelectionTheWriterMakesBetweenPassesSurvivesTheLoop) {
  LaunchFixture f;
  f.afterPass = [&](int pass) {
    // The new selection falls between the first pass and the caret scroll, so it is lost if a
    // later pass puts the saved caret back.
    if (pass == 1) f.surface.select(Range{40, 0});
  };
  f.start();
  f.queue.advance(1);
  EXPECT_TRUE(f.completedWith(kLaunchCompletedByCaretScroll));
  EXPECT_EQ(f.surface.selectedRange(), (Range{40, 0}));
}

TEST(LaunchGeometryTest, StalePassesAndAnEarlyCompletionWaitOrDoNothing) {
  // A pass arriving after the expiry completed the restore.
  {
    LaunchFixture f;
    f.start();
    // The first pass is still queued at this point. When its time comes it finds the restore
    // completed and leaves the new selection and the scroll position as they are.
    completeLaunchRestoreByTimeout(f.c(), u"expired", true);
    f.surface.select(Range{3, 0});
    const double top = f.surface.clip.bounds().minY();
    f.queue.advance(1);
    EXPECT_TRUE(f.passTimes.empty());
    EXPECT_EQ(f.surface.selectedRange(), (Range{3, 0}));
    EXPECT_EQ(f.surface.clip.bounds().minY(), top);
  }
  // Completion before the root view appears waits in 0.05 s steps, then runs once.
  {
    LaunchFixture f;
    f.c().hasRootViewAppeared = false;
    f.c().launchRestoreFinalScheduled = true;
    // The scheduled flag and the current generation imitate a restore in its last stage, without
    // running any pass.
    const int64_t generation = ++f.c().launchRestoreFinalGeneration;
    completeLaunchRestore(f.c(), f.c().surface(), generation, kLaunchCompletedByFallback);
    f.queue.advance(0.5);
    EXPECT_FALSE(f.c().launchRestoreCompleted);
    EXPECT_EQ(f.reveals, 0);
    f.c().hasRootViewAppeared = true;
    f.queue.advance(0.05);
    EXPECT_TRUE(f.c().launchRestoreCompleted);
    f.queue.advance(1);
    int verifications = 0;
    for (const auto& e : f.events) verifications += e.starts_with(u"launch restore verified") ? 1 : 0;
    // A single verification shows that the waiting steps did not pile up into several completions.
    EXPECT_EQ(verifications, 1);
    EXPECT_EQ(f.reveals, 1);
  }
}

TEST(LaunchGeometryTest, TheVerificationAsksForFeedbackOverTheVisibleTextFrom200000Units) {
  for (const auto& [length, asked] : {std::pair<size_t, bool>{250'000, true}, {150'000, false}}) {
    SCOPED_TRACE(length);
    auto recorder = std::make_shared<FeedbackRecorder>();
    // The two lengths lie on either side of the 200,000 limit. The hold for sane geometry must be
    // released in both, whether or not feedback was asked for.
    LaunchFixture f(length, static_cast<int64_t>(length) - 1'000, recorder);
    f.start();
    f.queue.advance(1);
    ASSERT_TRUE(f.c().launchRestoreCompleted);
    EXPECT_EQ(recorder->reasons == std::vector<std::u16string>{u"launchVisible"}, asked);
    EXPECT_EQ(recorder->reasons.empty(), !asked);
    EXPECT_FALSE(f.c().postLaunchRequiresSaneGeometryPass);
  }
}

TEST(LaunchGeometryTest, ACaretAtTheEndIsMeasuredOnTheLastCharacter) {
  ScrollFixture f(u"first line\nsecond line");
  const int64_t end = f.surface.length();
  ASSERT_TRUE(launchCaretRect(end, f.surface));
  EXPECT_EQ(launchCaretRect(end, f.surface), launchCaretRect(end - 1, f.surface));
  // Without this check, a function that gives the same rectangle for every location would pass.
  EXPECT_NE(launchCaretRect(end, f.surface), launchCaretRect(0, f.surface));
  ScrollFixture empty;
  EXPECT_EQ(launchCaretRect(0, empty.surface), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
