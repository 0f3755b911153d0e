// What a window session writes, or throws away, when it is closed or replaced by another.

#include <exception>

#include "platform/unicode/trim.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

bool WrenloftStore::hasRecoverableContent() const {
  return !platform::isBlank(currentEditorBody()) || !platform::isBlank(document.peek().notes) ||
         !snapshots.peek().empty();
}

void WrenloftStore::cancelPendingAutosaves() {
  autosaveWork_.localAutosaveWorkItem.cancel();
  autosaveWork_.stagedDraftAutosaveWorkItem.cancel();
  autosaveWork_.scrollAutosaveWorkItem.cancel();
  autosaveWork_.fernWickProjectAutosaveWorkItem.cancel();
  autosaveWork_.autosnapshotWorkItem.cancel();
}

void WrenloftStore::discardLocalRecovery() {
  cancelPendingAutosaves();
  autosaveWork_.handoffSidecarWriteWorkItem.cancel();
  projectSync().retireHandoffDraft(*this);
  const auto removeIfThere = [this](const std::optional<std::string>& path) {
    if (!path) return;
    try {
      fileSystem().remove(*path);
    } catch (const std::exception&) {
      // A file that is already gone, or cannot go, changes nothing for the writer.
    }
  };
  try {
    removeIfThere(sessionAutosave().localAutosaveURL(*this));
    removeIfThere(sessionAutosave().draftAutosaveURL(*this));
  } catch (const std::exception&) {
    // Without a session folder there is nothing to delete.
  }
}

void WrenloftStore::flushPendingHandoffSidecarWrite() {
  // Every change that has something to sync schedules a write; without one waiting, the
  // document was not changed here since the last write (or ever) and no sidecar is due.
  if (autosaveWork_.handoffSidecarWriteWorkItem.isArmed()) projectSync().writeHandoffSidecar(*this);
}

void WrenloftStore::persistBeforeClose() {
  takeEditorText();
  if (shouldDiscardLocalRecoveryOnClose.peek()) {
    discardLocalRecovery();
    return;
  }
  hideFind(true);
  const auto& url = documentURL.peek();
  // A project whose file already holds the document is not written again: every deactivation
  // persists, and each write would leave another saved copy and sync revision behind.
  if (url && isProjectFilePath(*url) && differsFromSavedProjectFile()) {
    try {
      flushPendingProjectAutosave();
    } catch (const std::exception&) {
      // The window closes regardless; the local state written below still holds the text.
    }
  }
  autosaveWork_.fernWickProjectAutosaveWorkItem.cancel();
  flushPendingHandoffSidecarWrite();
  sessionAutosave().writeLocalAutosave(*this);
}

void WrenloftStore::sessionSwitchAutosave() {
  takeEditorText();
  if (shouldDiscardLocalRecoveryOnClose.peek()) {
    discardLocalRecovery();
    return;
  }
  hideFind(true);
  autosaveWork_.localAutosaveWorkItem.cancel();
  autosaveWork_.stagedDraftAutosaveWorkItem.cancel();
  autosaveWork_.scrollAutosaveWorkItem.cancel();
  autosaveWork_.fernWickProjectAutosaveWorkItem.cancel();
  const auto url = documentURL.peek();
  if (url && isProjectFilePath(*url) && differsFromSavedProjectFile()) {
    try {
      saveProject(*url);
    } catch (const std::exception&) {
      // The session's local state below keeps the text the project could not take.
    }
  }
  flushPendingHandoffSidecarWrite();
  // Writes "autosave.json" and, once written, the document's view state.
  sessionAutosave().writeSessionSwitchAutosave(*this);
}

}  // namespace wrenloft
