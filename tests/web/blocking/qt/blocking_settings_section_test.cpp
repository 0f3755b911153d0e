/*
 * Operates the blocking settings widget as a user would and checks what reaches the coordinator,
 * the stored configuration and the session. The section is built on a fake session that wraps a
 * coordinator from the harness, with fake dialogs and a fake desktop beside it. Toggles and domain
 * edits are read back from the coordinator, while an apply is only recorded by the session. Dialog
 * answers must be queued before the click that asks for them.
 */
#include "web/blocking/qt/blocking_settings_section.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/core/executor.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/desktop/testing/fake_desktop.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/file_system.h"
#include "platform/settings/memory_defaults.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/coordinator_harness.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/blocking_session.h"

namespace wrenloft {
namespace {

// Static because QApplication holds on to argc and argv by reference, and only one instance may
// exist however many fixtures are made.
QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_web_blocking_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// The browser session as the section sees it: the coordinator, the clearing flags, applies recorded.
struct FakeSession final : WebBlockingSession {
  // Must be set before the section is built, since blocking() dereferences it without a check.
  std::shared_ptr<WebBlockingCoordinator> coordinator;
  bool clearingData = false;
  // One entry per call, holding its rollback flag: false for a plain apply, true for a rollback.
  std::vector<bool> applies;
  WebBlockingCoordinator& blocking() override { return *coordinator; }
  void applyBlockingAndReload(bool rollback) override { applies.push_back(rollback); }
  bool isClearingData() const override { return clearingData; }
  bool isClearingHistory() const override { return false; }
};

class SettingsSection : public ::testing::Test, protected testing::CoordinatorHarness {
 protected:
  // The order matters: widgets need the application, and the section is given a session whose
  // coordinator is already in place.
  SettingsSection() {
    application();
    session.coordinator = makeCoordinator([] { return true; });
    section = std::make_unique<WebBlockingSettingsSection>(session, dialogs, desktop);
  }

  // Searches all descendants by object name and type. It gives null when nothing matches, and the
  // tests dereference the result directly, so the names here must match those set by the section.
  template <class Widget>
  Widget* named(const char* name) const {
    return section->findChild<Widget*>(name);
  }
  // Finds buttons by their exact caption; the first match wins, and null means there is none.
  QPushButton* button(const QString& text) const {
    for (auto* candidate : section->findChildren<QPushButton*>()) {
      if (candidate->text() == text) return candidate;
    }
    return nullptr;
  }
  // Returns the stored bytes as text, or an empty string when nothing has been stored under the
  // key.
  std::string storedConfiguration() const {
    const auto data = defaults.data(kWebBlockingConfigurationKey);
    return data ? std::string(data->begin(), data->end()) : std::string();
  }

  platform::FakeDialogs dialogs;
  platform::FakeDesktop desktop;
  FakeSession session;
  // Declared last so that it is destroyed before the session and the fakes it was built with.
  std::unique_ptr<WebBlockingSettingsSection> section;
};

TEST_F(SettingsSection, BeforeAnyWebsiteTheEnginePreparesOnFirstUseAndApplyIsOffered) {
  EXPECT_EQ(named<QLabel>("web.blocking.engine")->text(), "Engine: Prepares on first website");
  EXPECT_EQ(named<QLabel>("web.blocking.status")->text(), "Filters will prepare when you open a website.");
  EXPECT_TRUE(named<QPushButton>("web.blocking.apply")->isEnabled());
  EXPECT_FALSE(named<QPushButton>("web.blocking.rollback")->isEnabled());

  // The apply confirmation, once cancelled and once confirmed.
  dialogs.chooseButton("Cancel");
  named<QPushButton>("web.blocking.apply")->click();
  dialogs.chooseButton("Apply and Reload");
  named<QPushButton>("web.blocking.apply")->click();
  // Two clicks but a single entry: the cancelled dialog never reached the session, and the
  // confirmed one asked for an apply without rollback.
  EXPECT_EQ(session.applies, std::vector<bool>{false});
  EXPECT_EQ(dialogs.alerts().back().message, "Apply filters and reload browser pages?");
}

TEST_F(SettingsSection, TheDescriptionNamesTheEngineTheBrowserCanRunAndTheListsHaveHeadings) {
  // Matches the whole label text and returns null otherwise, so it can prove absence as well as
  // presence. It captures by reference and thus searches the new section once `section` is
  // replaced below.
  auto shows = [&](const QString& text) -> QLabel* {
    for (auto* label : section->findChildren<QLabel*>()) {
      if (label->text() == text) return label;
    }
    return nullptr;
  };
  const QString compatible = QStringLiteral(
      "Wrenloft on Linux uses compatible blocking: maintained ad/tracker domains, YouTube scripts and supported "
      "cosmetic rules. It has less coverage than full uBO Lite, which needs web extensions.");
  const QString full = QStringLiteral(
      "uBO Lite blocks ads and trackers using its maintained filters. Updates download in the background and wait for "
      "Apply and Reload.");
  EXPECT_NE(shows(compatible), nullptr);
  EXPECT_EQ(shows(full), nullptr);
  for (const char* title : {"Website Exceptions", "Additional Blocked Domains"}) {
    // Stops the test on a missing heading, because the next line dereferences the label.
    ASSERT_NE(shows(QString::fromLatin1(title)), nullptr) << title;
    EXPECT_EQ(shows(QString::fromLatin1(title))->font().weight(), QFont::Medium) << title;
  }
  extensions.setSupported(true);
  // A new section is built after support is switched on, so this checks the description chosen at
  // construction. The old section is destroyed only once the new one exists.
  section = std::make_unique<WebBlockingSettingsSection>(session, dialogs, desktop);
  EXPECT_NE(shows(full), nullptr);
  EXPECT_EQ(shows(compatible), nullptr);
}

TEST_F(SettingsSection, TheTogglesRewriteTheStoredConfiguration) {
  named<QCheckBox>("web.blocking.enabled")->click();
  EXPECT_FALSE(session.coordinator->configuration().isEnabled);
  // Compares the full text, which also pins the key order and shows that the first click left
  // automaticUpdates at true.
  EXPECT_EQ(storedConfiguration(),
            R"({"automaticUpdates":true,"blockedDomains":[],"isEnabled":false,"siteExceptions":[]})");
  named<QCheckBox>("web.blocking.automaticUpdates")->click();
  EXPECT_FALSE(session.coordinator->configuration().automaticUpdates);
  EXPECT_NE(storedConfiguration().find(R"("automaticUpdates":false)"), std::string::npos);
}

// Covers both outcomes for one field. Refused text stays for correction and nothing is stored; an
// accepted domain empties the field, clears the hint and is kept in lower case, so "Ads.Example"
// becomes "ads.example".
TEST_F(SettingsSection, ARefusedDomainShowsTheHintAndKeepsTheText) {
  auto* field = named<QLineEdit>("web.blocking.host");
  field->setText("example.com/path");
  button("Block Domain")->click();
  EXPECT_EQ(field->text(), "example.com/path");
  EXPECT_EQ(section->hostError(),
            "Enter a domain such as example.com, without a path, port or filter expression.");
  EXPECT_TRUE(session.coordinator->configuration().blockedDomains.empty());

  field->setText("Ads.Example");
  button("Block Domain")->click();
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(section->hostError().isEmpty());
  EXPECT_EQ(session.coordinator->configuration().blockedDomains, std::vector<std::string>{"ads.example"});
  QToolButton* remove = nullptr;
  for (auto* candidate : section->findChildren<QToolButton*>()) {
    // The remove button is recognised by its accessible name, which carries the domain as stored
    // rather than as typed.
    if (candidate->accessibleName() == "Remove ads.example") remove = candidate;
  }
  ASSERT_NE(remove, nullptr);
  remove->click();
  // Lets work queued by the click run before the configuration is read. `remove` isn't touched
  // again, as its row may be gone by then.
  QApplication::processEvents();
  EXPECT_TRUE(session.coordinator->configuration().blockedDomains.empty());
}

TEST_F(SettingsSection, EverythingIsDisabledWhileWebsiteDataIsCleared) {
  session.clearingData = true;
  // The fake session announces no change of its flag, so the section has to be told to read it
  // again.
  section->refresh();
  for (auto* control : section->findChildren<QWidget*>()) {
    // Only push buttons, check boxes and line edits are held to this; labels, tool buttons and
    // plain containers are passed over.
    if (qobject_cast<QPushButton*>(control) || qobject_cast<QCheckBox*>(control) || qobject_cast<QLineEdit*>(control)) {
      EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace wrenloft
