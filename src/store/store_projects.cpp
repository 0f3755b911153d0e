// The store's project-file, draft-syncing, saved-copy and snapshot commands. The work itself
// belongs to the project service; the store keeps what it can decide alone.

#include "platform/core/error.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

void WrenloftStore::saveProject(const std::string& path) {
  takeEditorText();
  projectSync().saveProject(*this, path);
}

void WrenloftStore::flushPendingProjectAutosave() {
  autosaveWork_.fernWickProjectAutosaveWorkItem.cancel();
  const auto& url = documentURL.peek();
  if (url && isProjectFilePath(*url)) saveProject(*url);
}

// The prompt's actions keep, compare or replace the draft: each reads the editor's text first.
void WrenloftStore::loadNewerHandoffDraft() {
  takeEditorText();
  projectSync().loadNewerHandoffDraft(*this);
}
void WrenloftStore::keepCurrentHandoffDraft() {
  takeEditorText();
  projectSync().keepCurrentHandoffDraft(*this);
}
void WrenloftStore::saveHandoffLocalCopy() {
  takeEditorText();
  projectSync().saveHandoffLocalCopy(*this);
}
void WrenloftStore::showHandoffDetails() { projectSync().showHandoffDetails(*this); }

bool WrenloftStore::hasSavedCopiesForCurrentProject() const {
  return projectSync().hasSavedCopiesForCurrentProject(*this);
}

void WrenloftStore::loadSavedCopiesForCurrentProject() { projectSync().loadSavedCopiesForCurrentProject(*this); }

void WrenloftStore::restoreSavedCopy(const FernwickSavedCopySummary& summary) {
  // The text it replaces is kept as a copy first: the text the window shows.
  takeEditorText();
  projectSync().restoreSavedCopy(*this, summary);
}

bool WrenloftStore::takeVersionSnapshot(WrenloftSnapshotKind kind) {
  takeEditorText();
  return projectSync().takeVersionSnapshot(*this, kind);
}

platform::Uuid WrenloftStore::handoffDeviceID() {
  if (auto stored = defaults().string(store_keys::kHandoffDeviceID)) {
    if (auto id = platform::Uuid::parse(*stored)) return *id;
  }
  const platform::Uuid id = platform::Uuid::random();
  defaults().setString(store_keys::kHandoffDeviceID, id.text());
  return id;
}

// ---- Defaults of the project service ----

void StoreProjectSync::saveProject(WrenloftStore&, const std::string&) {
  throw platform::Error(platform::ErrorDomain::projectSave, 0, "This window cannot save project files.");
}

void StoreProjectSync::loadSavedCopiesForCurrentProject(WrenloftStore& store) {
  store.savedCopiesForCurrentProjectDisplay.set({});
  store.isLoadingSavedCopiesForCurrentProject.set(false);
}

void StoreProjectSync::restoreSavedCopy(WrenloftStore&, const FernwickSavedCopySummary&) {
  throw platform::Error(platform::ErrorDomain::savedCopy, 0, "This window cannot restore saved copies.");
}

}  // namespace wrenloft
