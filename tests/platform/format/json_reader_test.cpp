/*
 * Checks the strict reading of JSON in two stages. parseJson turns text into a value or throws,
 * with limits on nesting and on the number of values, and the readers then take typed members out
 * of that value, throwing a JsonDecodeError that carries the path and the reason. Most checks of a
 * message run the failing call through decodeError and look at the error it hands back. The
 * readers are made over a parsed value held in a local variable that outlives them, except where
 * one temporary reader serves a single call.
 */
#include "platform/format/json_reader.h"

#include <gtest/gtest.h>

namespace wrenloft::platform {
namespace {

// Returns a copy of the error that body throws. An exception of another type passes through and
// fails the test. If nothing is thrown, the failure is recorded and an empty error returned, so
// the caller's own checks still run.
JsonDecodeError decodeError(const std::function<void()>& body) {
  try {
    body();
  } catch (const JsonDecodeError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a JsonDecodeError";
  return JsonDecodeError("", "");
}

TEST(JsonReader, ParseRefusesEverythingButOneWellFormedValue) {
  // The binary case passes its length of 16, because a string made from the literal alone would
  // end at the first zero byte.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"empty input", ""},
      {"truncated object", R"({"title": "Draft", "body": "Once upon)"},
      {"trailing bytes", R"({} {})"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"invalid UTF-8 inside a string", "[\"a\xFF\"]"},
      {"lone high surrogate escape", R"(["\ud800"])"},
      {"lone low surrogate escape", R"(["\udc00x"])"},
      {"huge exponent", "[1e400]"},
      {"single quotes", "{'a': 1}"},
      {"comment", "{} // note"},
  };
  for (const auto& [name, text] : bad) {
    auto error = decodeError([&] { parseJson(text); });
    EXPECT_NE(error.description().find("not valid JSON"), std::string::npos) << name;
  }
  // The three bytes EF BB BF are skipped at the start of the text.
  EXPECT_EQ(parseJson("\xEF\xBB\xBF{\"a\":1}"), nlohmann::json({{"a", 1}})) << "a byte order mark is allowed";
}

TEST(JsonReader, NestingIsRefusedPastTheLimitAndOnlyOutsideStrings) {
  const auto nested = [](int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
  };
  // Opens one object per level around the number 1, then closes them all, which lands exactly on
  // the limit.
  const std::string deepestObject = [] {
    std::string text;
    for (int i = 0; i < kMaxJsonReadDepth; ++i) text += "{\"a\":";
    return text + "1" + std::string(kMaxJsonReadDepth, '}');
  }();
  EXPECT_NO_THROW(parseJson(nested(kMaxJsonReadDepth, '[', ']')));
  EXPECT_NO_THROW(parseJson(deepestObject));
  // A thousand brackets would be far past the limit if the depth count did not leave out what
  // stands inside quotes.
  EXPECT_EQ(parseJson("[\"" + std::string(1000, '[') + "\"]"), nlohmann::json::array({std::string(1000, '[')}))
      << "brackets inside a string are text";
  // Wrapping deepestObject in an array makes 65 levels, so arrays and objects share one count. The
  // text that is never closed must report its depth and not its missing end, so the limit has to
  // act before the end of the input is reached.
  const std::vector<std::pair<const char*, std::string>> deep = {
      {"one level too many", nested(kMaxJsonReadDepth + 1, '[', ']')},
      {"an object one level too deep", "[" + deepestObject + "]"},
      {"a million levels, never closed", std::string(1'000'000, '[')},
      {"deep inside a valid member", R"({"title": "t", "extra": )" + nested(100'000, '[', ']') + "}"},
  };
  for (const auto& [name, text] : deep) {
    auto error = decodeError([&] { parseJson(text); });
    EXPECT_EQ(error.description(), "The data is not valid JSON (it nests deeper than 64 levels)") << name;
  }
}

TEST(JsonReader, AValueLimitRefusesTheTextAsTooLarge) {
  // Holds eight values: the outer object, the array and its six elements. The member name "a" is
  // not counted, so a limit of 8 passes and 7 is refused.
  const std::string text = R"({"a": [1, 2.5, "three", null, true, {}]})";
  EXPECT_EQ(parseJson(text, {.maxValues = 8}), parseJson(text));
  try {
    parseJson(text, {.maxValues = 7});
    ADD_FAILURE() << "expected a JsonTooLargeError";
  } catch (const JsonTooLargeError& error) {
    EXPECT_EQ(error.description(), "The data holds more than 7 values");
  }
}

TEST(JsonReader, SyntaxErrorsGiveTheirByteOffset) {
  // Offsets count from 1. In the first text the closing brace that cuts "tru" short is byte 10. In
  // the second, E9 is byte 6 and asks for a continuation byte, so the quote after it, byte 7, is
  // reported. A number too large for a double gives a reason instead of an offset.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"a": tru})", "The data is not valid JSON (at byte 10)"},
      {"[\"caf\xE9\"]", "The data is not valid JSON (at byte 7)"},
      {"[1e400]", "The data is not valid JSON (a number is out of range)"},
  };
  for (const auto& [text, description] : cases) {
    EXPECT_EQ(decodeError([&] { parseJson(text); }).description(), description);
  }
}

TEST(JsonReader, ParseErrorNeverQuotesTheDocumentText) {
  // The text breaks off inside the string, where a parser's own message could easily quote what it
  // had read last.
  auto error = decodeError([] { parseJson(R"({"body": "my secret chapter)"); });
  EXPECT_EQ(error.description().find("secret"), std::string::npos) << error.description();
}

// What counts is the value and not its spelling: 1.0 and 1e2 are read as 1 and 100. One past the
// largest 64-bit integer is refused, not wrapped or rounded, as are fractions, strings and
// booleans.
TEST(JsonReader, IntegersAcceptWholeNumbersInRangeOnly) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"-7", -7},
      {"1.0", 1},
      {"1e2", 100},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"9.3e18", std::nullopt},
      {"-9.3e18", std::nullopt},
      {"1.5", std::nullopt},
      {"\"1\"", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    auto json = parseJson(std::string("{\"n\": ") + c.text + "}");
    JsonObjectReader reader(json);
    if (c.value) {
      EXPECT_EQ(reader.requiredInteger("n"), *c.value) << c.text;
    } else {
      EXPECT_THROW(reader.requiredInteger("n"), JsonDecodeError) << c.text;
    }
  }
}

TEST(JsonReader, TypesAreNeverCoerced) {
  auto json = parseJson(R"({"s": "1", "n": 1, "b": true, "o": {}, "a": []})");
  JsonObjectReader reader(json);
  EXPECT_THROW(reader.requiredNumber("s"), JsonDecodeError);
  EXPECT_THROW(reader.requiredString("n"), JsonDecodeError);
  EXPECT_THROW(reader.requiredBool("n"), JsonDecodeError);
  EXPECT_THROW(reader.requiredObject("a"), JsonDecodeError);
  EXPECT_THROW(reader.required("o").array([](const JsonValueReader& v) { return v.integer(); }), JsonDecodeError);
  // A whole number still reads as a floating-point one, since JSON has a single number type.
  EXPECT_EQ(reader.requiredNumber("n"), 1.0);
  EXPECT_TRUE(reader.requiredBool("b"));
}

// A null member reads like a missing one, so an optional read gives nothing and a required read
// throws with the member's name as its path.
TEST(JsonReader, NullIsAbsentUnknownKeysIgnoredAndTheLastDuplicateWins) {
  auto json = parseJson(R"({"notes": null, "title": "one", "title": "two", "extra": [1]})");
  JsonObjectReader reader(json);
  EXPECT_FALSE(reader.has("notes"));
  EXPECT_EQ(reader.optionalString("notes"), std::nullopt);
  EXPECT_EQ(reader.optionalString("missing"), std::nullopt);
  EXPECT_EQ(reader.requiredString("title"), "two");
  auto error = decodeError([&] { reader.requiredString("notes"); });
  EXPECT_EQ(error.path(), "notes");
  EXPECT_THROW(reader.optionalNumber("title"), JsonDecodeError) << "a present value must still have its type";
}

TEST(JsonReader, ErrorsNameThePathOfTheOffendingValue) {
  auto json = parseJson(R"({"sessions": [{"id": "x"}, {"id": "not-a-uuid"}]})");
  JsonObjectReader reader(json);
  auto error = decodeError([&] {
    // Elements are read in order and the first failure ends the read. The first session already
    // lacks a title, so the path names index 0.
    reader.requiredArray("sessions", [](const JsonValueReader& v) { return v.object().requiredString("title"); });
  });
  EXPECT_EQ(error.path(), "sessions[0].title");
  EXPECT_EQ(error.description(), "\"sessions[0].title\": required value is missing");

  auto uuidError = decodeError([&] {
    reader.requiredArray("sessions", [](const JsonValueReader& v) { return v.object().requiredUuid("id"); });
  });
  EXPECT_EQ(uuidError.path(), "sessions[0].id");
  EXPECT_NE(uuidError.reason().find("not a UUID"), std::string::npos);

  // The constructor itself refuses a value that is not an object. At the root the path is empty,
  // so the description has no quoted path in front.
  auto rootError = decodeError([] { JsonObjectReader top(nlohmann::json::array()); });
  EXPECT_EQ(rootError.description(), "expected an object, found an array");
}

TEST(JsonReader, LongValuesAreCutInErrorMessages) {
  nlohmann::json json = {{"id", std::string(10000, 'A')}};
  // The message must stay under 120 characters although the refused value has 10000.
  auto error = decodeError([&] { JsonObjectReader(json).requiredUuid("id"); });
  EXPECT_LT(error.description().size(), 120u);
}

enum class Fruit { apple, pear };
// Gives nothing for an unknown name, which requiredEnum turns into a JsonDecodeError. The
// comparison is exact, so "Pear" is unknown.
std::optional<Fruit> fruitFromRaw(std::string_view raw) {
  if (raw == "apple") return Fruit::apple;
  if (raw == "pear") return Fruit::pear;
  return std::nullopt;
}

TEST(JsonReader, EnumerationsAcceptOnlyTheirExactRawValues) {
  auto json = parseJson(R"({"a": "pear", "b": "Pear", "c": 1})");
  JsonObjectReader reader(json);
  EXPECT_EQ(reader.requiredEnum("a", fruitFromRaw), Fruit::pear);
  EXPECT_THROW(reader.requiredEnum("b", fruitFromRaw), JsonDecodeError);
  EXPECT_THROW(reader.requiredEnum("c", fruitFromRaw), JsonDecodeError);
  // A missing member gives an empty result, not an error.
  EXPECT_EQ(reader.optionalEnum("missing", fruitFromRaw), std::nullopt);
}

TEST(JsonReader, DatesAndUuidsAreValidatedWhereTheyAreRead) {
  // The second date differs only by its fraction of a second, which is refused. The UUID is
  // written in lower case and comes back from text() in upper case.
  auto json = parseJson(R"({"d": "2024-01-02T03:04:05Z", "f": "2024-01-02T03:04:05.5Z",
                            "u": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"})");
  JsonObjectReader reader(json);
  EXPECT_EQ(iso8601Text(reader.requiredDate("d")), "2024-01-02T03:04:05Z");
  EXPECT_THROW(reader.requiredDate("f"), JsonDecodeError);
  EXPECT_EQ(reader.requiredUuid("u").text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_THROW(reader.requiredUuid("d"), JsonDecodeError);
}

}  // namespace
}  // namespace wrenloft::platform
