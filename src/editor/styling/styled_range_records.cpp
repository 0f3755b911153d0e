/*
 * Keeps two lists of styled ranges, each record stamped with the style generation it was made
 * under, and answers whether a range is already fully covered. Marking folds a new range into its
 * list, and a query tests the range against the union of the list's records. Both first discard
 * records of other generations, so raising the generation makes earlier records worthless. The two
 * lists share one generation counter but never mix.
 */
#include "editor/styling/styled_range_records.h"

#include <algorithm>
#include <limits>
#include <cstdlib>

namespace wrenloft {
namespace {

using platform::Range16;
using Coordinator = WrenloftTextEditor::Coordinator;

bool byLocationThenLength(const StyledRangeRecord& a, const StyledRangeRecord& b) {
  return a.range.location != b.range.location ? a.range.location < b.range.location : a.range.length < b.range.length;
}

// Half-open test: {0,5} and {5,3} only touch and share nothing, since max start 5 is not below min
// end 5.
bool sharesUnits(Range16 a, Range16 b) { return std::max(a.location, b.location) < std::min(a.end(), b.end()); }

void dropOtherGenerations(std::vector<StyledRangeRecord>& records, int64_t generation) {
  std::erase_if(records, [&](const StyledRangeRecord& r) { return r.generation != generation; });
}

// A query may shrink the list: recordsCoverRange ignores generations, so stale records must go
// before it runs.
bool covers(std::vector<StyledRangeRecord>& records, int64_t generation, Range16 range) {
  if (range.length < 1) return true;
  dropOtherGenerations(records, generation);
  return recordsCoverRange(records, range);
}

void mark(std::vector<StyledRangeRecord>& records, int64_t generation, Range16 range) {
  if (range.length <= 0) return;
  dropOtherGenerations(records, generation);
  Range16 merged = range;
  std::vector<StyledRangeRecord> kept;
  kept.reserve(records.size() + 1);
  for (const StyledRangeRecord& r : records) {
    // Strict comparisons let touching records merge too. With {0,5} and {10,5} stored, marking
    // {5,5} grows to {0,10}, then to {0,15}, leaving one record.
    if (r.range.end() < merged.location || merged.end() < r.range.location) {
      kept.push_back(r);
      continue;
    }
    const int64_t start = std::min(merged.location, r.range.location);
    const int64_t end = std::max(merged.end(), r.range.end());
    merged = {start, std::max<int64_t>(0, end - start)};
  }
  kept.push_back({merged, generation});
  // The merged range was appended last, so sorting puts it back in its place.
  records = normalizedStyledRangeRecords(std::move(kept));
}

}  // namespace

void advanceStyleGeneration(Coordinator& coordinator) {
  if (coordinator.styleGeneration == std::numeric_limits<int64_t>::max()) {
    std::abort();  // a counter that wraps would make stale records look current
  }
  ++coordinator.styleGeneration;
  coordinator.styledRangeRecords.clear();
  coordinator.scrollSoftStyledRangeRecords.clear();
  coordinator.resetFenceStateCache();
}

bool isStyledRangeCurrent(Coordinator& coordinator, Range16 range) {
  return covers(coordinator.styledRangeRecords, coordinator.styleGeneration, range);
}

bool isScrollSoftRangeCurrent(Coordinator& coordinator, Range16 range) {
  return covers(coordinator.scrollSoftStyledRangeRecords, coordinator.styleGeneration, range);
}

void markStyledRangeCurrent(Coordinator& coordinator, Range16 range) {
  mark(coordinator.styledRangeRecords, coordinator.styleGeneration, range);
}

void markScrollSoftRangeCurrent(Coordinator& coordinator, Range16 range) {
  mark(coordinator.scrollSoftStyledRangeRecords, coordinator.styleGeneration, range);
}

void invalidateStyledRanges(Coordinator& coordinator, std::optional<Range16> edited) {
  if (!edited || edited->length < 1) return;
  const int64_t generation = coordinator.styleGeneration;
  // A record is dropped whole, not trimmed: an edit at {8,1} forgets all of {0,100}. The
  // scroll-soft list is left as it is.
  std::erase_if(coordinator.styledRangeRecords, [&](const StyledRangeRecord& r) {
    return r.generation != generation || sharesUnits(r.range, *edited);
  });
}

std::vector<StyledRangeRecord> normalizedStyledRangeRecords(std::vector<StyledRangeRecord> records) {
  std::sort(records.begin(), records.end(), byLocationThenLength);
  std::vector<StyledRangeRecord> out;
  out.reserve(records.size());
  for (const StyledRangeRecord& r : records) {
    if (!out.empty()) {
      StyledRangeRecord& last = out.back();
      // Only the last output record is compared, which relies on the sort above. Different
      // generations never merge, even when they overlap.
      if (last.generation == r.generation && last.range.end() >= r.range.location && r.range.end() >= last.range.location) {
        const int64_t start = std::min(last.range.location, r.range.location);
        last.range = {start, std::max(last.range.end(), r.range.end()) - start};
        continue;
      }
    }
    out.push_back(r);
  }
  return out;
}

bool recordsCoverRange(const std::vector<StyledRangeRecord>& records, Range16 range) {
  if (range.length < 1) return true;
  std::vector<Range16> meeting;
  for (const StyledRangeRecord& r : records) {
    if (sharesUnits(r.range, range)) meeting.push_back(r.range);
  }
  std::sort(meeting.begin(), meeting.end(), [](Range16 a, Range16 b) {
    return a.location != b.location ? a.location < b.location : a.length < b.length;
  });
  // Everything before the cursor is covered. For {10,10} with records {5,8} and {13,10}, it moves
  // to 13, then 20, giving true; a second record starting at 14 would leave a gap and give false.
  int64_t cursor = range.location;
  for (Range16 r : meeting) {
    const int64_t start = std::max(r.location, range.location);
    const int64_t end = std::min(r.end(), range.end());
    if (start > cursor) return false;
    cursor = std::max(cursor, end);
    if (cursor >= range.end()) return true;
  }
  return false;
}

}  // namespace wrenloft
