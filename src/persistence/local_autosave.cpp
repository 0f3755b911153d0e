// The local autosave of a window session and the timing record both autosaves share.

#include "persistence/local_autosave.h"

#include <exception>

#include "persistence/session_capture.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/log.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

void WrenloftPersistence::performLocalAutosave(WrenloftStore& store, std::optional<bool> requestedFull) {
  StoreAutosaveWork& work = store.autosaveWork();
  work.localAutosaveWorkItem.cancel();
  work.stagedDraftAutosaveWorkItem.cancel();
  const bool requested = work.takeFullLocalAutosaveRequest();
  if (store.holdsUnreadDocument()) return;
  const bool full = requestedFull.value_or(requested);

  const AutosaveSequence sequence = takeRunSequence(store);
  const platform::Seconds snapshotStartedAt = store.mediaTime();

  std::string path;
  try {
    path = *(full ? localAutosaveURL(store) : draftAutosaveURL(store));
  } catch (const std::exception& error) {
    platform::log::failure(kLocalAutosaveFailedPrefix, error);
    return;
  }

  SessionRecoveryWriter& writer = writerFor(store);
  const std::uint64_t ticket = writer.takeTicket();
  SessionStateCapture capture = captureSessionState(store, full);
  // Recorded now, from the captured path, whatever becomes of the write.
  environment_.viewStates->update(capture.documentURLPath, capture.selection.location, capture.selection.length,
                                  store.now(), capture.editorScrollFraction);
  writer.writeInBackground(ticket, full ? SessionFile::localState : SessionFile::draftState, std::move(path),
                           std::move(capture), std::string(kLocalAutosaveFailedPrefix),
                           timingCompletion(store, sequence, snapshotStartedAt, full));
}

void WrenloftPersistence::writeLocalAutosave(WrenloftStore& store) {
  StoreAutosaveWork& work = store.autosaveWork();
  work.localAutosaveWorkItem.cancel();
  work.stagedDraftAutosaveWorkItem.cancel();
  work.scrollAutosaveWorkItem.cancel();
  if (store.holdsUnreadDocument()) return;

  const std::optional<std::int64_t> sequence = store.latency().activeLatencySequence;
  const platform::Seconds queuedAt = store.mediaTime();
  if (const auto& telemetry = store.environment().telemetry) telemetry->markAutosaveQueued(store, sequence, true, queuedAt);

  try {
    const std::string path = *localAutosaveURL(store);
    AutosavePhaseTimes times;
    times.queuedAt = queuedAt;
    times.snapshotStartedAt = store.mediaTime();
    SessionRecoveryWriter& writer = writerFor(store);
    const std::uint64_t ticket = writer.takeTicket();
    // The capture shares the store's text, so the write copies none of it.
    SessionStateCapture capture = captureSessionState(store, true);
    const ClampedSelection selection = capture.selection;
    const double scrollFraction = capture.editorScrollFraction;
    AutosaveWriteTimes written;
    const SessionRecoveryWriter::Outcome outcome =
        writer.writeNowKeeping(ticket, SessionFile::localState, path, capture, &written);
    if (outcome != SessionRecoveryWriter::Outcome::written) return;
    environment_.viewStates->update(store.documentURL.peek(), selection.location, selection.length, store.now(),
                                    scrollFraction);
    times.encodingStartedAt = written.encodingStartedAt;
    times.diskStartedAt = written.diskStartedAt;
    times.diskCompletedAt = store.mediaTime();
    times.callbackAt = store.mediaTime();
    recordAutosaveTiming(store, sequence, times, true);
  } catch (const std::exception& error) {
    platform::log::failure(kLocalAutosaveFailedPrefix, error);
  }
}

SessionRecoveryWriter::Completion WrenloftPersistence::timingCompletion(WrenloftStore& store,
                                                                         AutosaveSequence sequence,
                                                                         platform::Seconds snapshotStartedAt,
                                                                         bool includeSnapshots) {
  return [self = weak_from_this(), weakStore = store.weakReference(), sequence,
          snapshotStartedAt, includeSnapshots](const AutosaveWriteTimes& written) {
    const auto owner = self.lock();
    const auto store = weakStore.lock();
    if (!owner || !store) return;
    AutosavePhaseTimes times;
    times.queuedAt = sequence.queuedAt;
    times.snapshotStartedAt = snapshotStartedAt;
    times.encodingStartedAt = written.encodingStartedAt;
    times.diskStartedAt = written.diskStartedAt;
    times.diskCompletedAt = written.diskCompletedAt;
    times.callbackAt = store->mediaTime();
    owner->recordAutosaveTiming(*store, sequence.sequence, times, includeSnapshots);
  };
}

void WrenloftPersistence::recordAutosaveTiming(WrenloftStore& store, std::optional<std::int64_t> sequence,
                                               AutosavePhaseTimes times, bool includeSnapshots) {
  if (!store.isLatencyRecordingEnabled.peek() || !sequence) return;
  const AutosaveTimingState timing{times.queuedAt,        times.snapshotStartedAt, times.encodingStartedAt,
                                   times.diskStartedAt,   times.diskCompletedAt,   times.callbackAt,
                                   includeSnapshots};
  if (environment_.autosaveTimingRecorded) environment_.autosaveTimingRecorded(store, *sequence, times);
  store.autosaveWork().timings.record(*sequence, timing);
}

AutosaveSequence WrenloftPersistence::takeRunSequence(WrenloftStore& store) {
  AutosaveTimings& timings = store.autosaveWork().timings;
  std::optional<std::int64_t> pending = timings.takePendingAutosaveSequence();
  return takeAutosaveSequence(pending, store.latency().activeLatencySequence,
                              timings.autosaveQueuedAtBySequence(), store.mediaTime());
}

}  // namespace wrenloft
