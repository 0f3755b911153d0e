/*
 * Turns alert and panel requests into Qt widgets, runs them modally and turns the outcome back
 * into a button index or paths. A static make function configures each widget, and the matching
 * run function executes it and reads the result. Outcomes that Qt's own getters don't report
 * travel as dynamic properties: a button carries its index in the request, and a panel closed on a
 * folder carries that folder's path, which is read before the ordinary selection. Both kinds of
 * panel share the last folder used, which changes only after an accepted choice.
 */
#include "platform/dialogs/qt/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringList>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

// Names of dynamic properties, each written in one place and read in another, so both sides must
// use the constant.
constexpr const char* kButtonIndexProperty = "wrenloftButtonIndex";
// The two folder properties are set only when a panel is closed through done() on a folder. A
// valid value therefore replaces selectedFiles() as the result.
constexpr const char* kChosenPackageProperty = "wrenloftChosenPackage";
constexpr const char* kChosenFolderProperty = "wrenloftChosenFolder";

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

QMessageBox::ButtonRole qtRole(DialogButtonRole role) {
  switch (role) {
    case DialogButtonRole::accept: return QMessageBox::AcceptRole;
    case DialogButtonRole::destructive: return QMessageBox::DestructiveRole;
    case DialogButtonRole::cancel: return QMessageBox::RejectRole;
  }
  // Reached only by a value outside the enum.
  return QMessageBox::AcceptRole;
}

QMessageBox::Icon qtIcon(AlertStyle style) {
  switch (style) {
    case AlertStyle::warning: return QMessageBox::Warning;
    case AlertStyle::informational: return QMessageBox::Information;
    case AlertStyle::critical: return QMessageBox::Critical;
  }
  return QMessageBox::Warning;
}

// Builds Qt's filter strings: a type "Markdown" with the extensions md and markdown becomes
// "Markdown (*.md *.markdown)".
QStringList nameFilters(const std::vector<FileTypeFilter>& types) {
  QStringList filters;
  for (const auto& type : types) {
    QStringList patterns;
    for (const auto& extension : type.extensions) patterns << QStringLiteral("*.") + qs(extension);
    filters << qs(type.name) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
  }
  return filters;
}

// Leaves only the items the request's delegate enables selectable; folders stay browsable.
class EnabledItemsProxy final : public QSortFilterProxyModel {
 public:
  explicit EnabledItemsProxy(std::function<bool(const std::string&)> isEnabled, QObject* parent)
      : QSortFilterProxyModel(parent), isEnabled_(std::move(isEnabled)) {}

  // Views ask for flags repeatedly, so isEnabled_ runs many times for the same item and should be
  // quick.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || !isEnabled_) return flags;
    // The index belongs to this proxy; the file system model understands only its own indexes, so
    // it is mapped before the path is read.
    const QModelIndex source = mapToSource(index);
    const std::string path = files->filePath(source).toStdString();
    // A folder the delegate rejects keeps its flags so that the writer can go through it to the
    // files inside. It can still end up selected, which is why runOpenPanel asks the delegate
    // again.
    if (!isEnabled_(path) && !files->isDir(source)) flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return flags;
  }

 private:
  std::function<bool(const std::string&)> isEnabled_;
};

// The file dialog with the checks a request asks for when the writer accepts: a typed name of
// an existing folder taken as the choice, and a validation that refuses a file and stays open.
class CheckedFileDialog final : public QFileDialog {
 public:
  CheckedFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {}

  // Both checks are set before the panel runs; at their defaults accept() behaves as QFileDialog's
  // own.
  bool choosesExistingFolderByName = false;
  std::function<std::optional<std::string>(const std::string&)> validate;

  // Runs when the writer presses the accept button or Enter. Each path either closes the panel,
  // leaves it open after a refusal, or hands over to QFileDialog.
  void accept() override {
    if (choosesExistingFolderByName && acceptMode() == AcceptSave) {
      const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      const QString typed = edit != nullptr ? edit->text() : QString();
      // An empty name would resolve to the folder being shown and choose it by accident.
      if (!typed.isEmpty()) {
        // A relative name is taken from the folder shown and an absolute one stands as typed. With
        // /srv/books shown, "../notes/" gives /srv/notes, without the trailing slash.
        const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
        if (QFileInfo(path).isDir()) {
          setProperty(kChosenFolderProperty, path);
          // Closes the panel directly, because QFileDialog::accept() would enter the folder
          // instead of returning it. The property must be set first, since exec() returns with
          // nothing else to tell this choice apart.
          done(Accepted);
          return;
        }
      }
    }
    if (validate) {
      const QStringList files = selectedFiles();
      // A folder is entered as usual; only a file is judged.
      if (!files.isEmpty() && !QFileInfo(files.front()).isDir()) {
        if (auto refusal = validate(files.front().toStdString())) {
          showRefusal(*refusal);
          // Returning without calling the base accept() is what keeps the panel open.
          return;
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  void showRefusal(const std::string& refusal) {
    // Window-modal and not waited for: the panel stays open behind it for another choice.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("wrenloftPanelRefusal"));
    box->setTextFormat(Qt::PlainText);
    // Set after the plain-text format, which is why the constructor gets an empty text.
    box->setText(qs(refusal));
    // Nothing keeps a pointer to the box, so it frees itself when closed; the panel, as its
    // parent, frees it if the panel goes first.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  }
};

}  // namespace

QtDialogs::QtDialogs(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

// Asked anew for each dialog, so a window opened or closed since construction is taken into
// account. Null gives a dialog without a parent.
QWidget* QtDialogs::parentWidget() const { return parent_ ? parent_() : nullptr; }

// The request's folder wins, then the folder of the last accepted choice in either kind of panel,
// then the home folder.
std::string QtDialogs::startDirectory(const std::string& requested) const {
  if (!requested.empty()) return requested;
  if (!lastDirectory_.empty()) return lastDirectory_;
  return QDir::homePath().toStdString();
}

std::unique_ptr<QMessageBox> QtDialogs::makeAlertBox(const AlertRequest& request, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(qtIcon(request.style));
  // Texts come from file names and error descriptions: never let Qt guess they are markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(qs(request.message));
  box->setInformativeText(qs(request.informativeText));
  // Qt creates this label when a non-empty informative text is set, so it is looked up only now
  // and may be absent. The box's own text format doesn't reach it.
  if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    informative->setTextFormat(Qt::PlainText);
  }

  std::vector<DialogButton> buttons = request.buttons;
  if (buttons.empty()) buttons.push_back({kOkTitle, DialogButtonRole::accept});
  QPushButton* defaultButton = nullptr;
  QPushButton* escapeButton = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* button = box->addButton(qs(buttons[i].title), qtRole(buttons[i].role));
    // The box arranges its buttons by role and platform, so their order there says nothing about
    // the request. The stored index is what buttonIndex returns.
    button->setProperty(kButtonIndexProperty, static_cast<qulonglong>(i));
    // The first button of a role wins. For Delete (destructive) and Cancel (cancel) there is no
    // accept button, so Cancel, index 1, becomes both the default and the escape button.
    if (buttons[i].role == DialogButtonRole::accept && defaultButton == nullptr) defaultButton = button;
    if (buttons[i].role == DialogButtonRole::cancel && escapeButton == nullptr) escapeButton = button;
  }
  // A question whose only way forward is destructive defaults to its cancel button.
  box->setDefaultButton(defaultButton != nullptr ? defaultButton : escapeButton);
  if (escapeButton != nullptr) box->setEscapeButton(escapeButton);
  return box;
}

// The pointer is only compared, never dereferenced, so null is allowed and simply matches no
// button.
size_t QtDialogs::buttonIndex(const QMessageBox& box, const void* clicked) {
  for (QAbstractButton* button : box.buttons()) {
    if (button == clicked) return static_cast<size_t>(button->property(kButtonIndexProperty).toULongLong());
  }
  return 0;
}

size_t QtDialogs::runAlert(const AlertRequest& request) {
  auto box = makeAlertBox(request, parentWidget());
  box->exec();
  const QAbstractButton* clicked = box->clickedButton();
  if (clicked == nullptr) {
    // Closed without a button (window manager): the same as the escape button.
    clicked = box->escapeButton();
  }
  // With no escape button either, the pointer is still null and the result is 0, the first button.
  return buttonIndex(*box, clicked);
}

std::unique_ptr<QFileDialog> QtDialogs::makeSavePanel(const SavePanelRequest& request, const std::string& directory,
                                                      QWidget* parent) {
  auto panel = std::make_unique<CheckedFileDialog>(parent, qs(request.title));
  panel->choosesExistingFolderByName = request.choosesExistingFolderByName;
  // The child widgets, proxy model and layout used by these panels exist only in Qt's own dialog,
  // so the native one is turned off before they are touched.
  panel->setOption(QFileDialog::DontUseNativeDialog, true);
  panel->setOption(QFileDialog::DontConfirmOverwrite, true);
  // Read-only removes the creation of folders, and with it renaming and deleting inside the panel.
  panel->setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  // After the accept mode, which sets the toolkit's own title.
  if (!request.prompt.empty()) panel->setLabelText(QFileDialog::Accept, qs(request.prompt));
  panel->setFileMode(QFileDialog::AnyFile);
  if (!request.allowedTypes.empty()) {
    panel->setNameFilters(nameFilters(request.allowedTypes));
    if (!request.allowedTypes.front().extensions.empty()) {
      // Qt adds this only to a name without a suffix: with md, "notes" becomes "notes.md" while
      // "notes.txt" stays.
      panel->setDefaultSuffix(qs(request.allowedTypes.front().extensions.front()));
    }
  }
  if (request.choosesExistingFolderByName && !request.prompt.empty()) {
    // The dialog retitles its button "Open" whenever the name is a folder's; here accepting
    // chooses that folder, so the button keeps the request's title.
    if (auto* edit = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      QFileDialog* dialog = panel.get();
      // Slots run in the order they were connected, so this one follows the dialog's own handler
      // and has the last word on the title. The prompt is captured by value because the panel can
      // outlive the request.
      QObject::connect(edit, &QLineEdit::textChanged, dialog, [dialog, prompt = qs(request.prompt)] {
        dialog->setLabelText(QFileDialog::Accept, prompt);
      });
    }
  }
  panel->setDirectory(qs(directory));
  // After setDirectory, so that a bare name refers to the folder just shown.
  panel->selectFile(qs(request.proposedName));
  return panel;
}

std::unique_ptr<QFileDialog> QtDialogs::makeOpenPanel(const OpenPanelRequest& request, const std::string& directory,
                                                      QWidget* parent) {
  auto panel = std::make_unique<CheckedFileDialog>(parent, qs(request.title));
  panel->validate = request.validate;
  panel->setOption(QFileDialog::DontUseNativeDialog, true);
  panel->setAcceptMode(QFileDialog::AcceptOpen);
  if (!request.prompt.empty()) panel->setLabelText(QFileDialog::Accept, qs(request.prompt));
  // Folder mode applies only when files are excluded; with both flags set the panel works in file
  // mode. Multiple selection counts only there.
  if (request.canChooseDirectories && !request.canChooseFiles) {
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    panel->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (!request.allowedTypes.empty()) panel->setNameFilters(nameFilters(request.allowedTypes));
  // The panel owns the proxy. Without a delegate none is installed and Qt's flags stand.
  if (request.isEnabled) panel->setProxyModel(new EnabledItemsProxy(request.isEnabled, panel.get()));
  panel->setDirectory(qs(directory));
  if (!request.message.empty()) {
    auto* message = new QLabel(qs(request.message), panel.get());
    message->setObjectName(QStringLiteral("wrenloftPanelMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
      // Added as a new last row across all columns, so none of the dialog's own widgets has to
      // move.
      grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  if (!request.packageExtensions.empty()) {
    // A package folder is a document: entering it chooses it, as a file would be chosen.
    QFileDialog* dialog = panel.get();
    QObject::connect(dialog, &QFileDialog::directoryEntered, dialog,
                     [dialog, extensions = request.packageExtensions](const QString& entered) {
                       const std::string path = entered.toStdString();
                       for (const auto& extension : extensions) {
                         // A folder matching none of the extensions is entered as usual.
                         if (!hasPathExtension(path, extension)) continue;
                         dialog->setProperty(kChosenPackageProperty, entered);
                         // QFileDialog makes done() protected, so it is called by name through the
                         // meta-object. The call is direct: the panel is already closing when the
                         // handler returns.
                         QMetaObject::invokeMethod(dialog, "done", Qt::DirectConnection, Q_ARG(int, QDialog::Accepted));
                         return;
                       }
                     });
  }
  return panel;
}

std::optional<std::string> QtDialogs::runSavePanel(const SavePanelRequest& request) {
  auto panel = makeSavePanel(request, startDirectory(request.directory), parentWidget());
  if (panel->exec() != QDialog::Accepted) return std::nullopt;
  // Checked before selectedFiles(), which doesn't reflect a choice made through done().
  if (const QVariant folder = panel->property(kChosenFolderProperty); folder.isValid()) {
    std::string path = folder.toString().toStdString();
    lastDirectory_ = deletingLastPathComponent(path);
    return path;
  }
  const QStringList files = panel->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  std::string path = files.front().toStdString();
  lastDirectory_ = deletingLastPathComponent(path);
  return path;
}

std::vector<std::string> QtDialogs::runOpenPanel(const OpenPanelRequest& request) {
  auto panel = makeOpenPanel(request, startDirectory(request.directory), parentWidget());
  if (panel->exec() != QDialog::Accepted) return {};
  if (const QVariant package = panel->property(kChosenPackageProperty); package.isValid()) {
    std::string path = package.toString().toStdString();
    lastDirectory_ = deletingLastPathComponent(path);
    return {std::move(path)};
  }
  std::vector<std::string> paths;
  for (const QString& file : panel->selectedFiles()) {
    std::string path = file.toStdString();
    // Drops what the delegate rejects, such as a folder the proxy left selectable. If nothing
    // remains, the caller sees the same empty result as for a cancelled panel and the last folder
    // is kept.
    if (request.isEnabled && !request.isEnabled(path)) continue;
    paths.push_back(std::move(path));
  }
  if (!paths.empty()) lastDirectory_ = deletingLastPathComponent(paths.front());
  return paths;
}

}  // namespace wrenloft::platform
