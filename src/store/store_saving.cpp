// The writer's save commands: what closing asks about a document, Save, Save As and the
// saved-copies sheet's two buttons.

#include <exception>
#include <string>

#include "model/document_types.h"
#include "model/project_file.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "platform/fs/sanitized_file_name.h"
#include "platform/fs/temporary_files.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Save and Save As both end in saveProject, which takes the editor's text into the store and
// passes the work to the project service. That call reports failure by throwing; the commands here
// catch it and show an alert where dialogs exist, so their own callers get no result. The closing
// question therefore judges Save As by whether documentURL has moved to a new project file. Saving
// a copy works on files alone and leaves the open document and its location as they are.
constexpr std::string_view kSaveProjectMessage = "Save this Wrenloft project?";
constexpr std::string_view kSaveProjectInformativeText =
    "This draft has not been saved as a Wrenloft project. Save it before continuing, or discard it.";
constexpr std::string_view kSaveButtonTitle = "Save...";
constexpr std::string_view kDontSaveButtonTitle = "Don\u2019t Save";
constexpr std::string_view kCouldNotSaveDocumentTitle = "Could Not Save Document";
constexpr std::string_view kCouldNotSaveCopyTitle = "Could Not Save Copy";
constexpr std::string_view kCouldNotRestoreSavedCopyTitle = "Could Not Restore Saved Copy";
constexpr std::string_view kSaveFailedLogPrefix = "Wrenloft save failed: ";
constexpr std::u16string_view kSavedCopyAsStatusPrefix = u"Saved copy as ";
constexpr std::u16string_view kSavedCopyNameSuffix = u"-saved-copy";
constexpr std::string_view kHistoryFolderName = "History";
constexpr std::string_view kOverrideHistoryFolderName = "Wrenloft History";

platform::FileTypeFilter projectTypeFilter() {
  const DeclaredDocumentType& type = wrenloftProject();
  return platform::FileTypeFilter{type.description, type.extensions};
}

// The chosen path with its last extension replaced by the project extension.
std::string projectPathFor(const std::string& chosen) {
  // Callers apply this before checking whether the file exists, so the check looks at the path
  // that will really be written.
  return platform::appendingPathExtension(platform::deletingPathExtension(chosen), kProjectFileExtension);
}

// The suffix is added after the title is sanitized, so it reaches the name unchanged: a title
// "Draft" with "-saved-copy" gives "Draft-saved-copy" plus the project extension.
std::string proposedProjectName(std::u16string_view title, std::u16string_view suffix = {}) {
  return platform::utf16ToUtf8(platform::sanitizedFileName(title) + std::u16string(suffix)) + "." +
         std::string(kProjectFileExtension);
}

// A name for the copy on its way in, beside the destination, that our sweeps know as ours.
std::string temporaryPathBeside(const std::string& destination) {
  // The first 12 hex digits of a random UUID, without dashes and in lower case: "3F2A9C10-7B4E-…"
  // gives "3f2a9c107b4e".
  std::string suffix;
  for (char c : platform::Uuid::random().text()) {
    if (c == '-') continue;
    suffix += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (suffix.size() == 12) break;
  }
  // Staying in the destination's own folder lets the final move be a rename there instead of a
  // second copy across volumes.
  return platform::appendingPathComponent(
      platform::deletingLastPathComponent(destination),
      platform::atomicWriteTemporaryName(platform::lastPathComponent(destination), suffix));
}

}  // namespace

// The editor's text is taken first, so the answer rests on what the window shows. A blank body
// asks for nothing, and a document without a project file needs the prompt.
ProjectCloseAction WrenloftStore::needsSaveProjectPrompt() {
  takeEditorText();
  if (!isEditorBodyNonBlank()) return ProjectCloseAction::none;
  const auto& url = documentURL.peek();
  if (!url || !isProjectFilePath(*url)) return ProjectCloseAction::promptToSave;
  // The body is known to be non-blank here, so a project file that cannot be read or decoded
  // counts as different and is written again.
  return differsFromSavedProjectFile() ? ProjectCloseAction::saveProjectFile : ProjectCloseAction::none;
}

// Returns true when closing may go on: after a completed save, or after the writer chose to
// discard. Without dialogs nobody can be asked, and the answer is false.
bool WrenloftStore::confirmSaveProjectBeforeClosing() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return false;
  platform::AlertRequest request;
  request.style = platform::AlertStyle::warning;
  request.message = std::string(kSaveProjectMessage);
  request.informativeText = std::string(kSaveProjectInformativeText);
  request.buttons = {{std::string(kSaveButtonTitle), platform::DialogButtonRole::accept},
                     {std::string(kDontSaveButtonTitle), platform::DialogButtonRole::destructive},
                     {platform::Dialogs::kCancelTitle, platform::DialogButtonRole::cancel}};
  // The result is the button's position in the list above, so the order of the buttons and these
  // cases must change together. Cancel, at position 2, falls to the default.
  switch (dialogs->runAlert(request)) {
    case 0: {
      // A copy, not a reference: Save As changes documentURL, and a reference would show the new
      // value on both sides of the comparison below.
      const auto before = documentURL.peek();
      saveDocumentAs();
      const auto& after = documentURL.peek();
      // Save As returns nothing, so a cancelled panel, a declined replacement or a failed save
      // shows only as an unchanged location, and the window stays open.
      return after && after != before && isProjectFilePath(*after);
    }
    case 1:
      shouldDiscardLocalRecoveryOnClose.set(true);
      discardLocalRecovery();
      return true;
    default:
      return false;
  }
}

void WrenloftStore::saveDocumentAs() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  platform::SavePanelRequest request;
  request.proposedName = proposedProjectName(displayTitle());
  request.allowedTypes = {projectTypeFilter()};
  request.canCreateDirectories = true;
  // Beside the file the document came from, when it came from one; else the last folder used.
  if (const auto& url = documentURL.peek()) request.directory = platform::deletingLastPathComponent(*url);
  const auto chosen = dialogs->runSavePanel(request);
  if (!chosen) return;

  const std::string target = projectPathFor(*chosen);
  // The panel asked about the name the writer typed; the file written may be another one.
  const auto& current = documentURL.peek();
  // Both paths are standardized, so two spellings of one location count as the same file. Saving
  // onto the document's own file needs no second question.
  const bool isCurrentFile = current && platform::standardizedPath(*current) == platform::standardizedPath(target);
  // If the writer types "Essay.txt", the target is "Essay" with the project extension, which may
  // already exist.
  if (!isCurrentFile && fileSystem().exists(target) && !dialogs->confirmReplacingFile(target)) return;
  try {
    saveProject(target);
  } catch (const std::exception& error) {
    platform::log::failure(kSaveFailedLogPrefix, error);
    dialogs->showAlert(std::string(kCouldNotSaveDocumentTitle), error.what());
  }
}

void WrenloftStore::saveDocument() {
  // Held as a copy, so the path given to saveProject stays valid even if documentURL is set during
  // the save.
  const auto url = documentURL.peek();
  // Save never writes into a Markdown or text file, nor into an older package.
  if (!url || !isProjectFilePath(*url)) {
    saveDocumentAs();
    return;
  }
  try {
    saveProject(*url);
  } catch (const std::exception& error) {
    platform::log::failure(kSaveFailedLogPrefix, error);
    if (environment_.dialogs) environment_.dialogs->showAlert(std::string(kCouldNotSaveDocumentTitle), error.what());
  }
}

void WrenloftStore::saveCopyAs(const FernwickSavedCopySummary& summary) {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  platform::SavePanelRequest request;
  request.proposedName = proposedProjectName(summary.title, kSavedCopyNameSuffix);
  request.allowedTypes = {projectTypeFilter()};
  request.canCreateDirectories = true;
  const auto chosen = dialogs->runSavePanel(request);
  if (!chosen) return;

  const std::string destination = projectPathFor(*chosen);
  if (fileSystem().exists(destination) && !dialogs->confirmReplacingFile(destination)) return;

  // The copy lands beside the destination first, so a copy that fails half-way leaves the old
  // destination as it was; only a complete copy takes its place.
  const std::string temporary = temporaryPathBeside(destination);
  try {
    fileSystem().copy(summary.url, temporary);
    // A file cannot be renamed over a folder, so a folder at the destination has to go first. By
    // now the writer has agreed to the replacement and the copy is complete.
    if (fileSystem().kind(destination) == platform::FileKind::directory) fileSystem().remove(destination);
    fileSystem().move(temporary, destination);
  } catch (const std::exception& error) {
    // Cleaning up must not hide the first error: a failure here is swallowed, and the writer is
    // told why the copy or move failed. The temporary file may not exist if the copy failed early.
    try {
      if (fileSystem().exists(temporary)) fileSystem().remove(temporary);
    } catch (const std::exception&) {
    }
    platform::log::failure(kSaveFailedLogPrefix, error);
    dialogs->showAlert(std::string(kCouldNotSaveCopyTitle), error.what());
    return;
  }
  statusMessage.set(std::u16string(kSavedCopyAsStatusPrefix) +
                    platform::utf8ToUtf16Lossy(platform::lastPathComponent(destination)) + u".");
}

// The sheet closes only after a successful restore; after a failure it stays open behind the
// alert, so another copy can be tried.
void WrenloftStore::restoreSavedCopyFromSheet(const FernwickSavedCopySummary& summary) {
  try {
    restoreSavedCopy(summary);
  } catch (const std::exception& error) {
    if (environment_.dialogs) {
      environment_.dialogs->showAlert(std::string(kCouldNotRestoreSavedCopyTitle), error.what());
    }
    return;
  }
  isShowingSavedCopies.set(false);
}

// Only builds the path and creates nothing. An empty override counts as none. An override of
// "/Volumes/Work" gives "/Volumes/Work/Wrenloft History"; otherwise the folder is "History" inside
// the support directory.
std::string WrenloftStore::historyFolderURL() const {
  const auto& overridePath = snapshotLocationOverridePath.peek();
  if (overridePath && !overridePath->empty()) {
    return platform::appendingPathComponent(*overridePath, kOverrideHistoryFolderName);
  }
  return platform::appendingPathComponent(environment_.supportDirectory, kHistoryFolderName);
}

}  // namespace wrenloft
