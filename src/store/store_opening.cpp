// What a new store loads: the document it was given, or else what its window session held
// before (the local state file, or the newer staged draft), with the caret and scroll position
// the editor restores at launch.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "model/document_types.h"
#include "model/project_file.h"
#include "model/session_state_files.h"
#include "model/session_state_reading.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/format/json_error.h"
#include "platform/fs/file_dates.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::string_view kOpenFailedLogPrefix = "Wrenloft initial document open failed: ";
constexpr std::string_view kRestoreFailedLogPrefix = kLocalStateRestoreFailedLogPrefix;
constexpr std::u16string_view kOpenedStatusPrefix = u"Opened ";
constexpr std::u16string_view kCouldNotOpenStatusPrefix = u"Could not open ";
constexpr std::u16string_view kShowingKeptTextSuffix = u" Showing the text this window kept.";
constexpr std::string_view kCouldNotOpenDocumentTitle = "Could Not Open Document";

enum class DocumentForm { projectFile, package, textFile };

DocumentForm documentForm(const std::string& path, const platform::FileSystem& fileSystem) {
  if (isWrenloftPackage(path, fileSystem)) return DocumentForm::package;
  if (platform::hasPathExtension(path, kProjectFileExtension) ||
      platform::hasPathExtension(path, kLegacyProjectFileExtension)) {
    return DocumentForm::projectFile;
  }
  return DocumentForm::textFile;
}

std::string readWholeFile(const platform::FileSystem& fileSystem, const std::string& path) {
  return fileSystem.read(path, kSavedDocumentReadLimit);
}

// A text file's UTF-8 decoded as it is read: only a block of its bytes is held at a time.
platform::SharedText readTextFile(const platform::FileSystem& fileSystem, const std::string& path) {
  std::optional<platform::Utf8PieceDecoder> decoder;
  fileSystem.readInPieces(path, kSavedDocumentReadLimit, [&decoder](std::string_view piece, std::uint64_t size) {
    if (!decoder) decoder.emplace(static_cast<size_t>(size));
    decoder->append(piece);
  });
  auto text = decoder ? std::move(*decoder).finish() : std::optional<std::u16string>(std::u16string());
  if (!text) throw platform::Error(platform::ErrorDomain::text, 0, "The file is not UTF-8 text.");
  return std::move(*text);
}

// The record inside a package; a package without its document is a damaged one.
WrenloftProjectFile readPackageDocument(const platform::FileSystem& fileSystem, const std::string& package) {
  const std::string documentPath = platform::appendingPathComponent(package, std::string(kPackageDocumentFileName));
  std::string bytes;
  try {
    bytes = readWholeFile(fileSystem, documentPath);
  } catch (const platform::Error& error) {
    if (error.domain() != platform::ErrorDomain::posix || (error.code() != ENOENT && error.code() != EISDIR)) throw;
    throw platform::JsonDecodeError({}, "The package holds no readable document.");
  }
  return decodeWrenloftJSON<WrenloftProjectFile>(bytes);
}

// A scroll fraction kept within 0...1; a value that is not a number counts as the top.
double clampedFraction(double value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

// The selection a state file asks for: none without a location; a negative location counts as
// 0 and a length below 1 as a caret.
std::optional<platform::Range16> selectionCandidate(std::optional<std::int64_t> location,
                                                    std::optional<std::int64_t> length) {
  if (!location) return std::nullopt;
  return platform::Range16{std::max<std::int64_t>(*location, 0), length && *length >= 1 ? *length : 0};
}

std::u16string fileTitle(const std::string& path) {
  return platform::utf8ToUtf16Lossy(platform::deletingPathExtension(platform::lastPathComponent(path)));
}

// Why a file could not be opened, in the writer's words: "it is a folder", "permission denied"…
std::u16string openFailureReason(const std::exception& error) {
  const auto* failure = dynamic_cast<const platform::Error*>(&error);
  if (failure == nullptr) return u"it could not be read";
  if (failure->domain() == platform::ErrorDomain::text) return u"it is not UTF-8 text";
  if (failure->domain() == platform::ErrorDomain::json) return u"it is damaged or not a Wrenloft document";
  if (failure->domain() != platform::ErrorDomain::posix) return u"it could not be read";
  switch (failure->code()) {
    case ENOENT:
    case ENOTDIR: return u"it does not exist";
    case EACCES:
    case EPERM: return u"permission denied";
    case EISDIR: return u"it is a folder";
    case EINVAL: return u"it is not a regular file";
    case EFBIG: return u"it is too large to open";
    default: return u"it could not be read";
  }
}

}  // namespace

std::u16string couldNotOpenDocumentText(const std::string& path, const std::exception& error) {
  return std::u16string(kCouldNotOpenStatusPrefix) + u"“" +
         platform::utf8ToUtf16Lossy(platform::lastPathComponent(path)) + u"”: " + openFailureReason(error) + u".";
}

// A package's document, or a project file: decoded, never applied. A text file's text is kept
// for the store that opens it.
std::optional<WrenloftStore::CheckedDocument> WrenloftStore::checkDocumentReadable(
    const platform::FileSystem& fileSystem, const std::string& path) {
  switch (documentForm(path, fileSystem)) {
    case DocumentForm::textFile: {
      const auto modified = platform::fileModificationDate(fileSystem, path);
      return CheckedDocument{path, readTextFile(fileSystem, path), modified};
    }
    case DocumentForm::package:
      readPackageDocument(fileSystem, path);
      return std::nullopt;
    case DocumentForm::projectFile:
      decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(fileSystem, path));
      return std::nullopt;
  }
  return std::nullopt;
}

bool WrenloftStore::holdsUnreadDocument() const {
  return holdsUnreadDocument_ && currentEditorBody().empty() && document.peek().notes.empty();
}

std::u16string WrenloftStore::displayTitle() const {
  if (const auto& url = documentURL.get()) return fileTitle(*url);
  return document.get().title;
}

void WrenloftStore::replaceDocumentFromFile(WrenloftDocument loaded) {
  liveEditorBody = loaded.body;
  stagedEditorBody.reset();
  document.set(std::move(loaded));
}

void WrenloftStore::replaceEditorDocument(WrenloftDocument replacement) {
  replaceDocumentFromFile(std::move(replacement));
  clearProtectedMarkdownCache();
  isAutomaticTitleEnabled = false;
  editorTextRevision.set(editorTextRevision.peek() + 1);
}

void WrenloftStore::replaceDocumentFromRecovery(WrenloftDocument recovered) {
  // The document, the live and the staged text share one buffer.
  liveEditorBody = recovered.body;
  stagedEditorBody = recovered.body;
  document.set(std::move(recovered));
}

void WrenloftStore::loadDocumentAt(const std::string& path) {
  switch (documentForm(path, fileSystem())) {
    case DocumentForm::textFile: {
      platform::SharedText body;
      if (checkedInitialDocument_ && checkedInitialDocument_->path == path && checkedInitialDocument_->modified &&
          platform::fileModificationDate(fileSystem(), path) == checkedInitialDocument_->modified) {
        body = std::move(checkedInitialDocument_->text);
      } else {
        body = readTextFile(fileSystem(), path);
      }
      checkedInitialDocument_.reset();
      const platform::Timestamp opened = now();
      replaceDocumentFromFile(
          WrenloftDocument{platform::Uuid::random(), fileTitle(path), std::move(body), u"", opened, opened});
      documentURL.set(path);
      projectSync().importLegacySyncData(*this, path);
      sessionAutosave().restoreRecoveryState(*this, path);
      break;
    }
    case DocumentForm::package: {
      auto package = readPackageDocument(fileSystem(), path);
      replaceDocumentFromFile(std::move(package.document));
      projectSync().importSnapshots(*this, package.snapshots);
      documentURL.set(path);
      break;
    }
    case DocumentForm::projectFile: {
      const auto project = decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(fileSystem(), path));
      projectSync().applyFernwickProjectFile(*this, project, path);
      break;
    }
  }
}

void WrenloftStore::finishOpeningDocument() {
  holdsUnreadDocument_ = false;
  isAutomaticTitleEnabled = false;
  editorTextRevision.set(editorTextRevision.peek() + 1);
  // The opened text counts as already snapshotted.
  lastAutosnapshotBody.set(currentEditorText());
  lastAutosnapshotNotes.set(document.peek().notes);
  lastAutosnapshotDate.set(now());
  statusMessage.set(std::u16string(kOpenedStatusPrefix) + displayTitle() + u".");
  // The whole state goes to disk off the main thread: nothing is typed yet, and the file just
  // read still holds the text. A long manuscript's encoding and write would hold up its first paint.
  autosaveWork_.requestFullLocalAutosave();
  sessionAutosave().performLocalAutosave(*this);
  projectSync().checkHandoffSidecar(*this);
}

void WrenloftStore::openInitialDocument(const std::string& path) {
  try {
    loadDocumentAt(path);
  } catch (const std::exception& error) {
    platform::log::failure(kOpenFailedLogPrefix, error);
    const std::u16string problem = couldNotOpenDocumentText(path, error);
    // The file is gone, unreadable or not text, but what this window kept of it (the unsaved
    // edits of a Markdown document live only there) comes back as at a launch without a file.
    // With nothing kept, the blank store writes over no state file until the writer types.
    if (restoreSessionState()) {
      statusMessage.set(problem + std::u16string(kShowingKeptTextSuffix));
    } else {
      holdsUnreadDocument_ = true;
      statusMessage.set(problem);
    }
    return;
  }
  finishOpeningDocument();
}

void WrenloftStore::openDocument(const std::string& path) {
  // The find bar's search state belongs to the text being replaced.
  hideFind(true);
  outlineReference.set(std::nullopt);
  resetStartupTiming();
  try {
    loadDocumentAt(path);
  } catch (const std::exception& error) {
    const std::u16string problem = couldNotOpenDocumentText(path, error);
    if (environment_.dialogs) {
      environment_.dialogs->showAlert(std::string(kCouldNotOpenDocumentTitle), platform::utf16ToUtf8(problem));
    }
    statusMessage.set(problem);
    platform::log::failure(kOpenFailedLogPrefix, error);
    return;
  }
  finishOpeningDocument();
}

bool WrenloftStore::differsFromSavedProjectFile() const {
  const auto& url = documentURL.peek();
  if (!url || documentForm(*url, fileSystem()) != DocumentForm::projectFile) return false;
  try {
    const auto saved = decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(fileSystem(), *url));
    const WrenloftDocument& current = document.peek();
    return saved.document.title != current.title || saved.document.body != currentEditorBody() ||
           saved.document.notes != current.notes;
  } catch (const std::exception&) {
    // Notes count too: a project of notes alone whose file is gone must still be written.
    return isEditorBodyNonBlank() || !platform::isBlank(document.peek().notes);
  }
}

bool WrenloftStore::restoreSessionState() {
  std::optional<std::string> localPath;
  try {
    localPath = sessionAutosave().localAutosaveURL(*this);
  } catch (const std::exception& error) {
    platform::log::failure(kRestoreFailedLogPrefix, error);
    return false;
  }

  bool applied = false;
  std::optional<platform::FileTimeNs> localDate;
  std::optional<platform::Range16> selection;

  const auto restoreScrollFraction = [this](double fraction) {
    editorScrollFraction.set(clampedFraction(fraction));
    editorLiveViewportProgress.set(editorScrollFraction.peek());
  };

  std::optional<WrenloftLocalStateFile> local;
  if (localPath && fileSystem().exists(*localPath)) {
    // A damaged local file must not hide the draft beside it: its bytes are put aside and the
    // draft is read as if it stood alone.
    local = readSessionStateFileForRestore<WrenloftLocalStateFile>(fileSystem(), *localPath);
  }
  if (local) {
    replaceDocumentFromFile(std::move(local->document));
    documentURL.set(local->documentURLPath);
    projectSync().restoreHandoffMemory(*this, *local);
    projectSync().importSnapshots(*this, local->snapshots);
    operations().restoreOutlineReference(*this, local->outlineReferenceURLPath, local->outlineReferenceKindRawValue);
    restoreScrollFraction(local->editorScrollFraction.value_or(0));
    selection = selectionCandidate(local->editorSelectionLocation, local->editorSelectionLength);
    localDate = platform::fileModificationDate(fileSystem(), *localPath);
    applied = true;
  }

  std::optional<std::string> draftPath;
  try {
    draftPath = sessionAutosave().draftAutosaveURL(*this);
  } catch (const std::exception& error) {
    platform::log::failure(kDraftStateRestoreFailedLogPrefix, error);
    return applied;
  }

  const auto draftDate = draftPath ? platform::fileModificationDate(fileSystem(), *draftPath) : std::nullopt;
  // An equal date goes to the draft: it is written after the local file for the same edit.
  if (draftDate && (!localDate || *draftDate >= *localDate)) {
    auto draft = readSessionStateFileForRestore<WrenloftDraftStateFile>(fileSystem(), *draftPath);
    if (!draft) return applied;
    replaceDocumentFromFile(std::move(draft->document));
    documentURL.set(draft->documentURLPath);
    restoreScrollFraction(draft->editorScrollFraction.value_or(editorScrollFraction.peek()));
    if (draft->editorSelectionLocation) {
      selection = selectionCandidate(draft->editorSelectionLocation, draft->editorSelectionLength);
    }
    applied = true;
  }

  snapshots.set(projectSync().loadSnapshotsFromDisk(*this));

  if (selection) {
    const Range restored =
        clampSelectionToText(*selection, static_cast<std::int64_t>(currentEditorBody().size()));
    editorSelection.set(restored);
    pendingEditorSelection.set(restored);
    pendingEditorSelectionShouldScroll.set(true);
    launchRestoreSource.set(std::u16string(kLaunchRestoreFromSelection));
    launchRestoreSelection.set(restored);
    // The window waits until the editor has put the selection in place.
    isWindowReadyForDisplay.set(false);
  } else if (applied) {
    launchRestoreSource.set(std::u16string(kLaunchRestoreFromScrollFraction));
    launchRestoreSelection.set(std::nullopt);
    isWindowReadyForDisplay.set(true);
  }
  launchRestoreScrollFraction.set(editorScrollFraction.peek());
  scheduleStatisticsRefresh(currentEditorBody(), true);
  return applied;
}

// ---- Defaults of the project service ----

std::vector<WrenloftDocumentSnapshot> StoreProjectSync::loadSnapshotsFromDisk(WrenloftStore& store) {
  // Without a history folder the store keeps the list it has.
  return store.snapshots.peek();
}

void StoreProjectSync::applyFernwickProjectFile(WrenloftStore& store, const FernwickProjectFile& projectFile,
                                                const std::string& path) {
  store.replaceDocumentFromFile(projectFile.document);
  store.documentURL.set(path);
}

}  // namespace wrenloft
