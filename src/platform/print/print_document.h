#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft::platform {

// Styled text for print and PDF, described without Qt: paragraphs of runs with fonts, colours
// and spacing in typographic points. The print renderer lays it out on the printer's pages.

enum class PrintFontWeight { regular, semibold };

// A font request. The first installed family among `families` wins; when none is installed (or
// the list is empty) the system font of `weight` is used. `bold` and `italic` are traits added
// to whichever face is found; `monospaced` asks for the monospaced system font instead. Characters
// the face lacks (emoji, other scripts) come from outline faces that embed in a PDF.
struct PrintFont {
  std::vector<std::string> families;
  double pointSize = 12;
  PrintFontWeight weight = PrintFontWeight::regular;
  bool bold = false;
  bool italic = false;
  bool monospaced = false;

  bool operator==(const PrintFont&) const = default;
};

struct PrintColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const PrintColor&) const = default;
};

struct PrintRun {
  std::u16string text;
  PrintFont font;
  PrintColor color;
  bool strikethrough = false;
  bool underline = false;
  std::optional<std::u16string> link;

  bool operator==(const PrintRun&) const = default;
};

// Spacing in points. `headIndent` indents every line after the first, `firstLineHeadIndent` the
// first; `lineSpacing` is added between the lines of a paragraph.
struct PrintParagraphStyle {
  double spaceBefore = 0;
  double spaceAfter = 0;
  double headIndent = 0;
  double firstLineHeadIndent = 0;
  double lineSpacing = 2;
  // Never the last paragraph on a page: it moves to the next page with the paragraph after it.
  bool keepWithNext = false;

  bool operator==(const PrintParagraphStyle&) const = default;
};

// One paragraph; its text is the concatenation of its runs (no line break at the end). A rule is
// an empty paragraph with a short centred line across it.
struct PrintParagraph {
  PrintParagraphStyle style;
  std::vector<PrintRun> runs;
  bool isRule = false;

  bool operator==(const PrintParagraph&) const = default;
};

struct PrintDocument {
  std::vector<PrintParagraph> paragraphs;
  std::u16string title;  // the PDF's title

  bool operator==(const PrintDocument&) const = default;
};

struct PaperSize {
  double width = 0;   // points
  double height = 0;  // points

  bool operator==(const PaperSize&) const = default;
};

// The page set-up of an export: the paper (the printer's default when absent) and the margins.
struct PrintPageSetup {
  std::optional<PaperSize> paper;
  double topMargin = 54;
  double bottomMargin = 54;
  double leftMargin = 54;
  double rightMargin = 54;

  bool operator==(const PrintPageSetup&) const = default;
};

// The width the text is laid out at: the paper width less the side margins, but never under
// 360 points (narrower paper gets the text scaled down to fit).
inline constexpr double kMinimumPrintTextWidth = 360;
double printTextWidth(const PaperSize& paper, const PrintPageSetup& setup);

}  // namespace wrenloft::platform
