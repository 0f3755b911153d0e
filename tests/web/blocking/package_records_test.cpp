/*
 * Pins down the text form of the blocking state and of generation records: the exact JSON,
 * lossless round trips, the input that decoding refuses, and the way the state file is written and
 * read. Most tests work on strings alone; the last one uses a real temporary folder, plus a file
 * system that fails on demand. They share generationAt, which fixes every field but the directory,
 * so the expected JSON can be spelled out literally.
 */
#include "web/blocking/package_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/format/json_error.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/package_fixture.h"

namespace wrenloft {
namespace {

using platform::Timestamp;

WebBlockingGeneration generationAt(std::string directory) {
  return WebBlockingGeneration{"6f1c2a8e-4b7d-4c3e-9a51-0d2e8f7b6c5a", "2025.1116.1723", std::string(64, 'a'),
                               std::string(64, 'b'), std::move(directory),
                               Timestamp(std::chrono::microseconds(1'764'307'200'123'456))};
}

TEST(PackageRecords, StateJsonKeepsFieldOrderAndLeavesEmptyPointersOut) {
  // An empty state still writes both top-level keys, because decoding requires them; only the
  // unset pointers inside "snapshot" are left out.
  EXPECT_EQ(encodeWebBlockingDiskState({}), R"({"snapshot":{},"rejected":[]})");

  WebBlockingDiskState state;
  state.snapshot.current = generationAt("/data/Blocking/generations/x/extension/");
  // The timestamp is built from 1764307200.123456 s and appears as 786000000.123456. The
  // difference, 978307200 s, is the distance from 1970 to 2001-01-01 UTC, so "created" counts from
  // 2001. Slashes are written as "\/".
  EXPECT_EQ(encodeWebBlockingDiskState(state),
            R"({"snapshot":{"current":{"id":"6f1c2a8e-4b7d-4c3e-9a51-0d2e8f7b6c5a","version":"2025.1116.1723",)"
            R"("packageSHA256":")" + std::string(64, 'a') + R"(","feedSHA256":")" + std::string(64, 'b') +
                R"(","directory":"file:\/\/\/data\/Blocking\/generations\/x\/extension\/","created":786000000.123456}},)"
                R"("rejected":[]})");
}

TEST(PackageRecords, StateAndGenerationRecordsRoundTripExactly) {
  WebBlockingDiskState state;
  state.snapshot.current = generationAt("/home/a b/Wrenloft Browser/Blocking/generations/x/extension/");
  state.snapshot.previous = generationAt("/p/é/extension/");
  state.snapshot.staged = generationAt("/s/extension/");
  // One microsecond before zero, and below a value ending in 001: after the shift to 2001 both
  // need fifteen digits, close to what a double can hold, so careless rounding would break the
  // equality.
  state.snapshot.lastAttempt = Timestamp(std::chrono::microseconds(-1));
  state.snapshot.lastSuccessfulCheck = Timestamp(std::chrono::microseconds(1'765'000'000'000'001));
  // The repeated entry must survive: the rejected identities are a list, not a set.
  state.rejected = {"v:a:b", "v:a:b"};
  EXPECT_EQ(decodeWebBlockingDiskState(encodeWebBlockingDiskState(state)), state);

  const WebBlockingGenerationRecord record{generationAt("/g/extension/"), "https://example.org/p.zip", "bundled"};
  EXPECT_EQ(decodeWebBlockingGenerationRecord(encodeWebBlockingGenerationRecord(record)), record);
  EXPECT_NE(encodeWebBlockingDiskState(state).find("file:\\/\\/\\/home\\/a%20b\\/Wrenloft%20Browser"),
            std::string::npos);
}

TEST(PackageRecords, DecodingRequiresEveryFieldAndOneSpellingOfTheFolder) {
  const std::string generation =
      R"({"id":"i","version":"v","packageSHA256":"p","feedSHA256":"f","directory":"file:///x/","created":1.5})";
  struct Case {
    std::string json;
    bool decodes;
  };
  // An absent pointer and a null one mean the same and unknown members are ignored, while
  // "rejected" must be there as an array. A generation with only some of its fields is refused as
  // a whole instead of being filled with defaults.
  const Case cases[] = {
      {R"({"snapshot":{},"rejected":[]})", true},
      {R"({"rejected":[],"snapshot":{"current":null,"staged":null,"lastAttempt":null},"other":1})", true},
      {R"({"snapshot":{"current":)" + generation + R"(},"rejected":["a"]})", true},
      {R"({"snapshot":{}})", false},                       // "rejected" is required
      {R"({"snapshot":{},"rejected":null})", false},
      {R"({"rejected":[]})", false},
      {R"({"snapshot":{"lastAttempt":"2025-01-01T00:00:00Z"},"rejected":[]})", false},
      {R"({"snapshot":{"current":{"id":"i"}},"rejected":[]})", false},
      {"not json", false},
  };
  for (const Case& c : cases) {
    if (c.decodes) {
      EXPECT_NO_THROW(decodeWebBlockingDiskState(c.json)) << c.json;
    } else {
      EXPECT_THROW(decodeWebBlockingDiskState(c.json), platform::JsonDecodeError) << c.json;
    }
  }
  EXPECT_EQ(decodeWebBlockingDiskState(R"({"snapshot":{"current":)" + generation + R"(},"rejected":[]})")
                .snapshot.current->directory,
            "/x/");

  // A nullopt path means that the URL is refused.
  struct Url {
    const char* text;
    std::optional<std::string> path;
  };
  const Url urls[] = {
      {"file:///a%20b/c/", "/a b/c/"},
      {"file:///a/", "/a/"},
      {"file:///", "/"},
      {"file:///a", std::nullopt},          // a folder URL ends with "/"
      {"file:///a b/", std::nullopt},       // unescaped
      {"file:///a%2fb/", std::nullopt},     // another spelling of a byte we write
      {"file:///a%7Eb/", std::nullopt},     // "~" is never escaped
      {"file:///a%00/", std::nullopt},
      {"file://host/a/", std::nullopt},
      {"https:///a/", std::nullopt},
      {"file:/a/", std::nullopt},
  };
  for (const Url& url : urls) EXPECT_EQ(directoryFromFileUrl(url.text), url.path) << url.text;
  // Non-ASCII text is escaped byte by byte in upper-case hex: "é" is the two UTF-8 bytes C3 A9.
  EXPECT_EQ(directoryFileUrl("/tmp/My Root é/"), "file:///tmp/My%20Root%20%C3%A9/");
}

TEST(PackageRecords, IdentitiesAndTextChecks) {
  WebBlockingGeneration a = generationAt("/a/extension/");
  a.packageSHA256 = "A";
  a.feedSHA256 = "B";
  WebBlockingGeneration b = a;
  b.id = "other";
  b.created += std::chrono::seconds(5);
  // The identity is version, package digest and feed digest joined by ":". The id and the time
  // stay out, so the same content staged twice is recognised as one candidate.
  EXPECT_EQ(candidateIdentity(a), "2025.1116.1723:A:B");
  EXPECT_EQ(candidateIdentity(b), candidateIdentity(a));
  EXPECT_NE(a, b);  // generations differing only in time are different
  // Copying again also restores the id, which leaves one microsecond as the only difference.
  b = a;
  b.created += std::chrono::microseconds(1);
  EXPECT_NE(a, b);

  EXPECT_TRUE(isLowercaseHex("0123456789abcdef"));
  // Empty text passes, so a caller that needs a full digest has to check the length as well.
  EXPECT_TRUE(isLowercaseHex(""));
  EXPECT_FALSE(isLowercaseHex("abcdeF"));
  EXPECT_FALSE(isLowercaseHex("g"));
  EXPECT_TRUE(hasControlCharacter("a\tb"));
  EXPECT_TRUE(hasControlCharacter("a\x7F"));
  EXPECT_FALSE(hasControlCharacter("caf\xC3\xA9 \xC2\x85"));  // U+0085 is above U+007F
}

TEST(PackageRecords, StateFileIsWrittenPrivatelyAndReadWithinItsBounds) {
  platform::TemporaryFolder folder;
  platform::FileSystem& fs = platform::localFileSystem();
  const std::string root = folder.path();
  // A missing file is the normal first start and gives the empty state.
  EXPECT_EQ(loadWebBlockingDiskState(fs, root), WebBlockingDiskState{});

  WebBlockingDiskState state;
  state.snapshot.staged = generationAt(root + "/generations/x/extension/");
  state.rejected = {"v:a:b"};
  saveWebBlockingDiskState(fs, root, state);
  EXPECT_EQ(platform::permissionBits(folder.child("state.json")), 0600u);
  EXPECT_EQ(loadWebBlockingDiskState(fs, root), state);

  // A failed write keeps the old file.
  platform::FailingFileSystem failing;
  failing.fail(platform::FileOperation::writeAtomically, ENOSPC);
  EXPECT_THROW(saveWebBlockingDiskState(failing, root, {}), platform::Error);
  // Read back through the working file system, so the check sees what is really on disk.
  EXPECT_EQ(loadWebBlockingDiskState(fs, root), state);

  // Undecodable: the empty state, and the file stays for the next write to replace.
  platform::writeWholeFile(folder.child("state.json"), R"({"snapshot":{}})");
  EXPECT_EQ(loadWebBlockingDiskState(fs, root), WebBlockingDiskState{});
  EXPECT_EQ(platform::readWholeFile(folder.child("state.json")), R"({"snapshot":{}})");

  // Too large, or a link: refused with an error, never taken for an empty state.
  platform::writeWholeFile(folder.child("state.json"), std::string(kMaxStateFileBytes + 1, ' '));
  // The content is blanks, which is no JSON either. Getting an error instead of the empty state
  // shows that the size is checked before any decoding.
  EXPECT_EQ(testing::packageErrorOf([&] { loadWebBlockingDiskState(fs, root); }), "file type or size");
  platform::writeWholeFile(folder.child("elsewhere.json"), encodeWebBlockingDiskState(state));
  // symlink() fails on an existing name, so the old file has to go first. The link's target is a
  // valid state, which leaves the link itself as the only ground for refusal.
  fs.remove(folder.child("state.json"));
  ASSERT_EQ(::symlink(folder.child("elsewhere.json").c_str(), folder.child("state.json").c_str()), 0);
  EXPECT_EQ(testing::packageErrorOf([&] { loadWebBlockingDiskState(fs, root); }), "file type or size");
}

}  // namespace
}  // namespace wrenloft
