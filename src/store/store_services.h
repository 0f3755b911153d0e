#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "model/writing_review_types.h"
#include "store/store_persistence.h"

namespace wrenloft {

class WrenloftStore;

// The services other subsystems give the store besides its persistence (store_persistence.h).
// Each interface does nothing by default, so a store runs (and its scheduling can be tested)
// before the real service exists; the real ones override what they provide. Every call comes
// on the main thread with the store in hand.

// The store's own find, statistics, writing-timer and outline-reference operations, which
// are built beside the store core.
class StoreOperations {
 public:
  virtual ~StoreOperations() = default;
  virtual void scheduleStatisticsRefresh(WrenloftStore&, const std::u16string& /*text*/, bool /*immediately*/) {}
  virtual void scheduleSearchRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void autoStartWritingTimerOnEdit(WrenloftStore&, const std::u16string& /*text*/) {}
  virtual void autoStartWritingTimer(WrenloftStore&) {}
  // Runs after every assignment of `searchText`, with the previous text.
  virtual void searchTextDidChange(WrenloftStore&, const std::u16string& /*old*/) {}
  // By default the store's own restore (store_outline_reference.cpp).
  virtual void restoreOutlineReference(WrenloftStore& store, const std::optional<std::string>& path,
                                       const std::optional<std::string>& kindRawValue);
};

// The writing-review coordination: building reports and their debounced refreshes.
class StoreReviewCoordination {
 public:
  virtual ~StoreReviewCoordination() = default;
  virtual void scheduleWritingToolsRefresh(WrenloftStore&, platform::Seconds /*delay*/, bool /*afterTyping*/) {}
  virtual void refreshRepeatedLanguageReport(WrenloftStore&) {}
  virtual void refreshSentenceStructureReport(WrenloftStore&) {}
  virtual void refreshClunkerReport(WrenloftStore&, bool /*force*/) {}
  virtual void refreshLineEditReport(WrenloftStore&) {}
  virtual void scheduleRepeatedLanguageRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleSentenceStructureRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleClunkerReportRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleLineEditReportRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
};

// Latency marks of the telemetry.
class StoreTelemetry {
 public:
  virtual ~StoreTelemetry() = default;
  virtual void markAutosaveQueued(WrenloftStore&, std::optional<std::int64_t> /*sequence*/,
                                  bool /*includeSnapshots*/, platform::Seconds /*mediaTime*/) {}
  // After the store recorded a new undo depth.
  virtual void undoDepthRecorded(WrenloftStore&, std::int64_t /*depth*/) {}
};

// The window's undo manager as the store registers with it.
class StoreUndoManager {
 public:
  virtual ~StoreUndoManager() = default;
  virtual void registerUndo(const void* target, std::function<void()> action) = 0;
};

}  // namespace wrenloft
