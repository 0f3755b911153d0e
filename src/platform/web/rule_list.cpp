/*
 * Decides whether a web request is blocked by a list of content rules, and converts such lists
 * from JSON to rules and to and from a checksummed text form. Plain domains without a page
 * condition go into hash sets, and other rules are tested one by one. The request's host is split
 * into its parent names once, and set lookups and host matchers share that result. The constructor
 * builds the whole list and throws if a regex cannot be compiled; decide only reads it afterwards.
 */
#include "platform/web/rule_list.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/error.h"
#include "platform/crypto/sha256.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// Compared as literal text together with kPatternSuffix, not run as a regex: a filter that means
// the same but is spelt differently is handled as an ordinary regex.
constexpr std::string_view kPatternPrefix = "^https?://([a-z0-9-]+\\.)*";
constexpr std::string_view kPatternSuffix = "\\.?[:/]";
constexpr std::string_view kFormatHeader = "wrenloft-rule-list 1\n";
constexpr std::string_view kFooterTag = "end ";

Error ruleError(const std::string& detail) {
  return Error(ErrorDomain::blocking, 20, "Content rule list rejected: " + detail);
}

bool isHostCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// True for a-z, 0-9 and "-" labels joined by single dots, without a leading or trailing dot.
bool isPlainHost(std::string_view host) {
  if (host.empty()) return false;
  // True until the current label has a character. A dot met while it is true is a leading or
  // doubled one, and true at the end means a trailing dot: "a..b" fails at the second dot, "a." at
  // the return.
  bool labelStart = true;
  for (char c : host) {
    if (c == '.') {
      if (labelStart) return false;
      labelStart = true;
    } else if (isHostCharacter(c)) {
      labelStart = false;
    } else {
      return false;
    }
  }
  return !labelStart;
}

RuleList::Matcher matcherFor(const std::string& filter) {
  if (filter == ".*") return {RuleList::Matcher::Kind::any, {}};
  if (auto domain = domainOfPattern(filter)) return {RuleList::Matcher::Kind::host, std::move(*domain)};
  return {RuleList::Matcher::Kind::regex, filter};
}

// None means the matcher needs no regex; a pattern that needs one compiles or throws. Text that is
// not valid UTF-8 leaves `pattern` empty and is refused with the same message.
std::optional<Regex> compiledRegex(const RuleList::Matcher& matcher) {
  if (matcher.kind != RuleList::Matcher::Kind::regex) return std::nullopt;
  auto pattern = utf8ToUtf16(matcher.text);
  std::optional<Regex> regex;
  // Addresses are matched without regard to case, as content rule lists do by default.
  if (pattern) regex = Regex::tryCompile(*pattern, RegexOptions{.caseInsensitive = true}, "a content rule url-filter");
  if (!regex) throw ruleError("url-filter does not compile");
  return regex;
}

// Compares whole names: the domain "example.com" matches the host "ads.example.com", whose
// suffixes include it, but not "badexample.com".
bool hasSuffix(const std::vector<RuleList::HashedSuffix>& suffixes, std::string_view domain) {
  for (const RuleList::HashedSuffix& suffix : suffixes) {
    if (suffix.text == domain) return true;
  }
  return false;
}

// `suffixes` must come from the same address as `url`, since host matchers read only the former
// and regex matchers only the latter. An address without suffixes, such as one that is not
// http(s), can still match `any` or a regex.
bool matches(const RuleList::Matcher& matcher, const std::optional<Regex>& regex, std::string_view url,
             const std::vector<RuleList::HashedSuffix>& suffixes) {
  switch (matcher.kind) {
    case RuleList::Matcher::Kind::any:
      return true;
    case RuleList::Matcher::Kind::host:
      return hasSuffix(suffixes, matcher.text);
    case RuleList::Matcher::Kind::regex:
      return regex && regex->hasMatch(utf8ToUtf16Lossy(url));
  }
  return false;
}

// The letters are part of the stored format and readMatcher reverses them, so both must change
// together.
char kindLetter(RuleList::Matcher::Kind kind) {
  switch (kind) {
    case RuleList::Matcher::Kind::host: return 'h';
    case RuleList::Matcher::Kind::any: return 'a';
    case RuleList::Matcher::Kind::regex: return 'r';
  }
  return 'a';
}

// Accepts "a" alone, or "h" or "r" followed by a space and at least one character. A domain is
// checked again here, but a regex is not compiled until a RuleList is built from the rules.
std::optional<RuleList::Matcher> readMatcher(std::string_view text) {
  if (text.empty()) return std::nullopt;
  RuleList::Matcher matcher;
  switch (text[0]) {
    case 'a':
      if (text.size() != 1) return std::nullopt;
      return RuleList::Matcher{RuleList::Matcher::Kind::any, {}};
    case 'h':
      matcher.kind = RuleList::Matcher::Kind::host;
      break;
    case 'r':
      matcher.kind = RuleList::Matcher::Kind::regex;
      break;
    default:
      return std::nullopt;
  }
  if (text.size() < 3 || text[1] != ' ') return std::nullopt;
  matcher.text = std::string(text.substr(2));
  if (matcher.kind == RuleList::Matcher::Kind::host && !isPlainHost(matcher.text)) return std::nullopt;
  return matcher;
}

}  // namespace

// Between prefix and suffix, "ads\.example\.com" gives "ads.example.com". An unescaped dot, a
// capital letter or any other escape gives none, and matcherFor then keeps the filter as a regex.
std::optional<std::string> domainOfPattern(std::string_view pattern) {
  if (!pattern.starts_with(kPatternPrefix) || !pattern.ends_with(kPatternSuffix)) return std::nullopt;
  // The length cannot wrap below zero: the prefix ends in "*", which the suffix does not contain,
  // so the two cannot overlap in a pattern that has both.
  std::string_view escaped = pattern.substr(kPatternPrefix.size(),
                                            pattern.size() - kPatternPrefix.size() - kPatternSuffix.size());
  std::string domain;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\\') {
      if (i + 1 >= escaped.size() || escaped[i + 1] != '.') return std::nullopt;
      domain += '.';
      ++i;
    } else if (isHostCharacter(c)) {
      domain += c;
    } else {
      return std::nullopt;
    }
  }
  if (!isPlainHost(domain)) return std::nullopt;
  return domain;
}

std::vector<std::string_view> hostSuffixes(std::string_view url, std::string& buffer) {
  std::vector<std::string_view> suffixes;
  std::size_t start = 0;
  auto hasSchemePrefix = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  if (hasSchemePrefix("https://")) {
    start = 8;
  } else if (hasSchemePrefix("http://")) {
    start = 7;
  } else {
    return suffixes;
  }
  const std::size_t end = url.find_first_of(":/", start);
  if (end == std::string_view::npos) return suffixes;
  buffer.assign(url.substr(start, end - start));
  for (char& c : buffer) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!buffer.empty() && buffer.back() == '.') buffer.pop_back();
  if (!isPlainHost(buffer)) return suffixes;
  std::string_view host = buffer;
  while (true) {
    suffixes.push_back(host);
    const std::size_t dot = host.find('.');
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return suffixes;
}

// Sorts each rule into one of four containers, while rules_ keeps the full list in its given order
// for serialized. A host rule with top-level pages cannot go into a set, because a set has no
// place for the condition.
RuleList::RuleList(std::string identifier, std::vector<Rule> rules)
    : identifier_(std::move(identifier)), rules_(std::move(rules)) {
  for (const Rule& rule : rules_) {
    if (rule.url.kind == Matcher::Kind::host && rule.topUrls.empty()) {
      (rule.isBlock ? blockedHosts_ : exceptedHosts_).insert(rule.url.text);
      continue;
    }
    // topRegexes gets one entry per top URL, empty for those that are not regexes, so that
    // matchesAny can use the same index for both.
    Compiled compiled{rule, compiledRegex(rule.url), {}};
    for (const Matcher& top : rule.topUrls) compiled.topRegexes.push_back(compiledRegex(top));
    (rule.isBlock ? otherBlocks_ : otherExceptions_).push_back(std::move(compiled));
  }
}

std::vector<RuleList::HashedSuffix> RuleList::hashedHostSuffixes(std::string_view url, std::string& buffer) {
  std::vector<HashedSuffix> hashed;
  for (std::string_view suffix : hostSuffixes(url, buffer)) hashed.push_back({suffix, StringHash{}(suffix)});
  return hashed;
}

// Returns at the first rule whose address matches and whose page condition, if it has one, is met
// by at least one entry.
bool RuleList::matchesAny(const std::vector<Compiled>& rules, std::string_view url, std::string_view topUrl,
                          const std::vector<HashedSuffix>& suffixes) const {
  if (rules.empty()) return false;
  std::string topBuffer;
  // Filled only when a matching rule has a page condition, then reused for later rules. topBuffer
  // stands outside the loop because these suffixes point into it.
  std::optional<std::vector<HashedSuffix>> topSuffixes;
  for (const Compiled& compiled : rules) {
    if (!matches(compiled.rule.url, compiled.urlRegex, url, suffixes)) continue;
    if (compiled.rule.topUrls.empty()) return true;
    if (!topSuffixes) topSuffixes = hashedHostSuffixes(topUrl, topBuffer);
    for (std::size_t i = 0; i < compiled.rule.topUrls.size(); ++i) {
      if (matches(compiled.rule.topUrls[i], compiled.topRegexes[i], topUrl, *topSuffixes)) return true;
    }
  }
  return false;
}

RuleDecision RuleList::decide(std::string_view url, std::string_view topUrl) const {
  std::string buffer;
  return decide(url, topUrl, hashedHostSuffixes(url, buffer));
}

RuleDecision RuleList::decide(std::string_view url, std::string_view topUrl,
                              const std::vector<HashedSuffix>& suffixes) const {
  bool blocked = false;
  for (const HashedSuffix& suffix : suffixes) {
    if (blockedHosts_.find(suffix) != blockedHosts_.end()) {
      blocked = true;
      break;
    }
  }
  if (!blocked) blocked = matchesAny(otherBlocks_, url, topUrl, suffixes);
  if (!blocked) return RuleDecision::none;
  for (const HashedSuffix& suffix : suffixes) {
    if (exceptedHosts_.find(suffix) != exceptedHosts_.end()) return RuleDecision::none;
  }
  if (matchesAny(otherExceptions_, url, topUrl, suffixes)) return RuleDecision::none;
  return RuleDecision::block;
}

std::vector<RuleList::Rule> RuleList::parseRules(std::string_view json) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
  // array and so fails the next check.
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_array()) throw ruleError("not a rule array");
  std::vector<Rule> rules;
  rules.reserve(parsed.size());
  auto plainText = [](const nlohmann::json& value) {
    if (!value.is_string()) throw ruleError("a pattern is not text");
    std::string text = value.get<std::string>();
    // The stored form has one matcher per line, so a line break inside a pattern would split it
    // into two lines when read back.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) throw ruleError("an empty or multi-line pattern");
    return text;
  };
  for (const nlohmann::json& entry : parsed) {
    // The const operator[] below requires the key to exist, so contains has to be asked first.
    if (!entry.is_object() || !entry.contains("trigger") || !entry.contains("action")) throw ruleError("a rule without trigger or action");
    const nlohmann::json& trigger = entry["trigger"];
    const nlohmann::json& action = entry["action"];
    if (!trigger.is_object() || !action.is_object() || !trigger.contains("url-filter") || !action.contains("type")) {
      throw ruleError("a rule without url-filter or type");
    }
    Rule rule;
    const nlohmann::json& type = action["type"];
    if (type == "block") {
      rule.isBlock = true;
    } else if (type == "ignore-previous-rules") {
      rule.isBlock = false;
    } else {
      throw ruleError("an unsupported action");
    }
    rule.url = matcherFor(plainText(trigger["url-filter"]));
    if (trigger.contains("if-top-url")) {
      const nlohmann::json& tops = trigger["if-top-url"];
      // An empty list is refused because a rule with empty topUrls applies on every page, the
      // opposite of a condition that nothing meets.
      if (!tops.is_array() || tops.empty()) throw ruleError("if-top-url is not a list");
      for (const nlohmann::json& top : tops) rule.topUrls.push_back(matcherFor(plainText(top)));
    }
    rules.push_back(std::move(rule));
  }
  // Compiling every regex now refuses a bad list before anything is written.
  RuleList check("", rules);
  return rules;
}

// A block of example.com on pages of example.org is written as "b h example.com" and "t h
// example.org", each on its own line, and the footer starts with "end 1 ". The hash covers only
// the body; header and count are checked separately by deserialize.
std::string RuleList::serialized() const {
  std::string body;
  for (const Rule& rule : rules_) {
    body += rule.isBlock ? "b " : "e ";
    body += kindLetter(rule.url.kind);
    if (rule.url.kind != Matcher::Kind::any) (body += ' ') += rule.url.text;
    body += '\n';
    for (const Matcher& top : rule.topUrls) {
      body += "t ";
      body += kindLetter(top.kind);
      if (top.kind != Matcher::Kind::any) (body += ' ') += top.text;
      body += '\n';
    }
  }
  std::string text(kFormatHeader);
  text += body;
  text += kFooterTag;
  text += std::to_string(rules_.size());
  text += ' ';
  text += sha256Hex(body);
  text += '\n';
  return text;
}

std::optional<std::vector<RuleList::Rule>> RuleList::deserialize(std::string_view bytes) {
  if (!bytes.starts_with(kFormatHeader) || bytes.empty() || bytes.back() != '\n') return std::nullopt;
  // Searched from the end because a pattern may itself contain "end ". The tag must also start a
  // line, or directly follow the header when there are no rules.
  const std::size_t footer = bytes.rfind(kFooterTag);
  if (footer == std::string_view::npos || footer < kFormatHeader.size() ||
      (footer != kFormatHeader.size() && bytes[footer - 1] != '\n')) {
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(kFormatHeader.size(), footer - kFormatHeader.size());
  std::string_view tail = bytes.substr(footer + kFooterTag.size());
  tail.remove_suffix(1);
  const std::size_t space = tail.find(' ');
  if (space == std::string_view::npos || tail.substr(space + 1) != sha256Hex(body)) return std::nullopt;
  std::size_t count = 0;
  // The whole text before the space must be a number: an empty count, a stray character or a value
  // too large for size_t gives none.
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + space, count);
  if (error != std::errc() || end != tail.data() + space) return std::nullopt;

  // Every rule takes a line of at least four bytes: a count past that is damage, not a reason
  // to reserve memory for it.
  if (count > body.size() / 4) return std::nullopt;
  std::vector<Rule> rules;
  rules.reserve(count);
  std::size_t position = 0;
  while (position < body.size()) {
    const std::size_t newline = body.find('\n', position);
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view line = body.substr(position, newline - position);
    position = newline + 1;
    if (line.size() < 3 || line[1] != ' ') return std::nullopt;
    auto matcher = readMatcher(line.substr(2));
    if (!matcher) return std::nullopt;
    if (line[0] == 't') {
      // A "t" line belongs to the last "b" or "e" line before it, so one that comes first has no
      // rule to join.
      if (rules.empty()) return std::nullopt;
      rules.back().topUrls.push_back(std::move(*matcher));
    } else if (line[0] == 'b' || line[0] == 'e') {
      rules.push_back(Rule{line[0] == 'b', std::move(*matcher), {}});
    } else {
      return std::nullopt;
    }
  }
  if (rules.size() != count) return std::nullopt;
  return rules;
}

}  // namespace wrenloft::platform
