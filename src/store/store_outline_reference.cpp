// The outline reference: a second document, Markdown, text or PDF, shown read-only on the left
// beside the editor, and saved with the session so it comes back after a restart.

#include <exception>
#include <string>

#include "model/document_types.h"
#include "model/session_state_files.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Opening from the panel and restoring at launch share one loader, which returns a complete
// reference or throws, so a half-read file never reaches the store's properties. The reference and
// the notes take turns on the left side: showing a reference while the notes are visible hides
// them and records that in restorableLeftSidePane, and closing uses up the record to bring them
// back. Opening and closing end by writing the local state; restoring does not, since it runs
// while that state is being read.
constexpr std::string_view kCouldNotOpenOutlineReferenceTitle = "Could Not Open Outline Reference";
constexpr std::string_view kRestoreFailedLogPrefix = "Wrenloft outline reference restore failed: ";
constexpr std::u16string_view kShownStatusPrefix = u"Outline Reference shown on the left: ";
constexpr std::u16string_view kNotesRestoredStatus = u"Notes restored.";
constexpr std::u16string_view kClosedStatus = u"Outline Reference closed.";
// A reference is read whole; a text past this is no outline a pane can show.
constexpr std::uint64_t kReferenceReadLimit = 256ull * 1024 * 1024;

// The kind the extension gives, whatever kind a saved session named.
OutlineReferenceKind referenceKindOf(const std::string& path) {
  // Lowercased first, so "Plan.MD" and "plan.md" give the same kind. A path without an extension
  // matches nothing below and is refused as unsupported.
  const std::string extension = platform::lowercasedPathExtension(path);
  if (extension == "md" || extension == "markdown" || extension == "txt") return OutlineReferenceKind::markdown;
  if (extension == "pdf") return OutlineReferenceKind::pdf;
  throw OutlineReferenceError(OutlineReferenceError::Kind::unsupportedFormat);
}

}  // namespace

// Changes nothing in the store; callers decide what a failure does to the pane. Existence is
// checked before the extension, so a missing file is reported as missing even when its format is
// unsupported too.
OutlineReference WrenloftStore::loadOutlineReference(const std::string& path) const {
  if (!fileSystem().exists(path)) throw OutlineReferenceError(OutlineReferenceError::Kind::missingFile);
  const OutlineReferenceKind kind = referenceKindOf(path);
  const std::u16string title =
      platform::utf8ToUtf16Lossy(platform::deletingPathExtension(platform::lastPathComponent(path)));
  if (kind == OutlineReferenceKind::markdown) {
    auto text = platform::utf8ToUtf16(fileSystem().read(path, kReferenceReadLimit));
    if (!text) throw platform::Error(platform::ErrorDomain::text, 0, "The file is not UTF-8 text.");
    return OutlineReference{path, kind, title, std::move(*text)};
  }
  // A PDF is only probed here and its reference carries no text. A store made without a probe
  // refuses each PDF as invalid.
  const auto& probe = environment_.pdfProbe;
  if (!probe || !probe->canOpen(path)) throw OutlineReferenceError(OutlineReferenceError::Kind::invalidPDF);
  return OutlineReference{path, kind, title, std::nullopt};
}

void WrenloftStore::chooseOutlineReference() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  platform::OpenPanelRequest request;
  request.message = platform::utf16ToUtf8(kOutlineReferencePanelMessage);
  std::vector<platform::FileTypeFilter> types;
  for (const DeclaredDocumentType& type : outlineReferencePanelTypes()) {
    types.push_back(platform::FileTypeFilter{type.description, type.extensions});
  }
  request.allowedTypes = platform::openPanelFilters("All Supported Files", types);
  request.canChooseFiles = true;
  request.canChooseDirectories = false;
  request.allowsMultipleSelection = false;
  // An empty result means nothing was chosen, and the reference already on show stays.
  const auto chosen = dialogs->runOpenPanel(request);
  if (!chosen.empty()) openOutlineReference(chosen.front());
}

// A failure clears the reference that was showing and raises an alert, but leaves the notes alone
// and writes no state.
void WrenloftStore::openOutlineReference(const std::string& path) {
  OutlineReference reference;
  try {
    reference = loadOutlineReference(platform::standardizedPath(path));
  } catch (const std::exception& error) {
    outlineReference.set(std::nullopt);
    if (environment_.dialogs) {
      environment_.dialogs->showAlert(std::string(kCouldNotOpenOutlineReferenceTitle), error.what());
    }
    return;
  }
  // Recorded only when the notes are visible. Opening a second reference over a first finds them
  // already hidden, so the earlier record survives and closing still brings the notes back.
  if (isShowingNotes.peek()) {
    restorableLeftSidePane.set(RestorableLeftSidePane::notes);
    isShowingNotes.set(false);
  }
  hiddenOutlineReference.set(std::nullopt);
  // Copied out before the move below empties the reference, because the status line still needs
  // it.
  const std::u16string title = reference.title;
  outlineReference.set(std::move(reference));
  statusMessage.set(std::u16string(kShownStatusPrefix) + title + u".");
  sessionAutosave().writeLocalAutosave(*this);
}

void WrenloftStore::closeOutlineReference() {
  if (!outlineReference.peek()) return;
  outlineReference.set(std::nullopt);
  // The record is cleared once used, so a later close does not bring back notes the writer has
  // hidden since.
  if (restorableLeftSidePane.peek() == RestorableLeftSidePane::notes) {
    isShowingNotes.set(true);
    restorableLeftSidePane.set(std::nullopt);
    statusMessage.set(std::u16string(kNotesRestoredStatus));
  } else {
    statusMessage.set(std::u16string(kClosedStatus));
  }
  sessionAutosave().writeLocalAutosave(*this);
}

void WrenloftStore::restoreOutlineReference(const std::optional<std::string>& path,
                                            const std::optional<std::string>& kindRawValue) {
  // The saved kind only has to be one that is known; the loader takes the actual kind from the
  // path.
  if (!path || !kindRawValue || !outlineReferenceKindFromRaw(*kindRawValue)) {
    outlineReference.set(std::nullopt);
    return;
  }
  OutlineReference reference;
  try {
    reference = loadOutlineReference(platform::standardizedPath(*path));
  } catch (const std::exception& error) {
    // The notes keep the side (and their setting) when the reference is gone.
    outlineReference.set(std::nullopt);
    platform::log::failure(kRestoreFailedLogPrefix, error.what());
    return;
  }
  // The same switch as when opening, but without a status message.
  if (isShowingNotes.peek()) {
    restorableLeftSidePane.set(RestorableLeftSidePane::notes);
    isShowingNotes.set(false);
  }
  outlineReference.set(std::move(reference));
}

// ---- Default of the operations service ----

void StoreOperations::restoreOutlineReference(WrenloftStore& store, const std::optional<std::string>& path,
                                              const std::optional<std::string>& kindRawValue) {
  // Session restoring calls the operations service, and this default hands the work straight back
  // to the store.
  store.restoreOutlineReference(path, kindRawValue);
}

}  // namespace wrenloft
