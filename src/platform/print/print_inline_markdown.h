#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// A stretch of the visible text of parsed Markdown with the inline intents that cover it.
struct InlineMarkdownSpan {
  std::u16string text;
  bool strong = false;
  bool emphasis = false;
  bool code = false;
  bool strikethrough = false;
  std::optional<std::u16string> link;
  std::optional<std::u16string> linkTitle;  // a link's title, when it has one

  bool operator==(const InlineMarkdownSpan&) const = default;
};

// Reads `markdown` as a complete Markdown document (CommonMark with "~~" strikethrough, backslash
// escapes honoured) and returns its visible text as spans in order. Raw HTML shows as its text;
// images show their description and load nothing. None when the parser fails.
std::optional<std::vector<InlineMarkdownSpan>> parseInlineMarkdown(std::u16string_view markdown);

}  // namespace wrenloft::platform
