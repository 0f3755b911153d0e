#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"

namespace wrenloft {

// The line-oriented reading of the editor's text that print, PDF, DOCX and HTML share.
// Every function here is pure and keeps no state.

// Newline characters that end an export line: U+000A to U+000D, U+0085, U+2028 and U+2029. A CR
// directly followed by LF is one line end, as every reader of the exported files takes it.
bool isExportNewline(char16_t c);

// Space separators and tab: the set fence lines are trimmed of.
bool isExportBlank(char16_t c);

// Space separators, line and paragraph separators, U+0009 to U+000D and U+0085.
bool isExportWhitespaceOrNewline(char16_t c);

// A bullet list line ("- item", "* item", "+ item"); capture 1 is the item text.
extern const platform::BuiltinRegex bulletListItemPattern;
// A numbered list line ("3. item", "3) item"); capture 1 is the number, capture 2 the item text.
// The review targets use it too, to leave list items out of prose.
extern const platform::BuiltinRegex numberedListItemPattern;

// The text cut at every export line end (CR LF counting once); an empty text is one empty line.
std::vector<std::u16string_view> splitExportLines(std::u16string_view text);

// True when the line, trimmed of blanks and tabs, opens or closes a fenced code block.
bool isExportFenceLine(std::u16string_view line);

// True when the line holds nothing but blanks and tabs.
bool isExportBlankLine(std::u16string_view line);

// True for a scene break: three or more of one of "*", "-" or "_" alone on the line, blanks and
// tabs allowed between them, after at most three leading blanks.
bool isExportThematicBreakLine(std::u16string_view line);

// The columns of the line's leading blanks and tabs, a tab reaching the next multiple of four.
size_t exportIndentColumns(std::u16string_view line);

// The text the export writers read: indented code becomes fenced code, heading marks get their
// blank, characters XML forbids are dropped, and a blank text becomes a level-1 heading carrying
// `title`. Lines inside a fenced block pass through untouched, and a line indented under a list
// item stays as it is: it nests in the item, it is no code.
std::u16string prepareExportMarkdown(std::u16string_view text, std::u16string_view title);

// The line with a blank inserted after its leading heading marks when they lack one.
std::u16string normalizeHeadingMarkerSpacing(std::u16string_view line);

// Appends the buffered indented lines to `output` as a fenced block and empties the buffer.
void flushIndentedCodeBlock(std::vector<std::u16string>& buffer, std::vector<std::u16string>& output);

struct ExportHeading {
  int level = 0;
  std::u16string text;
  bool operator==(const ExportHeading&) const = default;
};

std::optional<ExportHeading> parseMarkdownHeadingLine(std::u16string_view line);

// The quote text, possibly empty.
std::optional<std::u16string> parseBlockquoteLine(std::u16string_view line);

// How a numbered item's point is written: plain for DOCX and HTML, escaped ("\. ") for text that
// goes on through a Markdown parser, which would otherwise read the number as a list marker.
enum class ListNumberPoint { plain, markdownEscaped };

// The item's display text: "• " and the text for bullets, the number, a point, a blank and the
// text for numbered items.
std::optional<std::u16string> parseListItemLine(std::u16string_view line,
                                                ListNumberPoint point = ListNumberPoint::plain);

// One line of prepared text as the export writers lay it out.
struct ExportBlock {
  // `listContinuation` is a line indented under a list item that is no item itself.
  enum class Kind {
    fenceOpen,
    fenceClose,
    code,
    blank,
    thematicBreak,
    heading,
    quote,
    listItem,
    listContinuation,
    paragraph
  };
  Kind kind = Kind::paragraph;
  std::u16string_view line;  // the whole line, as written
  // The heading, quote or list item text, a continuation without its indent; empty otherwise.
  std::u16string text;
  int headingLevel = 0;
  // How deep a list item nests (0 for a top-level item); a continuation carries the level of the
  // item it continues plus one.
  int listLevel = 0;
  // A fence or code line inside a block quote; `line` of such a code line is the code alone,
  // without the quote marker.
  bool quoted = false;
};

// Every line of prepared text in order, read as the export writers read it: the lines between
// fences are code (a fence inside a block quote holds the quoted lines up to its quoted closing
// fence or the end of the quote), and the rest are blank, a scene break, a heading, a quote, a
// list item (with its nesting level), a line continuing a list item, or a paragraph.
std::vector<ExportBlock> readExportBlocks(std::u16string_view prepared,
                                          ListNumberPoint point = ListNumberPoint::plain);

}  // namespace wrenloft
