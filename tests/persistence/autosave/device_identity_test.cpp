/*
 * Checks how a device gets its display name from a host name and a hardware model, and how text
 * becomes a SHA-256 hex string. The parsing functions take literal bytes from tables, while the
 * Linux host reader is pointed at small files in a temporary folder, so named hosts don't depend
 * on the machine running the test. The hash tests compare the UTF-16 entry point with the
 * platform's hash of the same text as UTF-8 bytes.
 */
#include "persistence/device_identity.h"

#include <vector>

#include <gtest/gtest.h>

#include "persistence/content_hash.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

TEST(DeviceIdentityTest, DisplayNamesJoinNameAndModel) {
  struct Case {
    std::u16string name;
    std::optional<std::u16string> model;
    std::u16string expected;
  };
  // A name that already contains the model doesn't get it twice, and an empty or whitespace-only
  // name becomes "This Computer".
  const std::vector<Case> cases = {
      {u"Studio", u"Mac14,2", u"Studio \u00B7 Mac14,2"},
      {u"Studio Mac14,2", u"Mac14,2", u"Studio Mac14,2"},
      {u"", u"Mac14,2", u"This Computer \u00B7 Mac14,2"},
      {u"  \n", std::nullopt, u"This Computer"},
      {u"  Studio  ", std::nullopt, u"Studio"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(deviceDisplayName(test.name, test.model), test.expected);
  }
}

TEST(DeviceIdentityTest, TheModelIsReadFromFirmwareBytes) {
  // The explicit length 15 is 7 bytes of model, one NUL and 7 of garbage; without it the string
  // would end at the NUL and the case would prove nothing. The lone byte FF isn't valid UTF-8 and
  // becomes U+FFFD.
  const std::vector<std::pair<std::string, std::optional<std::u16string>>> cases = {
      {"ThinkPad X1 Carbon Gen 9\n", u"ThinkPad X1 Carbon Gen 9"},
      {std::string("Mac14,2\0garbage", 15), u"Mac14,2"},
      {"caf\xC3\xA9 \xFF box", u"caf\u00E9 \uFFFD box"},
      {"  \n", std::nullopt},
      {"To Be Filled By O.E.M.\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(deviceModelIdentifierFromBytes(bytes), expected) << bytes;
  }
}

TEST(DeviceIdentityTest, TheLinuxHostNamesItselfFromMachineInfoThenTheHostName) {
  EXPECT_EQ(prettyHostNameFromMachineInfo("CHASSIS=laptop\nPRETTY_HOSTNAME=\"Ada's \\\"Desk\\\"\"\n"),
            "Ada's \"Desk\"");
  EXPECT_EQ(prettyHostNameFromMachineInfo("PRETTY_HOSTNAME='Studio'"), "Studio");
  // An empty value counts as no name, the same as a missing key.
  EXPECT_EQ(prettyHostNameFromMachineInfo("PRETTY_HOSTNAME=\n"), std::nullopt);
  EXPECT_EQ(prettyHostNameFromMachineInfo("ICON_NAME=computer"), std::nullopt);

  platform::TemporaryFolder folder;
  platform::writeWholeFile(folder.child("machine-info"), "PRETTY_HOSTNAME=\"Writing Desk\"\n");
  platform::writeWholeFile(folder.child("product_name"), "Mac14,2\n");
  const LinuxHostInfo named(platform::localFileSystem(), folder.child("machine-info"), folder.child("product_name"));
  EXPECT_EQ(deviceName(named), u"Writing Desk");
  EXPECT_EQ(deviceDisplayName(named), u"Writing Desk \u00B7 Mac14,2");

  const LinuxHostInfo plain(platform::localFileSystem(), folder.child("missing"), folder.child("missing too"));
  EXPECT_EQ(deviceName(plain), platform::utf8ToUtf16Lossy(plain.hostName().value_or("")));
  EXPECT_FALSE(deviceModelIdentifier(plain).has_value());
}

TEST(ContentHashTest, HashesAreLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(sha256Hex(u""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256HexString(platform::sha256("")), sha256Hex(u""));
  // One UTF-16 unit for the accented letter becomes two bytes here, so hashing the raw UTF-16
  // would not match.
  EXPECT_EQ(sha256Hex(u"caf\u00E9"), platform::sha256Hex(std::string_view("caf\xC3\xA9")));
  EXPECT_NE(sha256Hex(u"draft one"), sha256Hex(u"draft two"));
  EXPECT_EQ(sha256Hex(u"draft one"), sha256Hex(u"draft one"));
}

}  // namespace
}  // namespace wrenloft
