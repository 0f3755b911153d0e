// Laying out ahead: in the idle turns after the first paint, the text around the screen is
// shaped a slice at a time, so the pages a writer moves to next are drawn without shaping first.
#include <algorithm>

#include "editor/editor_host.h"

namespace wrenloft {

namespace {

// Below the screen first (paging and scrolling mostly go down), then above it: about fifty pages
// of prose in all, whose layouts hold about 45 bytes a unit.
constexpr int64_t kAheadUnits = 200'000;
constexpr int64_t kBehindUnits = 50'000;
// A few milliseconds of shaping a turn, so a key waits for at most one slice.
constexpr int64_t kSliceUnits = 12'000;
// The opened text's styling and the first key's preparation go first.
constexpr platform::Seconds kFirstSliceDelay = 0.5;

}  // namespace

void EditorHost::startLayingOutAhead() {
  if (dismantled_ || !textView_) return;
  const int64_t length = textView_->length();
  const platform::Range16 visible = visibleCharacterRange();
  const int64_t below = visible.end();
  const int64_t above = visible.location;
  layingOutAhead_.stretches = {platform::rangeFromBounds(below, std::min(length, below + kAheadUnits)),
                               platform::rangeFromBounds(std::max<int64_t>(0, above - kBehindUnits), above)};
  scheduleLayingOutAhead(kFirstSliceDelay);
}

void EditorHost::scheduleLayingOutAhead(platform::Seconds delay) {
  if (layingOutAhead_.slice) layingOutAhead_.slice->cancel();
  std::weak_ptr<EditorHost> weak = weak_from_this();
  layingOutAhead_.slice = services_.queue->postAfter(delay, [weak] {
    if (auto self = weak.lock()) self->layOutAheadSlice();
  });
}

void EditorHost::layOutAheadSlice() {
  layingOutAhead_.slice.reset();
  if (dismantled_ || !textView_) return;
  std::vector<platform::Range16>& stretches = layingOutAhead_.stretches;
  // Offsets taken before an edit may be off since: a stretch then covers other paragraphs, and
  // the layout manager takes a prepared layout only for the text it was made for.
  while (!stretches.empty()) {
    platform::Range16& next = stretches.front();
    const int64_t to = std::min(next.end(), textView_->length());
    const int64_t from = textView_->layoutManager().prepareLayouts(next.location, to, kSliceUnits);
    if (from < to) {
      next = platform::rangeFromBounds(from, to);
      scheduleLayingOutAhead(0);
      return;
    }
    stretches.erase(stretches.begin());
  }
}

}  // namespace wrenloft
