#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// A cheap test of the words a rule pattern cannot match without. The text is folded once (case
// and diacritics), so every spelling a case-insensitive pattern accepts passes, and a pattern is
// skipped only when it surely could not match.
class SplitsGate {
 public:
  explicit SplitsGate(std::u16string_view text);

  // True when the folded text contains the lower-case ASCII word.
  bool contains(std::u16string_view word) const;
  // True when it contains every word.
  bool containsAll(const std::vector<std::u16string_view>& words) const;

  const std::u16string& folded() const { return folded_; }

 private:
  std::u16string folded_;
};

}  // namespace wrenloft
