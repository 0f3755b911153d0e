#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// One run of a line's inline formatting as the print, PDF, DOCX and HTML writers read it. The
// flags combine as the Markdown nests them: a run may be bold and italic at once, or code inside
// a link.
struct ExportInlineRun {
  std::u16string text;
  bool isBold = false;
  bool isItalic = false;
  bool isCode = false;
  bool isStrikethrough = false;
  std::optional<std::u16string> link;
  std::optional<std::u16string> linkTitle;

  bool operator==(const ExportInlineRun&) const = default;
};

// Splits the text of one block (a paragraph line, a heading's, quote's or list item's text) into
// runs as CommonMark reads inline Markdown: emphasis pairs by the flanking rules, a backslash
// escape makes a marker literal, an unpaired marker is text, links keep balanced parentheses and
// their titles, autolinks lose their angle brackets, an image shows its description. The text is
// read as inline text only: a leading "#", ">", list marker or link definition stays text. Leading
// and trailing blanks are kept as written. Never empty: a line that yields no run comes back as one
// plain run of itself.
std::vector<ExportInlineRun> parseExportInlineRuns(std::u16string_view line);

// Whether the paragraph these runs show reads from right to left: the first strong character of
// the text a reader sees (Markdown markers and link targets left out) decides.
bool readsRightToLeft(const std::vector<ExportInlineRun>& runs);

}  // namespace wrenloft
