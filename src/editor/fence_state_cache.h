#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/text_storage.h"

namespace wrenloft {

// Answers "is this location inside a fenced code block?" deep in a long text without reading it
// from the start each time: it keeps the answer at line ends about every 20,000 units and drops,
// before the storage processes an edit, only the checkpoints the edit may have changed.
class WrenloftFenceStateCache final : private platform::TextStorageObserver {
 public:
  static constexpr int64_t kCheckpointSpacing = 20'000;

  // The fence state in force at `location`, after every line ending at or before it.
  struct FenceStateCheckpoint {
    int64_t location = 0;
    bool isInsideFence = false;
    bool operator==(const FenceStateCheckpoint&) const = default;
  };

  WrenloftFenceStateCache() = default;
  ~WrenloftFenceStateCache() override;
  WrenloftFenceStateCache(const WrenloftFenceStateCache&) = delete;
  WrenloftFenceStateCache& operator=(const WrenloftFenceStateCache&) = delete;

  // Follows `storage`'s edits (null: none). Attaching the storage already followed keeps the
  // checkpoints; another one drops them. The storage must outlive the attachment.
  void attach(platform::TextStorage* storage);
  bool isInsideFence(int64_t location, std::u16string_view text);
  // Forgets every checkpoint (a new style generation).
  void reset();

  const std::vector<FenceStateCheckpoint>& fenceStateCheckpoints() const { return fenceStateCheckpoints_; }
  int64_t fenceStateCacheTextLength() const { return fenceStateCacheTextLength_; }
  const platform::TextStorage* observedStorage() const { return observedStorage_; }

 private:
  void textStorageWillProcessEditing(platform::TextStorage& storage, const platform::TextStorageEdit& edit) override;

  std::vector<FenceStateCheckpoint> fenceStateCheckpoints_;
  int64_t fenceStateCacheTextLength_ = 0;
  platform::TextStorage* observedStorage_ = nullptr;
};

}  // namespace wrenloft
