#include "telemetry/latency_capture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include "platform/unicode/utf.h"
#include "telemetry_test_support.h"

namespace wrenloft::testing {
namespace {

// The report with its capture time replaced, so it can be compared with a fixed text.
std::u16string maskedCapture(std::u16string report) {
  const std::size_t start = report.find(u"Captured: ");
  // A report without a capture line comes back unchanged, so the later comparison shows the
  // difference.
  if (start == std::u16string::npos) return report;
  // If no newline follows, end is npos and replace clamps the oversized count to the end of the
  // text.
  const std::size_t end = report.find(u'\n', start);
  report.replace(start, end - start, u"Captured: <time>");
  return report;
}

// Binary mode keeps the line endings as stored, which a byte-for-byte comparison needs. A file
// that cannot be opened gives an empty string, so the comparison fails instead of the read.
std::string fixture(const char* name) {
  std::ifstream file(std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/telemetry/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(LatencyReport, AnEmptyStoreGivesTheSeventeenFixedLines) {
  TelemetryHarness h;
  const std::u16string report = makeLatencyReport(*h.store);
  EXPECT_EQ(splitLines(report).size(), 17u);
  EXPECT_EQ(platform::utf16ToUtf8(maskedCapture(report)), fixture("empty_latency_report.txt"));
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(splitLines(report)[1].rfind(u"Captured: Mar 1, 2026", 0), 0u) << "the harness's wall clock, medium style";
}

TEST(LatencyReport, ListsTheNewest120KeyPressesOverASummaryOfAll) {
  TelemetryHarness h;
  // One press more than the report lists, so sequence 1 has to drop out of the rows.
  for (int i = 0; i < 121; ++i) {
    h.press(u"a");
    h.advance(0.1);
  }
  const std::vector<std::u16string> lines = splitLines(makeLatencyReport(*h.store));
  ASSERT_EQ(lines.size(), 17u + 120u);
  EXPECT_EQ(cells(lines[17])[0], u"2");
  EXPECT_EQ(cells(lines.back())[0], u"121");
  // The summary still counts the press that has no row.
  EXPECT_EQ(lines[6].rfind(u"Samples: 121, ", 0), 0u);
}

TEST(LatencyReport, KeyPressCellsUseOneDecimalDashesAndExactWarnThresholds) {
  TelemetryHarness h;
  struct Case {
    std::optional<double> total;
    const char16_t* totalCell;
    const char16_t* warn;
  };
  // 49.96 prints as 50.0 but carries no warning, because the threshold is applied to the unrounded
  // value; 50 and 100 themselves do warn.
  const Case cases[] = {
      {49.96, u"50.0", u""}, {50, u"50.0", u"50ms+"}, {100, u"100.0", u"100ms+"}, {std::nullopt, u"-", u""}};
  for (const Case& c : cases) {
    h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
    // The total is written straight into the new sample, since times taken from the clock could
    // miss a threshold by a rounding error.
    h.store->latencySamples.mutate([&](auto& samples) { samples.back().totalObservedMS = c.total; });
  }
  // Only the first sample gets the optional values, which leaves the second as the row with
  // nothing set.
  h.store->latencySamples.mutate([](auto& samples) {
    samples[0].spellcheckSuspended = true;
    samples[0].layoutWidthChanged = true;
    samples[0].keyLabel = u"<img src=x>";
    samples[0].stylePassScope = LatencyStylePassScope::visible;
    samples[0].renderPassCounter = 4;
    samples[0].undoStackDepth = 2;
    samples[0].visibleLineRange = u"0-40";
  });
  const std::vector<std::u16string> lines = splitLines(makeLatencyReport(*h.store));
  ASSERT_EQ(lines.size(), 17u + 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<std::u16string> row = cells(lines[17 + i]);
    ASSERT_EQ(row.size(), 31u);
    EXPECT_EQ(row[29], cases[i].totalCell);
    EXPECT_EQ(row[30], cases[i].warn);
  }
  EXPECT_EQ(lines.back().back(), u'\t') << "an absent total leaves an empty warn cell at the end";
  const std::vector<std::u16string> first = cells(lines[17]);
  EXPECT_EQ(first[1], u"<img src=x>");
  EXPECT_EQ(first[2], u"character");
  EXPECT_EQ(first[3], u"-");
  EXPECT_EQ(first[11], u"visible");
  EXPECT_EQ(first[12], u"4");
  EXPECT_EQ(first[15], u"0-40");
  EXPECT_EQ(first[17], u"2");
  // Flags that are set share one cell, joined by commas; a row with none shows a dash.
  EXPECT_EQ(first[21], u"spell,layout");
  EXPECT_EQ(cells(lines[18])[21], u"-");
}

TEST(LatencyReport, HeaderLinesFollowTheSettingsAndTheScrollState) {
  TelemetryHarness h;
  h.store->editorFontChoice.set(EditorFontChoice::builtIn(EditorFontChoice::Kind::charter));
  // The report cuts the size to whole points, so 17.9 prints as 17 and not 18.
  h.store->editorFontSize.set(17.9);
  h.store->isShowingPreview.set(true);
  h.store->wordCount.set(1234);
  // The pass ends 0.0025 s after its start, which gives the 2.5 ms in the scroll line and in the
  // scroll row.
  h.telemetry->markLatencyStylePass(*h.store, LatencyStylePassScope::skipped, h.now(), std::nullopt, std::nullopt,
                                    u"visible-range-denied", h.now() + 0.0025);
  h.telemetry->markLatencyScroll(*h.store, 0.5, u"10-20", 12, u"Chapter", true, h.now() + 1);
  const std::vector<std::u16string> lines = splitLines(makeLatencyReport(*h.store));
  EXPECT_EQ(lines[2], u"Document words: 1234");
  EXPECT_EQ(lines[4], u"Font: Charter 17 pt");
  EXPECT_EQ(lines[5], u"Preview: on, Ambient: off");
  EXPECT_EQ(lines[12],
            u"Scroll: fps 1.0, fraction 50.0%, char 12, range 10-20, state active, anchor Chapter, last visible "
            u"style skipped visible-range-denied 2.5 ms");
  // One scroll sample and no resize: the report ends with the scroll table.
  ASSERT_EQ(lines.size(), 17u + 3u + 1u);
  EXPECT_EQ(lines[18], u"Scroll samples");
  // The scroll was marked one second ahead of the resize below, yet both rows show 10:00:00, so
  // this cell does not follow the media time passed to the mark.
  EXPECT_EQ(cells(lines[20]), (std::vector<std::u16string>{u"10:00:00\u202fAM", u"1.0", u"50.0", u"12", u"10-20",
                                                           u"active", u"skipped", u"2.5", u"visible-range-denied",
                                                           u"Chapter"}));

  h.store->editorFontChoice.set(EditorFontChoice::custom(u"Georgia-Bold"));
  // 3.26 rounds to 3.3, unlike the font size, and the two absent texts become dashes.
  h.telemetry->markLatencyResize(*h.store, 3.26, 640, 712.5, u"0-10", std::nullopt, std::nullopt, h.now());
  const std::vector<std::u16string> withResize = splitLines(makeLatencyReport(*h.store));
  EXPECT_EQ(withResize[4], u"Font: Georgia-Bold 17 pt");
  // With a single resize row at the end, the table title is the third line from the bottom.
  EXPECT_EQ(withResize[withResize.size() - 3], u"Resize/layout samples");
  EXPECT_EQ(cells(withResize.back()),
            (std::vector<std::u16string>{u"10:00:00\u202fAM", u"3.3", u"640.0", u"712.5", u"0-10", u"-", u"-"}));
}

TEST(LatencyReport, NumbersKeepTheirFullStopUnderAGermanProcessLocale) {
  // The name is copied because a later setlocale call may overwrite the buffer behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale returns null and leaves the locale as it was, so skipping here needs no
  // restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/setup does it)";
  TelemetryHarness h;
  h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
  h.advance(0.0125);
  h.telemetry->endLatencyKey(*h.store, 1, h.now());
  const std::u16string report = makeLatencyReport(*h.store);
  // The locale belongs to the whole process, so it goes back before the check and before other
  // tests run.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_NE(report.find(u"max: 12.5 ms"), std::u16string::npos);
}

}  // namespace
}  // namespace wrenloft::testing
