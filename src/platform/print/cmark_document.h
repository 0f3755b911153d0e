#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

struct cmark_node;

namespace wrenloft::platform {

struct CmarkNodeDeleter {
  void operator()(cmark_node* node) const;
};
// A parsed cmark-gfm tree, freed with its root.
using CmarkDocument = std::unique_ptr<cmark_node, CmarkNodeDeleter>;

// Parses UTF-8 Markdown with cmark-gfm `options` and the named syntax extensions (registered on
// first use), with nesting past what is drawn cut back first (markdown_nesting.h); null when the
// parser fails.
CmarkDocument parseCmarkDocument(std::string_view utf8, int options, std::initializer_list<const char*> extensions);

}  // namespace wrenloft::platform
