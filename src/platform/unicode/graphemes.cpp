#include "platform/unicode/graphemes.h"

#include <algorithm>
#include <optional>

#include "platform/unicode/break_iterator_lease.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

bool isSimpleUnit(char16_t c) { return isSimpleGraphemeUnit(c); }

// At a character boundary, a simple unit other than CR is a character of its own when the next
// unit is simple too: nothing after it extends, joins or attaches. This skips ICU for the bulk
// of prose.
bool isSingleUnitCharacterAt(std::u16string_view text, size_t i) {
  return text[i] != u'\r' && isSimpleUnit(text[i]) && (i + 1 == text.size() || isSimpleUnit(text[i + 1]));
}

// Visits characters from the start; `visit(start, end)` returns false to stop.
template <typename Visit>
void walkGraphemes(std::u16string_view text, Visit&& visit) {
  size_t i = 0;
  const size_t size = text.size();
  std::optional<BreakIteratorLease> lease;
  while (i < size) {
    if (isSingleUnitCharacterAt(text, i)) {
      if (!visit(i, i + 1)) return;
      ++i;
      continue;
    }
    if (!lease) lease.emplace(BreakKind::character, text);
    size_t next = size;
    if (icu::BreakIterator* iterator = lease->get()) {
      const int32_t boundary = iterator->following(static_cast<int32_t>(i));
      if (boundary != icu::BreakIterator::DONE) next = static_cast<size_t>(boundary);
    } else {
      // Without ICU data, fall back to code points.
      size_t length = 1;
      codePointAt(text, i, &length);
      next = i + length;
    }
    next = std::clamp(next, i + 1, size);
    if (!visit(i, next)) return;
    i = next;
  }
}

}  // namespace

size_t graphemeCount(std::u16string_view text) {
  size_t count = 0;
  walkGraphemes(text, [&](size_t, size_t) {
    ++count;
    return true;
  });
  return count;
}

void forEachGrapheme(std::u16string_view text, const std::function<bool(Range16)>& visit) {
  walkGraphemes(text, [&](size_t start, size_t end) {
    return visit(Range16{static_cast<int64_t>(start), static_cast<int64_t>(end - start)});
  });
}

std::vector<Range16> graphemeRanges(std::u16string_view text) {
  std::vector<Range16> ranges;
  walkGraphemes(text, [&](size_t start, size_t end) {
    ranges.push_back({static_cast<int64_t>(start), static_cast<int64_t>(end - start)});
    return true;
  });
  return ranges;
}

Range16 graphemeRangeAt(std::u16string_view text, int64_t index) {
  const auto size = static_cast<int64_t>(text.size());
  if (index >= size) return {size, 0};
  const auto i = static_cast<size_t>(std::max<int64_t>(index, 0));
  if (isSingleUnitCharacterAt(text, i) && (i == 0 || isSimpleUnit(text[i - 1]))) {
    // The unit before is simple too, so it cannot reach over into this one (CR before LF aside).
    if (!(text[i] == u'\n' && i > 0 && text[i - 1] == u'\r')) return {static_cast<int64_t>(i), 1};
  }
  BreakIteratorLease lease(BreakKind::character, text);
  icu::BreakIterator* iterator = lease.get();
  if (!iterator) {
    size_t length = 1;
    codePointAt(text, i, &length);
    return {static_cast<int64_t>(i), static_cast<int64_t>(length)};
  }
  const int32_t end = iterator->following(static_cast<int32_t>(i));
  const int32_t start = iterator->preceding(end);
  return {start, end - start};
}

}  // namespace wrenloft::platform
