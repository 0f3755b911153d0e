/*
 * Splits an absolute URI into components and converts between raw bytes and percent escapes.
 * Parsing finds the scheme first, cuts the fragment and then the query off the end, and reads what
 * is left as an optional authority and a path. Each component is checked against its own character
 * set before the URL is returned. Results are stored as offsets into one owned string, and
 * decoding happens later, on request, so that an escaped delimiter is never mistaken for a real
 * one.
 */
#include "platform/format/url.h"

#include <arpa/inet.h>

#include <algorithm>

namespace wrenloft::platform {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Has no failure value: the caller must have checked `isHexDigit` first, because other characters
// give a meaningless number.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// True when every byte is unreserved, a sub-delimiter, one of `extra`, or part of a complete
// percent escape.
bool consistsOf(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape must be complete within the component being checked, so "%4" at its end fails
      // even if a hex digit follows the next delimiter.
      if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
      i += 2;
    } else if (!isUrlUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool isValidScheme(std::string_view scheme) {
  if (scheme.empty() || !isAlpha(scheme.front())) return false;
  for (char c : scheme) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool isValidIpLiteral(std::string_view inner) {
  if (!inner.empty() && (inner.front() == 'v' || inner.front() == 'V')) {
    // IPvFuture: "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
    const std::size_t dot = inner.find('.');
    // A dot at index 1 would leave no hex digit after the "v", and a dot at the end would leave
    // the address empty. "v1.x" has its dot at 2 and is the shortest form that passes.
    if (dot == std::string_view::npos || dot < 2 || dot + 1 == inner.size()) return false;
    for (std::size_t i = 1; i < dot; ++i) {
      if (!isHexDigit(inner[i])) return false;
    }
    const std::string_view rest = inner.substr(dot + 1);
    for (char c : rest) {
      if (!isUrlUnreserved(c) && !isSubDelim(c) && c != ':') return false;
    }
    return true;
  }
  // inet_pton takes exactly the RFC 4291 text forms that the IPv6address rule describes.
  if (inner.size() > 45) return false;
  // `inet_pton` needs a terminated string, which a view into the middle of a URL is not, hence the
  // copy. The longest IPv6 text, with an embedded IPv4 address, has 45 characters.
  const std::string address(inner);
  in6_addr parsed{};
  return ::inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

bool isUrlUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

std::optional<Url> Url::parse(std::string_view text) {
  Url url;
  // The text is copied before anything is located, and the spans hold offsets rather than
  // pointers, so they stay right when the `Url` is copied or moved.
  url.text_ = std::string(text);
  const std::string_view all = url.text_;

  const std::size_t colon = all.find(':');
  if (colon == std::string_view::npos || !isValidScheme(all.substr(0, colon))) return std::nullopt;
  url.scheme_ = {0, colon, true};

  // The fragment and the query end where the next delimiter of higher rank begins.
  std::size_t end = all.size();
  // The fragment goes first because it may itself contain "?". In "a:b#c?d" the hash is at 3, the
  // search for "?" sees just "a:b", and the result is path "b", fragment "c?d" and no query.
  const std::size_t hash = all.find('#', colon + 1);
  if (hash != std::string_view::npos) {
    url.fragment_ = {hash + 1, all.size() - hash - 1, true};
    if (!consistsOf(all.substr(hash + 1), ":@/?")) return std::nullopt;
    end = hash;
  }
  const std::size_t question = all.substr(0, end).find('?', colon + 1);
  if (question != std::string_view::npos) {
    url.query_ = {question + 1, end - question - 1, true};
    if (!consistsOf(all.substr(question + 1, end - question - 1), ":@/?")) return std::nullopt;
    end = question;
  }

  std::size_t pathStart = colon + 1;
  if (all.substr(colon + 1, end - colon - 1).starts_with("//")) {
    const std::size_t authorityStart = colon + 3;
    std::size_t authorityEnd = all.find('/', authorityStart);
    if (authorityEnd == std::string_view::npos || authorityEnd > end) authorityEnd = end;
    std::size_t hostStart = authorityStart;
    const std::string_view authority = all.substr(authorityStart, authorityEnd - authorityStart);
    // Splits at the first "@". A second one lands in the host part, where no branch accepts it, so
    // the URL is refused.
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
      if (!consistsOf(authority.substr(0, at), ":")) return std::nullopt;
      url.userInfo_ = {authorityStart, at, true};
      hostStart = authorityStart + at + 1;
    }
    const std::string_view hostAndPort = all.substr(hostStart, authorityEnd - hostStart);
    std::size_t hostLength = 0;
    // An IPv6 address contains colons, so the port may be looked for only after the closing
    // bracket.
    if (hostAndPort.starts_with("[")) {
      const std::size_t close = hostAndPort.find(']');
      if (close == std::string_view::npos || !isValidIpLiteral(hostAndPort.substr(1, close - 1))) return std::nullopt;
      hostLength = close + 1;
    } else {
      // `find` gives `npos` when there is no colon, and `min` turns that into the whole length.
      hostLength = std::min(hostAndPort.find(':'), hostAndPort.size());
      // reg-name; an IPv4 address is a reg-name as well.
      if (!consistsOf(hostAndPort.substr(0, hostLength), {})) return std::nullopt;
    }
    url.host_ = {hostStart, hostLength, true};
    const std::string_view rest = hostAndPort.substr(hostLength);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      for (char c : rest.substr(1)) {
        if (!isDigit(c)) return std::nullopt;
      }
      // "h:" yields a port that is present but empty, which differs from "h", where the port is
      // absent.
      url.port_ = {hostStart + hostLength + 1, rest.size() - 1, true};
    }
    pathStart = authorityEnd;
  }
  // The path is present in each parsed URL, though it may be empty. After an authority it is
  // either empty or starts with "/", because the authority stops at the first slash.
  url.path_ = {pathStart, end - pathStart, true};
  const std::string_view path = all.substr(pathStart, end - pathStart);
  if (!consistsOf(path, ":@/")) return std::nullopt;
  // Without an authority a path may not begin with "//" (it would read as one).
  if (!url.host_.present && path.starts_with("//")) return std::nullopt;
  return url;
}

std::optional<std::string> Url::decodedHost() const {
  if (!host_.present) return std::nullopt;
  return percentDecoded(view(host_));
}

std::vector<UrlQueryItem> Url::queryItems() const {
  std::vector<UrlQueryItem> items;
  if (!query_.present) return items;
  std::string_view query = view(query_);
  // Runs once even for an empty query, so "a:b?" gives one item with an empty name and no value.
  // Likewise "x=1&&y" gives three items, the middle one empty.
  for (;;) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    // The first "=" separates name from value and later ones belong to the value: "a=b=c" is name
    // "a", value "b=c". The split precedes decoding, so "%3D" and "%26" stay data.
    const std::size_t equals = piece.find('=');
    UrlQueryItem item;
    item.name = percentDecoded(piece.substr(0, equals)).value_or(std::string(piece.substr(0, equals)));
    if (equals != std::string_view::npos) {
      const std::string_view value = piece.substr(equals + 1);
      item.value = percentDecoded(value).value_or(std::string(value));
    }
    items.push_back(std::move(item));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return items;
}

std::string percentEncoded(std::string_view bytes, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (isUrlUnreserved(c) || keep.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      // Where `char` is signed, a byte such as 0xE9 is negative and would index outside the table.
      // As unsigned it gives 14 and 9, written "%E9".
      const auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return std::nullopt;
    // Each escape is decoded once and its result is not looked at again: "%2F" becomes 2 * 16 + 15
    // = 47, a slash, and "%2541" becomes "%41".
    out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
    i += 2;
  }
  return out;
}

}  // namespace wrenloft::platform
