/*
 * Checks the HTML page that makeHTMLDocument builds, from the complete page down to a single
 * inline run. Most tests pass in UTF-16 Markdown and a title, convert the page to UTF-8 and
 * compare exact strings, so a changed space or attribute order fails here. The block tests look at
 * the inside of the main element, which keeps them independent of the head and its styles. The
 * golden page covers the rest, and the direction test also reads the page back with xmllint where
 * that tool is installed.
 */
#include "exports/export_html_exporter.h"

#include <gtest/gtest.h>

#include "export_test_support.h"

namespace wrenloft {
namespace {

using testing::u16;
using testing::u8;

// Cuts out what stands between the opening main tag with its line end and the closing tag. The
// line end after the last block is kept, which is why the expected bodies end in a newline. The
// page must contain both tags, because the results of find are used unchecked.
std::string bodyOf(const std::u16string& page) {
  const std::string html = u8(page);
  const std::string open = "<main>\n";
  const size_t start = html.find(open) + open.size();
  return html.substr(start, html.find("</main>") - start);
}

TEST(HtmlExporter, FixturePageEqualsTheGoldenPage) {
  const auto text = u16(testing::readBytes(testing::fixturePath("manuscript.md")));
  const std::string page = u8(makeHTMLDocument(text, u"The <Lighthouse> & \"Keeper\""));
  // Compares byte for byte, so an intended change to the page's markup or styles also needs a new
  // manuscript.html.
  EXPECT_EQ(page, testing::readBytes(testing::fixturePath("manuscript.html")));
  // A second export of the same input must give the same bytes, so nothing that varies between
  // calls, such as a clock time or a running number, may enter the page.
  EXPECT_EQ(page, u8(makeHTMLDocument(text, u"The <Lighthouse> & \"Keeper\""))) << "exports are repeatable";
}

TEST(HtmlExporter, WritesBlocksByLineKind) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string expectedBody;
  };
  // Expected bodies are written as the page holds them, with one line end after each block. Block
  // marks are consumed and list marks rewritten: 4) four comes out as 4. four, and a dash becomes
  // a bullet character.
  const std::vector<Case> cases = {
      {"blank document is one heading with the escaped title", u"\n \n", "<h1>A &lt;b&gt; &amp; \"c\"</h1>\n"},
      {"level-6 heading", u"###### six", "<h6>six</h6>\n"},
      {"quote", u"> q *i*", "<blockquote><p>q <em>i</em></p></blockquote>\n"},
      {"numbered item", u"4) four", "<p class=\"list\">4. four</p>\n"},
      {"bullet", u"- b", "<p class=\"list\">\u2022 b</p>\n"},
      {"escaping in text and code", u"a < b & c > d\n```\n<x> & y\n```",
       "<p>a &lt; b &amp; c &gt; d</p>\n<pre><code>&lt;x&gt; &amp; y</code></pre>\n"},
      {"quotes and apostrophes in text stay", u"\"it's\"", "<p>\"it's\"</p>\n"},
      {"link target escapes quotes", u"[l](a\"b&c)", "<p><a href=\"a&quot;b&amp;c\">l</a></p>\n"},
      {"two fenced blocks separated by text", u"```\na\n```\nmid\n~~~\nb\n~~~",
       "<pre><code>a</code></pre>\n<p>mid</p>\n<pre><code>b</code></pre>\n"},
      {"an unclosed fence turns the rest into code", u"x\n```\n# not heading\n\n*y*",
       "<p>x</p>\n<pre><code># not heading\n\n*y*</code></pre>\n"},
      {"an empty fenced block leaves no trace", u"```\n```\nz", "<p>z</p>\n"},
      {"a fence inside a block quote is quoted code", u"> ```\n> code *x*\n>\n>   two\n> ```\nz",
       "<blockquote><pre><code>code *x*\n\n  two</code></pre></blockquote>\n<p>z</p>\n"},
      {"quoted code ends where its quote ends", u"> ```\n> a *b*\n\n*c*",
       "<blockquote><pre><code>a *b*</code></pre></blockquote>\n<p><em>c</em></p>\n"},
      {"indented code becomes a code block", u"para\n\tcode()", "<p>para</p>\n<pre><code>code()</code></pre>\n"},
      {"fenced lines stay as typed", u"```\nif tide:\n    walk()\n#!/bin/sh\n```",
       "<pre><code>if tide:\n    walk()\n#!/bin/sh</code></pre>\n"},
      {"scene breaks are rules", u"a\n\n* * *\n\n---\n___",
       "<p>a</p>\n<hr>\n<hr>\n<hr>\n"},
      {"nested items and continuations are indented", u"- a\n  - b\n    more",
       "<p class=\"list\">\u2022 a</p>\n<p class=\"list\" style=\"margin-left: 1.4em\">\u2022 b</p>\n"
       "<p style=\"margin-left: 2.8em\">more</p>\n"},
      {"a link title is an attribute of its own", u"[office](https://e.org/h \"Harbour Office\")",
       "<p><a href=\"https://e.org/h\" title=\"Harbour Office\">office</a></p>\n"},
      {"balanced parentheses stay in the target", u"[Quay (fire)](https://e.org/Quay_(fire))",
       "<p><a href=\"https://e.org/Quay_(fire)\">Quay (fire)</a></p>\n"},
      {"an autolink without its brackets", u"<https://e.org/tides>",
       "<p><a href=\"https://e.org/tides\">https://e.org/tides</a></p>\n"},
      {"an image is its description and loads nothing", u"![map](m.png)", "<p>map</p>\n"},
      {"bold italic and emphasis inside bold", u"***x*** **He *once***",
       "<p><em><strong>x</strong></em> <strong>He </strong><em><strong>once</strong></em></p>\n"},
      {"CR LF is one line end", u"One.\r\nTwo.\r\n", "<p>One.</p>\n<p>Two.</p>\n"},
      {"characters HTML forbids are dropped", u"a\u0001b\u001Fc\uFFFF", "<p>abc</p>\n"},
  };
  for (const auto& c : cases) {
    // The title is the same for the whole table, but it reaches the body just in the blank case.
    // There its angle brackets and ampersand are escaped while its quotes stay, as in other text
    // outside attributes.
    EXPECT_EQ(bodyOf(makeHTMLDocument(c.text, u"A <b> & \"c\"")), c.expectedBody) << c.name;
  }
}

// A Hebrew or Arabic block carries its direction, so a browser sets it from the right with its
// full stop on the left; English blocks beside it are written as before. Read back from the page
// as an XML parser sees it.
TEST(HtmlExporter, EachBlockTakesItsDirectionFromItsText) {
  // Both strings are in logical order with the full stop last; the direction attribute is what
  // makes a browser draw it on the left.
  const std::u16string hebrew = u"\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4.";
  const std::u16string arabic = u"\u0635\u0639\u062F \u0627\u0644\u062D\u0627\u0631\u0633.";
  // The two mixed paragraphs fix the rule that the first letters decide, not the majority. Orwell
  // has six Latin letters before eight Hebrew ones and stays without a direction, while the
  // paragraph that begins in Hebrew and ends in world is set right to left. The fenced block is
  // pure Hebrew and still gets no direction.
  const std::u16string text = u"The keeper climbed.\n\n" + hebrew + u"\n\n" + arabic + u"\n\n## " + hebrew + u"\n\n> " +
                              hebrew + u"\n\n- " + hebrew + u"\n  - " + arabic + u"\n    " + hebrew + u"\n\n*Orwell* " +
                              hebrew + u"\n\n**" + hebrew + u"** world\n\n```\n" + hebrew + u"\n```";
  const std::string body = bodyOf(makeHTMLDocument(text, u"T"));
  const std::string h = u8(hebrew);
  const std::string a = u8(arabic);
  // Right-to-left blocks mirror the side spacing: the left padding is reset to 0 and its value
  // moves to the right. Nesting adds 1.4em of right margin per level, so the continuation line at
  // level 2 has 2.8em.
  EXPECT_EQ(body, "<p>The keeper climbed.</p>\n"
                  "<p dir=\"rtl\">" + h + "</p>\n"
                  "<p dir=\"rtl\">" + a + "</p>\n"
                  "<h2 dir=\"rtl\">" + h + "</h2>\n"
                  "<blockquote dir=\"rtl\" style=\"padding-left: 0; padding-right: 1em; border-left: 0; border-right: 3px solid #999\"><p>" +
                      h + "</p></blockquote>\n"
                  "<p class=\"list\" dir=\"rtl\" style=\"padding-left: 0; padding-right: 1.4em;\">\u2022 " + h + "</p>\n"
                  "<p class=\"list\" dir=\"rtl\" style=\"padding-left: 0; padding-right: 1.4em; margin-right: 1.4em\">\u2022 " + a +
                      "</p>\n"
                  "<p dir=\"rtl\" style=\"margin-right: 2.8em\">" + h + "</p>\n"
                  "<p><em>Orwell</em> " + h + "</p>\n"
                  "<p dir=\"rtl\"><strong>" + h + "</strong> world</p>\n"
                  "<pre><code>" + h + "</code></pre>\n");

  // What a reader of the page gets: the eight right-to-left blocks, and only those.
  if (!testing::toolAvailable("xmllint")) GTEST_SKIP() << "xmllint is not installed (scripts/setup installs it)";
  // The exact comparison above has already run when the test is skipped for lack of xmllint.
  testing::ScratchFolder folder;
  const auto page = folder.path() / "page.html";
  testing::writeBytes(page, u8(makeHTMLDocument(text, u"T")));
  // The path selects dir attributes on direct children of main, so one placed on the paragraph
  // inside the quote would not be counted.
  const auto read = testing::runTool("xmllint --html --xpath '//main/*/@dir' " + testing::quoted(page));
  size_t rightToLeft = 0;
  for (size_t at = read.output.find("dir=\"rtl\""); at != std::string::npos; at = read.output.find("dir=\"rtl\"", at + 1)) {
    ++rightToLeft;
  }
  // The eight are two paragraphs, the heading, the quote, two list items, the continuation line
  // and the paragraph that starts with bold Hebrew.
  EXPECT_EQ(rightToLeft, 8u) << read.output;
}

// Calls renderRun without the parser, one style per run. Text is escaped before it is wrapped, so
// x< in code becomes x&lt; inside the tags, and a link target escapes the double quote too because
// it stands inside a quoted attribute.
TEST(HtmlExporter, RendersRunsInnermostFirst) {
  EXPECT_EQ(u8(HtmlExporter::renderRun(testing::codeRun(u"x<"))), "<code>x&lt;</code>");
  EXPECT_EQ(u8(HtmlExporter::renderRun(testing::boldRun(u"b"))), "<strong>b</strong>");
  EXPECT_EQ(u8(HtmlExporter::renderRun(testing::strikeRun(u"s"))), "<del>s</del>");
  EXPECT_EQ(u8(HtmlExporter::renderRun(testing::linkRun(u"l", u"<\">"))), "<a href=\"&lt;&quot;&gt;\">l</a>");
}

TEST(HtmlExporter, TitleEscapesMarkupButNotQuotes) {
  const std::string page = u8(makeHTMLDocument(u"x", u"a<b & \"q\""));
  EXPECT_NE(page.find("<title>a&lt;b &amp; \"q\"</title>\n"), std::string::npos);
  EXPECT_TRUE(page.starts_with("<!doctype html>\n<html lang=\"en\">\n<head>\n"));
  // The page ends right after the closing html tag, with no final line end.
  EXPECT_TRUE(page.ends_with("<p>x</p>\n</main>\n</body>\n</html>"));
}

}  // namespace
}  // namespace wrenloft
