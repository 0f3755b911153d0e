// A session autosave that fails says so in the window and tries again, waiting longer each time,
// until what was typed is on disk; then the notice goes.
#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/autosave/store_persistence_harness.h"
#include "persistence/local_autosave.h"
#include "platform/core/testing/log_capture.h"

namespace wrenloft {
namespace {

using platform::FileOperation;
using testing::readDraft;
using testing::readLocal;

class AutosaveRetryTest : public ::testing::Test {
 protected:
  // Runs what falls due in the next `seconds`, then the autosave writes it queued; how many.
  std::size_t writesTriedWithin(double seconds) {
    harness.advance(seconds);
    const std::size_t queued = harness.writes.pendingCount();
    harness.finishWrites();
    return queued;
  }

  testing::PersistenceHarness harness;
  platform::LogCapture log;
};

TEST_F(AutosaveRetryTest, AFullDiskIsNamedInTheWindowAndTheTextReachesTheDiskOnceThereIsRoom) {
  const std::string chapter = harness.folder.child("Chapter.md");
  platform::writeWholeFile(chapter, "On disk");
  auto store = harness.make(chapter);
  harness.finishWrites();
  ASSERT_EQ(store->autosaveFailureNotice.peek(), std::nullopt);

  harness.fileSystem.fail(FileOperation::writeAtomically, ENOSPC);
  store->commitEditorBody(u"On disk, and words typed while the disk was full", false, false);
  EXPECT_EQ(writesTriedWithin(2.5), 1u);
  EXPECT_EQ(store->autosaveFailureNotice.peek(),
            u"\u201CChapter.md\u201D could not be autosaved: No space left on device. Wrenloft keeps trying; the "
            u"text stays in this window.");

  // Each try waits longer than the one before, up to half a minute; none needs a key.
  for (const double wait : {2.0, 5.0, 10.0, 30.0, 30.0}) {
    SCOPED_TRACE(wait);
    EXPECT_EQ(writesTriedWithin(wait - 0.01), 0u);
    EXPECT_EQ(writesTriedWithin(0.01), 1u);
    EXPECT_TRUE(store->autosaveFailureNotice.peek());
  }
  // What is typed meanwhile goes with the next try, which is not put off by the typing.
  store->commitEditorBody(u"On disk, and words typed while the disk was full. More.", false, false);
  EXPECT_EQ(writesTriedWithin(2.5), 1u) << "the typing's own autosave";

  harness.fileSystem.clearAll();
  EXPECT_EQ(writesTriedWithin(30), 1u);
  EXPECT_EQ(readDraft(harness.draftPath()).document.body, u"On disk, and words typed while the disk was full. More.");
  EXPECT_EQ(store->autosaveFailureNotice.peek(), std::nullopt);
  EXPECT_EQ(writesTriedWithin(120), 0u) << "nothing is tried again once written";

  // The next failure starts the back-off over.
  harness.fileSystem.fail(FileOperation::writeAtomically, EROFS);
  store->commitEditorBody(u"Later words.", false, false);
  EXPECT_EQ(writesTriedWithin(2.5), 1u);
  EXPECT_NE(store->autosaveFailureNotice.peek()->find(u"Read-only file system"), std::u16string::npos);
  EXPECT_EQ(writesTriedWithin(1.99), 0u);
  EXPECT_EQ(writesTriedWithin(0.01), 1u);
}

TEST_F(AutosaveRetryTest, EveryWayAnAutosaveFailsIsShownAndTriedAgain) {
  struct Case {
    const char* name;
    FileOperation operation;
    int error;
    std::function<void(WrenloftStore&)> run;
    // The file the retry writes once the failure is gone.
    bool full;
    const char16_t* reason;
  };
  const std::vector<Case> cases = {
      {"the background draft", FileOperation::writeAtomically, EIO,
       [this](WrenloftStore& store) {
         store.commitEditorBody(u"Typed", false, false);
         harness.advance(2.5);
       },
       false, u"Input/output error"},
      {"the synchronous local state", FileOperation::writeAtomically, ENOSPC,
       [this](WrenloftStore& store) {
         store.commitEditorBody(u"Typed", false, false);
         harness.persistence->writeLocalAutosave(store);
       },
       true, u"No space left on device"},
      {"the session folder", FileOperation::createDirectory, EACCES,
       [this](WrenloftStore& store) {
         store.commitEditorBody(u"Typed", false, false);
         harness.persistence->performLocalAutosave(store);
       },
       false, u"Permission denied"},
      {"the staged draft of a long text", FileOperation::writeAtomically, ENOSPC,
       [this](WrenloftStore& store) {
         store.handleEditorTextChange(std::u16string(200'000, u'z') + u"Typed");
         harness.advance(5);
       },
       false, u"No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness.fileSystem.clearAll();
    auto store = harness.make();
    harness.finishWrites();
    harness.fileSystem.fail(c.operation, c.error);
    c.run(*store);
    harness.finishWrites();
    const auto& notice = store->autosaveFailureNotice.peek();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->starts_with(u"\u201C" + store->displayTitle() + u"\u201D could not be autosaved: ")) << c.name;
    EXPECT_NE(notice->find(c.reason), std::u16string::npos) << c.name;

    harness.fileSystem.clearAll();
    harness.advance(2);
    harness.finishWrites();
    EXPECT_EQ(store->autosaveFailureNotice.peek(), std::nullopt);
    const std::u16string body = c.full ? readLocal(harness.localPath()).document.body
                                       : readDraft(harness.draftPath()).document.body;
    EXPECT_TRUE(body.ends_with(u"Typed")) << c.name;
    store.reset();
    harness.finishWrites();
    harness.fileSystem.remove(harness.sessionFolder());
  }
}

}  // namespace
}  // namespace wrenloft
