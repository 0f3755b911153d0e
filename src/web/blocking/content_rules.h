#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::WebBlockingLegacy {

inline constexpr std::size_t kMaxFeedBytes = 8'388'608;
inline constexpr std::size_t kMaxFeedRows = 100'000;
inline constexpr std::size_t kMaxRuleShards = 32;
inline constexpr std::size_t kMaxShardBytes = 8'388'608;

// The content-rule pattern that matches an http or https address whose host is `domain` (a
// canonical domain) or any name below it, with or without one trailing dot.
std::string domainPattern(std::string_view domain);

// Turns the domain feed ("||domain^" blocks, "@@||domain^" excepts) and the user's two lists into
// content-rule-list JSON texts, each small enough to compile on its own: the block rules sorted
// by domain and cut into shards, every shard followed by all exception rules, the site-exception
// rule last. No shards when blocking is off or nothing is blocked. The feed is only read when
// `includesFeed` is set. Throws Failure (the user lists are checked before the feed, the feed's
// size and encoding before its rows) or the JSON writer's error.
std::vector<std::string> makeContentRules(std::string_view feed, bool enabled,
                                          const std::vector<std::string>& siteExceptions,
                                          const std::vector<std::string>& blockedDomains, bool includesFeed);

}  // namespace wrenloft::WebBlockingLegacy
