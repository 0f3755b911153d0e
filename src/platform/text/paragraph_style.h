#pragma once

#include <string>
#include <vector>

namespace wrenloft::platform {

enum class TextAlignment { natural, left, right, center, justified };

enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping };

struct TabStop {
  double location = 0;
  TextAlignment alignment = TextAlignment::left;
  bool operator==(const TabStop&) const = default;
};

// How the lines of one paragraph are placed. Spacings and indents are in pixels.
struct ParagraphStyle {
  double lineSpacing = 0;              // added below every line
  double paragraphSpacing = 0;         // added below the paragraph's last line
  double paragraphSpacingBefore = 0;   // added above the paragraph, except at the top of the text
  double firstLineHeadIndent = 0;
  double headIndent = 0;
  double tailIndent = 0;               // <= 0 measures from the trailing edge; > 0 is a line width
  double minimumLineHeight = 0;
  double maximumLineHeight = 0;        // 0 = no limit
  double lineHeightMultiple = 0;       // 0 = natural
  std::vector<TabStop> tabStops;       // empty = default stops every defaultTabInterval
  double defaultTabInterval = 0;       // 0 = the backend's default
  TextAlignment alignment = TextAlignment::natural;
  LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;

  bool operator==(const ParagraphStyle&) const = default;
};

}  // namespace wrenloft::platform
