// The debounced work that follows an edit. Each kind has one slot: scheduling cancels the item
// in the slot, so a run of edits keeps moving the deadline and the work runs once, after the
// writer has paused for its whole delay.

#include "model/document_types.h"
#include "model/project_file.h"
#include "platform/fs/file_path.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

void cancel(platform::WorkItemHandle& item) {
  if (item) item->cancel();
  item.reset();
}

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
  cancel(localAutosaveWorkItem);
  if (includeSnapshots) shouldPersistSnapshotsWithDraftAutosave = true;
  pendingAutosaveSequence = activeLatencySequence;
  telemetry().markAutosaveQueued(*this, pendingAutosaveSequence, includeSnapshots, mediaTime());
  const Seconds delay = isDebugHardenedAutosave.peek() ? kHardenedLocalAutosaveDelay : kLocalAutosaveDelay;
  localAutosaveWorkItem =
      scheduleTask(*this, delay, [](WrenloftStore& store) { store.sessionAutosave().performLocalAutosave(store); });
}

void WrenloftStore::scheduleStagedDraftAutosave() {
  cancel(stagedDraftAutosaveWorkItem);
  pendingAutosaveSequence = activeLatencySequence;
  telemetry().markAutosaveQueued(*this, pendingAutosaveSequence, false, mediaTime());
  const Seconds delay =
      isDebugHardenedAutosave.peek() ? kHardenedStagedDraftAutosaveDelay : kStagedDraftAutosaveDelay;
  stagedDraftAutosaveWorkItem = scheduleTask(
      *this, delay, [](WrenloftStore& store) { store.sessionAutosave().performStagedDraftAutosave(store); });
}

void WrenloftStore::scheduleProjectAutosave(Seconds delay) {
  cancel(fernWickProjectAutosaveWorkItem);
  // Raised even when nothing is armed, so an autosave already queued for an older edit is
  // dropped when it runs.
  const std::int64_t generation = ++fernWickProjectAutosaveGeneration;
  const auto& url = documentURL.peek();
  if (!url || !isProjectFilePath(*url) || !isEditorBodyNonBlank()) return;
  fernWickProjectAutosaveWorkItem = scheduleTask(*this, delay, [path = *url, generation](WrenloftStore& store) {
    store.projectSync().performProjectAutosave(store, path, generation);
  });
}

void WrenloftStore::scheduleHandoffSidecarWrite(Seconds delay) {
  cancel(handoffSidecarWriteWorkItem);
  const auto& url = documentURL.peek();
  // Project files carry their sync data inside; drafts have nowhere to put a sidecar.
  if (!url || (hasProjectExtension(*url) && !isWrenloftPackage(*url, fileSystem()))) return;
  handoffSidecarWriteWorkItem =
      scheduleWork(delay, [](WrenloftStore& store) { store.projectSync().writeHandoffSidecar(store); });
}

void WrenloftStore::scheduleHandoffSidecarCheck(Seconds delay) {
  cancel(handoffSidecarCheckWorkItem);
  if (!documentURL.peek()) return;
  handoffSidecarCheckWorkItem =
      scheduleTask(*this, delay, [](WrenloftStore& store) { store.projectSync().checkHandoffSidecar(store); });
}

void WrenloftStore::scheduleScrollAutosave() {
  cancel(scrollAutosaveWorkItem);
  scrollAutosaveWorkItem = scheduleWork(kScrollAutosaveDelay, [](WrenloftStore& store) { store.runScrollAutosave(); });
}

void WrenloftStore::runScrollAutosave() {
  if (liveEditorBody || stagedEditorBody) {
    scheduleStagedDraftAutosave();
  } else {
    sessionAutosave().performLocalAutosave(*this);
  }
}

void WrenloftStore::scheduleStatisticsRefresh(const std::u16string& text, bool immediately) {
  operations().scheduleStatisticsRefresh(*this, text, immediately);
}

void WrenloftStore::scheduleSearchRefresh(Seconds delay) { operations().scheduleSearchRefresh(*this, delay); }

void WrenloftStore::scheduleWritingToolsRefresh(Seconds delay, bool afterTyping) {
  review().scheduleWritingToolsRefresh(*this, delay, afterTyping);
}

void WrenloftStore::autoStartWritingTimerOnEdit(const std::u16string& text) {
  operations().autoStartWritingTimerOnEdit(*this, text);
}

void WrenloftStore::autoStartWritingTimer() { operations().autoStartWritingTimer(*this); }

}  // namespace wrenloft
