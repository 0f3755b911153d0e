/*
 * Builds the plain-text styling report for a surface and checks its lines. ReportFixture attaches
 * a surface to the coordinator, and its helpers split the report and look up a value by the label
 * before it. One test compares a whole report with a stored file; others check empty texts, the
 * limits on searches, listings and excerpts, and the provider function that an outside caller
 * keeps. Ranges are printed as start-end(len:n) with an exclusive end.
 */
#include "editor/styling/markdown_styling_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_fonts.h"
#include "editor/styling/style_pass.h"
#include "platform/format/timestamp.h"
#include "platform/unicode/utf.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

// 1 March 2026, 10:00:00 UTC.
const platform::Timestamp kCaptured = platform::timestampFrom(std::chrono::sys_days{std::chrono::March / 1 / 2026} +
                                                              std::chrono::hours(10));

// Gives the clip view its size and a very tall document before attaching. The destructor detaches
// again while the surface is still there.
struct ReportFixture : testing::StylingFixture {
  explicit ReportFixture(std::u16string text) : StylingFixture(std::move(text)) {
    surface.clip.setBoundsSize({400, 300});
    surface.clip.setDocumentSize({400, 1e6});
    coordinator->attach(&surface);
  }
  ~ReportFixture() { coordinator->attach(nullptr); }
  // Uses a fixed capture time, so the same state gives the same text and can be compared with a
  // stored file.
  std::u16string report() { return markdownStylingReport(surface, *coordinator, value, kCaptured); }
  std::vector<std::u16string> lines() {
    std::vector<std::u16string> out;
    const std::u16string text = report();
    size_t from = 0;
    for (size_t at = text.find(u'\n'); at != std::u16string::npos; at = text.find(u'\n', from)) {
      out.push_back(text.substr(from, at - from));
      from = at + 1;
    }
    // Adds what follows the last line feed. A report without a line feed becomes one line, and one
    // that ends with a line feed gets an empty last line.
    out.push_back(text.substr(from));
    return out;
  }
  // The value of the first line that begins with `label`.
  std::u16string valueOf(std::u16string_view label) {
    // Builds a new report on each call, so the answer reflects the surface and coordinator as they
    // are at that moment.
    for (const std::u16string& line : lines()) {
      if (line.starts_with(label)) return line.substr(label.size());
    }
    // Differs from an empty string, so a label that is absent is not taken for one with no value.
    return u"<missing>";
  }
};

std::string fixture(const std::string& name) {
  // Opened as binary, so line ends are compared as stored. A file that cannot be opened gives an
  // empty string, and the comparison with the report then fails.
  std::ifstream file(std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/editor/" + name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

TEST(MarkdownStylingReport, AStyledTextReportsItsBoldAndCodeAttributes) {
  ReportFixture f(u"# Notes\n**first bold** line\nplain **second** line\n\n\tcode one\n\tcode two\n    blank indent\n");
  f.value.fontSize = 16;
  // Follows the new font size and comes before the style pass, which takes its settings from the
  // coordinator.
  f.adopt();
  f.surface.font = resolveFont(f.value.fontChoice, f.value.fontSize);
  f.surface.textColor = platform::Color::rgb(11.0 / 255, 13.0 / 255, 11.0 / 255);
  f.surface.setTypingAttributes(f.coordinator->baseTypingAttributes());
  f.surface.select({10, 0});
  // Writes the attributes the report inspects. Without a pass the bold matches have no font, as
  // the listing test below shows.
  stylePass(*f.coordinator, f.surface, {10, 0}, Range16{0, f.surface.length()}, LatencyStylePassScope::full, true);
  // These coordinator fields are filled by hand with recognisable values, so their lines in the
  // stored report are not just defaults.
  f.coordinator->styleGeneration = 3;
  f.coordinator->lastStyleSignature = u"sig";
  f.coordinator->pendingEditReplacementString = u"a\nb";
  f.coordinator->pendingEditStyleContext = WrenloftTextEditor::Coordinator::PendingEditStyleContext{{8, 20}, true};
  f.coordinator->lastKnownTextLength = f.surface.length();
  const std::u16string report = f.report();
  // The report does not end with a line feed but the stored file does, so one is added.
  EXPECT_EQ(platform::utf16ToUtf8(report) + "\n", fixture("markdown_styling_report.txt"));
  // Holds whatever the stored file says: a file recorded from a report without bold text would
  // pass above but fail here.
  EXPECT_NE(report.find(u"isBold=true"), std::u16string::npos);
}

TEST(MarkdownStylingReport, AnEmptyDocumentReportsEmptyRangesAndNoListings) {
  ReportFixture f(u"");
  EXPECT_EQ(f.valueOf(u"Document characters: "), u"0");
  for (std::u16string_view label : {u"Selected range: ", u"Active paragraph range: ", u"Visible paragraph range: ",
                                    u"Stable visible style range: ", u"Bold regex search range: "}) {
    EXPECT_EQ(f.valueOf(label), u"0-0(len:0)") << platform::utf16ToUtf8(label);
  }
  EXPECT_EQ(f.valueOf(u"Bold regex matches in report range: "), u"0");
  EXPECT_EQ(f.valueOf(u"Indented code lines in visible range: "), u"0");
  // The label is only the beginning of the line, so the value is the rest of that sentence.
  EXPECT_EQ(f.valueOf(u"TextStorage unavailable"), u"; font attributes could not be inspected.");
}

TEST(MarkdownStylingReport, TheBoldSearchIsLimitedAroundTheSelectionInLongTexts) {
  // Lines of 23 units: unit 65,000 lies on the line from 64,998, unit 75,000 on the line to 75,003.
  const auto prose = [](size_t units) {
    std::u16string text;
    while (text.size() < units) text += u"A line of plain prose.\n";
    // Cuts the last line so that the text has exactly `units` units; 50,000 and 50,001 fall on
    // different sides of the limit.
    text.resize(units);
    return text;
  };
  struct Case {
    const char* name;
    size_t units;
    Range16 selection;
    std::u16string expected;
  };
  // The range reaches 5,000 units to each side and then widens to whole lines. Around 30,000 that
  // is 25,000 to 35,000, and with lines of 23 units 24,978 to 35,006. The selection past the end
  // is moved to 100,000: its lower side goes from 95,000 to the line start at 94,990, and its
  // upper side stops at the end of the text.
  const std::vector<Case> cases = {
      {"a caret deep in 100,000 units", 100'000, {70'000, 0}, u"64998-75003(len:10005)"},
      {"50,000 units are searched whole", 50'000, {30'000, 0}, u"0-50000(len:50000)"},
      {"from 50,001 units on around the selection", 50'001, {30'000, 0}, u"24978-35006(len:10028)"},
      {"a selection past the end counts at the end", 100'000, {200'000, 5}, u"94990-100000(len:5010)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture f(prose(c.units));
    f.surface.select(c.selection);
    EXPECT_EQ(f.valueOf(u"Bold regex search range: "), c.expected);
  }
  ReportFixture clamped(prose(100));
  // Would end at 140, so the report cuts it to the 100 units there are.
  clamped.surface.select({90, 50});
  EXPECT_EQ(clamped.valueOf(u"Selected range: "), u"90-100(len:10)");
}

TEST(MarkdownStylingReport, ListingsStopAt40BoldMatches) {
  std::u16string text;
  // Each match fills 6 units with its blank, 270 in all. The 40th starts at 39 * 6 = 234, and its
  // sample unit 236 is the letter between the markers. No style pass has run, so its font is nil.
  for (int i = 0; i < 45; ++i) text += u"**b** ";
  ReportFixture f(text);
  const std::vector<std::u16string> lines = f.lines();
  // Counts all the matches, not just those listed; the 5 beyond the 40th appear only in the
  // closing line.
  EXPECT_EQ(f.valueOf(u"Bold regex matches in report range: "), u"45");
  EXPECT_EQ(f.valueOf(u"40.\tmatch="), u"234-239(len:5)\tsample=236\tfont=nil\tisBold=false\teffectiveFontRange=0-270(len:270)"
                                          u"\tinActiveParagraph=true\ttext=\"**b**\"");
  EXPECT_EQ(f.valueOf(u"41.\t"), u"<missing>");
  EXPECT_EQ(f.valueOf(u"... "), u"5 more bold matches omitted");
}

TEST(MarkdownStylingReport, ExcerptsAreCutAndWrittenOnOneLine) {
  std::u16string longLine(120, u'x');
  EXPECT_EQ(reportExcerpt(longLine, {0, 120}), std::u16string(90, u'x') + u"...");
  // Tabs and line feeds are written as a backslash and a letter, which keeps an excerpt on one
  // line of the report.
  EXPECT_EQ(reportExcerpt(u"a\tb\nc", {0, 5}), u"a\\tb\\nc");
  EXPECT_EQ(reportExcerpt(u"abc", {2, 10}), u"c") << "cut to the text";
  // A pair the cut splits leaves a lone high surrogate: written as U+FFFD.
  std::u16string split(89, u'x');
  split += u"\U0001F600tail";
  EXPECT_EQ(reportExcerpt(split, {0, static_cast<int64_t>(split.size())}), std::u16string(89, u'x') + u"\uFFFD...");

  // The same limit holds for excerpts inside a full report, here for the first of two paragraphs.
  ReportFixture f(longLine + u"\nnext");
  EXPECT_EQ(f.valueOf(u"Active paragraph text: "), std::u16string(90, u'x') + u"...");
}

TEST(MarkdownStylingReport, TheProviderAnswersUnavailableOnceTheEditorIsGone) {
  ReportFixture f(u"**bold**");
  std::function<std::u16string()> provider;
  // Set before registering, since registration hands the provider to this callback. The test keeps
  // it and can call it after the surface is detached.
  f.value.registerMarkdownStylingReportProvider = [&](std::function<std::u16string()> p) { provider = std::move(p); };
  registerMarkdownStylingReportProvider(*f.coordinator, f.value);
  ASSERT_TRUE(provider);
  EXPECT_TRUE(provider().starts_with(u"Wrenloft Markdown Styling Report\nCaptured: "));
  // The provider kept from before must notice this when it is called, not when it was registered,
  // and answer with a fixed text instead of reading a surface.
  f.coordinator->attach(nullptr);
  EXPECT_EQ(provider(), u"Wrenloft Markdown Styling Report\nLive editor unavailable.");
}

}  // namespace
}  // namespace wrenloft
