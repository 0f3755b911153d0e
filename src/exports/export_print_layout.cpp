/*
 * Lays out prepared Markdown as a print document. renderMarkdownForPrint has the text read into
 * blocks and turns each one, fence lines aside, into a single paragraph. It builds a BlockStyle
 * for the kind of line from the base size and the body families; the paragraph helpers copy that
 * style into the runs and lay inline formatting over it. Code lines skip the inline parser and
 * print literally. The base size is used as given: only exportPrintBaseSize clamps it.
 */
#include "exports/export_print_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "exports/export_preparation.h"
#include "model/editor_font_choice.h"
#include "exports/export_inline_run.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

using platform::PrintDocument;
using platform::PrintFont;
using platform::PrintFontWeight;
using platform::PrintParagraph;
using platform::PrintParagraphStyle;
using platform::PrintRun;

// The renderer fills this by position, as font, color and paragraph, so reordering the members
// would break those initialisers.
struct BlockStyle {
  PrintFont font;
  platform::PrintColor color = kPrintTextColor;
  PrintParagraphStyle paragraph;
};

double headingScale(int level) {
  switch (level) {
    case 1: return 1.8;
    case 2: return 1.45;
    case 3: return 1.25;
    // Levels 4 to 6 share one size, just above the body text.
    default: return 1.08;
  }
}

PrintFont codeFont(double blockSize) {
  PrintFont font;
  font.monospaced = true;
  // Nine tenths of the surrounding size, but no less than the minimum: a block of 11 points gives
  // 9.9, raised to 10, and one of 18 gives 16.2.
  font.pointSize = std::max(kPrintMinimumCodeSize, 0.9 * blockSize);
  return font;
}

// Takes the text literally, so Markdown marks in it stay visible, and puts it in exactly one run,
// even when it is empty.
PrintParagraph paragraphWithText(const BlockStyle& style, std::u16string text) {
  PrintParagraph paragraph;
  paragraph.style = style.paragraph;
  PrintRun run;
  run.text = std::move(text);
  run.font = style.font;
  run.color = style.color;
  paragraph.runs.push_back(std::move(run));
  return paragraph;
}

// The run of one inline run over the block's style.
PrintRun styledRun(const ExportInlineRun& inline_, const BlockStyle& block) {
  PrintRun run;
  run.text = inline_.text;
  run.font = block.font;
  run.color = block.color;
  if (inline_.isBold) run.font.bold = true;
  if (inline_.isItalic) run.font.italic = true;
  if (inline_.isCode) {
    // Replaces the whole font, including the block's families and anything set just above, so it
    // has to be weighed against the order of the bold and italic lines. The size still follows the
    // block: code in a 19.8 point heading is set at 17.82.
    run.font = codeFont(block.font.pointSize);
    run.color = kPrintCodeColor;
  }
  if (inline_.isStrikethrough) run.strikethrough = true;
  // Links come last so that their colour wins: code inside a link keeps the code font but turns
  // blue.
  if (inline_.link) {
    run.link = inline_.link;
    run.underline = true;
    run.color = kPrintLinkColor;
  }
  return run;
}

// The block's text read as inline Markdown, the way the DOCX and HTML writers read it.
PrintParagraph inlineParagraph(std::u16string_view text, const BlockStyle& style) {
  PrintParagraph paragraph;
  paragraph.style = style.paragraph;
  for (const auto& run : parseExportInlineRuns(text)) {
    // Runs without text are skipped, which can leave the paragraph with none; the fallback below
    // covers that.
    if (!run.text.empty()) paragraph.runs.push_back(styledRun(run, style));
  }
  // An empty paragraph still carries its block font, which sets its line height.
  if (paragraph.runs.empty()) return paragraphWithText(style, u"");
  return paragraph;
}

}  // namespace

double exportPrintBaseSize(double editorFontSize) {
  // NaN would pass straight through std::clamp, since every comparison with it is false.
  // Infinities also give the minimum here, not the nearer bound.
  if (!std::isfinite(editorFontSize)) return kPrintMinimumBaseSize;
  return std::clamp(editorFontSize, kPrintMinimumBaseSize, kPrintMaximumBaseSize);
}

std::vector<std::string> exportPrintFontFamilies(std::u16string_view editorFontChoice) {
  const std::optional<EditorFontChoice> choice = EditorFontChoice::parse(editorFontChoice);
  if (!choice) return {};
  // The editor's own candidates: a choice's faces, then what Debian installs in their place; the
  // system font follows when none is installed.
  return choice->candidateFontNames();
}

PrintFont exportPrintFont(const std::vector<std::string>& families, double size, PrintFontWeight weight) {
  PrintFont font;
  font.families = families;
  font.pointSize = size;
  font.weight = weight;
  return font;
}

PrintDocument renderMarkdownForPrint(std::u16string_view preparedText, double baseSize,
                                     const std::vector<std::string>& bodyFamilies) {
  const PrintFont body = exportPrintFont(bodyFamilies, baseSize, PrintFontWeight::regular);

  const BlockStyle codeLine{codeFont(baseSize), kPrintTextColor, {0, 2, 0, 0, 2}};
  const BlockStyle blankLine{body, kPrintTextColor, {0, 6, 0, 0, 2}};
  BlockStyle quote{body, kPrintQuoteColor, {0, 8, 18, 18, 2}};
  quote.font.italic = true;
  // Both indents are overwritten from the nesting level for items and continuations alike; the
  // spacing is what they share.
  const BlockStyle listItem{body, kPrintTextColor, {0, 4, 22, 0, 2}};
  const BlockStyle paragraph{body, kPrintTextColor, {0, 8, 0, 0, 2}};
  const BlockStyle sceneBreak{body, kPrintTextColor, {6, 14, 0, 0, 2}};

  PrintDocument document;
  using Kind = ExportBlock::Kind;
  for (const ExportBlock& block : readExportBlocks(preparedText)) {
    switch (block.kind) {
      case Kind::fenceOpen:
      // Fence lines print nothing; only the lines between them do.
      case Kind::fenceClose: break;
      case Kind::code: {
        BlockStyle style = codeLine;
        // Code inside a block quote keeps the quote's indent.
        if (block.quoted) style.paragraph.headIndent = style.paragraph.firstLineHeadIndent = quote.paragraph.headIndent;
        // The paragraph needs its own copy, as `block.line` is a view into the prepared text.
        document.paragraphs.push_back(paragraphWithText(style, std::u16string(block.line)));
        break;
      }
      case Kind::blank: document.paragraphs.push_back(paragraphWithText(blankLine, u"")); break;
      case Kind::thematicBreak: {
        PrintParagraph rule = paragraphWithText(sceneBreak, u"");
        // The paragraph has one empty run, so this flag is what tells a rule from a blank line.
        rule.isRule = true;
        document.paragraphs.push_back(std::move(rule));
        break;
      }
      case Kind::heading: {
        const int level = block.headingLevel;
        // Headings scale with the base size: at 12 points, level 1 is 21.6 and level 2 is 17.4.
        BlockStyle style{exportPrintFont(bodyFamilies, headingScale(level) * baseSize, PrintFontWeight::semibold),
                         kPrintTextColor,
                         {level == 1 ? 0.0 : 12.0, level == 1 ? 14.0 : 10.0, 0, 0, 2, true}};
        // Headings read bold, as in the DOCX and HTML, whichever face the writer chose.
        style.font.bold = true;
        document.paragraphs.push_back(inlineParagraph(block.text, style));
        break;
      }
      case Kind::quote: document.paragraphs.push_back(inlineParagraph(block.text, quote)); break;
      case Kind::listItem: {
        BlockStyle item = listItem;
        // The bullet or number starts at the item's own level and wrapped lines hang one step
        // further in: level 0 gives 0 and 22, level 1 gives 22 and 44.
        item.paragraph.firstLineHeadIndent = kPrintListIndent * block.listLevel;
        item.paragraph.headIndent = kPrintListIndent * (block.listLevel + 1);
        document.paragraphs.push_back(inlineParagraph(block.text, item));
        break;
      }
      case Kind::listContinuation: {
        BlockStyle continuation = listItem;
        // The level already counts one more than the item's, so both indents equal that item's
        // hanging indent: a line under a top-level item has level 1 and starts at 22.
        continuation.paragraph.firstLineHeadIndent = kPrintListIndent * block.listLevel;
        continuation.paragraph.headIndent = kPrintListIndent * block.listLevel;
        document.paragraphs.push_back(inlineParagraph(block.text, continuation));
        break;
      }
      // Paragraph blocks leave `text` empty, so the whole line is parsed instead.
      case Kind::paragraph: document.paragraphs.push_back(inlineParagraph(block.line, paragraph)); break;
    }
  }
  return document;
}

}  // namespace wrenloft
