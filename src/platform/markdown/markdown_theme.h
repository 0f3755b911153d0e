#pragma once

#include <array>
#include <limits>

#include "platform/text/color.h"
#include "platform/text/font_descriptor.h"

namespace wrenloft::platform {

// How one kind of block is drawn. Margins collapse: the space between two blocks is the larger
// of the first one's bottom and the second one's top margin.
struct MarkdownBlockStyle {
  // Extra space between lines, as a factor of a font size: the block's own, or the theme's base
  // size when `spacingFromBaseSize` is set.
  double lineSpacingFactor = 0;
  bool spacingFromBaseSize = false;
  double topMargin = 0;
  double bottomMargin = 0;
  // Font size as a factor of the base size, and a weight (0 keeps the base weight).
  double sizeFactor = 1;
  int weight = 0;
  bool secondaryForeground = false;
};

// The look of a rendered Markdown document. `builtIn()` is the starting point every caller
// adjusts: base text 16, inline code monospaced at 0.85 of the size around it, semibold strong.
struct MarkdownTheme {
  FontDescriptor baseFont{"", 16, 400, false, false};
  Color text = Color::dynamic({0.1, 0.1, 0.1, 1}, {0.88, 0.88, 0.88, 1});
  Color secondaryText = Color::dynamic({0.1, 0.1, 0.1, 0.62}, {0.88, 0.88, 0.88, 0.62});
  Color link = Color::dynamic({0.16, 0.42, 0.85, 1}, {0.45, 0.65, 1, 1});
  Color hairline = Color::dynamic({0, 0, 0, 0.09}, {1, 1, 1, 0.1});
  Color codeBackground = Color::dynamic({0, 0, 0, 0.05}, {1, 1, 1, 0.07});
  double inlineCodeFactor = 0.85;
  bool inlineCodeBackground = true;
  int strongWeight = 600;

  MarkdownBlockStyle paragraph{0.25, false, 0, 16};
  std::array<MarkdownBlockStyle, 6> headings{{
      {0.125, false, 24, 16, 2.0, 600},
      {0.125, false, 24, 16, 1.5, 600},
      {0.125, false, 24, 16, 1.25, 600},
      {0.125, false, 24, 16, 1.0, 600},
      {0.125, false, 24, 16, 0.875, 600},
      {0.125, false, 24, 16, 0.85, 600, true},
  }};
  MarkdownBlockStyle listItem{0.25, false, 0, 4};
  MarkdownBlockStyle thematicBreak{0, false, 24, 24};
  MarkdownBlockStyle table{0.2, false, 0, 16};
  MarkdownBlockStyle blockQuote{0.25, false, 0, 16};

  MarkdownBlockStyle codeBlock{0.225, false, 0, 16, 0.85};
  // Code blocks: insets around the text (leading, top, trailing, bottom) and a filled box.
  double codeInsetLeading = 16, codeInsetTop = 12, codeInsetTrailing = 16, codeInsetBottom = 12;
  bool codeBlockBackground = true;
  // Block quotes: a bar of this width, then the content inset by `quoteInset`.
  double quoteBarWidth = 3;
  double quoteInset = 14;
  Color quoteBar = Color::dynamic({0.1, 0.1, 0.1, 0.28}, {0.88, 0.88, 0.88, 0.28});
  double listIndent = 26;

  static MarkdownTheme builtIn() { return {}; }
};

// Where the text column sits inside the view.
struct MarkdownViewInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  // The column's widest width; the column keeps to the leading side.
  double maxColumnWidth = std::numeric_limits<double>::infinity();
  bool operator==(const MarkdownViewInsets&) const = default;
};

}  // namespace wrenloft::platform
