#pragma once

#include <string_view>

namespace wrenloft {

// What the JavaScript parser made of a script.
enum class ScriptSyntax {
  valid,
  invalid,            // a syntax error, or text that is not UTF-8
  parserUnavailable,  // no JavaScript context could be made
};

// Parses `script` (UTF-8) in a fresh JavaScriptCore context without running any of it. Safe on
// any thread; nothing outlives the call.
ScriptSyntax checkScriptSyntax(std::string_view script);

}  // namespace wrenloft
