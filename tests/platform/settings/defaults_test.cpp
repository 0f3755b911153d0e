#include "platform/settings/defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/testing/log_capture.h"
#include "platform/format/json_reader.h"
#include "platform/settings/memory_defaults.h"

namespace wrenloft::platform {
namespace {

using nlohmann::json;

struct ConversionCase {
  const char* name;
  json stored;
  bool asBool;
  std::int64_t asInteger;
  double asDouble;
};

TEST(Defaults, ConvertingReadsFollowTheFixedTable) {
  const std::vector<ConversionCase> cases = {
      {"true", true, true, 1, 1},
      {"false", false, false, 0, 0},
      {"zero", 0, false, 0, 0},
      {"negative integer", -7, true, -7, -7},
      {"fraction truncates toward zero", -2.75, true, -2, -2.75},
      {"small fraction is still non-zero", 0.25, true, 0, 0.25},
      {"huge double saturates", 1e300, true, std::numeric_limits<std::int64_t>::max(), 1e300},
      {"huge unsigned saturates", std::numeric_limits<std::uint64_t>::max(), true,
       std::numeric_limits<std::int64_t>::max(), 18446744073709551615.0},
      {"YES", "YES", true, 0, 0},
      {"yes lower case", "yes", true, 0, 0},
      {"true text", "true", true, 0, 0},
      {"TRUE text", "TRUE", true, 0, 0},
      {"one text", "1", true, 1, 1},
      {"two text is a number but not a yes", "2", false, 2, 2},
      {"decimal text", "3.7", false, 3, 3.7},
      {"signed exponent text", "-1e2", false, -100, -100},
      {"plus sign", "+12", false, 12, 12},
      {"large integer text stays exact", "9007199254740993", false, 9007199254740993LL, 9007199254740992.0},
      {"padded number is not numeric", " 12", false, 0, 0},
      {"trailing garbage", "12abc", false, 0, 0},
      {"hex", "0x1A", false, 0, 0},
      {"nan text", "nan", false, 0, 0},
      {"inf text", "inf", false, 0, 0},
      {"overflowing text", "1e999", false, 0, 0},
      {"no", "NO", false, 0, 0},
      {"empty text", "", false, 0, 0},
      {"array", json::array({1}), false, 0, 0},
      {"object", json::object({{"a", 1}}), false, 0, 0},
      {"null", nullptr, false, 0, 0},
  };
  MemoryDefaults defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(defaults.setObject("key", c.stored));
    EXPECT_EQ(defaults.boolValue("key"), c.asBool);
    EXPECT_EQ(defaults.integer("key"), c.asInteger);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("key"), c.asDouble);
  }
}

TEST(Defaults, AbsentKeysReadAsFalseZeroAndNone) {
  MemoryDefaults defaults;
  EXPECT_FALSE(defaults.contains("missing"));
  EXPECT_FALSE(defaults.boolValue("missing"));
  EXPECT_EQ(defaults.integer("missing"), 0);
  EXPECT_EQ(defaults.doubleValue("missing"), 0);
  EXPECT_EQ(defaults.string("missing"), std::nullopt);
  EXPECT_EQ(defaults.stringArray("missing"), std::nullopt);
  EXPECT_EQ(defaults.data("missing"), std::nullopt);
  EXPECT_EQ(defaults.object("missing"), std::nullopt);
}

TEST(Defaults, TypedValuesReadBackOnlyAsTheirOwnType) {
  MemoryDefaults defaults;
  defaults.setString("name", "Fira Code");
  defaults.setInteger("count", 3);
  defaults.setStringArray("paths", {"/a.md", "/b.md"});
  defaults.setObject("mixed", json::array({"/a.md", 2}));
  defaults.setData("blob", {0x00, 0xFF, 0x10, 0x80});
  defaults.setObject("nested", json{{"key", "K"}, {"modifiers", json::array({"command"})}});

  EXPECT_EQ(defaults.string("name"), "Fira Code");
  EXPECT_EQ(defaults.string("count"), std::nullopt);
  EXPECT_EQ(defaults.stringArray("paths"), (std::vector<std::string>{"/a.md", "/b.md"}));
  EXPECT_EQ(defaults.stringArray("mixed"), std::nullopt);
  EXPECT_EQ(defaults.stringArray("name"), std::nullopt);
  EXPECT_EQ(defaults.data("blob"), (std::vector<std::uint8_t>{0x00, 0xFF, 0x10, 0x80}));
  EXPECT_EQ(defaults.object("blob"), (json{{"$bytes", "AP8QgA=="}}));
  EXPECT_EQ(defaults.data("name"), std::nullopt);
  EXPECT_EQ((*defaults.object("nested"))["key"], "K");
}

TEST(Defaults, RemovalAndOverwrite) {
  MemoryDefaults defaults;
  defaults.setBool("flag", true);
  defaults.setString("flag", "NO");
  EXPECT_FALSE(defaults.boolValue("flag"));
  defaults.remove("flag");
  EXPECT_FALSE(defaults.contains("flag"));
  defaults.remove("flag");  // removing an absent key is harmless
  EXPECT_TRUE(defaults.keys().empty());
}

TEST(Defaults, NonFiniteNumbersAndInvalidUtf8AreRefusedAndKeepTheOldValue) {
  MemoryDefaults defaults;
  defaults.setDouble("opacity", 0.5);
  LogCapture log;
  EXPECT_FALSE(defaults.setDouble("opacity", std::nan("")));
  EXPECT_FALSE(defaults.setDouble("opacity", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(defaults.setObject("opacity", json{{"inner", json::array({1.0, -HUGE_VAL})}}));
  EXPECT_FALSE(defaults.setString("opacity", std::string("bad \xC3\x28 text")));
  EXPECT_DOUBLE_EQ(defaults.doubleValue("opacity"), 0.5);
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_TRUE(log.contains("Wrenloft defaults write failed: a non-finite number"));
  EXPECT_TRUE(log.contains("opacity"));
}

// Arrays nested `levels` deep around one number.
json nestedArrays(int levels) {
  json value = 1;
  for (int i = 0; i < levels; ++i) value = json::array({std::move(value)});
  return value;
}

TEST(Defaults, ValuesTooDeepForTheFileToReadBackAreRefusedWithoutRecursion) {
  MemoryDefaults defaults;
  LogCapture log;
  // The file's own object is one more level around every value.
  EXPECT_TRUE(defaults.setObject("deepest", nestedArrays(kMaxJsonReadDepth - 1)));
  EXPECT_FALSE(defaults.setObject("deeper", nestedArrays(kMaxJsonReadDepth)));
  EXPECT_FALSE(defaults.setObject("hostile", nestedArrays(100'000)));
  EXPECT_FALSE(defaults.setObject("hostile", json{{"k", nestedArrays(100'000)}}));
  EXPECT_EQ(defaults.keys(), std::vector<std::string>{"deepest"});
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "Wrenloft defaults write failed: a value nested this deeply cannot be stored (key deeper)");
  // A bad key is as bad as a bad value.
  EXPECT_FALSE(defaults.setObject("keys", json{{std::string("bad \xC3\x28 key"), 1}}));
}

}  // namespace
}  // namespace wrenloft::platform
