#include "exports/export_preparation.h"

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"

namespace wrenloft {

const platform::BuiltinRegex bulletListItemPattern{u"^\\s*[-*+]\\s+(.*)$"};
const platform::BuiltinRegex numberedListItemPattern{u"^\\s*(\\d+)[.)]\\s+(.*)$"};

namespace {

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

size_t countHashes(std::u16string_view line, size_t i) {
  size_t n = 0;
  while (i + n < line.size() && line[i + n] == u'#') ++n;
  return n;
}

std::u16string groupText(std::u16string_view line, const platform::RegexMatch& match, size_t group) {
  auto range = match.group(group);
  if (!range) return {};
  return std::u16string(line.substr(static_cast<size_t>(range->location), static_cast<size_t>(range->length)));
}

}  // namespace

bool isExportNewline(char16_t c) { return platform::isNewline(c); }

bool isExportBlank(char16_t c) { return platform::isWhitespace(c); }

bool isExportWhitespaceOrNewline(char16_t c) { return platform::isWhitespaceOrNewline(c); }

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
  if (marks > 6 || marks == line.size() || isExportWhitespaceOrNewline(line[marks])) {
    return std::u16string(line);
  }
  std::u16string result(line.substr(0, marks));
  result += u' ';
  result += line.substr(marks);
  return result;
}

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
  if (blank) return u"# " + std::u16string(title);

  std::vector<std::u16string> output;
  std::vector<std::u16string> buffer;
  for (std::u16string_view line : splitExportLines(text)) {
    if (line.starts_with(u'\t')) {
      buffer.emplace_back(line.substr(1));
    } else if (line.starts_with(u"    ")) {
      buffer.emplace_back(line.substr(4));
    } else {
      flushIndentedCodeBlock(buffer, output);
      output.push_back(normalizeHeadingMarkerSpacing(line));
    }
  }
  flushIndentedCodeBlock(buffer, output);

  std::u16string prepared;
  size_t total = output.size();
  for (const auto& line : output) total += line.size();
  prepared.reserve(total);
  for (size_t i = 0; i < output.size(); ++i) {
    if (i > 0) prepared += u'\n';
    prepared += output[i];
  }
  return prepared;
}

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

std::optional<std::u16string> parseBlockquoteLine(std::u16string_view line) {
  size_t i = skipBlanksAndTabs(line, 0);
  if (i >= line.size() || line[i] != u'>') return std::nullopt;
  i = skipWhitespace(line, i + 1);
  return std::u16string(line.substr(i));
}

std::optional<std::u16string> parseListItemLine(std::u16string_view line, ListNumberPoint point) {
  // Cheap rejection before any regex work: an item holds a marker or a digit after whitespace.
  if (skipWhitespace(line, 0) >= line.size()) return std::nullopt;

  if (auto bullet = bulletListItemPattern->wholeMatch(line)) return u"\u2022 " + groupText(line, *bullet, 1);
  if (auto numbered = numberedListItemPattern->wholeMatch(line)) {
    std::u16string display = groupText(line, *numbered, 1);
    display += point == ListNumberPoint::markdownEscaped ? u"\\. " : u". ";
    display += groupText(line, *numbered, 2);
    return display;
  }
  return std::nullopt;
}

std::vector<ExportBlock> readExportBlocks(std::u16string_view prepared, ListNumberPoint point) {
  using Kind = ExportBlock::Kind;
  std::vector<ExportBlock> blocks;
  bool inCode = false;
  for (std::u16string_view line : splitExportLines(prepared)) {
    ExportBlock& block = blocks.emplace_back();
    block.line = line;
    if (isExportFenceLine(line)) {
      block.kind = inCode ? Kind::fenceClose : Kind::fenceOpen;
      inCode = !inCode;
    } else if (inCode) {
      block.kind = Kind::code;
    } else if (isExportBlankLine(line)) {
      block.kind = Kind::blank;
    } else if (auto heading = parseMarkdownHeadingLine(line)) {
      block.kind = Kind::heading;
      block.text = std::move(heading->text);
      block.headingLevel = heading->level;
    } else if (auto quote = parseBlockquoteLine(line)) {
      block.kind = Kind::quote;
      block.text = std::move(*quote);
    } else if (auto item = parseListItemLine(line, point)) {
      block.kind = Kind::listItem;
      block.text = std::move(*item);
    }
  }
  return blocks;
}

}  // namespace wrenloft
