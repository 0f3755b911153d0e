#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// File-system paths kept in our JSON files. A path is bytes and JSON text is UTF-8, so a path
// that is valid UTF-8 is stored as it is (as every older file holds it), and any other is stored
// as U+0000 (which no path holds, so no plain path starts with it) followed by the path with each
// byte outside a well-formed UTF-8 sequence, and each "%", written as "%XX" in upper-case hex:
// "Caf\xE9.md" is stored as "\u0000Caf%E9.md". Reading reverses it byte for byte; a text without
// the mark is the path itself.
std::string storedPathText(std::string_view path);
std::string pathFromStoredText(std::string_view text);

}  // namespace wrenloft::platform
