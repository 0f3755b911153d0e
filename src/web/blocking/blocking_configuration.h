#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/format/uuid.h"

namespace wrenloft {

// The user's share of content blocking: whether it is on, whether filter updates are fetched on
// their own, the sites on which nothing is blocked and the extra domains to block. The lists are
// kept exactly as stored; every builder checks them with validatedBlockingDomains.
struct WebBlockingConfiguration {
  bool isEnabled = true;
  bool automaticUpdates = true;
  std::vector<std::string> siteExceptions;
  std::vector<std::string> blockedDomains;

  bool operator==(const WebBlockingConfiguration&) const = default;
};

// The user-defaults key that holds the configuration's JSON object.
inline constexpr std::string_view kWebBlockingConfigurationKey = "web.blocking.configuration.v1";

// All four members, lists as stored.
nlohmann::json encodeWebBlockingConfiguration(const WebBlockingConfiguration& configuration);
// Each member optional (missing or null takes its default); a member of the wrong type fails the
// whole record with JsonDecodeError; other members are ignored.
WebBlockingConfiguration decodeWebBlockingConfiguration(const nlohmann::json& json);
// The stored value, or the default configuration when there is none or it does not decode.
WebBlockingConfiguration storedWebBlockingConfiguration(const std::optional<nlohmann::json>& stored);

// The canonical host of one typed or stored entry (trimmed, one trailing dot removed, lower
// case), or none when the entry is not a plain domain name: schemes, paths, ports, user names,
// wildcards, IP addresses and non-ASCII names are refused, never stripped or converted.
std::optional<std::string> normalizedBlockingDomain(std::string_view entry);

// How many entries each user list may hold when a builder uses it.
inline constexpr std::size_t kMaxBlockingListEntries = 1000;

// The canonical hosts of `entries`, without duplicates, in byte order. Throws
// WebBlockingLegacy::Failure: `limit` for more than 1,000 entries (counted before anything else),
// `invalidHost` with the first refused entry exactly as it stands.
std::vector<std::string> validatedBlockingDomains(const std::vector<std::string>& entries);

// Which filter state is installed and which was last asked for. The nonce is drawn anew for every
// request and cancellation, so a ticket of an earlier request for the same identity is told apart.
struct WebBlockingActivationState {
  // The token of one request: equal only for the same id, exactly, and the same nonce.
  struct Ticket {
    std::string id;
    platform::Uuid nonce;

    bool operator==(const Ticket&) const = default;
  };

  std::optional<std::string> activeID;
  std::optional<std::string> requestedID;
  platform::Uuid nonce = platform::Uuid::random();

  bool operator==(const WebBlockingActivationState&) const = default;
};

}  // namespace wrenloft
