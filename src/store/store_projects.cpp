// The store's project-file, draft-syncing, saved-copy and snapshot commands. The work itself
// belongs to the persistence service; the store keeps what it can decide alone.

#include "platform/core/error.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

void WrenloftStore::saveProject(const std::string& path) { persistence().saveProject(*this, path); }

void WrenloftStore::flushPendingProjectAutosave() {
  if (fernWickProjectAutosaveWorkItem) fernWickProjectAutosaveWorkItem->cancel();
  fernWickProjectAutosaveWorkItem.reset();
  const auto& url = documentURL.peek();
  if (url && isProjectFilePath(*url)) saveProject(*url);
}

void WrenloftStore::loadNewerHandoffDraft() { persistence().loadNewerHandoffDraft(*this); }
void WrenloftStore::keepCurrentHandoffDraft() { persistence().keepCurrentHandoffDraft(*this); }
void WrenloftStore::saveHandoffLocalCopy() { persistence().saveHandoffLocalCopy(*this); }
void WrenloftStore::showHandoffDetails() { persistence().showHandoffDetails(*this); }

bool WrenloftStore::hasSavedCopiesForCurrentProject() const {
  return persistence().hasSavedCopiesForCurrentProject(*this);
}

void WrenloftStore::loadSavedCopiesForCurrentProject() { persistence().loadSavedCopiesForCurrentProject(*this); }

void WrenloftStore::restoreSavedCopy(const FernwickSavedCopySummary& summary) {
  persistence().restoreSavedCopy(*this, summary);
}

bool WrenloftStore::takeVersionSnapshot(WrenloftSnapshotKind kind) {
  return persistence().takeVersionSnapshot(*this, kind);
}

platform::Uuid WrenloftStore::handoffDeviceID() {
  if (auto stored = defaults().string(store_keys::kHandoffDeviceID)) {
    if (auto id = platform::Uuid::parse(*stored)) return *id;
  }
  const platform::Uuid id = platform::Uuid::random();
  defaults().setString(store_keys::kHandoffDeviceID, id.text());
  return id;
}

// ---- Defaults of the persistence service ----

void StorePersistence::saveProject(WrenloftStore&, const std::string&) {
  throw platform::Error(platform::ErrorDomain::projectSave, 0, "This window cannot save project files.");
}

void StorePersistence::loadSavedCopiesForCurrentProject(WrenloftStore& store) {
  store.savedCopiesForCurrentProjectDisplay.set({});
  store.isLoadingSavedCopiesForCurrentProject.set(false);
}

void StorePersistence::restoreSavedCopy(WrenloftStore&, const FernwickSavedCopySummary&) {
  throw platform::Error(platform::ErrorDomain::savedCopy, 0, "This window cannot restore saved copies.");
}

}  // namespace wrenloft
