// Replacing the focused session, closing a session's window and quitting, scripted through the
// dialogs double: nothing the writer typed is lost, and no prompt is shown without need.

#include <sys/stat.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "model/recent_documents.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/unicode/utf.h"
#include "workspace_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;

// Compared as a whole with the alert's message through alertTitles(), so any change to the
// prompt's wording has to be made here as well.
constexpr const char* kSavePrompt = "Save this Wrenloft project?";
// Holds the curly apostrophe U+2019. A button title typed with a straight ' is a different string
// and would not match.
constexpr const char* kDontSave = "Don\u2019t Save";

// Looks at the id alone, so a record whose title or path has changed still counts. An empty list
// gives false.
bool mentions(const std::vector<WrenloftWindowSessionRecord>& records, const platform::Uuid& id) {
  return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record.id == id; });
}

// Starts each test with a launched workspace. Tests that need another file system, other dialogs
// or a second run replace that workspace themselves.
class WorkspaceReplaceTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override { workspace = launch(); }

  // Dereferences the optional without a check, so it may be called only while a session is
  // focused. After the last window closes, read focusedSessionID directly instead.
  platform::Uuid focusedID() const { return *workspace->focusedSessionID.peek(); }
  // Asks the local file system and not the workspace, so the answer reflects what is on disk even
  // when a test gives the workspace a different file system.
  bool sessionFolderExists(const platform::Uuid& id) const {
    return platform::localFileSystem().exists(sessionFolderPath(supportFolder(), id));
  }
  // Keeps the order in which the alerts were recorded. Comparing the whole vector therefore checks
  // how many prompts appeared as well as their text.
  std::vector<std::string> alertTitles() const {
    std::vector<std::string> titles;
    for (const auto& alert : dialogs.alerts()) titles.push_back(alert.message);
    return titles;
  }

  // Held by pointer so that a test can end one run with reset() and begin the next with launch().
  // As a member of the derived class it is destroyed before the base fixture's members, but after
  // any local of the test body.
  std::unique_ptr<WrenloftWorkspace> workspace;
};

TEST_F(WorkspaceReplaceTest, ABlankSessionIsDroppedWithItsFolderWithoutAPrompt) {
  const platform::Uuid blank = focusedID();
  // Without this precondition the later check that the folder is gone could pass for a session
  // that never had one.
  ASSERT_TRUE(sessionFolderExists(blank));
  workspace->newSession();
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_FALSE(sessionFolderExists(blank));
  EXPECT_FALSE(mentions(workspace->recentSessionRecords.peek(), blank));
  EXPECT_FALSE(mentions(workspace->recoverableSessionRecords.peek(), blank));
  EXPECT_NE(focusedID(), blank);
  // The dropped blank does not push the numbering up: its replacement is titled New 1, not New 2.
  EXPECT_EQ(workspace->sessionRecords.peek()[0].title, u"New 1");
}

TEST_F(WorkspaceReplaceTest, ADraftOfNotesAloneAsksBeforeItIsReplaced) {
  const platform::Uuid draft = focusedID();
  // The body stays empty on purpose. A check for unsaved work that looked only at the body would
  // take this draft for a blank one and drop it silently.
  workspace->focusedStore()->updateNotes(u"Only a note");
  // Answers are queued before the call that needs them, because the prompt is shown and answered
  // inside newSession().
  dialogs.chooseButton("Cancel");
  workspace->newSession();
  EXPECT_EQ(alertTitles(), std::vector<std::string>{kSavePrompt});
  EXPECT_EQ(focusedID(), draft) << "Cancel leaves the session in place";
  EXPECT_EQ(workspace->focusedStore()->document.peek().notes, u"Only a note");
}

TEST_F(WorkspaceReplaceTest, DontSaveDeletesTheDraftsRecoveryAndForgetsIt) {
  const platform::Uuid draft = focusedID();
  // This reference belongs to the session that newSession() replaces, so it must not be used after
  // that call.
  WrenloftStore& store = *workspace->focusedStore();
  store.commitEditorBody(u"Unwanted text", false, false);
  // Puts the recovery file on disk first; otherwise its absence after Don’t Save would prove
  // nothing.
  store.persistBeforeClose();
  settle();
  ASSERT_TRUE(platform::localFileSystem().exists(sessionFile(draft, "autosave.json")));
  dialogs.chooseButton(kDontSave);
  workspace->newSession();
  EXPECT_FALSE(platform::localFileSystem().exists(sessionFile(draft, "autosave.json")));
  EXPECT_FALSE(platform::localFileSystem().exists(sessionFile(draft, "draft-autosave.json")));
  EXPECT_FALSE(sessionFolderExists(draft));
  EXPECT_FALSE(mentions(workspace->recentSessionRecords.peek(), draft));
  EXPECT_FALSE(mentions(workspace->recoverableSessionRecords.peek(), draft));
}

TEST_F(WorkspaceReplaceTest, AReplacedDraftWithTextIsRememberedWithAFreshLocalState) {
  const platform::Uuid draft = focusedID();
  workspace->focusedStore()->updateNotes(u"");
  workspace->focusedStore()->commitEditorBody(u"Keep me", false, false);
  // Without prompts nothing asks; the draft goes to the recent and recoverable lists.
  workspace->promptsForDestructiveNavigation.set(false);
  workspace->newSession();
  EXPECT_TRUE(dialogs.alerts().empty());
  ASSERT_TRUE(mentions(workspace->recentSessionRecords.peek(), draft));
  EXPECT_TRUE(mentions(workspace->recoverableSessionRecords.peek(), draft));
  // No settle() comes between newSession() and this read, so the replaced draft's text must
  // already be on disk when newSession() returns.
  const auto local = decodeWrenloftJSON<WrenloftLocalStateFile>(readWholeFile(sessionFile(draft, "autosave.json")));
  EXPECT_EQ(local.document.body, u"Keep me");

  // Switching back brings the text again.
  workspace->switchToSession(draft);
  EXPECT_EQ(focusedID(), draft);
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Keep me");
}

TEST_F(WorkspaceReplaceTest, TheOpenPanelOffersEveryTypeInItsFirstFilterThenEachOnce) {
  writeWholeFile(document("Chapter.md"), "From disk");
  // The file must exist before the panel is answered, since showOpenPanel() goes on to open the
  // path it gets back.
  dialogs.answerOpenPanel({document("Chapter.md")});
  workspace->showOpenPanel();
  settle();
  ASSERT_EQ(dialogs.openPanels().size(), 1u);
  // Compared in order, both between filters and inside them. The first filter is the four others
  // joined: 1 + 1 + 2 + 2 gives its six extensions.
  const std::vector<platform::FileTypeFilter> expected = {
      {"All Supported Files", {"wrenloft", "fernwick", "md", "markdown", "txt", "text"}},
      {"Wrenloft Project", {"wrenloft"}},
      {"Older Wrenloft Project", {"fernwick"}},
      {"Markdown", {"md", "markdown"}},
      {"Plain Text", {"txt", "text"}},
  };
  EXPECT_EQ(dialogs.openPanels()[0].allowedTypes, expected);
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"From disk");
}

TEST_F(WorkspaceReplaceTest, TheOpenFileUnderAnotherSpellingReloadsInPlace) {
  writeWholeFile(document("Chapter.md"), "From disk");
  workspace->openDocument(document("Chapter.md"));
  const platform::Uuid session = focusedID();
  // Makes the session differ from the disk, so treating the next path as another document would
  // put an unsaved edit at stake.
  workspace->focusedStore()->commitEditorBody(u"From disk, edited", false, false);
  // "/./" adds nothing and "drafts/.." cancels out, which leaves the path of Chapter.md. Comparing
  // the two paths as plain strings would miss that they name the same file.
  workspace->openDocument(documentsFolder() + "/./drafts/../Chapter.md");
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_EQ(focusedID(), session);
  // The unchanged session id alone would also fit a request that was ignored; the status message
  // shows that the open really ran.
  EXPECT_EQ(workspace->focusedStore()->statusMessage.peek(), u"Opened Chapter.");
}

TEST_F(WorkspaceReplaceTest, AFileThatCannotBeOpenedLeavesTheSessionAndSaysWhichAndWhy) {
  // Gives the open session something to lose, so a failed open that cleared or replaced it would
  // be noticed.
  workspace->focusedStore()->commitEditorBody(u"Words in the open session", false, false);
  const platform::Uuid session = focusedID();
  // `make` puts the obstacle at the path it is given, and `reason` is the end of the message
  // expected for it.
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  // The first literal is split because \x7f followed directly by E would be read as one longer hex
  // escape. Its length of 9 is passed explicitly because a plain C string would stop at the \x00,
  // before the \xff that makes the bytes invalid UTF-8. The FIFO has no writer, so a blocking open
  // for reading would hang; it has to be refused before that. For gone.md nothing is created.
  const Case cases[] = {
      {"binary.md", [](const std::string& path) { writeWholeFile(path, std::string("\x7f" "ELF\x02\x01\x01\x00\xff", 9)); },
       "it is not UTF-8 text"},
      {"folder.md", [](const std::string& path) { ::mkdir(path.c_str(), 0700); }, "it is a folder"},
      {"pipe.md", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "it is not a regular file"},
      {"gone.md", [](const std::string&) {}, "it does not exist"},
      {"Book.wrenloft", [](const std::string& path) { writeWholeFile(path, "{\"not\": \"a project\"}"); },
       "it is damaged or not a Wrenloft document"},
      {"name-\xff.md", [](const std::string& path) { writeWholeFile(path, "\xff"); }, "it is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = document(c.name);
    c.make(path);
    // One dialogs double serves all the cases, so alerts pile up. Each case must add exactly one
    // to the count taken here.
    const std::size_t before = dialogs.alerts().size();
    workspace->openDocument(path);
    settle();
    ASSERT_EQ(dialogs.alerts().size(), before + 1);
    // The round trip through UTF-16 leaves a valid name as it is and replaces the bad byte in the
    // last case, so the message stays valid UTF-8. For folder.md the result is: Could not open
    // “folder.md”: it is a folder.
    const std::string expected = "Could not open “" + platform::utf16ToUtf8(platform::utf8ToUtf16Lossy(c.name)) +
                                 "”: " + c.reason + ".";
    EXPECT_EQ(dialogs.alerts().back().message, "Could Not Open Document");
    EXPECT_EQ(dialogs.alerts().back().informativeText, expected);
    EXPECT_EQ(focusedID(), session);
    EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Words in the open session");
    EXPECT_EQ(platform::utf16ToUtf8(workspace->focusedStore()->statusMessage.peek()), expected);
  }
}

TEST_F(WorkspaceReplaceTest, OpeningAFileARecentSessionKnowsAsksOnceAndBringsThatSessionBack) {
  writeWholeFile(document("Chapter.md"), "From disk");
  workspace->openDocument(document("Chapter.md"));
  const platform::Uuid chapterSession = focusedID();
  // Turned off only while the chapter session moves to the recent list, so that step adds no
  // alert. It must be on again before the open below, which is expected to ask.
  workspace->promptsForDestructiveNavigation.set(false);
  workspace->newSession();
  workspace->promptsForDestructiveNavigation.set(true);
  const platform::Uuid draft = focusedID();
  workspace->focusedStore()->commitEditorBody(u"Unsaved draft", false, false);
  // Gives the draft recovery data on disk, so the checks at the end cover its removal and not just
  // a draft that was never stored.
  workspace->focusedStore()->persistBeforeClose();
  settle();

  dialogs.chooseButton(kDontSave);
  // Spelled differently from the first open, so the recent session has to be found by the file
  // meant and not by the literal string.
  workspace->openDocument(document("drafts/../Chapter.md"));
  // A single title means the question is not repeated when the open turns into a switch to the
  // known session.
  EXPECT_EQ(alertTitles(), std::vector<std::string>{kSavePrompt});
  // The old id returns, so the file is not given a second session of its own.
  EXPECT_EQ(focusedID(), chapterSession);
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"From disk");
  EXPECT_FALSE(sessionFolderExists(draft));
  EXPECT_FALSE(mentions(workspace->recentSessionRecords.peek(), draft));
  EXPECT_FALSE(mentions(workspace->recoverableSessionRecords.peek(), draft));
}

TEST_F(WorkspaceReplaceTest, SaveAsNotesTxtWritesAProjectAndReplacesOneOnlyOnceConfirmed) {
  const platform::Uuid draft = focusedID();
  workspace->focusedStore()->commitEditorBody(u"Draft text", false, false);
  // Sits at the path the save will really use: the panel returns Notes.txt, but the project is
  // written as Notes.wrenloft.
  writeWholeFile(document("Notes.wrenloft"), "an earlier project");

  // The three answers are used in turn: the save prompt, the save panel, then the question about
  // replacing Notes.wrenloft, a name the panel never returned.
  dialogs.chooseButton("Save...");
  dialogs.answerSavePanel(document("Notes.txt"));
  dialogs.chooseButton("Cancel");  // keep the earlier project
  workspace->newSession();
  // Cancelling the replacement cancels the whole request: the draft keeps the focus and the
  // earlier file keeps its bytes.
  EXPECT_EQ(focusedID(), draft);
  EXPECT_EQ(readWholeFile(document("Notes.wrenloft")), "an earlier project");

  dialogs.chooseButton("Save...");
  dialogs.answerSavePanel(document("Notes.txt"));
  dialogs.chooseButton("Replace");
  workspace->newSession();
  EXPECT_NE(focusedID(), draft);
  const auto saved = decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(document("Notes.wrenloft")));
  EXPECT_EQ(saved.document.body, u"Draft text");
  // The name typed in the panel must not appear as a file next to the project.
  EXPECT_FALSE(platform::localFileSystem().exists(document("Notes.txt")));
  ASSERT_FALSE(workspace->recentSessionRecords.peek().empty());
  // The record has to carry the path actually written; with the .txt path, Open Recent would point
  // at a file that does not exist.
  EXPECT_EQ(workspace->recentSessionRecords.peek()[0].documentURLPath, document("Notes.wrenloft"));
  EXPECT_EQ(workspace->recentSessionRecords.peek()[0].title, u"Notes");
  // An answer left in the queue would mean that one of the expected dialogs was never shown.
  EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

TEST_F(WorkspaceReplaceTest, QuitAsksOnlyAboutDraftsThatHoldSomething) {
  struct Case {
    const char* name;
    std::u16string body;
    std::u16string notes;
    std::optional<std::string> answer;  // the prompt's answer, when one is expected
    bool quits;
  };
  // White space counts as blank: a body of space and newline with a tab in the notes quits
  // unasked, while notes with one real word are enough to ask.
  const std::vector<Case> cases = {
      {"a blank draft quits without a prompt", u" \n", u"\t", std::nullopt, true},
      {"a draft of notes alone asks, and Cancel stays", u"", u"A note", "Cancel", false},
      {"Don’t Save quits", u"Text", u"", kDontSave, true},
  };
  for (const auto& c : cases) {
    // Assigned in place, so the object keeps its address while the alerts and answers of the
    // previous case are cleared.
    dialogs = platform::FakeDialogs();
    workspace = launch();
    // Body and notes are both set in every case, so the outcome does not depend on what the
    // session held at launch.
    workspace->focusedStore()->commitEditorBody(c.body, false, false);
    workspace->focusedStore()->updateNotes(c.notes);
    if (c.answer) dialogs.chooseButton(*c.answer);
    EXPECT_EQ(workspace->terminationReply(), c.quits) << c.name;
    EXPECT_EQ(alertTitles(), c.answer ? std::vector<std::string>{kSavePrompt} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(workspace->isTerminating.peek(), c.quits) << c.name;
  }
}

// "Don’t Save" is final whether the window closes or the application quits: the next launch
// neither brings the draft back nor asks about it, a file it is given opens at once, and the
// sidecar beside the Markdown file holds what an earlier run put there, not the discarded words.
class DontSaveTest : public WorkspaceReplaceTest {
 protected:
  // Goes through three runs: one leaves a synced draft, one discards newer words by quitting or
  // closing, and one checks what a fresh launch sees. A failed ASSERT returns only from this
  // helper, so calls to it should stay the last statement of a test.
  void discardAndRelaunch(bool quitting) {
    const std::string chapter = document("Chapter.md");
    const std::string sidecar = document(".Chapter.wrenloft-sync.json");
    const std::string other = document("Other.md");
    writeWholeFile(chapter, "Kept words.");
    writeWholeFile(other, "Other words.");
    // An earlier run synced a draft and ended at a log-out, which asks nothing.
    workspace->openDocument(chapter);
    workspace->focusedStore()->commitEditorBody(u"Kept words. Earlier words.", false, false);
    advance(8);
    workspace->persistAllSessions();
    // Destroys the first run before the next begins. Assigning launch() directly would build the
    // new workspace while the old one still existed.
    workspace.reset();

    workspace = launch();
    const platform::Uuid session = focusedID();
    WrenloftStore& store = *workspace->focusedStore();
    // The file on disk still says only "Kept words.", so this text can come only from what the
    // earlier run stored.
    ASSERT_EQ(store.currentEditorBody(), u"Kept words. Earlier words.");
    // Must be read before the next edit is synced, since it is the exact content that Don’t Save
    // has to bring back.
    const std::string earlier = readWholeFile(sidecar);
    store.commitEditorBody(u"Kept words. Earlier words. Discarded words.", false, false);
    advance(8);
    // Shows that the discarded words did reach the sidecar. Otherwise the comparison with
    // `earlier` would pass without anything having been undone.
    ASSERT_NE(readWholeFile(sidecar).find("Discarded words"), std::string::npos) << "the draft was synced";

    dialogs.chooseButton(kDontSave);
    // Both branches run a persist step after the prompt has been answered, and that step must not
    // write the discarded words back. When closing, the order is confirm, persist, close.
    if (quitting) {
      ASSERT_TRUE(workspace->terminationReply());
      workspace->persistAllSessions();  // the will-terminate steps
    } else {
      ASSERT_TRUE(store.confirmSaveProjectBeforeClosing());
      store.persistBeforeClose();
      workspace->closeSession(session);
    }
    settle();
    EXPECT_EQ(readWholeFile(sidecar), earlier);
    EXPECT_FALSE(sessionFolderExists(session));
    // Read from the saved index and not from the live workspace, so it shows what has been stored
    // for later.
    const WrenloftWorkspaceIndexFile index = savedIndex();
    EXPECT_FALSE(mentions(index.sessions, session));
    EXPECT_FALSE(mentions(index.recentSessions, session));
    EXPECT_FALSE(mentions(index.recoverableSessions, session));
    workspace.reset();

    // The file is still the writer's: Open Recent lists it, but the launch does not reopen it.
    dialogs = platform::FakeDialogs();
    workspace = launch();
    EXPECT_NE(focusedID(), session);
    EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"");
    EXPECT_EQ(recentDocumentURLs(defaults), std::vector<std::string>{chapter});
    workspace->openDocument(other);
    EXPECT_TRUE(dialogs.alerts().empty()) << "the launch asks nothing";
    EXPECT_EQ(workspace->focusedStore()->documentURL.peek(), other);

    // Chosen from Open Recent, it opens as it is on disk, without the draft.
    const auto listed = std::ranges::find(workspace->recentSessionRecords.peek(), std::optional(chapter),
                                          &WrenloftWindowSessionRecord::documentURLPath);
    // Stops here if nothing was found, because `listed` is dereferenced below and end() must not
    // be.
    ASSERT_NE(listed, workspace->recentSessionRecords.peek().end()) << "Open Recent lists the file";
    workspace->promptsForDestructiveNavigation.set(false);  // Other.md's own prompt is not this test's
    workspace->switchToSession(listed->id);
    settle();
    EXPECT_EQ(workspace->focusedStore()->documentURL.peek(), chapter);
    EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Kept words.");
    // The earlier run's sidecar was put back above, yet reopening the file must not leave a
    // handoff prompt waiting.
    EXPECT_EQ(workspace->focusedStore()->pendingHandoffPrompt.peek(), std::nullopt);
    EXPECT_TRUE(dialogs.alerts().empty());
  }
};

TEST_F(DontSaveTest, AtQuitLeavesNothingForTheNextLaunch) { discardAndRelaunch(true); }
TEST_F(DontSaveTest, AtCloseLeavesNothingForTheNextLaunch) { discardAndRelaunch(false); }

// No earlier run left a sidecar here, so there is no previous content to restore and the file
// itself has to go.
TEST_F(WorkspaceReplaceTest, ADontSaveWithoutAnEarlierSidecarTakesTheSidecarAway) {
  const std::string chapter = document("Fresh.md");
  writeWholeFile(chapter, "Kept words.");
  workspace->openDocument(chapter);
  WrenloftStore& store = *workspace->focusedStore();
  store.commitEditorBody(u"Kept words. Discarded words.", false, false);
  advance(8);
  ASSERT_TRUE(platform::localFileSystem().exists(document(".Fresh.wrenloft-sync.json")));
  dialogs.chooseButton(kDontSave);
  ASSERT_TRUE(workspace->terminationReply());
  // Checked without a settle(), so the removal must be finished when terminationReply() returns.
  EXPECT_FALSE(platform::localFileSystem().exists(document(".Fresh.wrenloft-sync.json")));
}

TEST_F(WorkspaceReplaceTest, CancelAtQuitStopsAtTheFirstDraftAndLeavesTheSecondUntouched) {
  const auto first = record(u"First");
  const auto second = record(u"Second");
  // Sets the list directly to get two open sessions in a known order; the quit asks about them in
  // that order.
  workspace->sessionRecords.set({first, second});
  workspace->storeForSession(first.id).commitEditorBody(u"First text", false, false);
  workspace->storeForSession(second.id).commitEditorBody(u"Second text", false, false);
  // Only one answer is queued, because the quit must stop before it asks about the second session.
  dialogs.chooseButton("Cancel");
  EXPECT_FALSE(workspace->terminationReply());
  EXPECT_EQ(alertTitles(), std::vector<std::string>{kSavePrompt}) << "one prompt, for the first session";
  EXPECT_FALSE(workspace->isTerminating.peek());
  EXPECT_FALSE(workspace->storeForSession(second.id).shouldDiscardLocalRecoveryOnClose.peek());
  // Nothing is persisted for the second draft either, so a cancelled quit does not leave it half
  // handled.
  EXPECT_FALSE(platform::localFileSystem().exists(sessionFile(second.id, "autosave.json")));
}

TEST_F(WorkspaceReplaceTest, QuittingWithProjectsSavesOnlyWhatDiffersAndPersistsEverySession) {
  const std::string book = document("Book.wrenloft");
  writeWholeFile(book, encodeWrenloftJSON(FernwickProjectFile{
                           .document = {platform::Uuid::random(), u"Book", u"Saved text", u"", {}, {}}}));
  workspace->openDocument(book);
  const platform::Uuid session = focusedID();
  // Taken after the open, so the comparison covers only what the quit itself does to the file.
  const std::string before = readWholeFile(book);
  EXPECT_TRUE(workspace->terminationReply());
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_EQ(readWholeFile(book), before) << "an unchanged project is not written";
  EXPECT_TRUE(workspace->isTerminating.peek());
  // Leaving the project file alone does not excuse the session's own local state, which must still
  // be there for the next launch.
  EXPECT_TRUE(platform::localFileSystem().exists(sessionFile(session, "autosave.json")));

  // A window closed during quit keeps its session open for the next launch.
  workspace->closeSession(session);
  // Depends on isTerminating being true. Outside a quit, closing the only window empties this
  // list, as ClosingTheOnlyWindowMovesItsSessionToTheFrontOfTheRecentList expects.
  EXPECT_EQ(savedIndex().sessions.size(), 1u);
  EXPECT_EQ(savedIndex().sessions[0].id, session);
}

TEST_F(WorkspaceReplaceTest, AProjectThatCannotBeWrittenRefusesTheQuit) {
  platform::FailingFileSystem failing;
  // Set before launch() so that the new workspace works through `failing`.
  files = &failing;
  workspace = launch();
  const std::string book = document("Book.wrenloft");
  writeWholeFile(book, encodeWrenloftJSON(FernwickProjectFile{
                           .document = {platform::Uuid::random(), u"Book", u"Saved text", u"", {}, {}}}));
  workspace->openDocument(book);
  settle();  // the open's local state is written through `failing`, which the fixture outlives
  workspace->focusedStore()->commitEditorBody(u"Saved text and more", false, false);
  // Armed only after the project has been written and opened, so the save attempted at quit is
  // what meets EACCES.
  failing.fail(platform::FileOperation::writeAtomically, EACCES, "/Documents/");
  EXPECT_FALSE(workspace->terminationReply());
  // The only alert is the failure itself: a session that already has a project file is saved at
  // quit without the save prompt.
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"Could Not Save Project"});
  EXPECT_FALSE(workspace->isTerminating.peek());
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Saved text and more");
  // `failing` is a local and dies before the fixture's workspace member, so the workspace that
  // uses it has to go first.
  workspace.reset();
}

// The check that refuses an unreadable file reads the text the new session opens from: a long
// text file is read from the disk once per open.
TEST_F(WorkspaceReplaceTest, AnOpenedTextFileIsReadOnce) {
  platform::FailingFileSystem failing;
  files = &failing;
  workspace = launch();
  const std::string chapter = document("Chapter.md");
  std::string text;
  while (text.size() < 2'000'000) text += "Plain words with **bold** and *slanted* prose along a line.\n";
  // Each line is 60 bytes, so the loop stops after 33,334 lines, at 2,000,040 bytes.
  writeWholeFile(chapter, text);
  workspace->openDocument(chapter);
  settle();
  EXPECT_EQ(failing.calls(platform::FileOperation::read, chapter), 1);
  // Bytes and UTF-16 units can be compared directly because the text is pure ASCII, one unit per
  // byte.
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody().size(), text.size());
  workspace.reset();
}

TEST_F(WorkspaceReplaceTest, ClosingTheOnlyWindowMovesItsSessionToTheFrontOfTheRecentList) {
  const platform::Uuid session = focusedID();
  workspace->focusedStore()->commitEditorBody(u"Text", false, false);
  workspace->closeSession(session);
  EXPECT_TRUE(workspace->sessionRecords.peek().empty());
  // Read directly because focusedID() would dereference an empty optional here.
  EXPECT_EQ(workspace->focusedSessionID.peek(), std::nullopt);
  ASSERT_FALSE(workspace->recentSessionRecords.peek().empty());
  EXPECT_EQ(workspace->recentSessionRecords.peek()[0].id, session);
  EXPECT_TRUE(sessionFolderExists(session)) << "closing keeps the recovery files";
  EXPECT_TRUE(savedIndex().sessions.empty());
}

// Dialogs whose alerts let a test act while the prompt is open, as a nested event loop would.
class PromptingDialogs final : public platform::Dialogs {
 public:
  // Keeps a reference, so the scripted double must outlive this object. Here that is the fixture's
  // `dialogs`, which therefore also records the alerts.
  explicit PromptingDialogs(platform::FakeDialogs& script) : script_(script) {}
  size_t runAlert(const platform::AlertRequest& request) override {
    // The callback is cleared before it runs, so an alert raised from inside it cannot start it
    // again. The scripted answer is taken only afterwards, which places the callback's work before
    // the answer.
    if (duringAlert) std::exchange(duringAlert, nullptr)();
    return script_.runAlert(request);
  }
  std::optional<std::string> runSavePanel(const platform::SavePanelRequest& request) override {
    return script_.runSavePanel(request);
  }
  std::vector<std::string> runOpenPanel(const platform::OpenPanelRequest& request) override {
    return script_.runOpenPanel(request);
  }
  std::function<void()> duringAlert;

 private:
  platform::FakeDialogs& script_;
};

TEST_F(WorkspaceReplaceTest, ARequestMadeDuringAPromptRunsAfterIt) {
  PromptingDialogs prompting(dialogs);
  WorkspaceEnvironment promptingEnvironment = environment();
  // Only the dialogs differ from the fixture's environment, so `dialogs` still supplies the
  // answers behind the wrapper.
  promptingEnvironment.store.dialogs = &prompting;
  workspace.reset();
  workspace = std::make_unique<WrenloftWorkspace>(promptingEnvironment, true);
  const platform::Uuid draft = focusedID();
  workspace->focusedStore()->commitEditorBody(u"Unsaved", false, false);

  // Filled inside the callback and checked after the outer call returns. It stays empty, and the
  // comparison fails, if no alert is shown.
  std::optional<platform::Uuid> focusDuringPrompt;
  prompting.duringAlert = [&] {
    workspace->newSession();  // waits for the prompt's answer
    focusDuringPrompt = workspace->focusedSessionID.peek();
  };
  // One answer is enough for two newSession() calls, since the delayed one finds a blank session
  // and has nothing to ask.
  dialogs.chooseButton(kDontSave);
  workspace->newSession();
  EXPECT_EQ(focusDuringPrompt, draft) << "nothing was replaced while the prompt was open";
  EXPECT_EQ(alertTitles(), std::vector<std::string>{kSavePrompt});
  // The second "New" ran after the first: a blank session replaced by another blank one.
  EXPECT_EQ(workspace->sessionRecords.peek().size(), 1u);
  EXPECT_EQ(workspace->sessionRecords.peek()[0].title, u"New 1");
  // The draft and the first blank session are both gone by now, and their stores must not stay
  // behind.
  EXPECT_EQ(workspace->stores().size(), 1u);
}

}  // namespace
}  // namespace wrenloft
