/*
 * Checks how parseExportInlineRuns turns one line of text into a list of styled runs. Tables pair
 * a line with the runs it must give, built by the small helpers below, and expectRuns parses and
 * compares them. The cases fix three things above all: neighbouring runs of equal style are
 * merged, markers that do not pair remain as text, and block marks have no meaning at this level.
 */
#include "exports/export_inline_run.h"

#include <gtest/gtest.h>

#include "export_test_support.h"

namespace wrenloft {
namespace {

using testing::u8;

// These short names wrap the shared builders so that a table row reads like the line it describes.
// Each sets one style; combinations are made by changing the returned run.
ExportInlineRun plain(std::u16string t) { return testing::plainRun(std::move(t)); }
ExportInlineRun bold(std::u16string t) { return testing::boldRun(std::move(t)); }
ExportInlineRun italic(std::u16string t) { return testing::italicRun(std::move(t)); }
ExportInlineRun code(std::u16string t) { return testing::codeRun(std::move(t)); }
ExportInlineRun strike(std::u16string t) { return testing::strikeRun(std::move(t)); }
ExportInlineRun link(std::u16string t, std::u16string target) { return testing::linkRun(std::move(t), std::move(target)); }

// Writes runs as text for failure messages, with style marks in a fixed order: a bold italic x
// becomes [b:i:x]. A link with an empty target prints as a():, so it differs from a run with no
// link. The link title is left out.
std::string describe(const std::vector<ExportInlineRun>& runs) {
  std::string out;
  for (const auto& run : runs) {
    out += "[";
    if (run.isBold) out += "b:";
    if (run.isItalic) out += "i:";
    if (run.isCode) out += "c:";
    if (run.isStrikethrough) out += "s:";
    if (run.link) out += "a(" + u8(*run.link) + "):";
    out += u8(run.text) + "]";
  }
  return out;
}

// Bold italic is one run with two flags set, not one run nested in another, so the order of the
// markers in the source leaves no trace.
ExportInlineRun boldItalic(std::u16string t) {
  auto run = bold(std::move(t));
  run.isItalic = true;
  return run;
}
// The title has its own field and must not turn up in the target.
ExportInlineRun titled(std::u16string t, std::u16string target, std::u16string title) {
  auto run = link(std::move(t), std::move(target));
  run.linkTitle = std::move(title);
  return run;
}

struct Case {
  const char* name;
  std::u16string line;
  std::vector<ExportInlineRun> expected;
};

// Parses each line twice and compares in two ways; a new field on the run type that matters to
// these tests should be added to describe as well, or its failures will be hard to read.
void expectRuns(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Gives a readable difference when text, style or target is wrong.
    EXPECT_EQ(describe(parseExportInlineRuns(c.line)), describe(c.expected)) << c.name;
    // Compares the runs themselves, since two runs that differ just in their link title look the
    // same to describe.
    EXPECT_EQ(parseExportInlineRuns(c.line), c.expected) << c.name;
  }
}

TEST(ExportInlineRuns, SplitsLinesIntoRuns) {
  // The result is never an empty list here: an empty line gives one empty plain run, and a lone
  // link with neither label nor target falls back to its source text. Among other text an empty
  // link disappears and its neighbours merge, so a [](x) b becomes one run with two blanks in the
  // middle. Links merge when their targets are equal: two links to u labelled a and b give one run
  // ab.
  expectRuns({
      {"plain text is one run", u"just words", {plain(u"just words")}},
      {"empty line is one empty plain run", u"", {plain(u"")}},
      {"code between text", u"use `let x` here", {plain(u"use "), code(u"let x"), plain(u" here")}},
      {"a double-backtick span holds a single backtick", u"``a`b``", {code(u"a`b")}},
      {"unclosed backtick stays", u"a `b", {plain(u"a `b")}},
      {"strikethrough", u"~~gone~~ now", {strike(u"gone"), plain(u" now")}},
      {"unclosed tildes stay", u"~~open", {plain(u"~~open")}},
      {"a single tilde is text", u"~5 km and ~3 miles", {plain(u"~5 km and ~3 miles")}},
      {"bold with asterisks", u"**big** deal", {bold(u"big"), plain(u" deal")}},
      {"bold with underscores", u"__big__", {bold(u"big")}},
      {"italic with asterisk", u"an *idea*", {plain(u"an "), italic(u"idea")}},
      {"italic with underscore", u"_x_ y", {italic(u"x"), plain(u" y")}},
      {"link and text", u"[site](https://e.x/a?b) after", {link(u"site", u"https://e.x/a?b"), plain(u" after")}},
      {"link with empty target", u"[label]()", {link(u"label", u"")}},
      {"empty label and target give no run", u"[]()", {plain(u"[]()")}},
      {"empty link vanishes among text", u"a [](x) b", {plain(u"a  b")}},
      {"bracket without parenthesis is text", u"[a] b", {plain(u"[a] b")}},
      {"equal links merge", u"[a](u)[b](u)", {link(u"ab", u"u")}},
      {"different links stay apart", u"[a](u)[b](v)", {link(u"a", u"u"), link(u"b", u"v")}},
      {"code wins over emphasis", u"`*x*`", {code(u"*x*")}},
      {"emphasis inside a link label", u"[**b**](t)", {[] { auto r = link(u"b", u"t"); r.isBold = true; return r; }()}},
      {"surrogate pairs pass through", u"😀 *é*", {plain(u"😀 "), italic(u"é")}},
      {"leading and trailing blanks are kept", u"  two  *x*\t", {plain(u"  two  "), italic(u"x"), plain(u"\t")}},
  });
}

// Every character the writer typed comes through as CommonMark reads it: markers pair only by the
// flanking rules, escapes print the marker without the backslash, unpaired markers are text.
TEST(ExportInlineRuns, NeverDeletesACharacter) {
  // An asterisk with blanks on both sides can neither open nor close emphasis, so 50 * 7 stays as
  // typed. Underscores inside a word do not pair either, but those around init have a blank on
  // their outer side and therefore make it bold. A backslash is dropped before an asterisk and
  // kept before a letter.
  expectRuns({
      {"underscores inside a word", u"salt_archive_notes", {plain(u"salt_archive_notes")}},
      {"asterisks between blanks", u"50 * 7 = 350 and 350 * 60", {plain(u"50 * 7 = 350 and 350 * 60")}},
      {"an unpaired closing marker", u"Friday** and then", {plain(u"Friday** and then")}},
      {"an unclosed double asterisk", u"**open", {plain(u"**open")}},
      {"an escaped asterisk", u"\\*Pell", {plain(u"*Pell")}},
      {"an escaped asterisk between numbers", u"3 \\* 4", {plain(u"3 * 4")}},
      {"a backslash before a letter stays", u"C:\\temp", {plain(u"C:\\temp")}},
      {"bold italic", u"***x***", {boldItalic(u"x")}},
      {"bold italic inside a sentence", u"A ***salt*** ribbon",
       {plain(u"A "), boldItalic(u"salt"), plain(u" ribbon")}},
      {"emphasis inside bold", u"**He did not *once* look.**",
       {bold(u"He did not "), boldItalic(u"once"), bold(u" look.")}},
      {"four asterisks alone", u"****", {plain(u"****")}},
      {"code in a line with arithmetic", u"x = a * b * c", {plain(u"x = a * b * c")}},
      {"underscores wrapping a name in a word", u"call it __init__ now", {plain(u"call it "), bold(u"init"), plain(u" now")}},
  });
}

TEST(ExportInlineRuns, ReadsLinksAsCommonMarkDoes) {
  // The pair of parentheses around fire is balanced, so the target ends at the last parenthesis
  // instead of the first closing one. The image keeps no run of its own: its description map
  // merges with the text after it into map here.
  expectRuns({
      {"balanced parentheses in the target", u"[Quay (fire)](https://e.org/Quay_(fire))",
       {link(u"Quay (fire)", u"https://e.org/Quay_(fire)")}},
      {"a title is no part of the target", u"[office](https://e.org/h \"Harbour Office\")",
       {titled(u"office", u"https://e.org/h", u"Harbour Office")}},
      {"an autolink loses its angle brackets", u"see <https://e.org/tides>",
       {plain(u"see "), link(u"https://e.org/tides", u"https://e.org/tides")}},
      {"an image shows its description and no mark", u"![map](map.png) here", {plain(u"map here")}},
  });
}

// The text of a heading, quote or list item is read as inline text: what would open a block
// elsewhere is printed.
TEST(ExportInlineRuns, ReadsBlockMarksAsText) {
  // A full CommonMark parser would consume several of these lines, for example the link
  // definition, and their text would be missing from the export. The address in that definition
  // also stays plain text, as it has no angle brackets. Three asterisks are text here because
  // scene breaks are recognised earlier, on the whole line.
  expectRuns({
      {"a numbered heading", u"1. Arrival", {plain(u"1. Arrival")}},
      {"a numbered heading with a parenthesis", u"2) Departure", {plain(u"2) Departure")}},
      {"a dash in a quote", u"- Pack the lamp", {plain(u"- Pack the lamp")}},
      {"a plus and a star", u"+ one * two", {plain(u"+ one * two")}},
      {"heading marks", u"# not a heading", {plain(u"# not a heading")}},
      {"a quote mark", u"> not a quote", {plain(u"> not a quote")}},
      {"a link definition", u"[1]: https://e.org/notes", {plain(u"[1]: https://e.org/notes")}},
      {"a scene break mark", u"***", {plain(u"***")}},
      {"a fence", u"```sh", {plain(u"```sh")}},
      {"a leading hash without a blank stays", u"#hashtag", {plain(u"#hashtag")}},
  });
}

}  // namespace
}  // namespace wrenloft
