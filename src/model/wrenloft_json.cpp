/*
 * Carries text and paths between the records and the JSON files: UTF-16 text becomes UTF-8
 * strings, and path bytes go through a stored form that can be undone. The text readers share one
 * conversion, so bad text fails the same way everywhere.
 */
#include "model/wrenloft_json.h"

#include "platform/format/stored_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

platform::JsonWriter makeWrenloftJSONEncoder() {
  return platform::JsonWriter({.pretty = true, .sortKeys = true, .escapeSlashes = true});
}

nlohmann::json jsonText(std::u16string_view text) { return platform::utf16ToUtf8(text); }

std::u16string textValue(const platform::JsonValueReader& value) {
  // The parser has already refused invalid UTF-8, so this only fails on a value built by hand.
  auto text = platform::utf8ToUtf16(value.string());
  // The dereference below needs fail not to return, since text holds no value here.
  if (!text) value.fail("text is not valid UTF-8");
  return std::move(*text);
}

std::u16string requiredText(const platform::JsonObjectReader& object, std::string_view key) {
  return textValue(object.required(key));
}

std::optional<std::u16string> optionalText(const platform::JsonObjectReader& object, std::string_view key) {
  // A value that is present must still convert; bad text is an error, not an absent member.
  if (auto value = object.optional(key)) return textValue(*value);
  return std::nullopt;
}

nlohmann::json jsonPath(std::string_view path) { return platform::storedPathText(path); }

std::optional<std::string> optionalPath(const platform::JsonObjectReader& object, std::string_view key) {
  if (auto text = object.optionalString(key)) return platform::pathFromStoredText(*text);
  return std::nullopt;
}

}  // namespace wrenloft
