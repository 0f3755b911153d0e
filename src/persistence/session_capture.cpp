/*
 * Reads the editing state out of the store, either as a capture for the recovery files or as an
 * entry in the view-state file. Both paths clamp the selection against the text now in the editor,
 * not the committed body, which may have a different length.
 */
#include "persistence/session_capture.h"

#include <vector>

#include "store/wrenloft_store.h"

namespace wrenloft {

SessionStateCapture captureSessionState(const WrenloftStore& store, bool full) {
  SessionStateCapture capture;
  // As documentWithLiveBody(), without first copying the committed body only to replace it:
  // the body is the one large value here, and this runs on the main thread.
  const WrenloftDocument& document = store.document.peek();
  // Fields are copied one by one and the body is left out on purpose, since the text travels in
  // sharedBody. A field added to the document must be added here too, or the capture loses it.
  capture.document.id = document.id;
  capture.document.title = document.title;
  capture.document.notes = document.notes;
  capture.document.createdAt = document.createdAt;
  capture.document.updatedAt = document.updatedAt;
  capture.sharedBody = store.currentEditorText();
  const std::u16string& body = capture.sharedBody->str();
  // Only a live or staged body makes the document newer; otherwise the committed time copied above
  // stands. This must therefore follow that copy.
  if (store.liveEditorBody || store.stagedEditorBody) capture.document.updatedAt = store.now();
  capture.documentURLPath = store.documentURL.peek();
  capture.editorScrollFraction = store.editorScrollFraction.peek();
  capture.selection =
      clampedSelection(store.editorSelection.peek(), static_cast<std::int64_t>(body.size()));
  // Without `full`, the extras are left as the capture was constructed.
  if (full) {
    const auto& ignored = store.handoffIgnoredRevisionIDs.peek();
    capture.extras = makeLocalStateExtras(store.outlineReference.peek(), store.handoffLastSeenRevisionID.peek(),
                                          store.handoffLastSeenBodyHash.peek(), store.handoffLastSeenNotesHash.peek(),
                                          std::vector<platform::Uuid>(ignored.begin(), ignored.end()));
  }
  return capture;
}

void recordStoreViewState(DocumentViewStateFile& viewStates, const WrenloftStore& store,
                          const std::optional<std::string>& documentPath) {
  const std::optional<std::string>& path = documentPath ? documentPath : store.documentURL.peek();
  if (!path) return;
  const ClampedSelection selection =
      clampedSelection(store.editorSelection.peek(), static_cast<std::int64_t>(store.currentEditorBody().size()));
  viewStates.update(path, selection.location, selection.length, store.now(), store.editorScrollFraction.peek());
}

}  // namespace wrenloft
