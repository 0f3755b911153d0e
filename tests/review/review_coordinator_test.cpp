// The review coordination on a manual clock: which edits and cursor moves rebuild which tool and
// when, the refresh indicator, the Proofread signature, the Flow selection after a rebuild, and
// closing a tool or the pane.

#include "review/review_coordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/core/store_test_support.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Runs a real store and review coordination against a hand-driven clock, with the four report
// builders replaced by ones that log their name and the time. The fixture drains its setup work
// and empties the log, so a test starts with nothing recorded. Tests then set store properties,
// type text, let time pass and read from the log what was built and when. The log is shared by all
// steps of a test, so a step that measures rebuilds clears it first or counts on from the previous
// total. The signature test needs none of this and calls its function directly.
struct Rebuild {
  std::string tool;
  double at = 0;
  bool operator==(const Rebuild&) const = default;
};

// Builders that log each call with the clock's time; Flow answers with `flowReport`.
class ReviewCoordinatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReviewCoordinationSetup setup;
    setup.builders.repeats = [this](const ReviewContext&, std::u16string_view, std::int64_t) {
      log("repeats");
      return RepeatedLanguageReport::empty();
    };
    // The report is copied at each call, so a test can change flowReport between rebuilds and get
    // the new answer from the next one.
    setup.builders.flow = [this](const ReviewContext&, std::u16string_view, std::int64_t) {
      log("flow");
      return flowReport;
    };
    // Echoes the selection and the first character it was given. Starting at position 0 keeps
    // substr valid for an empty text, which gives an empty string.
    setup.builders.proofread = [this](const ReviewContext&, std::u16string_view text, Range16 selection) {
      log("proofread");
      ClunkerReport report;
      report.selectedRange = selection;
      report.selectedText = std::u16string(text.substr(0, 1));
      return report;
    };
    setup.builders.splits = [this](const ReviewContext&, std::u16string_view, Range16, LineEditAction, bool,
                                   std::int64_t) {
      log("splits");
      return LineEditReport::empty();
    };
    StoreEnvironment environment = harness.environment();
    coordinator = makeStoreReviewCoordination(std::move(setup));
    // The coordination has to be in the environment before the store is created from it. The
    // fixture keeps its own pointer, so tests can call it directly and it outlives a store that is
    // reset.
    environment.review = coordinator;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->commitEditorBody(u"One sentence here. Another one there.\n\nA second paragraph.", false, false);
    // Work started by the first commit runs out here and its log entries are dropped on the next
    // line. Otherwise they would count as rebuilds caused by the test's own steps.
    harness.queue.runUntilIdle();
    rebuilds.clear();
  }

  void log(std::string tool) { rebuilds.push_back({std::move(tool), harness.queue.clock().now()}); }
  double now() const { return harness.queue.clock().now(); }
  // Appends to the current body through the edit handler, as a keystroke would. The clock does not
  // move, so the edit happens at now().
  void type(std::u16string_view suffix) {
    store->handleEditorTextChange(store->currentEditorBody() + std::u16string(suffix));
  }
  std::vector<Rebuild> rebuildsOf(const std::string& tool) const {
    std::vector<Rebuild> found;
    for (const auto& rebuild : rebuilds) {
      if (rebuild.tool == tool) found.push_back(rebuild);
    }
    return found;
  }

  // Members are destroyed in reverse order, so the harness, declared first, goes after the fixture
  // has released the store and the coordination built on its queue.
  testing::StoreHarness harness;
  std::shared_ptr<StoreReviewCoordination> coordinator;
  std::shared_ptr<WrenloftStore> store;
  std::vector<Rebuild> rebuilds;
  SentenceStructureReport flowReport = SentenceStructureReport::empty();
};

TEST_F(ReviewCoordinatorTest, EditsRebuildEachShownToolOnceItsDelayAfterTheLastKeystroke) {
  struct Case {
    const char* name;
    StoreProperty<bool> WrenloftStore::*pane;
    std::string tool;
    // Must stay below delayAfterLast. With a longer gap the rebuild would fire between two
    // keystrokes and the expected count of one would fail.
    double keystrokeInterval;
    double delayAfterLast;
  };
  const Case cases[] = {
      {"Repeats", &WrenloftStore::isShowingRepeatedLanguage, "repeats", 0.1, 1.15},
      {"Flow", &WrenloftStore::isShowingSentenceStructure, "flow", 0.1, 1.15},
      {"Proofread at its default delay", &WrenloftStore::isShowingClunkerFixer, "proofread", 0.05, 0.1},
      {"Splits", &WrenloftStore::isShowingLineEditor, "splits", 0.1, 0.12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the pane is shown, so a rebuild caused by merely setting the property would
    // also be counted and break the total of one.
    rebuilds.clear();
    (store.get()->*c.pane).set(true);
    double last = 0;
    for (int i = 0; i < 10; ++i) {
      // Read before typing and advancing, because the loop leaves the clock one interval past the
      // last keystroke. For Repeats, keystrokes at 0 to 0.9 put the rebuild at 0.9 + 1.15 = 2.05.
      last = now();
      type(u"x");
      harness.advance(c.keystrokeInterval);
    }
    // Long enough for the slowest case, which has 1.15 - 0.1 = 1.05 seconds left when the loop
    // ends.
    harness.advance(2);
    // The total shows that no hidden tool was built as well. The count for the tool itself is
    // asserted next, so that indexing its first entry is valid.
    EXPECT_EQ(rebuilds.size(), 1u);
    ASSERT_EQ(rebuildsOf(c.tool).size(), 1u);
    EXPECT_NEAR(rebuildsOf(c.tool)[0].at, last + c.delayAfterLast, 1e-9);
    (store.get()->*c.pane).set(false);
  }

  // With no pane shown an edit rebuilds nothing.
  rebuilds.clear();
  type(u"y");
  harness.advance(5);
  EXPECT_TRUE(rebuilds.empty());
}

TEST_F(ReviewCoordinatorTest, ProofreadIndicatorShowsOnlyForDelaysOfOneSecondOrMore) {
  struct Case {
    double delay;
    std::optional<double> indicatorAt;  // after the keystroke
  };
  // 0.99 and 1.0 sit on either side of the threshold. The listed times equal three quarters of the
  // delay, but no more than 1.75: 2.0 gives 1.5, while 5.0 would give 3.75 and stops at 1.75.
  const Case cases[] = {{0.1, std::nullopt}, {0.99, std::nullopt}, {1.0, 0.75}, {2.0, 1.5}, {5.0, 1.75}};
  store->isShowingClunkerFixer.set(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    // Set before the keystroke so that the edit is timed with this delay. The log is cleared in
    // between, leaving the keystroke's own rebuild as the first entry.
    store->proofreadRefreshDelaySeconds.set(c.delay);
    rebuilds.clear();
    type(u"x");
    const double typedAt = now();
    EXPECT_TRUE(store->isProofreadRefreshPending.peek());
    EXPECT_FALSE(store->showsProofreadRefreshIndicator.peek());

    std::optional<double> shownAt;
    // Small steps catch the moment the indicator appears, and the first logged rebuild ends the
    // loop. Only the first sighting is kept.
    while (rebuilds.empty()) {
      harness.advance(0.01);
      if (!shownAt && store->showsProofreadRefreshIndicator.peek()) shownAt = now() - typedAt;
    }
    if (c.indicatorAt) {
      ASSERT_TRUE(shownAt.has_value());
      // The indicator is sampled every 0.01 seconds and can be seen up to one step late, hence the
      // tolerance just above one step.
      EXPECT_NEAR(*shownAt, *c.indicatorAt, 0.011);
    } else {
      EXPECT_FALSE(shownAt.has_value());
    }
    // This time was stamped inside the builder, not sampled by the loop, so it can be held to a
    // much tighter tolerance.
    EXPECT_NEAR(rebuilds.front().at - typedAt, c.delay, 1e-9);
    EXPECT_FALSE(store->isProofreadRefreshPending.peek()) << "the rebuild clears the pending flag";
    EXPECT_FALSE(store->showsProofreadRefreshIndicator.peek()) << "and the indicator";
  }
}

TEST_F(ReviewCoordinatorTest, ProofreadRebuildsOnlyWhenItsSignatureMoves) {
  // The clock is not advanced before the count is checked, so showing the tool has to build its
  // report at once, without the typing delay.
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  ASSERT_EQ(rebuildsOf("proofread").size(), 1u);

  store->showWritingReviewTool(WritingReviewTool::fix, false);
  // Gives a delayed rebuild time to appear, so the unchanged count rules out a late one as well as
  // an immediate one.
  harness.advance(1);
  EXPECT_EQ(rebuildsOf("proofread").size(), 1u) << "showing it again with nothing changed";

  store->refreshOpenWritingReviewTools();
  EXPECT_EQ(rebuildsOf("proofread").size(), 2u) << "refreshing every shown tool forces it";

  store->writingReviewMode.set(WritingReviewMode::strict);
  EXPECT_EQ(rebuildsOf("proofread").size(), 3u) << "a mode change refreshes the tools";
  // Two calls add one rebuild, from 3 to 4: the refresh is forced, and the show after it finds the
  // signature unchanged.
  store->refreshOpenWritingReviewTools();
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  EXPECT_EQ(rebuildsOf("proofread").size(), 4u);

  // The cursor moves within the same sentence: the target and its text stay, the cursor does not.
  store->editorSelection.set(Range16{2, 0});
  harness.advance(1);
  EXPECT_EQ(rebuildsOf("proofread").size(), 5u);
}

TEST(ClunkerReportSignature, NamesTheCursorTargetTextAndMode) {
  const std::u16string text = u"One sentence here. Another one there.";
  const std::u16string large(13'000, u'a');
  const std::u16string strict = clunkerReportSignature(text, {3, 0}, WritingReviewMode::strict);
  EXPECT_TRUE(strict.starts_with(u"3-"));
  EXPECT_TRUE(strict.ends_with(u"-strict"));
  EXPECT_NE(strict, clunkerReportSignature(text, {3, 0}, WritingReviewMode::naturalistic));
  // Positions 3 and 4 lie in the same first sentence, so only the cursor part can set these two
  // signatures apart.
  EXPECT_NE(strict, clunkerReportSignature(text, {4, 0}, WritingReviewMode::strict));
  // With a real selection the target is the selection itself: the cursor at 4, then the target's
  // location 4 and length 5.
  EXPECT_TRUE(clunkerReportSignature(text, {4, 5}, WritingReviewMode::strict).starts_with(u"4-4-5-"));
  EXPECT_EQ(clunkerReportSignature(u"", {0, 0}, WritingReviewMode::strict), u"empty-0");
  EXPECT_EQ(clunkerReportSignature(text, {-5, 0}, WritingReviewMode::strict),
            clunkerReportSignature(text, {0, 0}, WritingReviewMode::strict))
      << "the selection is clamped first";
  // The range ends at 12510, inside the 13000 characters, so clamping leaves it alone. This short
  // form carries only location and length, with no mode at the end.
  EXPECT_EQ(clunkerReportSignature(large, {10, 12'500}, WritingReviewMode::strict), u"large-10-12500");
}

TEST_F(ReviewCoordinatorTest, FlowRebuildKeepsMovesOrClearsTheSelectedEntry) {
  // An entry's id is the name of its category, which is why the cases can name the expected
  // selection as plain text.
  auto entry = [](SentenceStructureCategory category) { return SentenceStructureEntry{category, 1, {}}; };
  struct Case {
    const char* name;
    std::vector<SentenceStructureEntry> entries;
    std::optional<std::u16string> selected;
  };
  const Case cases[] = {
      {"kept while the report holds it",
       {entry(SentenceStructureCategory::commaSplice), entry(SentenceStructureCategory::longSentence)}, u"longSentence"},
      {"moved to the first entry", {entry(SentenceStructureCategory::missingComma)}, u"missingComma"},
      {"cleared by an empty report", {}, std::nullopt},
  };
  // Selection and note indexes are set once and carry over from case to case, so the order of the
  // cases matters. The second starts with longSentence selected and moves to missingComma, which
  // the third then clears.
  store->isShowingSentenceStructure.set(true);
  store->selectedSentenceStructureEntryID.set(u"longSentence");
  // No case has an entry called "gone", so the first rebuild already has an index to drop.
  store->sentenceStructureNoteIndexes.set({{u"longSentence", 2}, {u"commaSplice", 1}, {u"gone", 3}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flowReport.entries = c.entries;
    coordinator->refreshSentenceStructureReport(*store);
    EXPECT_EQ(store->selectedSentenceStructureEntryID.peek(), c.selected);
    for (const auto& [id, index] : store->sentenceStructureNoteIndexes.peek()) {
      EXPECT_TRUE(std::any_of(c.entries.begin(), c.entries.end(),
                              [&](const auto& e) { return std::u16string(e.id().begin(), e.id().end()) == id; }))
          << "a note index outlived its entry";
    }
  }
}

TEST_F(ReviewCoordinatorTest, ClosesResetTheirToolPersistTheFlagAndSayWhatClosed) {
  struct Case {
    const char* name;
    void (WrenloftStore::*close)();
    std::u16string status;
    // Each flag is the expectation for one tool throughout: whether it is hidden, its state
    // emptied and its pending timer dropped. A false flag requires the opposite, so closing one
    // tool must leave the others intact.
    bool repeatsReset, flowReset, proofreadReset, splitsReset;
  };
  const Case cases[] = {
      {"whole pane", &WrenloftStore::closeWritingReview, u"Repeats closed.", true, true, true, true},
      {"Repeats", &WrenloftStore::closeRepeats, u"Repeats closed.", true, false, false, false},
      {"Flow", &WrenloftStore::closeFlow, u"Flow closed.", false, true, false, false},
      {"Proofread", &WrenloftStore::closeProofread, u"Proofread closed.", false, false, true, false},
  };
  const RepeatedLanguageEntry word{u"word:door", u"door", u"", 3, {}, {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every tool shown with state and a pending timer.
    store->isShowingRepeatedLanguage.set(true);
    store->isShowingSentenceStructure.set(true);
    store->isShowingClunkerFixer.set(true);
    store->isShowingLineEditor.set(true);
    store->repeatedLanguageReport.set(RepeatedLanguageReport{u"S", u"", {}, {word}, {}});
    store->selectedRepeatedLanguageEntryID.set(u"word:door");
    store->repeatedLanguageOccurrenceIndexes.set({{u"word:door", 1}});
    store->sentenceStructureReport.set(SentenceStructureReport{u"S", u"", {}, {}, {}});
    store->selectedSentenceStructureEntryID.set(u"commaSplice");
    store->sentenceStructureNoteIndexes.set({{u"commaSplice", 1}});
    ClunkerReport proofread;
    // A non-empty text makes the report differ from the empty one. Without it the later comparison
    // could not tell a reset report from an untouched one.
    proofread.selectedText = u"x";
    store->clunkerReport.set(proofread);
    LineEditReport splits;
    splits.selectedText = u"x";
    store->lineEditReport.set(splits);
    store->proofreadRefreshDelaySeconds.set(2);
    // Typed with all four tools shown and the two-second delay already set, so each has a rebuild
    // pending when the close comes.
    type(u"x");
    store->writingReviewHoverHighlight.set(WritingReviewHoverHighlight{{1, 1}, std::nullopt});
    // Forced to true so that reading false afterwards proves the close wrote the flag.
    store->defaults().setBool(store_keys::kIsShowingWritingReview, true);
    rebuilds.clear();

    (store.get()->*c.close)();
    EXPECT_EQ(store->statusMessage.peek(), c.status);
    EXPECT_FALSE(store->defaults().boolValue(store_keys::kIsShowingWritingReview));
    EXPECT_EQ(store->isShowingRepeatedLanguage.peek(), !c.repeatsReset);
    EXPECT_EQ(store->selectedRepeatedLanguageEntryID.peek().has_value(), !c.repeatsReset);
    EXPECT_EQ(store->repeatedLanguageOccurrenceIndexes.peek().empty(), c.repeatsReset);
    EXPECT_EQ(store->repeatedLanguageReport.peek() == RepeatedLanguageReport::empty(), c.repeatsReset);
    EXPECT_EQ(store->isShowingSentenceStructure.peek(), !c.flowReset);
    EXPECT_EQ(store->selectedSentenceStructureEntryID.peek().has_value(), !c.flowReset);
    EXPECT_EQ(store->sentenceStructureNoteIndexes.peek().empty(), c.flowReset);
    EXPECT_EQ(store->sentenceStructureReport.peek() == SentenceStructureReport::empty(), c.flowReset);
    EXPECT_EQ(store->isShowingClunkerFixer.peek(), !c.proofreadReset);
    EXPECT_EQ(store->clunkerReport.peek() == ClunkerReport::empty(), c.proofreadReset);
    EXPECT_EQ(store->writingReviewHoverHighlight.peek().has_value(), c.close != &WrenloftStore::closeProofread)
        << "only closing Proofread clears the highlight";
    EXPECT_EQ(store->isShowingLineEditor.peek(), !c.splitsReset);
    EXPECT_EQ(store->lineEditReport.peek() == LineEditReport::empty(), c.splitsReset);
    if (c.splitsReset) {
      EXPECT_FALSE(store->isProofreadRefreshPending.peek());
      EXPECT_FALSE(store->isLineEditRefreshPending.peek());
    }

    // A timer pending when its tool closed builds nothing.
    harness.advance(3);
    // Three seconds outlast the longest delay here, Proofread's two, so a tool left open must have
    // rebuilt by now just as a closed one must not.
    for (const auto& [tool, reset] : {std::pair{"repeats", c.repeatsReset}, std::pair{"flow", c.flowReset},
                                      std::pair{"proofread", c.proofreadReset}, std::pair{"splits", c.splitsReset}}) {
      EXPECT_EQ(rebuildsOf(tool).empty(), reset) << tool;
    }
    // Hides the tools this case left open before the next case sets everything up again.
    store->closeWritingReview();
  }
}

TEST_F(ReviewCoordinatorTest, WorkStillQueuedWhenTheStoreGoesDoesNothing) {
  store->isShowingRepeatedLanguage.set(true);
  store->isShowingClunkerFixer.set(true);
  store->proofreadRefreshDelaySeconds.set(2);
  type(u"x");
  // The Repeats item fires and queues its task; the store goes before the task runs.
  harness.queue.manualClock().advance(1.15);
  // A single turn lets the due timer queue its task without running that task. Proofread's
  // two-second timer is still waiting, so both kinds of pending work exist when the store goes.
  harness.queue.runOneTurn();
  store.reset();
  // Covers the 0.85 seconds left on Proofread's timer. The fixture still holds the coordination
  // and its builders, so a rebuild that did run would show in the log.
  harness.advance(5);
  EXPECT_TRUE(rebuilds.empty());
}

}  // namespace
}  // namespace wrenloft
