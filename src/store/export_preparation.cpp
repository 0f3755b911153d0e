/*
 * Turns a document's text into Markdown ready for export and recognises single lines of it for the
 * export code. prepareExportMarkdown() works on the whole text: it splits it into lines, gathers
 * indented ones in a buffer that is flushed as a fenced block, and repairs heading markers in the
 * others. The parse functions each take one line and return its content, or nothing when the line
 * is of another kind. Hand-written scans handle headings and quotes, while list items go through
 * two ICU patterns.
 */
#include "store/export_preparation.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace wrenloft {

namespace {

// The zero-width space U+200B lies just past the 0x2000 to 0x200A range and does not count as a
// space here.
bool isSpaceSeparator(char16_t c) {
  return c == 0x0020 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::u16string_view trimBlanks(std::u16string_view line) {
  size_t start = 0;
  size_t end = line.size();
  while (start < end && isExportBlank(line[start])) ++start;
  while (end > start && isExportBlank(line[end - 1])) --end;
  return line.substr(start, end - start);
}

size_t skipBlanksAndTabs(std::u16string_view line, size_t i) {
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  return i;
}

size_t skipWhitespace(std::u16string_view line, size_t i) {
  while (i < line.size() && isExportWhitespaceOrNewline(line[i])) ++i;
  return i;
}

// The count has no upper limit, so callers can tell seven marks from six and refuse them.
size_t countHashes(std::u16string_view line, size_t i) {
  size_t n = 0;
  while (i + n < line.size() && line[i + n] == u'#') ++n;
  return n;
}

// The list patterns are compiled once per process; a built-in pattern that does not compile is a
// programming error and stops the process at once.
const icu::RegexPattern& compiledPattern(const char16_t* source) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  auto* pattern = icu::RegexPattern::compile(icu::UnicodeString(source), 0, parseError, status);
  if (U_FAILURE(status) || pattern == nullptr) {
    std::fprintf(stderr, "Wrenloft built-in export list pattern failed to compile: %s\n", u_errorName(status));
    std::abort();
  }
  // The pattern is never freed: the callers' static references keep it for the life of the
  // process.
  return *pattern;
}

const icu::RegexPattern& bulletedItemPattern() {
  static const icu::RegexPattern& pattern = compiledPattern(u"^\\s*[-*+]\\s+(.*)$");
  return pattern;
}

const icu::RegexPattern& numberedItemPattern() {
  static const icu::RegexPattern& pattern = compiledPattern(u"^\\s*(\\d+)[.)]\\s+(.*)$");
  return pattern;
}

// The same bound every matcher over document text gets, so a pathological line cannot hang.
constexpr int32_t kListPatternTimeLimit = 60;

// Returns null for a mismatch, an ICU error or an exceeded time limit alike, so a line that takes
// too long is treated as no list item. The matcher refers to `subject` without copying it, so
// `subject` must outlive the result.
std::unique_ptr<icu::RegexMatcher> wholeLineMatch(const icu::RegexPattern& pattern,
                                                  const icu::UnicodeString& subject) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
  if (U_FAILURE(status) || !matcher) return nullptr;
  matcher->setTimeLimit(kListPatternTimeLimit, status);
  if (!matcher->matches(status) || U_FAILURE(status)) return nullptr;
  return matcher;
}

std::u16string groupText(icu::RegexMatcher& matcher, int32_t group) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString value = matcher.group(group, status);
  if (U_FAILURE(status)) return {};
  return std::u16string(value.getBuffer(), static_cast<size_t>(value.length()));
}

}  // namespace

bool isExportNewline(char16_t c) {
  return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

bool isExportBlank(char16_t c) { return c == u'\t' || isSpaceSeparator(c); }

bool isExportWhitespaceOrNewline(char16_t c) {
  return isSpaceSeparator(c) || c == u'\t' || isExportNewline(c);
}

// Every newline unit ends a line by itself: "a\r\nb" gives "a", "" and "b". Empty text gives one
// empty line, and a closing newline adds an empty last one. The views point into `text`, which
// must outlive them.
std::vector<std::u16string_view> splitExportLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isExportNewline(text[i])) {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

bool isExportFenceLine(std::u16string_view line) {
  std::u16string_view trimmed = trimBlanks(line);
  return trimmed.starts_with(u"```") || trimmed.starts_with(u"~~~");
}

bool isExportBlankLine(std::u16string_view line) { return trimBlanks(line).empty(); }

std::u16string normalizeHeadingMarkerSpacing(std::u16string_view line) {
  if (line.empty() || line.front() != u'#') return std::u16string(line);
  size_t marks = countHashes(line, 0);
  // Seven or more marks, marks with nothing after them, and marks already followed by whitespace
  // stay as they are. "##Plan" has two marks before a letter and becomes "## Plan".
  if (marks > 6 || marks == line.size() || isExportWhitespaceOrNewline(line[marks])) {
    return std::u16string(line);
  }
  std::u16string result(line.substr(0, marks));
  result += u' ';
  result += line.substr(marks);
  return result;
}

// Keeps the fence apart from its neighbours: a blank line goes before it unless the output is
// empty or already ends in one, and one always follows. With "a" in the output and "x" in the
// buffer, the lines become "a", "", "```", "x", "```", "". The buffer's lines are moved out and it
// is left empty for the next block.
void flushIndentedCodeBlock(std::vector<std::u16string>& buffer, std::vector<std::u16string>& output) {
  if (buffer.empty()) return;
  if (!output.empty() && !output.back().empty()) output.emplace_back();
  output.emplace_back(u"```");
  for (auto& line : buffer) output.push_back(std::move(line));
  output.emplace_back(u"```");
  output.emplace_back();
  buffer.clear();
}

std::u16string prepareExportMarkdown(std::u16string_view text, std::u16string_view title) {
  bool blank = true;
  for (char16_t c : text) {
    if (!isExportWhitespaceOrNewline(c)) {
      blank = false;
      break;
    }
  }
  // The title is used only here, when the text is empty or all whitespace.
  if (blank) return u"# " + std::u16string(title);

  std::vector<std::u16string> output;
  std::vector<std::u16string> buffer;
  for (std::u16string_view line : splitExportLines(text)) {
    // Just one level of indentation is removed, so deeper indentation survives inside the fence.
    // An empty line has no indentation and therefore ends the block.
    if (line.starts_with(u'\t')) {
      buffer.emplace_back(line.substr(1));
    } else if (line.starts_with(u"    ")) {
      buffer.emplace_back(line.substr(4));
    } else {
      // Flushing before the line is added keeps the block ahead of it; with an empty buffer this
      // does nothing.
      flushIndentedCodeBlock(buffer, output);
      output.push_back(normalizeHeadingMarkerSpacing(line));
    }
  }
  // Writes out a block that runs to the end of the text, which no later line would flush.
  flushIndentedCodeBlock(buffer, output);

  std::u16string prepared;
  // Counts one line feed per line, one more than the join below needs.
  size_t total = output.size();
  for (const auto& line : output) total += line.size();
  prepared.reserve(total);
  for (size_t i = 0; i < output.size(); ++i) {
    if (i > 0) prepared += u'\n';
    prepared += output[i];
  }
  return prepared;
}

// "  ## Plan" gives level 2 and "Plan", while "##" and "## " give nothing because a heading needs
// text. Whitespace at the end of the line is kept.
std::optional<ExportHeading> parseMarkdownHeadingLine(std::u16string_view line) {
  size_t i = skipBlanksAndTabs(line, 0);
  size_t marks = countHashes(line, i);
  if (marks < 1 || marks > 6) return std::nullopt;
  i += marks;
  if (i >= line.size() || !isExportWhitespaceOrNewline(line[i])) return std::nullopt;
  i = skipWhitespace(line, i);
  if (i >= line.size()) return std::nullopt;
  return ExportHeading{static_cast<int>(marks), std::u16string(line.substr(i))};
}

// A lone ">" gives an empty string rather than nothing, so an empty quote line still counts as a
// quote. Only the first mark is removed: ">>a" gives ">a".
std::optional<std::u16string> parseBlockquoteLine(std::u16string_view line) {
  size_t i = skipBlanksAndTabs(line, 0);
  if (i >= line.size() || line[i] != u'>') return std::nullopt;
  i = skipWhitespace(line, i + 1);
  return std::u16string(line.substr(i));
}

std::optional<std::u16string> parseListItemLine(std::u16string_view line, ListNumberPoint point) {
  // Cheap rejection before any regex work: an item starts, after whitespace, with a marker or a digit.
  size_t first = skipWhitespace(line, 0);
  if (first >= line.size()) return std::nullopt;

  // This constructor aliases the line's buffer instead of copying it, which holds because both
  // matchers end before this function returns.
  icu::UnicodeString subject(false, line.data(), static_cast<int32_t>(line.size()));
  if (auto bullet = wholeLineMatch(bulletedItemPattern(), subject)) {
    return u"\u2022 " + groupText(*bullet, 1);
  }
  if (auto numbered = wholeLineMatch(numberedItemPattern(), subject)) {
    std::u16string display = groupText(*numbered, 1);
    // Either delimiter comes out as a full stop: "3) eggs" becomes "3. eggs", or "3\. eggs" when
    // escaped, which keeps a Markdown reader from taking it as a list number again.
    display += point == ListNumberPoint::markdownEscaped ? u"\\. " : u". ";
    display += groupText(*numbered, 2);
    return display;
  }
  return std::nullopt;
}

}  // namespace wrenloft
