/*
 * Turns Markdown text into an owned cmark-gfm tree: extensions are registered and attached to a
 * new parser, the text is flattened where it nests too deeply, and the result is fed in one piece.
 */
#include "platform/print/cmark_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include "platform/print/markdown_nesting.h"
#include "platform/print/print_inline_markdown.h"

namespace wrenloft::platform {

namespace {

struct ParserDeleter {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};

}  // namespace

void CmarkNodeDeleter::operator()(cmark_node* node) const { cmark_node_free(node); }

CmarkDocument parseCmarkDocument(std::string_view utf8, int options, std::initializer_list<const char*> extensions) {
  // Must come before the lookups below, which find registered extensions only.
  ensureCmarkExtensionsRegistered();
  std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(options));
  if (!parser) return nullptr;
  for (const char* name : extensions) {
    // A name that is not found is skipped, and its syntax is then parsed as plain Markdown.
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
      cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
  }
  // Nesting past what any reader draws costs the parser dearly and shows nothing more.
  const std::optional<std::string> flattened = flattenedMarkdownNesting(utf8);
  // The view may point into the flattened string, which therefore has to live until the feed is
  // done.
  const std::string_view text = flattened ? std::string_view(*flattened) : utf8;
  cmark_parser_feed(parser.get(), text.data(), text.size());
  return CmarkDocument(cmark_parser_finish(parser.get()));
}

}  // namespace wrenloft::platform
