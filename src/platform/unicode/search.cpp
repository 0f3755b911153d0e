/*
 * Finds a literal text inside another by compiling the query into a Regex on each call. A query
 * that gives no pattern becomes a plain "not found" in each search function.
 */
#include "platform/unicode/search.h"

#include "platform/unicode/regex.h"

namespace wrenloft::platform {
namespace {

std::optional<Regex> literalPattern(std::u16string_view query) {
  if (query.empty()) return std::nullopt;
  // The label stays generic: the query is the writer's text and must not reach the log.
  return Regex::tryCompile(query, {.caseInsensitive = true, .literal = true}, "a literal search");
}

}  // namespace

std::optional<Range16> firstCaseInsensitiveRange(std::u16string_view text, std::u16string_view query,
                                                 Range16 range) {
  const auto pattern = literalPattern(query);
  if (!pattern) return std::nullopt;
  const auto match = pattern->firstMatch(text, range);
  if (!match) return std::nullopt;
  return match->range();
}

std::vector<Range16> caseInsensitiveRanges(std::u16string_view text, std::u16string_view query,
                                           Range16 range) {
  std::vector<Range16> ranges;
  const auto pattern = literalPattern(query);
  if (!pattern) return ranges;
  // Returning true keeps the scan going to the end of the range. A run that hits the regex time
  // limit just stops, so the list then holds the matches found up to that point.
  pattern->forEachMatch(text, range, [&](const RegexMatch& match) {
    ranges.push_back(match.range());
    return true;
  });
  return ranges;
}

bool containsCaseInsensitive(std::u16string_view text, std::u16string_view query) {
  const auto pattern = literalPattern(query);
  // The pattern is tested first because an empty optional must not be dereferenced.
  return pattern && pattern->hasMatch(text);
}

}  // namespace wrenloft::platform
