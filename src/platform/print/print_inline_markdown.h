#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct cmark_node;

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

struct InlineMarkdownOptions {
  // Soft and hard line breaks stay line feeds (print joins lines with a blank instead).
  bool keepLineBreaks = false;
  // Anything but exactly one paragraph counts as a failure, so the caller can show it plainly.
  bool singleParagraphOnly = false;
};

// Reads `markdown` as a complete Markdown document (CommonMark with "~~" strikethrough, backslash
// escapes honoured) and returns its visible text as spans in order. Raw HTML shows as its text;
// images show their description and load nothing. None when the parser fails.
std::optional<std::vector<InlineMarkdownSpan>> parseInlineMarkdown(std::u16string_view markdown,
                                                                   InlineMarkdownOptions options = {});

// The visible text below one parsed node (a paragraph, heading or table cell) as spans, read
// the same way. Lets the full Markdown reader share this reading of inlines.
std::vector<InlineMarkdownSpan> inlineSpansOfNode(cmark_node* node, InlineMarkdownOptions options = {});

// Registers the GitHub extensions once per process (any thread).
void ensureCmarkExtensionsRegistered();

}  // namespace wrenloft::platform
