// Opening a document, starting a new one or returning to a recent one: each replaces the
// focused session once nothing unsaved would be lost.

#include <exception>
#include <utility>

#include "model/document_types.h"
#include "model/project_file.h"
#include "model/recent_documents.h"
#include "persistence/session_files.h"
#include "persistence/wrenloft_persistence.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::string_view kOpenFailedLogPrefix = "Wrenloft document open failed: ";
constexpr std::string_view kCouldNotOpenDocumentTitle = "Could Not Open Document";

// Gives the file name without its extension, so "/docs/Notes.md" becomes "Notes". The conversion
// is lossy, so a name that is not valid UTF-8 still yields a title.
std::u16string fileTitle(const std::string& path) {
  return platform::utf8ToUtf16Lossy(platform::deletingPathExtension(platform::lastPathComponent(path)));
}

constexpr std::string_view kOpenPanelAllTypesName = "All Supported Files";

// Standardizes only `a`; the caller must pass a target that is standardized already, or equal
// files compare as different. A missing path matches nothing.
bool isSamePath(const std::optional<std::string>& a, const std::string& standardizedTarget) {
  return a && platform::standardizedPath(*a) == standardizedTarget;
}

}  // namespace

void WrenloftWorkspace::showOpenPanel() {
  platform::Dialogs* panels = dialogs();
  if (!panels) return;
  platform::OpenPanelRequest panel;
  std::vector<platform::FileTypeFilter> types;
  for (const DeclaredDocumentType& type : openDocumentPanelTypes()) {
    types.push_back(platform::FileTypeFilter{type.description, type.extensions});
  }
  panel.allowedTypes = platform::openPanelFilters(std::string(kOpenPanelAllTypesName), types);
  panel.canChooseFiles = true;
  panel.canChooseDirectories = false;
  panel.allowsMultipleSelection = false;
  panel.packageExtensions = {std::string(kProjectFileExtension)};
  const auto chosen = panels->runOpenPanel(panel);
  // An empty result opens nothing. Multiple selection is off, so the front entry is the whole
  // choice.
  if (!chosen.empty()) openDocument(chosen.front());
}

void WrenloftWorkspace::openDocument(const std::string& path) {
  // The path is captured by value because request() may put the body off until after the caller's
  // string is gone.
  request([this, path] { openDocumentNow(path); });
}

// Tries three cases in order: the focused session's own file, a recent session that knows the
// file, then a new session. It runs inside request(), so its steps do not interleave with another
// navigation's.
void WrenloftWorkspace::openDocumentNow(const std::string& path) {
  const std::string target = platform::standardizedPath(path);

  // The file the focused session shows already: read it again, in place, without asking.
  if (WrenloftStore* focused = focusedStore(); focused && isSamePath(focused->documentURL.peek(), target)) {
    focused->openDocument(target);
    rememberRecentDocument(defaults(), target, fileSystem());
    return;
  }

  std::optional<platform::Uuid> known;
  for (const auto& record : recentSessionRecords.peek()) {
    // A recent session matches by its live store's current file or by the path in its record,
    // since the two can differ. The first match in list order wins.
    const auto store = stores_.find(record.id);
    if ((store != stores_.end() && isSamePath(store->second->documentURL.peek(), target)) ||
        isSamePath(record.documentURLPath, target)) {
      known = record.id;
      break;
    }
  }
  if (known) {
    // A session that knows the file already comes back instead of a new one; asked once.
    if (confirmReplacingFocusedSession()) {
      rememberRecentDocument(defaults(), target, fileSystem());
      // True says the question was answered just above; with false the writer would be asked a
      // second time.
      switchToSessionNow(*known, true);
    }
    return;
  }

  // A file that cannot be opened (a folder, a pipe, a binary or unreadable file) leaves the
  // focused session as it is and says why, rather than trading it for an empty window.
  std::optional<WrenloftStore::CheckedDocument> checked;
  if (!refuseUnreadableDocument(target, checked)) return;
  // Last point at which the focused session can stay. Every return so far has left it alone;
  // retiring it below takes its store and record away.
  if (!confirmReplacingFocusedSession()) return;
  retireFocusedSession();
  const platform::Timestamp created = now();
  const WrenloftWindowSessionRecord record{platform::Uuid::random(), target, fileTitle(target), std::nullopt, created,
                                           created};
  // The new store opens the file itself, from the text the check read.
  auto store = makeStore(record.id, target, std::nullopt, std::move(checked));
  // Loops over a copy of the map, because releaseStore erases from stores_ and would invalidate
  // the iterator of a loop over the map itself.
  for (const auto& [id, old] : std::map(stores_)) releaseStore(id);
  stores_[record.id] = std::move(store);
  focusedSessionID.set(record.id);
  // Replaces the whole list, so the new session is the only open one. The index is saved after
  // both focus and list name it.
  sessionRecords.set({record});
  saveIndex();
  rememberRecentDocument(defaults(), target, fileSystem());
}

// Returns true when the document may be opened, with `checked` filled for the new store. On
// failure `checked` is left as it was and the problem goes to the log, to the focused session's
// status and to an alert, the last two only where a store or dialogs exist.
bool WrenloftWorkspace::refuseUnreadableDocument(const std::string& path,
                                                 std::optional<WrenloftStore::CheckedDocument>& checked) {
  try {
    checked = WrenloftStore::checkDocumentReadable(fileSystem(), path);
    return true;
  } catch (const std::exception& error) {
    const std::u16string problem = couldNotOpenDocumentText(path, error);
    platform::log::failure(kOpenFailedLogPrefix, error);
    if (WrenloftStore* focused = focusedStore()) focused->statusMessage.set(problem);
    if (platform::Dialogs* alerts = dialogs()) {
      alerts->showAlert(std::string(kCouldNotOpenDocumentTitle), platform::utf16ToUtf8(problem));
    }
    return false;
  }
}

void WrenloftWorkspace::newSession() {
  request([this] {
    // Asked before anything changes, so a refusal leaves the session, its store and the index
    // untouched.
    if (!confirmReplacingFocusedSession()) return;
    retireFocusedSession();
    activateSessionRecord(newUntitledRecord());
  });
}

WrenloftWindowSessionRecord WrenloftWorkspace::newUntitledRecord() const {
  const platform::Timestamp created = now();
  return WrenloftWindowSessionRecord{platform::Uuid::random(), std::nullopt, nextUntitledTitle(), std::nullopt,
                                     created, created};
}

void WrenloftWorkspace::switchToSession(const platform::Uuid& sessionID) {
  request([this, sessionID] { switchToSessionNow(sessionID, false); });
}

// An open session only takes the focus: nothing is retired or saved. An id found in neither the
// open nor the recent list does nothing. `confirmed` tells that the caller has already asked about
// the focused session.
void WrenloftWorkspace::switchToSessionNow(const platform::Uuid& sessionID, bool confirmed) {
  if (openRecord(sessionID)) {
    focusedSessionID.set(sessionID);
    return;
  }
  // Held as a copy: retireFocusedSession can change the recent list through rememberRecentSession
  // before the record is used below.
  std::optional<WrenloftWindowSessionRecord> recent;
  for (const auto& record : recentSessionRecords.peek()) {
    if (record.id == sessionID) {
      recent = record;
      break;
    }
  }
  if (!recent) return;
  if (!confirmed && !confirmReplacingFocusedSession()) return;
  retireFocusedSession();
  // The record stays in the recent list; retiring it later moves it to the front again.
  activateSessionRecord(*recent);
}

// Returns true when the focused session may be replaced, which includes having no store or having
// prompts turned off. Callers must stop on false, before retireFocusedSession.
bool WrenloftWorkspace::confirmReplacingFocusedSession() {
  if (!promptsForDestructiveNavigation.peek()) return true;
  WrenloftStore* store = focusedStore();
  if (!store) return true;
  switch (store->needsSaveProjectPrompt()) {
    case ProjectCloseAction::none:
      return true;
    case ProjectCloseAction::promptToSave:
      return store->confirmSaveProjectBeforeClosing();
    case ProjectCloseAction::saveProjectFile:
      try {
        // Saves without asking. A failed write throws, and the false returned then keeps the
        // session open with its unsaved changes.
        store->flushPendingProjectAutosave();
      } catch (const std::exception& error) {
        if (dialogs()) dialogs()->showAlert(std::string(kCouldNotSaveProjectTitle), error.what());
        return false;
      }
      return true;
  }
  return true;
}

// Takes the focused session out of the open list, keeping its recovery files only if it holds
// something worth returning to. It neither moves the focus nor saves the index; the caller does
// both when it installs the next session.
void WrenloftWorkspace::retireFocusedSession() {
  std::optional<platform::Uuid> id = focusedSessionID.peek();
  // Without a focus the first open session is meant, the same fallback focusedStore() uses.
  if (!id && !sessionRecords.peek().empty()) id = sessionRecords.peek().front().id;
  if (!id) return;
  const auto storeIt = stores_.find(*id);
  if (!openRecord(*id) || storeIt == stores_.end()) return;
  // A shared owner of its own, so the store outlives the map entry that releaseStore erases below.
  const std::shared_ptr<WrenloftStore> store = storeIt->second;
  // Whether the session holds anything, and its title, are the editor's text's.
  store->takeEditorText();

  const platform::Timestamp updated = now();
  editOpenRecord(*id, [&](WrenloftWindowSessionRecord& record) {
    record.documentURLPath = store->documentURL.peek();
    record.title = store->displayTitle();
    record.updatedAt = updated;
  });
  // Copied after the edit, so the recent list gets the path, title and time just set.
  const WrenloftWindowSessionRecord record = *openRecord(*id);

  // Three outcomes: a session marked for discarding loses its recovery and folder, one with
  // content joins the recent list and is written, and an empty one loses its folder.
  if (store->shouldDiscardLocalRecoveryOnClose.peek()) {
    store->discardLocalRecovery();
    deleteSessionFolder(*id);
  } else if (store->hasRecoverableContent()) {
    rememberRecentSession(record);
    // Must come before releaseStore, which lets go of the session's writer.
    store->sessionSwitchAutosave();
  } else {
    deleteSessionFolder(*id);
  }

  releaseStore(*id);
  auto records = sessionRecords.peek();
  std::erase_if(records, [&](const WrenloftWindowSessionRecord& open) { return open.id == *id; });
  sessionRecords.set(std::move(records));
}

// Makes the record's session the only open one. A null `store` is replaced by one built from the
// record; a given store must belong to the record's id.
void WrenloftWorkspace::activateSessionRecord(WrenloftWindowSessionRecord record,
                                              std::shared_ptr<WrenloftStore> store) {
  if (!store) store = makeStore(record.id, record.documentURLPath, record.title);
  for (const auto& [id, old] : std::map(stores_)) {
    // The session's own entry is skipped, so its writer is not released; the assignment below
    // replaces its store.
    if (id != record.id) releaseStore(id);
  }
  stores_[record.id] = std::move(store);
  // The id is read here, before the record is moved into the list on the next step.
  focusedSessionID.set(record.id);
  sessionRecords.set({std::move(record)});
  saveIndex();
}

void WrenloftWorkspace::deleteSessionFolder(const platform::Uuid& sessionID) {
  // Another kind of autosave service gives null here, and then there is no writer to release.
  if (auto persistence = std::dynamic_pointer_cast<WrenloftPersistence>(environment_.store.sessionAutosave)) {
    // Writes still queued for the session must not bring the folder back.
    persistence->releaseSession(sessionID);
  }
  try {
    fileSystem().remove(sessionFolderPath(supportDirectoryURL(), sessionID));
  } catch (const std::exception&) {
    // A folder that is not there, or cannot go, changes nothing for the writer.
  }
}

}  // namespace wrenloft
