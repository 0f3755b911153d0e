#pragma once

#include <optional>
#include <string>

#include "persistence/document_view_state.h"
#include "persistence/session_state_capture.h"

namespace wrenloft {

class WrenloftStore;

// The store's session as its recovery files hold it, taken on the main thread: the document
// with the current body folded in (updatedAt now), its file, the scroll fraction and the
// selection clamped to the current body; with `full`, also the outline reference and the
// draft-syncing memory. The body is shared with the store, not copied.
SessionStateCapture captureSessionState(const WrenloftStore& store, bool full);

// Records the store's scroll fraction and its selection clamped to the current body under
// `documentPath`, or under the document's own file when none is given; nothing for a document
// without a file.
void recordStoreViewState(DocumentViewStateFile& viewStates, const WrenloftStore& store,
                          const std::optional<std::string>& documentPath = std::nullopt);

}  // namespace wrenloft
