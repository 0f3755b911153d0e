#include "editor/fence_state_cache.h"

#include <algorithm>

#include "editor/edit_style_ranges.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

WrenloftFenceStateCache::~WrenloftFenceStateCache() { attach(nullptr); }

void WrenloftFenceStateCache::attach(platform::TextStorage* storage) {
  if (storage == observedStorage_) return;
  if (observedStorage_) observedStorage_->removeObserver(this);
  observedStorage_ = storage;
  reset();
  if (storage) storage->addObserver(this);
}

void WrenloftFenceStateCache::reset() {
  fenceStateCheckpoints_.clear();
  fenceStateCacheTextLength_ = 0;
}

void WrenloftFenceStateCache::textStorageWillProcessEditing(platform::TextStorage& storage,
                                                            const platform::TextStorageEdit& edit) {
  if (&storage != observedStorage_ || !edit.editedCharacters()) return;
  const int64_t newLength = storage.length();
  const int64_t editStart = edit.editedRange.location;
  if (fenceStateCacheTextLength_ == newLength - edit.changeInLength && editStart >= 0 && editStart <= newLength) {
    const std::u16string& text = storage.string();
    const int64_t lineStart =
        text.empty() ? 0 : platform::lineBounds(text, {std::max<int64_t>(0, editStart - 1), 0}).start;
    std::erase_if(fenceStateCheckpoints_, [&](const FenceStateCheckpoint& c) { return c.location >= lineStart; });
  } else {
    fenceStateCheckpoints_.clear();
  }
  fenceStateCacheTextLength_ = newLength;
}

bool WrenloftFenceStateCache::isInsideFence(int64_t location, std::u16string_view text) {
  if (location <= 0 || text.empty()) return false;
  const int64_t n = static_cast<int64_t>(text.size());
  const int64_t t = std::min(location, n);
  if (fenceStateCacheTextLength_ != n) {
    fenceStateCheckpoints_.clear();
    fenceStateCacheTextLength_ = n;
  }
  if (fenceStateCheckpoints_.empty()) fenceStateCheckpoints_.push_back({0, false});

  auto after = std::upper_bound(fenceStateCheckpoints_.begin(), fenceStateCheckpoints_.end(), t,
                                [](int64_t value, const FenceStateCheckpoint& c) { return value < c.location; });
  const FenceStateCheckpoint from = *std::prev(after);
  bool state = from.isInsideFence;
  if (from.location >= t) return state;

  // The lines meeting from.location ... t (each with its break) are those up to the one holding
  // the unit before t; a checkpoint goes at the end of the first line that reaches each boundary,
  // the line holding the unit before it. Only the fence lines are visited between them.
  int64_t scanned = platform::lineBounds(text, {from.location, 0}).start;
  if (scanned >= t) return state;
  const int64_t last = std::min(n, platform::lineBounds(text, {t - 1, 0}).end);
  const auto scanTo = [&](int64_t end) {
    if (editor::fenceLineCountIsOdd(text, platform::rangeFromBounds(scanned, end))) state = !state;
    scanned = end;
  };
  for (int64_t boundary = (from.location / kCheckpointSpacing + 1) * kCheckpointSpacing; boundary <= last;
       boundary += kCheckpointSpacing) {
    const int64_t e = std::min(n, platform::lineBounds(text, {boundary - 1, 0}).end);
    scanTo(e);
    // Past the last checkpoint only: a scan from an earlier one may cross checkpoints already kept.
    if (fenceStateCheckpoints_.back().location < e) fenceStateCheckpoints_.push_back({e, state});
  }
  scanTo(last);
  return state;
}

}  // namespace wrenloft
