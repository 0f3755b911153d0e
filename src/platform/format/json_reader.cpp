/*
 * Parses JSON text under depth and value limits, then reads typed values out of the resulting
 * document. The parser's events pass through a wrapper that can stop them early, and the library's
 * parse errors are turned into the errors declared for this module. The value and object readers
 * keep a pointer into the document, so it must outlive them. An object reader finds a member and
 * hands out a value reader with a longer path, which can open a nested object in turn; that path
 * ends up in the error when a read fails.
 */
#include "platform/format/json_reader.h"

#include <cmath>
#include <limits>

namespace wrenloft::platform {

JsonDecodeError::JsonDecodeError(std::string path, std::string reason)
    : Error(ErrorDomain::json, 2, path.empty() ? reason : "\"" + path + "\": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

namespace {

const char* describeType(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

// A value quoted in an error message, cut short so a damaged file never floods an alert or log.
std::string quoted(const std::string& text) {
  constexpr std::size_t kMaxBytes = 40;
  if (text.size() <= kMaxBytes) return "\"" + text + "\"";
  // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
  // character starts at byte 39, byte 40 is a continuation, the cut moves to 39 and the character
  // is dropped whole.
  std::size_t cut = kMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + text.substr(0, cut) + "...\"";
}

// The library's own document builder, stopped as soon as a value opens one level too many or
// goes past the limits, so a hostile file costs a few bytes of work instead of a stack or a
// heap of nested values.
class LimitedBuilder {
 public:
  LimitedBuilder(nlohmann::json& root, const JsonReadLimits& limits) : builder_(root), limits_(limits) {}

  bool tooDeep() const { return tooDeep_; }
  bool tooMany() const { return tooMany_; }

  // Returning false from a handler makes the parser stop. Counting comes first in each of these,
  // so a value past the limit is never built.
  bool null() { return count() && builder_.null(); }
  bool boolean(bool value) { return count() && builder_.boolean(value); }
  bool number_integer(nlohmann::json::number_integer_t value) { return count() && builder_.number_integer(value); }
  bool number_unsigned(nlohmann::json::number_unsigned_t value) { return count() && builder_.number_unsigned(value); }
  bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
    return count() && builder_.number_float(value, text);
  }
  bool string(std::string& value) { return count() && builder_.string(value); }
  bool binary(nlohmann::json::binary_t& value) { return count() && builder_.binary(value); }
  bool key(std::string& value) { return builder_.key(value); }
  // A container counts as one value and then opens a level, which its end event closes again.
  // Siblings therefore don't add up: [[],[]] reaches depth 2, not 3.
  bool start_object(std::size_t size) { return count() && enter() && builder_.start_object(size); }
  bool end_object() {
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t size) { return count() && enter() && builder_.start_array(size); }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  // The builder throws the error as its own type (parse_error, out_of_range), which the caller
  // tells apart.
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return builder_.parse_error(position, token, error);
  }

 private:
  bool enter() {
    // Raised before the test, so level 64 is accepted and level 65 is refused.
    if (++depth_ <= kMaxJsonReadDepth) return true;
    tooDeep_ = true;
    return false;
  }
  bool count() {
    // With a limit of 3, [1,2] passes, since the array and its two numbers make three; [1,2,3]
    // stops at its last number.
    if (++values_ <= limits_.maxValues) return true;
    tooMany_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<nlohmann::json> builder_;
  const JsonReadLimits& limits_;
  int depth_ = 0;
  std::size_t values_ = 0;
  bool tooDeep_ = false;
  bool tooMany_ = false;
};

}  // namespace

nlohmann::json parseJson(std::string_view text, const JsonReadLimits& limits) {
  try {
    nlohmann::json root;
    LimitedBuilder builder(root, limits);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    // Both limits are checked before the parse result, because stopping at a limit also makes the
    // parse return false and would be reported as plain invalid JSON.
    if (builder.tooDeep()) {
      throw JsonDecodeError(
          {}, "The data is not valid JSON (it nests deeper than " + std::to_string(kMaxJsonReadDepth) + " levels)");
    }
    if (builder.tooMany()) {
      throw JsonTooLargeError("The data holds more than " + std::to_string(limits.maxValues) + " values");
    }
    if (!parsed) throw JsonDecodeError({}, "The data is not valid JSON");
    return root;
  } catch (const nlohmann::json::parse_error& error) {
    // nlohmann's own message quotes the bytes it last read, which may be document text.
    throw JsonDecodeError({}, "The data is not valid JSON (at byte " + std::to_string(error.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    // parse_error derives from this type, so its handler has to come first. What arrives here is,
    // for example, the range error for 1e999.
    throw JsonDecodeError({}, "The data is not valid JSON (a number is out of range)");
  }
}

void JsonValueReader::fail(const std::string& reason) const { throw JsonDecodeError(path_, reason); }

void JsonValueReader::failUnknownValue(const std::string& raw) const {
  fail(quoted(raw) + " is not one of the accepted values");
}

void JsonValueReader::typeMismatch(const char* expected) const {
  fail(std::string("expected ") + expected + ", found " + describeType(*value_));
}

void JsonValueReader::expectArray() const {
  if (!value_->is_array()) typeMismatch("an array");
}

const std::string& JsonValueReader::string() const {
  if (!value_->is_string()) typeMismatch("a string");
  // The reference points into the parsed document and is valid only as long as that string exists
  // there.
  return value_->get_ref<const std::string&>();
}

std::int64_t JsonValueReader::integer() const {
  switch (value_->type()) {
    case nlohmann::json::value_t::number_integer: return value_->get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      auto value = value_->get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so ordinary values such as 3 come
      // this way. 9223372036854775807 still fits; one more is refused instead of wrapping to a
      // negative number.
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        fail("integer is out of the 64-bit range");
      }
      return static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::number_float: {
      double value = value_->get<double>();
      // 2^63 is exactly representable; the range is [-2^63, 2^63).
      constexpr double kLimit = 9223372036854775808.0;
      // Infinity equals its own truncation, so it needs the separate finite test. 3.0 passes,
      // while 1.5 truncates to 1 and fails.
      if (!std::isfinite(value) || std::trunc(value) != value) fail("expected a whole number");
      // Must come before the cast, since converting an out-of-range double to an integer is
      // undefined behaviour. The lower bound itself fits, the upper one doesn't, hence < and >=.
      if (value < -kLimit || value >= kLimit) fail("integer is out of the 64-bit range");
      return static_cast<std::int64_t>(value);
    }
    // Doesn't return, so no path runs off the end of the function without a value.
    default: typeMismatch("an integer");
  }
}

double JsonValueReader::number() const {
  if (!value_->is_number()) typeMismatch("a number");
  // Integers are accepted too and converted; beyond 2^53 the result may be rounded to the nearest
  // double.
  return value_->get<double>();
}

bool JsonValueReader::boolean() const {
  if (!value_->is_boolean()) typeMismatch("a boolean");
  return value_->get<bool>();
}

Uuid JsonValueReader::uuid() const {
  // A value that isn't a string fails here with a type error, so the message below is kept for
  // strings that don't parse.
  const std::string& text = string();
  auto value = Uuid::parse(text);
  if (!value) fail(quoted(text) + " is not a UUID");
  return *value;
}

Timestamp JsonValueReader::date() const {
  const std::string& text = string();
  auto value = parseIso8601(text);
  if (!value) fail(quoted(text) + " is not an ISO 8601 date");
  return *value;
}

// The constructor checks the type, so a non-object throws with this value's path.
JsonObjectReader JsonValueReader::object() const { return JsonObjectReader(*value_, path_); }

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string path)
    : value_(&value), path_(std::move(path)) {
  if (!value.is_object()) {
    // Reads path_ because the parameter has already been moved from.
    throw JsonDecodeError(path_, std::string("expected an object, found ") + describeType(value));
  }
}

const nlohmann::json* JsonObjectReader::find(std::string_view key) const {
  auto it = value_->find(key);
  // Null is treated as absent in this one place, which keeps has, required and optional in
  // agreement.
  if (it == value_->end() || it->is_null()) return nullptr;
  return &*it;
}

std::string JsonObjectReader::childPath(std::string_view key) const {
  // At the root the key stands alone without a leading dot: "title" there, but "document.title"
  // below "document".
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

JsonValueReader JsonObjectReader::required(std::string_view key) const {
  const nlohmann::json* value = find(key);
  // The error names the missing member's path, not that of the object which lacks it.
  if (!value) throw JsonDecodeError(childPath(key), "required value is missing");
  return JsonValueReader(*value, childPath(key));
}

std::optional<JsonValueReader> JsonObjectReader::optional(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value) return std::nullopt;
  return JsonValueReader(*value, childPath(key));
}

JsonObjectReader JsonObjectReader::requiredObject(std::string_view key) const {
  return required(key).object();
}

std::optional<std::string> JsonObjectReader::optionalString(std::string_view key) const {
  // The accessor returns a reference into the document, but the optional holds a copy, so this
  // result may outlive the document.
  if (auto value = optional(key)) return value->string();
  return std::nullopt;
}

std::optional<std::int64_t> JsonObjectReader::optionalInteger(std::string_view key) const {
  if (auto value = optional(key)) return value->integer();
  return std::nullopt;
}

std::optional<double> JsonObjectReader::optionalNumber(std::string_view key) const {
  if (auto value = optional(key)) return value->number();
  return std::nullopt;
}

std::optional<bool> JsonObjectReader::optionalBool(std::string_view key) const {
  if (auto value = optional(key)) return value->boolean();
  return std::nullopt;
}

std::optional<Uuid> JsonObjectReader::optionalUuid(std::string_view key) const {
  // Only absence or null gives none; a present text that isn't a UUID throws, so a damaged id
  // doesn't pass for a missing one.
  if (auto value = optional(key)) return value->uuid();
  return std::nullopt;
}

std::optional<Timestamp> JsonObjectReader::optionalDate(std::string_view key) const {
  if (auto value = optional(key)) return value->date();
  return std::nullopt;
}

std::optional<JsonObjectReader> JsonObjectReader::optionalObject(std::string_view key) const {
  // The nested reader carries the longer path and still points into the same document, so it has
  // the same lifetime limit as this one.
  if (auto value = optional(key)) return value->object();
  return std::nullopt;
}

}  // namespace wrenloft::platform
