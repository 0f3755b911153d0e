// The store's project commands: what it decides itself (flushing a pending project autosave,
// whether the saved project differs, this machine's device id) and how it behaves before a
// project service is attached.

#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/store_keys.h"
#include "store_test_support.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::TemporaryFolder;
using platform::writeWholeFile;
using testing::StoreHarness;

// Exercises the project commands of a store whose project service is a double: flushing an
// autosave, comparing the open document with its file, and keeping a device id in the defaults.
// The two helpers here build a document and put it into a store under a path, without going
// through an open command. The file at that path therefore need not exist, and tests write, damage
// or delete it as they need. One test swaps the double for the plain StoreProjectSync base, which
// shows what the commands do with no service behind them.
WrenloftDocument documentWith(std::u16string title, std::u16string body, std::u16string notes = u"") {
  const platform::Timestamp created = platform::timestampFrom(testing::harnessStartTime());
  return WrenloftDocument{platform::Uuid::random(), std::move(title), std::move(body), std::move(notes), created,
                          created};
}

void showDocument(WrenloftStore& store, const std::optional<std::string>& path, WrenloftDocument document) {
  store.replaceDocumentFromFile(std::move(document));
  store.documentURL.set(path);
}

class ProjectCommandsTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  StoreHarness harness;
};

TEST_F(ProjectCommandsTest, FlushingSavesAProjectFileAtOnceAndCancelsItsPendingAutosave) {
  // A folder with a project file's extension: it shows that the name alone does not make a
  // document a project file.
  const std::string package = folder.child("Old.wrenloft");
  ASSERT_EQ(::mkdir(package.c_str(), 0700), 0);
  struct Case {
    std::optional<std::string> url;
    bool saves;
  };
  const std::vector<Case> cases = {
      {folder.child("Book.wrenloft"), true},
      {folder.child("Old.FernWick"), true},
      {package, false},
      {folder.child("Draft.md"), false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    const std::string label = c.url.value_or("no file");
    auto store = harness.make();
    showDocument(*store, c.url, documentWith(u"Book", u"Some text."));
    // The edit comes first so that there is unsaved work to flush. What it recorded is then wiped,
    // because the harness is shared by the five cases and only the flush is to be measured.
    store->commitEditorBody(u"Some text, edited.", false, false);
    harness.projects->savedProjects.clear();
    harness.log.clear();

    store->flushPendingProjectAutosave();
    EXPECT_EQ(harness.projects->savedProjects,
              c.saves ? std::vector<std::string>{*c.url} : std::vector<std::string>{})
        << label;
    // Holds for the cases that save nothing as well: flushing leaves the work item disarmed
    // whichever way it goes.
    EXPECT_FALSE(store->autosaveWork().fernWickProjectAutosaveWorkItem.isArmed()) << label;
    harness.advance(60);
    EXPECT_EQ(harness.log.count("projectAutosave"), 0) << label << ": the flushed autosave never runs";
  }
}

TEST_F(ProjectCommandsTest, AFailedFlushThrowsTheSaveError) {
  auto store = harness.make();
  showDocument(*store, folder.child("Book.wrenloft"), documentWith(u"Book", u"Text."));
  harness.projects->saveFailure = platform::Error(platform::ErrorDomain::projectSave, 409, "This Wrenloft project changed on disk.");
  try {
    store->flushPendingProjectAutosave();
    // Reached only if the flush swallows the error. The code set on the double, 409, must come
    // through unchanged.
    FAIL() << "the flush reported success";
  } catch (const platform::Error& error) {
    EXPECT_EQ(error.code(), 409);
  }
}

TEST_F(ProjectCommandsTest, WithoutAProjectServiceSavingFailsAndNothingChanges) {
  StoreEnvironment environment = harness.environment();
  environment.projectSync = std::make_shared<StoreProjectSync>();
  auto store = WrenloftStore::create(environment, platform::Uuid::random());
  showDocument(*store, folder.child("Draft.md"), documentWith(u"Draft", u"Text."));
  store->statusMessage.set(u"Before.");
  // The list and the loading flag start out filled so that loading without a service is seen to
  // reset both.
  store->savedCopiesForCurrentProjectDisplay.set({FernwickSavedCopySummary{.id = "1-copy.wrenloft"}});
  store->isLoadingSavedCopiesForCurrentProject.set(true);
  const auto prompt = WrenloftHandoffPrompt{WrenloftHandoffSidecarFile{}, folder.child("Draft.md"), true};
  store->pendingHandoffPrompt.set(prompt);

  // Saving and restoring report the absent service by throwing, while the commands after them
  // return quietly. The final checks show that neither kind touched the body, the path, the prompt
  // or the status.
  EXPECT_THROW(store->saveProject(folder.child("Draft.wrenloft")), platform::Error);
  EXPECT_THROW(store->restoreSavedCopy(FernwickSavedCopySummary{.url = folder.child("1-copy.wrenloft")}),
               platform::Error);
  EXPECT_FALSE(store->hasSavedCopiesForCurrentProject());
  EXPECT_FALSE(store->takeVersionSnapshot(WrenloftSnapshotKind::protected_));
  store->loadSavedCopiesForCurrentProject();
  EXPECT_TRUE(store->savedCopiesForCurrentProjectDisplay.peek().empty());
  EXPECT_FALSE(store->isLoadingSavedCopiesForCurrentProject.peek());
  store->loadNewerHandoffDraft();
  store->keepCurrentHandoffDraft();
  store->saveHandoffLocalCopy();
  store->showHandoffDetails();

  EXPECT_EQ(store->pendingHandoffPrompt.peek(), prompt);
  EXPECT_EQ(store->document.peek().body, u"Text.");
  EXPECT_EQ(store->documentURL.peek(), folder.child("Draft.md"));
  EXPECT_EQ(store->statusMessage.peek(), u"Before.");
  EXPECT_FALSE(platform::localFileSystem().exists(folder.child("Draft.wrenloft")));

  // The document now needs a project path, since flushing a Markdown file would return without
  // trying to save and so would not throw.
  store->documentURL.set(folder.child("Draft.wrenloft"));
  EXPECT_THROW(store->flushPendingProjectAutosave(), platform::Error);
}

TEST_F(ProjectCommandsTest, TheSavedProjectDiffersOnlyInTitleBodyOrNotes) {
  const std::string project = folder.child("Book.wrenloft");
  const WrenloftDocument saved = documentWith(u"Book", u"Saved body.", u"Saved notes.");
  // Writes the document with a new random revision id on each call; the comparison has to ignore
  // it.
  const auto onDisk = [&](WrenloftDocument document) {
    FernwickProjectFile file{.document = std::move(document)};
    file.sync = FernwickProjectSyncMetadata{.updatedAt = saved.updatedAt, .revisionID = platform::Uuid::random()};
    writeWholeFile(project, encodeWrenloftJSON(file));
  };
  struct Case {
    const char* name;
    std::function<void(WrenloftStore&)> change;
    bool differs;
  };
  // The staged edit calls handleEditorTextChange with 200,000 characters and no commit, so the
  // comparison has to take in text that was only typed.
  const std::vector<Case> cases = {
      {"the same text, a later date and another revision", [&](WrenloftStore& store) {
         WrenloftDocument later = saved;
         later.updatedAt += std::chrono::hours(3);
         later.id = platform::Uuid::random();
         store.document.set(later);
       }, false},
      {"other notes", [](WrenloftStore& store) { store.updateNotes(u"New notes."); }, true},
      {"another title", [](WrenloftStore& store) { store.document.mutate([](auto& d) { d.title = u"Renamed"; }); }, true},
      {"a committed edit", [](WrenloftStore& store) { store.commitEditorBody(u"Edited.", false, false); }, true},
      {"a staged edit", [](WrenloftStore& store) { store.handleEditorTextChange(std::u16string(200'000, u'x')); }, true},
      {"a damaged file under a non-blank body", [&](WrenloftStore&) { writeWholeFile(project, "{\"document\":"); }, true},
      {"a deleted file under a non-blank body", [&](WrenloftStore&) { std::remove(project.c_str()); }, true},
      {"a deleted file under notes alone", [&](WrenloftStore& store) {
         std::remove(project.c_str());
         // The body is now blank, yet "Saved notes." remains, so there is still something to lose
         // and the document differs.
         store.commitEditorBody(u" \n", false, false);
       }, true},
      {"a deleted file under a blank document", [&](WrenloftStore& store) {
         std::remove(project.c_str());
         store.commitEditorBody(u" \n", false, false);
         // With body and notes both blank nothing is left to save. The title "Book" is still set,
         // so a title alone does not count.
         store.updateNotes(u"");
       }, false},
  };
  for (const auto& c : cases) {
    // Written anew for each case, since some cases damage or delete the file.
    onDisk(saved);
    auto store = harness.make();
    showDocument(*store, project, saved);
    EXPECT_FALSE(store->differsFromSavedProjectFile()) << c.name << ": just opened";
    c.change(*store);
    EXPECT_EQ(store->differsFromSavedProjectFile(), c.differs) << c.name;
  }

  // Documents that are not project files never differ, whatever is on disk.
  auto store = harness.make();
  showDocument(*store, folder.child("Draft.md"), documentWith(u"Draft", u"Unsaved text."));
  EXPECT_FALSE(store->differsFromSavedProjectFile());
  showDocument(*store, std::nullopt, documentWith(u"Untitled", u"Unsaved text."));
  EXPECT_FALSE(store->differsFromSavedProjectFile());
}

TEST_F(ProjectCommandsTest, TheDeviceIdentifierIsCreatedOnceAndADamagedOneReplaced) {
  auto store = harness.make();
  const platform::Uuid first = store->handoffDeviceID();
  EXPECT_EQ(harness.defaults.string(store_keys::kHandoffDeviceID), first.text());
  // The second call must read the stored id back rather than make another.
  EXPECT_EQ(store->handoffDeviceID(), first);

  harness.defaults.setString(store_keys::kHandoffDeviceID, "not a uuid");
  // Text that does not parse is handled like a missing id: a new one is made and stored over it.
  const platform::Uuid replaced = store->handoffDeviceID();
  EXPECT_NE(replaced, first);
  EXPECT_EQ(harness.defaults.string(store_keys::kHandoffDeviceID), replaced.text());

  harness.defaults.setString(store_keys::kHandoffDeviceID, "6b1f0e52-3f0b-4c59-9d8a-0f6e1c2b3a41");
  EXPECT_EQ(store->handoffDeviceID().text(), "6B1F0E52-3F0B-4C59-9D8A-0F6E1C2B3A41") << "either letter case reads";
}

}  // namespace
}  // namespace wrenloft
