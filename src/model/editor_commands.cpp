/*
 * Carries out the guarded replacement behind a review card and names the pieces of a change
 * preview. The replacement first checks range, expected text, neighbours and repeated insertion,
 * each failure returning the same refusal; only then does it build the new text and work out the
 * selection to show. It never alters the text it is given, so the caller must put the result in
 * place.
 */
#include "model/editor_commands.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/unicode/normalize.h"

namespace wrenloft {

namespace {

using platform::Range16;

constexpr std::u16string_view kTextChangedMessage = u"Text changed; choose the suggestion again.";
constexpr std::u16string_view kAppliedMessage = u"Writing review suggestion applied.";

// a + b without wrapping: the ranges come from stale reports and may hold anything.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which limit
  // was passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool sameText(std::u16string_view a, std::u16string_view b) {
  // Plain equality comes first, so identical texts skip the costlier canonical comparison.
  return a == b || platform::canonicallyEqual(a, b);
}

// True when `text` begins with `prefix` up to canonical equivalence. The normal forms are compared
// rather than a slice of `prefix`'s length, because equivalent spellings differ in length.
bool beginsWith(std::u16string_view text, std::u16string_view prefix) {
  if (text.starts_with(prefix)) return true;
  const std::u16string normalText = platform::nfc(text);
  const std::u16string normalPrefix = platform::nfc(prefix);
  return std::u16string_view(normalText).starts_with(normalPrefix);
}

WritingReviewApplyResult refusal() { return {std::u16string(kTextChangedMessage), std::nullopt, std::nullopt, false}; }

}  // namespace

WritingReviewApplyResult WritingReviewEditCommand::apply(std::u16string_view text) const {
  const auto size = static_cast<std::int64_t>(text.size());
  const Range16 target = targetRange;
  // The order matters: once location is known to lie in 0..size, size - location cannot be
  // negative, and the end is never computed from unchecked values. With size 10 and location 8, a
  // length of 3 exceeds the 2 units left and is refused.
  if (target.location < 0 || target.length < 0 || target.location > size || target.length > size - target.location)
    return refusal();
  const auto location = static_cast<std::size_t>(target.location);
  const auto length = static_cast<std::size_t>(target.length);
  const std::size_t end = location + length;

  if (!sameText(text.substr(location, length), expectedText)) return refusal();
  if (!expectedPrefix.empty()) {
    // Keeps the unsigned subtraction in the next line from wrapping when fewer units precede the
    // target than the prefix has.
    if (location < expectedPrefix.size()) return refusal();
    if (!sameText(text.substr(location - expectedPrefix.size(), expectedPrefix.size()), expectedPrefix)) return refusal();
  }
  if (!expectedSuffix.empty()) {
    // substr would silently shorten a suffix running past the end, so the room left is checked
    // first.
    if (expectedSuffix.size() > text.size() - end) return refusal();
    if (!sameText(text.substr(end, expectedSuffix.size()), expectedSuffix)) return refusal();
  }
  // Applying the same insertion twice would double it; the first one is what the card asked for.
  if (length == 0 && !replacement.empty() && beginsWith(text.substr(location), replacement)) return refusal();

  std::u16string updated;
  updated.reserve(text.size() - length + replacement.size());
  updated.append(text.substr(0, location)).append(replacement).append(text.substr(end));

  const auto newSize = static_cast<std::int64_t>(updated.size());
  const auto replacementLength = static_cast<std::int64_t>(replacement.size());
  std::optional<Range16> selection;
  if (preservedSelectionRange) {
    // The selection grows or shrinks with the edit: length 10, with 4 units replaced by 6, gives
    // 10 + 6 - 4 = 12. Starting at 5, it stays {5, 12} in a text of 30 units but is cut to {5, 7}
    // in one of 12.
    const std::int64_t width = saturatingAdd(saturatingAdd(preservedSelectionRange->length, replacementLength), -target.length);
    const std::int64_t start = std::clamp<std::int64_t>(preservedSelectionRange->location, 0, newSize);
    if (width > 0 && newSize - start > 0) selection = Range16{start, std::min(newSize - start, width)};
  }
  // With no selection to keep, or none left after clamping, the caret goes right behind the
  // replacement: location 8 and 6 new units give {14, 0}.
  if (!selection) selection = Range16{std::clamp<std::int64_t>(target.location + replacementLength, 0, newSize), 0};

  return {std::u16string(kAppliedMessage), selection, std::move(updated), true};
}

std::string_view name(WritingReviewChangeRole role) {
  switch (role) {
    case WritingReviewChangeRole::unchanged: return "unchanged";
    case WritingReviewChangeRole::changed: return "changed";
    case WritingReviewChangeRole::removed: return "removed";
    case WritingReviewChangeRole::inserted: return "inserted";
  }
  return {};
}

std::string WritingReviewChangeSegment::id() const {
  // std::hash promises equal results for equal texts only within one run of the program, so these
  // ids must not be compared across runs.
  return std::to_string(offset) + "-" + std::string(name(role)) + "-" +
         std::to_string(std::hash<std::u16string>{}(text));
}

}  // namespace wrenloft
