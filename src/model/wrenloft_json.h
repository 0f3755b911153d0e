#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/format/json_reader.h"
#include "platform/format/json_writer.h"

// The JSON conventions shared by the document and session files: one encoder setup (pretty,
// sorted keys, "\/", ISO 8601 whole-second dates, upper-case UUIDs, absent optionals left out)
// and strict all-or-nothing decoding.
namespace wrenloft {

// A fresh encoder for one write. Never shared between threads.
platform::JsonWriter makeWrenloftJSONEncoder();

// Each file record provides `nlohmann::json toJson(const Record&)` and a specialisation of
// `fromJson<Record>`, which throws platform::JsonDecodeError on anything it does not accept.
template <typename Record>
Record fromJson(const platform::JsonValueReader& value);

// The record as the bytes of its file. Throws platform::JsonEncodingError for a non-finite
// number or an unwritable date; nothing is written then.
template <typename Record>
std::string encodeWrenloftJSON(const Record& record) {
  return makeWrenloftJSONEncoder().write(toJson(record));
}

// The record read from the bytes of its file, all or nothing. Throws platform::JsonDecodeError
// for bytes that are not JSON or do not hold a valid record (platform::JsonTooLargeError past
// `limits`).
template <typename Record>
Record decodeWrenloftJSON(std::string_view bytes, const platform::JsonReadLimits& limits = {}) {
  const nlohmann::json json = platform::parseJson(bytes, limits);
  return fromJson<Record>(platform::JsonValueReader(json, {}));
}

// Text members: UTF-16 in the records, UTF-8 in the file (a lone surrogate is written as U+FFFD).
nlohmann::json jsonText(std::u16string_view text);
std::u16string textValue(const platform::JsonValueReader& value);
std::u16string requiredText(const platform::JsonObjectReader& object, std::string_view key);
std::optional<std::u16string> optionalText(const platform::JsonObjectReader& object, std::string_view key);

// File-system paths: bytes in the records; in the file a path that is not UTF-8 is escaped so
// that it reads back byte for byte (platform/format/stored_path.h).
nlohmann::json jsonPath(std::string_view path);
std::optional<std::string> optionalPath(const platform::JsonObjectReader& object, std::string_view key);

// Puts `value` under `key` only when present: absent optionals are left out, never null.
template <typename T, typename Convert>
void setIfPresent(nlohmann::json& object, const char* key, const std::optional<T>& value, Convert convert) {
  if (value) object[key] = convert(*value);
}
template <typename T>
void setIfPresent(nlohmann::json& object, const char* key, const std::optional<T>& value) {
  if (value) object[key] = *value;
}

// An array of records encoded with their toJson.
template <typename Record>
nlohmann::json jsonArray(const std::vector<Record>& records) {
  nlohmann::json array = nlohmann::json::array();
  for (const auto& record : records) array.push_back(toJson(record));
  return array;
}

// Element decoder for JsonValueReader::array.
template <typename Record>
Record decodeElement(const platform::JsonValueReader& value) {
  return fromJson<Record>(value);
}

}  // namespace wrenloft
