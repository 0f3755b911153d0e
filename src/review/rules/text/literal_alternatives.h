#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// A fixed list of literals looked for together: whether any of them occurs in a text, found in
// one walk over it. A pattern that cannot match without one of its literals is skipped wherever
// none of them occurs. Comparison is exact, unit by unit; build it once.
class LiteralAlternatives {
 public:
  LiteralAlternatives(std::initializer_list<std::u16string_view> literals);

  bool occursIn(std::u16string_view text) const;

 private:
  // The literals that start with an ASCII unit, by that unit; the others are searched one by one.
  std::array<std::vector<std::u16string>, 128> byFirstUnit_;
  std::vector<std::u16string> others_;
};

}  // namespace wrenloft
