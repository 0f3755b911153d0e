#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/unicode/builtin_regex.h"

namespace wrenloft {

// What one target text offers the cheap tests that run before a split pattern: its folded form
// (case and diacritics) and where its last sentence starts.
class SplitsGate {
 public:
  explicit SplitsGate(std::u16string_view text);

  std::u16string_view text() const { return text_; }
  // True when the folded text contains the lower-case ASCII word. Folding keeps every spelling a
  // case-insensitive pattern accepts, so a missing word means the pattern cannot match.
  bool contains(std::u16string_view word) const;
  bool containsAll(const std::vector<std::u16string_view>& words) const;
  // Where a tail that may hold no ".", "!" or "?" before its end can start at the earliest: after
  // the last such mark, not counting the last three units (a final mark and a line break).
  std::int64_t lastSentenceStart() const { return lastSentenceStart_; }

 private:
  // Rows share many words: each is looked for once.
  mutable std::unordered_map<std::u16string_view, bool> found_;
  std::u16string_view text_;
  std::u16string folded_;
  std::int64_t lastSentenceStart_ = 0;
};

// A necessary condition of one split pattern ^(head)(boundary)(tail)$, tested in linear time so
// that a pattern whose backtracking could run long is only tried where it may match: the head's
// start, the words the head holds in order, enough commas after them, and the boundary (with the
// start of its tail) after all of that, in the last sentence when the tail cannot cross a
// sentence mark. An empty gate admits every text. A boundary pattern ends in a look-ahead, never
// in a consumed character, so that one boundary never swallows the comma or blank that opens the
// next one: the commas are counted up to the last boundary the text holds.
struct RowGate {
  const platform::BuiltinRegex* start = nullptr;
  std::vector<const platform::BuiltinRegex*> anchors;
  const platform::BuiltinRegex* boundary = nullptr;
  bool boundaryInLastSentence = false;
  int commasBeforeBoundary = 0;
  // When not empty, the folded text must hold at least one of these: a plain-text test before a
  // costly anchor.
  std::vector<std::u16string_view> anyOfWords;

  bool admits(const SplitsGate& gate) const;
};

}  // namespace wrenloft
