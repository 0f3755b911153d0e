// Two machines keep one Markdown draft in step through its sidecar: each has its own user
// defaults (so its own device id) and support folder; both read and write the shared folder.

#include <gtest/gtest.h>

#include "persistence/version_snapshots.h"
#include "platform/fs/testing/failing_file_system.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

WrenloftHandoffSidecarFile readSidecar(const std::string& path) {
  return decodeWrenloftJSON<WrenloftHandoffSidecarFile>(platform::readWholeFile(path));
}

// The protected snapshots on disk of the document a machine's store shows now.
std::vector<WrenloftDocumentSnapshot> protectedSnapshots(Machine& machine, WrenloftStore& store) {
  return loadSnapshots(platform::localFileSystem(), machine.persistence->historyFolder(store), store.document.peek().id,
                       WrenloftSnapshotKind::protected_);
}

TEST(TwoMachinesTest, UpdateConflictKeepAndPull) {
  World world;
  Machine studio(world, "Studio");
  Machine attic(world, "Attic", std::nullopt);
  const std::string draft = world.path("Draft.md");
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  platform::writeWholeFile(draft, "Opening line.");
  ASSERT_NE(studio.deviceID(), attic.deviceID());

  auto a = studio.open(draft);
  auto b = attic.open(draft);
  EXPECT_FALSE(testing::fileExists(sidecarPath));

  // Studio types; its sidecar write follows the edit.
  a->handleEditorTextChange(u"Opening line.\nStudio's line.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  const auto first = readSidecar(sidecarPath);
  EXPECT_EQ(first.deviceID, studio.deviceID());
  EXPECT_EQ(first.body, u"Opening line.\nStudio's line.");
  EXPECT_EQ(first.sourceDocumentFilename, u"Draft.md");
  EXPECT_EQ(a->handoffLastSeenRevisionID.peek(), first.revisionID);

  // The attic has not changed its draft since it opened: the studio's draft is an update.
  attic.persistence->checkHandoffSidecar(*b);
  ASSERT_TRUE(b->pendingHandoffPrompt.peek());
  EXPECT_FALSE(b->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(b->pendingHandoffPrompt.peek()->sidecarURL, sidecarPath);
  EXPECT_EQ(b->statusMessage.peek(), u"Draft Syncing update from Studio · Mac14,2.");

  attic.persistence->loadNewerHandoffDraft(*b);
  EXPECT_EQ(b->currentEditorBody(), u"Opening line.\nStudio's line.");
  EXPECT_EQ(b->document.peek().id, first.documentID);
  EXPECT_FALSE(b->pendingHandoffPrompt.peek());
  EXPECT_EQ(b->handoffLastSeenRevisionID.peek(), first.revisionID);
  EXPECT_EQ(b->statusMessage.peek(), u"Loaded newer draft from Studio · Mac14,2.");
  // The draft it replaced is kept as a protected snapshot, update or not.
  const auto replaced = protectedSnapshots(attic, *b);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].body, u"Opening line.");

  // Both edit. The studio writes first; the attic's write then meets a revision it has not seen
  // while it has edits of its own, so it does not write and raises the conflict.
  a->handleEditorTextChange(u"Opening line.\nStudio's line, longer.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  const auto second = readSidecar(sidecarPath);
  EXPECT_EQ(second.deviceID, studio.deviceID());
  b->handleEditorTextChange(u"Opening line.\nStudio's line.\nAttic's line.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  EXPECT_EQ(readSidecar(sidecarPath), second);
  ASSERT_TRUE(b->pendingHandoffPrompt.peek());
  EXPECT_TRUE(b->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(b->pendingHandoffPrompt.peek()->sidecar.revisionID, second.revisionID);
  EXPECT_EQ(b->statusMessage.peek(), u"Draft Syncing conflict from Studio · Mac14,2.");

  // The attic keeps its draft: the studio's revision is ignored and the retried write replaces it.
  attic.persistence->keepCurrentHandoffDraft(*b);
  EXPECT_EQ(b->statusMessage.peek(), u"Kept this computer’s draft.");
  EXPECT_TRUE(b->handoffIgnoredRevisionIDs.peek().contains(second.revisionID));
  world.advance(1);
  const auto third = readSidecar(sidecarPath);
  EXPECT_EQ(third.deviceID, attic.deviceID());
  EXPECT_EQ(third.body, u"Opening line.\nStudio's line.\nAttic's line.");
  EXPECT_EQ(third.deviceDisplayName, u"Attic");
  attic.persistence->checkHandoffSidecar(*b);
  EXPECT_FALSE(b->pendingHandoffPrompt.peek()) << "its own revision raises nothing";

  // The studio has typed again since its last write: the attic's draft is a conflict there.
  a->handleEditorTextChange(u"Opening line.\nStudio's third try.");
  studio.persistence->checkHandoffSidecar(*a);
  ASSERT_TRUE(a->pendingHandoffPrompt.peek());
  EXPECT_TRUE(a->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(a->statusMessage.peek(), u"Draft Syncing conflict from Attic.");

  // Pulling the conflicting draft keeps the studio's own draft as a protected snapshot first.
  studio.persistence->loadNewerHandoffDraft(*a);
  EXPECT_EQ(a->currentEditorBody(), third.body);
  const auto onDisk = protectedSnapshots(studio, *a);
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk[0].body, u"Opening line.\nStudio's third try.");
  EXPECT_EQ(a->handoffLastSeenRevisionID.peek(), third.revisionID);
  EXPECT_EQ(a->statusMessage.peek(), u"Loaded newer draft from Attic.");

  // The studio's write still pending from its last edit finds the pulled draft already written.
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  EXPECT_EQ(readSidecar(sidecarPath), third);
}

TEST(TwoMachinesTest, ADraftFromTheOtherMachineIsOfferedAtOpenAndBothChangingIsAConflictOnBoth) {
  World world;
  Machine studio(world, "Studio");
  Machine attic(world, "Attic", std::nullopt);
  const std::string draft = world.path("Draft.md");
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  platform::writeWholeFile(draft, "Opening line.");

  // The studio edits; its draft lives in the sidecar only.
  auto a = studio.open(draft);
  a->handleEditorTextChange(u"Opening line.\nStudio's line.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  const auto studioDraft = readSidecar(sidecarPath);

  // The attic opens the file afterwards: the studio's draft is offered at once.
  auto b = attic.open(draft);
  ASSERT_TRUE(b->pendingHandoffPrompt.peek());
  EXPECT_EQ(b->pendingHandoffPrompt.peek()->sidecar.revisionID, studioDraft.revisionID);
  EXPECT_FALSE(b->pendingHandoffPrompt.peek()->isConflict);

  // The attic types instead of answering: its write never replaces the studio's draft, and the
  // prompt becomes a conflict.
  b->handleEditorTextChange(u"Opening line.\nAttic's line.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  EXPECT_EQ(readSidecar(sidecarPath), studioDraft);
  ASSERT_TRUE(b->pendingHandoffPrompt.peek());
  EXPECT_TRUE(b->pendingHandoffPrompt.peek()->isConflict);

  // The attic keeps its own: its draft replaces the studio's in the sidecar ...
  attic.persistence->keepCurrentHandoffDraft(*b);
  world.advance(1);
  const auto atticDraft = readSidecar(sidecarPath);
  EXPECT_EQ(atticDraft.body, u"Opening line.\nAttic's line.");

  // ... and the studio, which has not typed since its write, is offered a conflict, not an
  // update: the attic's draft was not written on top of the studio's.
  studio.persistence->checkHandoffSidecar(*a);
  ASSERT_TRUE(a->pendingHandoffPrompt.peek());
  EXPECT_TRUE(a->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(a->statusMessage.peek(), u"Draft Syncing conflict from Attic.");

  // Whatever the studio picks, both texts exist.
  studio.persistence->loadNewerHandoffDraft(*a);
  EXPECT_EQ(a->currentEditorBody(), u"Opening line.\nAttic's line.");
  const auto kept = protectedSnapshots(studio, *a);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].body, u"Opening line.\nStudio's line.");

  // A draft written on top of the one it took in is an update on the other side.
  a->handleEditorTextChange(u"Opening line.\nAttic's line.\nStudio agrees.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  attic.persistence->checkHandoffSidecar(*b);
  ASSERT_TRUE(b->pendingHandoffPrompt.peek());
  EXPECT_FALSE(b->pendingHandoffPrompt.peek()->isConflict);
}

TEST(TwoMachinesTest, APullIsRefusedWhenTheProtectedSnapshotCannotBeWritten) {
  World world;
  platform::FailingFileSystem failing;
  failing.fail(platform::FileOperation::createDirectory, EACCES, "/History");
  Machine mac(world, "Studio", std::string("Mac14,2"), &failing);
  auto store = mac.open();
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"My own words."));
  WrenloftHandoffSidecarFile incoming;
  incoming.documentID = store->document.peek().id;
  incoming.body = u"Their words.";
  incoming.deviceName = u"Attic";
  incoming.revisionID = platform::Uuid::random();
  store->pendingHandoffPrompt.set(WrenloftHandoffPrompt{incoming, world.path(".Draft.wrenloft-sync.json"), true});

  mac.persistence->loadNewerHandoffDraft(*store);

  EXPECT_EQ(store->currentEditorBody(), u"My own words.");
  EXPECT_TRUE(store->pendingHandoffPrompt.peek());
  ASSERT_EQ(mac.dialogs.alerts().size(), 1u);
  EXPECT_EQ(mac.dialogs.alerts()[0].message, "Could Not Load Newer Draft");

  // Once the snapshot can be written the same pull goes ahead.
  failing.clearAll();
  mac.persistence->loadNewerHandoffDraft(*store);
  EXPECT_EQ(store->currentEditorBody(), u"Their words.");
  const auto kept = loadSnapshots(failing, mac.persistence->historyFolder(*store), incoming.documentID,
                                  WrenloftSnapshotKind::protected_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].body, u"My own words.");
}

}  // namespace
}  // namespace wrenloft
