#pragma once

#include "persistence/session_state_capture.h"

namespace wrenloft {

class WrenloftStore;

// The store's session as its recovery files hold it, taken on the main thread: the document
// with the current body folded in (updatedAt now), its file, the scroll fraction and the
// selection clamped to the current body; with `full`, also the outline reference and the
// draft-syncing memory.
SessionStateCapture captureSessionState(const WrenloftStore& store, bool full);

}  // namespace wrenloft
