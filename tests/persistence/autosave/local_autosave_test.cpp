/*
 * Follows text from an edit to the files on disk and back into a new store. Time moves when a test
 * calls advance, and background writes wait in the harness until finishWrites, so a test can look
 * at the state before, between and after the two. Small edits lead to a draft file after 2.5
 * seconds, very large ones are staged and saved after 5, and a full request or the synchronous
 * write produces the local state file instead. The last test swaps this controlled setup for a
 * real clock and writer thread.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/autosave/store_persistence_harness.h"
#include "platform/core/testing/log_capture.h"

namespace wrenloft {
namespace {

using platform::FileOperation;
using testing::readDraft;
using testing::readLocal;

// The store is made by the harness, so the harness must be declared first; it then also outlives
// the store at teardown.
class LocalAutosaveTest : public ::testing::Test {
 protected:
  testing::PersistenceHarness harness;
  std::shared_ptr<WrenloftStore> store = harness.make();
};

TEST_F(LocalAutosaveTest, ABurstOfCommitsWritesOneDraftAfterThePause) {
  // A burst shorter than the autosave's ceiling: only the pause after it writes.
  std::u16string text;
  // The commits fall at 0, 0.5 and so on up to 4.5 s, each before the previous pause has run out.
  // The write is therefore due at 7.0 s, and the two advances below stop just short of it and then
  // reach it.
  for (int i = 0; i < 10; ++i) {
    if (i) harness.advance(0.5);
    text += u"word ";
    store->commitEditorBody(text, false, false);
  }
  harness.advance(2.49);
  EXPECT_EQ(harness.writes.pendingCount(), 0u);
  harness.advance(0.01);
  EXPECT_EQ(harness.writes.pendingCount(), 1u) << "one run, 2.5 s after the last commit";

  harness.finishWrites();
  EXPECT_EQ(readDraft(harness.draftPath()).document.body, text);
  EXPECT_FALSE(harness.fileSystem.exists(harness.localPath()));
  // A further minute without edits must not queue the same text again.
  harness.advance(60);
  EXPECT_EQ(harness.writes.pendingCount(), 0u);
}

TEST_F(LocalAutosaveTest, AFullRequestMakesTheNextRunWriteTheLocalStateOnce) {
  store->commitEditorBody(u"first", false, false);
  // The flag asks the next run for the full state, which goes to the local file in place of the
  // draft, as the missing draft file shows.
  store->scheduleLocalAutosave(true);
  harness.advance(2.5);
  harness.finishWrites();
  const WrenloftLocalStateFile local = readLocal(harness.localPath());
  EXPECT_EQ(local.document.body, u"first");
  EXPECT_TRUE(local.snapshots.empty());
  EXPECT_FALSE(harness.fileSystem.exists(harness.draftPath()));

  store->commitEditorBody(u"first second", false, false);
  harness.advance(2.5);
  harness.finishWrites();
  EXPECT_EQ(readDraft(harness.draftPath()).document.body, u"first second");
  EXPECT_EQ(readLocal(harness.localPath()).document.body, u"first") << "the request was used up";
}

TEST_F(LocalAutosaveTest, LargeTextsAreStagedAndSavedByTheStagedDraftAutosave) {
  const std::u16string committed = u"committed";
  store->commitEditorBody(committed, false, false);
  harness.advance(2.5);
  harness.finishWrites();

  // 200'000 UTF-16 units is the smallest length that is staged; the end of the test tries 199'999.
  const std::u16string large(200'000, u'a');
  store->handleEditorTextChange(large);
  EXPECT_FALSE(store->autosaveWork().localAutosaveWorkItem.isArmed()) << "no local autosave is armed for a staged text";
  harness.advance(4.99);
  EXPECT_EQ(harness.writes.pendingCount(), 0u);
  harness.advance(0.01);
  harness.finishWrites();
  const WrenloftDraftStateFile draft = readDraft(harness.draftPath());
  EXPECT_EQ(draft.document.body, large);
  EXPECT_EQ(draft.document.updatedAt,
            std::chrono::floor<std::chrono::seconds>(platform::timestampFrom(harness.wallClock.now())))
      << "stamped when captured; the file keeps whole seconds";
  // The draft file already has the large text while the store's document still holds the last
  // committed one.
  EXPECT_EQ(store->document.peek().body, committed);

  // One unit less is committed and saved by the local autosave.
  store->handleEditorTextChange(std::u16string(199'999, u'b'));
  EXPECT_TRUE(store->autosaveWork().localAutosaveWorkItem.isArmed());
  EXPECT_EQ(store->document.peek().body.size(), 199'999u);
}

TEST_F(LocalAutosaveTest, WithNothingStagedTheStagedDraftAutosaveWritesNothing) {
  platform::LogCapture log;
  // With both holders empty the run has no text to save, which is not an error: it queues no write
  // and logs nothing.
  store->liveEditorBody.reset();
  store->stagedEditorBody.reset();
  harness.persistence->performStagedDraftAutosave(*store);
  EXPECT_EQ(harness.writes.pendingCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocalAutosaveTest, TheSelectionIsWrittenClampedToTheBody) {
  struct Case {
    platform::Range16 selection;
    std::int64_t location;
    std::int64_t length;
  };
  // The body has 10 units. Location 500 is pulled back to 10, leaving no room for a length; -3
  // becomes 0 and keeps its length of 4; from 8 only 10 - 8 = 2 units remain of the 9 asked for.
  for (const auto& test : {Case{{500, 10}, 10, 0}, Case{{-3, 4}, 0, 4}, Case{{8, 9}, 8, 2}}) {
    store->commitEditorBody(u"0123456789", false, false);
    store->editorSelection.set(test.selection);
    harness.persistence->writeLocalAutosave(*store);
    const WrenloftLocalStateFile local = readLocal(harness.localPath());
    EXPECT_EQ(local.editorSelectionLocation, test.location);
    EXPECT_EQ(local.editorSelectionLength, test.length);
  }
}

TEST_F(LocalAutosaveTest, TheSynchronousWriteHoldsTheWholeLocalState) {
  const auto revision = *platform::Uuid::parse("5D2C1B0A-9F8E-4D7C-8B6A-5F4E3D2C1B0A");
  store->commitEditorBody(u"body", false, false);
  store->outlineReference.set(OutlineReference{"/refs/plan.pdf", OutlineReferenceKind::pdf, u"plan", {}});
  store->handoffLastSeenRevisionID.set(revision);
  store->handoffLastSeenBodyHash.set("abc");
  store->handoffIgnoredRevisionIDs.set({revision});
  store->editorScrollFraction.set(0.75);
  harness.persistence->writeLocalAutosave(*store);
  EXPECT_FALSE(store->autosaveWork().localAutosaveWorkItem.isArmed()) << "the pending autosave is no longer needed";
  EXPECT_FALSE(store->autosaveWork().scrollAutosaveWorkItem.isArmed());

  const WrenloftLocalStateFile local = readLocal(harness.localPath());
  EXPECT_EQ(local.document.body, u"body");
  EXPECT_EQ(local.outlineReferenceKindRawValue, "pdf");
  EXPECT_EQ(local.outlineReferenceURLPath, "/refs/plan.pdf");
  EXPECT_EQ(local.handoffLastSeenRevisionID, revision.text());
  EXPECT_EQ(local.handoffLastSeenBodyHash, "abc");
  EXPECT_EQ(local.handoffIgnoredRevisionIDs, std::vector<std::string>{revision.text()});
  EXPECT_EQ(local.editorScrollFraction, 0.75);
  // Drafts are private text, so the file and its folder are open to their owner alone.
  EXPECT_EQ(platform::permissionBits(harness.localPath()), 0600u);
  EXPECT_EQ(platform::permissionBits(harness.sessionFolder()), 0700u);
}

// The synchronous write shares the store's uncommitted text instead of copying it: wherever
// the text is held, and whether the write succeeds or fails, the store keeps it afterwards.
TEST_F(LocalAutosaveTest, TheSynchronousWriteGivesTheBorrowedTextBack) {
  struct Case {
    const char* name;
    std::function<void()> hold;
    bool fails;
  };
  const std::u16string text = u"caf\u00E9 \"quoted\"\nline/two \U0001F600";
  const std::vector<Case> cases = {
      {"committed", [&] { store->commitEditorBody(text, false, false); }, false},
      {"live", [&] { store->handleEditorTextChange(text); }, false},
      {"live, failing", [&] { store->handleEditorTextChange(text); }, true},
      {"staged", [&] {
         store->handleEditorTextChange(text);
         // Moves the text into the staged holder by hand, because it is far too short to be staged
         // by its length.
         store->stagedEditorBody = std::exchange(store->liveEditorBody, std::nullopt);
       }, false},
      {"staged, failing", [&] {
         store->handleEditorTextChange(text);
         store->stagedEditorBody = std::exchange(store->liveEditorBody, std::nullopt);
       }, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Puts a known earlier version on disk, so that the failing cases have something to leave
    // untouched.
    store->commitEditorBody(u"before", false, false);
    harness.persistence->writeLocalAutosave(*store);
    test.hold();
    const bool live = store->liveEditorBody.has_value(), staged = store->stagedEditorBody.has_value();
    // Equal text could also be a copy, so the buffer's address is kept to compare after the write.
    // The text is too long for the inline buffer of the usual string implementations, so moving it
    // away and back keeps this address.
    const char16_t* held = store->currentEditorBody().data();
    platform::LogCapture log;
    if (test.fails) harness.fileSystem.fail(FileOperation::writeAtomically, EIO);
    harness.persistence->writeLocalAutosave(*store);
    // The failure must be lifted here, or the next round could not write its "before" version.
    harness.fileSystem.clearAll();
    EXPECT_EQ(store->currentEditorBody(), text);
    EXPECT_EQ(store->currentEditorBody().data(), held) << "the very same text, not a copy";
    EXPECT_EQ(store->liveEditorBody.has_value(), live);
    EXPECT_EQ(store->stagedEditorBody.has_value(), staged);
    EXPECT_EQ(readLocal(harness.localPath()).document.body, test.fails ? u"before" : text);
    EXPECT_EQ(log.lines().size(), test.fails ? 1u : 0u);
  }
}

TEST_F(LocalAutosaveTest, FailuresLeaveThePreviousFilesAndAreLoggedWithTheirPrefix) {
  // Both files start out as "safe", the draft through the background write and the local state
  // through the synchronous one. The cases below share this store and these files, so a single
  // write that slipped through would also show in later cases.
  store->commitEditorBody(u"safe", false, false);
  harness.advance(2.5);
  harness.finishWrites();
  harness.persistence->writeLocalAutosave(*store);
  ASSERT_EQ(readDraft(harness.draftPath()).document.body, u"safe");

  struct Case {
    const char* name;
    FileOperation operation;
    std::function<void()> run;
    const char* prefix;
  };
  const std::vector<Case> cases = {
      {"background write", FileOperation::writeAtomically,
       [&] {
         store->commitEditorBody(u"lost", false, false);
         harness.advance(2.5);
       },
       "Wrenloft local autosave failed: "},
      {"synchronous write", FileOperation::writeAtomically,
       [&] { harness.persistence->writeLocalAutosave(*store); }, "Wrenloft local autosave failed: "},
      {"session switch", FileOperation::writeAtomically, [&] { store->sessionSwitchAutosave(); },
       "Wrenloft session switch autosave failed: "},
      {"session folder", FileOperation::createDirectory,
       [&] { harness.persistence->performLocalAutosave(*store); }, "Wrenloft local autosave failed: "},
      {"staged draft folder", FileOperation::createDirectory,
       [&] {
         // This length takes the staged route, which waits 5 seconds and logs under its own
         // prefix.
         store->handleEditorTextChange(std::u16string(200'000, u'z'));
         harness.advance(5);
       },
       "Wrenloft staged draft autosave failed: "},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    platform::LogCapture log;
    harness.fileSystem.fail(test.operation, EIO);
    test.run();
    // Queued writes have to run while the failure is still set; after clearAll they would succeed
    // and replace "safe".
    harness.finishWrites();
    harness.fileSystem.clearAll();
    // Exactly one line is required, since a failure reported twice is also wrong, and the next
    // check reads lines()[0].
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with(test.prefix)) << log.lines()[0];
    EXPECT_EQ(readDraft(harness.draftPath()).document.body, u"safe");
    EXPECT_EQ(readLocal(harness.localPath()).document.body, u"safe");
  }
}

TEST_F(LocalAutosaveTest, ANewStoreRestoresTheNewestWriteEvenWithinOneClockTick) {
  store->commitEditorBody(u"older draft", false, false);
  harness.advance(2.5);
  harness.finishWrites();
  // The synchronous write follows in what the file system's coarse clock may call the same
  // moment; put the draft's time ahead to make that certain.
  const platform::FileTimeNs ahead = platform::localFileSystem().modificationTime(harness.draftPath()) + 5'000'000'000;
  // UTIME_OMIT leaves the access time alone. The modification time is a count of nanoseconds,
  // split into whole seconds and the rest as timespec needs.
  timespec times[2] = {{0, UTIME_OMIT}, {ahead / 1'000'000'000, ahead % 1'000'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, harness.draftPath().c_str(), times, 0), 0);
  store->commitEditorBody(u"newest text", false, false);
  harness.persistence->writeLocalAutosave(*store);
  // The next store has to find its text on disk. Since the draft was dated five seconds ahead,
  // trusting that date alone would bring back "older draft".
  store.reset();

  auto restored = harness.make();
  EXPECT_EQ(restored->currentEditorBody(), u"newest text");
}

TEST_F(LocalAutosaveTest, TheViewStateFollowsDocumentsWithAFile) {
  const std::string path = harness.folder.child("Chapter.md");
  platform::writeWholeFile(path, "Once upon a time");
  auto opened = harness.make(path);
  // Opening writes the local state at once, and with it the document's place.
  ASSERT_TRUE(harness.persistence->documentViewStates().load(path).has_value());

  opened->commitEditorBody(u"Once upon a time there was", false, false);
  // The body is 26 units long, so a selection at 5 can cover at most 21 of the 99 given.
  opened->editorSelection.set({5, 99});
  opened->editorScrollFraction.set(0.5);
  platform::LogCapture log;
  // The last argument limits the failure to the draft file, so the view-state index can still be
  // written.
  harness.fileSystem.fail(FileOperation::writeAtomically, ENOSPC, "draft-autosave");
  harness.advance(2.5);
  harness.finishWrites();
  // Recorded before the write, so even a failed write leaves the place remembered.
  const auto record = harness.persistence->documentViewStates().load(path);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->selectionLocation, 5);
  EXPECT_EQ(record->selectionLength, 21);
  EXPECT_EQ(record->scrollFraction, 0.5);

  // An untitled document records nothing.
  harness.fileSystem.clearAll();
  // This is the fixture's own store, which has no file path; the one record counted below belongs
  // to Chapter.md.
  store->commitEditorBody(u"untitled", false, false);
  harness.advance(2.5);
  EXPECT_EQ(harness.persistence->documentViewStates().readAll().size(), 1u);
}

TEST_F(LocalAutosaveTest, TimingsAreRecordedOnlyWhileLatencyRecordingIsOn) {
  int reported = 0;
  PersistenceEnvironment environment = harness.persistence->environment();
  environment.autosaveTimingRecorded = [&](WrenloftStore&, std::int64_t sequence, const AutosavePhaseTimes& times) {
    EXPECT_EQ(sequence, 7);
    EXPECT_LE(times.queuedAt, times.callbackAt);
    ++reported;
  };
  // The hook is part of the environment, so it takes a new persistence object, and the store must
  // be made again to use it.
  harness.persistence = std::make_shared<WrenloftPersistence>(environment);
  store = harness.make();

  // A sequence number alone must not cause a record while recording is switched off.
  store->latency().activeLatencySequence = 7;
  store->commitEditorBody(u"measured", false, false);
  harness.advance(2.5);
  harness.finishWrites();
  EXPECT_TRUE(store->autosaveWork().timings.autosaveTimingBySequence().empty()) << "recording is off";
  EXPECT_EQ(reported, 0);

  store->isLatencyRecordingEnabled.set(true);
  // Enters the queue time that the finished run is expected to use up: afterwards 7 is among the
  // timings and gone from the queue times.
  store->autosaveWork().timings.noteQueued(7, harness.queue.clock().now());
  store->commitEditorBody(u"measured again", false, false);
  harness.advance(2.5);
  harness.finishWrites();
  const AutosaveTimings& timings = store->autosaveWork().timings;
  ASSERT_TRUE(timings.autosaveTimingBySequence().contains(7));
  EXPECT_FALSE(timings.autosaveTimingBySequence().at(7).includeSnapshots);
  EXPECT_FALSE(timings.autosaveQueuedAtBySequence().contains(7));
  EXPECT_EQ(reported, 1);

  // A map past 32 entries is emptied, not trimmed: with 7 kept, the 32nd further run does it.
  for (std::int64_t i = 100; i < 131; ++i) store->autosaveWork().timings.record(i, {});
  EXPECT_EQ(timings.autosaveTimingBySequence().size(), 32u);
  // Entries 100 to 130 are 31, and with 7 they make 32, which still fits. This one is the 33rd and
  // disappears along with the rest.
  store->autosaveWork().timings.record(131, {});
  EXPECT_TRUE(timings.autosaveTimingBySequence().empty());
}

TEST_F(LocalAutosaveTest, AStoreClosedDuringAWriteStillGetsItsFile) {
  store->commitEditorBody(u"last words", false, false);
  harness.advance(2.5);
  // The write is queued but has not run, so it must own what it needs and not reach back into the
  // store.
  store.reset();
  harness.finishWrites();
  EXPECT_EQ(readDraft(harness.draftPath()).document.body, u"last words");
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

// Fifty autosaves of a growing text in quick succession, written by the session's real serial
// queue while the main thread also writes the full state now and then: a new store for the
// session finds the newest text.
TEST(LocalAutosaveThreadsTest, RapidAutosavesOfAGrowingTextEndWithTheNewestText) {
  testing::PersistenceHarness harness;
  platform::SteadyClock steadyClock;
  // Starts from a fresh environment instead of copying the harness's, so the controlled write
  // queue isn't carried over.
  PersistenceEnvironment environment;
  environment.supportDirectory = harness.folder.path();
  environment.writeClock = &steadyClock;
  environment.viewStates = std::make_shared<DocumentViewStateFile>(harness.fileSystem, harness.folder.path(), true);
  harness.persistence = std::make_shared<WrenloftPersistence>(environment);
  auto store = harness.make();

  std::u16string text;
  for (int i = 0; i < 50; ++i) {
    // The filler grows by 200 units a round, for about 245'500 units in total, so each version has
    // its own length and an older file can't pass for the newest.
    text += u"sentence " + std::u16string(static_cast<std::size_t>(i) * 200, u'x') + u"\n";
    store->commitEditorBody(text, false, false);
    // Rounds 9, 19, 29, 39 and 49 write on this thread. The very last write is thus synchronous
    // and may overtake background writes of older text, which must not win in the end.
    if (i % 10 == 9) {
      harness.persistence->writeLocalAutosave(*store);
    } else {
      harness.persistence->performLocalAutosave(*store, i % 7 == 0);
    }
  }
  // The writer has to finish before the harness queue is drained and the store dropped; otherwise
  // the new store could read files that are still changing.
  harness.persistence->waitForPendingWrites();
  harness.queue.runUntilIdle();
  store.reset();
  EXPECT_EQ(harness.make()->currentEditorBody(), text);
}

}  // namespace
}  // namespace wrenloft
