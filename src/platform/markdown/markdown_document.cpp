/*
 * Turns Markdown text into a flat list of leaf blocks that can be laid out and drawn one after
 * another without a tree. The text goes to cmark-gfm as UTF-8, and a collector then walks the
 * resulting tree depth first. Quotes and lists become no blocks themselves: they raise the depths
 * that their frames hand down, and a list item leaves its marker in a pending slot for the next
 * pushed block. One collector serves one walk, after which its document is moved out. A separate
 * check tells which link schemes may be opened.
 */
#include "platform/markdown/markdown_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/print/cmark_document.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {

namespace {

// Extension nodes get their type numbers when the extension is registered, so they are told apart
// by type name here and cannot be cases of the switch in `visit`.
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
  // Removes one line feed at most: "a\n\n" becomes "a\n", so a blank last line written in the
  // block stays.
  if (!text.empty() && text.back() == u'\n') text.pop_back();
  return text;
}

// Walks the tree with a stack of its own, so a file of thousands of nested quotes or list items
// costs heap, never the call stack.
class BlockCollector {
 public:
  void walk(cmark_node* root) {
    // The root's children are queued, not the root, so the document node itself never reaches
    // `visit`.
    frames_.push_back(Frame{Frame::Kind::container, cmark_node_first_child(root), 0, 0});
    while (!frames_.empty()) {
      Frame& top = frames_.back();
      cmark_node* node = top.next;
      // Also reached at once for a container without children, which is how an empty list item
      // gets to `finish`.
      if (node == nullptr) {
        finish(top);
        frames_.pop_back();
        continue;
      }
      // Must come before the calls below: they can push a frame, and a growing vector leaves `top`
      // dangling.
      top.next = cmark_node_next(node);
      if (top.kind == Frame::Kind::list) {
        enterItem(top, node);
      } else {
        visit(node, top.quoteDepth, top.listDepth);
      }
    }
  }

  // Moves the result out, so call it once, after `walk`.
  MarkdownDocument take() { return std::move(document_); }

 private:
  struct Frame {
    enum class Kind { container, list, item };
    Kind kind;
    // The next child to visit.
    cmark_node* next;
    int quoteDepth;
    int listDepth;
    // Lists: whether numbered, and the next item's number.
    bool ordered = false;
    // Counted up for bullet lists too, where it is not shown.
    int number = 0;
    // Items: the block count when the item began.
    std::size_t blocksBefore = 0;
  };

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
        // The children are visited later from the new frame. A quote inside a list item keeps the
        // item's list depth, so both indents add up.
        frames_.push_back(Frame{Frame::Kind::container, cmark_node_first_child(node), quoteDepth + 1, listDepth});
        return;
      case CMARK_NODE_LIST: {
        Frame list{Frame::Kind::list, cmark_node_first_child(node), quoteDepth, listDepth};
        list.ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
        list.number = cmark_node_get_list_start(node);
        frames_.push_back(list);
        return;
      }
      default:
        break;
    }
    if (hasTypeString(node, "table")) {
      block.kind = MarkdownBlockKind::table;
      // Cells are stored row by row as spans, and the table's visible length is the sum over its
      // cells.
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
    frames_.push_back(Frame{Frame::Kind::container, cmark_node_first_child(node), quoteDepth, listDepth});
  }

  // `list` is the top frame; it is copied from before the item's frame goes on the stack.
  void enterItem(Frame& list, cmark_node* item) {
    // Tested before the numbering, so a task item in a numbered list shows its box. The number
    // still advances: in a list starting at 3, a task item followed by a plain one gives "☐" and
    // "4.".
    if (hasTypeString(item, "tasklist")) {
      pendingMarker_ = cmark_gfm_extensions_get_tasklist_item_checked(item) ? u"☑" : u"☐";
    } else if (list.ordered) {
      pendingMarker_ = utf8ToUtf16Lossy(std::to_string(list.number)) + u".";
    } else {
      pendingMarker_ = u"•";
    }
    ++list.number;
    // Blocks directly in a top-level item get list depth 1, those in a list nested inside it depth
    // 2.
    Frame frame{Frame::Kind::item, cmark_node_first_child(item), list.quoteDepth, list.listDepth + 1};
    frame.blocksBefore = document_.blocks.size();
    frames_.push_back(frame);
  }

  // An item without blocks of its own still shows its marker.
  void finish(const Frame& frame) {
    // An unchanged block count means that nothing in the item, at whatever depth, was pushed.
    if (frame.kind != Frame::Kind::item || document_.blocks.size() != frame.blocksBefore) return;
    MarkdownBlock empty;
    empty.quoteDepth = frame.quoteDepth;
    empty.listDepth = frame.listDepth;
    push(std::move(empty));
  }

  void push(MarkdownBlock block) {
    // The first block pushed takes the marker, so a second paragraph of the same item is indented
    // but unmarked.
    if (!pendingMarker_.empty()) {
      block.listMarker = std::move(pendingMarker_);
      // A moved-from string has an unspecified value; without the clear, the next block might get
      // a marker too.
      pendingMarker_.clear();
    }
    // Limited here and not in the frames, so the walk keeps true depths: a block 20 quotes deep is
    // stored with 16.
    block.quoteDepth = std::min(block.quoteDepth, kMaxMarkdownNestingShown);
    block.listDepth = std::min(block.listDepth, kMaxMarkdownNestingShown);
    document_.blocks.push_back(std::move(block));
  }

  MarkdownDocument document_;
  std::u16string pendingMarker_;
  std::vector<Frame> frames_;
};

}  // namespace

MarkdownDocument parseMarkdownDocument(std::u16string_view markdown) {
  CmarkDocument root = parseCmarkDocument(utf16ToUtf8(markdown), CMARK_OPT_DEFAULT | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE,
                                          {"table", "strikethrough", "autolink", "tasklist", "tagfilter"});
  // A failed parse gives a document without blocks.
  if (!root) return {};
  BlockCollector collector;
  collector.walk(root.get());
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
