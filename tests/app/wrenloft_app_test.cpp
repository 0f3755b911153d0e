// The application's launch and quit paths on doubles: documents queued before the window is
// shown, the quit reply, phase reactions and the will-terminate order.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/appearance_preference.h"
#include "app/wrenloft_app.h"
#include "persistence/workspace/workspace_fixture.h"
#include "store/store_keys.h"

namespace wrenloft {
namespace {

// The apostrophe is U+2019. The text is handed to chooseButton as the answer to the save question,
// so a plain ASCII apostrophe would make it a different title.
constexpr const char* kDontSave = "Don\u2019t Save";

// Counts the draft-syncing checks the application asks for.
class CountingProjectSync final : public StoreProjectSync {
 public:
  void checkHandoffSidecar(WrenloftStore&) override { ++checks; }
  int checks = 0;
};

// Each test makes its own application over the fixture's doubles and triggers the delegate and
// lifecycle calls by hand. What happened is then read from the fixture's dialogs and files and
// from the counters below.
class WrenloftAppTest : public testing::WorkspaceFixture {
 protected:
  // The application gets a factory, not a workspace, so workspacesMade shows when one is really
  // built. The factory captures the fixture and calls environmentForApp() only when it runs, so
  // settings changed before that moment still count.
  std::unique_ptr<WrenloftApp> makeApp(WrenloftApp::Hooks hooks = {}) {
    return std::make_unique<WrenloftApp>(
        [this] {
          auto workspace = std::make_unique<WrenloftWorkspace>(environmentForApp(), true);
          ++workspacesMade;
          return workspace;
        },
        nullptr, std::move(hooks));
  }
  // Starts from the fixture's environment and replaces the appearance callback with one that
  // records each mode. The project sync is replaced only when a test has set one.
  WorkspaceEnvironment environmentForApp() {
    WorkspaceEnvironment e = environment();
    e.store.applyAppearance = [this](AppAppearanceMode mode) { appliedAppearances.push_back(mode); };
    if (projectSync) e.store.projectSync = projectSync;
    return e;
  }
  std::string textFile(const std::string& name, const std::string& text) {
    platform::writeWholeFile(document(name), text);
    return document(name);
  }
  std::optional<std::string> focusedURL(WrenloftApp& app) { return app.focusedStore()->documentURL.peek(); }

  int workspacesMade = 0;
  std::vector<AppAppearanceMode> appliedAppearances;
  // Null unless a test sets it. It has to be set before the workspace is first read, because
  // environmentForApp() looks at it while the workspace is being made.
  std::shared_ptr<CountingProjectSync> projectSync;
};

TEST_F(WrenloftAppTest, DocumentsBeforeTheWindowWaitInOrderAndLaterOnesOpenAtOnce) {
  auto app = makeApp();
  const std::string first = textFile("first.md", "First");
  const std::string second = textFile("second.md", "Second");
  app->appDelegate().openURLs({first, second});
  EXPECT_EQ(app->appDelegate().pendingOpenURLs(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(workspacesMade, 0) << "the application makes no workspace before it is read";

  app->appDelegate().drainPendingOpenURLs();
  EXPECT_EQ(app->appDelegate().pendingOpenURLs().size(), 2u) << "draining before a workspace changes nothing";

  // Replacing a Markdown file's session asks to save it as a project first.
  dialogs.chooseButton(kDontSave);
  // Reading focusedStore() for the argument is what makes the workspace, before contentAppeared()
  // runs. The two queued documents are opened from here, and settle() lets that work finish before
  // the checks.
  app->contentAppeared(*app->focusedStore());
  settle();
  EXPECT_TRUE(app->appDelegate().pendingOpenURLs().empty());
  EXPECT_EQ(focusedURL(*app), second) << "opened in the order received";
  EXPECT_EQ(workspacesMade, 1);

  const std::string third = textFile("third.md", "Third");
  // The answer is queued first because the question comes up while the document is being opened.
  dialogs.chooseButton(kDontSave);
  app->appDelegate().openURLs({third});
  settle();
  EXPECT_TRUE(app->appDelegate().pendingOpenURLs().empty());
  EXPECT_EQ(focusedURL(*app), third) << "a document while the window is shown opens at once";

  app->appDelegate().drainPendingOpenURLs();
  EXPECT_EQ(focusedURL(*app), third) << "an empty drain does nothing";
  EXPECT_EQ(dialogs.pendingAnswers(), 0u);
  // Three documents give two questions: first.md takes the place of the starting session without
  // one, second.md then replaces first.md, and third.md replaces second.md.
  EXPECT_EQ(dialogs.alerts().size(), 2u) << "one question per replaced file, no other alert";
}

// The block without a workspace has to come first: workspacesMade is shared by both blocks, and
// the second one raises it.
TEST_F(WrenloftAppTest, QuitRequests) {
  {
    auto app = makeApp();
    EXPECT_TRUE(app->appDelegate().applicationShouldTerminate()) << "no workspace: quit at once";
    app->willTerminate();
    EXPECT_EQ(workspacesMade, 0);
    EXPECT_FALSE(platform::localFileSystem().exists(indexFile())) << "nothing saved";
  }
  {
    auto app = makeApp();
    app->contentAppeared(*app->focusedStore());
    // The unsaved text gives the application a reason to ask before quitting, and the question
    // takes the queued "Cancel".
    app->focusedStore()->commitEditorBody(u"An unsaved draft", false, false);
    dialogs.chooseButton("Cancel");
    EXPECT_FALSE(app->appDelegate().applicationShouldTerminate()) << "cancelling the save prompt keeps running";
    EXPECT_FALSE(app->workspace().isTerminating.peek());
    EXPECT_EQ(app->focusedStore()->currentEditorBody(), u"An unsaved draft");
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
  }
}

TEST_F(WrenloftAppTest, WillTerminateFlushesHistoryMarksTerminatingThenPersists) {
  std::vector<std::string> steps;
  // The timeout is cut to a whole number for the step text, so "flush 2" stands for any value from
  // 2 up to, but not including, 3.
  auto app = makeApp({.flushBrowserHistory = [&](double timeout) {
    steps.push_back("flush " + std::to_string(int(timeout)));
  }});
  WrenloftStore& store = *app->focusedStore();
  app->contentAppeared(store);
  const std::string autosave = sessionFile(store.sessionID(), "autosave.json");
  store.commitEditorBody(u"Typed before quitting", false, false);
  // The observer looks for the autosave file at the moment the flag changes. Saving too early
  // would therefore be recorded as "terminating after save" and fail the comparison below. Other
  // observed changes are filtered out so that they add no steps.
  auto watch = app->workspace().registrar().observeChanges([&](platform::ObservationPhase phase, auto id) {
    if (phase == platform::ObservationPhase::didChange && id == app->workspace().isTerminating.id()) {
      steps.push_back(platform::localFileSystem().exists(autosave) ? "terminating after save" : "terminating");
    }
  });
  app->willTerminate();
  settle();
  EXPECT_EQ(steps, (std::vector<std::string>{"flush 2", "terminating"}));
  EXPECT_TRUE(platform::localFileSystem().exists(autosave)) << "persisted after the flag was set";
}

TEST_F(WrenloftAppTest, PhaseChangesSaveOnLeavingAndCheckTheSidecarOnReturning) {
  projectSync = std::make_shared<CountingProjectSync>();
  int blockingChecks = 0;
  auto app = makeApp({.checkBlockingUpdates = [&] { ++blockingChecks; }});
  WrenloftStore& store = *app->focusedStore();
  app->contentAppeared(store);
  store.commitEditorBody(u"Text", false, false);
  const std::string autosave = sessionFile(store.sessionID(), "autosave.json");

  struct Step {
    ScenePhase phase;
    bool saved;
    // Both counts are running totals since the test began, not the number of checks made in one
    // step.
    int sidecarChecks, blockingChecks;
  };
  const Step steps[] = {
      {ScenePhase::active, false, 0, 0},  // the phase at launch: no reaction
      {ScenePhase::inactive, true, 0, 0},
      {ScenePhase::background, true, 0, 0},
      {ScenePhase::active, false, 1, 1},
  };
  int index = 0;
  for (const auto& step : steps) {
    ::unlink(autosave.c_str());
    // The autosave file was deleted just before this call, so finding it after settle() means this
    // very step wrote it. That is how the background step proves a save of its own after the
    // inactive one.
    app->scenePhaseChanged(step.phase);
    settle();
    EXPECT_EQ(platform::localFileSystem().exists(autosave), step.saved) << "step " << index;
    EXPECT_EQ(projectSync->checks, step.sidecarChecks) << "step " << index;
    EXPECT_EQ(blockingChecks, step.blockingChecks) << "step " << index;
    ++index;
  }
}

TEST_F(WrenloftAppTest, TheStoredAppearanceIsAppliedWhenTheWindowAppearsNeverWhileLoading) {
  // Stored before the application exists, so that the value is already there when the settings are
  // loaded.
  defaults.setString(store_keys::kAppearanceMode, "dark");
  auto app = makeApp();
  WrenloftStore& store = *app->focusedStore();
  EXPECT_TRUE(appliedAppearances.empty()) << "loading the settings applies nothing";
  app->contentAppeared(store);
  // Comparing the whole list also proves that the mode was applied once and not repeated.
  EXPECT_EQ(appliedAppearances, std::vector<AppAppearanceMode>{AppAppearanceMode::dark});

  const struct {
    AppAppearanceMode mode;
    platform::AppearancePreference preference;
  } mapping[] = {{AppAppearanceMode::system, platform::AppearancePreference::system},
                 {AppAppearanceMode::light, platform::AppearancePreference::light},
                 {AppAppearanceMode::dark, platform::AppearancePreference::dark}};
  for (const auto& m : mapping) EXPECT_EQ(appearancePreference(m.mode), m.preference);
}

}  // namespace
}  // namespace wrenloft
