/*
 * Saves the session's draft state in the background while an editor body is live or staged: the
 * run cancels its pending work item, finds the target path, captures the store and leaves the
 * write to the session's recovery writer.
 */
#include "persistence/staged_draft_autosave.h"

#include <exception>

#include "persistence/session_capture.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/log.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

void WrenloftPersistence::performStagedDraftAutosave(WrenloftStore& store) {
  // Cancelled ahead of the early returns, so a run that writes nothing still leaves no scheduled
  // one behind.
  store.autosaveWork().stagedDraftAutosaveWorkItem.cancel();
  // Nothing is staged: the committed document is the local autosave's business.
  if (!store.liveEditorBody && !store.stagedEditorBody) return;
  if (store.holdsUnreadDocument()) return;

  const AutosaveSequence sequence = takeRunSequence(store);
  const platform::Seconds snapshotStartedAt = store.mediaTime();

  std::string path;
  try {
    path = *draftAutosaveURL(store);
  } catch (const std::exception& error) {
    platform::log::failure(kStagedDraftAutosaveFailedPrefix, error);
    autosaveFailed(store, AutosaveFailure::of(error), false);
    return;
  }

  SessionRecoveryWriter& writer = writerFor(store);
  // Taken after the path is known, so a failed path lookup uses up no ticket.
  const std::uint64_t ticket = writer.takeTicket();
  writer.writeInBackground(ticket, SessionFile::draftState, std::move(path), captureSessionState(store, false),
                           std::string(kStagedDraftAutosaveFailedPrefix),
                           timingCompletion(store, sequence, snapshotStartedAt, false), failureHandler(store, false));
}

}  // namespace wrenloft
