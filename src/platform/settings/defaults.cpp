/*
 * Typed reads and writes on top of a key-value store of JSON values. A read fetches the value
 * through the backend's object(), then either converts it (bool, integer, double) or accepts only
 * the matching type (string, string array, bytes). The setters wrap their argument as JSON and
 * pass it to the backend's setObject(), whose result they return. refusalReason() walks a value to
 * tell whether it can be stored and read back.
 */
#include "platform/settings/defaults.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "platform/format/json_reader.h"
#include "platform/unicode/utf.h"
#include "platform/settings/base64.h"

namespace wrenloft::platform {

namespace defaults_conversion {

namespace {

// Only `text` is folded to lower case, so `lowerWord` must already be lower case.
bool equalsAsciiCaseInsensitive(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// A filter on characters, not on grammar: it keeps out the blanks, hex, "inf" and "nan" that
// strtod would accept. Something like "1-2" passes here and is rejected by parseNumber, because
// strtod stops before its end.
bool isNumericText(std::string_view text) {
  if (text.empty()) return false;
  bool sawDigit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return sawDigit;
}

// The number a numeric string stands for, when it is one and parses completely.
std::optional<double> parseNumber(std::string_view text) {
  if (!isNumericText(text)) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  // An overflowing number such as "1e999" becomes infinity in strtod and counts as no number.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The range checks must come before the cast, since converting an out-of-range double to an
// integer is undefined behaviour.
std::int64_t clampToInteger(double value) {
  if (!std::isfinite(value)) return 0;
  // 2^63 is exactly representable; anything at or past it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(value));
}

}  // namespace

bool toBool(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    // Other numeric strings are false, unlike numbers: the string "2" gives false, the number 2
    // true.
    const auto& text = value.get_ref<const std::string&>();
    return equalsAsciiCaseInsensitive(text, "yes") || equalsAsciiCaseInsensitive(text, "true") || text == "1";
  }
  return false;
}

std::int64_t toInteger(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // is_number_integer() also holds for unsigned values, which need the clamp below: read as int64,
  // one above the maximum would turn negative.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto unsignedValue = value.get<std::uint64_t>();
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return unsignedValue > kMax ? std::numeric_limits<std::int64_t>::max()
                                : static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_float()) return clampToInteger(value.get<double>());
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // Whole numbers parse exactly, so large ones do not pass through a double.
    std::int64_t exact = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') ++begin;
    auto [stop, error] = std::from_chars(begin, end, exact);
    // Text that is not wholly an int64 falls through to the double: "12.9" stops at the point and
    // ends as 12, and "9223372036854775808" is out of range and ends clamped to the int64 maximum.
    if (error == std::errc() && stop == end && begin != end) return exact;
    if (auto number = parseNumber(text)) return clampToInteger(*number);
  }
  return 0;
}

double toDouble(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // Integers beyond 2^53 may be rounded here.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return parseNumber(value.get_ref<const std::string&>()).value_or(0);
  return 0;
}

std::string refusalReason(const nlohmann::json& value) {
  // A loop, not recursion: a value from outside must not be able to exhaust the stack.
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    // Copied out rather than bound by reference, because pop_back() destroys the entry. The
    // pointers lead into `value`, which stays unchanged during the walk.
    const auto [item, depth] = pending.back();
    pending.pop_back();
    if (item->is_number_float() && !std::isfinite(item->get<double>())) return "a non-finite number cannot be stored";
    if (item->is_string() && !isValidUtf8(item->get_ref<const std::string&>())) {
      return "text that is not valid UTF-8 cannot be stored";
    }
    if (!item->is_structured()) continue;
    // Inside the file's own object the value must still read back.
    if (depth + 2 > kMaxJsonReadDepth) return "a value nested this deeply cannot be stored";
    if (item->is_object()) {
      for (auto it = item->begin(); it != item->end(); ++it) {
        // Keys are not visited as items of their own, so their text is checked here.
        if (!isValidUtf8(it.key())) return "text that is not valid UTF-8 cannot be stored";
        pending.emplace_back(&it.value(), depth + 1);
      }
    } else {
      for (const auto& element : *item) pending.emplace_back(&element, depth + 1);
    }
  }
  return {};
}

}  // namespace defaults_conversion

bool Defaults::boolValue(std::string_view key) const {
  auto value = object(key);
  return value && defaults_conversion::toBool(*value);
}

std::int64_t Defaults::integer(std::string_view key) const {
  auto value = object(key);
  return value ? defaults_conversion::toInteger(*value) : 0;
}

double Defaults::doubleValue(std::string_view key) const {
  auto value = object(key);
  return value ? defaults_conversion::toDouble(*value) : 0;
}

std::optional<std::string> Defaults::string(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::vector<std::string>> Defaults::stringArray(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> strings;
  strings.reserve(value->size());
  for (const auto& element : *value) {
    // One element of another type makes the whole array absent, while an empty array gives an
    // empty list.
    if (!element.is_string()) return std::nullopt;
    strings.push_back(element.get<std::string>());
  }
  return strings;
}

std::optional<std::vector<std::uint8_t>> Defaults::data(std::string_view key) const {
  auto value = object(key);
  // Bytes are an object whose sole member is the marker key; with any further member it is
  // ordinary JSON and not data.
  if (!value || !value->is_object() || value->size() != 1) return std::nullopt;
  auto found = value->find(kDefaultsBytesKey);
  if (found == value->end() || !found->is_string()) return std::nullopt;
  return base64Decode(found->get_ref<const std::string&>());
}

bool Defaults::setBool(std::string_view key, bool value) { return setObject(key, value); }

// The value is held as a signed JSON integer, so toInteger() gives it back exactly, without
// passing through a double.
bool Defaults::setInteger(std::string_view key, std::int64_t value) { return setObject(key, value); }

bool Defaults::setDouble(std::string_view key, double value) { return setObject(key, value); }

bool Defaults::setString(std::string_view key, std::string value) { return setObject(key, std::move(value)); }

bool Defaults::setStringArray(std::string_view key, const std::vector<std::string>& value) {
  return setObject(key, nlohmann::json(value));
}

bool Defaults::setData(std::string_view key, const std::vector<std::uint8_t>& value) {
  // The inner pair, starting with a string, makes nlohmann build an object with one member, the
  // shape data() looks for.
  return setObject(key, nlohmann::json{{kDefaultsBytesKey, base64Encode(value)}});
}

}  // namespace wrenloft::platform
