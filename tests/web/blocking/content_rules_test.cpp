/*
 * Pins down what makeContentRules produces and refuses. One test compares the exact JSON text; the
 * others reduce shards to counts of block and exception rules, or a refusal to its message. The
 * helper rules() keeps blocking enabled and lets a test vary the feed, the sites and the user's
 * domains, while feedOf() builds feeds large enough to reach the limits. Input passes the user
 * lists' check first, then the feed's size and grammar, and is then split into shards.
 */
#include "web/blocking/content_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "web/blocking/blocking_errors.h"

namespace wrenloft::WebBlockingLegacy {
namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> rules(std::string_view feed, const Strings& sites = {}, const Strings& blocked = {},
                               bool includesFeed = true) {
  return makeContentRules(feed, true, sites, blocked, includesFeed);
}

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.description();
  }
  return "no failure";
}

// The domains are all distinct, since repeated ones would merge and spoil the counts. feedOf(1, 1)
// gives "||b0.example^" and "@@||e0.example^", each on its own row.
std::string feedOf(std::size_t blocked, std::size_t excepted) {
  std::string feed;
  for (std::size_t i = 0; i < blocked; ++i) feed += "||b" + std::to_string(i) + ".example^\n";
  for (std::size_t i = 0; i < excepted; ++i) feed += "@@||e" + std::to_string(i) + ".example^\n";
  return feed;
}

// Block and exception rules counted per shard.
struct ShardShape {
  std::size_t blocks = 0;
  std::size_t exceptions = 0;
  bool operator==(const ShardShape&) const = default;
};

std::vector<ShardShape> shapes(const std::vector<std::string>& shards) {
  std::vector<ShardShape> out;
  for (const std::string& shard : shards) {
    ShardShape shape;
    // Whatever is not a block rule counts as an exception, which covers both feed exceptions and
    // the site rule. The site rule counts as one however many sites it lists.
    for (const auto& rule : nlohmann::json::parse(shard)) {
      (rule["action"]["type"] == "block" ? shape.blocks : shape.exceptions) += 1;
    }
    out.push_back(shape);
  }
  return out;
}

TEST(ContentRules, WritesSortedCompactRulesWithEveryExceptionRepeatedLast) {
  // The input is out of order and in mixed case on purpose. "NEWS.example" merges with the feed's
  // news.example, ads sorts before news, and "A.example" is lowered and sorts before b.example.
  // Exceptions have to come last because ignore-previous-rules cancels only the rules that precede
  // it in the list.
  const std::vector<std::string> shards =
      rules("||news.example^\n||ads.example^\n@@||ok.ads.example^\n", {"b.example", "A.example"}, {"NEWS.example"});
  // The backslashes are doubled because this is JSON text; once parsed, the pattern has single
  // ones, as in the domainPattern check at the end.
  const std::string prefix = R"(^https?://([a-z0-9-]+\\.)*)";
  const std::string suffix = R"(\\.?[:/])";
  ASSERT_EQ(shards.size(), 1u);
  EXPECT_EQ(shards[0],
            "[" R"({"action":{"type":"block"},"trigger":{"url-filter":")" + prefix + R"(ads\\.example)" + suffix +
                R"("}},)"
                R"({"action":{"type":"block"},"trigger":{"url-filter":")" + prefix + R"(news\\.example)" + suffix +
                R"("}},)"
                R"({"action":{"type":"ignore-previous-rules"},"trigger":{"url-filter":")" + prefix +
                R"(ok\\.ads\\.example)" + suffix + R"("}},)"
                R"({"action":{"type":"ignore-previous-rules"},"trigger":{"if-top-url":[")" + prefix +
                R"(a\\.example)" + suffix + R"(",")" + prefix + R"(b\\.example)" + suffix +
                R"("],"url-filter":".*"}})"
                "]");
  EXPECT_EQ(domainPattern("news.example"), R"(^https?://([a-z0-9-]+\.)*news\.example\.?[:/])");
}

TEST(ContentRules, WhatMakesNoShardsAtAll) {
  // Disabled: nothing is even looked at.
  EXPECT_TRUE(makeContentRules("", false, {"bad entry"}, {"bad entry"}, true).empty());
  // Without the feed only the user's domains block.
  EXPECT_TRUE(rules("not a feed", {"a.example"}, {}, false).empty());
  EXPECT_EQ(shapes(rules("not a feed", {}, {"x.example"}, false)), (std::vector<ShardShape>{{1, 0}}));
  // Two excepted sites still give a single exception rule, since they share one if-top-url array.
  EXPECT_EQ(shapes(rules("not a feed", {"a.example", "b.example"}, {"x.example"}, false)),
            (std::vector<ShardShape>{{1, 1}}));
  // A feed of exceptions alone is valid but blocks nothing.
  EXPECT_TRUE(rules("@@||ok.example^").empty());
  // The same domain from the feed and the user's list is one rule.
  EXPECT_EQ(shapes(rules("||x.example^", {}, {"X.example"})), (std::vector<ShardShape>{{1, 0}}));
}

TEST(ContentRules, FeedGrammarErrorsNameTheirRow) {
  struct Case {
    std::string feed;
    std::string failure;  // empty: accepted
  };
  // Rows count from 1 and include headers, comments and blank rows. A row that lacks the "||" and
  // "^" frame is a syntax error, so "||a.example^$third-party" fails there; a framed row with an
  // unusable domain, such as "||*.a.example^", is a host error. The header is accepted only on row
  // 1, with surrounding blanks ignored, and "#" starts a comment only when alone or followed by a
  // space.
  const std::string syntax = "Unsupported compatible-mode feed: syntax at row ";
  const std::string host = "Unsupported compatible-mode feed: host at row ";
  const Case cases[] = {
      {"", "Unsupported compatible-mode feed: empty input"},
      {"||a.example^\n\xFF\n", "Unsupported compatible-mode feed: not UTF-8"},
      {"[Adblock Plus]\n! comment\n\n# note\n#\n", "Unsupported compatible-mode feed: no domain rules"},
      {"  [Adblock Plus]  \n||a.example^", ""},
      {"\n[Adblock Plus]\n||a.example^", syntax + "2"},
      {"[Adblock Plus 2.0]\n||a.example^", syntax + "1"},
      {"||a.example^\n!#include x", "Unsupported compatible-mode feed: directive at row 2"},
      {"! comment\n# comment\n||a.example^", ""},
      {"||a.example^\n#comment", syntax + "2"},
      {"||a.example^$third-party", syntax + "1"},
      {"a.example^", syntax + "1"},
      {"@@a.example^", syntax + "1"},
      {"example.com##.ad", syntax + "1"},
      {"||a.example/path^", host + "1"},
      {"||*.a.example^", host + "1"},
      {"||a.example.^", host + "1"},
      {"|| a.example^", host + "1"},
      {"||^", host + "1"},
      {"||A.Example^", ""},
      {"||a.example^\r\n||b .example^\r\n", host + "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { rules(c.feed); }), c.failure.empty() ? "no failure" : c.failure) << c.feed;
  }
  // CR LF converts exactly like LF.
  const std::string lf = "[Adblock Plus]\n||a.example^\n@@||b.a.example^\n||c.example^\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(rules(crlf), rules(lf));
}

TEST(ContentRules, UserListsAreCheckedBeforeTheFeed) {
  // The empty feed would fail too, with "empty input", so this message proves the order: sites,
  // then blocked domains, then the feed.
  EXPECT_EQ(failureOf([] { rules("", {"bad site"}, {"bad domain"}); }),
            "Invalid blocked or excepted domain: bad site");
  EXPECT_EQ(failureOf([] { rules("", {"a.example"}, {"bad domain"}); }),
            "Invalid blocked or excepted domain: bad domain");
}

TEST(ContentRules, FeedSizeAndRowLimits) {
  const std::string limit = "Compatible-mode resource limit: ";
  // 99,999 blank rows plus the rule row prepended below make exactly 100,000. The empty piece
  // after a final LF is not counted, so the limit itself still passes.
  std::string rows(99'999, '\n');
  rows = "||a.example^\n" + rows;  // 100,000 LF-terminated rows
  EXPECT_EQ(failureOf([&] { rules(rows); }), "no failure");
  EXPECT_EQ(failureOf([&] { rules(rows + "\n"); }), limit + "feed exceeds 100,000 rows");
  // A final CR LF keeps its empty last piece in the count.
  EXPECT_EQ(failureOf([&] { rules(rows.substr(0, rows.size() - 1) + "\r\n"); }), limit + "feed exceeds 100,000 rows");

  std::string big = "||a.example^\n";
  // Pads with blanks to exactly kMaxFeedBytes. The limit is inclusive, and one more byte is
  // refused.
  big += std::string(kMaxFeedBytes - big.size(), ' ');
  EXPECT_EQ(failureOf([&] { rules(big); }), "no failure");
  EXPECT_EQ(failureOf([&] { rules(big + " "); }), limit + "feed exceeds 8 MiB");
}

TEST(ContentRules, ShardCapacityShrinksAsExceptionsGrow) {
  struct Case {
    std::size_t blocked, excepted;
    std::vector<ShardShape> shards;  // empty with `failure`
    std::string failure;
  };
  // From 5,000 exceptions on, a shard holds 10,000 rules in all and repeats every exception. So
  // 5,001 exceptions leave 4,999 places and 5,000 block rules need a second shard; 9,999 leave one
  // place, and 10,000 leave none, which is an error.
  const Case cases[] = {
      {5000, 5000, {{5000, 5000}}, ""},
      {5001, 5000, {{5000, 5000}, {1, 5000}}, ""},
      {4999, 5001, {{4999, 5001}}, ""},
      {5000, 5001, {{4999, 5001}, {1, 5001}}, ""},
      {3, 9999, {{1, 9999}, {1, 9999}, {1, 9999}}, ""},
      {1, 10000, {}, "Compatible-mode resource limit: too many exception rules"},
  };
  for (const Case& c : cases) {
    const std::string feed = feedOf(c.blocked, c.excepted);
    if (c.failure.empty()) {
      EXPECT_EQ(shapes(rules(feed)), c.shards) << c.blocked << "/" << c.excepted;
    } else {
      EXPECT_EQ(failureOf([&] { rules(feed); }), c.failure);
    }
  }
  // The site-exception rule counts as an exception rule too.
  EXPECT_EQ(failureOf([&] { rules(feedOf(1, 9999), {"site.example"}); }),
            "Compatible-mode resource limit: too many exception rules");
}

TEST(ContentRules, ThirtyTwoShardsAtMost) {
  // 9,000 exceptions leave room for 1,000 block rules per shard.
  const std::string exceptions = feedOf(0, 9000);
  // 32,000 block rules at 1,000 a shard fill 32 shards exactly, and one more would need a 33rd.
  // The 41,000 rows stay below the row limit, so the shard limit is what gets tested.
  const std::string full = feedOf(32000, 0) + exceptions;
  const std::vector<std::string> shards = rules(full);
  ASSERT_EQ(shards.size(), 32u);
  for (const ShardShape& shape : shapes(shards)) EXPECT_EQ(shape, (ShardShape{1000, 9000}));
  EXPECT_EQ(failureOf([&] { rules(feedOf(32001, 0) + exceptions); }),
            "Compatible-mode resource limit: more than 32 rule shards");
}

}  // namespace
}  // namespace wrenloft::WebBlockingLegacy
