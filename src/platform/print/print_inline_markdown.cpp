/*
 * Turns a parsed cmark-gfm tree into a flat list of styled text spans. The tree is walked once in
 * document order: entering a strong, emphasis, strikethrough or link node raises a counter or
 * pushes the link, leaving it undoes that, and a leaf's text takes the state in force at that
 * moment. Parsing a string and reading a node of an existing tree share this walk, so inlines come
 * out the same either way.
 */
#include "platform/print/print_inline_markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/print/cmark_document.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {

namespace {

struct IterDeleter {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// Strikethrough belongs to an extension and gets its type number at registration, so it cannot be
// a case label; the type's name is compared instead.
bool isStrikethrough(cmark_node* node) {
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && std::strcmp(type, "strikethrough") == 0;
}

// Nesting is counted rather than flagged, so that leaving an inner emphasis does not end the outer
// one. Each enter must be paired with an exit for the same node, or the state leaks into later
// text.
class SpanBuilder {
 public:
  explicit SpanBuilder(InlineMarkdownOptions options) : options_(options) {}

  void enter(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_STRONG: ++strong_; break;
      case CMARK_NODE_EMPH: ++emphasis_; break;
      case CMARK_NODE_LINK: {
        const char* url = cmark_node_get_url(node);
        const char* title = cmark_node_get_title(node);
        Link link{utf8ToUtf16Lossy(url != nullptr ? url : ""), std::nullopt};
        // cmark gives an empty string for a link without a title; that stays nullopt here.
        if (title != nullptr && *title != '\0') link.title = utf8ToUtf16Lossy(title);
        links_.push_back(std::move(link));
        break;
      }
      default:
        if (isStrikethrough(node)) ++strikethrough_;
    }
  }

  void exit(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_STRONG: --strong_; break;
      case CMARK_NODE_EMPH: --emphasis_; break;
      case CMARK_NODE_LINK: links_.pop_back(); break;
      default:
        if (isStrikethrough(node)) --strikethrough_;
    }
  }

  void leaf(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_HTML_INLINE: add(literal, false); break;
      case CMARK_NODE_CODE: add(literal, true); break;
      case CMARK_NODE_HTML_BLOCK: {
        std::string html = literal != nullptr ? literal : "";
        // The literal ends with the line feed of its last line, and one is dropped: "a\nb\n"
        // becomes "a\nb".
        if (html.ends_with('\n')) html.pop_back();
        add(html.c_str(), false);
        break;
      }
      case CMARK_NODE_CODE_BLOCK: {
        std::string code = literal != nullptr ? literal : "";
        if (code.ends_with('\n')) code.pop_back();
        add(code.c_str(), true);
        break;
      }
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK: add(options_.keepLineBreaks ? "\n" : " ", false); break;
      default: break;
    }
  }

  std::vector<InlineMarkdownSpan> take() { return std::move(spans_); }

 private:
  void add(const char* utf8, bool code) {
    if (utf8 == nullptr || *utf8 == '\0') return;
    InlineMarkdownSpan span;
    span.text = utf8ToUtf16Lossy(utf8);
    span.strong = strong_ > 0;
    span.emphasis = emphasis_ > 0;
    span.code = code;
    span.strikethrough = strikethrough_ > 0;
    if (!links_.empty()) {
      span.link = links_.back().url;
      span.linkTitle = links_.back().title;
    }
    // Text formatted like the span before it is joined to it, so "a", a soft break and "b" become
    // the single span "a b".
    if (!spans_.empty()) {
      InlineMarkdownSpan& last = spans_.back();
      if (last.strong == span.strong && last.emphasis == span.emphasis && last.code == span.code &&
          last.strikethrough == span.strikethrough && last.link == span.link && last.linkTitle == span.linkTitle) {
        last.text += span.text;
        return;
      }
    }
    spans_.push_back(std::move(span));
  }

  struct Link {
    std::u16string url;
    std::optional<std::u16string> title;
  };

  InlineMarkdownOptions options_;
  int strong_ = 0;
  int emphasis_ = 0;
  int strikethrough_ = 0;
  std::vector<Link> links_;
  std::vector<InlineMarkdownSpan> spans_;
};

}  // namespace

void ensureCmarkExtensionsRegistered() {
  // Registration changes tables shared by the whole process; a second thread waits here until the
  // first has finished.
  static std::once_flag registered;
  std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
}

// The walk starts and ends with `node` itself, so a strong node passed in marks its own text. The
// tree stays the caller's; only the iterator is freed here.
std::vector<InlineMarkdownSpan> inlineSpansOfNode(cmark_node* node, InlineMarkdownOptions options) {
  std::unique_ptr<cmark_iter, IterDeleter> iter(cmark_iter_new(node));
  if (!iter) return {};
  SpanBuilder builder(options);
  cmark_event_type event;
  while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
    cmark_node* current = cmark_iter_get_node(iter.get());
    // Leaves come with one enter event only; containers with an enter and an exit.
    if (event == CMARK_EVENT_ENTER) {
      // Both calls are needed on entering: a container changes the state, a leaf adds text, and
      // each call passes over the other's node types.
      builder.enter(current);
      builder.leaf(current);
    } else if (event == CMARK_EVENT_EXIT) {
      builder.exit(current);
    }
  }
  return builder.take();
}

std::optional<std::vector<InlineMarkdownSpan>> parseInlineMarkdown(std::u16string_view markdown,
                                                                   InlineMarkdownOptions options) {
  CmarkDocument root = parseCmarkDocument(utf16ToUtf8(markdown), CMARK_OPT_DEFAULT | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE,
                                          {"strikethrough"});
  if (!root) return std::nullopt;
  if (options.singleParagraphOnly) {
    // Empty Markdown has no first child and so fails as well, as do a lone heading and two
    // paragraphs.
    cmark_node* first = cmark_node_first_child(root.get());
    if (first == nullptr || cmark_node_get_type(first) != CMARK_NODE_PARAGRAPH || cmark_node_next(first) != nullptr) {
      return std::nullopt;
    }
  }
  return inlineSpansOfNode(root.get(), options);
}

}  // namespace wrenloft::platform
