/*
 * Builds the change preview for one option of a card and numbers the cards for their shortcuts.
 * The preview turns the card's target from editor coordinates into positions in the given text,
 * chooses a stretch of context around it, and sends each piece through one merging helper. The
 * shortcut numbering is a separate single pass over the cards.
 */
#include "review/shared/review_change_preview.h"

#include <algorithm>

#include "platform/unicode/char_class.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

// Surrogate halves count as text, so they never stop a word.
bool isBreak(char16_t unit) { return platform::isWhitespaceOrNewline(static_cast<char32_t>(unit)); }

// Drops empty pieces and folds a piece into the last segment when their roles match. The merged
// segment keeps its own first value, so a leading ellipsis and the context after it form one
// segment that starts with -1.
void appendMerged(std::vector<WritingReviewChangeSegment>& segments, WritingReviewChangeSegment segment) {
  if (segment.text.empty()) return;
  if (!segments.empty() && segments.back().role == segment.role) {
    segments.back().text += segment.text;
    return;
  }
  segments.push_back(std::move(segment));
}

}  // namespace

std::vector<WritingReviewChangeSegment> writingReviewChangeSegments(std::u16string_view text, std::int64_t base,
                                                                    const WritingReviewSuggestion& suggestion,
                                                                    const WritingReviewSuggestionOption& option) {
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t r = suggestion.targetRange.location - base;
  const std::int64_t targetLength = suggestion.targetRange.length;
  // The length is compared with the room left after r rather than added to r, so a huge length
  // cannot overflow.
  if (text.empty() || r < 0 || r > size || targetLength < 0 || targetLength > size - r) {
    return {{0, suggestion.excerpt, WritingReviewChangeRole::unchanged}};
  }
  const std::int64_t targetEnd = r + targetLength;

  std::int64_t start = std::max<std::int64_t>(r - kChangePreviewContext, 0);
  while (start > 0 && !isBreak(text[static_cast<std::size_t>(start - 1)])) --start;
  // An insertion counts as one unit here. With r = 100, a target of 4 units and a long text, the
  // context spans 18 to 186 before it widens to word breaks.
  std::int64_t end = std::min(r + std::max<std::int64_t>(targetLength, 1) + kChangePreviewContext, size);
  while (end < size && !isBreak(text[static_cast<std::size_t>(end - 1)])) ++end;

  auto slice = [&](std::int64_t from, std::int64_t to) {
    return std::u16string(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(std::max<std::int64_t>(to - from, 0))));
  };
  using Role = WritingReviewChangeRole;
  std::vector<WritingReviewChangeSegment> segments;
  if (start > 0) appendMerged(segments, {-1, std::u16string(kEllipsis), Role::unchanged});
  appendMerged(segments, {start, slice(start, r), Role::unchanged});
  // An empty replacement at an empty target is dropped by appendMerged, and the context on both
  // sides then joins into one segment.
  if (targetLength == 0) {
    appendMerged(segments, {r, option.replacement, Role::inserted});
  } else if (!option.replacement.empty()) {
    appendMerged(segments, {r, option.replacement, Role::changed});
  } else {
    appendMerged(segments, {r, slice(r, targetEnd), Role::removed});
  }
  appendMerged(segments, {targetEnd, slice(targetEnd, end), Role::unchanged});
  if (end < size) appendMerged(segments, {size, std::u16string(kEllipsis), Role::unchanged});
  return segments;
}

std::map<std::u16string, std::int64_t> WritingReviewCardShortcutPlanner::shortcutIndexes(const std::vector<Card>& cards) {
  std::map<std::u16string, std::int64_t> indexes;
  std::int64_t next = 1;
  for (const Card& card : cards) {
    if (next > kLastShortcut) break;
    // A skipped card uses up no number: if the second of three applicable cards is hidden, the
    // third gets 2.
    if (!card.isVisible || !card.isApplyCapable || indexes.contains(card.id)) continue;
    indexes.emplace(card.id, next++);
  }
  return indexes;
}

}  // namespace wrenloft
