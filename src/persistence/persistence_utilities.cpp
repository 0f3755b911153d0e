/*
 * Turns snapshots, feedback entries, ranges, text lines and latency samples into the names,
 * labels, digests and figures that other code stores or shows. Each function works from its
 * arguments alone and keeps no state, so calls need no order. The two line parsers take UTF-16
 * views and return copies, so a result outlives the text it came from. Missing input gives a fixed
 * answer such as "nil", "-", 0 or no value.
 */
#include "persistence/persistence_utilities.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "persistence/content_hash.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

std::string snapshotFileName(const WrenloftDocumentSnapshot& snapshot) {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(snapshot.createdAt.time_since_epoch()).count();
  return std::to_string(milliseconds) + "-" + snapshot.id.text() + ".json";
}

std::string repeatsFeedbackLogHeader(std::string_view logPath) {
  std::string header =
      "# Wrenloft Repeats Feedback\n\nLocal log for real drafting misses and false alarms.\n\nLog path:\n`";
  header += logPath;
  header += "`\n\nIf you capture the wrong thing, edit or delete the entry here.\n";
  return header;
}

std::string feedbackEntriesSignature(const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries) {
  // Pointers are sorted in place of the entries, so no markdown is copied and the caller's list
  // keeps its order.
  std::vector<const WrenloftWritingToolsFeedbackSidecarEntry*> sorted;
  sorted.reserve(entries.size());
  for (const auto& entry : entries) sorted.push_back(&entry);
  // Upper-case hex and hyphens sort alike as text and as UUID bytes, but the text is the rule.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->id.text() < b->id.text(); });
  std::u16string text;
  for (const auto* entry : sorted) {
    // The text is empty only before the first entry, since each entry adds at least its colon.
    if (!text.empty()) text += u'\n';
    text += entry->id.text16();
    text += u':';
    text += entry->markdown;
  }
  return sha256Hex(text);
}

std::string rangeDebugDescription(std::optional<platform::Range16> range) {
  if (!range) return "nil";
  return std::to_string(range->location) + "-" + std::to_string(range->location + range->length) +
         "(len:" + std::to_string(range->length) + ")";
}

std::optional<std::u16string> firstLineWithPrefix(std::u16string_view text, std::u16string_view prefix) {
  std::size_t start = 0;
  // The `<=` lets the empty line after a final line feed, or an empty text, be tested once; start
  // then passes the size and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = text.substr(start, end - start);
    if (platform::trimmedWhitespace(line).starts_with(prefix)) return std::u16string(line);
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::u16string> markdownHeadingTitle(std::u16string_view line) {
  const std::u16string_view trimmed = platform::trimmedWhitespace(line);
  std::size_t hashes = 0;
  while (hashes < trimmed.size() && trimmed[hashes] == u'#') ++hashes;
  // A line of nothing but "#" ends here, so a character is sure to follow when the separator is
  // read.
  if (hashes < 1 || hashes > 6 || hashes == trimmed.size()) return std::nullopt;
  std::size_t separatorLength = 0;
  const char32_t separator = platform::codePointAt(trimmed, hashes, &separatorLength);
  if (!platform::isWhitespaceOrNewline(separator)) return std::nullopt;
  // "## Plan" has two hashes and a separator one unit long, so the title starts at index 3.
  const std::u16string_view title = platform::trimmedWhitespaceAndNewlines(trimmed.substr(hashes + separatorLength));
  if (title.empty()) return std::nullopt;
  return std::u16string(title);
}

std::string workKindsLabel(const LatencySample& sample) {
  std::string label;
  const auto add = [&](const std::optional<bool>& flag, const char* word) {
    // An unrecorded flag counts as not set.
    if (!flag.value_or(false)) return;
    if (!label.empty()) label += ',';
    label += word;
  };
  add(sample.spellcheckSuspended, "spell");
  add(sample.substitutionsDisabled, "subs");
  add(sample.layoutWidthChanged, "layout");
  add(sample.selectionScrollRequested, "scroll");
  return label.empty() ? "-" : label;
}

double percentileValue(const std::vector<double>& sortedValues, double p) {
  if (sortedValues.empty()) return 0;
  // NaN is caught first because clamp would pass it on, and casting it to an index is undefined.
  const double clamped = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  const double last = static_cast<double>(sortedValues.size() - 1);
  // Rounds up to a real element and never interpolates: with four values and p 0.5, 3 × 0.5 = 1.5
  // becomes index 2, the third value.
  const double index = std::clamp(std::ceil(last * clamped), 0.0, last);
  return sortedValues[static_cast<std::size_t>(index)];
}

}  // namespace wrenloft
