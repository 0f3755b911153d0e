/*
 * Turns a domain feed and the user's own domains into JSON rule lists, split into shards that each
 * stand alone. makeContentRules gathers blocked and excepted domains in sets, with readFeed
 * checking and adding the feed's rows, then writes the block rules in sorted order and ends each
 * shard with the full set of exception rules. A single bad feed row or an exceeded limit throws a
 * Failure, so a caller gets either all shards or none.
 */
#include "web/blocking/content_rules.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/format/json_writer.h"
#include "platform/unicode/utf.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/feed_text.h"

namespace wrenloft::WebBlockingLegacy {
namespace {

// Block rules per shard as long as there are no more exception rules than this.
constexpr std::size_t kSmallShardCapacity = 5000;
// The most rules one shard may hold, block and exception rules together.
constexpr std::size_t kRulesPerList = 10000;

// Sets, so a domain that appears twice, or both in the feed and in the user's list, yields one
// rule.
struct FeedDomains {
  std::unordered_set<std::string> blocked;
  std::unordered_set<std::string> excepted;
};

std::string rowText(std::size_t row) { return std::to_string(row); }

// Adds the feed's rule rows to the two sets.
void readFeed(std::string_view feed, FeedDomains& domains) {
  // The size is checked before the UTF-8 scan and the row count, which walk the whole text.
  if (feed.empty()) throw Failure::invalidFeed("empty input");
  if (feed.size() > kMaxFeedBytes) throw Failure::limit("feed exceeds 8 MiB");
  if (!platform::isValidUtf8(feed)) throw Failure::invalidFeed("not UTF-8");

  // A final line feed ends the last row rather than opening another, unless a carriage return
  // stands before it.
  std::size_t rows = static_cast<std::size_t>(std::count(feed.begin(), feed.end(), '\n')) + 1;
  // "a\nb\n" has two line feeds, counted as 3 rows and lowered to 2; "a\r\nb\r\n" stays at 3.
  if (feed.ends_with('\n') && !feed.ends_with("\r\n")) --rows;
  if (rows > kMaxFeedRows) throw Failure::limit("feed exceeds 100,000 rows");

  std::size_t ruleRows = 0;
  std::size_t row = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = feed.find('\n', start);
    const std::string_view piece = feed.substr(start, end == std::string_view::npos ? feed.npos : end - start);
    ++row;
    const std::string_view text = trimmedUtf8(piece);
    if (text.empty() || (row == 1 && text == "[Adblock Plus]")) {
      // skipped
    } else if (text.starts_with("!#")) {
      // Tested before the plain "!" below, which would otherwise pass a directive off as a
      // comment.
      throw Failure::invalidFeed("directive at row " + rowText(row));
    } else if (text.starts_with("!") || text == "#" || text.starts_with("# ")) {
      // a comment
    } else {
      const bool exception = text.starts_with("@@||");
      const std::size_t prefix = exception ? 4 : 2;
      // The row must end at "^", so one with options after it, such as "||a.com^$script", rejects
      // the feed.
      if ((!exception && !text.starts_with("||")) || !text.ends_with('^')) {
        throw Failure::invalidFeed("syntax at row " + rowText(row));
      }
      // "@@||a.com^" has 10 characters: from position 4, 10 - 4 - 1 = 5 of them give "a.com". The
      // checks above guarantee the prefix and the "^", so the length cannot fall below zero; "||^"
      // gives an empty domain.
      const std::string_view domain = text.substr(prefix, text.size() - prefix - 1);
      // The normaliser would forgive blanks at the ends and a trailing dot; a feed row may not.
      std::optional<std::string> host;
      if (domain == trimmedUtf8(domain) && !domain.ends_with('.')) host = normalizedBlockingDomain(domain);
      if (!host) throw Failure::invalidFeed("host at row " + rowText(row));
      (exception ? domains.excepted : domains.blocked).insert(std::move(*host));
      ++ruleRows;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Exception rows count too; a feed of only comments and blank rows is refused.
  if (ruleRows == 0) throw Failure::invalidFeed("no domain rules");
}

nlohmann::json rule(nlohmann::json trigger, const char* action) {
  return nlohmann::json{{"trigger", std::move(trigger)}, {"action", {{"type", action}}}};
}

// Sorting removes the set's arbitrary hash order, so equal input gives equal shards. That matters
// because compiled lists are looked up by shard index.
std::vector<std::string> sorted(std::unordered_set<std::string> set) {
  std::vector<std::string> out;
  out.reserve(set.size());
  // Set elements are const, so each node is extracted to move its string out. The iterator steps
  // on first, because extraction invalidates only the iterator to the extracted node.
  for (auto it = set.begin(); it != set.end();) out.push_back(std::move(set.extract(it++).value()));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// "a.com" becomes "^https?://([a-z0-9-]+\.)*a\.com\.?[:/]". It matches a.com and sub.a.com but not
// nota.com, and the closing [:/] keeps a.com.example out. Only dots are escaped, so the domain
// must already be normalised and hold no other pattern character.
std::string domainPattern(std::string_view domain) {
  std::string pattern = "^https?://([a-z0-9-]+\\.)*";
  for (char c : domain) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  pattern += "\\.?[:/]";
  return pattern;
}

std::vector<std::string> makeContentRules(std::string_view feed, bool enabled,
                                          const std::vector<std::string>& siteExceptions,
                                          const std::vector<std::string>& blockedDomains, bool includesFeed) {
  if (!enabled) return {};
  const std::vector<std::string> sites = validatedBlockingDomains(siteExceptions);
  FeedDomains domains;
  for (std::string& domain : validatedBlockingDomains(blockedDomains)) domains.blocked.insert(std::move(domain));
  if (includesFeed) readFeed(feed, domains);
  // Exceptions only undo blocks, so without a blocked domain there is nothing to write.
  if (domains.blocked.empty()) return {};

  nlohmann::json exceptionRules = nlohmann::json::array();
  for (const std::string& domain : sorted(std::move(domains.excepted))) {
    exceptionRules.push_back(rule({{"url-filter", domainPattern(domain)}}, "ignore-previous-rules"));
  }
  if (!sites.empty()) {
    nlohmann::json topUrls = nlohmann::json::array();
    for (const std::string& site : sites) topUrls.push_back(domainPattern(site));
    // One rule serves all excepted sites: it matches any request whose top page is on one of them,
    // and so counts once towards the limit below.
    exceptionRules.push_back(rule({{"url-filter", ".*"}, {"if-top-url", std::move(topUrls)}}, "ignore-previous-rules"));
  }

  const std::size_t exceptions = exceptionRules.size();
  // Must come before the capacity is computed: 10,000 exceptions would leave a capacity of 0 and a
  // division by zero.
  if (exceptions >= kRulesPerList) throw Failure::limit("too many exception rules");
  // With 200 exceptions a shard takes 5,000 block rules; with 7,000 it takes 3,000, which keeps
  // the total at 10,000.
  const std::size_t capacity = exceptions <= kSmallShardCapacity ? kSmallShardCapacity : kRulesPerList - exceptions;
  const std::vector<std::string> blocked = sorted(std::move(domains.blocked));
  // Rounds up: 12,000 domains at 5,000 per shard give 16,999 / 5,000 = 3 shards.
  const std::size_t shardCount = (blocked.size() + capacity - 1) / capacity;
  if (shardCount > kMaxRuleShards) throw Failure::limit("more than 32 rule shards");

  // Compact JSON of an array is its elements' texts joined by commas, so each rule is written once
  // and the exception rules, repeated in every shard, are not rebuilt or rewritten per shard.
  const platform::JsonWriter writer({.pretty = false, .sortKeys = true, .escapeSlashes = false});
  std::string exceptionText;
  for (const nlohmann::json& exception : exceptionRules) {
    if (!exceptionText.empty()) exceptionText += ',';
    exceptionText += writer.write(exception);
  }
  // One block rule reused with its pattern replaced, so no rule object is built per domain.
  nlohmann::json blockRule = rule({{"url-filter", ""}}, "block");
  // The reference stays valid because the loop only assigns to this string and never changes the
  // object around it.
  std::string& blockPattern = blockRule["trigger"]["url-filter"].get_ref<std::string&>();
  std::vector<std::string> shards;
  shards.reserve(shardCount);
  for (std::size_t first = 0; first < blocked.size(); first += capacity) {
    const std::size_t last = std::min(blocked.size(), first + capacity);
    // Sized up front: a shard of megabytes grown piece by piece would be copied over and over.
    std::size_t estimate = exceptionText.size() + 2;
    // A rule's fixed text and comma take about 90 bytes, and each dot in the domain adds two
    // backslashes in JSON; 96 covers the usual case. It is only a reservation, so a low guess
    // costs a copy and nothing else.
    for (std::size_t i = first; i < last; ++i) estimate += blocked[i].size() + 96;
    std::string text;
    text.reserve(std::min(estimate, kMaxShardBytes + 1));
    text += '[';
    for (std::size_t i = first; i < last; ++i) {
      if (i > first) text += ',';
      blockPattern = domainPattern(blocked[i]);
      text += writer.write(blockRule);
      // Checked after each rule so that an oversized shard stops early; the check after the loop
      // adds the exceptions and the closing bracket.
      if (text.size() > kMaxShardBytes) throw Failure::limit("rule shard exceeds 8 MiB");
    }
    // Exceptions go last because "ignore-previous-rules" acts on the rules before it. Each shard
    // has at least one block rule, so the comma is always right.
    if (!exceptionText.empty()) text.append(",").append(exceptionText);
    text += ']';
    if (text.size() > kMaxShardBytes) throw Failure::limit("rule shard exceeds 8 MiB");
    shards.push_back(std::move(text));
  }
  return shards;
}

}  // namespace wrenloft::WebBlockingLegacy
