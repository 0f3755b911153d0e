/*
 * Pins down the rules that turn typed text into a web address or a search, and the rules that
 * decide which targets a page may open. The strict normalizer is tested first, then the address
 * field, which gives a search page for some input the normalizer would refuse. The search builder
 * is also tested alone for each engine's address. The last test covers navigation and popup
 * targets, which are judged by address and by flags about where they would open.
 */
#include "web/browser/website_address.h"

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

// Flattens an optional address to optional text, so that a refusal compares equal to nullopt and a
// failing row prints readable strings.
std::optional<std::string> text(const std::optional<platform::Url>& url) {
  if (!url) return std::nullopt;
  return url->text();
}

TEST(WebsiteAddressTest, NormalizerAcceptsOnlyWebAddresses) {
  struct Case {
    const char* input;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"  example.com/a \n", "https://example.com/a"},  // trimmed, scheme added, nothing else changed
      {"http://Example.com", "http://Example.com"},      // http stays, case kept
      {"HTTPS://example.com", "HTTPS://example.com"},    // the scheme test ignores case
      {"localhost", "https://localhost"},
      {"localhost:8080", std::nullopt},  // reads as a scheme named "localhost"
      {"example.com:8080/x", std::nullopt},
      {"https://localhost:8080", "https://localhost:8080"},
      {"//example.com", std::nullopt},
      {"exa mple.com", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"https://user:pw@example.com", std::nullopt},
      {"https://@example.com", std::nullopt},  // an empty user part still counts
      {"mailto:a@example.com", std::nullopt},
      {"file:///etc/hosts", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"myapp://open", std::nullopt},
      {"https://", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"https://bücher.example", std::nullopt},  // outside RFC 3986: the strict parser refuses it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(normalizedWebsiteAddress(c.input)), c.expected) << c.input;
  }
}

TEST(WebsiteAddressTest, AddressFieldTellsAddressesFromSearches) {
  struct Case {
    const char* input;
    std::optional<std::string> expected;
  };
  // There are three outcomes: an address, a search, or nothing. "writing" has no dot and is
  // searched, while "localhost" is still an address. The space in "two words.com" makes it a
  // search despite the dot. Paths and unknown schemes give nothing instead of being sent to the
  // search engine.
  const Case cases[] = {
      {"example.com", "https://example.com"},
      {"writing", "https://duckduckgo.com/?q=writing"},
      {"two words.com", "https://duckduckgo.com/?q=two%20words.com"},
      {"site:example.com prose", "https://duckduckgo.com/?q=site:example.com%20prose"},
      {"Site:x", "https://duckduckgo.com/?q=Site:x"},  // operator words are lower-cased first
      {"note: buy milk", std::nullopt},                 // no operator, no web scheme
      {"c++ & more", "https://duckduckgo.com/?q=c%2B%2B%20%26%20more"},
      {"/etc/passwd", std::nullopt},
      {"~/x", std::nullopt},
      {"//x", std::nullopt},
      {"localhost", "https://localhost"},
      {"[::1]", "https://[::1]"},
      {"localhost:8080", std::nullopt},
      {"https://localhost:8080", "https://localhost:8080"},
      {"https://user@example.com", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(addressOrSearchURL(c.input, WebSearchEngine::duckDuckGo)), c.expected) << c.input;
  }
}

TEST(WebsiteAddressTest, EnginesBuildTheirResultsPages) {
  // The query is trimmed before it is encoded, and the inner plus becomes %2B because a bare plus
  // in a query is commonly read as a space.
  EXPECT_EQ(text(searchURL(WebSearchEngine::google, " a+b ")), "https://www.google.com/search?q=a%2Bb");
  EXPECT_EQ(text(searchURL(WebSearchEngine::bing, "x")), "https://www.bing.com/search?q=x");
  EXPECT_EQ(text(searchURL(WebSearchEngine::brave, "x y")), "https://search.brave.com/search?q=x%20y");
  EXPECT_EQ(searchURL(WebSearchEngine::google, " \n"), std::nullopt);
  // Each engine must survive the trip to its raw value and back, so a newly listed engine is
  // covered without a new expectation.
  for (WebSearchEngine engine : kAllWebSearchEngines) {
    EXPECT_EQ(webSearchEngineFromRaw(toRaw(engine)), engine);
  }
  // Raw values are matched with their case, so this capitalised spelling finds no engine.
  EXPECT_EQ(webSearchEngineFromRaw("Google"), std::nullopt);
  EXPECT_EQ(displayName(WebSearchEngine::brave), "Brave Search");
}

TEST(WebsiteAddressTest, TargetRules) {
  struct Case {
    std::optional<std::string> url;
    bool mainFrame, popupView, expected;
  };
  // The same address can change its result with the flags: about:blank is refused in an ordinary
  // main frame but accepted in a popup view or a subframe. The about:srcdoc rows pass only outside
  // the main frame, and being a popup view does not help.
  const Case navigation[] = {
      {std::nullopt, false, false, false},
      {"https://example.com", true, false, true},
      {"about:blank", true, false, false},
      {"about:blank", true, true, true},
      {"about:blank", false, false, true},
      {"about:srcdoc", false, false, true},
      {"about:srcdoc", true, true, false},
      {"file:///x", false, false, false},
  };
  for (const Case& c : navigation) {
    EXPECT_EQ(isAllowedNavigationTarget(c.url, c.mainFrame, c.popupView), c.expected) << c.url.value_or("none");
  }
  EXPECT_TRUE(isAllowedPopupTarget("about:blank", true));
  EXPECT_TRUE(isAllowedPopupTarget("https://example.com", true));
  EXPECT_FALSE(isAllowedPopupTarget("https://example.com", false));
  EXPECT_FALSE(isAllowedPopupTarget(std::nullopt, true));
  EXPECT_FALSE(isAllowedPopupTarget("about:srcdoc", true));
}

}  // namespace
}  // namespace wrenloft
