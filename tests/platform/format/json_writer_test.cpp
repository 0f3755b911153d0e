/*
 * Pins the exact text JsonWriter produces by comparing whole output strings: layout, key order,
 * escapes and number forms. Most tests build a json value, pick write options and compare the
 * returned string; the escape and number tests also send the output back through parseJson. The
 * UTF-16 entry points, appendJsonString and writeJsonStringInPieces, are held to the bytes
 * JsonWriter gives for the same text in UTF-8. Values with no JSON form have to end in
 * JsonEncodingError, not in altered output. The tests share no state and can run in any order.
 */
#include "platform/format/json_writer.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/format/json_reader.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

TEST(JsonWriter, PrettyOutputSortsKeysAndPutsEveryMemberOnItsOwnLine) {
  // ordered_json remembers insertion order, so the sorted result can only come from the writer.
  // "Beta" precedes "alpha" because B is 0x42 and a is 0x61.
  ordered_json value = {
      {"zeta", 1}, {"alpha", {{"path", "a/b"}, {"list", {1, 2}}}}, {"empty", json::array()},
      {"none", json::object()}, {"Beta", nullptr}, {"flag", true}};
  EXPECT_EQ(JsonWriter().write(value),
            "{\n"
            "  \"Beta\": null,\n"
            "  \"alpha\": {\n"
            "    \"list\": [\n"
            "      1,\n"
            "      2\n"
            "    ],\n"
            "    \"path\": \"a\\/b\"\n"
            "  },\n"
            "  \"empty\": [],\n"
            "  \"flag\": true,\n"
            "  \"none\": {},\n"
            "  \"zeta\": 1\n"
            "}");
}

TEST(JsonWriter, CompactInsertionOrderAndPlainSlashesWhenAsked) {
  // With sorting off the writer must follow the container's own order. A plain json object would
  // already hold "a" before "b" and prove nothing.
  ordered_json value = {{"b", "x/y"}, {"a", {1, "2"}}};
  JsonWriter writer({.pretty = false, .sortKeys = false, .escapeSlashes = false});
  EXPECT_EQ(writer.write(value), R"({"b":"x/y","a":[1,"2"]})");
}

TEST(JsonWriter, KeysSortByUtf8BytesNotByLocale) {
  // "é" (0xC3 0xA9) sorts after "z"; upper case before lower case.
  json value = {{"\xC3\xA9", 1}, {"z", 2}, {"Z", 3}};
  EXPECT_EQ(JsonWriter({.pretty = false}).write(value), "{\"Z\":3,\"z\":2,\"\xC3\xA9\":1}");
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequiresAndRepairsInvalidUtf8) {
  struct Case {
    const char* name;
    std::string input;
    std::string written;
  };
  // The number of U+FFFD marks depends on how far a sequence was valid. E2 82 is a proper start of
  // a three-byte character, so the pair becomes one mark. ED may not be followed by A0, nor F4 by
  // 90, nor C0 by anything, so there each byte gets its own mark: three, four and two. Inputs
  // holding a NUL need an explicit length, or the literal would end at it.
  const std::vector<Case> cases = {
      {"quote and backslash", "\"\\", R"("\"\\")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other controls as \\u", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"nul byte", std::string("a\0b", 3), R"("a\u0000b")"},
      {"non-ASCII stays raw UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA8", "\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA8\""},
      {"encoded lone surrogate becomes U+FFFD", "a\xED\xA0\x80z", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\""},
      {"stray continuation byte", "a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"truncated sequence at the end", "a\xE2\x82", "\"a\xEF\xBF\xBD\""},
      {"overlong encoding", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string written = JsonWriter({.pretty = false}).write(json(c.input));
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_NO_THROW(parseJson(written)) << c.name << ": output must always read back";
  }
}

// A long text is written straight from UTF-16, whole or in slices; the bytes must be those of
// writing its UTF-8 form.
TEST(JsonWriter, AStringWrittenFromUtf16MatchesItsUtf8Form) {
  // One unit of each kind the two paths treat differently.
  const std::u16string units = u"aZ /\"\\\b\f\n\r\t\x01\x1f\x7f\u00e9\u07ff\u0800\u20ac\uffff\ufeff";
  // Together the two halves encode U+1F600; alone or in the wrong order each is invalid and must
  // be replaced just as utf16ToUtf8 does it.
  const char16_t high = 0xD83D, low = 0xDE00;
  // A fixed seed gives the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(56);
  std::vector<std::u16string> texts = {u"", u"plain", std::u16string(1, high), std::u16string(1, low),
                                       std::u16string{low, high}, std::u16string{high, low}};
  for (int n = 0; n < 400; ++n) {
    std::u16string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // The three extra values stand for a lone high half, a lone low half and a full pair. A high
      // drawn just before a low also forms a valid pair by chance.
      const unsigned pick = random() % (units.size() + 3);
      if (pick < units.size()) text += units[pick];
      else if (pick == units.size()) text += high;
      else if (pick == units.size() + 1) text += low;
      else text += std::u16string{high, low};
    }
    texts.push_back(text);
  }
  // Plain runs are copied apart from the units around them: long runs meeting every kind of unit
  // on either side, and runs that open or close the text.
  for (const std::size_t run : {1u, 64u, 1000u}) {
    const std::u16string plain(run, u'q');
    // The unit stands once between two runs and once at the end, so a run is both left and
    // re-entered.
    for (const char16_t unit : units) texts.push_back(plain + unit + plain + unit);
    texts.push_back(std::u16string(1, high) + plain + std::u16string(1, low));
    texts.push_back(plain + std::u16string{high, low} + plain);
  }
  for (const bool escapeSlashes : {true, false}) {
    const JsonWriteOptions options{.pretty = false, .escapeSlashes = escapeSlashes};
    for (const auto& text : texts) {
      // Starting from a non-empty string shows that the function appends and leaves earlier
      // content alone.
      std::string written = "prefix";
      appendJsonString(written, text, options);
      EXPECT_EQ(written, "prefix" + JsonWriter(options).write(json(utf16ToUtf8(text))))
          << "text of " << text.size() << " units, slashes escaped " << escapeSlashes;
      // Written in slices, pairs falling on every slice boundary: the same bytes.
      for (const std::size_t slice : {2u, 3u, 7u}) {
        std::string pieces = "prefix";
        // The last argument is the slice length in UTF-16 units. With q, high, low, q and slices
        // of 2, the cut falls between the halves, so the writer has to carry the high half over
        // instead of replacing it.
        writeJsonStringInPieces(text, options, [&pieces](std::string_view piece) { pieces.append(piece); }, slice);
        EXPECT_EQ(pieces, written) << "text of " << text.size() << " units in slices of " << slice;
      }
    }
  }
}

TEST(JsonWriter, NumbersUseShortestRoundTripText) {
  struct Case {
    json value;
    const char* written;
  };
  // Whole doubles lose their ".0", and the 64-bit limits must keep each digit, which a detour
  // through double would not.
  const std::vector<Case> cases = {
      {0.1, "0.1"},
      {1.0, "1"},
      {0.5, "0.5"},
      {-0.0, "-0"},
      {1e21, "1e+21"},
      {123456789.125, "123456789.125"},
      {5e-324, "5e-324"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& c : cases) {
    std::string written = JsonWriter({.pretty = false}).write(c.value);
    EXPECT_EQ(written, c.written);
    if (c.value.is_number_float()) {
      // -0.0 and 0.0 compare equal here, so the sign of "-0" is guarded by the text comparison
      // above alone.
      EXPECT_EQ(parseJson(written).get<double>(), c.value.get<double>()) << written;
    }
  }
}

TEST(JsonWriter, NonFiniteNumbersFailEncodingAnywhereInTheValue) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    // The bad number sits in an array inside two objects, so the check has to reach nested values.
    // The json library's own dump would write null instead of failing.
    json nested = {{"a", {{"b", {1, bad}}}}};
    EXPECT_THROW(JsonWriter().write(nested), JsonEncodingError);
  }
}

TEST(JsonWriter, RefusesNestingBeyondAnyFileOfOurs) {
  json deep = 1;
  // Wraps the value in one more array per round, 2000 levels in the end. Moving avoids copying the
  // whole nest each time.
  for (int i = 0; i < 2000; ++i) deep = json::array({std::move(deep)});
  EXPECT_THROW(JsonWriter().write(deep), JsonEncodingError);
}

TEST(JsonWriter, DatesAreWholeSecondIsoTextAndOutOfRangeYearsFail) {
  using namespace std::chrono;
  // The fraction is one microsecond short of the next second, so rounding would give :10 where
  // cutting off gives :09.
  Timestamp time = sys_days{2024y / March / 5} + hours{7} + minutes{8} + seconds{9} + microseconds{999999};
  EXPECT_EQ(jsonDate(time), json("2024-03-05T07:08:09Z"));
  // The year field has four digits; 10000 would need a fifth.
  EXPECT_THROW(jsonDate(sys_days{year{10000} / 1 / 1}), JsonEncodingError);
}

}  // namespace
}  // namespace wrenloft::platform
