#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/latency_records.h"
#include "platform/core/clock.h"
#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "store/store_persistence.h"

namespace wrenloft {

class WrenloftStore;

// The services other subsystems give the store besides its persistence (store_persistence.h).
// Each interface does nothing by default, so a store runs (and its scheduling can be tested)
// before the real service exists; the real ones override what they provide. Every call comes
// on the main thread with the store in hand.

// The store's own find, statistics, writing-timer and outline-reference operations, which
// are built beside the store core. A store made without them runs its own find, statistics
// and writing timer; the outline reference then does nothing.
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

  // Closing the whole review pane or one tool.
  virtual void closeWritingReview(WrenloftStore&) {}
  virtual void closeRepeats(WrenloftStore&) {}
  virtual void closeFlow(WrenloftStore&) {}
  virtual void closeProofread(WrenloftStore&) {}
  // A card's option turned into the guarded edit the editor applies.
  virtual void applyWritingReviewSuggestion(WrenloftStore&, const WritingReviewSuggestion& /*suggestion*/,
                                            const WritingReviewSuggestionOption& /*option*/) {}
  // What the editor reports after it handled a pending guarded edit or rewrite.
  virtual void finishWritingReviewEdit(WrenloftStore&, const std::u16string& /*message*/,
                                       std::optional<platform::Range16> /*selectedRange*/,
                                       std::optional<std::u16string> /*updatedText*/) {}
  virtual void finishClunkerReplacement(WrenloftStore&, const std::u16string& /*message*/,
                                        std::optional<platform::Range16> /*selectedRange*/,
                                        std::optional<std::u16string> /*updatedText*/) {}
  // The writer's feedback log of the review tools.
  virtual void captureWritingToolsFeedback(WrenloftStore&, WritingToolsFeedbackKind /*kind*/, std::int64_t /*location*/,
                                           std::int64_t /*length*/, const std::u16string& /*selectedText*/) {}
  virtual void revealWritingToolsFeedbackLog(WrenloftStore&) {}
};

// Latency marks of the telemetry.
class StoreTelemetry {
 public:
  virtual ~StoreTelemetry() = default;
  virtual void markAutosaveQueued(WrenloftStore&, std::optional<std::int64_t> /*sequence*/,
                                  bool /*includeSnapshots*/, platform::Seconds /*mediaTime*/) {}
  // After the store recorded a new undo depth.
  virtual void undoDepthRecorded(WrenloftStore&, std::int64_t /*depth*/) {}
  // The summary of `samples` the latency inspector shows.
  virtual LatencySummary makeLatencySummary(WrenloftStore&, const std::vector<LatencySample>& /*samples*/) {
    return {};
  }
};

// The window's undo manager as the store registers with it. The store holds it weakly: it may
// be destroyed while attached.
class StoreUndoManager {
 public:
  // What the store follows to keep its undo depth.
  enum class Event { didUndo, didRedo, didOpenGroup };

  StoreUndoManager() = default;
  StoreUndoManager(const StoreUndoManager&) = delete;
  StoreUndoManager& operator=(const StoreUndoManager&) = delete;
  virtual ~StoreUndoManager() = default;
  virtual void registerUndo(const void* target, std::function<void()> action) = 0;
  // How many undo groups are open now.
  virtual int groupingLevel() const = 0;
  // Calls `observer` right after each `event` until removeObserver() with the returned id.
  virtual int addObserver(Event event, std::function<void()> observer) = 0;
  virtual void removeObserver(int id) = 0;

  // Expires when this manager is destroyed.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace wrenloft
