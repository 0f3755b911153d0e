#include "platform/markdown/markdown_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>

#include "platform/print/cmark_document.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {

namespace {

bool hasTypeString(cmark_node* node, const char* name) {
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && std::strcmp(type, name) == 0;
}

std::size_t visibleLength(const std::vector<InlineMarkdownSpan>& spans) {
  std::size_t length = 0;
  for (const auto& span : spans) length += span.text.size();
  return length;
}

std::u16string literalWithoutFinalNewline(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  std::u16string text = utf8ToUtf16Lossy(literal != nullptr ? literal : "");
  if (!text.empty() && text.back() == u'\n') text.pop_back();
  return text;
}

class BlockCollector {
 public:
  void walk(cmark_node* parent, int quoteDepth, int listDepth) {
    for (cmark_node* node = cmark_node_first_child(parent); node != nullptr; node = cmark_node_next(node)) {
      visit(node, quoteDepth, listDepth);
    }
  }

  MarkdownDocument take() { return std::move(document_); }

 private:
  void visit(cmark_node* node, int quoteDepth, int listDepth) {
    MarkdownBlock block;
    block.quoteDepth = quoteDepth;
    block.listDepth = listDepth;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH:
        block.spans = inlineSpansOfNode(node);
        block.visibleLength = visibleLength(block.spans);
        push(std::move(block));
        return;
      case CMARK_NODE_HEADING:
        block.kind = MarkdownBlockKind::heading;
        block.headingLevel = cmark_node_get_heading_level(node);
        block.spans = inlineSpansOfNode(node);
        block.visibleLength = visibleLength(block.spans);
        push(std::move(block));
        return;
      case CMARK_NODE_CODE_BLOCK:
      case CMARK_NODE_HTML_BLOCK:
        block.kind = cmark_node_get_type(node) == CMARK_NODE_CODE_BLOCK ? MarkdownBlockKind::codeBlock
                                                                        : MarkdownBlockKind::htmlBlock;
        block.literal = literalWithoutFinalNewline(node);
        block.visibleLength = block.literal.size();
        push(std::move(block));
        return;
      case CMARK_NODE_THEMATIC_BREAK:
        block.kind = MarkdownBlockKind::thematicBreak;
        push(std::move(block));
        return;
      case CMARK_NODE_BLOCK_QUOTE:
        walk(node, quoteDepth + 1, listDepth);
        return;
      case CMARK_NODE_LIST:
        visitList(node, quoteDepth, listDepth);
        return;
      default:
        break;
    }
    if (hasTypeString(node, "table")) {
      block.kind = MarkdownBlockKind::table;
      for (cmark_node* row = cmark_node_first_child(node); row != nullptr; row = cmark_node_next(row)) {
        std::vector<std::vector<InlineMarkdownSpan>> cells;
        for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr; cell = cmark_node_next(cell)) {
          cells.push_back(inlineSpansOfNode(cell));
          block.visibleLength += visibleLength(cells.back());
        }
        block.rows.push_back(std::move(cells));
      }
      push(std::move(block));
      return;
    }
    // Footnote definitions and other containers: their content, in place.
    walk(node, quoteDepth, listDepth);
  }

  void visitList(cmark_node* list, int quoteDepth, int listDepth) {
    const bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
    int number = cmark_node_get_list_start(list);
    for (cmark_node* item = cmark_node_first_child(list); item != nullptr; item = cmark_node_next(item), ++number) {
      if (hasTypeString(item, "tasklist")) {
        pendingMarker_ = cmark_gfm_extensions_get_tasklist_item_checked(item) ? u"☑" : u"☐";
      } else if (ordered) {
        pendingMarker_ = utf8ToUtf16Lossy(std::to_string(number)) + u".";
      } else {
        pendingMarker_ = u"•";
      }
      const std::size_t before = document_.blocks.size();
      walk(item, quoteDepth, listDepth + 1);
      if (document_.blocks.size() == before) {
        MarkdownBlock empty;
        empty.quoteDepth = quoteDepth;
        empty.listDepth = listDepth + 1;
        push(std::move(empty));
      }
    }
  }

  void push(MarkdownBlock block) {
    if (!pendingMarker_.empty()) {
      block.listMarker = std::move(pendingMarker_);
      pendingMarker_.clear();
    }
    document_.blocks.push_back(std::move(block));
  }

  MarkdownDocument document_;
  std::u16string pendingMarker_;
};

}  // namespace

MarkdownDocument parseMarkdownDocument(std::u16string_view markdown) {
  CmarkDocument root = parseCmarkDocument(utf16ToUtf8(markdown), CMARK_OPT_DEFAULT | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE,
                                          {"table", "strikethrough", "autolink", "tasklist", "tagfilter"});
  if (!root) return {};
  BlockCollector collector;
  collector.walk(root.get(), 0, 0);
  return collector.take();
}

bool isOpenableMarkdownLink(std::u16string_view url) {
  auto startsWithFolded = [&](std::u16string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char16_t c = url[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWithFolded(u"http://") || startsWithFolded(u"https://") || startsWithFolded(u"mailto:");
}

}  // namespace wrenloft::platform
