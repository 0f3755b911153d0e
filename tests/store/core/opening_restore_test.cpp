// Construction: opening the document a store is given, or restoring what its session held.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "model/session_state_files.h"
#include "platform/core/testing/log_capture.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/unicode/utf.h"
#include "store/store_keys.h"
#include "store_test_support.h"

// The state-file records below are written with designated initializers that name only the
// members a case sets; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::TemporaryFolder;
using platform::writeWholeFile;
using Range = platform::Range16;
using testing::StoreHarness;

// Builds stores over real files in temporary folders and checks the state they start with.
// RestoreTest writes a local and a draft state file with chosen modification times, then makes a
// store, which picks between them, clamps what they hold and sets aside damaged ones. OpenTest
// hands the store a path instead, at construction or through openDocument, and compares document,
// status text, log and service calls. Files and their dates must be in place before the store is
// made, because restoring and opening happen during construction.
constexpr std::string_view kRestoreFailed = "Wrenloft local autosave restore failed: ";
constexpr std::string_view kDraftRestoreFailed = "Wrenloft draft autosave restore failed: ";
constexpr std::string_view kOpenFailed = "Wrenloft initial document open failed: ";

// Gives both dates the same moment, a day before the harness clock starts, and a new random id on
// each call, so two documents built here never pass for the same one by id.
WrenloftDocument documentWith(std::u16string title, std::u16string body, std::u16string notes = u"") {
  const platform::Timestamp created = platform::timestampFrom(testing::harnessStartTime() - std::chrono::hours(24));
  return WrenloftDocument{platform::Uuid::random(), std::move(title), std::move(body), std::move(notes), created,
                          created};
}

// Sets a file's modification time to `seconds` after 2026-03-01T00:00:00Z.
void setModificationTime(const std::string& path, long seconds) {
  const long base = 1'772'323'200;  // 2026-03-01T00:00:00Z
  // Access and modification time get the same value with zero nanoseconds, so two files given the
  // same `seconds` have exactly equal dates. The tie between local and draft file depends on this.
  timespec times[2] = {{base + seconds, 0}, {base + seconds, 0}};
  // A fatal assertion in a helper returns only from the helper: the calling test is marked as
  // failed but runs on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

constexpr long kTen = 10 * 3600;  // 10:00:00

class RestoreTest : public ::testing::Test {
 protected:
  // Only the paths are set here. Neither file exists until writeLocal or writeDraft runs, so a
  // store made before that has nothing to restore.
  void SetUp() override {
    harness.session->localPath = folder.child("autosave.json");
    harness.session->draftPath = folder.child("draft-autosave.json");
  }

  // The date is set after the content, since writing the file would move its modification time to
  // now. The same order holds wherever a test writes its state files by hand.
  void writeLocal(const WrenloftLocalStateFile& file, long modified = kTen) {
    writeWholeFile(*harness.session->localPath, encodeWrenloftJSON(file));
    setModificationTime(*harness.session->localPath, modified);
  }
  void writeDraft(const WrenloftDraftStateFile& file, long modified = kTen) {
    writeWholeFile(*harness.session->draftPath, encodeWrenloftJSON(file));
    setModificationTime(*harness.session->draftPath, modified);
  }

  TemporaryFolder folder;
  StoreHarness harness;
  platform::LogCapture logs;
};

TEST_F(RestoreTest, WithoutSessionFilesTheStoreStartsBlankUnderItsPlaceholder) {
  for (const auto& [placeholder, title] : std::vector<std::pair<std::optional<std::u16string>, std::u16string>>{
           {std::nullopt, u"Untitled"},
           {u"  \n", u"Untitled"},
           {u"  Harbour Draft \n", u"Harbour Draft"},
       }) {
    // Hides the fixture's harness so that the font registration count starts at zero in each pass.
    // The store after the loop uses the fixture's harness again, whose session paths point to
    // files that do not exist.
    StoreHarness harness;
    auto store = harness.make(std::nullopt, placeholder);
    // The placeholder is trimmed before use, and one that holds only white space counts as none,
    // which gives Untitled.
    EXPECT_EQ(store->untitledPlaceholderTitle(), title);
    EXPECT_EQ(store->document.peek().title, title);
    EXPECT_TRUE(store->document.peek().body.empty());
    EXPECT_TRUE(store->isAutomaticTitleEnabled);
    EXPECT_EQ(store->documentURL.peek(), std::nullopt);
    EXPECT_EQ(store->launchRestoreSource.peek(), u"fallback");
    EXPECT_TRUE(store->isWindowReadyForDisplay.peek());
    EXPECT_EQ(store->liveEditorBody, std::u16string());
    EXPECT_EQ(store->lastAutosnapshotDate.peek(), kDistantPast);
    EXPECT_EQ(harness.fontRegistrations, 1);
  }
  auto store = harness.make();
  EXPECT_EQ(harness.log.count("loadSnapshotsFromDisk"), 1);
  EXPECT_GE(harness.log.count("statisticsNow"), 1);
}

TEST_F(RestoreTest, TheNewerStateFileWinsAndAnEqualDateGoesToTheDraft) {
  struct Case {
    const char* name;
    long draftModified;
    std::u16string body;
  };
  // The local file stays at kTen, 36000 seconds, while the draft gets 36000, 36001 or 35999. Only
  // the last is older than the local file, so only there does the local body win.
  for (const auto& c : std::vector<Case>{
           {"draft written in the same second", kTen, u"Draft body"},
           {"draft written later", kTen + 1, u"Draft body"},
           {"draft written earlier", kTen - 1, u"Local body"},
       }) {
    // Both files are written anew in each pass, so no case depends on what an earlier store left
    // at these paths.
    writeLocal(WrenloftLocalStateFile{.document = documentWith(u"Local", u"Local body")});
    writeDraft(WrenloftDraftStateFile{.document = documentWith(u"Draft", u"Draft body")}, c.draftModified);
    auto store = harness.make();
    EXPECT_EQ(store->currentEditorBody(), c.body) << c.name;
    EXPECT_EQ(store->document.peek().body, c.body) << c.name;
    EXPECT_EQ(store->stagedEditorBody, std::nullopt) << c.name;
  }
}

TEST_F(RestoreTest, ALocalFileBringsBackItsLocationScrollSnapshotsAndSyncMemory) {
  // The scroll fraction of 1.7 lies outside the range 0 to 1 and must come back as 1 in all three
  // scroll fields. No selection is set, so the launch source is the scroll position.
  WrenloftLocalStateFile local{.document = documentWith(u"Book", u"Local body"),
                               .documentURLPath = "/books/Book.wrenloft",
                               .snapshots = {WrenloftDocumentSnapshot{}},
                               .editorScrollFraction = 1.7,
                               .outlineReferenceURLPath = "/books/Outline.md",
                               .outlineReferenceKindRawValue = "markdown"};
  writeLocal(local);
  // Two snapshots in the history folder against one in the state file show which list the store
  // ends with: the one from the file is handed over for import, then the folder's two are loaded.
  harness.projects->snapshotsOnDisk = {WrenloftDocumentSnapshot{}, WrenloftDocumentSnapshot{}};
  auto store = harness.make();

  EXPECT_EQ(store->documentURL.peek(), "/books/Book.wrenloft");
  EXPECT_EQ(store->editorScrollFraction.peek(), 1);
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 1);
  EXPECT_EQ(store->launchRestoreScrollFraction.peek(), 1);
  EXPECT_EQ(store->launchRestoreSource.peek(), u"scrollFraction");
  EXPECT_EQ(store->launchRestoreSelection.peek(), std::nullopt);
  // With only a scroll position to restore, the window is ready at once. A restored selection
  // holds it back, as the next test shows.
  EXPECT_TRUE(store->isWindowReadyForDisplay.peek());
  EXPECT_EQ(harness.projects->importedSnapshots.size(), 1u);
  EXPECT_EQ(store->snapshots.peek().size(), 2u) << "the list is read back from the history folder";
  EXPECT_EQ(harness.log.count("restoreHandoffMemory"), 1);
  EXPECT_TRUE(store->outlineReference.peek().has_value());
  EXPECT_FALSE(store->isAutomaticTitleEnabled) << "a document with a location";
}

TEST_F(RestoreTest, ARestoredSelectionIsClampedAndHeldUntilTheEditorAppliesIt) {
  struct Case {
    const char* name;
    std::optional<WrenloftLocalStateFile> local;
    std::optional<WrenloftDraftStateFile> draft;
    Range expected;
    double scroll;
  };
  const std::u16string text4990(4990, u'w');
  // Clamping works on the text that is finally restored. Location 5000 in 4990 units moves to 4990
  // and leaves no room for the length. In the last row the draft text has 16 units, so the local
  // selection at 12 with length 30 is cut to 16 - 12 = 4. That row's scroll of 0.3 also comes from
  // the local file, because the draft has none.
  const std::vector<Case> cases = {
      {"selection past the end becomes a caret at the end",
       WrenloftLocalStateFile{.document = documentWith(u"T", text4990),
                              .editorSelectionLocation = 5000,
                              .editorSelectionLength = 20},
       std::nullopt, Range{4990, 0}, 0},
      {"negative location and zero length",
       WrenloftLocalStateFile{.document = documentWith(u"T", u"Some text"),
                              .editorSelectionLocation = -4,
                              .editorSelectionLength = 0},
       std::nullopt, Range{0, 0}, 0},
      {"only a draft",
       std::nullopt,
       WrenloftDraftStateFile{.document = documentWith(u"T", u"Draft text only"),
                              .editorScrollFraction = 0.4,
                              .editorSelectionLocation = 6,
                              .editorSelectionLength = 4},
       Range{6, 4}, 0.4},
      {"a draft without a selection keeps the local one, clamped to the draft",
       WrenloftLocalStateFile{.document = documentWith(u"T", u"A much longer local text than the draft"),
                              .editorScrollFraction = 0.3,
                              .editorSelectionLocation = 12,
                              .editorSelectionLength = 30},
       WrenloftDraftStateFile{.document = documentWith(u"T", u"Short draft text")}, Range{12, 4}, 0.3},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    TemporaryFolder folder;
    harness.session->localPath = folder.child("autosave.json");
    harness.session->draftPath = folder.child("draft-autosave.json");
    if (c.local) {
      writeWholeFile(*harness.session->localPath, encodeWrenloftJSON(*c.local));
      setModificationTime(*harness.session->localPath, kTen);
    }
    if (c.draft) {
      writeWholeFile(*harness.session->draftPath, encodeWrenloftJSON(*c.draft));
      // Five seconds after the local file, so that where both exist the draft supplies the text.
      setModificationTime(*harness.session->draftPath, kTen + 5);
    }
    auto store = harness.make();
    EXPECT_EQ(store->editorSelection.peek(), c.expected) << c.name;
    // The same range is both the current selection and the pending one. The pending copy, with its
    // scroll flag, is what waits for the editor, and until then the window is not ready for
    // display.
    EXPECT_EQ(store->pendingEditorSelection.peek(), c.expected) << c.name;
    EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek()) << c.name;
    // A caret counts as a selection too: the row that ends at {0, 0} still reports this source and
    // not the fallback.
    EXPECT_EQ(store->launchRestoreSource.peek(), u"selection") << c.name;
    EXPECT_EQ(store->launchRestoreSelection.peek(), c.expected) << c.name;
    EXPECT_FALSE(store->isWindowReadyForDisplay.peek()) << c.name;
    EXPECT_EQ(store->launchRestoreScrollFraction.peek(), c.scroll) << c.name;
  }
}

TEST_F(RestoreTest, AFailureKeepsWhatWasRestoredBeforeIt) {
  struct Case {
    const char* name;
    bool folderFails;
    bool localCorrupt;
    bool draftCorrupt;
    std::u16string body;   // what the store ends with
    // True only for the corrupt local file, where the draft carries the restore to its end. With a
    // corrupt draft the local body is kept, but the steps after it do not run, so the launch
    // source stays at its fallback.
    bool launchFieldsSet;  // whether the snapshot reload and launch fields ran
  };
  // When the session folder fails, both files are intact on disk and still neither is used: the
  // store ends blank under its placeholder.
  const std::vector<Case> cases = {
      {"session folder cannot be made", true, false, false, u"", false},
      // The draft is the only copy of its text: the next autosave would bury it.
      {"corrupt local beside a newer draft restores the draft", false, true, false, u"Draft body", true},
      {"corrupt draft keeps the local file", false, false, true, u"Local body", false},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    TemporaryFolder folder;
    platform::LogCapture logs;
    harness.session->sessionFolderFails = c.folderFails;
    harness.session->localPath = folder.child("autosave.json");
    harness.session->draftPath = folder.child("draft-autosave.json");
    // This record has a selection location but no length. In the row that restores the local body,
    // the selection still ends at {0, 0}.
    const std::string localBytes =
        encodeWrenloftJSON(WrenloftLocalStateFile{.document = documentWith(u"Local", u"Local body"),
                                                  .editorSelectionLocation = 2});
    const std::string draftBytes =
        encodeWrenloftJSON(WrenloftDraftStateFile{.document = documentWith(u"Draft", u"Draft body")});
    // The two kinds of damage differ. The local file is cut after 40 bytes and is no longer
    // complete JSON, while the draft is well-formed JSON whose document has the wrong type, so it
    // fails only when decoded.
    writeWholeFile(*harness.session->localPath, c.localCorrupt ? localBytes.substr(0, 40) : localBytes);
    writeWholeFile(*harness.session->draftPath, c.draftCorrupt ? std::string("{\"document\": 3}") : draftBytes);
    setModificationTime(*harness.session->localPath, kTen);
    // A minute newer than the local file, so the draft is the preferred one in each row, and the
    // corrupt draft is tried even though a good local file lies beside it.
    setModificationTime(*harness.session->draftPath, kTen + 60);

    auto store = harness.make(std::nullopt, u"Placeholder");
    EXPECT_EQ(store->currentEditorBody(), c.body) << c.name;
    // Each file's failure under its own name.
    EXPECT_TRUE(logs.contains(std::string(c.draftCorrupt ? kDraftRestoreFailed : kRestoreFailed))) << c.name;
    EXPECT_EQ(harness.log.count("loadSnapshotsFromDisk"), c.launchFieldsSet ? 1 : 0) << c.name;
    EXPECT_EQ(store->launchRestoreSource.peek(), c.launchFieldsSet ? u"scrollFraction" : u"fallback") << c.name;
    EXPECT_EQ(store->editorSelection.peek(), (Range{0, 0})) << c.name;
    if (c.localCorrupt) {
      // The damaged bytes are put aside where no autosave writes.
      EXPECT_FALSE(platform::localFileSystem().exists(*harness.session->localPath)) << c.name;
      // The copy must match byte for byte, so whatever text the damaged file still holds can be
      // recovered by hand.
      EXPECT_EQ(platform::readWholeFile(*harness.session->localPath + ".damaged"), localBytes.substr(0, 40)) << c.name;
    }
    if (c.draftCorrupt) {
      EXPECT_EQ(platform::readWholeFile(*harness.session->draftPath + ".damaged"), "{\"document\": 3}") << c.name;
    }
    if (c.body.empty()) {
      EXPECT_EQ(store->document.peek().title, u"Placeholder") << c.name;
      EXPECT_TRUE(store->isAutomaticTitleEnabled) << c.name;
    }
  }
}

TEST_F(RestoreTest, ARestoredDraftKeepsAutomaticTitlesOnlyWhileItsTitleIsStillAutomatic) {
  struct Case {
    std::u16string title;
    std::u16string body;
    std::optional<std::string> location;
    bool automatic;
  };
  // The store's placeholder is Harbour Draft. A title stays automatic here when it is New with a
  // number, Untitled, the placeholder itself, or the opening words of the body. New followed by
  // other words, or by nothing, does not qualify if the body starts differently. The last row
  // repeats the title of the first with a location, and the location alone turns automatic titles
  // off.
  for (const auto& c : std::vector<Case>{
           {u"New 12", u"Anything at all", std::nullopt, true},
           {u"Untitled", u"Anything at all", std::nullopt, true},
           {u"Harbour Draft", u"Anything at all", std::nullopt, true},
           {u"New chapter here", u"New chapter here, and on", std::nullopt, true},
           {u"New chapter", u"Something else entirely", std::nullopt, false},
           {u"New ", u"Something else entirely", std::nullopt, false},
           {u"New 12", u"Anything at all", "/books/Book.md", false},
       }) {
    StoreHarness harness;
    TemporaryFolder folder;
    harness.session->localPath = folder.child("autosave.json");
    writeWholeFile(*harness.session->localPath,
                   encodeWrenloftJSON(WrenloftLocalStateFile{.document = documentWith(c.title, c.body),
                                                             .documentURLPath = c.location}));
    auto store = harness.make(std::nullopt, u"Harbour Draft");
    EXPECT_EQ(store->isAutomaticTitleEnabled, c.automatic) << platform::utf16ToUtf8(c.title);
    EXPECT_EQ(store->document.peek().title, c.title);
    // The restored body is taken as the last one snapshotted, but the date stays in the distant
    // past: restoring does not count as having made a snapshot.
    EXPECT_EQ(store->lastAutosnapshotBody.peek(), c.body);
    EXPECT_EQ(store->lastAutosnapshotDate.peek(), kDistantPast);
  }
}

TEST_F(RestoreTest, TheReviewPaneComesBackOnRepeatsUnlessAnOutlineReferenceHoldsTheSide) {
  harness.defaults.setBool(store_keys::kIsShowingWritingReview, true);
  // The stored tool is not the one that comes back: the pane opens on Repeats, and the setting is
  // rewritten to match.
  harness.defaults.setString(store_keys::kWritingReviewTool, "fix");
  {
    auto store = harness.make();
    EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
    EXPECT_FALSE(store->isShowingClunkerFixer.peek());
    EXPECT_EQ(store->statusMessage.peek(), u"Repeats shown.");
    // Shown once the document is in (the names setting asked earlier, while Repeats was hidden).
    EXPECT_EQ(harness.log.count("refreshRepeats"), 2);
    EXPECT_EQ(harness.defaults.object(store_keys::kWritingReviewTool), nlohmann::json("repeats"));
    EXPECT_EQ(harness.defaults.object(store_keys::kIsShowingWritingReview), nlohmann::json(true));
  }

  // The first store is gone by now, so this file and the settings are all that the second store
  // starts from.
  writeLocal(WrenloftLocalStateFile{.document = documentWith(u"T", u"Body"),
                                    .outlineReferenceURLPath = "/books/Outline.md",
                                    .outlineReferenceKindRawValue = "markdown"});
  // Forgets the first store's writes, so the check below sees only the second store's. That store
  // must leave the setting alone: the pane is hidden by the outline reference, not turned off by
  // the writer, and the stored value stays true.
  harness.defaults.writes.clear();
  auto store = harness.make();
  EXPECT_TRUE(store->outlineReference.peek().has_value());
  EXPECT_FALSE(store->isShowingRepeatedLanguage.peek());
  EXPECT_TRUE(harness.defaults.writesOf(store_keys::kIsShowingWritingReview).empty());
  EXPECT_EQ(harness.defaults.object(store_keys::kIsShowingWritingReview), nlohmann::json(true));
}

// ---- Opening the document a store is given ----

class OpenTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  StoreHarness harness;
  platform::LogCapture logs;
};

TEST_F(OpenTest, AMarkdownFileBecomesTheDocumentNamedAfterIt) {
  const std::string path = folder.child("Chapter 1.md");
  writeWholeFile(path, "It was a dark night.\r\nRain fell.");
  // Moves the clock off its starting time, so the snapshot date checked below must have been taken
  // when the store opened the file.
  harness.advance(5);
  auto store = harness.make(path, u"Placeholder");

  const WrenloftDocument& document = store->document.peek();
  EXPECT_EQ(document.title, u"Chapter 1");
  // The carriage return survives: line ends are kept as the file has them.
  EXPECT_EQ(document.body, u"It was a dark night.\r\nRain fell.");
  EXPECT_EQ(document.notes, u"");
  EXPECT_EQ(store->documentURL.peek(), path);
  EXPECT_EQ(store->initialDocumentURL(), path);
  EXPECT_EQ(store->statusMessage.peek(), u"Opened Chapter 1.");
  EXPECT_FALSE(store->isAutomaticTitleEnabled);
  // A successful opening raises the revision to 1; a failed one leaves it at 0, as a later test
  // checks.
  EXPECT_EQ(store->editorTextRevision.peek(), 1);
  EXPECT_EQ(store->lastAutosnapshotBody.peek(), document.body);
  EXPECT_EQ(store->lastAutosnapshotDate.peek(), platform::timestampFrom(harness.wallClock.now()));
  // The decoded text is held once: the document, the live text and the snapshot's share it.
  EXPECT_TRUE(store->currentEditorText().sharesBufferWith(document.body));
  EXPECT_TRUE(store->lastAutosnapshotBody.peek().sharesBufferWith(document.body));
  // The whole local state is written off the main thread.
  for (const char* call : {"importLegacySyncData", "restoreRecoveryState", "localAutosave", "sidecarCheck"}) {
    EXPECT_EQ(harness.log.count(call), 1) << call;
  }
  // Zero direct writes, paired with the pending full request below, shows that the state was
  // queued and not written during the opening.
  EXPECT_EQ(harness.log.count("writeLocalAutosave"), 0);
  EXPECT_TRUE(store->autosaveWork().takeFullLocalAutosaveRequest());
  EXPECT_EQ(harness.log.count("loadSnapshotsFromDisk"), 0) << "no session restore after an open";
}

TEST_F(OpenTest, ProjectFilesAndPackagesAreToldApartByExtensionAndFolder) {
  // The upper-case extension must still be recognised as a project file.
  const std::string project = folder.child("Book.WRENLOFT");
  writeWholeFile(project, encodeWrenloftJSON(FernwickProjectFile{.document = documentWith(u"Saved", u"Project")}));
  auto store = harness.make(project);
  EXPECT_EQ(store->document.peek().body, u"Project");
  // A project keeps the title saved inside it, while a Markdown file is named after its path. The
  // status text uses the file name, Book, in both kinds.
  EXPECT_EQ(store->document.peek().title, u"Saved");
  EXPECT_EQ(store->documentURL.peek(), project);
  EXPECT_EQ(store->statusMessage.peek(), u"Opened Book.");

  const std::string package = folder.child("Old.wrenloft");
  // The same extension on a folder means a package, whose content is read from document.json
  // inside it.
  ASSERT_EQ(::mkdir(package.c_str(), 0700), 0);
  writeWholeFile(package + "/document.json",
                 encodeWrenloftJSON(WrenloftProjectFile{.document = documentWith(u"Old", u"Package body"),
                                                        .snapshots = {WrenloftDocumentSnapshot{}}}));
  harness.log.clear();
  auto packaged = harness.make(package);
  EXPECT_EQ(packaged->document.peek().body, u"Package body");
  EXPECT_EQ(packaged->documentURL.peek(), package);
  EXPECT_EQ(harness.projects->importedSnapshots.size(), 1u);
}

TEST_F(OpenTest, AFileThatCannotBeReadLeavesTheBlankDocument) {
  const std::string notUtf8 = folder.child("Broken.md");
  // The byte E9 announces a three-byte sequence, but the file ends there, so the text is not valid
  // UTF-8.
  writeWholeFile(notUtf8, "caf\xe9");
  const std::string damagedProject = folder.child("Damaged.wrenloft");
  writeWholeFile(damagedProject, "{\"document\": ");
  const std::string emptyPackage = folder.child("Empty.wrenloft");
  ASSERT_EQ(::mkdir(emptyPackage.c_str(), 0700), 0);
  const std::string fernwickFolder = folder.child("Folder.fernwick");
  ASSERT_EQ(::mkdir(fernwickFolder.c_str(), 0700), 0);

  struct Case {
    std::string path;
    std::u16string name;
    std::u16string reason;
  };
  // The empty package lacks its document.json and gets the same reason as broken JSON. A .fernwick
  // folder is not read as a package, so its reason is that it is a folder.
  for (const auto& [path, name, reason] : std::vector<Case>{
           {notUtf8, u"Broken.md", u"it is not UTF-8 text"},
           {damagedProject, u"Damaged.wrenloft", u"it is damaged or not a Wrenloft document"},
           {emptyPackage, u"Empty.wrenloft", u"it is damaged or not a Wrenloft document"},
           {fernwickFolder, u"Folder.fernwick", u"it is a folder"},
           {folder.child("Missing.txt"), u"Missing.txt", u"it does not exist"},
       }) {
    // Drops the messages of the pass before, so the log check cannot be met by an earlier failure.
    logs.clear();
    auto store = harness.make(path, u"Placeholder");
    // The file and the reason; a new session has kept nothing to show instead.
    EXPECT_EQ(store->statusMessage.peek(), u"Could not open “" + name + u"”: " + reason + u".") << path;
    EXPECT_TRUE(store->holdsUnreadDocument()) << path;
    EXPECT_TRUE(logs.contains(std::string(kOpenFailed))) << path;
    // The given placeholder is not used for the blank document after a failed opening; the title
    // is Untitled.
    EXPECT_EQ(store->document.peek().title, u"Untitled") << path;
    EXPECT_TRUE(store->document.peek().body.empty()) << path;
    EXPECT_EQ(store->documentURL.peek(), std::nullopt) << path;
    EXPECT_TRUE(store->isAutomaticTitleEnabled) << path;
    EXPECT_EQ(store->editorTextRevision.peek(), 0) << path;
  }
}

TEST_F(OpenTest, OpeningIntoARunningSessionReplacesTheDocumentOrKeepsItWithAnAlert) {
  const std::string chapter = folder.child("Chapter 2.md");
  writeWholeFile(chapter, "Second chapter");
  const std::string notUtf8 = folder.child("Broken.md");
  writeWholeFile(notUtf8, "caf\xe9");
  auto store = harness.make();
  store->commitEditorBody(u"Draft", false, false);
  store->outlineReference.set(OutlineReference{"/ref.md", OutlineReferenceKind::markdown, u"ref", u""});
  // The counts below cover both openDocument calls, so a count of one proves that the failed
  // opening started none of these steps.
  harness.log.clear();

  store->openDocument(notUtf8);
  ASSERT_EQ(harness.dialogs.alerts().size(), 1u);
  EXPECT_EQ(harness.dialogs.alerts()[0].message, "Could Not Open Document");
  EXPECT_EQ(harness.dialogs.alerts()[0].informativeText, "Could not open “Broken.md”: it is not UTF-8 text.");
  EXPECT_EQ(store->currentEditorBody(), u"Draft");
  // The reference goes even though the opening fails, while the typed text stays.
  EXPECT_EQ(store->outlineReference.peek(), std::nullopt) << "cleared before the load";

  store->openDocument(chapter);
  EXPECT_EQ(store->currentEditorBody(), u"Second chapter");
  EXPECT_EQ(store->documentURL.peek(), chapter);
  EXPECT_EQ(store->statusMessage.peek(), u"Opened Chapter 2.");
  // One, not two: the failed opening did not raise the revision.
  EXPECT_EQ(store->editorTextRevision.peek(), 1);
  // The whole local state is written off the main thread.
  for (const char* call : {"importLegacySyncData", "restoreRecoveryState", "localAutosave", "sidecarCheck"}) {
    EXPECT_EQ(harness.log.count(call), 1) << call;
  }
  EXPECT_EQ(harness.log.count("writeLocalAutosave"), 0);
  EXPECT_TRUE(store->autosaveWork().takeFullLocalAutosaveRequest());
}

// The workspace checks a file before it trades the window's session for it; the text that check
// decoded opens the new store, which then reads nothing again. It must give the store that
// reading the file gives, and yield to the file when the file changed since.
TEST_F(OpenTest, TheTextTheCheckReadOpensTheStoreAsReadingTheFileWould) {
  // The last literal of the third row is split because a hex escape takes in as many hex digits as
  // follow it, and the e of end is one. The row mixes characters of two, four and three bytes; the
  // four-byte one takes two UTF-16 units.
  const std::vector<std::pair<const char*, std::string>> contents = {
      {"plain", "It was a dark night."},
      {"line ends", "One\r\nTwo\rThree\n"},
      {"beyond ASCII", "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA8" "end"},
      {"empty", ""},
  };
  const platform::FileSystem& files = platform::localFileSystem();
  for (const auto& [name, bytes] : contents) {
    SCOPED_TRACE(name);
    const std::string path = folder.child(std::string(name) + ".md");
    writeWholeFile(path, bytes);
    const auto read = harness.make(path);
    auto checked = WrenloftStore::checkDocumentReadable(files, path);
    ASSERT_TRUE(checked);
    // Keeps a handle on the checked text before the check is moved into the store, to compare
    // buffers afterwards.
    const platform::SharedText checkedText = checked->text;
    const auto given = WrenloftStore::create(harness.environment(), platform::Uuid::random(), path, std::nullopt,
                                             std::move(checked));
    const WrenloftDocument& expected = read->document.peek();
    const WrenloftDocument& document = given->document.peek();
    EXPECT_EQ(document.body, expected.body);
    EXPECT_EQ(document.title, expected.title);
    EXPECT_EQ(given->currentEditorBody(), read->currentEditorBody());
    EXPECT_EQ(given->lastAutosnapshotBody.peek(), read->lastAutosnapshotBody.peek());
    EXPECT_EQ(given->statusMessage.peek(), read->statusMessage.peek());
    // This holds for the empty file as well: an empty checked text is still used, not mistaken for
    // a missing one.
    EXPECT_TRUE(document.body.sharesBufferWith(checkedText)) << "opened from the checked text, not read again";
  }

  // A file written after the check, or a check of another file, is read as it is now.
  const std::string path = folder.child("Changed.md");
  struct Case {
    const char* name;
    std::string checkedPath;
    bool rewrite;
  };
  for (const Case& c : std::vector<Case>{{"rewritten since", path, true}, {"another file", path + ".old", false}}) {
    SCOPED_TRACE(c.name);
    writeWholeFile(path, "Before");
    auto checked = WrenloftStore::checkDocumentReadable(files, path);
    ASSERT_TRUE(checked);
    // In the second row this makes the check claim another path, so it no longer belongs to the
    // file being opened.
    checked->path = c.checkedPath;
    if (c.rewrite) {
      writeWholeFile(path, "After");
      // Both writes may fall within one tick of the file system's clock. A date far ahead makes
      // the modification time differ from the checked one for certain.
      const struct timespec later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    }
    const auto store = WrenloftStore::create(harness.environment(), platform::Uuid::random(), path, std::nullopt,
                                             std::move(checked));
    EXPECT_EQ(store->document.peek().body, c.rewrite ? u"After" : u"Before");
  }

  // What the check refuses is what opening refuses.
  const std::string binary = folder.child("Binary.md");
  // Neither FF nor FE can occur anywhere in UTF-8.
  writeWholeFile(binary, "\xFF\xFE");
  try {
    WrenloftStore::checkDocumentReadable(files, binary);
    // Reached only if the check does not throw. The error it throws must give the same wording as
    // a failed opening shows.
    ADD_FAILURE() << "a file that is not UTF-8 passed the check";
  } catch (const platform::Error& error) {
    EXPECT_EQ(couldNotOpenDocumentText(binary, error), u"Could not open “Binary.md”: it is not UTF-8 text.");
  }
}

TEST_F(OpenTest, TheInitialLocationIsStoredStandardized) {
  // The drafts folder is never created, so the path is shortened as text, without asking the file
  // system. The location is kept even though the opening fails.
  auto store = harness.make(folder.path() + "/drafts/../Notes.md");
  EXPECT_EQ(store->initialDocumentURL(), folder.path() + "/Notes.md");
  EXPECT_EQ(store->statusMessage.peek(), u"Could not open “Notes.md”: it does not exist.");
}

}  // namespace
}  // namespace wrenloft
