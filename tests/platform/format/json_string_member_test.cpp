/*
 * Checks two shortcuts that work on JSON text directly: decodeJsonStringToUtf16 decodes one quoted
 * token, and findJsonStringMember gives the span of a string member inside a larger text. The
 * decoder is held against parseJson followed by utf8ToUtf16, so the parser decides what is right
 * for both the listed and the generated tokens. The finder is held against fixed answers and must
 * give nothing wherever the member's place is in doubt.
 */
#include "platform/format/json_string_member.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/format/json_reader.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// The general reading of one string token: the parser, then the strict UTF-8 conversion.
std::optional<std::u16string> generalReading(const std::string& token) {
  // Bad syntax, a value that is not a string and a failed UTF-8 conversion all end as nullopt, so
  // callers compare only whether a token was accepted and what it decoded to.
  try {
    const nlohmann::json value = parseJson(token);
    if (!value.is_string()) return std::nullopt;
    return utf8ToUtf16(value.get_ref<const std::string&>());
  } catch (const JsonDecodeError&) {
    return std::nullopt;
  }
}

void expectSameAsGeneral(const std::string& token, const std::string& name) {
  const auto general = generalReading(token);
  const auto direct = decodeJsonStringToUtf16(token);
  // On a mismatch this leaves only the helper, so the caller's loop goes on to its next token. It
  // also guards the dereference of direct below.
  ASSERT_EQ(direct.has_value(), general.has_value()) << name;
  if (general) {
    EXPECT_EQ(*direct, *general) << name;
  }
}

TEST(JsonStringMember, AStringDecodesAsTheParserReadsIt) {
  // Some literals are split, as in "a\x7F" "b", because a hex escape takes in every hex digit that
  // follows and would swallow the b.
  const std::vector<std::pair<const char*, std::string>> tokens = {
      {"empty", R"("")"},
      {"plain", R"("Once upon a time.")"},
      {"every short escape", R"("\" \\ \/ \b \f \n \r \t")"},
      {"unit escapes, either case", R"("\u0041\u00e9\u00E9\u20ac\u0000\uffff\ufffe")"},
      {"escaped surrogate pair", R"("a\ud83d\ude00b\uD83D\uDE00")"},
      {"two- three- four-byte forms", "\"\xC3\xA9 \xE2\x80\x9C\xE2\x80\x9D \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF\""},
      {"DEL passes unescaped", "\"a\x7F" "b\""},
      {"lone lead escape", R"("\ud83d")"},
      {"lead escape then a letter", R"("\ud83dx")"},
      {"lead escape then another lead", R"("\ud83d\ud83d")"},
      {"lone trail escape", R"("\ude00")"},
      {"short unit escape", R"("\u12")"},
      {"unit escape with a non-hex digit", R"("\u12G4")"},
      {"unknown escape", R"("\x41")"},
      {"backslash at the end", "\"a\\\""},
      {"raw control character", "\"a\tb\""},
      {"raw newline", "\"a\nb\""},
      {"unescaped quote inside", R"("a"b")"},
      {"missing closing quote", R"("abc)"},
      {"only a quote", "\""},
      {"overlong two-byte", "\"\xC0\xAF\""},
      {"overlong three-byte", "\"\xE0\x80\xAF\""},
      {"encoded surrogate", "\"\xED\xA0\x80\""},
      {"past U+10FFFF", "\"\xF4\x90\x80\x80\""},
      {"F5 lead", "\"\xF5\x80\x80\x80\""},
      {"stray continuation", "\"a\x80\""},
      {"truncated sequence before the quote", "\"\xE2\x80\""},
      {"lead byte then ASCII", "\"\xC3" "A\""},
  };
  for (const auto& [name, token] : tokens) expectSameAsGeneral(token, name);
}

// Invalid pieces can join into valid text: the lead escape followed by the trail escape makes a
// pair, and E2 80 followed by 80 is U+2000. No outcome is therefore written down, only that both
// readings agree.
TEST(JsonStringMember, GeneratedStringsDecodeAsTheParserReadsThem) {
  // Pieces of every kind, valid and not, strung together at random.
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "~", "\x7F", "\\\"", "\\\\", "\\/", "\\n", "\\t", "\\u0041", "\\u00e9", "\\ud83d\\ude00",
      "\\ud83d", "\\ude00", "\\q", "\xC3\xA9", "\xE2\x80\x9C", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF", "\x80",
      "\xF8", "\x01", "\xE2\x80", "\\u00"};
  // A fixed seed, with plain remainders in place of a library distribution, gives the same tokens
  // on every run.
  std::mt19937 random(20261217);
  for (int round = 0; round < 500; ++round) {
    std::string token = "\"";
    // From 0 to 11 pieces, so the empty string comes up as well.
    const int count = static_cast<int>(random() % 12);
    // Most rounds keep to valid pieces, so the decoded texts are compared too.
    const std::size_t validPieces = 13;
    const bool onlyValid = round % 2 == 0;
    for (int k = 0; k < count; ++k) {
      // The valid rounds draw from indexes 0 to 12, so an invalid piece must not be put among the
      // first 13 entries.
      token += onlyValid ? pieces[random() % validPieces] : pieces[random() % pieces.size()];
    }
    token += "\"";
    expectSameAsGeneral(token, "round " + std::to_string(round));
  }
}

TEST(JsonStringMember, TheMemberIsFoundOnlyWhereItsPlaceIsCertain) {
  // The span counts bytes from the start of the whole text, byte order mark included, and takes in
  // both quotes, so the piece cut out is a token that decodeJsonStringToUtf16 can read.
  const auto bodyOf = [](const std::string& text) -> std::optional<std::string> {
    const auto span = findJsonStringMember(text, {"document", "body"});
    if (!span) return std::nullopt;
    return text.substr(span->offset, span->length);
  };
  const std::vector<std::tuple<const char*, std::string, std::optional<std::string>>> cases = {
      {"plain", R"({"document": {"id": 1, "body": "text"}, "x": []})", R"("text")"},
      {"byte order mark and spacing", "\xEF\xBB\xBF \r\n\t{ \"document\" :{\"body\"\t:\n\"t\"} } ",
       R"("t")"},
      {"escaped quotes inside", R"({"document": {"body": "a\"b\\"}})", R"("a\"b\\")"},
      {"names and strings that look like the path", R"({"notes": "\"document\": {\"body\": \"no\"}", "document": {"title": "body", "body": "yes"}})",
       R"("yes")"},
      {"the name nested elsewhere", R"({"snapshots": [{"document": {"body": "old"}}], "document": {"body": "new"}})",
       R"("new")"},
      {"the name one level too deep", R"({"document": {"inner": {"body": "x"}}})", std::nullopt},
      {"no such member", R"({"document": {"title": "x"}})", std::nullopt},
      {"body not a string", R"({"document": {"body": 12}})", std::nullopt},
      {"document not an object", R"({"document": "body"})", std::nullopt},
      {"document twice", R"({"document": {"body": "a"}, "document": {"body": "b"}})", std::nullopt},
      {"body twice", R"({"document": {"body": "a", "body": "b"}})", std::nullopt},
      {"a name on the path written with an escape", R"({"document": {"b\u006fdy": "a"}})", std::nullopt},
      {"an escaped name beside the path", R"({"document": {"b\u006fdy": "a", "body": "b"}})", std::nullopt},
      {"root not an object", R"([{"document": {"body": "a"}}])", std::nullopt},
      {"truncated after the body", R"({"document": {"body": "a"}, "notes": "b)", std::nullopt},
      {"trailing bytes", R"({"document": {"body": "a"}} {})", std::nullopt},
      {"missing colon", R"({"document" {"body": "a"}})", std::nullopt},
      {"missing comma", R"({"document": {"body": "a" "x": 1}})", std::nullopt},
      {"unclosed string", R"({"document": {"body": "a}})", std::nullopt},
  };
  for (const auto& [name, text, expected] : cases) EXPECT_EQ(bodyOf(text), expected) << name;
}

}  // namespace
}  // namespace wrenloft::platform
