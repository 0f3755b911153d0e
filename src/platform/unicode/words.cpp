#include "platform/unicode/words.h"

#include <unicode/ubrk.h>

#include "platform/unicode/break_iterator_lease.h"

namespace wrenloft::platform {

void forEachWord(std::u16string_view text, const std::function<bool(Range16)>& visit) {
  if (text.empty()) return;
  BreakIteratorLease lease(BreakKind::word, text);
  icu::BreakIterator* iterator = lease.get();
  if (!iterator) return;
  int32_t start = iterator->first();
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
    // The status belongs to the segment that ends at the boundary just reached.
    if (iterator->getRuleStatus() == UBRK_WORD_NONE) continue;
    if (!visit(Range16{start, end - start})) return;
  }
}

std::vector<Range16> wordRanges(std::u16string_view text) {
  std::vector<Range16> ranges;
  forEachWord(text, [&](Range16 range) {
    ranges.push_back(range);
    return true;
  });
  return ranges;
}

size_t wordCount(std::u16string_view text) {
  size_t count = 0;
  forEachWord(text, [&](Range16) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace wrenloft::platform
