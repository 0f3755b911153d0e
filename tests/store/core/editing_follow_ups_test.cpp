// How edits reach the store and the debounced follow-ups each edit schedules, on the manual clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/testing/change_recorder.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

using testing::StoreHarness;
using Range = platform::Range16;

// The shortest length that is staged; a text one unit shorter is committed to the document at
// once.
constexpr std::int64_t kThreshold = WrenloftStore::kLargeTextThreshold;

// Pads the 14 opening units with the fill, or cuts them when the length is smaller. Two texts of
// equal length but different fill therefore differ only after "Opening words ".
std::u16string textOfLength(std::int64_t length, char16_t fill = u'a') {
  std::u16string text = u"Opening words ";
  text.resize(static_cast<std::size_t>(length), fill);
  return text;
}

// Deadlines of one follow-up, compared with a tolerance for the clock's sums of tenths.
void expectTimes(const testing::CallLog& log, std::string_view name, std::vector<double> expected) {
  const auto times = log.times(name);
  // The sizes are checked first because the loop indexes both lists. A failed assertion returns
  // from this helper only, so the calling test carries on.
  ASSERT_EQ(times.size(), expected.size()) << name;
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-9) << name;
}

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = harness.make();
    // Drops what building the store logged, so that counts in the tests start from their own
    // calls.
    harness.log.clear();
  }

  // Declared before the store, so it is destroyed after it and the queue and log outlive the
  // store's own clean-up.
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
};

TEST_F(EditingTest, ATextBelowTheThresholdIsCommittedAndOneAtItIsStaged) {
  const std::u16string committed = textOfLength(kThreshold - 1);
  store->handleEditorTextChange(committed);
  EXPECT_EQ(store->document.peek().body, committed);
  EXPECT_EQ(store->liveEditorBody, committed);
  EXPECT_EQ(store->stagedEditorBody, std::nullopt);
  // Stops just short of the 2.5 s delay to show that nothing is written early; the next hundredth
  // of a second reaches it.
  harness.advance(2.49);
  EXPECT_EQ(harness.log.count("localAutosave"), 0);
  harness.advance(0.01);
  expectTimes(harness.log, "localAutosave", {2.5});
  EXPECT_EQ(harness.log.count("timerOnEdit"), 1);
  EXPECT_EQ(harness.log.count("statisticsDebounced"), 1);
  EXPECT_EQ(harness.log.count("reviewAfterTyping"), 1);

  harness.log.clear();
  // The clock already stands at 2.5 s here, so the staged draft is expected at 7.5 s, not at 5.
  const double start = harness.queue.clock().now();
  const std::u16string staged = textOfLength(kThreshold, u'b');
  store->isAutomaticTitleEnabled = false;  // the title may follow a staged text; the body may not
  platform::ChangeRecorder recorder(store->registrar());
  store->handleEditorTextChange(staged);
  EXPECT_FALSE(recorder.changed("document")) << "a staged text leaves the document alone";
  EXPECT_EQ(store->document.peek().body, committed);
  EXPECT_EQ(store->currentEditorBody(), staged);
  EXPECT_EQ(store->stagedEditorBody, staged);
  harness.advance(30);
  expectTimes(harness.log, "stagedDraftAutosave", {start + 5});
  // The two texts use separate autosaves: a staged text arms the draft's and leaves the committed
  // one's alone. The timer, statistics and review follow-ups below run once for either kind.
  EXPECT_EQ(harness.log.count("localAutosave"), 0);
  EXPECT_EQ(harness.log.count("timerOnEdit"), 1);
  EXPECT_EQ(harness.log.count("statisticsDebounced"), 1);
  EXPECT_EQ(harness.log.count("reviewAfterTyping"), 1);
}

// Ten edits 0.1 s apart put the last one at 0.9 s. The local autosave is then due at 3.4 s, the
// project autosave at 5.9 s, the sidecar write at 7.9 s and the check at 20.9 s. A timer that kept
// its first deadline would fire 0.9 s too soon and fail the comparison.
TEST_F(EditingTest, ABurstOfEditsRunsEachFollowUpOnceTimedFromTheLastEdit) {
  struct Case {
    const char* name;
    std::string documentPath;
    std::vector<std::pair<std::string, double>> followUps;  // delay after the last edit
    // Follow-ups that must not run for this kind of location, so a project and a Markdown file are
    // shown to take different routes to disk.
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {"project file",
       "/nowhere/Book.wrenloft",
       {{"localAutosave", 2.5}, {"projectAutosave", 5}, {"sidecarCheck", 20}},
       {"sidecarWrite"}},
      {"Markdown file",
       "/nowhere/Book.md",
       {{"localAutosave", 2.5}, {"sidecarWrite", 7}, {"sidecarCheck", 20}},
       {"projectAutosave"}},
      {"untitled draft", "", {{"localAutosave", 2.5}}, {"projectAutosave", "sidecarWrite", "sidecarCheck"}},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    auto store = harness.make();
    if (!c.documentPath.empty()) store->documentURL.set(c.documentPath);
    harness.log.clear();
    std::u16string text = u"Draft";
    for (int i = 0; i < 10; ++i) {
      if (i > 0) harness.advance(0.1);
      text += u" more";
      store->handleEditorTextChange(text);
    }
    const double lastEdit = harness.queue.clock().now();
    harness.advance(60);
    for (const auto& [name, delay] : c.followUps) {
      SCOPED_TRACE(c.name);
      expectTimes(harness.log, name, {lastEdit + delay});
    }
    for (const auto& name : c.absent) EXPECT_EQ(harness.log.count(name), 0) << c.name << " " << name;
    // The generation rises once per edit even where no project autosave is armed, as with the
    // Markdown file and the untitled draft. It counts edits, not writes.
    EXPECT_EQ(store->autosaveWork().fernWickProjectAutosaveGeneration.current(), 10) << c.name;
  }
}

TEST_F(EditingTest, AStagedPublishUsesTheLongerSidecarDelayAndARunOfThemStillWritesOnce) {
  store->documentURL.set(std::string("/nowhere/Long.md"));
  harness.log.clear();
  std::u16string text = textOfLength(kThreshold);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) harness.advance(1);
    // Changes the last unit to x, y and then z, which keeps the length at the threshold but makes
    // each text new. An equal text would be ignored and would not restart the delays.
    text.back() = static_cast<char16_t>(u'x' + i);
    store->handleEditorTextChange(text);
  }
  harness.advance(60);
  // The last of the three edits falls at 2 s, and each sum starts from there. The sidecar write
  // waits 10 s here, against 7 s for a committed text.
  expectTimes(harness.log, "stagedDraftAutosave", {2 + 5});
  expectTimes(harness.log, "sidecarWrite", {2 + 10});
  expectTimes(harness.log, "sidecarCheck", {2 + 20});
  EXPECT_EQ(harness.log.count("localAutosave"), 0);
}

TEST_F(EditingTest, AnEqualPublishChangesAndSchedulesNothing) {
  store->handleEditorTextChange(u"Same words");
  // Lets the follow-ups of the first edit run out, so that the empty queue checked below speaks
  // for the repeated texts alone.
  harness.advance(60);
  harness.log.clear();
  const WrenloftDocument before = store->document.peek();
  platform::ChangeRecorder recorder(store->registrar());

  harness.advance(1);
  store->handleEditorTextChange(u"Same words");
  // Asks for an undo step and a revision as well, yet an unchanged text must give neither a
  // document change nor a deeper undo count.
  store->commitEditorBody(u"Same words", true, true);
  // Only the writing timer's own check ran; nothing was scheduled.
  ASSERT_EQ(harness.log.calls.size(), 1u);
  EXPECT_EQ(harness.log.calls[0].name, "timerOnEdit");
  EXPECT_EQ(harness.queue.pendingCount(), 0u);
  EXPECT_TRUE(recorder.changes().empty());
  EXPECT_EQ(store->document.peek(), before);
  EXPECT_EQ(store->latency().undoDepthTracker, 0);
}

// However the text reaches the store, its live and staged texts, the capture's and the count's
// text are one shared buffer holding exactly that text; the document holds it below the threshold.
TEST_F(EditingTest, EveryPathLeavesTheStoresTextsSharingOneBufferOfTheSameText) {
  const std::u16string small = textOfLength(kThreshold - 1, u's');
  const std::u16string large = textOfLength(kThreshold + 10, u'l');
  struct Case {
    const char* name;
    std::function<void()> change;
    std::u16string text;
    bool staged;
  };
  // Kept by the test for its whole length, so the last check can compare buffers by identity and
  // not just by content.
  const platform::SharedText fromEditor(large + u"!");
  // The second row stages the text that is already staged, so it checks that an equal publish
  // leaves the sharing intact. The replacement swaps "Openi" for "Begin" and keeps the length
  // above the threshold, yet it ends up committed: staging depends on the path the text takes as
  // well as on its length.
  const std::vector<Case> cases = {
      {"a small text", [&] { store->handleEditorTextChange(small); }, small, false},
      {"a large text", [&] { store->handleEditorTextChange(large); }, large, true},
      {"a shared text from the editor", [&] { store->handleEditorTextChange(fromEditor); }, large + u"!", true},
      {"a committed replacement", [&] { store->replaceBodyText({0, 5}, u"Begin", {0, 0}); },
       u"Begin" + large.substr(5), false},
      {"a large text committed", [&] { store->commitEditorBody(large, false, false); }, large, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the large text back into the staged state before each row, so that a row expecting a
    // committed text must really clear the staging.
    store->handleEditorTextChange(large);
    c.change();
    ASSERT_TRUE(store->liveEditorBody);
    EXPECT_EQ(*store->liveEditorBody, c.text);
    EXPECT_EQ(store->currentEditorBody(), c.text);
    EXPECT_EQ(store->stagedEditorBody.has_value(), c.staged);
    if (c.staged) {
      EXPECT_TRUE(store->stagedEditorBody->sharesBufferWith(*store->liveEditorBody));
    } else {
      // A committed text has to be the same buffer in the document too; equal content in a second
      // buffer would double the memory a long book takes.
      EXPECT_EQ(store->document.peek().body, c.text);
      EXPECT_TRUE(store->document.peek().body.sharesBufferWith(*store->liveEditorBody));
    }
    EXPECT_TRUE(store->currentEditorText().sharesBufferWith(*store->liveEditorBody));
  }
  store->handleEditorTextChange(fromEditor);
  EXPECT_TRUE(store->liveEditorBody->sharesBufferWith(fromEditor)) << "the editor's text is kept, not copied";
}

// Documents taken out of the store (to save, snapshot, export or write recovery) share the
// store's text rather than copying it, and keep the text they were taken with through every later
// edit, undo and redo.
TEST_F(EditingTest, ADocumentTakenOutSharesTheTextAndKeepsItThroughLaterEdits) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  const std::u16string small = textOfLength(100, u's');
  const std::u16string large = textOfLength(kThreshold + 10, u'l');
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The rows build on each other, so their order matters. The undo row takes back the replacement
  // before it, and the redo row calls `undo.undo()` again because undoing registers the redo as
  // the next step.
  const std::vector<Case> cases = {
      {"a small text typed", [&] { store->handleEditorTextChange(small + u"!"); }},
      {"a large text staged", [&] { store->handleEditorTextChange(large); }},
      {"the staged text committed", [&] { store->commitEditorBody(large + u"?", true, true); }},
      {"a replacement", [&] { store->replaceBodyText({0, 7}, u"Closing", {0, 0}); }},
      {"undo", [&] { undo.undo(); }},
      {"redo", [&] { undo.undo(); }},
      {"a small text committed", [&] { store->commitEditorBody(small, true, true); }},
  };
  // Seeds the text without an undo step, so the steps recorded later come from the rows alone.
  store->commitEditorBody(small, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WrenloftDocument taken = store->documentWithLiveBody();
    // While a text is staged this differs from `taken`: the document still holds the last
    // committed body, whereas `taken` carries the live one. Both must survive the change.
    const WrenloftDocument committed = store->document.peek();
    // Independent copies of the characters. Comparing against the shared buffers themselves would
    // prove nothing if an edit wrote into them in place.
    const std::u16string takenText = taken.body, committedText = committed.body;
    EXPECT_TRUE(taken.body.sharesBufferWith(store->currentEditorText())) << "taken without a copy";
    c.change();
    EXPECT_EQ(taken.body, takenText);
    EXPECT_EQ(committed.body, committedText);
    const WrenloftDocument now = store->documentWithLiveBody();
    EXPECT_EQ(now.body, store->currentEditorBody());
    EXPECT_TRUE(now.body.sharesBufferWith(store->currentEditorText()));
  }
}

TEST_F(EditingTest, CommittingAStagedTextWritesItIntoTheDocument) {
  const std::u16string large = textOfLength(kThreshold);
  store->handleEditorTextChange(large);
  // Runs the staged text's own follow-ups to the end, so the autosave counted below can come only
  // from the commit.
  harness.advance(60);
  harness.log.clear();

  // The text equals the live one but not the document's body, so it must not be dismissed as an
  // equal publish. The local autosave is armed even with both flags false.
  store->commitEditorBody(large, false, false);
  EXPECT_EQ(store->document.peek().body, large);
  EXPECT_EQ(store->stagedEditorBody, std::nullopt);
  EXPECT_EQ(store->liveEditorBody, large);
  harness.advance(60);
  EXPECT_EQ(harness.log.count("localAutosave"), 1);
}

TEST_F(EditingTest, FindIsRefreshedOnlyForANonBlankQuery) {
  struct Case {
    const char* name;
    std::u16string query;
    std::int64_t length;
    // The delays handed to the search, in order: none after a committed edit, a quarter of a
    // second after a staged one, and no request at all for a blank query.
    std::vector<double> delays;
  };
  const std::vector<Case> cases = {
      {"committed text", u"word", 100, {0}},
      {"staged text", u"word", kThreshold, {0.25}},
      {"blank query", u" \n\t", 100, {}},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    auto store = harness.make();
    harness.operations->searchDelays.clear();  // construction refreshes find once
    store->searchText.set(c.query);
    store->handleEditorTextChange(textOfLength(c.length));
    EXPECT_EQ(harness.operations->searchDelays, c.delays) << c.name;
  }
  // A long text committed from outside the editor does not search at once.
  StoreHarness other;
  auto longStore = other.make();
  other.operations->searchDelays.clear();
  longStore->searchText.set(u"word");
  // The query is not blank here, so the empty list is due to the long text arriving through a
  // commit rather than from the editor.
  longStore->commitEditorBody(textOfLength(kThreshold), true, true);
  EXPECT_TRUE(other.operations->searchDelays.empty());
}

TEST_F(EditingTest, ProjectAutosaveAndSidecarsAreArmedOnlyWhereTheyApply) {
  platform::TemporaryFolder folder;
  platform::writeWholeFile(folder.child("placeholder"), "");
  // The same extension as a project file, but made as a directory. The table expects it to get a
  // sidecar write and no project autosave, so the extension alone does not settle which one is
  // armed.
  const std::string package = folder.child("Old.wrenloft");
  ASSERT_EQ(::mkdir(package.c_str(), 0700), 0);

  struct Case {
    const char* name;
    std::optional<std::string> path;
    std::u16string body;
    std::u16string notes;
    bool project, sidecarWrite, sidecarCheck;
  };
  // The extension is matched without regard to case. A project whose body and notes are both blank
  // arms no autosave, so an empty project is not written over the file, but notes alone are enough
  // to arm it. The sidecar check needs only a location.
  const std::vector<Case> cases = {
      {"project with words", "/nowhere/Book.wrenloft", u"Words", u"", true, false, true},
      {"older extension in capitals", "/nowhere/Book.FERNWICK", u"Words", u"", true, false, true},
      {"blank project", "/nowhere/Book.wrenloft", u"  \n", u"", false, false, true},
      {"blank body with notes", "/nowhere/Book.wrenloft", u" ", u"A note", true, false, true},
      {"older package", package, u"Words", u"", false, true, true},
      {"text file", "/nowhere/Book.txt", u"Words", u"", false, true, true},
      {"untitled draft", std::nullopt, u"Words", u"", false, false, false},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    auto store = harness.make();
    store->documentURL.set(c.path);
    store->updateNotes(c.notes);
    store->handleEditorTextChange(c.body);
    // Removes calls made at once by the setup, so the counts cover what the clock releases
    // afterwards.
    harness.log.clear();
    harness.advance(60);
    EXPECT_EQ(harness.log.count("projectAutosave"), c.project ? 1 : 0) << c.name;
    EXPECT_EQ(harness.log.count("sidecarWrite"), c.sidecarWrite ? 1 : 0) << c.name;
    EXPECT_EQ(harness.log.count("sidecarCheck"), c.sidecarCheck ? 1 : 0) << c.name;
    if (c.project) {
      // The autosave carries the location and the generation it was armed for.
      ASSERT_EQ(harness.projects->projectAutosaves.size(), 1u) << c.name;
      EXPECT_EQ(harness.projects->projectAutosaves[0].first, *c.path);
      // Editing raises the generation, so equality here shows that the autosave carries the number
      // of the latest change and not an earlier one.
      EXPECT_EQ(harness.projects->projectAutosaves[0].second, store->autosaveWork().fernWickProjectAutosaveGeneration.current());
    }
  }
}

TEST_F(EditingTest, UndoCommitsThePreviousTextAndRegistersTheRedo) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  // Neither flag is set, so this seeds the text without an undo step or a new revision. The values
  // checked after the next commit therefore start from zero.
  store->commitEditorBody(u"First", false, false);
  store->commitEditorBody(u"First, then more", true, true);
  EXPECT_EQ(store->editorTextRevision.peek(), 1);
  EXPECT_EQ(store->latency().undoDepthTracker, 1);
  ASSERT_EQ(undo.actions.size(), 1u);
  EXPECT_EQ(undo.targets[0], store.get());

  // Undoing is itself a commit with both effects, so the revision and the depth each go from 1 to
  // 2. The depth counts registered steps and does not fall on undo.
  undo.undo();
  EXPECT_EQ(store->document.peek().body, u"First");
  EXPECT_EQ(store->editorTextRevision.peek(), 2);
  EXPECT_EQ(store->latency().undoDepthTracker, 2);
  ASSERT_EQ(undo.actions.size(), 1u) << "undoing registers the redo";
  undo.undo();
  EXPECT_EQ(store->document.peek().body, u"First, then more");
}

TEST_F(EditingTest, AnUndoStepWithoutAnUndoManagerStillCountsTheDepth) {
  // The two flags act separately. The first one (true, false) raises the undo depth and leaves the
  // revision at 0; the second one (false, true) below raises the revision to 1 and leaves the
  // depth alone.
  store->commitEditorBody(u"Captured", true, false);
  EXPECT_EQ(store->latency().undoDepthTracker, 1);
  EXPECT_EQ(store->editorTextRevision.peek(), 0);
  store->commitEditorBody(u"Captured twice", false, true);
  EXPECT_EQ(store->latency().undoDepthTracker, 1);
  EXPECT_EQ(store->editorTextRevision.peek(), 1);
}

TEST_F(EditingTest, NotesScheduleTheAutosavesAndNothingElse) {
  store->documentURL.set(std::string("/nowhere/Book.wrenloft"));
  harness.log.clear();
  const auto updatedBefore = store->document.peek().updatedAt;
  // Moves the clock on, so that a fresh `updatedAt` is strictly later than the one saved above. It
  // also makes the deadlines below start from 1 s.
  harness.advance(1);

  // Writing the same notes back must be a no-op: no call and nothing left in the queue.
  store->updateNotes(store->document.peek().notes);
  EXPECT_TRUE(harness.log.calls.empty());
  EXPECT_EQ(harness.queue.pendingCount(), 0u);

  store->updateNotes(u"Remember the storm.");
  EXPECT_EQ(store->document.peek().notes, u"Remember the storm.");
  EXPECT_GT(store->document.peek().updatedAt, updatedBefore);
  harness.advance(60);
  // Notes reach the writing timer under another name than body edits do, which is why
  // "timerOnEdit" is among the absent calls below.
  EXPECT_EQ(harness.log.count("timer"), 1);
  expectTimes(harness.log, "localAutosave", {1 + 2.5});
  expectTimes(harness.log, "projectAutosave", {1 + 5});
  expectTimes(harness.log, "sidecarCheck", {1 + 20});
  for (const char* absent : {"statisticsDebounced", "search", "reviewAfterTyping", "timerOnEdit"}) {
    EXPECT_EQ(harness.log.count(absent), 0) << absent;
  }
}

TEST_F(EditingTest, ARunOfKeysWithoutAPauseIsStillAutosavedAtTheCeiling) {
  // A key every half second for thirty seconds: the debounce alone would wait for the end.
  struct Case {
    const char* name;
    std::int64_t length;
    const char* autosave;
  };
  for (const Case& c : {Case{"committed text", 1'000, "localAutosave"},
                        Case{"staged text", kThreshold, "stagedDraftAutosave"}}) {
    SCOPED_TRACE(c.name);
    StoreHarness harness;
    auto store = harness.make();
    harness.log.clear();
    std::u16string text = textOfLength(c.length);
    // Keys fall at 0, 0.5 and so on up to 29.5 s. A write at 8 s ends a run and the key at that
    // moment opens the next, so the last run starts at 24 s. For the committed text its pause,
    // 29.5 + 2.5, meets the ceiling at 32 s exactly; for the staged one the pause would last until
    // 34.5 s and the ceiling cuts it short.
    for (int key = 0; key < 60; ++key) {
      text.push_back(u'k');
      store->handleEditorTextChange(text);
      harness.advance(0.5);
    }
    harness.advance(60);
    // Every 8 s, then the pause after the last key (29.5 s) ends the run at its ceiling too.
    expectTimes(harness.log, c.autosave, {8, 16, 24, 32});
  }
}

// Both edits happen at time zero, and both autosaves still run: staging a text does not cancel the
// local autosave already pending for the committed one. The waits of 15 and 20 s also pass the 8 s
// limit of ordinary autosaves, so that limit does not apply unchanged in this mode.
TEST_F(EditingTest, HardenedAutosaveWaitsLonger) {
  store->isDebugHardenedAutosave.set(true);
  store->handleEditorTextChange(u"Short");
  store->handleEditorTextChange(textOfLength(kThreshold));
  harness.advance(60);
  expectTimes(harness.log, "localAutosave", {15});
  expectTimes(harness.log, "stagedDraftAutosave", {20});
}

TEST_F(EditingTest, AClosedSessionRunsNothingItScheduled) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  store->documentURL.set(std::string("/nowhere/Book.wrenloft"));
  store->commitEditorBody(u"Words to keep", true, false);
  store->scheduleScrollAutosave();
  // Taken before the reset, while the store is alive. If a scheduled task or the undo step held
  // the store strongly, this reference would not expire.
  WeakStoreReference weak = store->weakReference();
  harness.log.clear();

  // Makes sure there is something to cancel; without it an empty queue after the reset would prove
  // nothing.
  EXPECT_GT(harness.queue.pendingCount(), 0u);
  store.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(harness.queue.pendingCount(), 0u) << "the store cancels what it scheduled";
  harness.advance(60);
  EXPECT_TRUE(harness.log.calls.empty());
  undo.undo();  // the registered step holds the store weakly too
  EXPECT_TRUE(harness.log.calls.empty());
}

TEST_F(EditingTest, ScrollAutosaveWritesTheDraftWhenAnEditorBodyIsSet) {
  // Construction sets the live body, so the scroll autosave goes through the staged draft.
  store->scheduleScrollAutosave();
  harness.advance(0.99);
  // Restarts the one-second scroll delay at 0.99 s, just before it would have ended. It then runs
  // out at 1.99 s and arms the staged draft's 5 s delay, which gives 6.99 s.
  store->scheduleScrollAutosave();
  harness.advance(60);
  expectTimes(harness.log, "stagedDraftAutosave", {0.99 + 1 + 5});
  EXPECT_EQ(harness.log.count("localAutosave"), 0);
}

TEST_F(EditingTest, SelectionChangesScheduleTheShownReviewTools) {
  store->handleEditorTextChange(u"One sentence here. Another sentence there.");
  store->editorSelection.set(Range{10, 0});

  struct Case {
    const char* name;
    // A pointer to the store's property, so one loop can open, test and close four different
    // tools.
    StoreProperty<bool> WrenloftStore::*pane;
    Range to;
    std::vector<std::string> scheduled;
  };
  // The tools react to different things: Repeats ignores a selection that grows from the same
  // caret, while Proofread and Splits respond to it. Setting the same selection again schedules
  // nothing.
  const std::vector<Case> cases = {
      {"Repeats, caret moved", &WrenloftStore::isShowingRepeatedLanguage, {20, 0}, {"scheduleRepeats"}},
      {"Repeats, selection grew", &WrenloftStore::isShowingRepeatedLanguage, {10, 5}, {}},
      {"Flow, caret moved", &WrenloftStore::isShowingSentenceStructure, {20, 0}, {"scheduleFlow"}},
      {"Proofread, selection grew", &WrenloftStore::isShowingClunkerFixer, {10, 5}, {"scheduleProofread"}},
      // Selecting switches Splits to the sentence, whose observer rebuilds the report at once.
      {"Splits, selection grew", &WrenloftStore::isShowingLineEditor, {10, 5}, {"refreshSplits", "scheduleSplits"}},
      {"Splits, nothing changed", &WrenloftStore::isShowingLineEditor, {10, 0}, {}},
  };
  for (const auto& c : cases) {
    // The caret is put back while the tools are closed, and the tool is opened before the logs are
    // cleared. Only the selection change that follows is therefore measured. Closing the tool at
    // the end keeps the next row's reset silent.
    store->editorSelection.set(Range{10, 0});
    ((*store).*c.pane).set(true);
    harness.log.clear();
    harness.review->delays.clear();
    store->editorSelection.set(c.to);
    std::vector<std::string> scheduled;
    for (const auto& call : harness.log.calls) scheduled.push_back(call.name);
    EXPECT_EQ(scheduled, c.scheduled) << c.name;
    for (double delay : harness.review->delays) {
      // Repeats and Flow wait 0.2 s, Proofread and Splits 0.12 s. These are the delays for a short
      // text.
      EXPECT_EQ(delay, c.pane == &WrenloftStore::isShowingRepeatedLanguage ||
                               c.pane == &WrenloftStore::isShowingSentenceStructure
                           ? 0.2
                           : 0.12)
          << c.name;
    }
    ((*store).*c.pane).set(false);
  }
}

TEST_F(EditingTest, ProofreadWaitsItsOwnDelayAfterASelectionInALargeText) {
  store->proofreadRefreshDelaySeconds.set(1.5);
  store->handleEditorTextChange(textOfLength(kThreshold));
  store->isShowingClunkerFixer.set(true);
  store->writingReviewHoverHighlight.set(WritingReviewHoverHighlight{{1, 2}, std::nullopt});
  store->editorSelection.set(Range{3, 4});
  // The configured 1.5 s replaces the 0.12 s used in a short text. The selection change also drops
  // the hover highlight, which was set beforehand so that its removal can be seen.
  EXPECT_EQ(harness.review->delays, std::vector<double>{1.5});
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), std::nullopt);
}

TEST_F(EditingTest, SplitsFollowsWhetherTheWriterSelectsOrPlacesACaret) {
  store->handleEditorTextChange(u"A long enough sentence to select inside of.");
  store->editorSelection.set(Range{10, 0});
  store->isShowingLineEditor.set(true);
  // A value other than 0, so that the return to the first variant after the new selection is
  // visible.
  store->lineEditVariantIndex.set(2);

  store->editorSelection.set(Range{10, 5});
  EXPECT_FALSE(store->lineEditUsesParagraphTarget.peek());
  EXPECT_EQ(store->lineEditVariantIndex.peek(), 0);
  store->editorSelection.set(Range{10, 0});
  EXPECT_TRUE(store->lineEditUsesParagraphTarget.peek());
  // Sets the target by hand to the opposite of what a caret gives. The next move goes from caret
  // to caret, so a rule that looked only at the new selection would wrongly turn it back on.
  store->lineEditUsesParagraphTarget.set(false);
  store->editorSelection.set(Range{20, 0});
  EXPECT_FALSE(store->lineEditUsesParagraphTarget.peek()) << "a caret that stays a caret leaves it alone";
}

TEST_F(EditingTest, ASelectionThatCameWithATextChangeSchedulesNoReview) {
  store->handleEditorTextChange(u"Some words for the review.");
  // All four tools are open, so the empty log below cannot be explained by a tool being hidden.
  for (auto pane : {&WrenloftStore::isShowingRepeatedLanguage, &WrenloftStore::isShowingSentenceStructure,
                    &WrenloftStore::isShowingClunkerFixer, &WrenloftStore::isShowingLineEditor}) {
    ((*store).*pane).set(true);
  }
  harness.log.clear();
  store->setSelectionFromTextChange(Range{900, 3});  // stored as reported, unclamped
  EXPECT_EQ(store->editorSelection.peek(), (Range{900, 3}));
  EXPECT_TRUE(harness.log.calls.empty());
  // The marker covers only the call itself and is down again afterwards, so later selection
  // changes are not mistaken for part of a text change.
  EXPECT_FALSE(store->isApplyingEditorTextChangeSelection());
}

TEST_F(EditingTest, AnUndoneEditRefreshesTheShownToolsAtOnce) {
  store->isShowingRepeatedLanguage.set(true);
  store->isShowingClunkerFixer.set(true);
  // A stand-alone marker for an earlier report. Clearing it, together with the forced refresh,
  // keeps Proofread from treating the undone text as already reported.
  store->reviewWork().lastClunkerReportSignature = u"signature";
  harness.log.clear();
  store->editorTextAndSelectionDidChange(u"Undone text", Range{50, 10});
  // The text has 11 units, so a range starting at 50 becomes a caret at the end. The clamp has to
  // use the new text, not the one it replaces.
  EXPECT_EQ(store->editorSelection.peek(), (Range{11, 0}));
  EXPECT_EQ(store->reviewWork().lastClunkerReportSignature, std::nullopt);
  EXPECT_EQ(harness.log.count("refreshRepeats"), 1);
  EXPECT_EQ(harness.log.count("refreshProofreadForced"), 1);
  EXPECT_EQ(store->document.peek().body, u"Undone text");
}

TEST_F(EditingTest, ClearingTheFindTextDeselectsAMatchTheWriterLeftAlone) {
  store->handleEditorTextChange(textOfLength(100));
  struct Case {
    const char* name;
    Range selection;
    Range expected;
    bool pendingDropped;
  };
  for (const auto& c : std::vector<Case>{
           {"match still selected", {40, 5}, {40, 0}, true},
           {"writer moved on", {50, 0}, {50, 0}, false},
       }) {
    // The pending request is the match {40, 5} in both rows; only the current selection differs.
    // When it still equals the match it collapses to a caret at 40 and the request goes. When the
    // writer has moved to 50, selection and request both stay.
    store->editorSelection.set(c.selection);
    store->pendingEditorSelection.set(Range{40, 5});
    store->pendingEditorSelectionShouldScroll.set(true);
    store->commitEditorSelection(Range{40, 5});
    EXPECT_EQ(store->editorSelection.peek(), c.expected) << c.name;
    EXPECT_EQ(store->pendingEditorSelection.peek().has_value(), !c.pendingDropped) << c.name;
    EXPECT_EQ(store->pendingEditorSelectionShouldScroll.peek(), !c.pendingDropped) << c.name;
  }

  // A request the editor carried out is dropped; one it has not reached stays.
  store->pendingEditorSelection.set(Range{60, 2});
  store->pendingEditorSelectionShouldScroll.set(true);
  store->editorSelection.set(Range{0, 0});
  // The reported range is compared with the request itself. {70, 1} does not match and leaves it;
  // {60, 2} matches and removes the request and its scroll flag, although the store's own
  // selection is still {0, 0}.
  store->settlePendingEditorSelection(Range{70, 1});
  EXPECT_TRUE(store->pendingEditorSelection.peek().has_value());
  store->settlePendingEditorSelection(Range{60, 2});
  EXPECT_FALSE(store->pendingEditorSelection.peek().has_value());
  EXPECT_FALSE(store->pendingEditorSelectionShouldScroll.peek());
}

TEST_F(EditingTest, AFlowNoteBeyondTheTextSelectsACaretAtTheEndAndScrollsThere) {
  store->handleEditorTextChange(u"Short text.");
  SentenceStructureNote note;
  // The location lies past the 11 units of the text, so no length is left and {500, 12} becomes
  // {11, 0}. The same clamped range must go to the selection and to the pending request, or the
  // editor would be asked for a place that does not exist.
  note.targetRange = Range{500, 12};
  store->selectSentenceStructureEntry(note);
  EXPECT_EQ(store->editorSelection.peek(), (Range{11, 0}));
  EXPECT_EQ(store->pendingEditorSelection.peek(), (Range{11, 0}));
  EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());
}

TEST_F(EditingTest, SelectingAnEditorRangeClampsItToTheTextTheEditorHolds) {
  struct Case {
    const char* name;
    std::int64_t location;
    std::int64_t length;
    Range expected;
  };
  store->commitEditorBody(u"Committed.", false, false);
  // With no live text the staged one is what counts. It has 21 units against 10 in the committed
  // body, so clamping to the wrong text would turn {9, 6} into {9, 1}.
  store->liveEditorBody.reset();
  store->stagedEditorBody = u"A longer staged body.";
  // The location is clamped first and the length then fits what remains: from 15 there are 21 - 15
  // = 6 units, and from 21 there are none. Negative values become 0.
  for (const Case& c : std::vector<Case>{
           {"inside the staged body, past the committed one", 9, 6, {9, 6}},
           {"a length past the end", 15, 100, {15, 6}},
           {"a location past the end", 500, 3, {21, 0}},
           {"negative values", -4, -2, {0, 0}},
       }) {
    // Lowered for each row, so that the flag seen afterwards was raised by this selection and not
    // left over.
    store->pendingEditorSelectionShouldScroll.set(false);
    store->selectEditorRange(c.location, c.length);
    EXPECT_EQ(store->editorSelection.peek(), c.expected) << c.name;
    EXPECT_EQ(store->pendingEditorSelection.peek(), c.expected) << c.name;
    EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek()) << c.name;
  }
}

TEST_F(EditingTest, MovingTheDocumentEmptiesTheSavedCopiesList) {
  struct Case {
    const char* name;
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool emptied;
  };
  for (const auto& c : std::vector<Case>{
           {"first location", std::nullopt, "/books/One.wrenloft", true},
           {"another file", "/books/One.wrenloft", "/books/Two.wrenloft", true},
           {"same file spelled with dots", "/books/One.wrenloft", "/books/./drafts/../One.wrenloft", false},
           {"same location again", "/books/One.wrenloft", "/books/One.wrenloft", false},
       }) {
    // Set before the list is filled, because this move may itself empty it. Only the second move,
    // to `c.to`, is under test.
    store->documentURL.set(c.from);
    store->savedCopiesForCurrentProjectDisplay.set({FernwickSavedCopySummary{}});
    store->isLoadingSavedCopiesForCurrentProject.set(true);
    // Locations are compared after dots are resolved: "/books/./drafts/../One.wrenloft" is the
    // same file, so its list and loading state stay. A real move clears both, which keeps one
    // file's copies from showing under another.
    store->documentURL.set(c.to);
    EXPECT_EQ(store->savedCopiesForCurrentProjectDisplay.peek().empty(), c.emptied) << c.name;
    EXPECT_EQ(store->isLoadingSavedCopiesForCurrentProject.peek(), !c.emptied) << c.name;
  }
}

TEST_F(EditingTest, BlankBodyWithNotesIsNotBlank) {
  struct Case {
    std::u16string body, notes;
    bool nonBlank;
  };
  // Body and notes are each judged after blanks are set aside, and either one with content is
  // enough. U+2028, the line separator, counts as blank too.
  for (const auto& c : std::vector<Case>{
           {u"", u"", false}, {u" \n\t\u2028", u"\n", false}, {u"  \n", u"a word", true}, {u"x", u"", true}}) {
    store->updateNotes(c.notes);
    store->handleEditorTextChange(c.body);
    EXPECT_EQ(store->isEditorBodyNonBlank(), c.nonBlank);
  }
}

TEST_F(EditingTest, TheDocumentWithTheLiveBodyCarriesTheCurrentTextAndTime) {
  store->handleEditorTextChange(textOfLength(kThreshold));
  const WrenloftDocument first = store->documentWithLiveBody();
  // No edit is made in between, so the one-second difference shows that the time is read when the
  // document is taken, not when the text last changed.
  harness.advance(1);
  const WrenloftDocument second = store->documentWithLiveBody();
  EXPECT_EQ(first.body, store->currentEditorBody());
  EXPECT_NE(first.body, store->document.peek().body);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(second.updatedAt - first.updatedAt).count(), 1);
}

TEST_F(EditingTest, LeavingARowKeepsTheHighlightOfANewerRow) {
  const WritingReviewHoverHighlight rowA{{1, 2}, std::nullopt};
  const WritingReviewHoverHighlight rowB{{5, 2}, Range{5, 1}};
  store->writingReviewHoverHighlight.set(rowA);
  store->writingReviewHoverHighlight.set(rowB);
  // Leaving the first row can be reported after the second has been entered. The clear must
  // therefore compare the highlight it is given with the current one, or the newer row would lose
  // its mark.
  store->clearWritingReviewHoverHighlight(rowA);
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), rowB);
  store->clearWritingReviewHoverHighlight(rowB);
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
