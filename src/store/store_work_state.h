#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode/range16.h"
#include "store/background_delivery.h"
#include "store/incremental_statistics.h"
#include "store/store_types.h"
#include "store/work_slot.h"

namespace wrenloft {

// The find, statistics and writing-timer work a store has pending: the store's own operations
// (StoreOperations) schedule it and drop results an edit made stale.
struct StoreOperationsWork {
  WorkSlot searchWorkItem;
  WorkGeneration searchGeneration;
  // The writer typed a new query: its results select and show the first match at or after
  // this offset (the caret, or the match shown for the query before).
  std::optional<std::int64_t> searchRevealFrom;
  WorkSlot writingTimer;
  WorkSlot statsWorkItem;
  WorkGeneration statsGeneration;
  // Keeps the figures of the text counted last by its chunks, so a count after an edit reads
  // again only what the edit changed. Shared with the count under way.
  std::shared_ptr<IncrementalWritingStatistics> statisticsCounter = std::make_shared<IncrementalWritingStatistics>();
  // The last text handed to background work, kept so find and the count share one copy.
  std::shared_ptr<const std::u16string> sharedEditorBody;
  // Brings the results of find and the count back to the main queue; declared last, so it
  // closes first as the store goes.
  BackgroundDelivery delivery;
};

// What the writing-review coordination (StoreReviewCoordination) keeps for one store: its
// debounced report refreshes and what it computed for the current text. An edit clears the two
// caches.
struct StoreReviewWork {
  WorkSlot repeatedLanguageWorkItem;
  WorkSlot sentenceStructureWorkItem;
  WorkSlot clunkerReportWorkItem;
  WorkSlot proofreadRefreshIndicatorWorkItem;
  WorkSlot lineEditReportWorkItem;
  WorkSlot lineEditRefreshIndicatorWorkItem;
  std::optional<std::u16string> lastClunkerReportSignature;
  std::optional<std::pair<ProtectedMarkdownCacheFingerprint, std::vector<platform::Range16>>>
      writingToolsProtectedMarkdownCache;
};

}  // namespace wrenloft
