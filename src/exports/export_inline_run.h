#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft {

// One run of a line's inline formatting as the DOCX and HTML writers read it. A run is plain,
// bold, italic, code, strikethrough or a link: the parser never combines two of these.
struct ExportInlineRun {
  std::u16string text;
  bool isBold = false;
  bool isItalic = false;
  bool isCode = false;
  bool isStrikethrough = false;
  std::optional<std::u16string> link;

  bool operator==(const ExportInlineRun&) const = default;
};

// Splits one line into runs with the export's own small inline grammar (code spans, "~~", "**",
// "__", links, "*", "_"). Never empty: a line that yields no run comes back as one plain run.
std::vector<ExportInlineRun> parseExportInlineRuns(std::u16string_view line);

}  // namespace wrenloft
