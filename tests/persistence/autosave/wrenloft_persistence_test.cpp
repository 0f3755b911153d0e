#include <gtest/gtest.h>

#include "persistence/autosave/store_persistence_harness.h"

namespace wrenloft {
namespace {

// Notes which of the calls that belong to project files and draft syncing arrive.
class RecordingProjects final : public StoreProjectSync {
 public:
  void performProjectAutosave(WrenloftStore&, const std::string& path, std::int64_t) override {
    calls.push_back("projectAutosave " + path);
  }
  void checkHandoffSidecar(WrenloftStore&) override { calls.push_back("checkHandoffSidecar"); }
  std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(WrenloftStore&) override {
    calls.push_back("loadSnapshotsFromDisk");
    WrenloftDocumentSnapshot snapshot;
    snapshot.body = u"kept";
    return {snapshot};
  }
  std::vector<std::string> calls;
};

// The session autosave and the project service sit side by side in the store's environment:
// each gets its own calls, and neither needs the other to do its work.
TEST(WrenloftPersistenceTest, CallsForProjectsAndSyncingAreHandedOn) {
  testing::PersistenceHarness harness;
  auto projects = std::make_shared<RecordingProjects>();
  StoreEnvironment environment = harness.environment();
  environment.projectSync = projects;

  auto store = WrenloftStore::create(environment, harness.sessionID);
  EXPECT_EQ(store->snapshots.peek().size(), 1u);
  const std::string project = harness.folder.child("Novel.wrenloft");
  store->documentURL.set(project);
  store->commitEditorBody(u"chapter one", false, false);
  harness.advance(20);
  harness.finishWrites();

  EXPECT_EQ(projects->calls, (std::vector<std::string>{"loadSnapshotsFromDisk", "projectAutosave " + project,
                                                       "checkHandoffSidecar"}));
  EXPECT_EQ(testing::readDraft(harness.draftPath()).document.body, u"chapter one");
}

}  // namespace
}  // namespace wrenloft
