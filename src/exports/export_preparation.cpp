/*
 * Turns the editor's text into prepared Markdown and then into typed blocks, working line by line.
 * prepareExportMarkdown comes first: it drops forbidden characters, rewrites indented code as
 * fences and spaces heading marks. readExportBlocks then takes that result and classifies its
 * lines with the small parse functions. Both cut lines with splitExportLines and recognise fences,
 * blank lines and list items through the same predicates, so a change to one predicate shifts both
 * passes. The line views in the blocks point into the prepared text, which must outlive them.
 */
#include "exports/export_preparation.h"

#include "exports/export_text_encoding.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"

namespace wrenloft {

// Whitespace must follow the marker, so "-item" is no bullet, while "- " matches with an empty
// capture.
const platform::BuiltinRegex bulletListItemPattern{u"^\\s*[-*+]\\s+(.*)$"};
// The whitespace after the point keeps a line such as "1.5 metres" from being read as an item.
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
      // Stepping over the LF keeps the pair one line end: "a\r\nb" gives "a" and "b" with no empty
      // line between them.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // What follows the last line end is a line even when empty, so "a\n" gives "a" and "", and the
  // result holds at least one line.
  lines.push_back(text.substr(start));
  return lines;
}

bool isExportFenceLine(std::u16string_view line) {
  std::u16string_view trimmed = trimBlanks(line);
  return trimmed.starts_with(u"```") || trimmed.starts_with(u"~~~");
}

bool isExportBlankLine(std::u16string_view line) { return trimBlanks(line).empty(); }

bool isExportThematicBreakLine(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && i < 3 && line[i] == u' ') ++i;
  // After four leading blanks the loop above stops on the fourth, which is no mark, and the line
  // is refused here.
  if (i >= line.size() || (line[i] != u'*' && line[i] != u'-' && line[i] != u'_')) return false;
  const char16_t mark = line[i];
  int marks = 0;
  for (; i < line.size(); ++i) {
    if (line[i] == mark) {
      ++marks;
    } else if (line[i] != u' ' && line[i] != u'\t') {
      return false;
    }
  }
  return marks >= 3;
}

size_t exportIndentColumns(std::u16string_view line) {
  size_t columns = 0;
  for (char16_t c : line) {
    if (c == u' ') {
      ++columns;
    } else if (c == u'\t') {
      // A tab fills up to the next stop: after two blanks it adds 4 - 2 = 2 columns and ends at 4,
      // and from column 4 it adds a full four.
      columns += 4 - columns % 4;
    } else {
      break;
    }
  }
  return columns;
}

std::u16string normalizeHeadingMarkerSpacing(std::u16string_view line) {
  if (line.empty() || line.front() != u'#') return std::u16string(line);
  size_t marks = countHashes(line, 0);
  // "#Title" becomes "# Title", but seven marks, marks alone and marks already spaced stay as they
  // are. The length test must precede the index, which would otherwise read past a line made of
  // marks only.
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
  // Sets the fence apart from text before it; at the start of the output or after an empty line
  // nothing is added. "Text" followed by buffered "x" gives "Text", "", "```", "x", "```", "".
  if (!output.empty() && !output.back().empty()) output.emplace_back();
  output.emplace_back(u"```");
  for (auto& line : buffer) output.push_back(std::move(line));
  output.emplace_back(u"```");
  output.emplace_back();
  buffer.clear();
}

namespace {

bool isListItemLine(std::u16string_view line) {
  // A scene break such as "* * *" also fits the bullet pattern, so it has to be ruled out first.
  return !isExportThematicBreakLine(line) && parseListItemLine(line).has_value();
}

bool startsIndented(std::u16string_view line) { return line.starts_with(u'\t') || line.starts_with(u"    "); }

}  // namespace

std::u16string prepareExportMarkdown(std::u16string_view text, std::u16string_view title) {
  bool blank = true;
  for (char16_t c : text) {
    if (!isExportWhitespaceOrNewline(c)) {
      blank = false;
      break;
    }
  }
  // An empty text ends up here too, since the loop above found nothing to clear the flag.
  if (blank) return u"# " + removingXmlForbiddenCharacters(title);

  std::vector<std::u16string> output;
  std::vector<std::u16string> buffer;
  bool inFence = false;
  // Set from a list item on through the blank and indented lines after it: an indented line there
  // belongs to the item, as a nested item or a continuation, and never opens code.
  bool inList = false;
  for (std::u16string_view rawLine : splitExportLines(text)) {
    // Cleaning comes before the tests, so a forbidden control character ahead of a mark does not
    // hide it. It comes after the split because U+000B and U+000C end lines but are forbidden in
    // XML: dropped earlier, they would join two lines. `line` views `clean` and is valid for this
    // pass of the loop only, so the output takes copies.
    const std::u16string clean = removingXmlForbiddenCharacters(rawLine);
    const std::u16string_view line = clean;
    if (inFence) {
      if (isExportFenceLine(line)) inFence = false;
      output.emplace_back(line);
      continue;
    }
    if (!inList && startsIndented(line)) {
      // Only one level of indent is removed; the rest belongs to the code, so six leading blanks
      // leave two.
      buffer.emplace_back(line.substr(line.starts_with(u'\t') ? 1 : 4));
      continue;
    }
    if (isExportBlankLine(line)) {
      // An empty line ends the buffered code, so indented chunks on either side of it become two
      // fenced blocks. `inList` is left alone, which lets a list go on after the gap.
      flushIndentedCodeBlock(buffer, output);
      output.emplace_back(line);
      continue;
    }
    flushIndentedCodeBlock(buffer, output);
    if (isListItemLine(line)) {
      // An item opens the list, and a line at column 0 that is no item ends it. Other indented
      // lines leave the flag as it was, so a deeply indented line further down still nests instead
      // of becoming code.
      inList = true;
    } else if (exportIndentColumns(line) == 0) {
      inList = false;
    }
    if (isExportFenceLine(line)) {
      inFence = true;
      output.emplace_back(line);
    } else {
      output.push_back(normalizeHeadingMarkerSpacing(line));
    }
  }
  // Code that runs to the end of the text has no later line to flush it.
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
  // Marks with no text after them are no heading, so "## " is left to the caller's later tests.
  if (i >= line.size()) return std::nullopt;
  return ExportHeading{static_cast<int>(marks), std::u16string(line.substr(i))};
}

std::optional<std::u16string> parseBlockquoteLine(std::u16string_view line) {
  size_t i = skipBlanksAndTabs(line, 0);
  if (i >= line.size() || line[i] != u'>') return std::nullopt;
  // All whitespace after the marker goes. A lone ">" gives an empty text, which is still a quote,
  // so callers must test for a value and not for emptiness.
  i = skipWhitespace(line, i + 1);
  return std::u16string(line.substr(i));
}

std::optional<std::u16string> parseListItemLine(std::u16string_view line, ListNumberPoint point) {
  // Cheap rejection before any regex work: an item holds a marker or a digit after whitespace.
  if (skipWhitespace(line, 0) >= line.size()) return std::nullopt;

  if (auto bullet = bulletListItemPattern->wholeMatch(line)) return u"\u2022 " + groupText(line, *bullet, 1);
  if (auto numbered = numberedListItemPattern->wholeMatch(line)) {
    // Both "3. milk" and "3) milk" come out as "3. milk", or as "3\. milk" when the point is
    // escaped.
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
  // A fence opened inside a block quote ("> ```"): the quoted lines after it are code, up to its
  // quoted closing fence or the first line that is no longer quoted.
  bool inQuotedCode = false;
  // The indent columns of the list items open at this line, outermost first: an item indented
  // deeper than the last one nests in it, one indented as deep as an earlier one is its sibling.
  std::vector<size_t> openItems;
  for (std::u16string_view line : splitExportLines(prepared)) {
    // The reference holds only until the next emplace_back, so it is not kept past this pass of
    // the loop.
    ExportBlock& block = blocks.emplace_back();
    block.line = line;
    const size_t indent = exportIndentColumns(line);
    // Within an unquoted fence a leading ">" is part of the code, so quotes are looked for only
    // outside one.
    if (!inCode) {
      const std::optional<std::u16string> quoted = parseBlockquoteLine(line);
      if (!quoted) {
        // When the quote stops, its code stops too, without a fenceClose block, and the line goes
        // on to the tests below.
        inQuotedCode = false;
      } else if (inQuotedCode || isExportFenceLine(*quoted)) {
        block.quoted = true;
        openItems.clear();
        if (isExportFenceLine(*quoted)) {
          // The kind depends on the flag as it was before this fence, so it must be set before the
          // flag flips.
          block.kind = inQuotedCode ? Kind::fenceClose : Kind::fenceOpen;
          inQuotedCode = !inQuotedCode;
        } else {
          // The code as written after the quote marker and the one blank that may follow it.
          block.kind = Kind::code;
          // The first ">" is the quote marker, as only blanks and tabs may precede it. `quoted`
          // has lost all its leading whitespace, so the code is cut from `line` instead: ">   x"
          // keeps two of its three blanks.
          size_t from = line.find(u'>') + 1;
          if (from < line.size() && (line[from] == u' ' || line[from] == u'\t')) ++from;
          block.line = line.substr(from);
        }
        continue;
      }
    }
    // The order of these tests matters. Fences and code come first so that "#" or ">" lines in
    // code are not interpreted, and scene breaks come before list items because "- - -" fits both.
    if (isExportFenceLine(line)) {
      block.kind = inCode ? Kind::fenceClose : Kind::fenceOpen;
      inCode = !inCode;
      openItems.clear();
    } else if (inCode) {
      block.kind = Kind::code;
    } else if (isExportBlankLine(line)) {
      // `openItems` survives a blank line, so an indented line after the gap still continues its
      // item.
      block.kind = Kind::blank;
    } else if (isExportThematicBreakLine(line)) {
      block.kind = Kind::thematicBreak;
      openItems.clear();
    } else if (auto heading = parseMarkdownHeadingLine(line)) {
      block.kind = Kind::heading;
      block.text = std::move(heading->text);
      block.headingLevel = heading->level;
      openItems.clear();
    } else if (auto quote = parseBlockquoteLine(line)) {
      block.kind = Kind::quote;
      block.text = std::move(*quote);
      openItems.clear();
    } else if (auto item = parseListItemLine(line, point)) {
      block.kind = Kind::listItem;
      block.text = std::move(*item);
      while (!openItems.empty() && openItems.back() >= indent) openItems.pop_back();
      // Items indented as deep as this one or deeper are closed by now, so those left are its
      // ancestors. Indents of 0, 2, 4 and 2 give levels 0, 1, 2 and 1.
      block.listLevel = static_cast<int>(openItems.size());
      openItems.push_back(indent);
    } else if (!openItems.empty() && indent > 0) {
      block.kind = Kind::listContinuation;
      block.text = std::u16string(line.substr(skipBlanksAndTabs(line, 0)));
      while (openItems.size() > 1 && openItems.back() >= indent) openItems.pop_back();
      // The outermost item is never popped here, so the level is at least 1. Under items at
      // columns 0 and 2, a line indented by 2 gets level 1 and one indented by 4 gets level 2.
      block.listLevel = static_cast<int>(openItems.size());
    } else {
      // The block keeps its default kind, paragraph, and an empty `text`; its content is read from
      // `line`.
      openItems.clear();
    }
  }
  return blocks;
}

}  // namespace wrenloft
