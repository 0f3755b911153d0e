/*
 * Pins down the JSON text of documents and snapshots and checks what decoding gives back. One test
 * compares the whole text byte for byte; the others encode a record, decode the result and compare
 * values. Two kinds of input come back changed: fractions of a second are cut off, and unpaired
 * surrogates are replaced.
 */
#include <gtest/gtest.h>

#include "model_test_records.h"

namespace wrenloft {
namespace {

using namespace model_test;

TEST(WrenloftDocument, EncodesSortedMembersOnePerLine) {
  // The id is given in lower case and written in capitals, and the slash in the body is written
  // with a backslash before it.
  WrenloftDocument document{uuid("3f2504e0-4f89-41d3-9a0c-0305e82c3301"), u"T", u"a/b", u"", at(2024, 1, 2, 3, 4, 5),
                            at(2024, 1, 2, 3, 4, 6)};
  EXPECT_EQ(encodeWrenloftJSON(document),
            "{\n"
            "  \"body\": \"a\\/b\",\n"
            "  \"createdAt\": \"2024-01-02T03:04:05Z\",\n"
            "  \"id\": \"3F2504E0-4F89-41D3-9A0C-0305E82C3301\",\n"
            "  \"notes\": \"\",\n"
            "  \"title\": \"T\",\n"
            "  \"updatedAt\": \"2024-01-02T03:04:06Z\"\n"
            "}");
  EXPECT_EQ(decodeWrenloftJSON<WrenloftDocument>(encodeWrenloftJSON(document)), document);
}

TEST(WrenloftDocument, SnapshotMembersAreSortedAndTheKindIsItsRawValue) {
  WrenloftDocumentSnapshot snapshot{uuid("66666666-7777-4888-8999-AAAAAAAAAAAA"), sampleDocument().id,
                                    at(2024, 3, 1, 12, 0, 0), WrenloftSnapshotKind::protected_, u"t", u"b", u"n"};
  const std::string text = encodeWrenloftJSON(snapshot);
  std::vector<std::string> keys;
  // An ordered_json keeps members in the order of the text; the default json type sorts its keys
  // and would hide an unsorted encoder.
  const auto parsed = nlohmann::ordered_json::parse(text);
  for (const auto& [key, value] : parsed.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"body", "createdAt", "documentID", "id", "kind", "notes", "title"}));
  EXPECT_NE(text.find("\"kind\": \"protected\""), std::string::npos);
  EXPECT_EQ(decodeWrenloftJSON<WrenloftDocumentSnapshot>(text), snapshot);
}

TEST(WrenloftDocument, FractionsOfASecondAreDroppedOnWrite) {
  WrenloftDocument document = sampleDocument();
  // With 750 ms, rounding to the nearest second would give the next one, so only cutting off
  // passes below.
  document.updatedAt += std::chrono::milliseconds(750);
  WrenloftDocument decoded = decodeWrenloftJSON<WrenloftDocument>(encodeWrenloftJSON(document));
  EXPECT_NE(decoded, document);
  EXPECT_EQ(decoded.updatedAt, sampleDocument().updatedAt);
  EXPECT_LT(document.updatedAt - decoded.updatedAt, std::chrono::seconds(1));
}

TEST(WrenloftDocument, ALoneSurrogateNeverMakesAnUnreadableFile) {
  WrenloftDocument document = sampleDocument();
  // A high surrogate followed by a blank and a low one at the end have no partner, so each becomes
  // its own U+FFFD.
  document.body = std::u16string(u"before ") + char16_t(0xD83D) + u" after " + char16_t(0xDC00);
  document.title = std::u16string(1, char16_t(0xDFFF));
  const std::string text = encodeWrenloftJSON(document);
  WrenloftDocument decoded = decodeWrenloftJSON<WrenloftDocument>(text);
  EXPECT_EQ(decoded.body, u"before \uFFFD after \uFFFD");
  EXPECT_EQ(decoded.title, u"\uFFFD");
}

TEST(WrenloftDocument, EveryTextSurvivesARoundTrip) {
  WrenloftDocument document = sampleDocument();
  std::u16string body = u"emoji \U0001F600, NBSP\u00A0, CRLF\r\n, LS\u2028, NUL\0!, \"quotes\" \\ / \t";
  body.push_back(0);
  document.body = std::move(body);
  document.notes = u"\u202Ebidi\u200D";
  EXPECT_EQ(decodeWrenloftJSON<WrenloftDocument>(encodeWrenloftJSON(document)), document);
}

}  // namespace
}  // namespace wrenloft
