// The tie between a window and its session: the saved frame comes back once (enlarged, moved on
// screen, zoom or full screen), later changes are recorded, and closing keeps the writer's text.

#include <algorithm>
#include <cerrno>
#include <memory>

#include <gtest/gtest.h>

#include "model/project_file.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/ui/testing/fake_window_facade.h"
#include "ui/window_session_observer.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::FakeWindowFacade;
using platform::WindowEvents;
using platform::WindowFrame;

class WindowSessionObserverTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override { workspace = launch(); }

  // Call this only while a session is focused, because the optional is dereferenced.
  platform::Uuid sessionID() const { return *workspace->focusedSessionID.peek(); }

  // Saves a window state for the focused session, as an earlier run would have.
  void saveState(WrenloftWindowState state) {
    FakeWindowFacade earlier;
    earlier.currentFrame = {state.frameX, state.frameY, state.frameWidth, state.frameHeight, true};
    earlier.zoomed = state.isZoomed;
    earlier.fullScreen = state.isFullScreen;
    workspace->recordWindowState(sessionID(), earlier, true);
  }

  // update() comes first so that the observer knows its session and workspace when the window
  // arrives and the saved state is looked up. Part of the restore is left on the queue, so callers
  // run the queue before they check that it has ended. The caller must keep the returned pointer
  // for as long as window events should be handled.
  std::shared_ptr<WindowSessionObserver> attach() {
    auto observer = std::make_shared<WindowSessionObserver>(queue);
    observer->update(sessionID(), workspace->focusedStore(), workspace.get());
    observer->attachToWindowIfNeeded(window);
    return observer;
  }

  std::shared_ptr<FakeWindowFacade> window = std::make_shared<FakeWindowFacade>();
  std::unique_ptr<WrenloftWorkspace> workspace;
};

TEST_F(WindowSessionObserverTest, TheSavedFrameIsRestoredOnceWithinTheScreenAndTheMinimumSize) {
  struct Case {
    const char* name;
    WrenloftWindowState saved;
    WindowFrame expectedFrame;
    bool zoomed, fullScreen;
  };
  // The off-screen case works out for a screen of 1920 by 1080: the width 2500 is cut to 1920,
  // which leaves x = 0 as the only fit, and y = 3000 is pulled up to 1080 - 900 = 180. The height
  // 900 fits and stays. In the small case only the size grows, from 300 by 200 to 840 by 620, and
  // the origin is kept.
  const Case cases[] = {
      {"a frame on screen comes back as it was", {50, 60, 1200, 800}, {50, 60, 1200, 800}, false, false},
      {"a small frame is enlarged to the minimum", {50, 60, 300, 200}, {50, 60, 840, 620}, false, false},
      {"a frame off every screen moves onto the window's screen, shrunk to fit",
       {5000, 3000, 2500, 900},
       {0, 180, 1920, 900},
       false,
       false},
      {"zoomed comes back zoomed", {50, 60, 1200, 800, true, false}, {50, 60, 1200, 800}, true, false},
      {"zoomed and full screen gives full screen only", {50, 60, 1200, 800, true, true}, {50, 60, 1200, 800}, false,
       true},
  };
  for (const auto& c : cases) {
    // A new window for each case keeps the frame, zoom and full-screen flags of the last one from
    // passing as restored. The session stays the same, so saveState has to run before attach() for
    // this case's state to be found.
    window = std::make_shared<FakeWindowFacade>();
    saveState(c.saved);
    auto observer = attach();
    queue.runUntilIdle();
    EXPECT_EQ(window->currentFrame, c.expectedFrame) << c.name;
    EXPECT_EQ(window->zoomed, c.zoomed) << c.name;
    EXPECT_EQ(window->fullScreen, c.fullScreen) << c.name;
    EXPECT_TRUE(observer->didApplyRestoredWindowState()) << c.name;

    // Attaching the same window again, or another one, applies nothing a second time.
    window->requests.clear();
    // The requests made by the restore itself were just cleared, so an entry found below would
    // come from a repeated attach.
    observer->attachToWindowIfNeeded(window);
    observer->attachToWindowIfNeeded(std::make_shared<FakeWindowFacade>());
    EXPECT_TRUE(window->requests.empty()) << c.name;
  }
}

TEST_F(WindowSessionObserverTest, TheWindowOnAnotherScreenIsMovedThereElseOntoThePrimary) {
  const std::vector<WindowFrame> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // The frame touches no screen, so the window's own screen decides. Its x moves to that screen's
  // left edge, 1920, while y = 40 already fits and is kept.
  EXPECT_EQ(platform::constrainFrameToScreen({-3000, 40, 800, 600}, screens, screens[1]),
            (WindowFrame{1920, 40, 800, 600}));
  // With no screen known for the window, the first in the list is used, so x becomes 0.
  EXPECT_EQ(platform::constrainFrameToScreen({-3000, 40, 800, 600}, screens, std::nullopt),
            (WindowFrame{0, 40, 800, 600}));
  // The second screen spans x from 1920 to 3200, so a frame at 2000 is already visible there and
  // is not pulled back to the window's own screen.
  EXPECT_EQ(platform::constrainFrameToScreen({2000, 100, 800, 600}, screens, screens[0]),
            (WindowFrame{2000, 100, 800, 600}))
      << "a top edge on any screen stays";
  EXPECT_EQ(platform::constrainFrameToScreen({0, -400, 800, 600}, screens, screens[0]), (WindowFrame{0, 0, 800, 600}))
      << "a title bar above the screen comes down";
}

TEST_F(WindowSessionObserverTest, RestoreMovesAreNotRecordedLaterOnesAre) {
  saveState({50, 60, 1200, 800});
  auto observer = attach();
  EXPECT_TRUE(observer->isApplyingRestoredWindowState());
  // Stands for a move caused by the restore itself. The restore ends only when the queue runs, so
  // until then such an event must not overwrite the saved 50, 60, 1200, 800.
  window->currentFrame = {70, 70, 900, 700};
  window->send(&WindowEvents::moved);
  EXPECT_EQ(workspace->savedWindowState(sessionID())->frameX, 50) << "during the restore";

  queue.runUntilIdle();
  EXPECT_FALSE(observer->isApplyingRestoredWindowState());
  // The event carries no frame; the observer reads the window's current one. That is still the 70,
  // 70, 900, 700 set above, so running the queue ended the restore without setting the saved frame
  // again.
  window->send(&WindowEvents::resized);
  EXPECT_EQ(workspace->savedWindowState(sessionID()),
            (WrenloftWindowState{70, 70, 900, 700, false, false}));
}

TEST_F(WindowSessionObserverTest, AWindowWithoutSavedStateKeepsItsFrameAsTheFirstState) {
  window->currentFrame = {10, 20, 1000, 700};
  // No window event is sent in this test, so the state found below must have been recorded by
  // attaching.
  auto observer = attach();
  queue.runUntilIdle();
  EXPECT_EQ(window->currentFrame, (WindowFrame{10, 20, 1000, 700}));
  EXPECT_EQ(workspace->savedWindowState(sessionID()), (WrenloftWindowState{10, 20, 1000, 700, false, false}));
  // Setting the frame it just recorded would pin a window the window manager has not placed yet
  // at the corner, its title bar above the screen, instead of centred.
  EXPECT_EQ(std::count(window->requests.begin(), window->requests.end(), "setFrame"), 0);
  EXPECT_TRUE(observer->didApplyRestoredWindowState()) << "a later attach restores nothing either";
}

TEST_F(WindowSessionObserverTest, LeavingFullScreenEndsZenModeAndRecordsTheFrame) {
  auto observer = attach();
  queue.runUntilIdle();
  workspace->focusedStore()->isZenModeEnabled.set(true);
  // The frame changes before the event is sent, so finding 1111 in the saved state shows that it
  // was read when full screen ended, not when the window was attached.
  window->currentFrame = {30, 40, 1111, 777};
  window->send(&WindowEvents::exitedFullScreen);
  EXPECT_FALSE(workspace->focusedStore()->isZenModeEnabled.peek());
  EXPECT_EQ(workspace->savedWindowState(sessionID())->frameWidth, 1111);
}

TEST_F(WindowSessionObserverTest, BecomingKeyFocusesTheSession) {
  auto observer = attach();
  workspace->focusedSessionID.set(std::nullopt);
  window->send(&WindowEvents::becameKey);
  EXPECT_EQ(workspace->focusedSessionID.peek(), sessionID());
}

TEST_F(WindowSessionObserverTest, ClosingABlankOrUnsavedDocumentFollowsTheWriter) {
  struct Case {
    const char* name;
    std::u16string body;
    std::optional<std::string> answer;
    bool closes;
  };
  // An empty answer means that no question is expected, so none is prepared. A body of only spaces
  // and line breaks counts as blank.
  const Case cases[] = {
      {"a blank draft closes at once", u"  \n", std::nullopt, true},
      {"an unsaved draft asks, and cancelling keeps the window", u"Draft", "Cancel", false},
  };
  for (const auto& c : cases) {
    auto observer = attach();
    workspace->focusedStore()->commitEditorBody(c.body, false, false);
    if (c.answer) dialogs.chooseButton(*c.answer);
    EXPECT_EQ(observer->windowShouldClose(), c.closes) << c.name;
    // A prepared answer is used up by the alert that asks for it. Zero left over proves that the
    // question really was shown in the second case.
    EXPECT_EQ(dialogs.pendingAnswers(), 0u) << c.name;
  }
}

TEST_F(WindowSessionObserverTest, AFailingSaveShowsTheAlertAndKeepsWindowAndDocument) {
  platform::FailingFileSystem failing;
  // The file system must be swapped before launch() so that the new workspace is built on the one
  // that can fail.
  files = &failing;
  workspace = launch();
  const std::string book = document("Book.wrenloft");
  // The project is on disk with the body "Saved" before it is opened, so the edit below leaves the
  // session with a change to save.
  platform::writeWholeFile(book, encodeWrenloftJSON(FernwickProjectFile{
                                     .document = {platform::Uuid::random(), u"Book", u"Saved", u"", {}, {}}}));
  workspace->openDocument(book);
  workspace->focusedStore()->commitEditorBody(u"Saved and more", false, false);
  auto observer = attach();
  // The failure is armed only now, so that creating, opening and editing the project go through
  // and the save on closing is the first step to meet it.
  failing.fail(platform::FileOperation::writeAtomically, EACCES, "/Documents/");

  // The close is asked of the window, not the observer, so this also covers the path from the
  // window's close request to the save. A refused close must keep the edited text and the open
  // session.
  EXPECT_FALSE(window->requestClose());
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts()[0].message, "Could Not Save Project");
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Saved and more");
  EXPECT_EQ(workspace->openSessionIDs().size(), 1u);

  // Nothing is edited again before the second try, so the text that reaches the file is what the
  // failed save left in the store.
  failing.clearAll();
  EXPECT_TRUE(window->requestClose()) << "the save now succeeds and the window closes";
  EXPECT_EQ(platform::readWholeFile(book).find("Saved and more") != std::string::npos, true);
  // `failing` is local to this test while the workspace is a fixture member that would outlive it,
  // so the workspace is destroyed first.
  workspace.reset();
}

}  // namespace
}  // namespace wrenloft
