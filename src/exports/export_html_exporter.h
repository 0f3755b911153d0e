#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exports/export_inline_run.h"

namespace wrenloft {

// Writes the editor's text as one self-contained HTML page with an inline style sheet, converted
// line by line with the export parsers. Works in UTF-16; the command encodes the page as UTF-8.
struct HtmlExporter {
  static std::u16string renderInline(std::u16string_view line);
  static std::u16string renderRun(const ExportInlineRun& run);
  // Appends the buffered code lines as one "pre" block when there are any, and empties the buffer.
  static void renderCodeBlock(std::vector<std::u16string_view>& buffer, std::u16string& body);
  // "&", "<" and ">" escaped, in that order.
  static std::u16string escapeText(std::u16string_view text);
};

// The whole page for the editor's text; `title` names the page and fills a blank document.
std::u16string makeHTMLDocument(std::u16string_view editorText, std::u16string_view title);

}  // namespace wrenloft
