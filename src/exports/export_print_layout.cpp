#include "exports/export_print_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "exports/export_preparation.h"
#include "model/editor_font_choice.h"
#include "platform/print/print_inline_markdown.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

using platform::PrintDocument;
using platform::PrintFont;
using platform::PrintFontWeight;
using platform::PrintParagraph;
using platform::PrintParagraphStyle;
using platform::PrintRun;

// Fonts tried for each built-in choice: its own faces first, then what Debian installs in their
// place. The system font follows when none is installed (New York has no stand-in).
std::vector<std::string> builtInFamilies(EditorFontChoice::Kind kind) {
  switch (kind) {
    case EditorFontChoice::Kind::newYork: return {};
    case EditorFontChoice::Kind::charter: return {"Charter", "Charter-Roman", "Charis SIL", "DejaVu Serif"};
    case EditorFontChoice::Kind::avenirNext:
      return {"Avenir Next", "AvenirNext-Regular", "TeX Gyre Adventor", "URW Gothic", "DejaVu Sans"};
    case EditorFontChoice::Kind::palatino: return {"Palatino", "Palatino-Roman", "TeX Gyre Pagella", "P052", "DejaVu Serif"};
    case EditorFontChoice::Kind::openDyslexic: return {"OpenDyslexic", "OpenDyslexic-Regular"};
    case EditorFontChoice::Kind::custom: return {};
  }
  return {};
}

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
    default: return 1.08;
  }
}

PrintFont codeFont(double blockSize) {
  PrintFont font;
  font.monospaced = true;
  font.pointSize = std::max(kPrintMinimumCodeSize, 0.9 * blockSize);
  return font;
}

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

// The run of one parsed span over the block's style.
PrintRun styledRun(const platform::InlineMarkdownSpan& span, const BlockStyle& block) {
  PrintRun run;
  run.text = span.text;
  run.font = block.font;
  run.color = block.color;
  if (span.strong) run.font.bold = true;
  if (span.emphasis) run.font.italic = true;
  if (span.code) {
    run.font = codeFont(block.font.pointSize);
    run.color = kPrintCodeColor;
  }
  if (span.strikethrough) run.strikethrough = true;
  if (span.link) {
    run.link = span.link;
    run.underline = true;
    run.color = kPrintLinkColor;
  }
  return run;
}

PrintParagraph inlineParagraph(std::u16string_view markdown, const BlockStyle& style) {
  std::optional<std::vector<platform::InlineMarkdownSpan>> spans = platform::parseInlineMarkdown(markdown);
  if (!spans) return paragraphWithText(style, std::u16string(markdown));
  PrintParagraph paragraph;
  paragraph.style = style.paragraph;
  for (const auto& span : *spans) {
    if (!span.text.empty()) paragraph.runs.push_back(styledRun(span, style));
  }
  // An empty paragraph still carries its block font, which sets its line height.
  if (paragraph.runs.empty()) return paragraphWithText(style, u"");
  return paragraph;
}

}  // namespace

double exportPrintBaseSize(double editorFontSize) {
  if (!std::isfinite(editorFontSize)) return kPrintMinimumBaseSize;
  return std::clamp(editorFontSize, kPrintMinimumBaseSize, kPrintMaximumBaseSize);
}

std::vector<std::string> exportPrintFontFamilies(std::u16string_view editorFontChoice) {
  const std::optional<EditorFontChoice> choice = EditorFontChoice::parse(editorFontChoice);
  if (!choice) return {};
  if (choice->kind() == EditorFontChoice::Kind::custom) return {platform::utf16ToUtf8(choice->customFontName())};
  return builtInFamilies(choice->kind());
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
  const BlockStyle listItem{body, kPrintTextColor, {0, 4, 22, 0, 2}};
  const BlockStyle paragraph{body, kPrintTextColor, {0, 8, 0, 0, 2}};

  PrintDocument document;
  using Kind = ExportBlock::Kind;
  for (const ExportBlock& block : readExportBlocks(preparedText, ListNumberPoint::markdownEscaped)) {
    switch (block.kind) {
      case Kind::fenceOpen:
      case Kind::fenceClose: break;
      case Kind::code: document.paragraphs.push_back(paragraphWithText(codeLine, std::u16string(block.line))); break;
      case Kind::blank: document.paragraphs.push_back(paragraphWithText(blankLine, u"")); break;
      case Kind::heading: {
        const int level = block.headingLevel;
        BlockStyle style{exportPrintFont(bodyFamilies, headingScale(level) * baseSize, PrintFontWeight::semibold),
                         kPrintTextColor,
                         {level == 1 ? 0.0 : 12.0, level == 1 ? 14.0 : 10.0, 0, 0, 2}};
        document.paragraphs.push_back(inlineParagraph(block.text, style));
        break;
      }
      case Kind::quote: document.paragraphs.push_back(inlineParagraph(block.text, quote)); break;
      case Kind::listItem: document.paragraphs.push_back(inlineParagraph(block.text, listItem)); break;
      case Kind::paragraph: document.paragraphs.push_back(inlineParagraph(block.line, paragraph)); break;
    }
  }
  return document;
}

}  // namespace wrenloft
