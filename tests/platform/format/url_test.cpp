/*
 * Exercises Url::parse, which splits a URI into components without changing their spelling, and
 * the percent-coding helpers beside it. Parsing either yields a Url or an empty optional, so the
 * refusal test needs nothing but the optional's state. Decoding is a separate step: the component
 * accessors return raw text, while decodedHost and queryItems resolve escapes.
 */
#include "platform/format/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wrenloft::platform {
namespace {

using Part = std::optional<std::string>;

// Copies a view into an owning string so it can be compared with the table. An absent component
// stays nullopt, distinct from one that is present but empty.
Part part(std::optional<std::string_view> view) {
  if (!view) return std::nullopt;
  return std::string(*view);
}

TEST(Url, SplitsAbsoluteUrisIntoTheirComponentsAsWritten) {
  struct Case {
    std::string text;
    std::string scheme;
    Part userInfo, host, port;
    std::string path;
    Part query, fragment;
  };
  const Case cases[] = {
      {"https://Shop.EXAMPLE/", "https", {}, "Shop.EXAMPLE", {}, "/", {}, {}},
      {"HTTP://u:p@host:8080/a/b?x=1&y#frag", "HTTP", "u:p", "host", "8080", "/a/b", "x=1&y", "frag"},
      {"file:///tmp/My%20Folder/", "file", {}, "", {}, "/tmp/My%20Folder/", {}, {}},
      {"https://[::1]:443", "https", {}, "[::1]", "443", "", {}, {}},
      {"https://[v7.fe:80]/", "https", {}, "[v7.fe:80]", {}, "/", {}, {}},
      {"https://host:/", "https", {}, "host", "", "/", {}, {}},  // an empty port is allowed
      {"mailto:someone@example.org", "mailto", {}, {}, {}, "someone@example.org", {}, {}},
      {"https://127.0.0.1", "https", {}, "127.0.0.1", {}, "", {}, {}},
      {"urn:a?b#c?d", "urn", {}, {}, {}, "a", "b", "c?d"},
  };
  for (const Case& c : cases) {
    const std::optional<Url> url = Url::parse(c.text);
    // Must be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->text(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
    EXPECT_EQ(part(url->userInfo()), c.userInfo) << c.text;
    EXPECT_EQ(part(url->host()), c.host) << c.text;
    EXPECT_EQ(part(url->port()), c.port) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
    EXPECT_EQ(part(url->query()), c.query) << c.text;
    EXPECT_EQ(part(url->fragment()), c.fragment) << c.text;
  }
}

TEST(Url, RefusesTextOutsideTheGrammar) {
  const std::string refused[] = {
      "",
      "example.com",              // no scheme
      "1http://x",                // scheme must begin with a letter
      "https://exa mple.com",     // space
      "https://bücher.example",   // non-ASCII stays refused, never converted
      "https://host:80a/",        // port with a letter
      "https://a%2/",             // incomplete escape
      "https://a%zz/",
      "https://[::1/",            // unclosed literal
      "https://[1.2.3.4]/",       // not an IPv6 form
      "https://[::1]x/",
      "https://a@b@c/",           // "@" inside the host
      "https://a/b c",
      "https://a/?q=<x>",
      "https://a/#frag#more",
      "https://a\\b/",
      "sch:/a|b",
  };
  for (const std::string& text : refused) EXPECT_FALSE(Url::parse(text)) << text;
}

TEST(Url, DecodesHostsAndQueryItemsAndEncodesBytes) {
  EXPECT_EQ(Url::parse("https://a%2Eb%2ec/")->decodedHost(), "a.b.c");
  EXPECT_EQ(Url::parse("mailto:x")->decodedHost(), std::nullopt);
  // Items split at "&", then at "=". "c" without "=" has no value, "=v" has an empty name, and "+"
  // stays a plus because only percent escapes are decoded.
  EXPECT_EQ(Url::parse("https://h/?a=1&b=%20x+y&c&=v")->queryItems(),
            (std::vector<UrlQueryItem>{{"a", "1"}, {"b", " x+y"}, {"c", std::nullopt}, {"", "v"}}));
  EXPECT_TRUE(Url::parse("https://h/")->queryItems().empty());

  // The second argument names extra characters to leave as they are; without it, as in the next
  // call, "/" becomes %2F.
  EXPECT_EQ(percentEncoded("/tmp/My Folder/é~", "/"), "/tmp/My%20Folder/%C3%A9~");
  EXPECT_EQ(percentEncoded("a/b"), "a%2Fb");
  EXPECT_EQ(percentDecoded("%C3%a9%20"), "\xC3\xA9 ");
  EXPECT_EQ(percentDecoded("%2"), std::nullopt);
  EXPECT_EQ(percentDecoded("%g0"), std::nullopt);
  // The explicit length keeps the leading NUL. The percent sign must be escaped itself, or
  // decoding would take it for a broken escape.
  EXPECT_EQ(percentDecoded(percentEncoded(std::string("\0\xFF%", 3))), std::string("\0\xFF%", 3));
}

}  // namespace
}  // namespace wrenloft::platform
