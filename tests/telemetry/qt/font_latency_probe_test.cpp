/*
 * Checks the probe that lays out a text sample in each preset font and reports the timings. Two
 * tests cover the pure arithmetic that picks the sample window and the stretch to delete; the
 * others need a QGuiApplication and measure real fonts through a replacement resolver. Timings
 * differ from run to run, so the checks use sizes, names and line positions and leave the
 * durations alone.
 */
#include "telemetry/qt/font_latency_probe.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>

#include "platform/fonts/font_metrics.h"
#include "platform/fonts/font_resolver.h"
#include "telemetry/telemetry_test_support.h"

namespace wrenloft::testing {
namespace {

// QGuiApplication keeps references to argc and argv, so both are static and outlive it. The
// instance is created on the first call, shared by all tests and not deleted.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "wl_telemetry_qt_tests";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QGuiApplication(argc, argv);
  return *instance;
}

// Stands in for the editor's resolution: Charter is "installed" as DejaVu Serif, every other
// preset is missing and falls back to the system font.
platform::FontDescriptor testResolution(const EditorFontChoice& choice, double size) {
  static const platform::FontCatalog catalog;
  const platform::FontResolver resolver(catalog);
  if (choice.kind() == EditorFontChoice::Kind::charter) return resolver.firstInstalled({"DejaVu Serif"}, size);
  // No family matches this name, so the resolver takes the same fallback path as for a font that
  // is not installed.
  return resolver.firstInstalled({"No Such Family"}, size);
}

struct FontLatencyProbeTest : ::testing::Test {
  // Qt's font functions need the application object, so it exists before a test body runs.
  FontLatencyProbeTest() { app(); }
  platform::SteadyClock clock;
  // The probe is built with the clock, so the clock has to be declared first.
  FontLatencyProbe probe{testResolution, clock};
};

TEST(FontLatencyProbeSample, CutsLongTextsToAWindowAroundTheCaret) {
  struct Case {
    const char* name;
    std::int64_t length;
    std::int64_t caret;
    std::int64_t expectedStart;
    std::int64_t expectedLength;
  };
  // The window is 80,000 units, with the caret in its middle where possible. A caret at 50,000
  // starts it at 10,000. One at 95,000 would start it at 55,000, so it moves back to 20,000 to
  // stay full, and one at 5,000 stops at 0.
  const Case cases[] = {
      {"caret near the start", 100'000, 5'000, 0, 80'000},
      {"caret in the middle", 100'000, 50'000, 10'000, 80'000},
      {"caret near the end", 100'000, 95'000, 20'000, 80'000},
      {"caret beyond the end", 100'000, 400'000, 20'000, 80'000},
      {"negative caret", 100'000, -4, 0, 80'000},
      {"exactly the limit", 80'000, 70'000, 0, 80'000},
      {"one unit over", 80'001, 80'000, 1, 80'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text(static_cast<std::size_t>(c.length), u'a');
    // The letter changes every 997 units, so a window that starts one unit off gives a different
    // text; a single repeated letter would hide that.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(u'a' + (i / 997) % 26);
    const std::u16string sample = FontLatencyProbe::makeProbeMarkdown(text, c.caret);
    EXPECT_EQ(sample, text.substr(static_cast<std::size_t>(c.expectedStart), static_cast<std::size_t>(c.expectedLength)));
  }
  // A text of nothing but white space is replaced by the fixed sample, as there would be nothing
  // to lay out.
  EXPECT_EQ(FontLatencyProbe::makeProbeMarkdown(u" \n\t ", 0), FontLatencyProbe::kFixedSample);
  EXPECT_EQ(FontLatencyProbe::kFixedSample.size(), 393u);
}

TEST(FontLatencyProbeSample, DeletesACentredStretchCappedByTheTextLength) {
  struct Case {
    std::int64_t length;
    platform::Range16 expected;
  };
  // The expected stretch is a twelfth of the length, at least 400 and at most 8,000, but not more
  // than the text. Its start is half the length less half the stretch, each halved in whole
  // numbers: 4,812 gives 401 and 2,406 - 200 = 2,206.
  const Case cases[] = {{393, {0, 393}},         {1'000, {300, 400}},       {4'812, {2'206, 401}},
                        {80'000, {36'667, 6'666}}, {120'000, {56'000, 8'000}}, {0, {0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(FontLatencyProbe::deletionRange(c.length), c.expected) << c.length;
}

TEST_F(FontLatencyProbeTest, MeasuresEachPresetAndNamesTheFaceItGot) {
  const FontLatencyProbeRow charter =
      probe.measure(EditorFontChoice::builtIn(EditorFontChoice::Kind::charter), FontLatencyProbe::kFixedSample, 480, 17);
  EXPECT_EQ(charter.title, u"Charter");
  EXPECT_EQ(charter.resolvedFontName, "DejaVuSerif");
  EXPECT_GT(charter.usedHeight, charter.lineHeight);
  EXPECT_GT(charter.averageCharacterWidth, 0);
  const platform::FontMetrics metrics =
      platform::fontMetrics(testResolution(EditorFontChoice::builtIn(EditorFontChoice::Kind::charter), 17));
  // The descender is negative here, so subtracting it adds to the height. The sum is rounded up
  // after the extra 5, which keeps the line height whole.
  EXPECT_EQ(charter.lineHeight, std::ceil(metrics.ascender - metrics.descender + metrics.leading + 5));

  const FontLatencyProbeRow palatino =
      probe.measure(EditorFontChoice::builtIn(EditorFontChoice::Kind::palatino), u"Some text", 480, 17);
  EXPECT_EQ(palatino.resolvedFontName, FontLatencyProbe::postScriptName(platform::FontDescriptor{}))
      << "a preset with no installed face shows the system font";
  EXPECT_FALSE(palatino.resolvedFontName.empty());

  // A wider container wraps the same text into fewer lines.
  std::u16string words;
  for (int i = 0; i < 600; ++i) words += u"word ";
  const FontLatencyProbeRow narrow = probe.measure(EditorFontChoice(), words, 480, 17);
  const FontLatencyProbeRow wide = probe.measure(EditorFontChoice(), words, 720, 17);
  EXPECT_GT(narrow.usedHeight, wide.usedHeight);
}

TEST_F(FontLatencyProbeTest, ReportsTheSessionAndOneRowPerPreset) {
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store = harness.make();
  // Four characters of white space: the document count stays 4 while the sample falls back to the
  // fixed 393.
  store->liveEditorBody = u"   \n";
  // A width of 360 is raised to 480 in the report, while 720.5 further down is cut to 720.
  store->editorLineWidth.set(360);
  store->editorFontSize.set(17.9);
  store->editorFontChoice.set(EditorFontChoice::custom(u"Georgia"));

  const std::vector<std::u16string> lines = splitLines(probe.report(*store));
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], u"Wrenloft Font Latency Probe");
  EXPECT_EQ(lines[3], u"Document characters: 4");
  EXPECT_EQ(lines[4], u"Sample characters: 393");
  EXPECT_EQ(lines[5], u"Point size: 17");
  EXPECT_EQ(lines[6], u"Layout width: 480");
  EXPECT_EQ(lines[7], u"Current font: Georgia");
  const char16_t* titles[] = {u"System Font", u"Charter", u"Avenir Next", u"Palatino", u"OpenDyslexic"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[10 + i].substr(0, lines[10 + i].find(u'\t')), titles[i]);
  // Which font wins depends on the run, so only the start of the line is compared.
  EXPECT_EQ(lines[16].rfind(u"Fastest layout: ", 0), 0u);
  EXPECT_EQ(lines[19].rfind(u"Slowest delete/reflow: ", 0), 0u);
  EXPECT_EQ(lines[21].rfind(u"Notes: layout/delete timings are synthetic AppKit measurements", 0), 0u);

  store->editorLineWidth.set(720.5);
  EXPECT_EQ(splitLines(probe.report(*store))[6], u"Layout width: 720");
}

}  // namespace
}  // namespace wrenloft::testing
