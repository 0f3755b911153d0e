/*
 * Checks how session state reaches disk, both from a background executor and synchronously on the
 * calling thread. Each write carries a ticket taken when its capture is made, and the ticket, not
 * the moment the job runs, decides which capture wins across the local state and draft files. A
 * background job runs on the executor and then posts its completion to the main queue, so the
 * tests drain the two in that order. Further tests compare the encoded bytes with those of the
 * whole record, check when an unchanged local state is left as written, and repeat the race on
 * real threads.
 */
#include "persistence/session_recovery_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/autosave/persistence_test_support.h"
#include "persistence/session_files.h"
#include "platform/core/error.h"
#include "platform/core/testing/log_capture.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/core/worker_pool.h"
#include "platform/fs/testing/failing_file_system.h"

namespace wrenloft {
namespace {

using platform::FileOperation;
using testing::captureWithBody;
using testing::readDraft;
using testing::readLocal;

const platform::Uuid kSession = *platform::Uuid::parse("0F3C2A6E-9B1D-4E7A-8C55-2D4B6A8E0C13");

// A writer over a temporary folder, with a manual clock, queue and executor.
struct WriterRig {
  // Both paths are worked out on each call from the folder and the fixed session, so they name the
  // same two files throughout a test.
  std::string localPath() { return sessionLocalStatePath(fileSystem, folder.path(), kSession); }
  std::string draftPath() { return sessionDraftStatePath(fileSystem, folder.path(), kSession); }

  platform::TemporaryFolder folder;
  platform::FailingFileSystem fileSystem;
  platform::ManualClock clock;
  platform::ManualQueue queue{clock};
  platform::ManualExecutor executor;
  // Declared last because members are built in order: the file system, executor, queue and clock
  // handed over here must exist first, and they are destroyed only after the writer.
  SessionRecoveryWriter writer{fileSystem, executor, queue, clock};
};

class SessionRecoveryWriterTest : public ::testing::Test, protected WriterRig {
 protected:

  // A background write whose completion counts into `completions`.
  void writeLater(SessionFile file, std::u16string body) {
    const std::string path = file == SessionFile::localState ? localPath() : draftPath();
    // The ticket is taken here, when the write is queued, so a later call gets a newer ticket even
    // if its job runs first. The completion captures the fixture and runs only once the queue is
    // drained.
    writer.writeInBackground(writer.takeTicket(), file, path, captureWithBody(std::move(body)),
                             "Wrenloft local autosave failed: ",
                             [this](const AutosaveWriteTimes&) { ++completions; });
  }

  int completions = 0;
};

TEST_F(SessionRecoveryWriterTest, BackgroundWriteReachesDiskPrivatelyAndReportsOnTheMainQueue) {
  writeLater(SessionFile::draftState, u"first words");
  // Nothing has run yet: queuing alone must not touch the disk.
  EXPECT_FALSE(fileSystem.exists(draftPath()));

  executor.runAll();
  EXPECT_EQ(readDraft(draftPath()).document.body, u"first words");
  EXPECT_EQ(platform::permissionBits(draftPath()), 0600u);
  EXPECT_EQ(platform::permissionBits(folder.child("Sessions")), 0700u);
  EXPECT_EQ(platform::permissionBits(sessionFolderPath(folder.path(), kSession)), 0700u);
  EXPECT_EQ(completions, 0) << "the completion belongs to the main queue";

  queue.runUntilIdle();
  EXPECT_EQ(completions, 1);
}

TEST_F(SessionRecoveryWriterTest, TheFullStateHoldsTheExtrasAndAnEmptySnapshotList) {
  SessionStateCapture capture = captureWithBody(u"body");
  // Both values lie inside the four-character body, so clamping leaves them as they are and the
  // file must show exactly 2 and 1.
  capture.selection = {2, 1};
  capture.editorScrollFraction = 0.25;
  capture.extras = makeLocalStateExtras(OutlineReference{"/notes/outline.pdf", OutlineReferenceKind::pdf, u"outline", {}},
                                        std::nullopt, std::nullopt, std::nullopt, {});
  // An ASSERT, because the checks below read the file back and mean nothing if it was not written.
  ASSERT_EQ(writer.writeNow(writer.takeTicket(), SessionFile::localState, localPath(), capture),
            SessionRecoveryWriter::Outcome::written);

  const WrenloftLocalStateFile written = readLocal(localPath());
  EXPECT_TRUE(written.snapshots.empty());
  EXPECT_EQ(written.outlineReferenceURLPath, "/notes/outline.pdf");
  EXPECT_EQ(written.outlineReferenceKindRawValue, "pdf");
  EXPECT_EQ(written.editorSelectionLocation, 2);
  EXPECT_EQ(written.editorSelectionLength, 1);
  EXPECT_EQ(written.editorScrollFraction, 0.25);
  EXPECT_EQ(written.handoffIgnoredRevisionIDs, std::vector<std::string>{}) << "always written, even when empty";
  EXPECT_FALSE(written.handoffLastSeenRevisionID.has_value());
}

TEST_F(SessionRecoveryWriterTest, AnOlderCaptureNeverReplacesANewerOne) {
  // The synchronous writer overtakes a queued background write of the same file.
  writeLater(SessionFile::localState, u"older");
  // This ticket is newer than the queued one, so when the executor gets to the older capture it
  // finds itself overtaken, writes nothing and posts no completion.
  writer.writeNow(writer.takeTicket(), SessionFile::localState, localPath(), captureWithBody(u"newer"));
  executor.runAll();
  queue.runUntilIdle();
  EXPECT_EQ(readLocal(localPath()).document.body, u"newer");
  EXPECT_EQ(completions, 0);

  // An older draft would shadow the newer local state at restore, so it is dropped too.
  writeLater(SessionFile::draftState, u"older draft");
  // Tickets are shared by both files: the draft's is older than this local state's, so the draft
  // is dropped although nothing newer was written to its own file.
  writer.writeNow(writer.takeTicket(), SessionFile::localState, localPath(), captureWithBody(u"newest"));
  executor.runAll();
  EXPECT_FALSE(fileSystem.exists(draftPath()));

  // Of two queued captures of one file only the newer is encoded and written.
  const int writesBefore = fileSystem.calls(FileOperation::writeAtomically);
  // Both captures are queued before either job runs. The count of atomic writes shows that the
  // first is skipped outright, not written and then replaced, and only the second reports
  // completion.
  writeLater(SessionFile::draftState, u"one");
  writeLater(SessionFile::draftState, u"one two");
  executor.runAll();
  queue.runUntilIdle();
  EXPECT_EQ(fileSystem.calls(FileOperation::writeAtomically) - writesBefore, 1);
  EXPECT_EQ(readDraft(draftPath()).document.body, u"one two");
  EXPECT_EQ(completions, 1);
}

TEST_F(SessionRecoveryWriterTest, AFailedWriteKeepsThePreviousFileAndIsLoggedNotReported) {
  writeLater(SessionFile::draftState, u"kept");
  executor.runAll();
  queue.runUntilIdle();
  ASSERT_EQ(completions, 1);

  platform::LogCapture log;
  // The failure stays armed until clearAll, so it hits both the background write and the
  // synchronous one further down.
  fileSystem.fail(FileOperation::writeAtomically, ENOSPC);
  writeLater(SessionFile::draftState, u"lost to a full disk");
  executor.runAll();
  queue.runUntilIdle();
  EXPECT_EQ(completions, 1);
  // A background failure has no caller to go to, so it becomes one log line starting with the
  // prefix given when the write was queued, and the completion is not run.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("Wrenloft local autosave failed: ")) << log.lines()[0];
  EXPECT_EQ(log.lines()[0].find("full disk"), std::string::npos) << "document text never goes to the log";
  EXPECT_EQ(readDraft(draftPath()).document.body, u"kept");

  // The synchronous writer has a caller, so the same failure is thrown instead. In both cases the
  // file still holds the text from before.
  EXPECT_THROW(writer.writeNow(writer.takeTicket(), SessionFile::draftState, draftPath(), captureWithBody(u"x")),
               platform::Error);
  EXPECT_EQ(readDraft(draftPath()).document.body, u"kept");

  // A failed newer write does not block an older capture still waiting: it is the best on offer.
  fileSystem.clearAll();
  writeLater(SessionFile::draftState, u"after the failure");
  executor.runAll();
  EXPECT_EQ(readDraft(draftPath()).document.body, u"after the failure");
}

// Reads through the real file system, not the rig's failing one, so a failure armed there cannot
// disturb the check.
platform::FileTimeNs modificationTime(const std::string& path) { return platform::localFileSystem().modificationTime(path); }

// Sets only the modification time; UTIME_OMIT leaves the access time alone. Nanoseconds are split
// into seconds and a remainder, so 10'000'000'005 becomes 10 s and 5 ns. The time must not be
// negative, as the remainder would be negative too. A failed ASSERT leaves only this helper, not
// the calling test.
void setModificationTime(const std::string& path, platform::FileTimeNs time) {
  timespec times[2] = {{0, UTIME_OMIT}, {time / 1'000'000'000, time % 1'000'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(SessionRecoveryWriterTest, EachWriteLeavesItsFileOnTheSideARestoreExpects) {
  // A restore prefers the draft when it is at least as new as the local state. Put the sibling
  // ahead of the clock, as a write in the same tick of the file system's clock would look.
  const platform::FileTimeNs ahead = modificationTime(folder.path()) + 10'000'000'000;

  writer.writeNow(writer.takeTicket(), SessionFile::draftState, draftPath(), captureWithBody(u"draft"));
  // The draft now lies about ten seconds in the future, so a local state stamped with the current
  // time would look older. The writer has to move its file's time past the draft's.
  setModificationTime(draftPath(), ahead);
  writer.writeNow(writer.takeTicket(), SessionFile::localState, localPath(), captureWithBody(u"local, newer"));
  // Strictly greater, because with equal times a restore would take the draft.
  EXPECT_GT(modificationTime(localPath()), modificationTime(draftPath()));

  // The other way round: the local state is put 5 ns past the earlier mark, and the draft written
  // next must not end up behind it. Here equal times are enough, as a tie goes to the draft.
  setModificationTime(localPath(), ahead + 5);
  writer.writeNow(writer.takeTicket(), SessionFile::draftState, draftPath(), captureWithBody(u"draft, newest"));
  EXPECT_GE(modificationTime(draftPath()), modificationTime(localPath()));
}

// The body is written straight from UTF-16 into the encoded record; the bytes must be those of
// encoding the whole record, whatever the body, notes or title hold.
TEST(SessionRecoveryWriterEncodingTest, TheBodyWrittenInPlaceGivesTheRecordsOwnBytes) {
  // Private-use code points: valid text that a document may hold. The rows below put the sequence
  // inside the body, in the notes and as the entire body, and it must come out as ordinary text
  // each time.
  const std::u16string standIn = u"\uE000\uE001\uE002body\uE002\uE001\uE000";
  struct Case {
    const char* name;
    std::u16string body;
    std::u16string notes;
  };
  const std::vector<Case> cases = {
      {"empty", u"", u""},
      {"prose with escapes", u"# One\n\n\"Quoted\" \\ path/to \t\x01 caf\u00e9 \u20ac \U0001F600", u"notes"},
      {"lone and reversed surrogates", std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xD800)},
       u""},
      {"the stand-in in the body", u"before " + standIn + u" after", u""},
      {"the stand-in in the notes", u"body", u"a note " + standIn},
      {"the stand-in as the body", standIn, u""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    SessionStateCapture capture = captureWithBody(test.body);
    capture.document.notes = test.notes;
    capture.selection = {1, 0};
    capture.documentURLPath = "/books/body.md";
    capture.extras = makeLocalStateExtras(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    // The reference bytes come from encoding the finished records, without the writer, so the
    // comparisons below set two separate routes against each other.
    const std::string local = encodeWrenloftJSON(localStateFile(capture));
    const std::string draft = encodeWrenloftJSON(draftStateFile(capture));
    // The same capture holding its body shared with the session writes the same bytes.
    SessionStateCapture shared = capture;
    // The exchange moves the text out and leaves the document's own body empty, so this form
    // carries its text only in the shared body.
    shared.sharedBody = platform::SharedText(std::exchange(shared.document.body, u""));
    for (const SessionStateCapture& form : {capture, shared}) {
      SCOPED_TRACE(form.sharedBody ? "shared body" : "own body");
      EXPECT_EQ(SessionRecoveryWriter::encode(SessionFile::localState, form), local);
      EXPECT_EQ(SessionRecoveryWriter::encode(SessionFile::draftState, form), draft);
      EXPECT_EQ(encodeWrenloftJSON(localStateFile(form)), local);
      // A copy is lent, so that whatever encodeKeeping does to it on the way can be compared with
      // the untouched form afterwards.
      SessionStateCapture kept = form;
      EXPECT_EQ(SessionRecoveryWriter::encodeKeeping(SessionFile::localState, kept), local);
      EXPECT_EQ(kept, form) << "the capture is handed back whole";
      // Equality alone would also accept a fresh copy of the text. This asks for the same buffer
      // in the shared form, and for no shared body at all in the other.
      EXPECT_EQ(kept.sharedBody && kept.sharedBody->sharesBufferWith(*form.sharedBody), form.sharedBody.has_value());
    }
  }
}

// A local state capture that only differs from the one last written by its updatedAt leaves the
// file alone (its time moves, the bytes stay); any other difference, or a file that changed
// under the writer, writes as before. Either way the file holds the capture, updatedAt aside.
TEST(SessionRecoveryWriterUnchangedTest, OnlyAnUnchangedLocalStateIsLeftAsWritten) {
  using Step = std::function<void(SessionRecoveryWriter&, const std::string& local, const std::string& draft,
                                  SessionStateCapture& next)>;
  // Each row writes a first local state, runs `between`, and then writes the next capture.
  // `leftAlone` says whether the file should keep the first capture's bytes; the two flags change
  // how the first write is made and whether a draft precedes it.
  struct Case {
    const char* name;
    Step between;
    bool leftAlone;
    bool firstInBackground = false;
    bool draftFirst = false;
  };
  const auto none = [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture&) {};
  const std::vector<Case> cases = {
      {"same state, later capture time", none, true},
      {"same state after a background write", none, true, true},
      {"a draft written before the local state", none, true, false, true},
      {"one letter typed",
       [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture& next) {
         next.document.body = next.document.body.str() + u"x";
       },
       false},
      {"a letter replaced, same length",
       [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture& next) {
         // Only the letter at index 3 changes, "A long" to "A lZng", so comparing lengths would
         // not notice it.
         std::u16string body = next.document.body;
         body[3] = u'Z';
         next.document.body = std::move(body);
       },
       false},
      {"the selection moved",
       [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture& next) {
         next.selection.location = 1;
       },
       false},
      {"the notes changed",
       [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture& next) {
         next.document.notes = u"a note";
       },
       false},
      {"the extras changed",
       [](SessionRecoveryWriter&, const std::string&, const std::string&, SessionStateCapture& next) {
         // The extras can be dereferenced because the loop fills them in for the first capture,
         // from which `next` is copied.
         next.extras->handoffLastSeenBodyHash = "abc";
       },
       false},
      {"a draft written since",
       [](SessionRecoveryWriter& writer, const std::string&, const std::string& draft, SessionStateCapture&) {
         // Takes its own ticket between the two local writes. A draft written before the first
         // local state does not force a new write, but one written after it does.
         writer.writeNow(writer.takeTicket(), SessionFile::draftState, draft, captureWithBody(u"staged"));
       },
       false},
      {"the file replaced by someone else",
       [](SessionRecoveryWriter&, const std::string& local, const std::string&, SessionStateCapture&) {
         // Goes round the writer, so the last capture it wrote no longer tells what the file
         // holds.
         platform::writeWholeFile(local, "{}");
       },
       false},
      {"the file removed",
       [](SessionRecoveryWriter&, const std::string& local, const std::string&, SessionStateCapture&) {
         platform::localFileSystem().remove(local);
       },
       false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    WriterRig rig;
    // The names are bound by position, so they must follow the order of the members in WriterRig,
    // and a member added there needs a name here.
    auto& [folder, fileSystem, clock, queue, executor, writer] = rig;
    const std::string local = rig.localPath();
    const std::string draft = rig.draftPath();
    if (test.draftFirst) {
      writer.writeNow(writer.takeTicket(), SessionFile::draftState, draft, captureWithBody(u"staged"));
    }

    SessionStateCapture first = captureWithBody(u"A long manuscript, unchanged since it was opened.");
    first.selection = {4, 2};
    first.extras = makeLocalStateExtras(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    if (test.firstInBackground) {
      writer.writeInBackground(writer.takeTicket(), SessionFile::localState, local, first, "failed: ", nullptr);
      // Runs the job before going on, so the first state is on disk when `between` acts on it.
      executor.runAll();
    } else {
      writer.writeNow(writer.takeTicket(), SessionFile::localState, local, first);
    }
    SessionStateCapture next = first;
    // Moves updatedAt in every row, even those that change nothing else. With equal times the file
    // would look the same whether it was rewritten or left alone.
    next.document.updatedAt = testing::fixedTime(600);
    test.between(writer, local, draft, next);

    SessionStateCapture lent = next;
    // The outcome is `written` even when the bytes are left alone, since the file then holds the
    // capture in all but its updatedAt.
    ASSERT_EQ(writer.writeNowKeeping(writer.takeTicket(), SessionFile::localState, local, lent),
              SessionRecoveryWriter::Outcome::written);
    EXPECT_EQ(lent, next) << "the capture is handed back whole";
    // If the file should be left alone, its bytes must still carry the first updatedAt; otherwise
    // they must carry the new one. This is how the test tells the two apart.
    SessionStateCapture asLeft = next;
    if (test.leftAlone) asLeft.document.updatedAt = first.document.updatedAt;
    EXPECT_EQ(platform::readWholeFile(local), SessionRecoveryWriter::encode(SessionFile::localState, asLeft));
    // Only rows that wrote a draft get here. Leaving the bytes alone must still keep the local
    // state's time ahead of the draft's.
    if (fileSystem.exists(draft)) {
      EXPECT_GT(modificationTime(local), modificationTime(draft)) << "a restore still takes the local state";
    }

    // The next real change is written again.
    next.document.body = next.document.body.str() + u" More.";
    // The bytes must now match in full, updatedAt included, so an earlier write that was left
    // alone must not hold back a real change.
    writer.writeNow(writer.takeTicket(), SessionFile::localState, local, next);
    EXPECT_EQ(platform::readWholeFile(local), SessionRecoveryWriter::encode(SessionFile::localState, next));
  }
}

// Many captures of a growing text, written from real threads while the main thread also writes
// synchronously now and then: whatever the interleaving, the newest text is what stays.
TEST(SessionRecoveryWriterThreadsTest, RapidGrowingAutosavesEndWithTheNewestText) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<platform::WorkerPool>()> makeQueue;
  };
  // The serial queue keeps the jobs in order. The four workers of the pool may finish them in any
  // order, so there the tickets alone must keep an older text from landing last.
  const std::vector<Case> cases = {
      {"serial queue", [] { return std::make_unique<platform::SerialQueue>("wl-test-serial"); }},
      {"unordered pool", [] { return std::make_unique<platform::WorkerPool>(4, "wl-test-pool"); }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    platform::TemporaryFolder folder;
    platform::ManualQueue queue;  // receives completions from the workers
    platform::SteadyClock clock;
    auto pool = test.makeQueue();
    SessionRecoveryWriter writer(platform::localFileSystem(), *pool, queue, clock);
    const std::string path = sessionDraftStatePath(platform::localFileSystem(), folder.path(), kSession);

    std::u16string text;
    for (int i = 0; i < 50; ++i) {
      text += u"word ";
      text += std::u16string(static_cast<std::size_t>(i * 40), u'x');
      // Every tenth capture is written on this thread, at i = 9, 19, 29, 39 and 49. The newest
      // text is therefore written synchronously, while older background writes may still be
      // waiting or running.
      if (i % 10 == 9) {
        writer.writeNow(writer.takeTicket(), SessionFile::draftState, path, captureWithBody(text));
      } else {
        writer.writeInBackground(writer.takeTicket(), SessionFile::draftState, path, captureWithBody(text),
                                 "Wrenloft local autosave failed: ", nullptr);
      }
    }
    // Must come before the read, as a late job could still touch the file. It also lets the jobs
    // end before the writer, declared after the pool, is destroyed ahead of it.
    pool->waitUntilIdle();
    EXPECT_EQ(readDraft(path).document.body, text);
  }
}

}  // namespace
}  // namespace wrenloft
