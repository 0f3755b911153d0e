// The root view keeps the window's look in step with the store once per turn, presents the two
// sheets from the store's flags and refreshes the browser's focus flag as the focus moves.

#include "ui/root_view.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include "persistence/workspace/workspace_fixture.h"
#include "platform/ui/testing/fake_application_updates.h"
#include "platform/ui/testing/fake_window_facade.h"
#include "store/wrenloft_store.h"
#include "ui/ui_test_application.h"

namespace wrenloft {
namespace {

// SetUp calls this for its side effect: Qt needs a QApplication before the first widget is
// constructed.
QApplication& application() { return testing::uiTestApplication(); }

// Counts how often the workspace's browser is asked about the keyboard focus.
class CountingBrowser final : public WorkspaceBrowserSession {
 public:
  // The counter belongs to the fixture and is held by reference, so it can be read while the
  // workspace owns this session.
  explicit CountingBrowser(int& focusChecks) : focusChecks_(focusChecks) {}
  void setRequestShowInApp(std::function<bool()>) override {}
  void attachHostWindow(const platform::WeakWindowHandle&) override {}
  void updateKeyboardFocus() override { ++focusChecks_; }

 private:
  int& focusChecks_;
};

// The test never sees the browser itself, since the workspace makes it through this factory. The
// reference to the fixture's counter is passed on to each session made, so their checks add up in
// one number.
class CountingBrowserFactory final : public WorkspaceBrowserSessionFactory {
 public:
  explicit CountingBrowserFactory(int& focusChecks) : focusChecks_(focusChecks) {}
  std::unique_ptr<WorkspaceBrowserSession> makeBrowserSession(platform::Defaults&) override {
    return std::make_unique<CountingBrowser>(focusChecks_);
  }

 private:
  int& focusChecks_;
};

class RootViewTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override {
    application();
    WorkspaceEnvironment env = environment();
    // The factory has to be in the environment before the workspace is constructed from it, and
    // the store is fetched only after settle() has run the work queued at launch.
    env.browserSessions = std::make_shared<CountingBrowserFactory>(focusChecks);
    workspace = std::make_unique<WrenloftWorkspace>(env, true);
    settle();
    store = workspace->focusedStore();
    ASSERT_NE(store, nullptr);
  }
  void TearDown() override {
    // The view was built on references to the store and the workspace, so it is destroyed before
    // them.
    view.reset();
    workspace.reset();
  }
  // A test passes only the services it cares about. The queue, hostsEditor and the update source
  // are overwritten here whatever the caller set, so that runOneTurn() and updates.update() drive
  // the view.
  void makeView(RootView::Services services = {}) {
    services.queue = &queue;
    services.hostsEditor = false;
    services.applicationUpdates = &updates;
    view = std::make_unique<RootView>(*store, *workspace, std::move(services));
    view->attachToWindow(window);
  }

  int focusChecks = 0;
  platform::FakeApplicationUpdates updates;
  std::shared_ptr<platform::FakeWindowFacade> window = std::make_shared<platform::FakeWindowFacade>();
  std::unique_ptr<WrenloftWorkspace> workspace;
  WrenloftStore* store = nullptr;
  std::unique_ptr<RootView> view;
};

TEST_F(RootViewTest, TheWindowLookFollowsTheStoreOnTheNextTurn) {
  makeView();
  store->isWindowReadyForDisplay.set(true);
  store->usesWindowTransparency.set(false);
  // The document is copied, changed and set back whole, so the new title reaches the store as one
  // change.
  WrenloftDocument document = store->document.peek();
  document.title = u"Harbour Lights";
  store->document.set(document);
  EXPECT_NE(window->title(), u"Harbour Lights") << "nothing is applied inside the change";
  queue.runOneTurn();
  EXPECT_EQ(window->title(), u"Harbour Lights");
  EXPECT_FALSE(window->coverShown);
  EXPECT_EQ(view->titleInputs().isReadyForDisplay, true);
}

TEST_F(RootViewTest, TheSheetsFollowTheirFlags) {
  makeView({.settingsContent = [](QWidget* parent) {
    auto* label = new QLabel("settings", parent);
    // The object name is how the test finds this label again inside the sheet's dialog.
    label->setObjectName("settingsContent");
    return label;
  }});
  // Both flags go up before a single turn, so one evaluation must present both sheets.
  store->isShowingSettings.set(true);
  store->isShowingSavedCopies.set(true);
  queue.runOneTurn();
  ASSERT_NE(view->settingsSheet()->dialog(), nullptr);
  EXPECT_NE(view->settingsSheet()->dialog()->findChild<QLabel*>("settingsContent"), nullptr)
      << "the settings sheet shows what the application made for it";
  QDialog* savedCopies = view->savedCopiesSheet()->dialog();
  ASSERT_NE(savedCopies, nullptr);
  EXPECT_EQ(savedCopies->size(), QSize(760, 520));

  // This direction runs from dialog to store: rejecting the dialog clears its own flag at once,
  // without a turn of the queue, and leaves the settings flag set.
  savedCopies->reject();
  EXPECT_FALSE(store->isShowingSavedCopies.peek()) << "closing the sheet clears the flag";
  EXPECT_TRUE(store->isShowingSettings.peek());
  // The other direction runs from store to dialog: clearing the flag takes the dialog away on the
  // next turn.
  store->isShowingSettings.set(false);
  queue.runOneTurn();
  EXPECT_EQ(view->settingsSheet()->dialog(), nullptr);
}

TEST_F(RootViewTest, EveryApplicationUpdateRefreshesTheBrowsersFocusFlag) {
  makeView();
  // The count is exact. Two updates must give 2, which also shows that launching the workspace and
  // building and attaching the view add no checks of their own.
  updates.update();
  updates.update();
  EXPECT_EQ(focusChecks, 2);
  view.reset();
  updates.update();
  EXPECT_EQ(focusChecks, 2) << "a root view taken down stops listening";
}

}  // namespace
}  // namespace wrenloft
