#include "platform/format/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/format/utf8_sequence.h"

namespace wrenloft::platform {

namespace {

// No file of ours nests anywhere near this deep; the cap keeps a pathological value read from
// elsewhere from exhausting the stack.
constexpr int kMaxDepth = 512;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr char kHex[] = "0123456789abcdef";

// Whether an ASCII byte is written as it is.
constexpr bool isPlainAscii(unsigned char c, bool escapeSlashes) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && !(escapeSlashes && c == '/');
}

// The escape of an ASCII unit that is not written as it is, or empty for a control character
// written as \u00XX.
constexpr std::string_view shortEscape(char16_t c) {
  switch (c) {
    case u'"': return "\\\"";
    case u'\\': return "\\\\";
    case u'/': return "\\/";
    case u'\b': return "\\b";
    case u'\f': return "\\f";
    case u'\n': return "\\n";
    case u'\r': return "\\r";
    case u'\t': return "\\t";
    default: return {};
  }
}

void appendEscapedString(std::string& out, std::string_view s, bool escapeSlashes) {
  out.reserve(out.size() + s.size() + 2);
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    // Long texts are mostly plain: copy each plain run at once.
    std::size_t plain = i;
    while (plain < s.size() && isPlainAscii(static_cast<unsigned char>(s[plain]), escapeSlashes)) ++plain;
    if (plain > i) {
      out.append(s.substr(i, plain - i));
      i = plain;
      continue;
    }
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (const std::string_view escape = shortEscape(c); !escape.empty()) {
        out += escape;
      } else {
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
      }
      ++i;
      continue;
    }
    std::size_t consumed = 0;
    std::size_t length = utf8SequenceLength(s, i, &consumed);
    if (length == 0) {
      out += kReplacementCharacter;
      i += consumed;
    } else {
      out.append(s.substr(i, length));
      i += length;
    }
  }
  out.push_back('"');
}

void appendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    throw JsonEncodingError("Cannot encode a non-finite number in JSON");
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// No more than the bytes appendEscapedString writes for `s`, quotes included: a plain byte stays
// one, an escaped ASCII byte takes at most six, and a byte of a longer sequence at most three
// (an invalid part becomes one U+FFFD).
std::size_t escapedStringBound(std::string_view s) {
  std::size_t bound = 2;
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    bound += byte >= 0x80 ? 3 : (byte >= 0x20 && byte != '"' && byte != '\\' && byte != '/') ? 1 : 6;
  }
  return bound;
}

// No more than the bytes the emitter writes for `v` at `depth`, so a document holding a long text
// is written into one buffer instead of one that doubles (and is copied) as it fills.
template <typename Json>
std::size_t emittedBound(const Json& v, int depth) {
  if (depth > kMaxDepth) return 0;  // the emitter refuses it
  const std::size_t line = 1 + static_cast<std::size_t>(depth + 1) * 2;
  switch (v.type()) {
    case nlohmann::json::value_t::string: return escapedStringBound(v.template get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
      std::size_t bound = 2 + line;
      for (const auto& element : v) bound += 1 + line + emittedBound(element, depth + 1);
      return bound;
    }
    case nlohmann::json::value_t::object: {
      std::size_t bound = 2 + line;
      for (auto it = v.begin(); it != v.end(); ++it) {
        bound += 3 + line + escapedStringBound(it.key()) + emittedBound(it.value(), depth + 1);
      }
      return bound;
    }
    default: return 32;  // null, a boolean or a number
  }
}

template <typename Json>
class Emitter {
 public:
  Emitter(const JsonWriteOptions& options, std::string& out) : options_(options), out_(out) {}

  void value(const Json& v, int depth) {
    if (depth > kMaxDepth) throw JsonEncodingError("JSON value nests too deeply to encode");
    switch (v.type()) {
      case nlohmann::json::value_t::null: out_ += "null"; break;
      case nlohmann::json::value_t::boolean: out_ += v.template get<bool>() ? "true" : "false"; break;
      case nlohmann::json::value_t::number_integer:
        appendInteger(out_, v.template get<std::int64_t>());
        break;
      case nlohmann::json::value_t::number_unsigned:
        appendInteger(out_, v.template get<std::uint64_t>());
        break;
      case nlohmann::json::value_t::number_float: appendDouble(out_, v.template get<double>()); break;
      case nlohmann::json::value_t::string:
        appendEscapedString(out_, v.template get_ref<const std::string&>(), options_.escapeSlashes);
        break;
      case nlohmann::json::value_t::array: array(v, depth); break;
      case nlohmann::json::value_t::object: object(v, depth); break;
      case nlohmann::json::value_t::binary:
      case nlohmann::json::value_t::discarded:
        throw JsonEncodingError("Cannot encode a binary or discarded value in JSON");
    }
  }

 private:
  void newline(int depth) {
    if (!options_.pretty) return;
    out_.push_back('\n');
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  void array(const Json& v, int depth) {
    if (v.empty()) {
      out_ += "[]";
      return;
    }
    out_.push_back('[');
    bool first = true;
    for (const auto& element : v) {
      if (!first) out_.push_back(',');
      first = false;
      newline(depth + 1);
      value(element, depth + 1);
    }
    newline(depth);
    out_.push_back(']');
  }

  void object(const Json& v, int depth) {
    if (v.empty()) {
      out_ += "{}";
      return;
    }
    std::vector<std::pair<const std::string*, const Json*>> members;
    members.reserve(v.size());
    for (auto it = v.begin(); it != v.end(); ++it) members.emplace_back(&it.key(), &it.value());
    if (options_.sortKeys) {
      // std::string compares its chars as unsigned, which is UTF-8 byte order.
      std::stable_sort(members.begin(), members.end(),
                       [](const auto& a, const auto& b) { return *a.first < *b.first; });
    }
    out_.push_back('{');
    bool first = true;
    for (const auto& [key, member] : members) {
      if (!first) out_.push_back(',');
      first = false;
      newline(depth + 1);
      appendEscapedString(out_, *key, options_.escapeSlashes);
      out_ += options_.pretty ? ": " : ":";
      value(*member, depth + 1);
    }
    newline(depth);
    out_.push_back('}');
  }

  const JsonWriteOptions& options_;
  std::string& out_;
};

// The bytes each ASCII unit takes in a JSON string: one written as it is, two for a short
// escape, six for \u00XX.
using AsciiWidths = std::array<std::uint8_t, 0x80>;

constexpr AsciiWidths makeAsciiWidths(bool escapeSlashes) {
  AsciiWidths widths{};
  for (unsigned c = 0; c < 0x80; ++c) {
    if (isPlainAscii(static_cast<unsigned char>(c), escapeSlashes)) {
      widths[c] = 1;
    } else {
      widths[c] = shortEscape(static_cast<char16_t>(c)).empty() ? 6 : 2;
    }
  }
  return widths;
}

const AsciiWidths& asciiWidths(bool escapeSlashes) {
  static constexpr AsciiWidths kEscapingSlashes = makeAsciiWidths(true);
  static constexpr AsciiWidths kKeepingSlashes = makeAsciiWidths(false);
  return escapeSlashes ? kEscapingSlashes : kKeepingSlashes;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t jsonStringLength(std::u16string_view text, const JsonWriteOptions& options) {
  const AsciiWidths& widths = asciiWidths(options.escapeSlashes);
  std::size_t length = 2;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      length += widths[c];
    } else if (c < 0x800) {
      length += 2;
    } else if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;  // a lone surrogate becomes U+FFFD, three bytes too
    }
  }
  return length;
}

void appendJsonString(std::string& out, std::u16string_view text, const JsonWriteOptions& options) {
  // The exact length first, so the text is written into one buffer of its size.
  const std::size_t start = out.size();
  out.resize(start + jsonStringLength(text, options));
  char* p = out.data() + start;
  *p++ = '"';
  const AsciiWidths& widths = asciiWidths(options.escapeSlashes);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Prose is mostly plain ASCII: each plain run is copied by a loop of its own.
    while (i < n && text[i] < 0x80 && widths[text[i]] == 1) *p++ = static_cast<char>(text[i++]);
    if (i == n) break;
    const char16_t c = text[i];
    if (c < 0x80) {
      if (const std::string_view escape = shortEscape(c); !escape.empty()) {
        p = std::copy(escape.begin(), escape.end(), p);
      } else {
        p = std::copy_n("\\u00", 4, p);
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
      }
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      const char32_t point = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      *p++ = static_cast<char>(0xF0 | (point >> 18));
      *p++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (point & 0x3F));
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      p = std::copy(kReplacementCharacter.begin(), kReplacementCharacter.end(), p);
    } else {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  *p = '"';
}

void writeJsonStringInPieces(std::u16string_view text, const JsonWriteOptions& options,
                             const std::function<void(std::string_view)>& write, std::size_t sliceUnits) {
  sliceUnits = std::max<std::size_t>(sliceUnits, 2);
  write("\"");
  std::string piece;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + sliceUnits);
    // A pair split here would be written as two replacement characters.
    if (end < text.size() && isHighSurrogate(text[end - 1]) && isLowSurrogate(text[end])) ++end;
    piece.clear();
    appendJsonString(piece, text.substr(at, end - at), options);
    write(std::string_view(piece).substr(1, piece.size() - 2));
    at = end;
  }
  write("\"");
}

std::string JsonWriter::write(const nlohmann::json& value) const {
  std::string out;
  out.reserve(emittedBound(value, 0));
  Emitter<nlohmann::json>(options_, out).value(value, 0);
  return out;
}

std::string JsonWriter::write(const nlohmann::ordered_json& value) const {
  std::string out;
  out.reserve(emittedBound(value, 0));
  Emitter<nlohmann::ordered_json>(options_, out).value(value, 0);
  return out;
}

}  // namespace wrenloft::platform

namespace wrenloft::platform {

nlohmann::json jsonDate(Timestamp time) {
  try {
    return iso8601Text(time);
  } catch (const Error&) {
    throw JsonEncodingError("Cannot encode a date outside the years 0000 to 9999");
  }
}

}  // namespace wrenloft::platform
