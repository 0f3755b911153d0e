/*
 * Enrols the address of each pattern object in one mutex-guarded registry and compiles the pattern
 * when it is first asked for. The check over the whole registry compiles separately and discards
 * the results, so it neither fills nor needs a pattern's own compiled copy.
 */
#include "platform/unicode/builtin_regex.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"

namespace wrenloft::platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<const BuiltinRegex*> patterns;
};

// A function-local static exists from the first call, so patterns in any source file can enrol
// whatever the order of static initialisation. It is also complete before the first pattern's
// constructor ends, hence destroyed after that pattern.
Registry& registry() {
  static Registry instance;
  return instance;
}

// "src/review/rules/dash_rules.cpp:42" rather than the build machine's absolute path.
std::string shortSource(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (const size_t src = file.rfind("/src/"); src != std::string_view::npos) file.remove_prefix(src + 1);
  return std::string(file) + ":" + std::to_string(where.line());
}

}  // namespace

BuiltinRegex::BuiltinRegex(std::u16string_view pattern, RegexOptions options,
                           std::source_location where)
    : pattern_(pattern), options_(options), source_(shortSource(where)) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.patterns.push_back(this);
}

BuiltinRegex::~BuiltinRegex() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase(r.patterns, this);
}

const Regex& BuiltinRegex::get() const {
  // Threads racing for the first use wait here until one has compiled; the returned reference then
  // stays valid as long as this object.
  std::call_once(once_, [this] {
    std::string error;
    compiled_ = Regex::tryCompile(pattern_, options_, source_, error);
    if (!compiled_) {
      log::failure("Wrenloft built-in pattern failed to compile: ", source_ + ": " + error);
      std::abort();
    }
  });
  return *compiled_;
}

std::vector<BuiltinRegexFailure> compileAllBuiltinRegexes() {
  std::vector<const BuiltinRegex*> patterns;
  {
    // Copied under the lock, compiled outside it, so enrolment need not wait; the patterns must
    // stay alive meanwhile.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    patterns = r.patterns;
  }
  std::vector<BuiltinRegexFailure> failures;
  for (const BuiltinRegex* pattern : patterns) {
    std::string error;
    if (!Regex::tryCompile(pattern->pattern(), pattern->options(), pattern->source(), error)) {
      failures.push_back({pattern->source(), error});
    }
  }
  return failures;
}

size_t builtinRegexCount() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.patterns.size();
}

}  // namespace wrenloft::platform
