#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Reading one long string member of a JSON text without building a tree of the whole text:
// the member is found by a structural scan, and its string is decoded straight to UTF-16.
// Both refuse anything they are not sure of (by returning nothing); the caller then reads the
// text the general way, which gives the authoritative result or error.
namespace wrenloft::platform {

// Where a string token (its quotes included) lies in a text.
struct JsonTokenSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// The string value reached from the root object through `path` (member names), e.g.
// {"document", "body"}. Nothing when the text is not well formed as far as the scan can tell,
// when any object on the path holds the same name twice or a name written with an escape, or
// when the value is not a string.
std::optional<JsonTokenSpan> findJsonStringMember(std::string_view text, std::initializer_list<std::string_view> path);

// A JSON string token (quotes included) as UTF-16, exactly as parseJson would read it and
// utf8ToUtf16 convert it. Nothing when the parser would refuse it (a control character, an
// unknown escape, a lone surrogate escape, invalid UTF-8, a missing quote).
std::optional<std::u16string> decodeJsonStringToUtf16(std::string_view token);

}  // namespace wrenloft::platform
