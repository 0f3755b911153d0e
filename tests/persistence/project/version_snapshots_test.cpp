/*
 * Exercises version snapshots through a test machine's persistence and an open store, comparing
 * the list held in memory with the files on disk. A test shows a document in the store, takes or
 * imports snapshots, and then reads both sides back. The list runs from newest to oldest, and on
 * disk each document has a folder with a subfolder for each snapshot kind. The document must be
 * shown first, because a snapshot is made from what the store holds at that moment.
 */
#include "persistence/version_snapshots.h"

#include <gtest/gtest.h>

#include "persistence/persistence_utilities.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

// A larger minutesAgo gives an older snapshot, counted back from the world's start time. The id is
// random, so two calls with the same arguments still make two distinct snapshots.
WrenloftDocumentSnapshot snapshotOf(const WrenloftDocument& document, WrenloftSnapshotKind kind, int minutesAgo) {
  return WrenloftDocumentSnapshot{platform::Uuid::random(), document.id,
                                  platform::timestampFrom(testing::worldStartTime()) - std::chrono::minutes(minutesAgo),
                                  kind, document.title, document.body, document.notes};
}

TEST(VersionSnapshotsTest, TakingRecordsOnlyWhatChanged) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  auto document = testing::makeDocument(u"Draft", u" \n\t ", u"");
  testing::showDocument(*store, std::nullopt, document);

  struct Step {
    const char* name;
    std::u16string title;
    std::u16string body;
    std::u16string notes;
    bool recorded;
  };
  // The rows run in order against one store, so each is judged against what the earlier rows
  // recorded. Whitespace with no notes records nothing, but a note beside an empty body is enough,
  // and so is a change to the title alone.
  const Step steps[] = {
      {"blank body and notes", u"Draft", u" \n\t ", u"", false},
      {"blank body, notes written", u"Draft", u"", u"A note.", true},
      {"nothing changed", u"Draft", u"", u"A note.", false},
      {"only the title changed", u"Draft Two", u"", u"A note.", true},
      {"the body changed", u"Draft Two", u"Body.", u"A note.", true},
  };
  for (const auto& step : steps) {
    document.title = step.title;
    document.body = step.body;
    document.notes = step.notes;
    testing::showDocument(*store, std::nullopt, document);
    EXPECT_EQ(mac.persistence->takeVersionSnapshot(*store, WrenloftSnapshotKind::recent), step.recorded) << step.name;
  }
  ASSERT_EQ(store->snapshots.peek().size(), 3u);
  EXPECT_EQ(store->snapshots.peek().front().body, u"Body.");

  // The path is spelled out from the support folder instead of asking historyFolder, which pins
  // the default place of the history.
  const std::string folder = snapshotKindFolder(mac.support + "/History", document.id, WrenloftSnapshotKind::recent);
  const auto& newest = store->snapshots.peek().front();
  EXPECT_EQ(decodeWrenloftJSON<WrenloftDocumentSnapshot>(platform::readWholeFile(folder + "/" + snapshotFileName(newest))),
            newest);
  // Three recorded steps leave exactly three entries, so no temporary or extra file stays behind.
  EXPECT_EQ(platform::folderEntries(folder).size(), 3u);
}

TEST(VersionSnapshotsTest, RecentSnapshotsArePrunedToThirtyAndProtectedOnesStay) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  const auto document = testing::makeDocument(u"Draft", u"Current body.");
  testing::showDocument(*store, std::nullopt, document);
  const std::string history = mac.persistence->historyFolder(*store);

  std::vector<WrenloftDocumentSnapshot> existing;
  for (int i = 0; i < 30; ++i) existing.push_back(snapshotOf(document, WrenloftSnapshotKind::recent, 100 - i));
  // The recent ones are 100 down to 71 minutes old, and these are 500 to 502 minutes old. Pruning
  // by age without regard to kind would therefore remove a protected snapshot first.
  for (int i = 0; i < 3; ++i) existing.push_back(snapshotOf(document, WrenloftSnapshotKind::protected_, 500 + i));
  // snapshotOf copies the document's own text. Without a different body the next snapshot would
  // match what is already recorded and would not be taken.
  for (auto& snapshot : existing) snapshot.body = u"Older body.";
  for (const auto& snapshot : existing) writeSnapshot(platform::localFileSystem(), snapshot, history);
  store->snapshots.set(existing);
  // The first one pushed is 100 minutes old, which makes it the oldest of the recent kind and the
  // one that must go when a 31st arrives.
  const auto oldest = existing.front();

  ASSERT_TRUE(mac.persistence->takeVersionSnapshot(*store, WrenloftSnapshotKind::recent));

  int recent = 0;
  int protectedCount = 0;
  for (const auto& snapshot : store->snapshots.peek()) {
    (snapshot.kind == WrenloftSnapshotKind::recent ? recent : protectedCount) += 1;
    EXPECT_NE(snapshot.id, oldest.id);
  }
  EXPECT_EQ(recent, 30);
  EXPECT_EQ(protectedCount, 3);
  EXPECT_FALSE(snapshotFileURL(platform::localFileSystem(), oldest,
                               snapshotKindFolder(history, document.id, WrenloftSnapshotKind::recent)));
  // 30 recent and 3 protected files remain, so the disk agrees with the list in memory.
  EXPECT_EQ(loadSnapshotsFromDisk(platform::localFileSystem(), history, document.id).size(), 33u);
}

TEST(VersionSnapshotsTest, ImportWritesOnlyTheMissingOnesAndReloadsNewestFirst) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  const auto document = testing::makeDocument(u"Draft", u"Body.");
  testing::showDocument(*store, std::nullopt, document);
  const std::string history = mac.persistence->historyFolder(*store);
  const std::string recentFolder = snapshotKindFolder(history, document.id, WrenloftSnapshotKind::recent);

  // This snapshot is already on disk, but under a file name the code would not choose. The import
  // has to recognise it by its contents, or it would write a second copy.
  const auto renamed = snapshotOf(document, WrenloftSnapshotKind::recent, 30);
  platform::localFileSystem().createDirectory(recentFolder);
  platform::writeWholeFile(recentFolder + "/kept by hand.json", encodeWrenloftJSON(renamed));
  const auto missing = snapshotOf(document, WrenloftSnapshotKind::recent, 10);
  const auto protectedOne = snapshotOf(document, WrenloftSnapshotKind::protected_, 20);
  // At 5 minutes old it would head the list if the import took it, but it belongs to another
  // document and must be left out.
  auto otherDocument = snapshotOf(testing::makeDocument(u"Other", u"x"), WrenloftSnapshotKind::recent, 5);

  mac.persistence->importSnapshots(*store, {renamed, missing, protectedOne, otherDocument});

  EXPECT_EQ(platform::folderEntries(recentFolder),
            (std::vector<std::string>{snapshotFileName(missing), "kept by hand.json"}));
  const auto& loaded = store->snapshots.peek();
  ASSERT_EQ(loaded.size(), 3u);
  // The ages are 10, 20 and 30 minutes, so the order follows time across both kinds and does not
  // group them by folder.
  EXPECT_EQ(loaded[0], missing);
  EXPECT_EQ(loaded[1], protectedOne);
  EXPECT_EQ(loaded[2], renamed);
}

TEST(VersionSnapshotsTest, AnOverrideFolderHoldsTheHistory) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  const auto document = testing::makeDocument(u"Draft", u"Body.");
  testing::showDocument(*store, std::nullopt, document);
  // The override has to be set before the snapshot is taken, since it decides where the file is
  // written.
  store->snapshotLocationOverridePath.set(world.path("Elsewhere"));

  ASSERT_TRUE(mac.persistence->takeVersionSnapshot(*store, WrenloftSnapshotKind::protected_));
  const auto& snapshot = store->snapshots.peek().front();
  // The folder is named "protected", without the underscore that the enumerator needs because the
  // bare word is a C++ keyword.
  EXPECT_TRUE(testing::fileExists(world.path("Elsewhere/Wrenloft History/") + document.id.text() + "/protected/" +
                                  snapshotFileName(snapshot)));
  EXPECT_FALSE(testing::fileExists(mac.support + "/History"));
}

}  // namespace
}  // namespace wrenloft
