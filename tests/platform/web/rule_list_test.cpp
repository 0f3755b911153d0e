/*
 * Exercises content blocking from rule text to decision: JSON is parsed into rules, a RuleList
 * decides on a URL and its top page, and the compact form carries the rules to disk and back. The
 * store tests run against a temporary folder, and the controller tests combine several lists and
 * scripts in memory. Bad input has two outcomes: parsing JSON throws, while reading a damaged
 * compact form gives an empty result that callers can treat as a missing list.
 */
#include "platform/web/rule_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/error.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/web/content_controller.h"
#include "platform/web/rule_list_store.h"

namespace wrenloft::platform {
namespace {

// A list beside the domain-pattern shards: a regex block, a regex exception limited to top pages
// of one site, and an "any" exception limited by a regex top URL.
constexpr std::string_view kMixedList = R"json([
  {"action":{"type":"block"},"trigger":{"url-filter":"/banner[0-9]+\\.png"}},
  {"action":{"type":"ignore-previous-rules"},
   "trigger":{"if-top-url":["^https?://([a-z0-9-]+\\.)*gallery\\.example\\.?[:/]"],"url-filter":"banner7"}},
  {"action":{"type":"ignore-previous-rules"},"trigger":{"if-top-url":["^https://trusted\\."],"url-filter":".*"}}
])json";

TEST(RuleList, PatternsOutsideTheDomainFormMatchAsRegularExpressions) {
  const RuleList list("mixed", RuleList::parseRules(kMixedList));
  struct Case {
    const char* url;
    const char* top;
    RuleDecision expected;
  };
  const Case cases[] = {
      {"https://cdn.example/banner12.png", "https://news.example/", RuleDecision::block},
      {"https://cdn.example/BANNER12.PNG", "https://news.example/", RuleDecision::block},  // case-insensitive
      {"https://cdn.example/banner.png", "https://news.example/", RuleDecision::none},
      {"https://cdn.example/banner7.png", "https://www.gallery.example/", RuleDecision::none},
      {"https://cdn.example/banner7.png", "https://news.example/", RuleDecision::block},
      {"https://cdn.example/banner3.png", "https://trusted.example/", RuleDecision::none},
  };
  for (const Case& c : cases) EXPECT_EQ(list.decide(c.url, c.top), c.expected) << c.url << " on " << c.top;
}

// In order: a top level that isn't an array, an action type that isn't supported, a trigger
// without a url-filter, a regular expression that doesn't compile, and text that isn't JSON. One
// bad rule refuses the whole text.
TEST(RuleList, RefusesTextsTheEngineCannotHonour) {
  for (const char* json : {R"({"a":1})", R"([{"trigger":{"url-filter":"x"},"action":{"type":"css-display-none"}}])",
                           R"([{"trigger":{},"action":{"type":"block"}}])",
                           R"([{"trigger":{"url-filter":"(unclosed"},"action":{"type":"block"}}])", "not json"}) {
    EXPECT_THROW(RuleList::parseRules(json), Error) << json;
  }
}

TEST(RuleList, CompactFormReadsBackOnlyWhole) {
  const RuleList list("mixed", RuleList::parseRules(kMixedList));
  const std::string bytes = list.serialized();
  ASSERT_EQ(RuleList::deserialize(bytes), list.rules());

  std::string edited = bytes;
  // Swapping one letter keeps the length the same, so this damage can't be noticed by size, unlike
  // the two truncated copies.
  edited[edited.find("banner")] = 'B';
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() - 1), edited,
                                     std::string(), std::string("garbage\n")}) {
    EXPECT_EQ(RuleList::deserialize(damaged), std::nullopt) << damaged;
  }

  // A footer whose checksum holds but whose count is wrong, up to one no memory could hold.
  const std::string header = bytes.substr(0, bytes.find('\n') + 1);
  // Searching from the back finds the footer even if "end " also occurs in the rules before it.
  const std::size_t footer = bytes.rfind("end ");
  const std::string body = bytes.substr(header.size(), footer - header.size());
  // The list has three rules, so 4 and 2 are off by one either way. The other two are 2^62 and
  // 2^64 - 1, which must be refused without first reserving room for that many rules.
  for (const char* count : {"4", "2", "4611686018427387904", "18446744073709551615"}) {
    const std::string claimed = header + body + "end " + count + " " + sha256Hex(body) + "\n";
    EXPECT_EQ(RuleList::deserialize(claimed), std::nullopt) << count;
  }
}

TEST(RuleListStore, FindsCompiledListsAndTreatsADamagedFileAsMissing) {
  TemporaryFolder folder;
  RuleListStore store(localFileSystem(), folder.path());
  const std::string json = R"([{"action":{"type":"block"},"trigger":{"url-filter":"^https?://([a-z0-9-]+\\.)*ads\\.example\\.?[:/]"}}])";

  EXPECT_EQ(store.lookUp("Wrenloft.Blocking.true.0"), nullptr);
  const auto compiled = store.compile("Wrenloft.Blocking.true.0", json);
  const auto found = store.lookUp("Wrenloft.Blocking.true.0");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->rules(), compiled->rules());
  EXPECT_EQ(found->decide("https://x.ads.example/a.js", "https://site.example/"), RuleDecision::block);

  // Cuts the stored file to its first 40 bytes. The lookup above succeeded, so the null that
  // follows also shows that the store reads the file again instead of answering from memory.
  writeWholeFile(store.pathFor("Wrenloft.Blocking.true.0"), readWholeFile(store.pathFor("Wrenloft.Blocking.true.0")).substr(0, 40));
  EXPECT_EQ(store.lookUp("Wrenloft.Blocking.true.0"), nullptr);
  // Identifiers never leave the folder.
  EXPECT_EQ(store.lookUp("../escape"), nullptr);
  // The same identifier gives null from lookUp but an Error from compile, which has no list to
  // return.
  EXPECT_THROW(store.compile("../escape", json), Error);
}

// Identity means the object, not its contents: the same list added twice counts once, whereas two
// scripts with equal source are both kept.
TEST(ContentController, HoldsListsAndScriptsByIdentityAndBlocksWhenAnyListBlocks) {
  ContentController controller;
  const auto ads = std::make_shared<const RuleList>(
      "a", RuleList::parseRules(R"([{"action":{"type":"block"},"trigger":{"url-filter":"ads"}}])"));
  const auto trackers = std::make_shared<const RuleList>(
      "b", RuleList::parseRules(R"([{"action":{"type":"block"},"trigger":{"url-filter":"track"}}])"));
  int changes = 0;
  const std::size_t listener = controller.addScriptsListener([&] { ++changes; });

  controller.addRuleList(ads);
  controller.addRuleList(ads);
  controller.addRuleList(trackers);
  EXPECT_EQ(controller.ruleLists().size(), 2u);
  EXPECT_TRUE(controller.shouldBlock("https://x.example/track.js", "https://x.example/"));
  controller.removeRuleList(trackers.get());
  EXPECT_FALSE(controller.shouldBlock("https://x.example/track.js", "https://x.example/"));
  // One removal was for the other list, so the ads list, though added twice, is still in force.
  EXPECT_TRUE(controller.shouldBlock("https://x.example/ads.js", "https://x.example/"));

  const auto script = std::make_shared<const UserScript>(UserScript{.source = "1;"});
  controller.addUserScript(script);
  controller.addUserScript(std::make_shared<const UserScript>(UserScript{.source = "1;"}));
  EXPECT_EQ(controller.userScripts().size(), 2u);
  // The listener goes before the scripts are cleared, so the count stays at the two script
  // additions. That total also shows that adding and removing rule lists didn't notify it.
  controller.removeScriptsListener(listener);
  controller.removeAllUserScripts();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(controller.userScripts().empty());
}

}  // namespace
}  // namespace wrenloft::platform
