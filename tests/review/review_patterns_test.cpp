#include <gtest/gtest.h>

#include <vector>

#include "platform/unicode/builtin_regex.h"

namespace wrenloft {
namespace {

// The built-in patterns of the review library (and of the rules it links) all compile.
TEST(ReviewPatterns, EveryBuiltInPatternCompiles) {
  EXPECT_EQ(platform::compileAllBuiltinRegexes(), std::vector<platform::BuiltinRegexFailure>{});
}

}  // namespace
}  // namespace wrenloft
