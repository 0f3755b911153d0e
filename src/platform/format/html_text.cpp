/*
 * Parses HTML with libxml2 and walks the tree in document order, turning text nodes and element
 * edges into plain text. Blocks ask for a break both on entry and on exit, but the writer only
 * remembers the request, as it does with blanks, until real text arrives. Neighbouring edges
 * therefore merge: two paragraphs "a" and "b" give "a", two line feeds and "b", not four. The text
 * is gathered as UTF-8 and converted to UTF-16 at the end.
 */
#include "platform/format/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/unicode/utf.h"

namespace wrenloft::platform {

namespace {

enum class Kind { inlineText, skipped, lineBlock, paragraphBlock, lineBreak, cell, preformatted };

// Names are compared exactly and in lower case, the form in which libxml2's HTML parser delivers
// known tags. An unlisted name counts as inline, so the text inside it is kept.
Kind kindOf(std::string_view name) {
  static constexpr std::string_view kSkipped[] = {"script",   "style", "head", "title",  "template",
                                                  "noscript", "meta",  "link", "object", "iframe"};
  static constexpr std::string_view kParagraphs[] = {
      "p",      "h1",     "h2",    "h3",   "h4",      "h5",       "h6",      "blockquote", "ul",
      "ol",     "dl",     "table", "hr",   "figure",  "address",  "article", "aside",      "section",
      "header", "footer", "nav",   "main", "details", "fieldset", "form"};
  static constexpr std::string_view kLines[] = {"div",     "li",      "dt",         "dd",    "tr",
                                                "caption", "summary", "figcaption", "center"};
  const auto in = [name](const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
  };
  if (name == "br") return Kind::lineBreak;
  if (name == "pre") return Kind::preformatted;
  if (name == "td" || name == "th") return Kind::cell;
  if (in(kSkipped)) return Kind::skipped;
  if (in(kParagraphs)) return Kind::paragraphBlock;
  if (in(kLines)) return Kind::lineBlock;
  return Kind::inlineText;
}

// A non-breaking space is not in this set: in UTF-8 it is two other bytes, so it is written out
// and never collapsed.
bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Builds the text as a browser would show it, one text node or element edge at a time.
class TextWriter {
 public:
  // A break of `lines` line feeds (2: a blank line) before whatever text comes next.
  void breakLines(int lines) { pendingBreak_ = std::max(pendingBreak_, lines); }

  // Written at once rather than kept pending, so two <br> in a row give two line feeds where two
  // block edges would merge.
  void lineBreak() {
    applyPendingBreak();
    trimTrailingBlanks();
    out_ += '\n';
    pendingSpace_ = false;
  }

  void cellBreak() {
    // No tab at the start of a row, where a break is pending or just written. An empty cell
    // between "a" and "b" still gets its tab, which keeps the columns apart.
    if (out_.empty() || out_.back() == '\n' || pendingBreak_ > 0) return;
    trimTrailingBlanks();
    out_ += '\t';
    pendingSpace_ = false;
  }

  void text(std::string_view text, bool preformatted) {
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (!preformatted && isHtmlSpace(c)) {
        // A run of blanks sets the flag once, so "a", three spaces and "b" become "a b".
        pendingSpace_ = true;
        continue;
      }
      // A pending break replaces a pending blank, and neither is written before the first text, so
      // the output doesn't open with them.
      if (pendingBreak_ > 0 && !out_.empty()) {
        applyPendingBreak();
      } else if (pendingSpace_ && !out_.empty() && out_.back() != '\n' && out_.back() != '\t') {
        out_ += ' ';
      }
      pendingBreak_ = 0;
      pendingSpace_ = false;
      if (c == '\r') {
        out_ += '\n';
        // Consumes the second half of a CR LF pair so that it yields one line feed, not two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        out_ += c;
      }
    }
  }

  std::string finish() {
    while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\n' || out_.back() == '\t')) out_.pop_back();
    return std::move(out_);
  }

 private:
  void trimTrailingBlanks() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }

  void applyPendingBreak() {
    if (pendingBreak_ == 0 || out_.empty()) {
      pendingBreak_ = 0;
      return;
    }
    trimTrailingBlanks();
    // Line feeds already at the end count towards the break: after a <br>, a paragraph edge that
    // wants two adds only one.
    int have = 0;
    for (auto it = out_.rbegin(); it != out_.rend() && *it == '\n'; ++it) ++have;
    for (; have < pendingBreak_; ++have) out_ += '\n';
    pendingBreak_ = 0;
    pendingSpace_ = false;
  }

  std::string out_;
  // Line feeds owed before the next text. The largest request wins rather than the sum, so 1
  // followed by 2 gives 2.
  int pendingBreak_ = 0;
  bool pendingSpace_ = false;
};

std::string_view nameOf(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

int breakOf(Kind kind) {
  switch (kind) {
    case Kind::paragraphBlock:
    case Kind::preformatted: return 2;
    case Kind::lineBlock: return 1;
    default: return 0;
  }
}

}  // namespace

std::u16string plainTextOfHtml(std::string_view html) {
  // libxml2 takes the length as an int, so a larger input is refused before the cast could
  // truncate it.
  if (html.empty() || html.size() > static_cast<size_t>(INT_MAX)) return {};
  // The input is known to be UTF-8, so a charset declared in the markup is ignored; otherwise a
  // pasted page could have its text decoded wrongly.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                      HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT;
  htmlDocPtr document = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options);
  if (!document) return {};
  TextWriter writer;
  // A count rather than a flag, so leaving an inner <pre> doesn't end the outer one.
  int preformatted = 0;
  // Walked without recursion: pasted markup may nest as deep as it likes.
  const xmlNode* node = document->children;
  while (node) {
    bool descend = false;
    if (node->type == XML_ELEMENT_NODE) {
      const Kind kind = kindOf(nameOf(node));
      if (kind == Kind::lineBreak) {
        writer.lineBreak();
      } else if (kind != Kind::skipped) {
        if (kind == Kind::cell) writer.cellBreak();
        writer.breakLines(breakOf(kind));
        if (kind == Kind::preformatted) ++preformatted;
        descend = node->children != nullptr;
        // An element without children is never climbed out of below, so its closing edge has to be
        // handled here to keep the count balanced.
        if (!descend) {
          writer.breakLines(breakOf(kind));
          if (kind == Kind::preformatted) --preformatted;
        }
      }
    } else if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content) {
      writer.text(reinterpret_cast<const char*>(node->content), preformatted > 0);
    }
    if (descend) {
      node = node->children;
      continue;
    }
    // Leave every element whose last child this was, then move on to the next sibling.
    while (node && !node->next) {
      node = node->parent;
      // Reaching the document node, or no parent at all, means the whole tree has been visited.
      if (!node || node->type != XML_ELEMENT_NODE) {
        node = nullptr;
        break;
      }
      const Kind kind = kindOf(nameOf(node));
      // The same kind is worked out again on leaving, so each break and <pre> count made on entry
      // gets its counterpart.
      writer.breakLines(breakOf(kind));
      if (kind == Kind::preformatted) --preformatted;
    }
    if (node) node = node->next;
  }
  // The writer holds its own copy of the text, so the tree can be freed before the result is
  // taken.
  xmlFreeDoc(document);
  return utf8ToUtf16Lossy(writer.finish());
}

}  // namespace wrenloft::platform
