/*
 * Reads the version stamp out of a feed and uses it as the last of three tests a feed must pass,
 * after its size and its conversion to content rules. The stamp is found by scanning every line,
 * so a second one is noticed wherever it stands. Its value is then split at the dots and each part
 * is checked for length, digits and range.
 */
#include "web/blocking/feed_version.h"

#include <string>
#include <vector>

#include "platform/unicode/utf.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/content_rules.h"
#include "web/blocking/feed_text.h"

namespace wrenloft {
namespace {

constexpr std::string_view kVersionPrefix = "! Version:";

[[noreturn]] void invalidVersion() { throw WebBlockingPackageError::invalid("invalid Kestrine version"); }

// One to four ASCII digits as their value.
int digitsValue(std::string_view part) {
  if (part.empty() || part.size() > 4) invalidVersion();
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') invalidVersion();
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void validateFeed(std::string_view feed) {
  if (feed.size() > WebBlockingLegacy::kMaxFeedBytes) throw WebBlockingPackageError::invalid("feed size limit");
  // The rules themselves are dropped; the call matters for what it throws.
  WebBlockingLegacy::makeContentRules(feed, true, {}, {}, true);
  feedVersion(feed);
}

WebBlockingFeedVersion feedVersion(std::string_view feed) {
  // Owns the repaired text. `feed` and the views in `values` and `parts` may point into it, so it
  // has to live until the function returns.
  std::string repaired;
  if (!platform::isValidUtf8(feed)) {
    repaired = platform::utf16ToUtf8(platform::utf8ToUtf16Lossy(feed));
    feed = repaired;
  }
  std::vector<std::string_view> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = feed.find('\n', start);
    const std::string_view line =
        WebBlockingLegacy::trimmedUtf8(feed.substr(start, end == std::string_view::npos ? feed.npos : end - start));
    if (line.starts_with(kVersionPrefix)) {
      values.push_back(WebBlockingLegacy::trimmedUtf8Whitespace(line.substr(kVersionPrefix.size())));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (values.size() != 1) throw WebBlockingPackageError::invalid("missing or duplicate Kestrine version");

  std::vector<std::string_view> parts;
  std::string_view value = values.front();
  for (;;) {
    const std::size_t dot = value.find('.');
    parts.push_back(value.substr(0, dot));
    if (dot == std::string_view::npos) break;
    value.remove_prefix(dot + 1);
  }
  if (parts.size() != 4) invalidVersion();
  WebBlockingFeedVersion version{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The first three parts need all four digits, leading zeros included; only the build may be
    // shorter.
    if (i < 3 && parts[i].size() != 4) invalidVersion();
    version[i] = digitsValue(parts[i]);
  }
  // Month and day share one number: "0229" becomes 229, where 229 / 100 is month 2 and 229 % 100
  // is day 29.
  if (version[1] < 100 || version[1] > 1299 || version[1] % 100 < 1 || version[1] % 100 > 31) invalidVersion();
  if (version[2] > 2399 || version[2] % 100 > 59) invalidVersion();
  return version;
}

}  // namespace wrenloft
