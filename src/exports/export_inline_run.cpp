/*
 * Turns one line of Markdown into runs of uniformly formatted text. The line's outer blanks are
 * set aside, the rest is escaped so that it cannot open a block, the platform parser splits it
 * into spans, and the blanks return as plain runs. Direction is judged afterwards from the runs'
 * joined text.
 */
#include "exports/export_inline_run.h"

#include "exports/export_preparation.h"
#include "platform/print/print_inline_markdown.h"
#include "platform/unicode/direction.h"

namespace wrenloft {

namespace {

// Only these two count as blanks, so a no-break space at the edge of a line is treated as text and
// not set aside.
bool isBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// The end of the text also ends a marker, so a lone "#" or "-" counts as one.
bool endsMarker(std::u16string_view text, size_t i) { return i >= text.size() || isBlankOrTab(text[i]); }

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "[label]:" at the start, which CommonMark would take as a link definition and print nothing of.
bool looksLikeLinkDefinition(std::u16string_view text) {
  if (!text.starts_with(u'[')) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == u'\\') {
      // Skips the escaped character, so the bracket in "[a\]b]: x" does not close the label early.
      ++i;
    } else if (text[i] == u']') {
      return i + 1 < text.size() && text[i + 1] == u':';
    }
  }
  return false;
}

// The text with a backslash before whatever would open a block at its start (a heading, quote,
// list item, scene break, fence or link definition), so that a Markdown reader sees inline text
// only. The backslash escapes ASCII punctuation, so it never shows itself.
std::u16string inlineOnly(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 1);
  if (text.empty()) return out;
  const char16_t first = text.front();
  bool escapeFirst = false;
  if (first == u'#') {
    size_t marks = 0;
    while (marks < text.size() && text[marks] == u'#') ++marks;
    // "## Plan" is escaped, while "#tag" and a row of seven marks are not headings and stay as
    // they are.
    escapeFirst = marks <= 6 && endsMarker(text, marks);
  } else if (first == u'>') {
    escapeFirst = true;
  } else if (first == u'-' || first == u'+' || first == u'*' || first == u'_') {
    // "* item" is escaped but "*word*" is not, which leaves its emphasis to the parser. An
    // underscore opens no list, so it matters only in a scene break.
    escapeFirst = (first != u'_' && endsMarker(text, 1)) || isExportThematicBreakLine(text);
  } else if (text.starts_with(u"```") || text.starts_with(u"~~~")) {
    escapeFirst = true;
  } else if (looksLikeLinkDefinition(text)) {
    escapeFirst = true;
  } else if (isAsciiDigit(first)) {
    size_t digits = 0;
    while (digits < text.size() && isAsciiDigit(text[digits])) ++digits;
    // A backslash before a digit would show, so it goes before the delimiter instead: "12. May"
    // becomes "12\. May". Ten or more digits do not make a list number.
    if (digits <= 9 && digits < text.size() && (text[digits] == u'.' || text[digits] == u')') &&
        endsMarker(text, digits + 1)) {
      out.append(text.substr(0, digits));
      out += u'\\';
      out.append(text.substr(digits));
      return out;
    }
  }
  if (escapeFirst) out += u'\\';
  out.append(text);
  return out;
}

// Drops empty runs and joins a run to the previous one when format, link and link title all match,
// so callers do not get needless splits.
void appendRun(std::vector<ExportInlineRun>& runs, ExportInlineRun run) {
  if (run.text.empty()) return;
  if (!runs.empty()) {
    ExportInlineRun& last = runs.back();
    if (last.isBold == run.isBold && last.isItalic == run.isItalic && last.isCode == run.isCode &&
        last.isStrikethrough == run.isStrikethrough && last.link == run.link && last.linkTitle == run.linkTitle) {
      last.text += run.text;
      return;
    }
  }
  runs.push_back(std::move(run));
}

ExportInlineRun plainRun(std::u16string_view text) {
  ExportInlineRun run;
  run.text = std::u16string(text);
  return run;
}

}  // namespace

std::vector<ExportInlineRun> parseExportInlineRuns(std::u16string_view line) {
  size_t start = 0;
  size_t end = line.size();
  while (start < end && isBlankOrTab(line[start])) ++start;
  while (end > start && isBlankOrTab(line[end - 1])) --end;
  const std::u16string_view core = line.substr(start, end - start);

  const auto spans = core.empty() ? std::nullopt : platform::parseInlineMarkdown(inlineOnly(core));
  bool coreShowsText = false;
  if (spans) {
    for (const auto& span : *spans) coreShowsText = coreShowsText || !span.text.empty();
  }
  // Nothing visible (an empty link, a failed parse): the line stays as written.
  if (!coreShowsText) return {plainRun(line)};

  std::vector<ExportInlineRun> runs;
  appendRun(runs, plainRun(line.substr(0, start)));
  for (const auto& span : *spans) {
    ExportInlineRun run;
    run.text = span.text;
    run.isBold = span.strong;
    run.isItalic = span.emphasis;
    run.isCode = span.code;
    run.isStrikethrough = span.strikethrough;
    run.link = span.link;
    run.linkTitle = span.linkTitle;
    appendRun(runs, std::move(run));
  }
  // Joins the last run if that one is plain.
  appendRun(runs, plainRun(line.substr(end)));
  return runs;
}

// Link targets and removed markup have no say in the direction, since only the runs' text is
// joined.
bool readsRightToLeft(const std::vector<ExportInlineRun>& runs) {
  std::u16string shown;
  for (const ExportInlineRun& run : runs) shown += run.text;
  return platform::isRightToLeftParagraph(shown);
}

}  // namespace wrenloft
