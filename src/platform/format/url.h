#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// One "name=value" pair of a query, percent-decoded ("+" stays a plus sign). A pair without "="
// has no value.
struct UrlQueryItem {
  std::string name;
  std::optional<std::string> value;

  bool operator==(const UrlQueryItem&) const = default;
};

// An absolute URI read strictly by the RFC 3986 grammar. It keeps the text exactly as given:
// nothing is normalised, lower-cased, decoded or resolved, and every component is a view of
// that text. Text outside the grammar (a space, a non-ASCII byte, a stray "%", a bad IP
// literal, a port with letters) is no URL at all.
class Url {
 public:
  // The URL in `text`, or none when `text` is not an absolute URI (a scheme is required).
  static std::optional<Url> parse(std::string_view text);

  const std::string& text() const { return text_; }

  // As written; compare ASCII case-insensitively.
  std::string_view scheme() const { return view(scheme_); }
  // True when "//" follows the scheme, even with an empty host ("file:///x").
  bool hasAuthority() const { return host_.present; }
  std::optional<std::string_view> userInfo() const { return optionalView(userInfo_); }
  // As written: an IP literal keeps its brackets, percent escapes stay. None without authority.
  std::optional<std::string_view> host() const { return optionalView(host_); }
  // The host with its percent escapes decoded (bytes, not necessarily UTF-8).
  std::optional<std::string> decodedHost() const;
  // The digits after ":" (possibly none at all); none when the authority has no ":".
  std::optional<std::string_view> port() const { return optionalView(port_); }
  std::string_view path() const { return view(path_); }
  std::optional<std::string_view> query() const { return optionalView(query_); }
  std::optional<std::string_view> fragment() const { return optionalView(fragment_); }

  // The query split at "&" into decoded items; empty without a query.
  std::vector<UrlQueryItem> queryItems() const;

  friend bool operator==(const Url& a, const Url& b) { return a.text_ == b.text_; }

 private:
  struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
    bool present = false;
  };

  std::string_view view(Span span) const { return std::string_view(text_).substr(span.start, span.length); }
  std::optional<std::string_view> optionalView(Span span) const {
    if (!span.present) return std::nullopt;
    return view(span);
  }

  std::string text_;
  Span scheme_, userInfo_, host_, port_, path_, query_, fragment_;
};

// ALPHA / DIGIT / "-" / "." / "_" / "~".
bool isUrlUnreserved(char c);

// Every byte that is not unreserved and not in `keep` written as "%XX" (upper-case hex).
std::string percentEncoded(std::string_view bytes, std::string_view keep = {});

// The bytes behind `text`'s "%XX" escapes (either letter case); none when a "%" is not followed
// by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace wrenloft::platform
