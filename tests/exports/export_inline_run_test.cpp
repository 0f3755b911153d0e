#include "exports/export_inline_run.h"

#include <gtest/gtest.h>

#include "export_test_support.h"

namespace wrenloft {
namespace {

using testing::u8;

ExportInlineRun plain(std::u16string t) { return testing::plainRun(std::move(t)); }
ExportInlineRun bold(std::u16string t) { return testing::boldRun(std::move(t)); }
ExportInlineRun italic(std::u16string t) { return testing::italicRun(std::move(t)); }
ExportInlineRun code(std::u16string t) { return testing::codeRun(std::move(t)); }
ExportInlineRun strike(std::u16string t) { return testing::strikeRun(std::move(t)); }
ExportInlineRun link(std::u16string t, std::u16string target) { return testing::linkRun(std::move(t), std::move(target)); }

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

TEST(ExportInlineRuns, SplitsLinesIntoRuns) {
  struct Case {
    const char* name;
    std::u16string line;
    std::vector<ExportInlineRun> expected;
  };
  const std::vector<Case> cases = {
      {"plain text is one run", u"just words", {plain(u"just words")}},
      {"empty line is one empty plain run", u"", {plain(u"")}},
      {"code between text", u"use `let x` here", {plain(u"use "), code(u"let x"), plain(u" here")}},
      {"adjacent code spans merge", u"`a``b`", {code(u"ab")}},
      {"two adjacent backticks vanish", u"a``b", {plain(u"ab")}},
      {"unclosed backtick stays", u"a `b", {plain(u"a `b")}},
      {"strikethrough", u"~~gone~~ now", {strike(u"gone"), plain(u" now")}},
      {"unclosed tildes stay", u"~~open", {plain(u"~~open")}},
      {"empty strikethrough vanishes", u"a~~~~b", {plain(u"ab")}},
      {"bold with asterisks", u"**big** deal", {bold(u"big"), plain(u" deal")}},
      {"bold with underscores", u"__big__", {bold(u"big")}},
      {"bold keeps literal markers inside", u"**a*b_c**", {bold(u"a*b_c")}},
      {"unclosed double asterisk loses both", u"**open", {plain(u"open")}},
      {"three asterisks", u"***word***", {bold(u"*word"), plain(u"*")}},
      {"four asterisks alone come back unchanged", u"****", {plain(u"****")}},
      {"italic with asterisk", u"an *idea*", {plain(u"an "), italic(u"idea")}},
      {"italic with underscore", u"_x_y", {italic(u"x"), plain(u"y")}},
      {"link and text", u"[site](https://e.x/a?b) after",
       {link(u"site", u"https://e.x/a?b"), plain(u" after")}},
      {"link with empty target", u"[label]()", {link(u"label", u"")}},
      {"empty label and target give no run", u"[]()", {plain(u"[]()")}},
      {"empty link vanishes among text", u"a [](x) b", {plain(u"a  b")}},
      {"bracket without parenthesis is text", u"[a] b", {plain(u"[a] b")}},
      {"closing bracket at line end is text", u"see [a]", {plain(u"see [a]")}},
      {"link target runs to first closing parenthesis", u"[w](a(b)c)", {link(u"w", u"a(b"), plain(u"c)")}},
      {"equal links merge", u"[a](u)[b](u)", {link(u"ab", u"u")}},
      {"different links stay apart", u"[a](u)[b](v)", {link(u"a", u"u"), link(u"b", u"v")}},
      {"code wins over emphasis", u"`*x*`", {code(u"*x*")}},
      {"markers inside a link label are literal", u"[**b**](t)", {link(u"**b**", u"t")}},
      {"surrogate pairs pass through", u"😀 *é*", {plain(u"😀 "), italic(u"é")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(parseExportInlineRuns(c.line)), describe(c.expected)) << c.name;
    EXPECT_EQ(parseExportInlineRuns(c.line), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft
