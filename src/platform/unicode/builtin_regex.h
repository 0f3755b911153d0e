#pragma once

#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/regex.h"

namespace wrenloft::platform {

// A pattern written into the program. It is compiled on first use, once per process; failing to
// compile is a programming error, so the process aborts naming the pattern's source file and line.
// Declare each one at namespace scope (`const BuiltinRegex kDashRun{u"-{2,}"};`): it then enrols
// in the registry at start-up, before first use, and compileAllBuiltinRegexes() sees it.
class BuiltinRegex {
 public:
  explicit BuiltinRegex(std::u16string_view pattern, RegexOptions options = {},
                        std::source_location where = std::source_location::current());
  ~BuiltinRegex();
  BuiltinRegex(const BuiltinRegex&) = delete;
  BuiltinRegex& operator=(const BuiltinRegex&) = delete;

  // The compiled pattern (compiled now if this is the first use; aborts if it cannot compile).
  const Regex& get() const;
  const Regex& operator*() const { return get(); }
  const Regex* operator->() const { return &get(); }

  std::u16string_view pattern() const { return pattern_; }
  RegexOptions options() const { return options_; }
  // "file:line" of the declaration.
  const std::string& source() const { return source_; }

 private:
  std::u16string pattern_;
  RegexOptions options_;
  std::string source_;
  mutable std::once_flag once_;
  mutable std::optional<Regex> compiled_;
};

// A built-in pattern that does not compile, named by its source.
struct BuiltinRegexFailure {
  std::string source;
  std::string error;

  bool operator==(const BuiltinRegexFailure&) const = default;
};

// Compiles every enrolled built-in pattern without aborting and returns those that fail.
std::vector<BuiltinRegexFailure> compileAllBuiltinRegexes();

// How many built-in patterns are enrolled.
size_t builtinRegexCount();

}  // namespace wrenloft::platform
