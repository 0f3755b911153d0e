#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/print_inline_markdown.h"

namespace wrenloft::platform {

enum class MarkdownBlockKind { paragraph, heading, codeBlock, htmlBlock, thematicBreak, table };

// Quotes and lists nested deeper than this draw at this depth: past it, each level would only
// push the text further right, out of any window.
inline constexpr int kMaxMarkdownNestingShown = 16;

// One leaf block of parsed Markdown, flattened out of its quotes and list items: the containers
// survive as depths and a list marker, which is all drawing them needs.
struct MarkdownBlock {
  MarkdownBlockKind kind = MarkdownBlockKind::paragraph;
  int headingLevel = 0;
  int quoteDepth = 0;
  int listDepth = 0;
  // Set on the first block of a list item: "•", "3.", "☐" or "☑".
  std::u16string listMarker;
  // Paragraphs and headings.
  std::vector<InlineMarkdownSpan> spans;
  // Code and raw HTML blocks, shown as they are written (never interpreted).
  std::u16string literal;
  // Tables: rows of cells, the first row the header.
  std::vector<std::vector<std::vector<InlineMarkdownSpan>>> rows;
  // Visible UTF-16 units: what a height estimate is based on before the block is laid out.
  std::size_t visibleLength = 0;

  bool operator==(const MarkdownBlock&) const = default;
};

struct MarkdownDocument {
  std::vector<MarkdownBlock> blocks;
};

// Parses Markdown with cmark-gfm and its table, strikethrough, autolink, task-list and
// tag-filter extensions. Images become their description and load nothing; raw HTML is text.
MarkdownDocument parseMarkdownDocument(std::u16string_view markdown);

// Links the preview may hand to the desktop: http, https and mailto (scheme case ignored).
bool isOpenableMarkdownLink(std::u16string_view url);

}  // namespace wrenloft::platform
