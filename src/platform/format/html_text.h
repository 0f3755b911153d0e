#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// The text a reader sees in an HTML fragment or page (UTF-8), as plain text: blank lines between
// paragraphs, headings, quotes, lists and tables; a line break for each <br>, list item, table row
// and division; a tab between table cells. Runs of blanks and line breaks collapse to one blank
// as a browser shows them, except inside <pre>; entities become their characters; scripts, style
// sheets, the head and comments give nothing. Tolerant of broken markup; reads no external
// resource.
std::u16string plainTextOfHtml(std::string_view html);

}  // namespace wrenloft::platform
