/*
 * Drives the project autosave through a store opened on a simulated machine. An edit arms it,
 * advancing the world's clock by the autosave delay fires it, and settling the machine runs the
 * queued write and delivers its outcome. The tests then compare the file on disk with the store's
 * last-seen revision and with the alerts shown.
 */
#include "persistence/project_autosave.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/fs/testing/failing_file_system.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

class ProjectAutosaveTest : public ::testing::Test {
 protected:
  ProjectAutosaveTest() : mac(world, "Studio", std::string("Mac14,2"), &failing) {
    store = mac.open();
    testing::showDocument(*store, project, testing::makeDocument(u"A store title", u"First words."));
  }

  // The edit follow-up that arms the autosave.
  void edit(std::u16string body) { store->handleEditorTextChange(std::move(body)); }

  // Members are built in declaration order, so the world and the failing file system must stand
  // before the machine that is given both.
  World world;
  platform::FailingFileSystem failing;
  Machine mac;
  std::shared_ptr<WrenloftStore> store;
  std::string project = world.path("Novel.wrenloft");
};

TEST_F(ProjectAutosaveTest, WritesTheProjectUnderItsFileNameAndAdoptsTheRevision) {
  edit(u"First words, and more.");
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  EXPECT_FALSE(testing::fileExists(project)) << "the write waits on the utility queue";
  mac.settle();

  const auto written = testing::readProject(project);
  EXPECT_EQ(written.document.body, u"First words, and more.");
  // The written title comes from the file name, while the document open in the store keeps its
  // own.
  EXPECT_EQ(written.document.title, u"Novel");
  EXPECT_EQ(store->document.peek().title, u"A store title");
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), written.sync->revisionID);
  EXPECT_TRUE(store->lastWrittenHandoffSignature.peek().has_value());
}

TEST_F(ProjectAutosaveTest, AnOutcomeOvertakenByANewerEditIsIgnored) {
  edit(u"Version one.");
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  edit(u"Version two.");  // a newer generation while the first write waits
  // Runs the utility queue alone: the file is written, but its outcome still waits on the world's
  // queue until the next step.
  mac.utility.runAll();
  ASSERT_EQ(testing::readProject(project).document.body, u"Version one.");
  world.queue.runUntilIdle();
  EXPECT_FALSE(store->handoffLastSeenRevisionID.peek()) << "the stale write does not become the last seen";

  world.advance(WrenloftStore::kProjectAutosaveDelay);
  mac.settle();
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), testing::readProject(project).sync->revisionID);
}

TEST_F(ProjectAutosaveTest, AnAutosaveForAnotherDocumentIsDropped) {
  edit(u"Words for the novel.");
  // The document changes between arming and firing, so the words belong to neither path when the
  // delay ends.
  store->documentURL.set(world.path("Other.wrenloft"));
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  mac.settle();
  EXPECT_FALSE(testing::fileExists(project));
  EXPECT_FALSE(testing::fileExists(world.path("Other.wrenloft")));
}

TEST_F(ProjectAutosaveTest, AFailedWriteIsShownAndLeavesTheFile) {
  testing::writeProject(project, testing::projectOf(testing::makeDocument(u"Novel", u"On disk.")));
  const std::string before = platform::readWholeFile(project);
  // The write to the project's own name fails as if the disk were full.
  failing.fail(platform::FileOperation::writeAtomically, ENOSPC, "/Novel.wrenloft");
  edit(u"Unsaved words.");
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  mac.settle();

  EXPECT_EQ(platform::readWholeFile(project), before);
  ASSERT_EQ(mac.dialogs.alerts().size(), 1u);
  EXPECT_EQ(mac.dialogs.alerts()[0].message, "Could Not Autosave Project");
  EXPECT_FALSE(mac.dialogs.alerts()[0].informativeText.empty());
}

}  // namespace
}  // namespace wrenloft
