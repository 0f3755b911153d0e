// What a launch opens: the workspace index with its focus and recent lists, the recent-documents
// list when there is no index, and the older single pair of recovery files.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "model/recent_documents.h"
#include "model/session_state_files.h"
#include "platform/unicode/utf.h"
#include "platform/window/testing/fake_window.h"
#include "workspace_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;
using testing::WorkspaceFixture;

// One launch on a folder of its own.
struct Launch : WorkspaceFixture {
  // Needed because the base class leaves it abstract. With it, each table case can build a fixture
  // as a plain object and get an empty folder.
  void TestBody() override {}
};

using Check = std::function<void(Launch&, WrenloftWorkspace&)>;

// Keeps the order of the records, so a comparison also checks how the list is sorted.
std::vector<std::u16string> titles(const std::vector<WrenloftWindowSessionRecord>& records) {
  std::vector<std::u16string> result;
  for (const auto& record : records) result.push_back(record.title);
  return result;
}

std::vector<platform::Uuid> ids(const std::vector<WrenloftWindowSessionRecord>& records) {
  std::vector<platform::Uuid> result;
  for (const auto& record : records) result.push_back(record.id);
  return result;
}

// Compares ids only, because a title or path may be shared by several records.
bool mentions(const std::vector<WrenloftWindowSessionRecord>& records, const platform::Uuid& id) {
  return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record.id == id; });
}

// Each case sets up the disk and the user defaults before the launch and returns the check to run
// after it. The loop at the end also tests what holds for every case, so the checks cover only
// what is special to theirs.
TEST(WorkspaceLaunchTest, TheIndexAndTheRecentDocumentsDecideWhatOpens) {
  struct Case {
    const char* name;
    // The returned check outlives the call to arrange, so it captures the records it needs by
    // value.
    std::function<Check(Launch&)> arrange;
  };
  const std::vector<Case> cases = {
      {"a focus naming no session opens the first session",
       [](Launch& l) -> Check {
         const auto first = l.record(u"Chapter One");
         const auto second = l.record(u"Chapter Two");
         // The focus is a random id that matches neither record. The first session opens, and the
         // second moves to the recent list instead of being lost.
         l.writeIndex({.sessions = {first, second}, .focusedSessionID = platform::Uuid::random()});
         return [first](Launch&, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].id, first.id);
           EXPECT_EQ(titles(w.recentSessionRecords.peek()), std::vector<std::u16string>{u"Chapter Two"});
         };
       }},
      {"an empty New 2 yields to a recent project",
       [](Launch& l) -> Check {
         const std::string projectPath = l.document("Book.wrenloft");
         // The project is really written, since the check expects its text in the opened store.
         writeWholeFile(projectPath, encodeWrenloftJSON(FernwickProjectFile{
                                         .document = {platform::Uuid::random(), u"Book", u"Project text", u"", {}, {}}}));
         const auto untitled = l.record(u"New 2");
         const auto project = l.record(u"Book", projectPath, 30);
         // The untitled session has the focus and is 30 minutes newer, yet the project opens
         // because the untitled one holds no text. The empty session then disappears from the
         // recent and recoverable lists alike.
         l.writeIndex({.sessions = {untitled}, .recentSessions = {project}, .focusedSessionID = untitled.id});
         return [untitled, project](Launch&, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].id, project.id);
           EXPECT_EQ(w.focusedStore()->currentEditorBody(), u"Project text");
           EXPECT_FALSE(mentions(w.recentSessionRecords.peek(), project.id)) << "it left the recent list";
           EXPECT_FALSE(mentions(w.recentSessionRecords.peek(), untitled.id));
           EXPECT_FALSE(mentions(w.recoverableSessionRecords.peek(), untitled.id));
         };
       }},
      {"a recent document the index does not remember is listed but not reopened",
       [](Launch& l) -> Check {
         writeWholeFile(l.document("Declined.md"), "On disk");
         // The document is known only to the user defaults and has no record in the index. That is
         // the difference from the project above, which the index lists as recent, so here the
         // empty session stays open.
         l.defaults.setStringArray(kRecentDocumentPathsKey, {l.document("Declined.md")});
         const auto untitled = l.record(u"New 2");
         l.writeIndex({.sessions = {untitled}, .focusedSessionID = untitled.id});
         return [untitled](Launch& l, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].id, untitled.id);
           ASSERT_EQ(w.recentSessionRecords.peek().size(), 1u);
           EXPECT_EQ(w.recentSessionRecords.peek()[0].documentURLPath, l.document("Declined.md"));
         };
       }},
      {"of the other open sessions the Markdown one is remembered and the empty one dropped",
       [](Launch& l) -> Check {
         writeWholeFile(l.document("Chapter.md"), "Text");
         const auto focused = l.record(u"Draft");
         const auto empty = l.record(u"New 3");
         const auto markdown = l.record(u"Chapter", l.document("Chapter.md"));
         // Three sessions were open and one is reopened. The session with a file behind it goes to
         // the front of the recent list, while the empty one leaves no trace, not even as
         // recoverable.
         l.writeIndex({.sessions = {focused, empty, markdown}, .focusedSessionID = focused.id});
         return [focused, empty, markdown](Launch&, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].id, focused.id);
           ASSERT_FALSE(w.recentSessionRecords.peek().empty());
           EXPECT_EQ(w.recentSessionRecords.peek()[0].id, markdown.id);
           EXPECT_FALSE(mentions(w.recentSessionRecords.peek(), empty.id));
           EXPECT_FALSE(mentions(w.recoverableSessionRecords.peek(), empty.id));
         };
       }},
      {"twenty recent sessions are cut to twelve",
       [](Launch& l) -> Check {
         std::vector<WrenloftWindowSessionRecord> recent;
         for (int i = 0; i < 20; ++i) recent.push_back(l.record(u"Doc " + platform::utf8ToUtf16Lossy(std::to_string(i))));
         // No focus is saved, so the first session opens. The recent list keeps its order and
         // loses its tail: indexes 0 to 11 remain.
         l.writeIndex({.sessions = {l.record(u"Draft")}, .recentSessions = recent});
         return [recent](Launch&, WrenloftWorkspace& w) {
           const auto& kept = w.recentSessionRecords.peek();
           ASSERT_EQ(kept.size(), 12u);
           EXPECT_EQ(kept.front().id, recent.front().id);
           EXPECT_EQ(kept.back().id, recent[11].id);
         };
       }},
      {"two paths of one file, one through '..', reduce to the first",
       [](Launch& l) -> Check {
         writeWholeFile(l.document("a.md"), "A");
         const auto direct = l.record(u"a", l.document("a.md"));
         // The folder "sub" is never made, so the second path could not be opened as it stands.
         // The match has to come from reducing "sub/.." in the path itself.
         const auto roundabout = l.record(u"a", l.documentsFolder() + "/sub/../a.md");
         l.writeIndex({.sessions = {l.record(u"Draft")}, .recentSessions = {direct, roundabout}});
         return [direct](Launch&, WrenloftWorkspace& w) {
           ASSERT_EQ(w.recentSessionRecords.peek().size(), 1u);
           EXPECT_EQ(w.recentSessionRecords.peek()[0].id, direct.id);
         };
       }},
      {"without an index the first existing recent document opens",
       [](Launch& l) -> Check {
         writeWholeFile(l.document("a.md"), "Alpha");
         writeWholeFile(l.document("c.md"), "Gamma");
         // The first path opens and the third becomes a recent session. The middle one does not
         // exist, and it is also taken out of the stored list, as the last check of this case
         // shows.
         l.defaults.setStringArray(kRecentDocumentPathsKey,
                                   {l.document("a.md"), l.document("missing.md"), l.document("c.md")});
         return [](Launch& l, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].documentURLPath, l.document("a.md"));
           EXPECT_EQ(w.focusedStore()->currentEditorBody(), u"Alpha");
           ASSERT_EQ(w.recentSessionRecords.peek().size(), 1u);
           EXPECT_EQ(w.recentSessionRecords.peek()[0].documentURLPath, l.document("c.md"));
           EXPECT_EQ(recentDocumentURLs(l.defaults), (std::vector<std::string>{l.document("a.md"), l.document("c.md")}));
         };
       }},
      {"without an index or recent documents a new untitled session opens",
       [](Launch&) -> Check {
         return [](Launch&, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].title, u"New 1");
           EXPECT_EQ(w.sessionRecords.peek()[0].documentURLPath, std::nullopt);
         };
       }},
      {"legacy recovery files move into a session of their own without an index",
       [](Launch& l) -> Check {
         // The session gets the title "Untitled", not the "Old" of the document inside, and the
         // text is read from a copy in the session's folder. The old file must stay byte for byte
         // the same.
         const std::string legacy = encodeWrenloftJSON(WrenloftLocalStateFile{
             .document = {platform::Uuid::random(), u"Old", u"Legacy text", u"", {}, {}}});
         writeWholeFile(l.supportFolder() + "/autosave.json", legacy);
         return [legacy](Launch& l, WrenloftWorkspace& w) {
           const auto& open = w.sessionRecords.peek()[0];
           EXPECT_EQ(open.title, u"Untitled");
           EXPECT_EQ(readWholeFile(l.supportFolder() + "/autosave.json"), legacy) << "the legacy file stays";
           EXPECT_EQ(w.focusedStore()->currentEditorBody(), u"Legacy text");
           EXPECT_TRUE(platform::localFileSystem().exists(l.sessionFile(open.id, "autosave.json")));
         };
       }},
      {"legacy recovery files are left alone beside an index",
       [](Launch& l) -> Check {
         // With an index present this file is neither read nor moved. The single entry in the
         // Sessions folder shows that no session was made for it.
         writeWholeFile(l.supportFolder() + "/autosave.json", "{}");
         const auto draft = l.record(u"Draft");
         l.writeIndex({.sessions = {draft}, .focusedSessionID = draft.id});
         return [draft](Launch& l, WrenloftWorkspace& w) {
           EXPECT_EQ(w.sessionRecords.peek()[0].id, draft.id);
           EXPECT_EQ(platform::folderEntries(l.supportFolder() + "/Sessions"), std::vector<std::string>{draft.id.text()});
           EXPECT_EQ(readWholeFile(l.supportFolder() + "/autosave.json"), "{}");
         };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    // Has to run before the launch, which reads the files and defaults it prepares.
    const Check check = c.arrange(launch);
    auto workspace = launch.launch();
    // Every launch leaves one open session, focused, with its store, and saves the index.
    ASSERT_EQ(workspace->sessionRecords.peek().size(), 1u);
    EXPECT_EQ(workspace->focusedSessionID.peek(), workspace->sessionRecords.peek()[0].id);
    EXPECT_EQ(workspace->stores().size(), 1u);
    const WrenloftWorkspaceIndexFile saved = launch.savedIndex();
    // The ids are compared in order, so the saved index must list the sessions just as the
    // workspace holds them.
    EXPECT_EQ(ids(saved.sessions), ids(workspace->sessionRecords.peek()));
    EXPECT_EQ(ids(saved.recentSessions), ids(workspace->recentSessionRecords.peek()));
    EXPECT_EQ(saved.focusedSessionID, workspace->focusedSessionID.peek());
    // Comes last because the checks read the first open session without testing that there is one;
    // the size assertion above has done so.
    check(launch, *workspace);
  }
}

// Without restoring, not even an untitled session is made and no index is written. Several tests
// below start this way to fill the lists themselves.
TEST(WorkspaceLaunchTest, AWorkspaceThatRestoresNothingHasNoSessions) {
  Launch launch;
  auto workspace = launch.launch(false);
  EXPECT_TRUE(workspace->sessionRecords.peek().empty());
  EXPECT_EQ(workspace->focusedStore(), nullptr);
  EXPECT_FALSE(workspace->promptsForDestructiveNavigation.peek());
  EXPECT_FALSE(platform::localFileSystem().exists(launch.indexFile()));
}

TEST(WorkspaceLaunchTest, TheDataFolderAndTheIndexArePrivateFromTheFirstWrite) {
  // Under this mask a folder made with default rights would get 0755 and a file 0644. The 0700 and
  // 0600 expected below must therefore be set on purpose. The mask belongs to the whole process,
  // so it is put back at the end.
  const mode_t previous = ::umask(022);
  struct Case {
    const char* name;
    std::function<std::string(Launch&)> arrange;  // the data folder
  };
  // The first case has two folder levels still to be made. The second has an index and a folder
  // that others may read, so existing rights have to be narrowed, not just new ones chosen well.
  const Case cases[] = {
      {"a data folder not made yet", [](Launch& l) { return l.folder.child("Data/Wrenloft"); }},
      {"a folder and an index left open by an earlier run",
       [](Launch& l) {
         writeWholeFile(l.indexFile(), encodeWrenloftJSON(WrenloftWorkspaceIndexFile{}));
         ::chmod(l.indexFile().c_str(), 0644);
         ::chmod(l.supportFolder().c_str(), 0755);
         return l.supportFolder();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch;
    const std::string data = c.arrange(launch);
    auto environment = launch.environment();
    // Moves only the folder the workspace uses for its index. The persistence services were built
    // with the fixture's support folder and keep it.
    environment.store.supportDirectory = data;
    auto workspace = std::make_unique<WrenloftWorkspace>(environment, true);
    launch.settle();
    EXPECT_EQ(platform::permissionBits(data), 0700u);
    EXPECT_EQ(platform::permissionBits(data + "/workspace-sessions.json"), 0600u);
  }
  ::umask(previous);
}

// The records are set directly, so the focused session has no store behind it. focusedStore() then
// answers with the first session's store instead of null.
TEST(WorkspaceLaunchTest, AFocusWithoutAStoreFallsBackToTheFirstOpenSession) {
  Launch launch;
  auto workspace = launch.launch(false);
  const auto first = launch.record(u"First");
  const auto second = launch.record(u"Second");
  workspace->sessionRecords.set({first, second});
  workspace->focusedSessionID.set(second.id);
  WrenloftStore* store = workspace->focusedStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->sessionID(), first.id);
  EXPECT_EQ(store->document.peek().title, u"First") << "the record's title is the placeholder";
  // Neither title has the form "New" and a number, so the count begins at 1.
  EXPECT_EQ(workspace->nextUntitledTitle(), u"New 1");
}

TEST(WorkspaceLaunchTest, TheRecoverableListKeepsTheNewestFiveHundred) {
  Launch launch;
  auto workspace = launch.launch(false);
  std::vector<WrenloftWindowSessionRecord> records;
  // The records are 1 to 500 minutes old, newest first, so the last one is the oldest and the one
  // that must go.
  for (int i = 0; i < 500; ++i) records.push_back(launch.record(u"Kept", std::nullopt, i + 1));
  // Setting the list directly fills it to the limit. The call below then adds a record zero
  // minutes old, which goes to the front and pushes out the one of 500 minutes.
  workspace->recoverableSessionRecords.set(records);
  const auto oldest = records.back();
  workspace->rememberRecoverableSession(launch.record(u"Newest"));
  const auto& kept = workspace->recoverableSessionRecords.peek();
  ASSERT_EQ(kept.size(), 500u);
  EXPECT_EQ(kept.front().title, u"Newest");
  EXPECT_FALSE(mentions(kept, oldest.id));

  // Equal times are ordered by title, ignoring case.
  workspace->recoverableSessionRecords.set({});
  // The manual clock does not move between these calls, so the three records have equal times and
  // the title decides.
  for (const char16_t* title : {u"beta", u"Alpha", u"gamma"}) workspace->rememberRecoverableSession(launch.record(title));
  EXPECT_EQ(titles(workspace->recoverableSessionRecords.peek()), (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
}

TEST(WorkspaceLaunchTest, ClearingTheRecentListKeepsWhatIsRecoverable) {
  Launch launch;
  auto workspace = launch.launch();
  writeWholeFile(launch.document("a.md"), "A");
  const auto markdown = launch.record(u"a", launch.document("a.md"));
  const auto empty = launch.record(u"New 4");
  // One record has a file behind it and the other is an empty untitled session. Clearing passes
  // the first to the recoverable list and drops the second.
  workspace->recentSessionRecords.set({markdown, empty});
  rememberRecentDocument(launch.defaults, launch.document("a.md"));
  workspace->clearRecentSessions();
  EXPECT_TRUE(workspace->recentSessionRecords.peek().empty());
  EXPECT_TRUE(mentions(workspace->recoverableSessionRecords.peek(), markdown.id));
  EXPECT_FALSE(mentions(workspace->recoverableSessionRecords.peek(), empty.id));
  // The stored list of recent documents is removed altogether, not left as an empty list.
  // Otherwise its paths could bring the cleared documents back at a later launch.
  EXPECT_FALSE(launch.defaults.contains(kRecentDocumentPathsKey));
  EXPECT_TRUE(launch.savedIndex().recentSessions.empty());
  EXPECT_TRUE(workspace->recentProjectSessions().empty());
}

TEST(WorkspaceLaunchTest, RecentSessionsSplitIntoProjectsAndOtherDocuments) {
  Launch launch;
  auto workspace = launch.launch(false);
  // None of these files exists, so the split goes by the extension alone. Case does not matter,
  // ".fernwick" counts as a project too, and a record without a path belongs to the other
  // documents. Both results keep the order of the list.
  workspace->recentSessionRecords.set({launch.record(u"Book", "/d/Book.WRENLOFT"), launch.record(u"Notes", "/d/Notes.md"),
                                       launch.record(u"Old", "/d/Old.fernwick"), launch.record(u"Draft")});
  EXPECT_EQ(titles(workspace->recentProjectSessions()), (std::vector<std::u16string>{u"Book", u"Old"}));
  EXPECT_EQ(titles(workspace->recentOtherSessions()), (std::vector<std::u16string>{u"Notes", u"Draft"}));
}

// Attaching a window saves its frame only when the session has none yet. After that only
// recordWindowState() changes it, so a window that opens in a default place cannot wipe out the
// saved one.
TEST(WorkspaceLaunchTest, WindowsLendTheirFrameOnceAndFullScreenKeepsTheWindowedFrame) {
  Launch launch;
  auto workspace = launch.launch();
  const platform::Uuid id = workspace->sessionRecords.peek()[0].id;
  const platform::Timestamp createdUpdatedAt = workspace->sessionRecords.peek()[0].updatedAt;
  auto window = std::make_shared<platform::FakeWindow>();
  // The last value says whether the frame has a known position, which the final step of the table
  // leaves out.
  window->setFrame({10, 20, 800, 600, true});

  workspace->attachWindow(window, id);
  EXPECT_EQ(workspace->savedWindowState(id), (WrenloftWindowState{10, 20, 800, 600, false, false}));
  EXPECT_EQ(workspace->sessionRecords.peek()[0].updatedAt, createdUpdatedAt) << "attaching changes no time";

  // The window now stands elsewhere, so a second attach that took its frame would show 50 instead
  // of 10.
  window->setFrame({50, 60, 900, 700, true});
  workspace->attachWindow(window, id);
  EXPECT_EQ(workspace->savedWindowState(id)->frameX, 10) << "a saved frame is never overwritten by attaching";

  struct Step {
    const char* name;
    platform::WindowFrame frame;
    bool fullScreen;
    bool zoomed;
    WrenloftWindowState expected;
  };
  // The steps build on one saved state. The first stores 50, 60, 900, 700; full screen keeps these
  // numbers and sets only its flag. The zoomed window stores its own frame and flag. The last step
  // knows no position, so it takes the size 700 by 500 and keeps 5 and 6 from the step before.
  const std::vector<Step> steps = {
      {"a moved window", {50, 60, 900, 700, true}, false, false, {50, 60, 900, 700, false, false}},
      {"full screen keeps the windowed frame", {0, 0, 1920, 1080, true}, true, false, {50, 60, 900, 700, false, true}},
      {"a zoomed window", {5, 6, 1900, 1000, true}, false, true, {5, 6, 1900, 1000, true, false}},
      {"without a position only the size changes", {0, 0, 700, 500, false}, false, false, {5, 6, 700, 500, false, false}},
  };
  for (const auto& step : steps) {
    window->setFrame(step.frame);
    window->setFullScreen(step.fullScreen);
    window->setZoomed(step.zoomed);
    launch.advance(1);
    workspace->recordWindowState(id, *window, true);
    EXPECT_EQ(workspace->savedWindowState(id), step.expected) << step.name;
    // The index is read without settling in between, so the new state must be on disk when
    // recordWindowState() returns.
    EXPECT_EQ(launch.savedIndex().sessions[0].windowState, step.expected) << step.name;
  }
  EXPECT_EQ(workspace->window(id), window);
  // This was the last owner of the window. The workspace does not keep it alive, so the lookup
  // turns to null.
  window.reset();
  EXPECT_EQ(workspace->window(id), nullptr) << "a closed window reads as nothing";
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

// A browser session that keeps what the workspace gave it.
class RecordingBrowserSession final : public WorkspaceBrowserSession {
 public:
  // Keeps the handler so that the test can call it as the browser would.
  void setRequestShowInApp(std::function<bool()> handler) override { requestShowInApp = std::move(handler); }
  // The handle is weak, so holding it here does not keep the window alive.
  void attachHostWindow(const platform::WeakWindowHandle& window) override { hostWindow = window; }
  std::function<bool()> requestShowInApp;
  platform::WeakWindowHandle hostWindow;
};

class RecordingBrowserFactory final : public WorkspaceBrowserSessionFactory {
 public:
  std::unique_ptr<WorkspaceBrowserSession> makeBrowserSession(platform::Defaults&) override {
    // The pointer is noted before ownership passes to the workspace. It must not be used once the
    // workspace is gone.
    auto session = std::make_unique<RecordingBrowserSession>();
    made = session.get();
    return session;
  }
  RecordingBrowserSession* made = nullptr;
};

TEST(WorkspaceLaunchTest, TheBrowserAndTheShortcutObserverHoldTheWorkspaceOnlyWeakly) {
  Launch launch;
  platform::NotificationBus notifications(launch.queue);
  auto factory = std::make_shared<RecordingBrowserFactory>();
  int hotKeyRegistrations = 0;
  std::vector<bool> activeStates;
  WorkspaceEnvironment environment = launch.environment();
  environment.browserSessions = factory;
  environment.notifications = &notifications;
  environment.keyboardShortcutsChanged = [&] { ++hotKeyRegistrations; };
  environment.isApplicationActive = [] { return false; };
  // The answer is true only with a store and a living window, so the result of a request shows
  // what the workspace passed on. The active flag is kept separately.
  environment.showBrowserInApp = [&](WrenloftStore* store, const platform::WeakWindowHandle& window, bool active) {
    activeStates.push_back(active);
    return store != nullptr && !window.expired();
  };
  auto workspace = std::make_unique<WrenloftWorkspace>(environment, true);
  RecordingBrowserSession* browser = factory->made;
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(browser->requestShowInApp);

  // The override is asked even without a window, but the handle it gets has expired.
  EXPECT_FALSE(browser->requestShowInApp()) << "no window attached yet";
  auto window = std::make_shared<platform::FakeWindow>();
  workspace->attachWindow(window, *workspace->focusedSessionID.peek());
  EXPECT_EQ(browser->hostWindow.lock(), window);
  EXPECT_TRUE(browser->requestShowInApp());
  // Two entries, because the request before the window was attached reached the override too. Both
  // are false, as the application reports itself inactive.
  EXPECT_EQ(activeStates, (std::vector<bool>{false, false}));

  notifications.post(std::string(kKeyboardShortcutsChangedNotification));
  // No queue turn is run before this check, so the callback has come during the post itself.
  EXPECT_EQ(hotKeyRegistrations, 1);

  // The handler is copied because the browser session, and the handler stored in it, goes away
  // with the workspace. Calling the copy shows that it notices the loss instead of reaching into a
  // destroyed object.
  const auto requestShowInApp = browser->requestShowInApp;
  workspace.reset();
  EXPECT_FALSE(requestShowInApp()) << "a gone workspace answers false";
  notifications.post(std::string(kKeyboardShortcutsChangedNotification));
  // The count stays at 1: the observer ended with the workspace, although the bus lives on.
  EXPECT_EQ(hotKeyRegistrations, 1);
}

// No override is set here, so the workspace handles the request itself: it turns on the web view
// in the focused store and brings the window forward.
TEST(WorkspaceLaunchTest, WithoutAnOverrideTheBrowserRequestFollowsTheStoresViewModes) {
  Launch launch;
  auto factory = std::make_shared<RecordingBrowserFactory>();
  WorkspaceEnvironment environment = launch.environment();
  environment.browserSessions = factory;
  environment.isApplicationActive = [] { return true; };
  auto workspace = std::make_unique<WrenloftWorkspace>(environment, true);
  auto window = std::make_shared<platform::FakeWindow>();
  workspace->attachWindow(window, *workspace->focusedSessionID.peek());

  ASSERT_NE(factory->made, nullptr);
  EXPECT_TRUE(factory->made->requestShowInApp());
  EXPECT_TRUE(workspace->focusedStore()->isShowingWeb.peek());
  // The order counts: the window is raised first and activated after that, with nothing else asked
  // of it.
  EXPECT_EQ(window->requests(), (std::vector<std::string>{"raise", "activate"}));
}

}  // namespace
}  // namespace wrenloft
