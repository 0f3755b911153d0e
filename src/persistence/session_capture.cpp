#include "persistence/session_capture.h"

#include <vector>

#include "store/wrenloft_store.h"

namespace wrenloft {

SessionStateCapture captureSessionState(const WrenloftStore& store, bool full) {
  SessionStateCapture capture;
  capture.document = store.documentWithLiveBody();
  capture.documentURLPath = store.documentURL.peek();
  capture.editorScrollFraction = store.editorScrollFraction.peek();
  capture.selection =
      clampedSelection(store.editorSelection.peek(), static_cast<std::int64_t>(capture.document.body.size()));
  if (full) {
    const auto& ignored = store.handoffIgnoredRevisionIDs.peek();
    capture.extras = makeLocalStateExtras(store.outlineReference.peek(), store.handoffLastSeenRevisionID.peek(),
                                          store.handoffLastSeenBodyHash.peek(), store.handoffLastSeenNotesHash.peek(),
                                          std::vector<platform::Uuid>(ignored.begin(), ignored.end()));
  }
  return capture;
}

}  // namespace wrenloft
