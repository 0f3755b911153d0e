// The local autosave of a window session and the timing record both autosaves share.

#include "persistence/local_autosave.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <system_error>

#include "persistence/session_capture.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

// Saves a window session locally along two routes and keeps the failure notice, the retries and
// the timing record in step with the result. performLocalAutosave captures the state and leaves
// the write to the background, where completion and failure callbacks report back;
// writeLocalAutosave writes before it returns and handles the result itself. On both routes a
// failure can end in autosaveFailed, which schedules another performLocalAutosave, and a finished
// write ends in autosaveWritten, which clears the failure state. The callbacks hold weak
// references, so a pending write or retry does not keep a closed session alive.
std::u16string autosaveFailureNoticeText(std::u16string_view documentName, const AutosaveFailure& failure) {
  // A nonzero code is worded by the standard library's generic category; with zero there is no
  // code to look up, so the failure's own description is shown.
  const std::string reason = failure.systemError != 0
                                 ? std::error_code(failure.systemError, std::generic_category()).message()
                                 : failure.description;
  return u"\u201C" + std::u16string(documentName) + u"\u201D could not be autosaved: " +
         platform::utf8ToUtf16Lossy(reason) + u". Wrenloft keeps trying; the text stays in this window.";
}

// Shows the notice and plans the next try. `full` is handed on to the retry so that it writes the
// same kind of file as the attempt that failed.
void WrenloftPersistence::autosaveFailed(WrenloftStore& store, const AutosaveFailure& failure, bool full) {
  const std::optional<std::string>& url = store.documentURL.peek();
  const std::u16string name =
      url ? platform::utf8ToUtf16Lossy(platform::lastPathComponent(*url)) : store.displayTitle();
  store.autosaveFailureNotice.set(autosaveFailureNoticeText(name, failure));

  // The next try waits longer with each failure in a row, up to the last step.
  StoreAutosaveWork& work = store.autosaveWork();
  const auto steps = static_cast<int>(std::size(kAutosaveRetryDelays));
  // The count is read before it is raised, so the first failure uses the first delay. With three
  // steps, counts 0, 1, 2 and 3 would pick entries 0, 1, 2 and 2; the cap keeps the index inside
  // the table.
  const double delay = kAutosaveRetryDelays[std::min(work.consecutiveAutosaveFailures, steps - 1)];
  ++work.consecutiveAutosaveFailures;
  // The new retry takes the place of the one held before, so failures in quick succession do not
  // pile up retries.
  work.autosaveRetryWorkItem.replace(
      store.scheduleWork(delay, [self = weak_from_this(), full](WrenloftStore& owner) {
        owner.autosaveWork().autosaveRetryWorkItem.cancel();
        if (const auto persistence = self.lock()) persistence->performLocalAutosave(owner, full);
      }));
}

// Resetting the count makes the next failure start again from the shortest position in the delay
// table, its first entry.
void WrenloftPersistence::autosaveWritten(WrenloftStore& store) {
  StoreAutosaveWork& work = store.autosaveWork();
  work.autosaveRetryWorkItem.cancel();
  work.consecutiveAutosaveFailures = 0;
  store.autosaveFailureNotice.set(std::nullopt);
}

// Builds the callback for a background write. It does nothing once the persistence or the store is
// gone; otherwise both are held by the locked pointers while it runs.
SessionRecoveryWriter::FailureHandler WrenloftPersistence::failureHandler(WrenloftStore& store, bool full) {
  return [self = weak_from_this(), weakStore = store.weakReference(), full](const AutosaveFailure& failure) {
    const auto owner = self.lock();
    const auto store = weakStore.lock();
    if (owner && store) owner->autosaveFailed(*store, failure, full);
  };
}

void WrenloftPersistence::performLocalAutosave(WrenloftStore& store, std::optional<bool> requestedFull) {
  StoreAutosaveWork& work = store.autosaveWork();
  work.localAutosaveWorkItem.cancel();
  work.stagedDraftAutosaveWorkItem.cancel();
  const bool requested = work.takeFullLocalAutosaveRequest();
  if (store.holdsUnreadDocument()) return;
  // A value given by the caller, as a retry does, wins over the request stored in the autosave
  // work.
  const bool full = requestedFull.value_or(requested);

  const AutosaveSequence sequence = takeRunSequence(store);
  const platform::Seconds snapshotStartedAt = store.mediaTime();

  std::string path;
  try {
    // Finding the path can throw. That is treated like a failed write, with notice and retry, and
    // happens before a ticket is taken.
    path = *(full ? localAutosaveURL(store) : draftAutosaveURL(store));
  } catch (const std::exception& error) {
    platform::log::failure(kLocalAutosaveFailedPrefix, error);
    autosaveFailed(store, AutosaveFailure::of(error), full);
    return;
  }

  SessionRecoveryWriter& writer = writerFor(store);
  // The ticket is taken right before the capture, here and in writeLocalAutosave, so tickets are
  // handed out in the order in which states are captured.
  const std::uint64_t ticket = writer.takeTicket();
  SessionStateCapture capture = captureSessionState(store, full);
  // Recorded now, from the captured path, whatever becomes of the write.
  environment_.viewStates->update(capture.documentURLPath, capture.selection.location, capture.selection.length,
                                  store.now(), capture.editorScrollFraction);
  // The capture is moved away here, so everything the view state needs from it has to be read
  // before this call.
  writer.writeInBackground(ticket, full ? SessionFile::localState : SessionFile::draftState, std::move(path),
                           std::move(capture), std::string(kLocalAutosaveFailedPrefix),
                           timingCompletion(store, sequence, snapshotStartedAt, full), failureHandler(store, full));
}

// Writes the full state before returning. It also cancels the pending scroll autosave, since this
// capture already includes the scroll position. With `retries` false a failure is only logged,
// with no notice and no further try.
void WrenloftPersistence::writeLocalAutosave(WrenloftStore& store, std::string_view failurePrefix, bool retries) {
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
    // Copied out before the capture goes to the writer, because the view state is recorded only
    // after the write.
    const ClampedSelection selection = capture.selection;
    const double scrollFraction = capture.editorScrollFraction;
    AutosaveWriteTimes written;
    const SessionRecoveryWriter::Outcome outcome =
        writer.writeNowKeeping(ticket, SessionFile::localState, path, capture, &written);
    // Any other outcome counts neither as success nor as failure: a pending retry and its notice
    // stay, and no view state or timing is recorded.
    if (outcome != SessionRecoveryWriter::Outcome::written) return;
    autosaveWritten(store);
    environment_.viewStates->update(store.documentURL.peek(), selection.location, selection.length, store.now(),
                                    scrollFraction);
    times.encodingStartedAt = written.encodingStartedAt;
    times.diskStartedAt = written.diskStartedAt;
    // The write has returned on this thread, so the end of the disk phase and the callback time
    // are both read here and nearly coincide.
    times.diskCompletedAt = store.mediaTime();
    times.callbackAt = store.mediaTime();
    recordAutosaveTiming(store, sequence, times, true);
  } catch (const std::exception& error) {
    platform::log::failure(failurePrefix, error);
    if (retries) autosaveFailed(store, AutosaveFailure::of(error), true);
  }
}

// Builds the success callback of a background write. Besides recording times it clears the failure
// state, and it does so even when latency recording is off.
SessionRecoveryWriter::Completion WrenloftPersistence::timingCompletion(WrenloftStore& store,
                                                                         AutosaveSequence sequence,
                                                                         platform::Seconds snapshotStartedAt,
                                                                         bool includeSnapshots) {
  return [self = weak_from_this(), weakStore = store.weakReference(), sequence,
          snapshotStartedAt, includeSnapshots](const AutosaveWriteTimes& written) {
    const auto owner = self.lock();
    const auto store = weakStore.lock();
    if (!owner || !store) return;
    owner->autosaveWritten(*store);
    AutosavePhaseTimes times;
    times.queuedAt = sequence.queuedAt;
    times.snapshotStartedAt = snapshotStartedAt;
    times.encodingStartedAt = written.encodingStartedAt;
    times.diskStartedAt = written.diskStartedAt;
    times.diskCompletedAt = written.diskCompletedAt;
    // Read when the callback runs, so the gap after diskCompletedAt shows how long the result took
    // to get back.
    times.callbackAt = store->mediaTime();
    owner->recordAutosaveTiming(*store, sequence.sequence, times, includeSnapshots);
  };
}

void WrenloftPersistence::recordAutosaveTiming(WrenloftStore& store, std::optional<std::int64_t> sequence,
                                               AutosavePhaseTimes times, bool includeSnapshots) {
  // Without a sequence there is nothing to file the times under, so such a run leaves no record.
  if (!store.isLatencyRecordingEnabled.peek() || !sequence) return;
  // The fields are filled by position, so this order has to match the declaration of
  // AutosaveTimingState.
  const AutosaveTimingState timing{times.queuedAt,        times.snapshotStartedAt, times.encodingStartedAt,
                                   times.diskStartedAt,   times.diskCompletedAt,   times.callbackAt,
                                   includeSnapshots};
  if (environment_.autosaveTimingRecorded) environment_.autosaveTimingRecorded(store, *sequence, times);
  store.autosaveWork().timings.record(*sequence, timing);
}

// Takes the pending sequence out of the timings, so a later run does not find it again, and passes
// it on with the active sequence and the queue times to choose what this run is recorded under.
AutosaveSequence WrenloftPersistence::takeRunSequence(WrenloftStore& store) {
  AutosaveTimings& timings = store.autosaveWork().timings;
  std::optional<std::int64_t> pending = timings.takePendingAutosaveSequence();
  return takeAutosaveSequence(pending, store.latency().activeLatencySequence,
                              timings.autosaveQueuedAtBySequence(), store.mediaTime());
}

}  // namespace wrenloft
