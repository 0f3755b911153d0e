// The text that pasted HTML shows: paragraphs kept apart, line breaks kept, entities read, and
// nothing of scripts, style sheets or the head.
#include "platform/format/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::platform {
namespace {

// Each case gives the markup and the exact UTF-16 text expected. Paragraphs, headings and quotes
// are parted by a blank line, while divisions, list items and table rows take a single line break.
TEST(HtmlTextTest, KeepsWhatAReaderSeesWithItsParagraphBreaks) {
  struct Case {
    const char* name;
    std::string html;
    std::u16string text;
  };
  // In the entity case, the hexadecimal 5D0 and the decimal 1488 are the same number, so both
  // references give U+05D0. The no-break space must come through as U+00A0 and not collapse like
  // an ordinary blank. In the script case, the paragraph tags inside the string literal belong to
  // the script and must not show up as text.
  const std::vector<Case> cases = {
      {"paragraphs part by a blank line", "<p>One.</p><p>Two.</p>", u"One.\n\nTwo."},
      {"a line break stays one", "<p>Roses are red,<br>violets blue.</p>", u"Roses are red,\nviolets blue."},
      {"two line breaks make a blank line", "a<br><br>b", u"a\n\nb"},
      {"blanks and source line breaks collapse", "<p>  many\n   blanks\there </p>", u"many blanks here"},
      {"inline markup keeps the blank between", "<b>bold</b> <i>text</i>", u"bold text"},
      {"entities become characters",
       "<p>Fish &amp; chips &lt;3 &gt; &quot;q&quot; caf&eacute; &#x5D0;&#1488; a&nbsp;b &mdash;</p>",
       u"Fish & chips <3 > \"q\" caf\u00E9 \u05D0\u05D0 a\u00A0b \u2014"},
      {"scripts and style sheets give nothing",
       "<style>p{color:red}</style><p>Kept</p><script>document.write('<p>lost</p>')</script><p>too</p>",
       u"Kept\n\ntoo"},
      {"the head and comments give nothing",
       "<html><head><title>Page</title><meta charset='latin1'></head><body><!-- note --><p>Body</p></body></html>",
       u"Body"},
      {"headings, quotes and lists are blocks",
       "<h1>Title</h1><blockquote>Said.</blockquote><ul><li>a</li><li>b</li></ul>", u"Title\n\nSaid.\n\na\nb"},
      {"divisions are lines", "<div>one</div><div>two</div>", u"one\ntwo"},
      {"table cells by tabs, rows by lines",
       "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", u"a\tb\nc\td"},
      {"preformatted text keeps its blanks", "<p>x</p><pre>  a  b\n c</pre>", u"x\n\n  a  b\n c"},
      {"broken markup is read as a browser would", "<p>open <b>bold<p>next", u"open bold\n\nnext"},
      {"text outside any element", "plain words", u"plain words"},
      {"nothing to show", "<script>x()</script>", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(plainTextOfHtml(c.html), c.text) << c.name;
}

// The 100 divisions closing together before "after" give one line break, not one each.
TEST(HtmlTextTest, MarkupNestedAsDeepAsPagesGoIsRead) {
  std::string html;
  for (int i = 0; i < 200; ++i) html += i % 2 ? "<span>" : "<div>";
  html += "deep";
  // The choice is the reverse of the opening loop's. The last tag opened, at index 199, is a span,
  // so the first one closed must be a span as well for the markup to stay well nested.
  for (int i = 0; i < 200; ++i) html += i % 2 ? "</div>" : "</span>";
  html += "after";
  EXPECT_EQ(plainTextOfHtml(html), u"deep\nafter");
}

}  // namespace
}  // namespace wrenloft::platform
