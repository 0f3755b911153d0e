// A store made with the application's persistence services: the session autosaves, the
// project files beside them and the view state they share, reached through the store's own
// commands.

#include "persistence/store_persistence_factory.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "model/session_state_files.h"
#include "persistence/content_hash.h"
#include "persistence/integration/store_service_fixture.h"
#include "persistence/project_persistence.h"
#include "persistence/version_snapshots.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/file_path.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;

// "w1 w2 … wn".
std::u16string words(int count) {
  std::u16string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? u" w" : u"w") + platform::asciiToUtf16(std::to_string(i));
  return text;
}

// Shortens paths into the temporary folder and opens each store under a new random session ID, so
// two stores of one test share no session autosave, though they do share the view states and
// defaults.
class StorePersistenceFactoryTest : public testing::StoreServiceFixture {
 protected:
  std::string document(const std::string& name) const { return folder.child(name); }
  std::shared_ptr<WrenloftStore> open(const std::string& path) { return openSession(platform::Uuid::random(), path); }

  WrenloftDocumentViewStateIndex viewStatesOnDisk() {
    // View states are written in the background, so reading the file before this wait could find
    // an older version or no file.
    session().waitForPendingWrites();
    return decodeWrenloftJSON<WrenloftDocumentViewStateIndex>(
        readWholeFile(platform::appendingPathComponent(supportFolder(), std::string(kDocumentViewStateFileName))));
  }
};

TEST_F(StorePersistenceFactoryTest, OneServiceAutosavesSavesTheProjectAndKeepsOneViewStateFile) {
  // Compares addresses, not contents: both sides must hold the same object, or each would write
  // its own idea of the one file and drop the other's entries.
  EXPECT_EQ(projects().context().viewStates.get(), &session().documentViewStates());

  writeWholeFile(document("Draft.md"), "First line.");
  auto store = open(document("Draft.md"));
  store->handleEditorTextChange(u"First line. Second line.");
  // Location 6 and length 4 select "line" in "First line.". The same numbers are expected later
  // under the project's path, which shows that the selection follows the document when it becomes
  // a project.
  store->editorSelection.set({6, 4});
  advance(WrenloftStore::kLocalAutosaveDelay);
  const auto draft = decodeWrenloftJSON<WrenloftDraftStateFile>(readWholeFile(*session().draftAutosaveURL(*store)));
  EXPECT_EQ(draft.document.body, u"First line. Second line.");

  // The path passed in is the Markdown file's, but the project is written beside it as
  // Draft.wrenloft and becomes the store's document.
  store->saveProject(document("Draft.md"));
  const std::string project = document("Draft.wrenloft");
  EXPECT_EQ(store->documentURL.peek(), project);
  EXPECT_EQ(store->statusMessage.peek(), u"Saved Wrenloft project.");
  const auto saved = decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(project));
  EXPECT_EQ(saved.document.body, u"First line. Second line.");
  EXPECT_EQ(saved.document.title, u"Draft");
  ASSERT_TRUE(saved.sync);
  EXPECT_EQ(saved.sync->deviceID, store->handoffDeviceID());
  // The save wrote the session's full state at once, through the session side of the service.
  const auto local = decodeWrenloftJSON<WrenloftLocalStateFile>(readWholeFile(*session().localAutosaveURL(*store)));
  EXPECT_EQ(local.documentURLPath, project);
  // The revision just saved is recorded as seen, so a restored session knows the project's current
  // revision as its own.
  EXPECT_EQ(local.handoffLastSeenRevisionID, saved.sync->revisionID.text());

  // The session side recorded the Markdown file, the project side the project, in one file.
  const auto states = viewStatesOnDisk().statesByPath;
  ASSERT_TRUE(states.contains(document("Draft.md")));
  ASSERT_TRUE(states.contains(project));
  EXPECT_EQ(states.at(project).selectionLocation, 6);
  EXPECT_EQ(states.at(project).selectionLength, 4);
}

TEST_F(StorePersistenceFactoryTest, FlushingSavedCopiesAndSnapshotsReachTheProjectFiles) {
  // 400 words make the later cut to a single line drastic enough to count as a sharp shrink.
  writeWholeFile(document("Novel.md"), platform::utf16ToUtf8(words(400)));
  auto store = open(document("Novel.md"));
  store->saveProject(document("Novel.md"));
  const std::string project = document("Novel.wrenloft");
  EXPECT_FALSE(store->hasSavedCopiesForCurrentProject());

  // Cutting the text to a line and flushing writes the project at once and keeps the longer
  // text as a sharp-shrink copy; the cancelled autosave never runs.
  store->commitEditorBody(u"Only this line is left.", false, false);
  store->flushPendingProjectAutosave();
  EXPECT_EQ(decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(project)).document.body, u"Only this line is left.");
  EXPECT_FALSE(store->autosaveWork().fernWickProjectAutosaveWorkItem.isArmed());
  EXPECT_TRUE(store->hasSavedCopiesForCurrentProject());

  // Loading runs on a queue: the flag is up as soon as the call returns, and the list is filled
  // only once settle has run the work.
  store->loadSavedCopiesForCurrentProject();
  EXPECT_TRUE(store->isLoadingSavedCopiesForCurrentProject.peek());
  settle();
  EXPECT_FALSE(store->isLoadingSavedCopiesForCurrentProject.peek());
  ASSERT_EQ(store->savedCopiesForCurrentProjectDisplay.peek().size(), 1u);
  const FernwickSavedCopySummary copy = store->savedCopiesForCurrentProjectDisplay.peek().front();
  EXPECT_TRUE(copy.isSharpShrink);
  EXPECT_EQ(copy.id, platform::lastPathComponent(copy.url));
  EXPECT_TRUE(copy.id.ends_with("-sharp.wrenloft")) << copy.id;

  // Restoring changes the text in the editor and leaves the document's path alone; the status asks
  // for a save because the project file still holds the short line.
  store->restoreSavedCopy(copy);
  EXPECT_EQ(store->currentEditorBody(), words(400));
  EXPECT_EQ(store->statusMessage.peek(), u"Restored saved copy. Save to keep it.");
  EXPECT_EQ(store->documentURL.peek(), project);

  // The first call records the restored text. The second finds the same content and returns false,
  // so a single snapshot is expected on disk.
  EXPECT_TRUE(store->takeVersionSnapshot(WrenloftSnapshotKind::protected_));
  EXPECT_FALSE(store->takeVersionSnapshot(WrenloftSnapshotKind::protected_)) << "nothing new to record";
  // Reads the history folder directly instead of asking the store, which proves that the snapshot
  // reached the disk under this document's ID.
  const auto onDisk = loadSnapshotsFromDisk(platform::localFileSystem(), projects().historyFolder(*store),
                                            store->document.peek().id);
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk.front().body, words(400));
  EXPECT_EQ(onDisk.front().kind, WrenloftSnapshotKind::protected_);
}

TEST_F(StorePersistenceFactoryTest, TheSyncPromptsActionsReachDraftSyncing) {
  writeWholeFile(document("Draft.md"), "Mine.");
  auto store = open(document("Draft.md"));
  // Puts a prompt straight into the store without a sidecar file on disk, so the tests below
  // exercise the prompt's actions alone. The hashes are computed from the text to keep the record
  // consistent.
  const auto promptFrom = [&](std::u16string body) {
    WrenloftHandoffSidecarFile incoming;
    incoming.documentID = store->document.peek().id;
    incoming.title = u"Draft";
    incoming.body = std::move(body);
    incoming.updatedAt = platform::timestampFrom(wallClock.now());
    incoming.deviceName = u"Studio";
    incoming.deviceID = platform::Uuid::random();
    incoming.revisionID = platform::Uuid::random();
    incoming.bodyHash = sha256Hex(incoming.body);
    incoming.notesHash = sha256Hex(incoming.notes);
    incoming.sourceDocumentFilename = u"Draft.md";
    store->pendingHandoffPrompt.set(WrenloftHandoffPrompt{incoming, document(".Draft.wrenloft-sync.json"), false});
    return incoming;
  };

  const auto kept = promptFrom(u"Theirs.");
  store->keepCurrentHandoffDraft();
  EXPECT_FALSE(store->pendingHandoffPrompt.peek());
  // Declining an update remembers its revision ID, so that the same revision can be recognised and
  // passed over later.
  EXPECT_TRUE(store->handoffIgnoredRevisionIDs.peek().contains(kept.revisionID));

  // One prompt serves the three actions that follow. Showing the details and saving a copy leave
  // it pending, and loading the draft then uses it up, so loading has to come last.
  promptFrom(u"Theirs, again.");
  store->showHandoffDetails();
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts().front().message, "Draft Syncing Update");

  store->saveHandoffLocalCopy();
  // The copy holds this machine's own text, "Mine.", which the next step replaces in the editor.
  EXPECT_EQ(readWholeFile(document("Draft.local-copy-20260301-100000.md")), "Mine.");

  store->loadNewerHandoffDraft();
  EXPECT_EQ(store->currentEditorBody(), u"Theirs, again.");
  EXPECT_FALSE(store->pendingHandoffPrompt.peek());
}

}  // namespace
}  // namespace wrenloft
