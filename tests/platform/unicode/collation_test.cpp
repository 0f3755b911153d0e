/*
 * Checks a text comparison that ignores case but counts accents, first on single pairs and then as
 * the order for std::sort on four threads at once. Only the sign of a result is checked, not its
 * size. Each thread sorts a list of its own, so the comparison is all they share.
 */
#include "platform/unicode/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace wrenloft::platform {
namespace {

// Reduces a result to -1, 0 or 1: for 7 it is 1 - 0, for -7 it is 0 - 1.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(Collation, SortsIgnoringCaseButNotAccents) {
  struct Case {
    std::u16string a, b;
    int expected;
  };
  const std::vector<Case> cases = {
      {u"apple", u"Apple", 0},                 // case alone never orders
      {u"Ame\u0301lie", u"AM\u00C9LIE", 0},    // nor does a decomposed accent against its precomposed form
      {u"apple", u"Banana", -1},               // letters before case: not code point order
      {u"Zebra", u"apple", 1},
      {u"resume", u"r\u00E9sum\u00E9", -1},    // accents still count
      {u"", u"a", -1},
      {u"Chapter 2", u"chapter 10", 1},        // digits are text, not numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(localizedCaseInsensitiveCompare(c.a, c.b)), c.expected);
    // Swapping the texts must flip the sign, as std::sort relies on a consistent order.
    EXPECT_EQ(sign(localizedCaseInsensitiveCompare(c.b, c.a)), -c.expected);
  }
}

TEST(Collation, EachThreadSortsWithItsOwnCollator) {
  std::vector<std::u16string> titles = {u"delta", u"Alpha", u"charlie", u"Bravo", u"echo"};
  std::vector<std::vector<std::u16string>> sorted(4, titles);
  std::vector<std::thread> threads;
  // The threads hold references into this vector, so it must not grow while they run.
  for (auto& list : sorted) {
    threads.emplace_back([&list] {
      for (int i = 0; i < 200; ++i) {
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return localizedCaseInsensitiveCompare(a, b) < 0; });
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& list : sorted) {
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Alpha", u"Bravo", u"charlie", u"delta", u"echo"}));
  }
}

}  // namespace
}  // namespace wrenloft::platform
