/*
 * Pins down how typed domain entries and stored blocking settings are read, using plain values
 * without a store or clock. Single entries go through a normaliser that answers with a host or
 * nothing; whole lists go through a check that throws a typed failure. Configurations are written
 * to JSON and read back by a strict decoder and by a tolerant one that falls back to the defaults.
 * The tests share no state, so their order does not matter.
 */
#include "web/blocking/blocking_configuration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/format/json_error.h"
#include "platform/format/json_reader.h"
#include "web/blocking/blocking_errors.h"

namespace wrenloft {
namespace {

using Kind = WebBlockingLegacy::Failure::Kind;

std::string labelOf(std::size_t length) { return std::string(length, 'a'); }

// A host of exactly `bytes` bytes: labels of 63 letters joined by dots, the last one shortened.
std::string hostOf(std::size_t bytes) {
  // Each turn adds 64 bytes, a label and its dot. For 253 that is three turns (192 bytes) and a
  // last label of 61; for 254 the last label has 62. Both stay under the label limit of 63, so the
  // two cases differ only in total length.
  std::string host;
  while (host.size() + 64 < bytes) host += labelOf(63) + ".";
  host += labelOf(bytes - host.size());
  return host;
}

TEST(BlockingDomain, NormaliserKeepsPlainNamesAndRefusesEverythingElse) {
  struct Case {
    std::string entry;
    std::optional<std::string> host;
  };
  // Digits alone do not refuse a name: 123.example and 1.2.3a pass, while 1.2.3 and 12345, made of
  // nothing but digits and dots, do not. The literal with \x1F is split because a hex escape
  // swallows the hex digits after it, and the a of ample is one.
  const Case cases[] = {
      {" Shop.EXAMPLE. ", "shop.example"},
      {"Sub.Shop.Example", "sub.shop.example"},
      {"localhost", "localhost"},
      {"123.example", "123.example"},
      {"www.example.com", "www.example.com"},  // no other rewriting
      {"\t shop.example \t\n", "shop.example"},
      {"\v\fshop.example.\r", "shop.example"},  // every ASCII line break at the ends
      {"shop.ex\x1F" "ample", std::nullopt},
      {"\u3000shop.example\u2028", "shop.example"},  // Unicode white space at the ends
      {"my-shop.example", "my-shop.example"},
      {"1.2.3a", "1.2.3a"},
      {labelOf(63) + ".example", labelOf(63) + ".example"},
      {labelOf(64) + ".example", std::nullopt},
      {hostOf(253), hostOf(253)},
      {hostOf(254), std::nullopt},
      {"127.0.0.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12345", std::nullopt},
      {"https://shop.example", std::nullopt},
      {"shop.example/path", std::nullopt},
      {"shop.example:8080", std::nullopt},
      {"user@shop.example", std::nullopt},
      {"*.shop.example", std::nullopt},
      {"shop.example?q", std::nullopt},
      {"shop.example..", std::nullopt},  // only one trailing dot goes
      {".shop.example", std::nullopt},
      {"shop..example", std::nullopt},
      {"shop .example", std::nullopt},
      {"shop\t.example", std::nullopt},
      {"-shop.example", std::nullopt},
      {"shop-.example", std::nullopt},
      {"sh_op.example", std::nullopt},
      {"shop.example\x7F", std::nullopt},     // control character
      {"shop.exa\xC2\x85mple", std::nullopt},  // NEL inside
      {"bücher.example", std::nullopt},        // the parser keeps the letters, so they are refused
      {"shop!.example", std::nullopt},         // parses, then fails the label rule
      {"", std::nullopt},
      {".", std::nullopt},
      {"   ", std::nullopt},
      {std::string(1025, 'a'), std::nullopt},
      {"\xFF.example", std::nullopt},  // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(normalizedBlockingDomain(c.entry), c.host) << c.entry;
}

TEST(BlockingDomain, ListCheckSortsUniquesAndNamesTheFirstRefusedEntry) {
  // A.example and a.example. both become a.example, so three entries leave two: duplicates are
  // found after normalising, not by the typed text.
  EXPECT_EQ(validatedBlockingDomains({"b.example", "A.example", "a.example."}),
            (std::vector<std::string>{"a.example", "b.example"}));
  EXPECT_TRUE(validatedBlockingDomains({}).empty());

  std::vector<std::string> thousand;
  for (int i = 0; i < 1000; ++i) thousand.push_back("site" + std::to_string(i) + ".example");
  EXPECT_EQ(validatedBlockingDomains(thousand).size(), 1000u);

  struct Case {
    std::vector<std::string> entries;
    Kind kind;
    std::string description;
  };
  // The first list would shrink to one name, yet it is refused: the limit counts entries as given,
  // duplicates included. The last list holds two bad entries, and the failure quotes the first
  // with its spaces as typed.
  const Case cases[] = {
      {std::vector<std::string>(1001, "same.example"), Kind::limit,
       "Compatible-mode resource limit: more than 1,000 custom domains/site exceptions"},
      {std::vector<std::string>(1001, "not a domain"), Kind::limit,  // counted before anything is read
       "Compatible-mode resource limit: more than 1,000 custom domains/site exceptions"},
      {{"ok.example", " bad entry ", "also bad/"}, Kind::invalidHost,
       "Invalid blocked or excepted domain:  bad entry "},
  };
  for (const Case& c : cases) {
    try {
      validatedBlockingDomains(c.entries);
      // Reached only when nothing was thrown; without it a wrongly accepted list would pass
      // unnoticed.
      ADD_FAILURE() << c.description;
    } catch (const WebBlockingLegacy::Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
      EXPECT_EQ(failure.description(), c.description);
    }
  }
}

TEST(BlockingConfiguration, JsonRoundTripsAndReadsOldOrDamagedRecordsTolerantly) {
  // The list is unsorted and has a capital letter, so the comparison fails if either direction
  // sorts or normalises.
  const WebBlockingConfiguration custom{false, false, {"b.example", "A.example"}, {"ads.example"}};
  EXPECT_EQ(decodeWebBlockingConfiguration(encodeWebBlockingConfiguration(custom)), custom);
  EXPECT_EQ(encodeWebBlockingConfiguration(WebBlockingConfiguration{}).size(), 4u);

  struct Case {
    const char* json;
    std::optional<WebBlockingConfiguration> decoded;  // none: the record cannot be read
  };
  // A missing key or null takes the default (true for both switches, empty for both lists), and
  // unknown keys are ignored. A value of the wrong type, even a single list element, makes the
  // whole record unreadable.
  const Case cases[] = {
      {R"({})", WebBlockingConfiguration{}},
      {R"({"isEnabled":false})", WebBlockingConfiguration{false, true, {}, {}}},
      {R"({"isEnabled":null,"automaticUpdates":false,"extra":[1]})", WebBlockingConfiguration{true, false, {}, {}}},
      {R"({"siteExceptions":[" Keep.AS.stored "]})", WebBlockingConfiguration{true, true, {" Keep.AS.stored "}, {}}},
      {R"({"isEnabled":"false"})", std::nullopt},
      {R"({"blockedDomains":[1]})", std::nullopt},
      {R"({"siteExceptions":"a.example"})", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const Case& c : cases) {
    const nlohmann::json json = platform::parseJson(c.json);
    if (c.decoded) {
      EXPECT_EQ(decodeWebBlockingConfiguration(json), *c.decoded) << c.json;
    } else {
      EXPECT_THROW(decodeWebBlockingConfiguration(json), platform::JsonDecodeError) << c.json;
    }
    // Where the strict decoder throws, this reader returns the defaults, so value_or gives the
    // expected result for both kinds of case.
    EXPECT_EQ(storedWebBlockingConfiguration(json), c.decoded.value_or(WebBlockingConfiguration{})) << c.json;
  }
  EXPECT_EQ(storedWebBlockingConfiguration(std::nullopt), WebBlockingConfiguration{});
}

TEST(BlockingConfiguration, TicketsMatchOnlyTheSameIdAndNonce) {
  const platform::Uuid first = platform::Uuid::random();
  const platform::Uuid second = platform::Uuid::random();
  using Ticket = WebBlockingActivationState::Ticket;
  EXPECT_EQ((Ticket{"gen-1", first}), (Ticket{"gen-1", first}));
  EXPECT_NE((Ticket{"gen-1", first}), (Ticket{"gen-1", second}));
  EXPECT_NE((Ticket{"Gen-1", first}), (Ticket{"gen-1", first}));
  // Each default-constructed state draws its own nonce, so two fresh states can be told apart.
  EXPECT_NE(WebBlockingActivationState{}.nonce, WebBlockingActivationState{}.nonce);
}

}  // namespace
}  // namespace wrenloft
