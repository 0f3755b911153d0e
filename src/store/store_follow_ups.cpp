// The debounced work that follows an edit. Each kind has one slot: scheduling cancels the item
// in the slot, so a run of edits keeps moving the deadline and the work runs once, after the
// writer has paused for its whole delay. The local and staged-draft autosaves do not wait for a
// pause forever: they run at the latest a ceiling after the first edit they have not saved.

#include <algorithm>

#include "model/document_types.h"
#include "model/project_file.h"
#include "platform/fs/file_path.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

bool hasProjectExtension(const std::string& path) {
  return platform::hasPathExtension(path, kProjectFileExtension) ||
         platform::hasPathExtension(path, kLegacyProjectFileExtension);
}

// A work item whose body starts a main-thread task, as the autosaves are run.
platform::WorkItemHandle scheduleTask(WrenloftStore& store, platform::Seconds delay,
                                      std::function<void(WrenloftStore&)> task) {
  return store.scheduleWork(delay, [task = std::move(task)](WrenloftStore& owner) { owner.postTask(task); });
}

}  // namespace

bool WrenloftStore::isProjectFilePath(const std::string& path) const {
  return hasProjectExtension(path) && !isWrenloftPackage(path, fileSystem());
}

void WrenloftStore::scheduleLocalAutosave(bool includeSnapshots) {
  StoreAutosaveWork& work = autosaveWork_;
  if (includeSnapshots) work.requestFullLocalAutosave();
  work.timings.setPendingAutosaveSequence(latency_.activeLatencySequence);
  telemetry().markAutosaveQueued(*this, work.timings.pendingAutosaveSequence(), includeSnapshots, mediaTime());
  const Seconds delay = isDebugHardenedAutosave.peek() ? kHardenedLocalAutosaveDelay : kLocalAutosaveDelay;
  const Seconds wait =
      work.localAutosaveWorkItem.boundedDelay(mediaTime(), delay, std::max(delay, kAutosaveCeiling));
  work.localAutosaveWorkItem.replace(scheduleTask(*this, wait, [](WrenloftStore& store) {
    store.autosaveWork().localAutosaveWorkItem.cancel();
    store.sessionAutosave().performLocalAutosave(store);
  }));
}

void WrenloftStore::scheduleStagedDraftAutosave() {
  StoreAutosaveWork& work = autosaveWork_;
  work.timings.setPendingAutosaveSequence(latency_.activeLatencySequence);
  telemetry().markAutosaveQueued(*this, work.timings.pendingAutosaveSequence(), false, mediaTime());
  const Seconds delay =
      isDebugHardenedAutosave.peek() ? kHardenedStagedDraftAutosaveDelay : kStagedDraftAutosaveDelay;
  const Seconds wait =
      work.stagedDraftAutosaveWorkItem.boundedDelay(mediaTime(), delay, std::max(delay, kAutosaveCeiling));
  work.stagedDraftAutosaveWorkItem.replace(scheduleTask(*this, wait, [](WrenloftStore& store) {
    store.autosaveWork().stagedDraftAutosaveWorkItem.cancel();
    store.sessionAutosave().performStagedDraftAutosave(store);
  }));
}

void WrenloftStore::scheduleProjectAutosave(Seconds delay) {
  autosaveWork_.fernWickProjectAutosaveWorkItem.cancel();
  // Raised even when nothing is armed, so an autosave already queued for an older edit is
  // dropped when it runs.
  const std::int64_t generation = autosaveWork_.fernWickProjectAutosaveGeneration.advance();
  const auto& url = documentURL.peek();
  if (!url || !isProjectFilePath(*url) || !isEditorBodyNonBlank()) return;
  autosaveWork_.fernWickProjectAutosaveWorkItem.replace(
      scheduleTask(*this, delay, [path = *url, generation](WrenloftStore& store) {
        store.projectSync().performProjectAutosave(store, path, generation);
      }));
}

void WrenloftStore::scheduleHandoffSidecarWrite(Seconds delay) {
  autosaveWork_.handoffSidecarWriteWorkItem.cancel();
  const auto& url = documentURL.peek();
  // Project files carry their sync data inside; drafts have nowhere to put a sidecar.
  if (!url || (hasProjectExtension(*url) && !isWrenloftPackage(*url, fileSystem()))) return;
  autosaveWork_.handoffSidecarWriteWorkItem.replace(
      scheduleWork(delay, [](WrenloftStore& store) { store.projectSync().writeHandoffSidecar(store); }));
}

void WrenloftStore::scheduleHandoffSidecarCheck(Seconds delay) {
  autosaveWork_.handoffSidecarCheckWorkItem.cancel();
  if (!documentURL.peek()) return;
  autosaveWork_.handoffSidecarCheckWorkItem.replace(
      scheduleTask(*this, delay, [](WrenloftStore& store) { store.projectSync().checkHandoffSidecar(store); }));
}

void WrenloftStore::scheduleScrollAutosave() {
  autosaveWork_.scrollAutosaveWorkItem.replace(
      scheduleWork(kScrollAutosaveDelay, [](WrenloftStore& store) { store.runScrollAutosave(); }));
}

void WrenloftStore::runScrollAutosave() {
  if (liveEditorBody || stagedEditorBody) {
    scheduleStagedDraftAutosave();
  } else {
    sessionAutosave().performLocalAutosave(*this);
  }
}

void WrenloftStore::scheduleStatisticsRefresh(const std::u16string& text, bool immediately) {
  if (runsOwnOperations()) return recountStatistics(text, immediately);
  operations().scheduleStatisticsRefresh(*this, text, immediately);
}

void WrenloftStore::scheduleSearchRefresh(Seconds delay) {
  if (runsOwnOperations()) return refreshSearchInBackground(delay);
  operations().scheduleSearchRefresh(*this, delay);
}

void WrenloftStore::scheduleWritingToolsRefresh(Seconds delay, bool afterTyping) {
  review().scheduleWritingToolsRefresh(*this, delay, afterTyping);
}

void WrenloftStore::autoStartWritingTimerOnEdit(const std::u16string& text) {
  if (runsOwnOperations()) return autoStartWritingTimerIfChanged(currentEditorBody(), text);
  operations().autoStartWritingTimerOnEdit(*this, text);
}

void WrenloftStore::autoStartWritingTimer() {
  if (runsOwnOperations()) return startWritingTimerAutomatically();
  operations().autoStartWritingTimer(*this);
}

}  // namespace wrenloft
