/*
 * Tests the Qt dialogs in two ways. The make functions return a box or panel that is inspected
 * without being run, while the run and confirm calls block in a modal event loop. For those,
 * whenShown must be called first: it queues the action that plays the user's part once the dialog
 * is up. An action has to end its dialog, or the blocking call would not return.
 */
#include "platform/dialogs/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/settings_portability.h"

namespace wrenloft::platform {
namespace {

// Creates the application on first use unless one exists already. It is never deleted, and its
// arguments are static because Qt keeps references to them.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "wl_platform_dialogs_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

// Runs `act` on the modal dialog once it is showing.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> act) {
  // A zero timer fires only when an event loop runs, and the next one to run is the dialog's own,
  // so the action finds the dialog open.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no modal dialog is showing";
      // Visible dialogs are rejected so that the blocking call returns and the test fails instead
      // of hanging.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(widget); d && d->isVisible()) d->reject();
      }
      return;
    }
    act(dialog);
  });
}

// Compares the full title and gives null when no button has it.
QPushButton* buttonTitled(QMessageBox* box, const QString& title) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == title) return qobject_cast<QPushButton*>(button);
  }
  return nullptr;
}

class QtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
};

TEST_F(QtDialogsTest, AlertsShowOutsideTextLiterally) {
  // A rich text label would show this in bold and try to load the image; a plain one shows the
  // characters themselves.
  const std::string markup = "<b>x</b><img src=\"file:///etc/hostname\">";
  auto box = QtDialogs::makeAlertBox({AlertStyle::warning, markup, markup, {}}, nullptr);
  // These object names belong to Qt, not to this project, so the pointers are checked before use.
  auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  ASSERT_NE(message, nullptr);
  ASSERT_NE(informative, nullptr);
  for (QLabel* label : {message, informative}) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text().toStdString(), markup);
  }
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  // The request listed no buttons, and the box still gets one so that it can be dismissed.
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
}

TEST_F(QtDialogsTest, ButtonsKeepTheirRolesAndReportTheirIndex) {
  auto box = QtDialogs::makeAlertBox(replaceFileAlert("/tmp/x.md"), nullptr);
  QPushButton* cancel = buttonTitled(box.get(), QStringLiteral("Cancel"));
  QPushButton* replace = buttonTitled(box.get(), QStringLiteral("Replace"));
  ASSERT_TRUE(cancel && replace);
  EXPECT_EQ(box->buttonRole(cancel), QMessageBox::RejectRole);
  EXPECT_EQ(box->buttonRole(replace), QMessageBox::DestructiveRole);
  // Return presses the default button and Escape the escape button, so neither key can replace the
  // file by accident.
  EXPECT_EQ(box->defaultButton(), cancel) << "a destructive question defaults to cancelling";
  EXPECT_EQ(box->escapeButton(), cancel);

  QtDialogs dialogs;
  // The click ends the modal loop inside confirmReplacingFile, which then returns with the answer.
  whenShown<QMessageBox>([](QMessageBox* shown) { buttonTitled(shown, QStringLiteral("Replace"))->click(); });
  EXPECT_TRUE(dialogs.confirmReplacingFile("/tmp/x.md"));
  whenShown<QMessageBox>([](QMessageBox* shown) { shown->reject(); });
  EXPECT_FALSE(dialogs.confirmReplacingFile("/tmp/x.md")) << "closing the alert cancels";
}

TEST_F(QtDialogsTest, SavePanelIsNonNativeAndLeavesOverwritingToTheCaller) {
  TemporaryFolder folder;
  writeWholeFile(folder.child("Existing.md"), "old");
  const SavePanelRequest request{"Export Markdown", "Existing.md", folder.path(), {{"Markdown", {"md"}}}, true};

  auto panel = QtDialogs::makeSavePanel(request, folder.path(), nullptr);
  EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(panel->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
  // The suffix comes from the first extension of the requested type, so a name typed without one
  // gets "md".
  EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("md"));
  EXPECT_EQ(panel->nameFilters(), QStringList{QStringLiteral("Markdown (*.md)")});

  QtDialogs dialogs;
  // Invoked by name because accept is protected in QFileDialog.
  whenShown<QFileDialog>([](QFileDialog* shown) { QMetaObject::invokeMethod(shown, "accept"); });
  EXPECT_EQ(dialogs.runSavePanel(request), folder.child("Existing.md")) << "no overwrite question in the panel";
  // The panel only returns a path; the existing file is not touched.
  EXPECT_EQ(readWholeFile(folder.child("Existing.md")), "old");

  whenShown<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
  EXPECT_EQ(dialogs.runSavePanel(request), std::nullopt);
}

TEST_F(QtDialogsTest, OpenPanelShowsItsMessageAndTakesAPackageFolderAsAFile) {
  TemporaryFolder folder;
  const std::string package = folder.child("Old Draft.wrenloft");
  const std::string plainFolder = folder.child("Chapters");
  // A package is an ordinary directory on disk, and only its extension sets it apart from the
  // plain folder.
  ASSERT_EQ(::mkdir(package.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(plainFolder.c_str(), 0700), 0);
  OpenPanelRequest request;
  request.message = "Choose a <b>Markdown</b> file.";
  request.packageExtensions = {"wrenloft"};

  auto panel = QtDialogs::makeOpenPanel(request, folder.path(), nullptr);
  auto* message = panel->findChild<QLabel*>(QStringLiteral("wrenloftPanelMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("Choose a <b>Markdown</b> file."));
  EXPECT_EQ(message->textFormat(), Qt::PlainText);

  QtDialogs dialogs;
  // Emitting the signal stands in for the user entering a folder. The panel must survive the first
  // folder and close with the second as its result.
  whenShown<QFileDialog>([&](QFileDialog* shown) {
    // An ordinary folder is entered; the package folder is chosen.
    Q_EMIT shown->directoryEntered(QString::fromStdString(plainFolder));
    EXPECT_TRUE(shown->isVisible());
    Q_EMIT shown->directoryEntered(QString::fromStdString(package));
  });
  EXPECT_EQ(dialogs.runOpenPanel(request), std::vector<std::string>{package});

  // The same folder is now like any other, so the panel stays open and has to be rejected by hand.
  request.packageExtensions.clear();
  whenShown<QFileDialog>([&](QFileDialog* shown) {
    Q_EMIT shown->directoryEntered(QString::fromStdString(package));
    EXPECT_TRUE(shown->isVisible()) << "without package extensions every folder is entered";
    shown->reject();
  });
  EXPECT_TRUE(dialogs.runOpenPanel(request).empty());
}

TEST_F(QtDialogsTest, SettingsImportPanelEnablesFoldersAndTheSettingsFileOnly) {
  TemporaryFolder folder;
  const std::string config = folder.child("Any Name");
  ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
  writeWholeFile(config + "/Wrenloft Settings.json", "{}");
  writeWholeFile(folder.child("other.json"), "{}");
  const OpenPanelRequest request = portableSettingsImportPanelRequest(localFileSystem());

  auto panel = QtDialogs::makeOpenPanel(request, folder.path(), nullptr);
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Import"));
  // The enabled state is applied in the panel's proxy model, so flags are read there. The file
  // model underneath serves only to turn a path into an index.
  auto* proxy = panel->proxyModel();
  ASSERT_NE(proxy, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  ASSERT_NE(files, nullptr);
  const auto flagsOf = [&](const std::string& path) {
    return proxy->flags(proxy->mapFromSource(files->index(QString::fromStdString(path))));
  };
  EXPECT_TRUE(flagsOf(config) & Qt::ItemIsEnabled);
  EXPECT_TRUE(flagsOf(config + "/Wrenloft Settings.json") & Qt::ItemIsSelectable);
  EXPECT_FALSE(flagsOf(folder.child("other.json")) & Qt::ItemIsSelectable);

  QtDialogs dialogs;
  whenShown<QFileDialog>([&](QFileDialog* shown) {
    // The file lies one level below the panel's folder, so it is selected by its full path.
    shown->selectFile(QString::fromStdString(config + "/Wrenloft Settings.json"));
    QMetaObject::invokeMethod(shown, "accept");
  });
  const auto chosen = dialogs.runOpenPanel(request);
  ASSERT_EQ(chosen.size(), 1u);
  // The panel returns the settings file, and the import works with the folder that holds it,
  // whatever that folder is called.
  EXPECT_EQ(portableSettingsFolderURL(localFileSystem(), chosen.front()), config) << "a folder of any name";

  // The right name where no such file is: refused in the panel, which stays open.
  whenShown<QFileDialog>([&](QFileDialog* shown) {
    shown->selectFile(QString::fromStdString(folder.child("Wrenloft Settings.json")));
    QMetaObject::invokeMethod(shown, "accept");
    // The refusal can be looked up right after accept because it does not block; it is a child of
    // the panel, which stays open behind it.
    auto* refusal = shown->findChild<QMessageBox*>(QStringLiteral("wrenloftPanelRefusal"));
    EXPECT_NE(refusal, nullptr);
    if (refusal != nullptr) {
      EXPECT_EQ(refusal->text(), QStringLiteral("The Wrenloft settings file was not found in that folder."));
      EXPECT_EQ(refusal->textFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(shown->isVisible());
    // Ends the panel, and the refused name must not turn up in the result.
    shown->reject();
  });
  EXPECT_TRUE(dialogs.runOpenPanel(request).empty());
}

TEST_F(QtDialogsTest, SettingsExportPanelTakesATypedExistingFolderAsTheChoice) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkdir(folder.child("Wrenloft Config").c_str(), 0700), 0);
  SavePanelRequest request = portableSettingsExportPanelRequest();
  // The request is pointed at the temporary folder so that the typed name resolves there.
  request.directory = folder.path();
  auto panel = QtDialogs::makeSavePanel(request, folder.path(), nullptr);
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Export"));

  QtDialogs dialogs;
  whenShown<QFileDialog>([](QFileDialog* shown) {
    // Sets the text of Qt's own name field, found by its object name, as if the user had typed it.
    if (auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText("Wrenloft Config");
    QMetaObject::invokeMethod(shown, "accept");
  });
  // A folder that already exists is returned as the choice instead of being entered.
  EXPECT_EQ(dialogs.runSavePanel(request), folder.child("Wrenloft Config"));
}

}  // namespace
}  // namespace wrenloft::platform
