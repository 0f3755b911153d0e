/*
 * Turns typed or requested text into a web address, a search address or a refusal.
 * addressOrSearchURL sorts the trimmed text and hands it to either searchURL or
 * normalizedWebsiteAddress; the navigation and popup checks build on normalizedWebsiteAddress too,
 * adding a few about: pages. Whitespace is recognised by decoded code point, so trimming and the
 * inner whitespace test also work beyond ASCII. No state is kept between calls.
 */
#include "web/browser/website_address.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/unicode/char_class.h"

namespace wrenloft {
namespace {

using platform::Url;

struct EngineInfo {
  std::string_view raw;
  std::string_view name;
  std::string_view page;  // scheme, host and path of the results page
};

// Must stay in the order of WebSearchEngine's values: info() indexes this table with the enum cast
// to a number.
constexpr std::array<EngineInfo, 4> kEngines = {{
    {"google", "Google", "https://www.google.com/search"},
    {"bing", "Bing", "https://www.bing.com/search"},
    {"duckDuckGo", "DuckDuckGo", "https://duckduckgo.com/"},
    {"brave", "Brave Search", "https://search.brave.com/search"},
}};

constexpr std::array<std::string_view, 13> kSearchOperators = {
    "site", "intitle", "allintitle", "inurl", "allinurl", "intext", "allintext",
    "filetype", "ext", "related", "cache", "before", "after"};

const EngineInfo& info(WebSearchEngine engine) { return kEngines[static_cast<std::size_t>(engine)]; }

// Decodes the UTF-8 sequence at `text[i]`; a malformed byte reads as itself (never whitespace).
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = static_cast<unsigned char>(text[i]);
  // The leading bits give the sequence length; 0 marks a stray continuation byte or another byte
  // that can't start a sequence.
  std::size_t count = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (count == 0 || i + count > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  // Keeps only the lead byte's payload bits. For E3 80 80 the count is 3, the mask 0x0F and c
  // starts as 3; two shifts by 6 make it 0x3000, the ideographic space.
  char32_t c = count == 1 ? byte : byte & (0x7F >> count);
  for (std::size_t k = 1; k < count; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the scan resumes at the byte that broke the sequence.
      length = 1;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  length = count;
  return c;
}

bool containsWhitespace(std::string_view text) {
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    if (platform::isWhitespaceOrNewline(codePointAt(text, i, length))) return true;
  }
  return false;
}

// "^[A-Za-z][A-Za-z0-9+.-]*:"
bool startsWithScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ':') return true;
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
  }
  return false;
}

std::string lowercased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string_view toRaw(WebSearchEngine engine) { return info(engine).raw; }

std::optional<WebSearchEngine> webSearchEngineFromRaw(std::string_view raw) {
  for (WebSearchEngine engine : kAllWebSearchEngines) {
    if (info(engine).raw == raw) return engine;
  }
  return std::nullopt;
}

std::string_view displayName(WebSearchEngine engine) { return info(engine).name; }

std::string_view trimmedWebText(std::string_view text) {
  std::size_t start = 0, length = 0;
  while (start < text.size() && platform::isWhitespaceOrNewline(codePointAt(text, start, length))) start += length;
  // Scans forward because sequences are decoded from their lead byte; end moves past each
  // non-blank character. For " a b " start is 1 and end goes to 2, then 4, giving "a b". The
  // result is a view into the caller's text, empty if all of it is blank.
  std::size_t end = start;
  for (std::size_t i = start; i < text.size(); i += length) {
    if (!platform::isWhitespaceOrNewline(codePointAt(text, i, length))) end = i + length;
  }
  return text.substr(start, end - start);
}

std::optional<Url> searchURL(WebSearchEngine engine, std::string_view query) {
  const std::string_view trimmed = trimmedWebText(query);
  if (trimmed.empty()) return std::nullopt;
  // As a query value is encoded: "&", "=", "#" and "+" escaped, the other delimiters kept; a plus
  // sign is then written %2B so that no engine reads it as a space.
  std::string encoded = platform::percentEncoded(trimmed, "!$'()*,;:@/?");
  return Url::parse(std::string(info(engine).page) + "?q=" + encoded);
}

std::optional<Url> normalizedWebsiteAddress(std::string_view text) {
  const std::string_view trimmed = trimmedWebText(text);
  if (trimmed.empty() || trimmed.starts_with("//")) return std::nullopt;
  if (containsWhitespace(trimmed)) return std::nullopt;
  std::string candidate = startsWithScheme(trimmed) ? std::string(trimmed) : "https://" + std::string(trimmed);
  std::optional<Url> url = Url::parse(candidate);
  if (!url) return std::nullopt;
  const std::string scheme = lowercased(url->scheme());
  if (scheme != "http" && scheme != "https") return std::nullopt;
  if (!url->host() || url->host()->empty()) return std::nullopt;
  if (url->userInfo()) return std::nullopt;
  return url;
}

bool isAllowedNavigationTarget(const std::optional<std::string>& url, bool isMainFrame, bool isPopupView) {
  if (!url) return false;
  if (normalizedWebsiteAddress(*url)) return true;
  // A main frame may be blank only in a popup view, while about:srcdoc, the address of inline
  // frame content, is left to subframes.
  if (*url == "about:blank") return !isMainFrame || isPopupView;
  if (*url == "about:srcdoc") return !isMainFrame;
  return false;
}

bool isAllowedPopupTarget(const std::optional<std::string>& url, bool requestAccepted) {
  if (!requestAccepted || !url) return false;
  if (*url == "about:blank") return true;
  return normalizedWebsiteAddress(*url).has_value();
}

std::optional<Url> addressOrSearchURL(std::string_view text, WebSearchEngine engine) {
  const std::string_view trimmed = trimmedWebText(text);
  if (trimmed.empty() || trimmed.front() == '/' || trimmed.front() == '~') return std::nullopt;
  if (startsWithScheme(trimmed)) {
    // startsWithScheme has found a colon, so the cut is well defined. "site:example.com cats"
    // yields "site" and is searched whole, operator included; "mailto:someone" goes on to the
    // address check and gives none.
    const std::string word = lowercased(trimmed.substr(0, trimmed.find(':')));
    if (std::find(kSearchOperators.begin(), kSearchOperators.end(), word) != kSearchOperators.end()) {
      return searchURL(engine, trimmed);
    }
    return normalizedWebsiteAddress(trimmed);
  }
  // Tested before the dot, so "what is example.com" is a search and not a failed address.
  if (containsWhitespace(trimmed)) return searchURL(engine, trimmed);
  // A leading bracket marks an IPv6 literal such as "[::1]". A lone word like "cats" meets none of
  // these tests and is searched.
  if (trimmed.find('.') != std::string_view::npos || trimmed == "localhost" || trimmed.front() == '[') {
    return normalizedWebsiteAddress(trimmed);
  }
  return searchURL(engine, trimmed);
}

}  // namespace wrenloft
