// Recovery on open: a Markdown file read into a session gets back what the session's recovery
// files and the view state kept for that same file, by the dates of the files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/session_state_files.h"
#include "platform/core/testing/log_capture.h"
#include "workspace_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;
using Range = platform::Range16;

constexpr long kTen = 10 * 3600;  // 10:00:00 on the fixture's day

// Sets a file's modification time to `seconds` after 2026-03-01T00:00:00Z.
void setModificationTime(const std::string& path, long seconds) {
  const long base = 1'772'323'200;
  // The first entry is the access time and the second the modification time. The nanoseconds are
  // zero, so two files given the same second have exactly equal dates.
  timespec times[2] = {{base + seconds, 0}, {base + seconds, 0}};
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Counts from the same midnight as setModificationTime(), so view-state times and file dates can
// be compared. The two numbers must stay equal.
platform::Timestamp at(long seconds) {
  return platform::Timestamp{std::chrono::seconds(1'772'323'200 + seconds)};
}

// Each call makes a new random id, even for the same body. A test that wants to see whose identity
// was adopted has to keep the document it wrote.
WrenloftDocument saved(std::u16string body) {
  return WrenloftDocument{platform::Uuid::random(), u"Saved", std::move(body), u"Saved notes", at(0), at(0)};
}

struct Recovery : testing::WorkspaceFixture {
  // The base class leaves this method abstract. An empty body lets a test create the fixture as an
  // ordinary object, several times over if it needs to.
  void TestBody() override {}

  // The session folder has to exist before a test puts recovery files into it. The base
  // constructor has already made the support folder.
  Recovery() {
    ::mkdir((supportFolder() + "/Sessions").c_str(), 0700);
    ::mkdir(sessionFolderPath(supportFolder(), sessionID).c_str(), 0700);
    writeWholeFile(chapter, "Text on disk");
    // The chapter is dated 09:00. A recovery file from kTen is therefore newer than it, and one
    // from kTen - 7200, which is 08:00, is older.
    setModificationTime(chapter, kTen - 3600);
  }
  // A state without a path is given the chapter's, so that it belongs to the file being opened;
  // the case about another file sets its own. The date is set after the write, which would
  // otherwise stamp the file with the real time.
  void writeLocal(WrenloftLocalStateFile file, long modified) {
    if (!file.documentURLPath) file.documentURLPath = chapter;
    writeWholeFile(localPath(), encodeWrenloftJSON(file));
    setModificationTime(localPath(), modified);
  }
  void writeDraft(WrenloftDraftStateFile file, long modified) {
    if (!file.documentURLPath) file.documentURLPath = chapter;
    writeWholeFile(draftPath(), encodeWrenloftJSON(file));
    setModificationTime(draftPath(), modified);
  }
  std::string localPath() const { return sessionFile(sessionID, "autosave.json"); }
  std::string draftPath() const { return sessionFile(sessionID, "draft-autosave.json"); }
  // Recovery happens while the store is created for the session and the chapter. Settling then
  // runs the queued work and background writes, so the files may already have been rewritten when
  // this returns.
  std::shared_ptr<WrenloftStore> open() {
    StoreEnvironment store = environment().store;
    auto made = WrenloftStore::create(store, sessionID, chapter);
    settle();
    return made;
  }

  platform::Uuid sessionID = platform::Uuid::random();
  std::string chapter = document("Chapter.md");
};

// The draft beats the local state when it is at least as new, and either must name the opened
// file. The winner's text counts only if it is not older than that file, while its identity and
// caret count even then. A view state replaces the caret and scroll position only when it is
// newer.
TEST(RecoveryOnOpenTest, TheDatesOfTheFilesDecideWhatComesBack) {
  const WrenloftDocument local = saved(u"Local text");
  const WrenloftDocument draft = saved(u"Draft text");
  const std::u16string long4990(4990, u'x');
  struct Case {
    const char* name;
    std::function<void(Recovery&)> arrange;
    std::u16string body;
    // Empty means that the id is not checked, not that no id was adopted.
    std::optional<platform::Uuid> adoptedID;
    // Names what was restored: "selection" when there is a caret or selection, "scrollFraction"
    // when there is only a scroll position, "fallback" when there is neither.
    std::u16string source;
    std::optional<Range> selection;
    double scroll;
  };
  const std::vector<Case> cases = {
      {"no recovery files: the file's text and the fallback", [](Recovery&) {}, u"Text on disk", std::nullopt,
       u"fallback", std::nullopt, 0},
      {"a draft of the same second as the local state goes to the draft",
       [&](Recovery& r) {
         // Both files have the same date and the draft wins. The caret at 2 from the local state
         // is not mixed in, so only the draft's scroll position comes back.
         r.writeLocal({.document = local, .editorSelectionLocation = 2}, kTen);
         r.writeDraft({.document = draft, .editorScrollFraction = 0.5}, kTen);
       },
       u"Draft text", draft.id, u"scrollFraction", std::nullopt, 0.5},
      {"an older draft is ignored",
       [&](Recovery& r) {
         r.writeLocal({.document = local, .editorScrollFraction = 0.25, .editorSelectionLocation = 3,
                       .editorSelectionLength = 2},
                      kTen);
         // One second older is enough for the draft to lose, and its caret at 7 goes with it.
         r.writeDraft({.document = draft, .editorSelectionLocation = 7}, kTen - 1);
       },
       u"Local text", local.id, u"selection", Range{3, 2}, 0.25},
      {"a local state older than the file keeps the file's text but its identity and caret",
       [&](Recovery& r) { r.writeLocal({.document = local, .editorSelectionLocation = 4}, kTen - 7200); },
       u"Text on disk", local.id, u"selection", Range{4, 0}, 0},
      {"a local state written for another file is not adopted; a matching draft is taken whatever its date",
       [&](Recovery& r) {
         // The local state is the newest file here but names Other.md, so it is passed over. The
         // draft of 08:00 is older than the chapter of 09:00, so it gives its id but not its text.
         r.writeLocal({.document = local, .documentURLPath = r.document("Other.md")}, kTen);
         r.writeDraft({.document = draft}, kTen - 7200);
       },
       u"Text on disk", draft.id, u"fallback", std::nullopt, 0},
      {"a selection past the end becomes a caret at the end",
       [&](Recovery& r) {
         // The body has 4990 units, so a start at 5000 is drawn back to 4990, where no room is
         // left for the length of 20. The document is made inside the call, so its id is not
         // checked.
         r.writeLocal({.document = saved(long4990), .editorSelectionLocation = 5000, .editorSelectionLength = 20}, kTen);
       },
       long4990, std::nullopt, u"selection", Range{4990, 0}, 0},
      {"a newer view state wins",
       [&](Recovery& r) {
         r.writeLocal({.document = local, .editorScrollFraction = 0.1, .editorSelectionLocation = 1}, kTen);
         // Five minutes newer than the local state, so the selection and the scroll position come
         // from here while the text is still the local one.
         r.services.sessionAutosave->documentViewStates().update(r.chapter, 6, 1, at(kTen + 300), 0.75);
       },
       u"Local text", local.id, u"selection", Range{6, 1}, 0.75},
      {"an older view state yields",
       [&](Recovery& r) {
         r.writeLocal({.document = local, .editorScrollFraction = 0.1, .editorSelectionLocation = 1}, kTen);
         // At 09:55 this is older than the local state of 10:00. The caret at 1 stands, with
         // length 0 because none was saved.
         r.services.sessionAutosave->documentViewStates().update(r.chapter, 6, 1, at(kTen - 300), 0.75);
       },
       u"Local text", local.id, u"selection", Range{1, 0}, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case brings its own folder and session id, so no recovery file
    // carries over.
    Recovery recovery;
    c.arrange(recovery);
    auto store = recovery.open();
    EXPECT_EQ(store->currentEditorBody(), c.body);
    if (c.adoptedID) {
      EXPECT_EQ(store->document.peek().id, *c.adoptedID);
    }
    EXPECT_EQ(store->launchRestoreSource.peek(), c.source);
    EXPECT_EQ(store->launchRestoreSelection.peek(), c.selection);
    // The window is held back while a restored selection still waits to be applied, so it does not
    // appear with the caret in the wrong place. A scroll position alone, as in the draft case,
    // does not delay it.
    EXPECT_EQ(store->isWindowReadyForDisplay.peek(), !c.selection);
    if (c.selection) {
      EXPECT_EQ(store->editorSelection.peek(), *c.selection);
      EXPECT_EQ(store->pendingEditorSelection.peek(), c.selection);
    }
    EXPECT_DOUBLE_EQ(store->editorScrollFraction.peek(), c.scroll);
    EXPECT_DOUBLE_EQ(store->launchRestoreScrollFraction.peek(), c.scroll);
    EXPECT_EQ(store->documentURL.peek(), recovery.chapter);
    // The text is held once: the live value is the body, and a restored text's staged value is
    // that same buffer.
    ASSERT_TRUE(store->liveEditorBody);
    EXPECT_EQ(*store->liveEditorBody, store->document.peek().body);
    if (store->stagedEditorBody) {
      EXPECT_TRUE(store->stagedEditorBody->sharesBufferWith(*store->liveEditorBody));
    }
  }
}

// Opening also writes a fresh local state, which takes the damaged file's name. The damaged bytes
// therefore have to be put aside first, or the open would destroy the only copy.
TEST(RecoveryOnOpenTest, ACorruptLocalStateBesideANewerDraftRestoresTheDraftAndKeepsTheDamagedBytes) {
  Recovery recovery;
  platform::LogCapture logs;
  const std::string damaged = "{\"document\": {\"body\": \"half a";
  writeWholeFile(recovery.localPath(), damaged);
  setModificationTime(recovery.localPath(), kTen);
  const WrenloftDocument draft = saved(u"Only copy of this text");
  // The draft is a minute newer and readable, so its text and caret come back although the local
  // state beside it cannot be decoded.
  recovery.writeDraft({.document = draft, .editorSelectionLocation = 5}, kTen + 60);

  auto store = recovery.open();
  EXPECT_EQ(store->currentEditorBody(), u"Only copy of this text");
  EXPECT_EQ(store->launchRestoreSelection.peek(), (Range{5, 0}));
  EXPECT_TRUE(logs.contains("Wrenloft local autosave restore failed: "));
  EXPECT_EQ(readWholeFile(recovery.localPath() + ".damaged"), damaged);
  // The local autosave of the open wrote a fresh state beside the damaged one.
  const auto local = decodeWrenloftJSON<WrenloftLocalStateFile>(readWholeFile(recovery.localPath()));
  EXPECT_EQ(local.document.body, u"Only copy of this text");
}

// The damaged draft is the newer file and would have won. Since it cannot be decoded, the older
// local state steps in, and the draft's bytes remain for a rescue by hand.
TEST(RecoveryOnOpenTest, ACorruptDraftIsLoggedUnderItsOwnNameAndItsBytesAreKept) {
  Recovery recovery;
  platform::LogCapture logs;
  recovery.writeLocal({.document = saved(u"Local text")}, kTen);
  const std::string damaged = "{\"document\": {\"body\": \"the newest words, half";
  writeWholeFile(recovery.draftPath(), damaged);
  setModificationTime(recovery.draftPath(), kTen + 60);

  auto store = recovery.open();
  EXPECT_EQ(store->currentEditorBody(), u"Local text");
  EXPECT_TRUE(logs.contains("Wrenloft draft autosave restore failed: "));
  EXPECT_FALSE(logs.contains("view-state restore failed"));
  EXPECT_EQ(readWholeFile(recovery.draftPath() + ".damaged"), damaged);
}

// When the chapter cannot be read, the text in the local state is what the writer has left. It
// must be shown and must also survive the saves that follow.
TEST(RecoveryOnOpenTest, AFileThatCannotBeReadKeepsTheSessionsTextAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;
    std::u16string reason;
  };
  const Case cases[] = {
      {"moved away", [](const std::string& path) { ::unlink(path.c_str()); }, u"it does not exist"},
      {"rewritten as non-UTF-8", [](const std::string& path) { writeWholeFile(path, "\xff\xfe\x00binary"); },
       u"it is not UTF-8 text"},
      {"replaced by a folder",
       [](const std::string& path) {
         ::unlink(path.c_str());
         ::mkdir(path.c_str(), 0700);
       },
       u"it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recovery recovery;
    recovery.writeLocal({.document = saved(u"Text on disk, and edits never saved")}, kTen);
    // Runs after the constructor wrote the chapter and after the local state was stored, so the
    // file goes bad between two sessions.
    c.spoil(recovery.chapter);

    auto store = recovery.open();
    EXPECT_EQ(store->currentEditorBody(), u"Text on disk, and edits never saved");
    // The last sentence is there because the session had text of its own. The next test has none,
    // and its message ends after the reason.
    EXPECT_EQ(store->statusMessage.peek(),
              u"Could not open “Chapter.md”: " + c.reason + u". Showing the text this window kept.");
    // Every later write keeps the text.
    recovery.advance(30);
    store.reset();
    recovery.settle();
    const auto local = decodeWrenloftJSON<WrenloftLocalStateFile>(readWholeFile(recovery.localPath()));
    EXPECT_EQ(local.document.body, u"Text on disk, and edits never saved");
  }
}

// A blank store could overwrite a state that may still be of use, so saving is held back while the
// store stands for a document it could not read. The first committed text lifts the block.
TEST(RecoveryOnOpenTest, ABlankStoreOfAFailedOpenWritesNoStateUntilTheWriterTypes) {
  Recovery recovery;
  writeWholeFile(recovery.chapter, "\xff binary");
  // A state file the session restore cannot read is set aside; nothing may take its place
  // while the store is blank.
  writeWholeFile(recovery.localPath(), "{damaged");
  auto store = recovery.open();
  EXPECT_EQ(store->statusMessage.peek(), u"Could not open “Chapter.md”: it is not UTF-8 text.");
  EXPECT_TRUE(store->holdsUnreadDocument());
  // Even a direct request to save leaves no file behind while the block stands. The wait after it
  // covers the saves that run by time.
  recovery.services.sessionAutosave->writeLocalAutosave(*store);
  recovery.advance(30);
  EXPECT_FALSE(platform::localFileSystem().exists(recovery.localPath()));

  store->commitEditorBody(u"Typed by the writer.", false, true);
  EXPECT_FALSE(store->holdsUnreadDocument());
  // The same call as before now leaves a file, since the typed text made the store worth saving.
  // The write waits in the executor until settle().
  recovery.services.sessionAutosave->writeLocalAutosave(*store);
  recovery.settle();
  const auto local = decodeWrenloftJSON<WrenloftLocalStateFile>(readWholeFile(recovery.localPath()));
  EXPECT_EQ(local.document.body, u"Typed by the writer.");
}

}  // namespace
}  // namespace wrenloft
