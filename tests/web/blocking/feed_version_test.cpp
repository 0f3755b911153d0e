/*
 * Checks how a feed's version line is read, how versions compare, and in which order a whole feed
 * is validated. The first test runs a table through feedVersion, expecting either a parsed value
 * or the reason that packageErrorOf returns as text. The last test feeds validateFeed inputs with
 * more than one fault, so the error that comes out shows which check ran first.
 */
#include "web/blocking/feed_version.h"

#include <gtest/gtest.h>

#include <string>

#include "web/blocking/blocking_errors.h"
#include "web/blocking/package_fixture.h"

namespace wrenloft {
namespace {

using testing::packageErrorOf;

// The header sits between the list's first line and one rule, so the version line is never the
// first line. A header holding its own newline adds several lines, which is how the duplicate case
// is made.
std::string feedWith(const std::string& header) { return "[Adblock Plus]\n" + header + "\n||ads.example^\n"; }

TEST(FeedVersion, ReadsTheOneVersionLine) {
  struct Case {
    std::string feed;
    WebBlockingFeedVersion version;  // {} when `reason` is set
    std::string reason;
  };
  const std::string missing = "missing or duplicate Kestrine version";
  const std::string invalid = "invalid Kestrine version";
  // Groups become plain integers, so 0930 is compared as 930. Day 31 passes in any month, as 0231
  // shows, while day 00 and day 32 fail. Two equal version lines still count as a duplicate.
  const Case cases[] = {
      {feedWith("! Version: 2025.1214.0930.42"), {2025, 1214, 930, 42}, ""},
      {feedWith("! Version:2025.1214.0930.42"), {2025, 1214, 930, 42}, ""},
      {feedWith(" \t! Version: 2025.1214.0930.42   "), {2025, 1214, 930, 42}, ""},
      {feedWith("! Version: 2025.0231.0000.0"), {2025, 231, 0, 0}, ""},
      {feedWith("! Version: 0000.0101.2359.9999"), {0, 101, 2359, 9999}, ""},
      {feedWith("! Version: 2025.0100.0930.1"), {}, invalid},
      {"! Version: 2025.1214.0930.1\r\n||a.example^\r\n", {2025, 1214, 930, 1}, ""},
      {feedWith("!Version: 2025.1214.0930.42"), {}, missing},
      {feedWith("! version: 2025.1214.0930.42"), {}, missing},
      {feedWith("! Version: 2025.1214.0930.42\n! Version: 2025.1214.0930.42"), {}, missing},
      {"||a.example^\n", {}, missing},
      {feedWith("! Version: 2025.1314.0930.1"), {}, invalid},
      {feedWith("! Version: 2025.1200.0930.1"), {}, invalid},
      {feedWith("! Version: 2025.1232.0930.1"), {}, invalid},
      {feedWith("! Version: 2025.0099.0930.1"), {}, invalid},
      {feedWith("! Version: 2025.1214.2400.1"), {}, invalid},
      {feedWith("! Version: 2025.1214.0960.1"), {}, invalid},
      {feedWith("! Version: 2025.1214.0930"), {}, invalid},
      {feedWith("! Version: 2025.1214.0930.12345"), {}, invalid},
      {feedWith("! Version: 2025.1214.930.1"), {}, invalid},
      {feedWith("! Version: 2025.1214.0930.a1"), {}, invalid},
      {feedWith("! Version: 2025.1214.0930."), {}, invalid},
      {feedWith("! Version: +025.1214.0930.1"), {}, invalid},
      {feedWith("! Version: 2025.1214. 930.1"), {}, invalid},
  };
  // An empty reason marks a case that must parse; otherwise the value field is ignored and just
  // the reason is compared.
  for (const Case& c : cases) {
    if (c.reason.empty()) {
      EXPECT_EQ(feedVersion(c.feed), c.version) << c.feed;
    } else {
      EXPECT_EQ(packageErrorOf([&] { feedVersion(c.feed); }), c.reason) << c.feed;
    }
  }
  // Invalid UTF-8 elsewhere in the text does not stop the version from being read.
  EXPECT_EQ(feedVersion("\xFF\n! Version: 2025.1214.0930.1\n"), (WebBlockingFeedVersion{2025, 1214, 930, 1}));
}

TEST(FeedVersion, VersionsOrderByDateTimeThenBuild) {
  // Each comparison sets a later field against an earlier one: minute 931 wins despite build 1
  // against 7, and day 1213 loses despite time 2359 and build 99.
  const WebBlockingFeedVersion version{2025, 1214, 930, 7};
  EXPECT_LT(version, (WebBlockingFeedVersion{2025, 1214, 931, 1}));
  EXPECT_GT(version, (WebBlockingFeedVersion{2025, 1213, 2359, 99}));
}

TEST(FeedVersion, ValidationChecksSizeThenRulesThenVersion) {
  EXPECT_NO_THROW(validateFeed(testing::validFeed()));
  // 8,388,609 is 8 MiB plus one byte. The text has no version line either, so getting the size
  // reason shows that size is checked first.
  EXPECT_EQ(packageErrorOf([] { validateFeed(std::string(8'388'609, '!')); }), "feed size limit");
  // The conversion's own errors pass through before the version is looked at.
  try {
    validateFeed("! Version: bad\n||a b^\n");
    ADD_FAILURE();
  } catch (const WebBlockingLegacy::Failure& failure) {
    EXPECT_EQ(failure.description(), "Unsupported compatible-mode feed: host at row 2");
  }
  // The bad version is the same as above but the rule is now valid, so the version error can
  // surface.
  EXPECT_EQ(packageErrorOf([] { validateFeed("! Version: bad\n||a.example^\n"); }), "invalid Kestrine version");
}

}  // namespace
}  // namespace wrenloft
