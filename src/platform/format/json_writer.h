#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/format/json_error.h"

namespace wrenloft::platform {

struct JsonWriteOptions {
  // Two-space indent with every member and element on a line of its own; false writes compactly.
  bool pretty = true;
  // Object keys in ascending UTF-8 byte order. False keeps insertion order, which only an
  // `ordered_json` value has (a plain `json` object is always kept sorted).
  bool sortKeys = true;
  // "/" written as "\/".
  bool escapeSlashes = true;
};

// Our JSON serializer. Strings are written as raw UTF-8 (only quotes, backslashes, control
// characters and, by default, "/" are escaped); bytes that are not valid UTF-8 become U+FFFD so
// the output always reads back. Doubles use the shortest text that reads back to the same value.
// A non-finite number throws JsonEncodingError rather than writing something unreadable.
class JsonWriter {
 public:
  explicit JsonWriter(JsonWriteOptions options = {}) : options_(options) {}

  std::string write(const nlohmann::json& value) const;
  std::string write(const nlohmann::ordered_json& value) const;

  const JsonWriteOptions& options() const { return options_; }

 private:
  JsonWriteOptions options_;
};

// Appends `text` as the writer writes the JSON string of its UTF-8 form, quotes included (a lone
// surrogate becomes U+FFFD), straight from UTF-16: a long text needs no UTF-8 copy first.
void appendJsonString(std::string& out, std::u16string_view text, const JsonWriteOptions& options = {});
// The number of bytes appendJsonString appends for `text`.
std::size_t jsonStringLength(std::u16string_view text, const JsonWriteOptions& options = {});
// The bytes appendJsonString appends for `text`, handed to `write` in pieces that each cover about
// `sliceUnits` units of the text (a surrogate pair is never split), so a long text's JSON string
// is never whole in memory.
void writeJsonStringInPieces(std::u16string_view text, const JsonWriteOptions& options,
                             const std::function<void(std::string_view)>& write, std::size_t sliceUnits = 256 * 1024);

}  // namespace wrenloft::platform

#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

namespace wrenloft::platform {

// A date as its ISO 8601 JSON string; JsonEncodingError outside the years 0000 to 9999.
nlohmann::json jsonDate(Timestamp time);
// A UUID as its upper-case JSON string.
inline nlohmann::json jsonUuid(const Uuid& uuid) { return uuid.text(); }

}  // namespace wrenloft::platform
