#include "platform/format/json_string_member.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/large_buffer.h"

namespace wrenloft::platform {
namespace {

// Deeper than any file read through here; past it the scan gives up rather than recurse on.
constexpr int kMaxScanDepth = 64;

// A loose structural scan: strings are delimited exactly (escapes honoured), numbers and
// literals are skipped as runs of their characters, and everything else is left to the parser
// that reads the text afterwards. It never accepts a structure the parser would read otherwise.
class MemberScanner {
 public:
  MemberScanner(std::string_view text, std::initializer_list<std::string_view> path)
      : text_(text), path_(path.begin(), path.end()) {}

  std::optional<JsonTokenSpan> find() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    skipSpace();
    if (!objectOnPath(0, 1)) return std::nullopt;
    skipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return found_;
  }

 private:
  bool more() const { return at_ < text_.size(); }
  char peek() const { return text_[at_]; }

  void skipSpace() {
    while (more() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) ++at_;
  }

  // A string token from the opening quote; `escaped` tells whether it holds a backslash.
  bool string(bool* escaped = nullptr) {
    if (!more() || peek() != '"') return false;
    const std::size_t open = at_;
    std::size_t from = open + 1;
    for (;;) {
      const void* quote = std::memchr(text_.data() + from, '"', text_.size() - from);
      if (!quote) return false;
      const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(quote) - text_.data());
      std::size_t backslashes = 0;
      while (close - backslashes > open + 1 && text_[close - backslashes - 1] == '\\') ++backslashes;
      if (backslashes % 2 == 0) {
        if (escaped) *escaped = std::memchr(text_.data() + open + 1, '\\', close - open - 1) != nullptr;
        at_ = close + 1;
        return true;
      }
      from = close + 1;
    }
  }

  bool value(int depth) {
    if (!more()) return false;
    switch (peek()) {
      case '"': return string();
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      default: break;
    }
    const std::size_t start = at_;
    while (more()) {
      const char c = peek();
      const bool literal = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' ||
                           c == 'E';
      if (!literal) break;
      ++at_;
    }
    return at_ > start;
  }

  // Members separated by commas between `open` and `close`; `member` reads one member.
  template <typename Member>
  bool sequence(char open, char close, int depth, Member&& member) {
    if (depth > kMaxScanDepth || !more() || peek() != open) return false;
    ++at_;
    skipSpace();
    if (more() && peek() == close) {
      ++at_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (!member()) return false;
      skipSpace();
      if (!more()) return false;
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() != close) return false;
      ++at_;
      return true;
    }
  }

  bool array(int depth) {
    return sequence('[', ']', depth, [&] { return value(depth); });
  }

  bool object(int depth) {
    return sequence('{', '}', depth, [&] {
      if (!string()) return false;
      skipSpace();
      if (!more() || peek() != ':') return false;
      ++at_;
      skipSpace();
      return value(depth);
    });
  }

  // An object on the path: its names are checked for repeats and escapes, and the member named
  // next on the path is followed (`step` is its index in the path).
  bool objectOnPath(std::size_t step, int depth) {
    std::vector<std::string_view> names;
    return sequence('{', '}', depth, [&] {
      const std::size_t nameStart = at_;
      bool escaped = false;
      if (!string(&escaped) || escaped) return false;
      const std::string_view name = text_.substr(nameStart + 1, at_ - nameStart - 2);
      for (const std::string_view seen : names) {
        if (seen == name) return false;
      }
      names.push_back(name);
      skipSpace();
      if (!more() || peek() != ':') return false;
      ++at_;
      skipSpace();
      if (name != path_[step]) return value(depth);
      if (step + 1 < path_.size()) return more() && peek() == '{' && objectOnPath(step + 1, depth + 1);
      const std::size_t valueStart = at_;
      if (!more() || peek() != '"' || !string()) return false;
      found_ = JsonTokenSpan{valueStart, at_ - valueStart};
      return true;
    });
  }

  std::string_view text_;
  std::vector<std::string_view> path_;
  std::size_t at_ = 0;
  std::optional<JsonTokenSpan> found_;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at `p` (which must have four bytes), or -1.
std::int32_t hexUnit(const unsigned char* p) {
  std::int32_t unit = 0;
  for (int k = 0; k < 4; ++k) {
    const int digit = hexDigit(static_cast<char>(p[k]));
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

}  // namespace

std::optional<JsonTokenSpan> findJsonStringMember(std::string_view text, std::initializer_list<std::string_view> path) {
  if (path.size() == 0) return std::nullopt;
  return MemberScanner(text, path).find();
}

std::optional<std::u16string> decodeJsonStringToUtf16(std::string_view token) {
  if (token.size() < 2 || token.front() != '"' || token.back() != '"') return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(token.data()) + 1;
  const auto* const end = reinterpret_cast<const unsigned char*>(token.data()) + token.size() - 1;
  // Every unit comes from at least one byte, so the text fits in as many units as bytes.
  std::u16string out;
  reserveLargeText(out, static_cast<std::size_t>(end - p));
  out.resize(static_cast<std::size_t>(end - p));
  char16_t* o = out.data();
  while (p < end) {
    const unsigned char byte = *p;
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      *o++ = byte;
      ++p;
      continue;
    }
    if (byte < 0x20 || byte == '"') return std::nullopt;
    if (byte == '\\') {
      if (end - p < 2) return std::nullopt;
      switch (p[1]) {
        case '"': *o++ = u'"'; break;
        case '\\': *o++ = u'\\'; break;
        case '/': *o++ = u'/'; break;
        case 'b': *o++ = u'\b'; break;
        case 'f': *o++ = u'\f'; break;
        case 'n': *o++ = u'\n'; break;
        case 'r': *o++ = u'\r'; break;
        case 't': *o++ = u'\t'; break;
        case 'u': {
          if (end - p < 6) return std::nullopt;
          const std::int32_t unit = hexUnit(p + 2);
          if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return std::nullopt;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A lead surrogate must be followed by an escaped trail surrogate.
            if (end - p < 12 || p[6] != '\\' || p[7] != 'u') return std::nullopt;
            const std::int32_t trail = hexUnit(p + 8);
            if (trail < 0xDC00 || trail > 0xDFFF) return std::nullopt;
            *o++ = static_cast<char16_t>(unit);
            *o++ = static_cast<char16_t>(trail);
            p += 12;
            continue;
          }
          *o++ = static_cast<char16_t>(unit);
          p += 6;
          continue;
        }
        default: return std::nullopt;
      }
      p += 2;
      continue;
    }
    // A multi-byte sequence, well formed in the strict sense (no overlong form, no encoded
    // surrogate, nothing past U+10FFFF).
    const std::ptrdiff_t left = end - p;
    if (byte >= 0xC2 && byte <= 0xDF) {
      if (left < 2 || !isContinuation(p[1])) return std::nullopt;
      *o++ = static_cast<char16_t>(((byte & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      const unsigned char low = byte == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = byte == 0xED ? 0x9F : 0xBF;
      if (left < 3 || !isContinuation(p[1], low, high) || !isContinuation(p[2])) return std::nullopt;
      *o++ = static_cast<char16_t>(((byte & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      const unsigned char low = byte == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = byte == 0xF4 ? 0x8F : 0xBF;
      if (left < 4 || !isContinuation(p[1], low, high) || !isContinuation(p[2]) || !isContinuation(p[3])) {
        return std::nullopt;
      }
      const char32_t code = (static_cast<char32_t>(byte & 0x07) << 18) | (static_cast<char32_t>(p[1] & 0x3F) << 12) |
                            (static_cast<char32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      *o++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
      p += 4;
    } else {
      return std::nullopt;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace wrenloft::platform
