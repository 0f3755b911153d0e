#include "platform/unicode/regex.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace wrenloft::platform {

struct Regex::Compiled {
  std::u16string text;
  RegexOptions options;
  std::string label;
  std::unique_ptr<icu::RegexPattern> pattern;  // declared after `text`, which it may alias
  size_t groupCount = 0;
  // Set once the first failure of a match has been logged; shared by every copy and thread.
  mutable std::atomic<bool> reported{false};
  // Matchers a finished run left for the next one: making one costs more than many short
  // searches do. A run takes one out while it works, so nested and concurrent runs never share.
  mutable std::mutex idleLock;
  mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idle;
  static constexpr size_t kIdleMatchers = 2;

  std::unique_ptr<icu::RegexMatcher> takeIdle() const {
    std::lock_guard lock(idleLock);
    if (idle.empty()) return nullptr;
    std::unique_ptr<icu::RegexMatcher> matcher = std::move(idle.back());
    idle.pop_back();
    return matcher;
  }

  void giveBack(std::unique_ptr<icu::RegexMatcher> matcher) const {
    std::lock_guard lock(idleLock);
    if (idle.size() < kIdleMatchers) idle.push_back(std::move(matcher));
  }

  void reportOnce(std::string_view reason) const {
    if (reported.exchange(true)) return;
    std::string detail(reason);
    detail += " (";
    detail += label;
    detail += ")";
    log::failure("Wrenloft regex match failed: ", detail);
  }
};

namespace {

std::string describeMatchFailure(UErrorCode status) {
  switch (status) {
    case U_REGEX_TIME_OUT: return "time limit exceeded";
    case U_REGEX_STACK_OVERFLOW: return "backtracking stack overflow";
    default: return u_errorName(status);
  }
}

// One matcher over a text, aliased without copying. Every run has a matcher of its own (a new one,
// or one a finished run left idle), so calls on any thread never share one.
class MatchRun {
 public:
  MatchRun(const Regex::Compiled& compiled, std::u16string_view text, Range16 range)
      : compiled_(compiled) {
    if (text.size() > static_cast<size_t>(INT32_MAX)) {
      compiled_.reportOnce("text too long for the regular expression engine");
      return;
    }
    input_.setTo(false, text.data(), static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    // A matcher reset to new input searches as a new one does: the region spans the whole input
    // again, and the time limit and region are set below on every run.
    matcher_ = compiled_.takeIdle();
    if (matcher_) {
      matcher_->reset(input_);
    } else {
      matcher_.reset(compiled_.pattern->matcher(input_, status));
    }
    if (!matcher_) {
      done_ = true;
      compiled_.reportOnce(describeMatchFailure(status));
      return;
    }
    const Range16 clamped = clampRange(range, static_cast<int64_t>(text.size()));
    if (U_SUCCESS(status)) matcher_->setTimeLimit(regexTimeLimitFor(clamped.length), status);
    if (U_SUCCESS(status)) matcher_->region(clamped.location, clamped.end(), status);
    if (U_FAILURE(status)) fail(status);
  }

  // Only a matcher whose run never failed is kept for another run.
  ~MatchRun() {
    if (matcher_ && !done_) compiled_.giveBack(std::move(matcher_));
  }
  MatchRun(const MatchRun&) = delete;
  MatchRun& operator=(const MatchRun&) = delete;

  bool ok() const { return matcher_ != nullptr && !done_; }
  icu::RegexMatcher& matcher() { return *matcher_; }

  // The next match, or false at the end or on a failure (which ends the run).
  bool find() {
    if (!ok()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher_->find(status);
    if (U_FAILURE(status)) {
      fail(status);
      return false;
    }
    return found;
  }

  // The match anchored at `location` (the whole text stays visible), or false; a failure ends the run.
  bool lookingAt(int64_t location) {
    if (!ok()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher_->lookingAt(location, status);
    if (U_FAILURE(status)) {
      fail(status);
      return false;
    }
    return matched;
  }
  bool matchesWhole() {
    if (!ok()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher_->matches(status);
    if (U_FAILURE(status)) {
      fail(status);
      return false;
    }
    return matched;
  }

  RegexMatch current() {
    RegexMatch match;
    match.groups.resize(compiled_.groupCount + 1);
    for (size_t g = 0; g <= compiled_.groupCount; ++g) {
      UErrorCode status = U_ZERO_ERROR;
      const int64_t start = matcher_->start64(static_cast<int32_t>(g), status);
      const int64_t end = matcher_->end64(static_cast<int32_t>(g), status);
      // ICU reports a group that took no part as -1.
      if (U_SUCCESS(status) && start >= 0 && end >= start) match.groups[g] = Range16{start, end - start};
    }
    return match;
  }

  // Ends the run; the matcher stays so that the text after the last match can still be copied.
  // (A run that found every match ends with done_ unset.)
  void fail(UErrorCode status) {
    done_ = true;
    compiled_.reportOnce(describeMatchFailure(status));
  }

 private:
  const Regex::Compiled& compiled_;
  icu::UnicodeString input_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  bool done_ = false;
};

}  // namespace

std::optional<Regex> Regex::tryCompile(std::u16string_view pattern, RegexOptions options,
                                       std::string_view label) {
  std::string ignored;
  return tryCompile(pattern, options, label, ignored);
}

std::optional<Regex> Regex::tryCompile(std::u16string_view pattern, RegexOptions options,
                                       std::string_view label, std::string& error) {
  if (pattern.size() > static_cast<size_t>(INT32_MAX)) {
    error = "pattern too long";
    return std::nullopt;
  }
  auto compiled = std::make_shared<Compiled>();
  compiled->text = std::u16string(pattern);
  compiled->options = options;
  compiled->label = std::string(label);
  uint32_t flags = 0;
  if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.literal) flags |= UREGEX_LITERAL;
  const icu::UnicodeString alias(false, compiled->text.data(),
                                 static_cast<int32_t>(compiled->text.size()));
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  compiled->pattern.reset(icu::RegexPattern::compile(alias, flags, parseError, status));
  if (U_FAILURE(status) || !compiled->pattern) {
    error = u_errorName(status);
    if (parseError.offset >= 0) error += " at offset " + std::to_string(parseError.offset);
    return std::nullopt;
  }
  // Only a matcher knows the group count; ask one once here rather than on every match.
  const std::unique_ptr<icu::RegexMatcher> probe(compiled->pattern->matcher(status));
  if (U_FAILURE(status) || !probe) {
    error = u_errorName(status);
    return std::nullopt;
  }
  compiled->groupCount = static_cast<size_t>(probe->groupCount());
  return Regex(std::move(compiled));
}

const std::u16string& Regex::pattern() const { return compiled_->text; }

RegexOptions Regex::options() const { return compiled_->options; }

size_t Regex::groupCount() const { return compiled_->groupCount; }

std::optional<RegexMatch> Regex::firstMatch(std::u16string_view text, Range16 range) const {
  MatchRun run(*compiled_, text, range);
  if (!run.find()) return std::nullopt;
  return run.current();
}

bool Regex::hasMatch(std::u16string_view text, Range16 range) const {
  MatchRun run(*compiled_, text, range);
  return run.find();
}

std::vector<RegexMatch> Regex::matches(std::u16string_view text, Range16 range) const {
  std::vector<RegexMatch> result;
  MatchRun run(*compiled_, text, range);
  while (run.find()) result.push_back(run.current());
  return result;
}

void Regex::forEachMatch(std::u16string_view text, Range16 range,
                         const std::function<bool(const RegexMatch&)>& visit) const {
  MatchRun run(*compiled_, text, range);
  while (run.find()) {
    if (!visit(run.current())) return;
  }
}

std::vector<RegexMatch> Regex::matchesStartingAt(std::u16string_view text,
                                                 const std::vector<int64_t>& locations) const {
  std::vector<RegexMatch> result;
  MatchRun run(*compiled_, text, kEntireText);
  const auto length = static_cast<int64_t>(text.size());
  int64_t next = 0;
  for (const int64_t location : locations) {
    if (location < next || location > length) continue;
    if (run.lookingAt(location)) {
      result.push_back(run.current());
      // An empty match moves on by one unit, as `matches` does.
      next = std::max(result.back().range().end(), location + 1);
    } else if (!run.ok()) {
      break;
    }
  }
  return result;
}

std::optional<RegexMatch> Regex::wholeMatch(std::u16string_view text, Range16 range) const {
  MatchRun run(*compiled_, text, range);
  if (!run.matchesWhole()) return std::nullopt;
  return run.current();
}

std::u16string Regex::replacingMatches(std::u16string_view text,
                                       std::u16string_view replacementTemplate,
                                       Range16 range) const {
  MatchRun run(*compiled_, text, range);
  if (!run.ok() || replacementTemplate.size() > static_cast<size_t>(INT32_MAX)) {
    return std::u16string(text);
  }
  const icu::UnicodeString replacement(false, replacementTemplate.data(),
                                       static_cast<int32_t>(replacementTemplate.size()));
  icu::UnicodeString out;
  bool replacedAny = false;
  while (run.find()) {
    UErrorCode status = U_ZERO_ERROR;
    run.matcher().appendReplacement(out, replacement, status);
    if (U_FAILURE(status)) {
      compiled_->reportOnce(std::string("bad replacement template: ") + u_errorName(status));
      return std::u16string(text);
    }
    replacedAny = true;
  }
  if (!replacedAny) return std::u16string(text);
  // A run cut short by a time-out still has the rest of the text to copy.
  run.matcher().appendTail(out);
  return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

std::u16string Regex::escapedPattern(std::u16string_view literal) {
  std::u16string out;
  out.reserve(literal.size() + literal.size() / 4);
  for (const char16_t c : literal) {
    const bool asciiAlnum = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (c < 0x80 && !asciiAlnum) out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

std::u16string Regex::escapedTemplate(std::u16string_view literal) {
  std::u16string out;
  out.reserve(literal.size());
  for (const char16_t c : literal) {
    if (c == u'$' || c == u'\\') out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace wrenloft::platform
