#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wrenloft::platform {

// The user defaults: typed values by key (keys used verbatim). Values are bool, int64, double,
// string (UTF-8), bytes, string array or nested JSON. Writes land in memory at once; a backend
// may persist them later (flush()).
//
// Converting reads follow one fixed table:
//   boolValue:   bool as is; a number is true when non-zero; a string is true when it is "YES",
//                "true" or "1" (ASCII case-insensitive); anything else, or absent, is false.
//   integer:     an integer as is; a double truncated toward zero (clamped to int64); bool 1/0;
//                a numeric string its number; anything else, or absent, 0.
//   doubleValue: a number as is; bool 1/0; a numeric string its number; anything else 0.
//   string, stringArray, data: only a value of that very type; anything else is absent.
// A numeric string is decimal digits with an optional sign, fraction and exponent, and nothing
// else (no blanks, hex, "inf" or "nan").
class Defaults {
 public:
  virtual ~Defaults() = default;

  // The stored value as it is, so absent and wrong type can be told apart. Bytes read back as
  // {"$bytes": "<base64>"}.
  virtual std::optional<nlohmann::json> object(std::string_view key) const = 0;

  // Stores `value` under `key`. A value holding a non-finite number or a string that is not
  // valid UTF-8, or nesting too deeply for the defaults file to read it back, is refused:
  // nothing is stored, the key keeps its old value, a log line says so and the result is false.
  virtual bool setObject(std::string_view key, nlohmann::json value) = 0;

  virtual void remove(std::string_view key) = 0;
  virtual std::vector<std::string> keys() const = 0;

  // Persists pending writes now (at quit). A memory backend has nothing to do.
  virtual void flush() {}

  bool contains(std::string_view key) const { return object(key).has_value(); }

  bool boolValue(std::string_view key) const;
  std::int64_t integer(std::string_view key) const;
  double doubleValue(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  std::optional<std::vector<std::string>> stringArray(std::string_view key) const;
  std::optional<std::vector<std::uint8_t>> data(std::string_view key) const;

  bool setBool(std::string_view key, bool value);
  bool setInteger(std::string_view key, std::int64_t value);
  bool setDouble(std::string_view key, double value);
  bool setString(std::string_view key, std::string value);
  bool setStringArray(std::string_view key, const std::vector<std::string>& value);
  bool setData(std::string_view key, const std::vector<std::uint8_t>& value);
};

// The conversions of the table above, on a stored value; exposed for the backends and tests.
namespace defaults_conversion {
bool toBool(const nlohmann::json& value);
std::int64_t toInteger(const nlohmann::json& value);
double toDouble(const nlohmann::json& value);
// Why `value` may not be stored, or empty when it may.
std::string refusalReason(const nlohmann::json& value);
}  // namespace defaults_conversion

// The member name that marks a bytes value.
inline constexpr const char* kDefaultsBytesKey = "$bytes";

}  // namespace wrenloft::platform
