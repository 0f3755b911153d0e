// What closing asks about a document, the save-project prompt, Save, Save As and the saved-copies
// sheet's commands, scripted through the dialogs double.

#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store_test_support.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::TemporaryFolder;
using platform::readWholeFile;
using platform::writeWholeFile;
using testing::StoreHarness;

// Drives closing, saving, copying and restoring documents through stores whose panels and alerts
// are answered from a script. SavingProjects takes the project service's place: it records the
// paths it is asked to save and throws a preset error when a test wants a failure. The fixture
// hands the current SavingProjects to each store that make() builds, so a replacement has to be
// assigned first. Table cases arrange files on disk, run a store command, and compare the dialogs
// shown with what the disk and the store hold afterwards.
constexpr const char* kDontSave = "Don\u2019t Save";

WrenloftDocument documentWith(std::u16string title, std::u16string body, std::u16string notes = u"") {
  const platform::Timestamp created = platform::timestampFrom(testing::harnessStartTime());
  return WrenloftDocument{platform::Uuid::random(), std::move(title), std::move(body), std::move(notes), created,
                          created};
}

// A project service that writes the document as a project file where it is asked to, as the
// real one does, or fails when told.
class SavingProjects final : public StoreProjectSync {
 public:
  void saveProject(WrenloftStore& store, const std::string& path) override {
    // Recorded before the failure check, so a refused attempt still appears in the list.
    saved.push_back(path);
    if (failure) throw *failure;
    writeWholeFile(path, encodeWrenloftJSON(FernwickProjectFile{.schemaVersion = 1, .document = store.documentWithLiveBody()}));
    // The path changes only after the write has gone through; a save that throws leaves the
    // document under its earlier path.
    store.documentURL.set(path);
  }
  void restoreSavedCopy(WrenloftStore& store, const FernwickSavedCopySummary& summary) override {
    if (failure) throw *failure;
    // The body "Restored" is a marker for the sheet test, which looks for it in the editor; the
    // file named by the summary is not read.
    store.replaceEditorDocument(documentWith(summary.title, u"Restored"));
  }

  std::vector<std::string> saved;
  // Stays in force for each later call until a test resets it.
  std::optional<platform::Error> failure;
};

// Members are public because the case tables hold functions that take the fixture by reference:
// inside a TEST_F body, which belongs to a class derived from this one, protected members could
// not be reached through such a reference.
class SavingCommandsTest : public ::testing::Test {
 public:
  // A given path makes the store open that file as it starts; without one it starts with an
  // untitled document. The file system is passed on as a plain pointer, so the caller keeps
  // ownership.
  std::shared_ptr<WrenloftStore> make(std::optional<std::string> path = std::nullopt,
                                      platform::FileSystem* fileSystem = nullptr) {
    StoreEnvironment environment = harness.environment();
    environment.projectSync = projects;
    if (fileSystem) environment.fileSystem = fileSystem;
    return WrenloftStore::create(environment, platform::Uuid::random(), std::move(path));
  }
  // A fresh folder for each case of a table.
  void startCase(int index) {
    // Moves child(), package() and project() to the new folder, so cases can reuse names such as
    // Book.wrenloft without meeting each other's files.
    base = folder.child("case" + std::to_string(index));
    ::mkdir(base.c_str(), 0700);
  }
  std::string child(const std::string& name) const { return base + "/" + name; }
  // An older package document: a folder holding "document.json".
  std::string package(const std::string& name) {
    const std::string path = child(name);
    ::mkdir(path.c_str(), 0700);
    writeWholeFile(path + "/document.json",
                   encodeWrenloftJSON(WrenloftProjectFile{.document = documentWith(u"Old", u"Package text")}));
    return path;
  }
  std::string project(const std::string& name, std::u16string body, std::u16string notes = u"") {
    const std::string path = child(name);
    writeWholeFile(path, encodeWrenloftJSON(FernwickProjectFile{.schemaVersion = 1,
                                                                .document = documentWith(u"Book", body, notes)}));
    return path;
  }

  TemporaryFolder folder;
  // Set from folder, so it has to be declared after it: members are initialised in declaration
  // order. Until startCase() runs, child() names files in the temporary folder itself.
  std::string base = folder.path();
  StoreHarness harness;
  std::shared_ptr<SavingProjects> projects = std::make_shared<SavingProjects>();
};

TEST_F(SavingCommandsTest, ClosingAsksOnlyForDraftsAndSavesOnlyProjectsThatLagBehind) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<WrenloftStore>(SavingCommandsTest&)> arrange;
    ProjectCloseAction expected;
  };
  const auto untitled = [](std::u16string body, std::u16string notes) {
    // Captures by copy, since the body and notes parameters are gone by the time the table runs
    // the function.
    return [=](SavingCommandsTest& t) {
      auto store = t.make();
      store->commitEditorBody(body, false, false);
      store->updateNotes(notes);
      return store;
    };
  };
  // Two things decide: the content and the kind of file. Text in the body or notes of something
  // that is not a project file brings the question, while a project file is compared with the disk
  // and saved without asking. The older package ends in .wrenloft but is a folder, so it counts as
  // a draft.
  const std::vector<Case> cases = {
      {"blanks and line breaks only", untitled(u"  \n\t\n", u" \n"), ProjectCloseAction::none},
      {"an untitled draft with one word", untitled(u"Word", u""), ProjectCloseAction::promptToSave},
      {"an untitled draft of notes alone", untitled(u"", u"A note"), ProjectCloseAction::promptToSave},
      {"a Markdown file with text",
       [](SavingCommandsTest& t) {
         writeWholeFile(t.child("Chapter.md"), "Text");
         return t.make(t.child("Chapter.md"));
       },
       ProjectCloseAction::promptToSave},
      {"an older package",
       [](SavingCommandsTest& t) { return t.make(t.package("Old.wrenloft")); },
       ProjectCloseAction::promptToSave},
      {"a project equal to its file", [](SavingCommandsTest& t) { return t.make(t.project("Book.wrenloft", u"Saved")); },
       ProjectCloseAction::none},
      {"a project with one more character",
       [](SavingCommandsTest& t) {
         auto store = t.make(t.project("Book.wrenloft", u"Saved"));
         store->commitEditorBody(u"Saved!", false, false);
         return store;
       },
       ProjectCloseAction::saveProjectFile},
      {"a project deleted from disk while it holds text",
       [](SavingCommandsTest& t) {
         auto store = t.make(t.project("Book.wrenloft", u"Saved"));
         // The file goes after the store has read it, so the text now exists only in memory and
         // has to be written again.
         std::remove(t.child("Book.wrenloft").c_str());
         return store;
       },
       ProjectCloseAction::saveProjectFile},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    startCase(static_cast<int>(i));
    auto store = cases[i].arrange(*this);
    EXPECT_EQ(store->needsSaveProjectPrompt(), cases[i].expected) << cases[i].name;
  }
}

TEST_F(SavingCommandsTest, ThePromptSavesAsAProjectDiscardsOrStops) {
  struct Case {
    const char* name;
    std::vector<std::string> buttons;           // the prompt's answer, then any later question's
    std::optional<std::string> panelAnswer;     // what the save panel yields
    bool existingProject;                       // "Notes.wrenloft" is there before
    std::optional<platform::Error> saveFailure;
    bool continues;
    bool written;                               // "Notes.wrenloft" holds the draft afterwards
    std::vector<std::string> alertTitles;       // every alert shown, in order
  };
  const platform::Error failure(platform::ErrorDomain::posix, EACCES, "Permission denied");
  // The panel's Notes.txt becomes Notes.wrenloft, a name the panel did not return, so the store
  // puts its own replacement question. That question is a second alert, which is why such cases
  // script two buttons and list two titles.
  const std::vector<Case> cases = {
      {"Save... and the panel cancelled", {"Save..."}, std::nullopt, false, std::nullopt, false, false,
       {"Save this Wrenloft project?"}},
      {"Save... as Notes.txt writes Notes.wrenloft", {"Save..."}, "Notes.txt", false, std::nullopt, true, true,
       {"Save this Wrenloft project?"}},
      {"an existing Notes.wrenloft is kept when the writer does not replace it", {"Save...", "Cancel"}, "Notes.txt",
       true, std::nullopt, false, false, {"Save this Wrenloft project?", "\u201cNotes.wrenloft\u201d already exists. Do you want to replace it?"}},
      {"an existing Notes.wrenloft is replaced once confirmed", {"Save...", "Replace"}, "Notes.txt", true,
       std::nullopt, true, true, {"Save this Wrenloft project?", "\u201cNotes.wrenloft\u201d already exists. Do you want to replace it?"}},
      {"a failed save stops closing", {"Save..."}, "Notes.wrenloft", false, failure, false, false,
       {"Save this Wrenloft project?", "Could Not Save Document"}},
      {"Cancel", {"Cancel"}, std::nullopt, false, std::nullopt, false, false, {"Save this Wrenloft project?"}},
  };
  for (const auto& c : cases) {
    TemporaryFolder documents;
    harness.dialogs = platform::FakeDialogs();
    // Replaced before make(), because the environment takes its copy of the service pointer there.
    projects = std::make_shared<SavingProjects>();
    projects->failure = c.saveFailure;
    const std::string notesProject = documents.child("Notes.wrenloft");
    if (c.existingProject) writeWholeFile(notesProject, "earlier project");
    auto store = make();
    store->commitEditorBody(u"Draft text", false, false);
    for (const auto& button : c.buttons) harness.dialogs.chooseButton(button);
    if (c.panelAnswer) harness.dialogs.answerSavePanel(documents.child(*c.panelAnswer));
    else harness.dialogs.answerSavePanel(std::nullopt);

    EXPECT_EQ(store->confirmSaveProjectBeforeClosing(), c.continues) << c.name;
    std::vector<std::string> titles;
    for (const auto& alert : harness.dialogs.alerts()) titles.push_back(alert.message);
    EXPECT_EQ(titles, c.alertTitles) << c.name;
    ASSERT_FALSE(harness.dialogs.alerts().empty());
    const auto& prompt = harness.dialogs.alerts().front();
    EXPECT_EQ(prompt.informativeText,
              "This draft has not been saved as a Wrenloft project. Save it before continuing, or discard it.");
    EXPECT_EQ(prompt.buttons.size(), 3u);
    if (c.written) {
      EXPECT_EQ(store->documentURL.peek(), notesProject) << c.name;
      EXPECT_NE(readWholeFile(notesProject), "earlier project") << c.name;
    } else if (c.existingProject) {
      EXPECT_EQ(readWholeFile(notesProject), "earlier project") << c.name;
    }
    // Saving, cancelling and a failed save all keep the local recovery; the mark belongs to Don't
    // Save, tested next.
    EXPECT_FALSE(store->shouldDiscardLocalRecoveryOnClose.peek()) << c.name;
  }
}

TEST_F(SavingCommandsTest, DontSaveDeletesBothStateFilesAndMarksTheSessionForDiscarding) {
  harness.session->localPath = folder.child("autosave.json");
  harness.session->draftPath = folder.child("draft-autosave.json");
  auto store = make();
  store->commitEditorBody(u"Draft text", false, false);
  // Both files are written by hand, after the edit, so they are there to delete without waiting
  // for an autosave.
  writeWholeFile(folder.child("autosave.json"), "{}");
  writeWholeFile(folder.child("draft-autosave.json"), "{}");
  harness.dialogs.chooseButton(kDontSave);

  EXPECT_TRUE(store->confirmSaveProjectBeforeClosing());
  EXPECT_TRUE(store->shouldDiscardLocalRecoveryOnClose.peek());
  EXPECT_TRUE(platform::folderEntries(folder.path()).empty());
  // The edit had left an autosave pending. Running the clock on shows that it does not fire and
  // write the discarded draft back.
  harness.advance(60);
  EXPECT_EQ(harness.log.count("localAutosave"), 0) << "the pending autosave was cancelled";
}

TEST_F(SavingCommandsTest, SaveWritesProjectFilesInPlaceAndSendsEverythingElseToSaveAs) {
  struct Case {
    const char* name;
    std::function<std::optional<std::string>(SavingCommandsTest&)> arrange;  // the document's file
    bool inPlace;
  };
  // Save goes by the extension, without regard to case, and by whether the path is a file:
  // Book.WRENLOFT and Book.fernwick are saved where they are, while the folder Old.wrenloft goes
  // to Save As.
  const std::vector<Case> cases = {
      {"a new document", [](SavingCommandsTest&) { return std::optional<std::string>(); }, false},
      {"a Markdown file",
       [](SavingCommandsTest& t) {
         writeWholeFile(t.child("Chapter.md"), "Text");
         return std::optional<std::string>(t.child("Chapter.md"));
       },
       false},
      {"a project in capitals", [](SavingCommandsTest& t) { return std::optional(t.project("Book.WRENLOFT", u"x")); }, true},
      {"an older project keeps its extension",
       [](SavingCommandsTest& t) { return std::optional(t.project("Book.fernwick", u"x")); }, true},
      {"an older package",
       [](SavingCommandsTest& t) { return std::optional(t.package("Old.wrenloft")); },
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    startCase(static_cast<int>(i));
    harness.dialogs = platform::FakeDialogs();
    projects->saved.clear();
    const auto path = c.arrange(*this);
    auto store = make(path);
    store->saveDocument();
    // No panel answer is scripted, so Save As ends at the panel: one panel is counted and the
    // service is not called.
    EXPECT_EQ(harness.dialogs.savePanels().size(), c.inPlace ? 0u : 1u) << c.name;
    EXPECT_EQ(projects->saved, c.inPlace ? std::vector<std::string>{*path} : std::vector<std::string>{}) << c.name;
    // Save As proposes the folder of the file the document came from; a new one, the last used.
    if (!c.inPlace) {
      EXPECT_EQ(harness.dialogs.savePanels()[0].directory, path ? base : "") << c.name;
    }
  }

  auto store = make(project("Book.wrenloft", u"x"));
  projects->failure = platform::Error(platform::ErrorDomain::posix, EROFS, "Read-only file system");
  // The store catches the service's error and shows it as an alert; nothing is thrown to the
  // caller.
  store->saveDocument();
  ASSERT_EQ(harness.dialogs.alerts().size(), 1u);
  EXPECT_EQ(harness.dialogs.alerts()[0].message, "Could Not Save Document");
  EXPECT_EQ(harness.dialogs.alerts()[0].informativeText, "Read-only file system");
}

TEST_F(SavingCommandsTest, SaveACopyAsCopiesTheSavedCopyWholeOrLeavesTheDestinationAlone) {
  const std::string savedCopy = folder.child("saved-copy-source.wrenloft");
  // This is not a valid project, which does not matter because the file is copied byte for byte;
  // the 4096 extra characters help a cut-off copy show.
  writeWholeFile(savedCopy, std::string("{\"schemaVersion\": 1}\n") + std::string(4096, 'x'));
  const FernwickSavedCopySummary summary{.id = "c1", .url = savedCopy, .title = u"Draft/Two: Act"};
  const std::string destination = folder.child("Copy.wrenloft");

  // Declared before the store that points at it, so it is destroyed after it.
  platform::FailingFileSystem files;
  auto store = make(std::nullopt, &files);

  // A name typed with another extension still gives a project file.
  harness.dialogs.answerSavePanel(folder.child("Copy.txt"));
  store->saveCopyAs(summary);
  ASSERT_EQ(harness.dialogs.savePanels().size(), 1u);
  // The slash and the colon each turn into a space. The colon already had a space after it, hence
  // the two spaces before "Act".
  EXPECT_EQ(harness.dialogs.savePanels()[0].proposedName, "Draft Two  Act-saved-copy.wrenloft");
  EXPECT_EQ(readWholeFile(destination), readWholeFile(savedCopy));
  EXPECT_EQ(store->statusMessage.peek(), u"Saved copy as Copy.wrenloft.");

  struct Case {
    const char* name;
    std::optional<std::string> replaceAnswer;
    bool copyFails;
    std::string destinationAfter;
    std::optional<std::string> alert;
  };
  const std::vector<Case> cases = {
      {"declining the replacement leaves the old file", "Cancel", false, "older copy", std::nullopt},
      {"a failed copy leaves the old file", "Replace", true, "older copy", "Could Not Save Copy"},
      {"a confirmed replacement takes the saved copy", "Replace", false, readWholeFile(savedCopy), std::nullopt},
  };
  for (const auto& c : cases) {
    harness.dialogs = platform::FakeDialogs();
    writeWholeFile(destination, "older copy");
    // Fails just the next copy, so the confirmed replacement in the following case works again.
    // ENOSPC is the full-disk error.
    if (c.copyFails) files.failOnce(platform::FileOperation::copy, ENOSPC);
    harness.dialogs.answerSavePanel(destination);
    if (c.replaceAnswer) harness.dialogs.chooseButton(*c.replaceAnswer);
    store->saveCopyAs(summary);
    EXPECT_EQ(readWholeFile(destination), c.destinationAfter) << c.name;
    const auto& alerts = harness.dialogs.alerts();
    // The replacement question is itself an alert, so one is expected in each case and a failed
    // copy adds a second.
    EXPECT_EQ(alerts.size(), c.alert ? 2u : 1u) << c.name;
    if (c.alert && alerts.size() == 2) {
      EXPECT_EQ(alerts[1].message, *c.alert) << c.name;
    }
    // Nothing is left beside the destination but the two files.
    EXPECT_EQ(platform::folderEntries(folder.path()),
              (std::vector<std::string>{"Copy.wrenloft", "saved-copy-source.wrenloft"}))
        << c.name;
  }
}

TEST_F(SavingCommandsTest, RestoringFromTheSheetClosesItOnlyOnSuccess) {
  auto store = make();
  store->isShowingSavedCopies.set(true);
  const FernwickSavedCopySummary summary{.id = "c1", .url = folder.child("missing.wrenloft"), .title = u"Copy"};

  projects->failure = platform::Error(platform::ErrorDomain::savedCopy, 0, "The saved copy is missing.");
  store->restoreSavedCopyFromSheet(summary);
  ASSERT_EQ(harness.dialogs.alerts().size(), 1u);
  EXPECT_EQ(harness.dialogs.alerts()[0].message, "Could Not Restore Saved Copy");
  EXPECT_EQ(harness.dialogs.alerts()[0].informativeText, "The saved copy is missing.");
  // A failed restore leaves the sheet open, and the same store then tries again with the failure
  // removed.
  EXPECT_TRUE(store->isShowingSavedCopies.peek());

  projects->failure.reset();
  store->restoreSavedCopyFromSheet(summary);
  EXPECT_EQ(store->currentEditorBody(), u"Restored");
  EXPECT_FALSE(store->isShowingSavedCopies.peek());
}

TEST_F(SavingCommandsTest, TheHistoryFolderFollowsTheOverrideUnlessItIsEmpty) {
  StoreEnvironment environment = harness.environment();
  environment.supportDirectory = "/support/Wrenloft";
  auto store = WrenloftStore::create(environment, platform::Uuid::random());
  // Without an override the folder is History under the support directory. With one it is
  // "Wrenloft History" inside the chosen folder, so /backups gives /backups/Wrenloft History.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "/support/Wrenloft/History"},
      {"", "/support/Wrenloft/History"},
      {"/backups", "/backups/Wrenloft History"},
  };
  for (const auto& [overridePath, expected] : cases) {
    // One store serves all the cases, so the folder has to be worked out on each call and not
    // fixed when the store is created.
    store->snapshotLocationOverridePath.set(overridePath);
    EXPECT_EQ(store->historyFolderURL(), expected) << overridePath.value_or("none");
  }
}

}  // namespace
}  // namespace wrenloft
