/*
 * Checks the text of the diagnostic reports on Markdown styling, scrolling and startup timing.
 * Each test puts state into the store of a fresh harness, makes a report and splits it into lines,
 * which are then checked by position. Inserting a line into a report therefore shifts the indexes
 * used after it. Where there is nothing to show, the scroll and timing reports print a dash.
 */
#include "telemetry/diagnostic_reports.h"

#include <gtest/gtest.h>

#include "telemetry_test_support.h"

namespace wrenloft::testing {
namespace {

// Each round adds one run, so 3 gives "a **ba** a **bb** a **bc** ". The last letter starts over
// after 26 runs.
std::u16string boldRuns(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"a **b" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"** ";
  return text;
}

// The count stops at the limit, so exactly 20 runs also read "20+": on reaching the twentieth the
// report does not say whether more follow.
TEST(MarkdownStylingReport, TheFallbackListsAtMostTwentyBoldRuns) {
  struct Case {
    const char* name;
    std::u16string text;
    const char16_t* countLine;
    std::size_t listed;
  };
  const Case cases[] = {
      {"25 runs", boldRuns(25), u"Bold regex matches: 20+", 20},
      {"exactly 20 runs", boldRuns(20), u"Bold regex matches: 20+", 20},
      {"3 runs", boldRuns(3), u"Bold regex matches: 3", 3},
      {"escaped or blank-opened runs are no match", u"\\**no** and ** no** and __yes__", u"Bold regex matches: 1", 1},
      {"a run across a line break is not listed", u"**one\ntwo**", u"Bold regex matches: 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelemetryHarness h;
    h.store->liveEditorBody = c.text;
    const std::vector<std::u16string> lines = splitLines(markdownStylingReport(*h.store));
    // Ten lines come before the list, then one per listed run, then a blank line and the note; 3
    // runs make 15 lines.
    ASSERT_EQ(lines.size(), 10u + c.listed + 2u);
    EXPECT_EQ(lines[2], u"Live NSTextView provider: unavailable");
    EXPECT_EQ(lines[9], c.countLine);
    EXPECT_EQ(lines[lines.size() - 2], u"");
    EXPECT_EQ(lines.back().rfind(u"Note: no live text-storage attributes were available.", 0), 0u);
  }
}

TEST(MarkdownStylingReport, ShowsSettingsSelectionAndMatchPositions) {
  TelemetryHarness h;
  // The run starts after the five characters of "Some " and is eight long with its asterisks,
  // hence 5-13, where the end lies just past the last asterisk.
  h.store->liveEditorBody = u"Some **bold** text";
  h.store->editorSelection.set({12, 0});
  h.store->isPlainEditorMode.set(true);
  h.store->isShowingWhitespace.set(true);
  const std::vector<std::u16string> lines = splitLines(makeMarkdownStylingReport(*h.store));
  EXPECT_EQ(lines[6], u"Source highlighting: off (plain editor mode)");
  EXPECT_EQ(lines[7], u"Whitespace: on, Ambient: off");
  EXPECT_EQ(lines[8], u"Selection: 12-12(len:0)");
  EXPECT_EQ(lines[10], u"1.\t5-13\t**bold**");
}

TEST(MarkdownStylingReport, ARegisteredProviderIsCopiedUnchanged) {
  TelemetryHarness h;
  // With a provider set, its text is the whole report: no heading or note is added.
  h.store->markdownStylingReportProvider = [] { return std::u16string(u"live report"); };
  EXPECT_EQ(markdownStylingReport(*h.store), u"live report");
}

TEST(ScrollMutationReport, PrintsADashWithoutEvents) {
  TelemetryHarness h;
  h.store->liveEditorBody = u"abc";
  h.store->editorScrollFraction.set(0.25);
  const std::vector<std::u16string> lines = splitLines(makeScrollMutationReport(*h.store));
  EXPECT_EQ(lines[3], u"Characters: 3");
  EXPECT_EQ(lines[5], u"Current scroll fraction: 0.25000");
  // The dash takes the place of the list, so an empty list still shows that it was looked at;
  // recorded events replace it.
  EXPECT_EQ(std::vector<std::u16string>(lines.end() - 3, lines.end()),
            (std::vector<std::u16string>{u"", u"Events:", u"-"}));

  h.store->scrollMutationEvents.set({u"one", u"two"});
  const std::vector<std::u16string> withEvents = splitLines(makeScrollMutationReport(*h.store));
  EXPECT_EQ(std::vector<std::u16string>(withEvents.end() - 2, withEvents.end()),
            (std::vector<std::u16string>{u"one", u"two"}));
}

TEST(StartupTimingReport, TheEmptyFormPrintsDashes) {
  TelemetryHarness h;
  const std::vector<std::u16string> lines = splitLines(makeStartupTimingReport(*h.store));
  // The second line is filled in from the report itself, so its text is not checked here, only
  // that it stands there.
  const std::vector<std::u16string> expected = {
      u"Wrenloft Startup Timing Report", lines[1], u"Session started: -", u"Reason: -", u"Document: Untitled",
      u"URL: -", u"Characters: 0", u"Words: 0", u"Ready ms: -", u"Total captured ms: 0.0", u"", u"Likely blockers:",
      u"-", u"", u"Top measured spans:", u"-", u"", u"Events:", u"abs_ms\tdelta_ms\tcum_ms\tduration_ms\ttime\tevent\tdetails",
      u"-"};
  EXPECT_EQ(lines, expected);
}

// The two spans of 40 ms make the tie: span2 was recorded before span3 and must stay in front,
// which takes a stable order.
TEST(StartupTimingReport, RanksMeasuredSpansLongestFirstKeepingRecordingOrderOnTies) {
  TelemetryHarness h;
  StoreStartupTiming& timing = h.store->startupTiming();
  const double durations[] = {10, 40, 40, 5, 30};
  double cumulative = 0;
  for (int i = 0; i < 5; ++i) {
    cumulative += durations[i];
    timing.startupTimingEvents.push_back({u"span" + std::u16string(1, static_cast<char16_t>(u'1' + i)),
                                          i == 0 ? std::optional<std::u16string>(u"detail") : std::nullopt,
                                          platform::Timestamp{}, cumulative, durations[i], cumulative, durations[i]});
  }
  // This event has no duration, so it is not ranked, although its delta of 75 ms is larger than
  // any span. It still counts towards the total, raising it from 125 to 200.
  timing.startupTimingEvents.push_back({u"mark", std::nullopt, platform::Timestamp{}, 200, 75, 200, std::nullopt});
  timing.startupTimingSessionStartedAt = 1.0;
  // The times are in seconds and the report in milliseconds: 1.2505 - 1.0 gives 250.5.
  timing.startupTimingReadyAt = 1.2505;

  const std::vector<std::u16string> lines = splitLines(makeStartupTimingReport(*h.store));
  EXPECT_EQ(lines[8], u"Ready ms: 250.5");
  EXPECT_EQ(lines[9], u"Total captured ms: 200.0");
  // The blockers end with the 30 ms span; those of 10 and 5 ms appear only in the full ranking
  // below.
  EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 12, lines.begin() + 15),
            (std::vector<std::u16string>{u"1. span2\t40.0 ms\t-", u"2. span3\t40.0 ms\t-", u"3. span5\t30.0 ms\t-"}));
  EXPECT_EQ(lines[16], u"Top measured spans:");
  EXPECT_EQ(lines[17], u"40.0 ms\tspan2\t-");
  EXPECT_EQ(lines[21], u"5.0 ms\tspan4\t-");
  EXPECT_EQ(lines[20], u"10.0 ms\tspan1\tdetail");
  EXPECT_EQ(lines[22], u"");
  // Nineteen characters reach just past the dash for the missing duration and stop before the time
  // column.
  EXPECT_EQ(lines.back().substr(0, 19), u"200.0\t75.0\t200.0\t-\t");
}

}  // namespace
}  // namespace wrenloft::testing
