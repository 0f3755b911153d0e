// The Web Browser settings page over a session of fakes, offscreen.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/core/testing/manual_executor.h"
#include "platform/desktop/testing/fake_desktop.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/browser/qt/web_browser_settings_section.h"
#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

// Runs the Web Browser settings section over fakes and checks that its controls, the session and
// the dialogs agree. `show` builds the section on the current `session` and drains `queue`; the
// tests then find controls by object name, work them, and read the session, the labels or the
// recorded alerts. Results of a clear arrive later, so a test runs `queue` or calls `settle`
// before it looks. `useHistoryFile` replaces the session and therefore has to come before `show`.
class BrowserSettings : public ::testing::Test, protected testing::SessionFixture {
 protected:
  BrowserSettings() {
    testing::browserTestApplication();
    coordinator = WebBlockingCoordinator::make(WebBlockingCoordinatorServices{
        defaults, queue, mainExecutor, storeActor, platform::localFileSystem(), wallClock, extensions,
        [] { return true; }, nullptr, nullptr, nullptr, nullptr});
  }

  // A session whose History.json holds `historyFile`.
  void useHistoryFile(const std::string& historyFile) {
    // Written before the session is made, because `makeHistory` points the new history at this
    // path.
    platform::writeWholeFile(folder.child("History.json"), historyFile);
    WebCompanionSession::Environment environment;
    environment.defaults = &defaults;
    environment.mainQueue = &queue;
    environment.engine = &engine;
    // The session takes ownership of the profile. `profile` only points at it, so that a test can
    // answer a clear through `pendingClear`, and it is valid no longer than its owner.
    environment.makeProfile = [this] {
      auto made = std::make_unique<platform::FakeWebProfile>();
      profile = made.get();
      return made;
    };
    // The writer does nothing, so whatever the history hands it does not reach the disk.
    environment.makeHistory = [this] {
      return WebBrowserHistory::create({.fileURL = folder.child("History.json"),
                                        .writer = [](const auto&, const auto&) {},
                                        .mainQueue = &queue,
                                        .queue = &writes});
    };
    session = WebCompanionSession::create(std::move(environment), blocking);
  }

  void show() {
    section = std::make_unique<WebBrowserSettingsSection>(
        WebBrowserSettingsSection::Services{session, coordinator, &queue, &dialogs, &desktop, &wallClock});
    section->show();
    queue.runUntilIdle();
  }

  template <class Widget>
  Widget* named(const char* name) const {
    return section->findChild<Widget*>(name);
  }
  // Asks whether the widget would be visible if the section were, so the state of anything above
  // the section does not matter.
  bool shown(QWidget* widget) const { return widget->isVisibleTo(section.get()); }

  platform::TemporaryFolder folder;
  platform::MainExecutor mainExecutor{queue};
  platform::ManualExecutor storeSteps;
  platform::SerialExecutor storeActor{storeSteps};
  platform::ScriptedWebExtensionSupport extensions{false};
  platform::FakeDialogs dialogs;
  platform::FakeDesktop desktop;
  std::shared_ptr<WebBlockingCoordinator> coordinator;
  // Declared last so that it is destroyed first, while the dialogs, the desktop and the clock it
  // points to still exist.
  std::unique_ptr<WebBrowserSettingsSection> section;
};

TEST_F(BrowserSettings, OpensOnThePastHourAndAsksWithThePeriodInItsTitle) {
  show();
  EXPECT_EQ(named<QComboBox>("web.settings.historyPeriod")->currentText(), "Past hour");
  EXPECT_TRUE(session->isEditingBrowserSettings());
  EXPECT_TRUE(session->hasKeyboardFocus());
  named<QComboBox>("web.settings.historyPeriod")->setCurrentIndex(3);
  // The answer has to be in place before the click, because the alert is asked and answered within
  // it.
  dialogs.chooseButton("Cancel");
  named<QPushButton>("web.settings.clearHistory")->click();
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts().back().message, "Clear browsing history: all time?");
  EXPECT_FALSE(session->isClearingHistory());

  section->hide();
  EXPECT_FALSE(session->isEditingBrowserSettings());
  EXPECT_FALSE(session->hasKeyboardFocus());
}

TEST_F(BrowserSettings, ClearingDisablesEverySettingTheBlockingOnesIncluded) {
  show();
  dialogs.chooseButton("Clear Cookies and Website Data");
  named<QPushButton>("web.settings.clearCookies")->click();
  // The fake profile leaves the clear unfinished until `pendingClear` is called, so the disabled
  // state can be checked in between.
  queue.runUntilIdle();
  EXPECT_TRUE(session->isClearingData());
  for (const char* name : {"web.settings.searchEngine", "web.settings.identity", "web.settings.historyPeriod",
                           "web.settings.clearHistory", "web.settings.clearCookies", "web.blocking.enabled"}) {
    QWidget* control = named<QWidget>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->isEnabled()) << name;
  }
  profile->pendingClear(true);
  queue.runUntilIdle();
  EXPECT_TRUE(named<QWidget>("web.blocking.enabled")->isEnabled());
  EXPECT_EQ(named<QLabel>("web.settings.notice")->text().toStdString(), WebCompanionSession::kDataCleared);
}

TEST_F(BrowserSettings, AnUnreadableHistoryShowsInRedUntilAllTimeIsCleared) {
  useHistoryFile("{not json");
  show();
  QLabel* error = named<QLabel>("web.settings.historyError");
  EXPECT_TRUE(shown(error));
  EXPECT_EQ(error->text().toStdString(), WebBrowserHistory::kUnreadableMessage);

  // The period is still the past hour here. That clear fails on an unreadable file, so the red
  // text stays and the notice reports the failure.
  dialogs.chooseButton("Clear History");
  named<QPushButton>("web.settings.clearHistory")->click();
  settle();
  EXPECT_TRUE(shown(error)) << "the past hour cannot reset it";
  EXPECT_EQ(named<QLabel>("web.settings.notice")->text().toStdString(), WebCompanionSession::kHistoryClearFailed);

  // Index 3 is all time, the one period that gets past the unreadable file in this test.
  named<QComboBox>("web.settings.historyPeriod")->setCurrentIndex(3);
  dialogs.chooseButton("Clear History");
  named<QPushButton>("web.settings.clearHistory")->click();
  settle();
  EXPECT_FALSE(shown(error));
  EXPECT_EQ(named<QLabel>("web.settings.notice")->text(), "History cleared: all time. Cookies were kept.");
}

TEST_F(BrowserSettings, ChoicesGoToTheSessionWithoutTouchingTheOpenPage) {
  platform::FakeWebView& view = open("https://page.example/");
  show();
  named<QComboBox>("web.settings.searchEngine")->setCurrentIndex(3);
  // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the user, so
  // the test emits it.
  emit named<QComboBox>("web.settings.searchEngine")->activated(3);
  named<QComboBox>("web.settings.identity")->setCurrentIndex(1);
  emit named<QComboBox>("web.settings.identity")->activated(1);
  EXPECT_EQ(session->searchEngine(), WebSearchEngine::brave);
  EXPECT_EQ(session->browserIdentity(), WebBrowserIdentity::safari);
  EXPECT_EQ(defaults.string(WebCompanionSession::kSearchEngineKey), std::optional<std::string>("brave"));
  // The single load comes from `open`; choosing another engine or identity adds neither a load nor
  // a reload.
  EXPECT_EQ(view.loads.size(), 1u);
  EXPECT_EQ(view.reloads, 0);
  EXPECT_TRUE(blocking->prepares.empty()) << "no new request";
}

}  // namespace
}  // namespace wrenloft
