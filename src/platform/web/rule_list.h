#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/unicode/regex.h"

namespace wrenloft::platform {

// What one rule list says about a request.
enum class RuleDecision { none, block };

// One compiled content rule list: decides, on the thread that asks, whether a request is blocked.
// Rules whose url-filter is the domain pattern "^https?://([a-z0-9-]+\.)*<domain>\.?[:/]" become
// host-suffix sets; any other url-filter is an ICU regex. Within a list an exception
// ("ignore-previous-rules") that matches, with its if-top-url when it has one, overrides every
// block of that list.
class RuleList {
 public:
  // How a url-filter or an if-top-url entry matches an address.
  struct Matcher {
    enum class Kind { host, any, regex };
    Kind kind = Kind::any;
    std::string text;  // the domain for `host`, the pattern for `regex`
    bool operator==(const Matcher& other) const { return kind == other.kind && text == other.text; }
  };
  // One rule as compiled: a block or an exception, its address matcher and, when it only applies on
  // some top-level pages, their matchers.
  struct Rule {
    bool isBlock = true;
    Matcher url;
    std::vector<Matcher> topUrls;
    bool operator==(const Rule&) const = default;
  };

  RuleList(std::string identifier, std::vector<Rule> rules);

  const std::string& identifier() const { return identifier_; }
  const std::vector<Rule>& rules() const { return rules_; }

  // `url` is the request's address, `topUrl` the address of the top-level page it is made for.
  RuleDecision decide(std::string_view url, std::string_view topUrl) const;

  // Parses a content-rule-list JSON text into rules. Throws platform::Error for text that is not a
  // rule array, an unknown action, a missing url-filter or a pattern ICU cannot compile.
  static std::vector<Rule> parseRules(std::string_view json);

  // The compact form written to disk, and back. A text that does not read back whole (truncated,
  // edited, another format) gives none.
  std::string serialized() const;
  static std::optional<std::vector<Rule>> deserialize(std::string_view bytes);

 private:
  struct Compiled {
    Rule rule;
    std::optional<Regex> urlRegex;
    std::vector<std::optional<Regex>> topRegexes;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  using HostSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

  bool matchesAny(const std::vector<Compiled>& rules, std::string_view url, std::string_view topUrl,
                  const std::vector<std::string_view>& suffixes) const;

  std::string identifier_;
  std::vector<Rule> rules_;
  HostSet blockedHosts_;    // unconditional host blocks
  HostSet exceptedHosts_;   // unconditional host exceptions
  std::vector<Compiled> otherBlocks_;
  std::vector<Compiled> otherExceptions_;
};

// The host-suffix candidates of `url` as the domain pattern reads it: the text between "http://" or
// "https://" and the first ":" or "/", lower-cased ASCII, without one trailing dot, then each of its
// parent names. Empty when the address is not http(s), has no ":" or "/" after the host, or the host
// has a character other than a-z, 0-9, "-" and "." or an empty label. `buffer` holds the text.
std::vector<std::string_view> hostSuffixes(std::string_view url, std::string& buffer);

// The domain of a url-filter written as the domain pattern, or none for any other pattern.
std::optional<std::string> domainOfPattern(std::string_view pattern);

}  // namespace wrenloft::platform
