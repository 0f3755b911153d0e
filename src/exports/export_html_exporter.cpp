/*
 * Builds an HTML page as one UTF-16 string. The text is first prepared as Markdown and split into
 * blocks, and each block's inline runs are rendered to tags and placed in the element for its
 * kind. Code lines take another path: they collect in a buffer, skip inline parsing and are
 * written as one element once the code ends. Text and attribute values are escaped as they are
 * appended, so finished HTML must not be passed through the escaping again.
 */
#include "exports/export_html_exporter.h"

#include <string>

#include "exports/export_preparation.h"
#include "exports/export_text_encoding.h"

namespace wrenloft {

namespace {

constexpr std::u16string_view kPageHead =
    u"<!doctype html>\n"
    u"<html lang=\"en\">\n"
    u"<head>\n"
    u"<meta charset=\"utf-8\">\n"
    u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// Starts inside the head that kPageHead leaves open, so the title has to be written between the
// two. It then closes the head and opens "body" and "main", which kPageTail closes. The 1.4em hang
// of ".list" is the same step that listStyleAttribute uses for each level.
constexpr std::u16string_view kPageStyle =
    u"<style>\n"
    u"body {\n"
    u"  margin: 0;\n"
    u"  color: #111;\n"
    u"  background: #fff;\n"
    u"  font: 17px/1.55 -apple-system, BlinkMacSystemFont, \"New York\", Georgia, serif;\n"
    u"}\n"
    u"main {\n"
    u"  max-width: 760px;\n"
    u"  margin: 56px auto;\n"
    u"  padding: 0 32px;\n"
    u"}\n"
    u"h1, h2, h3, h4, h5, h6 {\n"
    u"  line-height: 1.2;\n"
    u"  margin: 1.25em 0 .55em;\n"
    u"  font-weight: 650;\n"
    u"}\n"
    u"h1 { font-size: 2.15em; margin-top: 0; }\n"
    u"h2 { font-size: 1.65em; }\n"
    u"h3 { font-size: 1.32em; }\n"
    u"p { margin: 0 0 .85em; }\n"
    u"blockquote {\n"
    u"  margin: 1em 0;\n"
    u"  padding-left: 1em;\n"
    u"  border-left: 3px solid #999;\n"
    u"  color: #555;\n"
    u"}\n"
    u"pre {\n"
    u"  white-space: pre-wrap;\n"
    u"  overflow-wrap: anywhere;\n"
    u"  padding: 14px;\n"
    u"  background: #f4f4f4;\n"
    u"  border-radius: 6px;\n"
    u"}\n"
    u"code {\n"
    u"  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;\n"
    u"  font-size: .92em;\n"
    u"}\n"
    u"a { color: #0645ad; }\n"
    u".list { padding-left: 1.4em; text-indent: -1.4em; }\n"
    u"</style>\n"
    u"</head>\n"
    u"<body>\n"
    u"<main>\n";

constexpr std::u16string_view kPageTail =
    u"</main>\n"
    u"</body>\n"
    u"</html>";

// Works one code unit at a time, so an ampersand it has just written is never escaped again: "a<b"
// becomes "a&lt;b", not "a&amp;lt;b". Surrogate pairs pass through unchanged.
void appendEscaped(std::u16string& out, std::u16string_view text, bool escapeQuotes) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"':
        if (escapeQuotes) {
          out += u"&quot;";
          break;
        }
        // In element text a double quote needs no escape and is copied like an ordinary character;
        // only attribute values, which are delimited by it, ask for the entity.
        [[fallthrough]];
      default: out += c;
    }
  }
}

// Adds the level to the digit zero, so it yields a correct number only for a level from 0 to 9.
std::u16string headingLevelText(int level) { return std::u16string(1, static_cast<char16_t>(u'0' + level)); }

// A nested list level or a list continuation is indented by the hanging indent of each level,
// on the side the paragraph starts from. The style sheet hangs list items from the left: a
// right-to-left item hangs from the right instead.
std::u16string listStyleAttribute(int levels, bool rightToLeft, bool hanging) {
  std::u16string style;
  // Only the padding changes sides. The negative text indent of the class applies to the side
  // where the line starts, so it already follows the direction.
  if (rightToLeft && hanging) style += u"padding-left: 0; padding-right: 1.4em;";
  if (levels > 0) {
    std::u16string value;
    // Integer tenths avoid floating-point formatting: level 2 gives 28, which is split before its
    // last digit into "2.8em". Level 0 adds no margin.
    for (char c : std::to_string(levels * 14)) value += static_cast<char16_t>(c);
    // Tenths of an em, written as a decimal.
    const std::u16string em =
        value.size() > 1 ? value.substr(0, value.size() - 1) + u"." + value.substr(value.size() - 1) : u"0." + value;
    if (!style.empty()) style += u' ';
    style += (rightToLeft ? u"margin-right: " : u"margin-left: ") + em + u"em";
  }
  return style.empty() ? style : u" style=\"" + style + u"\"";
}

// The style sheet draws a quote's bar on the left; a right-to-left quote has it on the right.
constexpr std::u16string_view kRightToLeftQuoteStyle =
    u" style=\"padding-left: 0; padding-right: 1em; border-left: 0; border-right: 3px solid #999\"";

// A block's inline HTML, and the attribute that gives a right-to-left block its direction (so a
// browser sets it from the right, its full stop on the left); left-to-right blocks carry none.
struct BlockContent {
  std::u16string html;
  // Views a string literal or stays empty, so it remains valid when the struct is returned by
  // value.
  std::u16string_view direction;
  bool rightToLeft = false;
};

// Parses the runs once and uses them for both the HTML and the direction, so the direction is
// judged from the text without its markup.
BlockContent blockContent(std::u16string_view text) {
  const std::vector<ExportInlineRun> runs = parseExportInlineRuns(text);
  BlockContent content;
  for (const ExportInlineRun& run : runs) content.html += HtmlExporter::renderRun(run);
  content.rightToLeft = readsRightToLeft(runs);
  if (content.rightToLeft) content.direction = u" dir=\"rtl\"";
  return content;
}

}  // namespace

std::u16string HtmlExporter::escapeText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  appendEscaped(out, text, false);
  return out;
}

// Wraps from the inside out, so the order of the tests fixes the nesting: a bold code run with a
// link becomes an "a" around "strong" around "code". Each run closes its own tags, so neighbouring
// runs can be joined without overlapping elements.
std::u16string HtmlExporter::renderRun(const ExportInlineRun& run) {
  std::u16string html = escapeText(run.text);
  if (run.isCode) html = u"<code>" + html + u"</code>";
  if (run.isBold) html = u"<strong>" + html + u"</strong>";
  if (run.isItalic) html = u"<em>" + html + u"</em>";
  if (run.isStrikethrough) html = u"<del>" + html + u"</del>";
  if (run.link) {
    std::u16string anchor = u"<a href=\"";
    // The target stands inside double quotes, so a quote in it must be escaped or it would end the
    // attribute early.
    appendEscaped(anchor, *run.link, true);
    anchor += u'"';
    if (run.linkTitle) {
      anchor += u" title=\"";
      appendEscaped(anchor, *run.linkTitle, true);
      anchor += u'"';
    }
    html = anchor + u">" + html + u"</a>";
  }
  return html;
}

std::u16string HtmlExporter::renderInline(std::u16string_view line) {
  std::u16string html;
  for (const auto& run : parseExportInlineRuns(line)) html += renderRun(run);
  return html;
}

void HtmlExporter::renderCodeBlock(std::vector<std::u16string_view>& buffer, std::u16string& body) {
  if (buffer.empty()) return;
  body += u"<pre><code>";
  for (size_t i = 0; i < buffer.size(); ++i) {
    // The newline goes between lines and not after the last, so the block does not end with an
    // extra empty line.
    if (i > 0) body += u'\n';
    appendEscaped(body, buffer[i], false);
  }
  body += u"</code></pre>\n";
  buffer.clear();
}

std::u16string makeHTMLDocument(std::u16string_view editorText, std::u16string_view title) {
  const std::u16string prepared = prepareExportMarkdown(editorText, title);

  std::u16string page;
  // Only a first guess to limit reallocation: 4000 prepared units reserve 7048. The page still
  // grows when tags and entities need more.
  page.reserve(prepared.size() * 5 / 4 + 2048);
  page += kPageHead;
  page += u"<title>";
  // The title is escaped here because it goes straight into the head and not through the block
  // rendering below.
  page += HtmlExporter::escapeText(removingXmlForbiddenCharacters(title));
  page += u"</title>\n";
  page += kPageStyle;

  using Kind = ExportBlock::Kind;
  std::vector<std::u16string_view> codeLines;
  bool quotedCode = false;
  // Code inside a block quote stays inside one.
  const auto flushCode = [&] {
    if (codeLines.empty()) return;
    if (quotedCode) page += u"<blockquote>";
    HtmlExporter::renderCodeBlock(codeLines, page);
    // renderCodeBlock ends its output with a newline; inserting one unit before the end puts the
    // closing tag ahead of it.
    if (quotedCode) page.insert(page.size() - 1, u"</blockquote>");
  };
  for (const ExportBlock& block : readExportBlocks(prepared)) {
    // Code ends at its closing fence, or where the quote holding it ends.
    if (block.kind != Kind::code) flushCode();
    // Must follow the flush above, which still needs the value of the code lines just finished;
    // this block may already lie outside their quote.
    quotedCode = block.quoted;
    switch (block.kind) {
      // These write nothing themselves, but reaching one has already flushed the code before it. A
      // fence pair with no code lines leaves no trace on the page.
      case Kind::fenceOpen:
      case Kind::fenceClose:
      case Kind::blank: break;
      case Kind::code: codeLines.push_back(block.line); break;
      case Kind::heading: {
        const std::u16string level = headingLevelText(block.headingLevel);
        const BlockContent content = blockContent(block.text);
        page += u"<h" + level + std::u16string(content.direction) + u">" + content.html + u"</h" + level + u">\n";
        break;
      }
      case Kind::quote: {
        const BlockContent content = blockContent(block.text);
        page += u"<blockquote" + std::u16string(content.direction) +
                std::u16string(content.rightToLeft ? kRightToLeftQuoteStyle : u"") + u"><p>" + content.html +
                u"</p></blockquote>\n";
        break;
      }
      case Kind::listItem: {
        const BlockContent content = blockContent(block.text);
        page += u"<p class=\"list\"" + std::u16string(content.direction) +
                listStyleAttribute(block.listLevel, content.rightToLeft, true) + u">" + content.html + u"</p>\n";
        break;
      }
      case Kind::listContinuation: {
        const BlockContent content = blockContent(block.text);
        page += u"<p" + std::u16string(content.direction) +
                listStyleAttribute(block.listLevel, content.rightToLeft, false) + u">" + content.html + u"</p>\n";
        break;
      }
      case Kind::thematicBreak: page += u"<hr>\n"; break;
      case Kind::paragraph: {
        const BlockContent content = blockContent(block.line);
        page += u"<p" + std::u16string(content.direction) + u">" + content.html + u"</p>\n";
        break;
      }
    }
  }
  // Code that runs to the end of the text has no later block to flush it, so it would be lost
  // without this call.
  flushCode();

  page += kPageTail;
  return page;
}

}  // namespace wrenloft
