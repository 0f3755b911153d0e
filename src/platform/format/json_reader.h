#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/format/json_error.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

namespace wrenloft::platform {

// No file we read nests anywhere near this deep (ours keep to a handful of levels).
inline constexpr int kMaxJsonReadDepth = 64;

// What a reader of outside files allows beyond the size it reads, so that a file of the size cap
// built of tiny values cannot cost seconds of parsing.
struct JsonReadLimits {
  // Every array, object, string, number, boolean and null counts once (member names do not).
  std::size_t maxValues = std::numeric_limits<std::size_t>::max();
};

// Parses one complete JSON text (a UTF-8 byte order mark is allowed). Anything else, including
// trailing bytes, invalid UTF-8, lone surrogate escapes, numbers too large for a double and
// arrays or objects nested more than kMaxJsonReadDepth deep, throws JsonDecodeError. The message
// gives the byte offset, never the text around it. A text with more values than `limits` allow
// throws JsonTooLargeError as soon as it is seen.
nlohmann::json parseJson(std::string_view text, const JsonReadLimits& limits = {});

class JsonObjectReader;

// Strict, typed access to one JSON value at a known path. Every accessor either returns the
// value in the asked-for type or throws JsonDecodeError naming the path and what was wrong;
// nothing is coerced (a string is never a number, 1 is never true).
class JsonValueReader {
 public:
  JsonValueReader(const nlohmann::json& value, std::string path)
      : value_(&value), path_(std::move(path)) {}

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  bool isNull() const { return value_->is_null(); }

  const std::string& string() const;
  // A whole number in the signed 64-bit range: 3, 3.0 and 3e0 read as 3; 1.5 and 2^63 are errors.
  std::int64_t integer() const;
  double number() const;
  bool boolean() const;
  Uuid uuid() const;
  Timestamp date() const;
  JsonObjectReader object() const;

  // Reads a string through `fromRaw` (returning std::optional<E>); an unknown text is an error.
  template <typename FromRaw>
  auto enumeration(FromRaw&& fromRaw) const -> typename decltype(fromRaw(std::string_view()))::value_type {
    const std::string& raw = string();
    auto value = fromRaw(std::string_view(raw));
    if (!value) failUnknownValue(raw);
    return *value;
  }

  // Reads an array, decoding each element with `element(const JsonValueReader&)`.
  template <typename Element>
  auto array(Element&& element) const
      -> std::vector<std::remove_cvref_t<decltype(element(std::declval<const JsonValueReader&>()))>> {
    std::vector<std::remove_cvref_t<decltype(element(std::declval<const JsonValueReader&>()))>> out;
    expectArray();
    out.reserve(value_->size());
    std::size_t index = 0;
    for (const auto& item : *value_) {
      out.push_back(element(JsonValueReader(item, path_ + "[" + std::to_string(index) + "]")));
      ++index;
    }
    return out;
  }

  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void failUnknownValue(const std::string& raw) const;

 private:
  void expectArray() const;
  [[noreturn]] void typeMismatch(const char* expected) const;

  const nlohmann::json* value_;
  std::string path_;
};

// Strict reading of a JSON object's members. Null counts as absent; keys that are not asked
// for are ignored. `required…` throws when the key is absent or null, `optional…` returns none
// then; a present value of the wrong type throws in both.
class JsonObjectReader {
 public:
  // Throws JsonDecodeError unless `value` is an object.
  explicit JsonObjectReader(const nlohmann::json& value, std::string path = {});

  const std::string& path() const { return path_; }
  // True when the key is present with a non-null value.
  bool has(std::string_view key) const { return find(key) != nullptr; }

  JsonValueReader required(std::string_view key) const;
  std::optional<JsonValueReader> optional(std::string_view key) const;

  const std::string& requiredString(std::string_view key) const { return required(key).string(); }
  std::int64_t requiredInteger(std::string_view key) const { return required(key).integer(); }
  double requiredNumber(std::string_view key) const { return required(key).number(); }
  bool requiredBool(std::string_view key) const { return required(key).boolean(); }
  Uuid requiredUuid(std::string_view key) const { return required(key).uuid(); }
  Timestamp requiredDate(std::string_view key) const { return required(key).date(); }
  JsonObjectReader requiredObject(std::string_view key) const;

  std::optional<std::string> optionalString(std::string_view key) const;
  std::optional<std::int64_t> optionalInteger(std::string_view key) const;
  std::optional<double> optionalNumber(std::string_view key) const;
  std::optional<bool> optionalBool(std::string_view key) const;
  std::optional<Uuid> optionalUuid(std::string_view key) const;
  std::optional<Timestamp> optionalDate(std::string_view key) const;
  std::optional<JsonObjectReader> optionalObject(std::string_view key) const;

  template <typename FromRaw>
  auto requiredEnum(std::string_view key, FromRaw&& fromRaw) const {
    return required(key).enumeration(std::forward<FromRaw>(fromRaw));
  }
  template <typename FromRaw>
  auto optionalEnum(std::string_view key, FromRaw&& fromRaw) const
      -> std::optional<typename decltype(fromRaw(std::string_view()))::value_type> {
    if (auto value = optional(key)) return value->enumeration(std::forward<FromRaw>(fromRaw));
    return std::nullopt;
  }

  template <typename Element>
  auto requiredArray(std::string_view key, Element&& element) const {
    return required(key).array(std::forward<Element>(element));
  }
  template <typename Element>
  auto optionalArray(std::string_view key, Element&& element) const
      -> std::optional<decltype(std::declval<JsonValueReader>().array(element))> {
    if (auto value = optional(key)) return value->array(std::forward<Element>(element));
    return std::nullopt;
  }

  // The member's value, or nullptr when it is absent or null.
  const nlohmann::json* find(std::string_view key) const;
  std::string childPath(std::string_view key) const;

 private:
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace wrenloft::platform
