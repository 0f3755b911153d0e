#pragma once

#include <optional>
#include <string>

#include "model/wrenloft_document.h"
#include "platform/format/timestamp.h"
#include "platform/fs/file_system.h"
#include "store/wrenloft_store.h"

// Putting what was read from disk into a store.
namespace wrenloft {

// Puts an autosaved document into the store (as its live and staged body) unless its body is
// the current one already; notes or title that differ alone do not count.
void applyRecoveredDocumentIfChanged(WrenloftStore& store, WrenloftDocument recovered);

}  // namespace wrenloft
