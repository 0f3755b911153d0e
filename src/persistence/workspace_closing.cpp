// Closing a session's window, persisting every session when the application steps back, and the
// decision whether the application may quit.

#include <exception>

#include "model/recent_documents.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/error.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"

namespace wrenloft {

void WrenloftWorkspace::forgetDeclinedSession(const platform::Uuid& sessionID) {
  // The writer said "Don’t Save": no list keeps the session, so nothing brings the draft back,
  // and its folder goes, whether the window closes or the application quits. The file itself
  // stays among the recent documents, for Open Recent; the launch never reopens such a bare path.
  std::optional<std::string> path;
  if (const auto store = stores_.find(sessionID); store != stores_.end() && store->second->documentURL.peek()) {
    path = platform::standardizedPath(*store->second->documentURL.peek());
  }
  const auto withoutSession = [&](std::vector<WrenloftWindowSessionRecord> records) {
    std::erase_if(records, [&](const WrenloftWindowSessionRecord& record) {
      return record.id == sessionID ||
             (path && record.documentURLPath && platform::standardizedPath(*record.documentURLPath) == *path);
    });
    return records;
  };
  sessionRecords.set(withoutSession(sessionRecords.peek()));
  recentSessionRecords.set(withoutSession(recentSessionRecords.peek()));
  recoverableSessionRecords.set(withoutSession(recoverableSessionRecords.peek()));
  deleteSessionFolder(sessionID);
  saveIndex();
}

void WrenloftWorkspace::persistSession(const platform::Uuid& sessionID) {
  const auto storeIt = stores_.find(sessionID);
  if (storeIt == stores_.end()) return;
  WrenloftStore& store = *storeIt->second;
  store.persistBeforeClose();
  if (store.shouldDiscardLocalRecoveryOnClose.peek()) {
    forgetDeclinedSession(sessionID);
    return;
  }
  if (!openRecord(sessionID)) {
    saveIndex();
    return;
  }
  const auto url = store.documentURL.peek();
  if (url) rememberRecentDocument(defaults(), platform::standardizedPath(*url), fileSystem());
  const auto liveWindow = window(sessionID);
  const platform::Timestamp updated = now();
  editOpenRecord(sessionID, [&](WrenloftWindowSessionRecord& record) {
    record.documentURLPath = url;
    record.title = store.displayTitle();
    if (liveWindow) {
      record.windowState = capturedWindowState(*liveWindow, record.windowState, liveWindow->isFullScreen());
    }
    record.updatedAt = updated;
  });
  saveIndex();
}

void WrenloftWorkspace::closeSession(const platform::Uuid& sessionID) {
  request([this, sessionID] { closeSessionNow(sessionID); });
}

void WrenloftWorkspace::closeSessionNow(const platform::Uuid& sessionID) {
  const bool terminating = isTerminating.peek();
  persistSession(sessionID);
  // During quit the record stays open, so the next launch brings this session back.
  if (terminating) return;

  std::optional<WrenloftWindowSessionRecord> closed;
  if (const WrenloftWindowSessionRecord* record = openRecord(sessionID)) closed = *record;
  auto records = sessionRecords.peek();
  std::erase_if(records, [&](const WrenloftWindowSessionRecord& record) { return record.id == sessionID; });
  sessionRecords.set(std::move(records));
  releaseStore(sessionID);
  windows_.erase(sessionID);
  if (focusedSessionID.peek() == sessionID) {
    const auto& remaining = sessionRecords.peek();
    focusedSessionID.set(remaining.empty() ? std::nullopt : std::optional<platform::Uuid>(remaining.front().id));
  }
  if (closed) rememberRecentSession(*closed);
  saveIndex();
}

void WrenloftWorkspace::persistAllSessions() {
  for (const auto& id : openSessionIDs()) persistSession(id);
  saveIndex();
}

bool WrenloftWorkspace::terminationReply() {
  if (isRunningRequest_) {
    // A prompt of another request is open: the quit waits for it and is asked for again.
    deferredRequests_.push_back([this] {
      if (environment_.requestQuit) environment_.requestQuit();
    });
    return false;
  }
  bool reply = false;
  request([this, &reply] { reply = terminationReplyNow(); });
  return reply;
}

bool WrenloftWorkspace::terminationReplyNow() {
  for (const auto& id : openSessionIDs()) {
    WrenloftStore& store = storeForSession(id);
    store.takeEditorText();
    if (platform::isBlank(store.currentEditorBody()) && platform::isBlank(store.document.peek().notes)) continue;
    const auto url = store.documentURL.peek();
    if (!url || !store.isProjectFilePath(*url)) {
      if (!store.confirmSaveProjectBeforeClosing()) return false;
      continue;
    }
    if (!store.differsFromSavedProjectFile()) continue;
    try {
      store.flushPendingProjectAutosave();
    } catch (const std::exception& error) {
      if (dialogs()) dialogs()->showAlert(std::string(kCouldNotSaveProjectTitle), error.what());
      return false;
    }
  }
  isTerminating.set(true);
  persistAllSessions();
  return true;
}

}  // namespace wrenloft
