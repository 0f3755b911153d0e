#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// Quotes, and list items, nested deeper than this on one line are cut back to it before the
// Markdown is parsed: cmark-gfm pays for every node it places with a walk up through all the
// containers above it, so a line of 50,000 quote markers holding 20,000 links costs seconds,
// while nothing past this depth is drawn any differently.
inline constexpr int kMaxMarkdownContainerNesting = 16;

// The text with every line whose container markers (">", and list markers followed by a blank)
// nest quotes or lists deeper than `maxDepth` cut back to that depth: of each kind the first
// `maxDepth` markers stay, and so does the line's last marker (the innermost item's number or
// task box), in their order; the others go with the blanks after them. Lines inside fenced code
// are left alone. None when no line nests that deep, which is every ordinary document.
std::optional<std::string> flattenedMarkdownNesting(std::string_view utf8, int maxDepth = kMaxMarkdownContainerNesting);

}  // namespace wrenloft::platform
