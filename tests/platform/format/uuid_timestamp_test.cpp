/*
 * Covers the fixed text forms of Uuid and Timestamp, both written by one method and read back by a
 * strict parser that returns an empty optional on any other spelling. The parsers take narrow and
 * UTF-16 text and must agree on both. Writing a time that has no four-digit year throws Error,
 * whereas parsing and number conversion report failure through the optional.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

namespace wrenloft::platform {
namespace {

using namespace std::chrono;

TEST(Uuid, RandomIsVersionFourWithTheStandardVariant) {
  std::set<Uuid> seen;
  for (int i = 0; i < 100; ++i) {
    Uuid uuid = Uuid::random();
    // The high half of byte 6 holds the version: 0x4B >> 4 is 4.
    EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
    // The top two bits of byte 8 must be 10, so 0xA3 & 0xC0 gives 0x80.
    EXPECT_EQ(uuid.bytes()[8] & 0xC0, 0x80);
    seen.insert(uuid);
  }
  // With 122 bits left to chance, a repeat among 100 values means the source is not random.
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, TextIsUpperCaseAndParsingAcceptsEitherCase) {
  auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  auto lower = Uuid::parse(u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(*upper, *lower);
  EXPECT_EQ(lower->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(lower->text16(), u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(upper->lowercaseText(), "e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  Uuid random = Uuid::random();
  EXPECT_EQ(Uuid::parse(random.text()), random);
}

TEST(Uuid, ParsingRefusesEveryOtherForm) {
  // The last entry has a leading space and one digit fewer, so its length is still 36 and a length
  // check alone would let it through.
  for (const char* text : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                           "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                           "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
                           " E621E1F8-C36C-495A-93FC-0C247A3E6E5"}) {
    EXPECT_EQ(Uuid::parse(text), std::nullopt) << text;
  }
  // The full-width F is a single UTF-16 unit, so the length is again 36. It must be refused as a
  // digit, not narrowed to a byte.
  EXPECT_EQ(Uuid::parse(u"E621E1F8-C36C-495A-93FC-0C247A3E6E5\uFF26"), std::nullopt) << "full-width digit";
}

TEST(Timestamp, WritesWholeSecondsInUtc) {
  struct Case {
    Timestamp time;
    const char* text;
  };
  // Fractions round down, also before 1970. Half a second before the epoch is -0.5 s, which
  // belongs to 23:59:59; cutting toward zero would give 1970-01-01T00:00:00Z.
  const std::vector<Case> cases = {
      {sys_days{1970y / 1 / 1}, "1970-01-01T00:00:00Z"},
      {sys_days{2001y / 1 / 1} + hours{23} + minutes{59} + seconds{59} + microseconds{999999}, "2001-01-01T23:59:59Z"},
      {sys_days{1969y / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{500}, "1969-12-31T23:59:59Z"},
      {sys_days{2024y / 2 / 29} + hours{12}, "2024-02-29T12:00:00Z"},
      {sys_days{0y / 1 / 1}, "0000-01-01T00:00:00Z"},
      {sys_days{9999y / 12 / 31}, "9999-12-31T00:00:00Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(iso8601Text(c.time), c.text);
  EXPECT_THROW(iso8601Text(sys_days{year{-1} / 12 / 31}), Error);
}

TEST(Timestamp, ParsesZuluAndOffsetsAndRefusesEverythingElse) {
  const Timestamp noon = sys_days{2024y / 5 / 6} + hours{12};
  struct Case {
    const char* text;
    std::optional<Timestamp> value;
  };
  // An offset is subtracted to reach UTC: 14:30 at +02:30 is 12:00. The range check applies after
  // that step, so 00:30 on the first day of year 0 at +01:00 is refused, as it falls in the year
  // before.
  const std::vector<Case> cases = {
      {"2024-05-06T12:00:00Z", noon},
      {"2024-05-06T14:30:00+02:30", noon},
      {"2024-05-06T07:00:00-05:00", noon},
      {"2024-05-07T00:00:00+12:00", noon},
      {"2024-05-06T12:00:00.000Z", std::nullopt},
      {"2024-05-06T12:00:00.5Z", std::nullopt},
      {"2024-05-06T12:00:00z", std::nullopt},
      {"2024-05-06t12:00:00Z", std::nullopt},
      {"2024-05-06 12:00:00Z", std::nullopt},
      {"2024-05-06T12:00:00", std::nullopt},
      {"2024-05-06T12:00Z", std::nullopt},
      {"2024-5-6T12:00:00Z", std::nullopt},
      {"2023-02-29T12:00:00Z", std::nullopt},
      {"2024-13-01T12:00:00Z", std::nullopt},
      {"2024-05-06T24:00:00Z", std::nullopt},
      {"2024-05-06T12:60:00Z", std::nullopt},
      {"2024-05-06T12:00:60Z", std::nullopt},
      {"2024-05-06T12:00:00+0200", std::nullopt},
      {"2024-05-06T12:00:00+24:00", std::nullopt},
      {"+2024-05-06T12:00:00Z", std::nullopt},
      {"0000-01-01T00:30:00+01:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseIso8601(c.text), c.value) << c.text;
  EXPECT_EQ(parseIso8601(u"2024-05-06T12:00:00Z"), noon);
}

TEST(Timestamp, ReferenceSecondsCountFrom2001) {
  EXPECT_EQ(referenceSeconds(sys_days{2001y / 1 / 1}), 0.0);
  EXPECT_EQ(timestampFromReferenceSeconds(1.5), sys_days{2001y / 1 / 1} + milliseconds{1500});
  EXPECT_EQ(timestampFromUnixSeconds(std::nan("")), std::nullopt);
  // Neither NaN nor 1e300 fits an integer tick count, and casting such a double is undefined
  // behaviour, so the range has to be tested before the conversion.
  EXPECT_EQ(timestampFromUnixSeconds(1e300), std::nullopt);
}

}  // namespace
}  // namespace wrenloft::platform
