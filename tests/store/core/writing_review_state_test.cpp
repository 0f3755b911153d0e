// The review pane's state in the store: which tool is shown, and the observers of the review
// settings with the keys they rewrite.

#include <gtest/gtest.h>

#include "store/store_keys.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;
using nlohmann::json;
using testing::StoreHarness;

// The tests drive one store through its review calls and property setters, then read the outcome
// in three places: the live properties through peek, the writes recorded by the harness's
// defaults, and the harness log of refresh calls. Showing a tool, closing the panes and setting a
// review option each leave a different mix of these traces. Because writes and log entries pile
// up, a test that counts them clears both after its preparation and just before the call it
// checks.
class WritingReviewStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = harness.make();
    // Clearing comes after make(), so nothing logged or written while the store was built counts
    // towards a test's totals.
    harness.log.clear();
    harness.defaults.writes.clear();
  }

  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
};

TEST_F(WritingReviewStateTest, EveryRequestedToolShowsRepeatsAndHidesTheOtherRightPanes) {
  for (WritingReviewTool tool : {WritingReviewTool::repeats, WritingReviewTool::punctuation, WritingReviewTool::fix,
                                 WritingReviewTool::lineEdit}) {
    store->isShowingPreview.set(true);
    store->isShowingWeb.set(true);
    store->restorableRightSidePane.set(RestorableRightSidePane::preview());
    // Every pass starts with the review panes closed, so a pane left open by the previous tool
    // cannot satisfy the checks. The writes are cleared after this call for the same reason.
    store->closeWritingReviewPanes(false);
    harness.defaults.writes.clear();

    // With true as the second argument all four requests end at Repeats: asking for fix still
    // shows the repeats pane and stores "repeats". With false the requested tool is kept, as the
    // restoring test further down checks.
    store->showWritingReviewTool(tool, true);
    EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
    EXPECT_FALSE(store->isShowingSentenceStructure.peek() || store->isShowingClunkerFixer.peek() ||
                 store->isShowingLineEditor.peek());
    EXPECT_FALSE(store->isShowingPreview.peek());
    EXPECT_FALSE(store->isShowingWeb.peek());
    EXPECT_EQ(store->restorableRightSidePane.peek(), std::nullopt);
    EXPECT_EQ(store->statusMessage.peek(), u"Repeats shown.");
    EXPECT_EQ(harness.defaults.object(keys::kIsShowingWritingReview), json(true));
    EXPECT_EQ(harness.defaults.object(keys::kWritingReviewTool), json("repeats"));
    EXPECT_EQ(harness.defaults.object(keys::kIsShowingPreview), json(false));
  }
}

TEST_F(WritingReviewStateTest, AHiddenInterfaceOrPlainEditorModeShowsNothing) {
  store->statusMessage.set(u"Before.");
  // Each blocker is tried alone. It is switched off again at the end of its pass, or the second
  // pass would succeed because of the first blocker.
  for (auto blocker : {&WrenloftStore::isInterfaceHidden, &WrenloftStore::isPlainEditorMode}) {
    ((*store).*blocker).set(true);
    harness.defaults.writes.clear();
    store->showWritingReviewTool(WritingReviewTool::repeats, true);
    EXPECT_FALSE(store->isShowingRepeatedLanguage.peek());
    EXPECT_EQ(store->statusMessage.peek(), u"Before.");
    EXPECT_TRUE(harness.defaults.writesOf(keys::kIsShowingWritingReview).empty());
    ((*store).*blocker).set(false);
  }
}

TEST_F(WritingReviewStateTest, ClosingWithoutPersistingLeavesTheStoredFlag) {
  store->showWritingReviewTool(WritingReviewTool::repeats, true);
  store->closeWritingReviewPanes(false);
  EXPECT_FALSE(store->isShowingRepeatedLanguage.peek());
  EXPECT_EQ(harness.defaults.object(keys::kIsShowingWritingReview), json(true));
  // The pane is already closed here, yet the persisting call must still write false.
  store->closeWritingReviewPanes(true);
  EXPECT_EQ(harness.defaults.object(keys::kIsShowingWritingReview), json(false));
}

TEST_F(WritingReviewStateTest, AnUnchangedReviewModeStillRewritesItsKeyAndRebuildsTheShownReports) {
  store->writingReviewMode.set(WritingReviewMode::strict);
  // Setting the two flags directly, not through showWritingReviewTool, lets both reports count as
  // shown at once, so one mode change has to rebuild both.
  store->isShowingRepeatedLanguage.set(true);
  store->isShowingClunkerFixer.set(true);
  harness.log.clear();
  harness.defaults.writes.clear();

  // The mode is already strict. The observer has to run on an equal value too, giving exactly one
  // write and one rebuild of each report.
  store->writingReviewMode.set(WritingReviewMode::strict);
  EXPECT_EQ(harness.defaults.writesOf(keys::kWritingReviewMode), std::vector<json>{"strict"});
  EXPECT_EQ(harness.log.count("refreshRepeats"), 1);
  EXPECT_EQ(harness.log.count("refreshProofreadForced"), 1);
}

TEST_F(WritingReviewStateTest, TheSplitsSwitchResetsTheToolWithoutRebuildingRepeats) {
  store->showWritingReviewTool(WritingReviewTool::repeats, true);
  store->writingToolActionableCounts.set(
      {{WritingReviewTool::lineEdit, 2}, {WritingReviewTool::fix, 3}, {WritingReviewTool::repeats, 4}});
  store->writingReviewPathPrompt.set(WritingReviewPathPrompt{u"Try Splits", u"", std::nullopt, std::nullopt, 1});
  harness.log.clear();
  harness.defaults.writes.clear();

  store->isSplitsToolTestingEnabled.set(false);  // unchanged, still observed
  EXPECT_EQ(harness.defaults.writesOf(keys::kSplitsTestingEnabled), std::vector<json>{false});
  EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
  EXPECT_EQ(harness.log.count("refreshRepeats"), 0);
  EXPECT_EQ(store->writingReviewPathPrompt.peek(), std::nullopt);
  // Of the three counts set above, lineEdit 2 and fix 3 are dropped and only repeats 4 stays.
  EXPECT_EQ(store->writingToolActionableCounts.peek(),
            (std::map<WritingReviewTool, std::int64_t>{{WritingReviewTool::repeats, 4}}));

  // With another tool shown, Repeats takes its place.
  store->closeWritingReviewPanes(false);
  store->isShowingClunkerFixer.set(true);
  // Even switching Splits testing on leads to Repeats, not to the Splits pane.
  store->isSplitsToolTestingEnabled.set(true);
  EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
  EXPECT_FALSE(store->isShowingClunkerFixer.peek());
}

TEST_F(WritingReviewStateTest, ShowingNamesRewritesItsKeyAndRebuildsRepeats) {
  store->showsNamesInRepeatedLanguage.set(true);
  EXPECT_EQ(harness.defaults.object(keys::kRepeatsShowNames), json(true));
  EXPECT_EQ(harness.log.count("refreshRepeats"), 1);
}

TEST_F(WritingReviewStateTest, TheRestoringFormKeepsItsToolAndShowsSplitsOnlyWhileTestingIt) {
  struct Case {
    const char* behaviour;
    WritingReviewTool requested;
    bool splitsTesting;
    StoreProperty<bool> WrenloftStore::*shown;
    std::u16string status;
    std::string refresh;
  };
  const std::vector<Case> cases = {
      {"Flow stays Flow", WritingReviewTool::punctuation, false, &WrenloftStore::isShowingSentenceStructure,
       u"Flow shown.", "refreshFlow"},
      {"Proofread stays Proofread", WritingReviewTool::fix, false, &WrenloftStore::isShowingClunkerFixer,
       u"Proofread shown.", "refreshProofread"},
      {"Splits without testing is Repeats", WritingReviewTool::lineEdit, false,
       &WrenloftStore::isShowingRepeatedLanguage, u"Repeats shown.", "refreshRepeats"},
      {"Splits while testing it", WritingReviewTool::lineEdit, true, &WrenloftStore::isShowingLineEditor,
       u"Splits shown.", "refreshSplits"},
  };
  for (const Case& row : cases) {
    // The switch is set first because changing it can itself bring up Repeats. Closing and
    // clearing afterwards leaves only the traces of the show call below.
    store->isSplitsToolTestingEnabled.set(row.splitsTesting);
    store->closeWritingReviewPanes(false);
    harness.log.clear();
    harness.defaults.writes.clear();

    store->showWritingReviewTool(row.requested, false);
    EXPECT_TRUE(((*store).*row.shown).peek()) << row.behaviour;
    EXPECT_EQ(store->statusMessage.peek(), row.status) << row.behaviour;
    EXPECT_EQ(harness.log.count(row.refresh), 1) << row.behaviour;
    // The restoring form shows the pane without writing the stored flag.
    EXPECT_TRUE(harness.defaults.writesOf(keys::kIsShowingWritingReview).empty()) << row.behaviour;
  }
}

TEST_F(WritingReviewStateTest, OnlyAChangedSplitsTargetStartsOverAtTheFirstDraft) {
  store->lineEditVariantIndex.set(2);
  harness.log.clear();
  // Both setters receive the value already held, so index 2 survives and nothing is rebuilt. This
  // differs from the review mode, whose observer acts on equal values as well.
  store->selectedLineEditAction.set(LineEditAction::lineEdit);
  store->lineEditUsesParagraphTarget.set(true);
  EXPECT_EQ(store->lineEditVariantIndex.peek(), 2);
  EXPECT_EQ(harness.log.count("refreshSplits"), 0);

  store->selectedLineEditAction.set(LineEditAction::repair);
  EXPECT_EQ(store->lineEditVariantIndex.peek(), 0);
  EXPECT_EQ(harness.log.count("refreshSplits"), 1);
  store->lineEditVariantIndex.set(1);
  // Going from true to false is a real change, so index 1 falls back to 0. The log was not cleared
  // in between, which makes the expected count 2.
  store->lineEditUsesParagraphTarget.set(false);
  EXPECT_EQ(store->lineEditVariantIndex.peek(), 0);
  EXPECT_EQ(harness.log.count("refreshSplits"), 2);
}

}  // namespace
}  // namespace wrenloft
