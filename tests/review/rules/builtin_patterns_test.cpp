#include <gtest/gtest.h>

#include <vector>

#include "platform/unicode/builtin_regex.h"

// This binary links every rule library whole (see CMakeLists.txt), so the registry holds every
// built-in pattern of the rules, not only those of files a test happens to call.
namespace wrenloft {
namespace {

TEST(BuiltinPatterns, EveryPatternOfTheRulesCompiles) {
  // The rules declare several hundred patterns; far fewer would mean a library was not linked
  // whole and its patterns went unchecked.
  EXPECT_GE(platform::builtinRegexCount(), 400u);
  EXPECT_EQ(platform::compileAllBuiltinRegexes(), std::vector<platform::BuiltinRegexFailure>{});
}

}  // namespace
}  // namespace wrenloft
