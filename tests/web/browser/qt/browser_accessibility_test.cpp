// What a screen reader finds in the browser pane: its bar and start page, every control named, and
// the pinned websites as list items.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <QApplication>
#include <string>
#include <vector>

#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/ui/event_monitor.h"
#include "platform/ui/icons.h"
#include "platform/ui/testing/accessibility_audit.h"
#include "web/browser/qt/web_companion_pane.h"
#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

class BrowserAccessibility : public ::testing::Test, protected testing::SessionFixture {
 protected:
  BrowserAccessibility() {
    testing::browserTestApplication();
    window.resize(420, 700);
    pane = new WebCompanionPane(
        {.session = session, .queue = &queue, .dialogs = &dialogs, .icons = &icons, .events = &events, .close = [] {}},
        &window);
    pane->resize(420, 700);
    window.show();
    settle();
  }
  QApplication& app = testing::browserTestApplication();
  platform::FakeDialogs dialogs;
  const platform::Icons icons;
  platform::EventMonitor events;
  QWidget window;
  WebCompanionPane* pane = nullptr;
};

// With no page, a reader finds every control of the bar and of the start page by name, and each
// pinned website as a list item named by its title.
TEST_F(BrowserAccessibility, TheStartPageAndTheBarNameEveryControlAndListThePins) {
  session->addPin("Notes", "https://notes.example/");
  session->addPin("Atlas & Maps", "https://atlas.example/");
  settle();
  QApplication::processEvents();  // rows added to a shown layout show on the next turn
  const platform::AccessibilityAudit audit = platform::auditAccessibility(pane);
  std::string problems;
  for (const std::string& p : audit.problems) problems += p + "\n";
  EXPECT_EQ(problems, "");
  std::vector<std::string> names;
  for (const platform::AccessibleControl& c : audit.controls) names.push_back(c.name.toStdString());
  const std::vector<std::string> expected = {"Browser Options",
                                             "Close Wrenloft Browser",
                                             "Search or enter website",
                                             "Back",
                                             "Forward",
                                             "Reload",
                                             "Open in Default Browser",
                                             "Wrenloft Browser",
                                             "Search the web",
                                             "Search Wrenloft Browser",
                                             "YouTube",
                                             "ChatGPT",
                                             "Notes",
                                             "Remove Notes",
                                             "Atlas & Maps",
                                             "Remove Atlas & Maps",
                                             "Add Pinned Link\u2026"};
  EXPECT_EQ(names, expected);
  std::vector<std::string> items;
  for (QWidget* row : pane->findChildren<QWidget*>()) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
    if (node->role() == QAccessible::ListItem) items.push_back(node->text(QAccessible::Name).toStdString());
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Notes", "Atlas & Maps"}));
}

}  // namespace
}  // namespace wrenloft
