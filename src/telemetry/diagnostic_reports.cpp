/*
 * Builds plain-text diagnostic reports from the state a store holds when they are requested. Each
 * report builder gathers its data first, appends rows to a Lines object in display order and
 * returns the joined text with take(). Store values are read through peek, and missing ones are
 * mostly written as a dash so that a report keeps its shape. The styling report alone can be
 * supplied by someone else, through a provider held in the store. The startup report sorts
 * pointers to the recorded events and leaves the events themselves in recorded order.
 */
#include "telemetry/diagnostic_reports.h"

#include <algorithm>
#include <vector>

#include "platform/fs/file_path.h"
#include "platform/format/date_text.h"
#include "platform/unicode/regex.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"
#include "telemetry/report_text.h"

namespace wrenloft {
namespace {

using namespace report_text;

constexpr std::size_t kMaxBoldMatches = 20;
constexpr std::size_t kMaxBlockers = 3;
constexpr std::size_t kMaxSpans = 10;

// Two asterisks or underscores not after a backslash, a non-space, the shortest run to a
// non-space and the same marker again; default options, so a run never crosses a line break.
const platform::Regex* boldPattern() {
  // The function-local static is compiled on the first call and shared afterwards; its
  // initialization is thread-safe in C++. A failed compile is remembered as an empty optional, so
  // callers then get null and must check it, and the compile is not retried.
  static const std::optional<platform::Regex> pattern = platform::Regex::tryCompile(
      u"(?<!\\\\)(\\*\\*|__)(?=\\S)(.+?)(?<=\\S)\\1", {}, "the styling report's bold runs");
  return pattern ? &*pattern : nullptr;
}

std::u16string captured(const WrenloftStore& store) { return u"Captured: " + platform::formattedDateTime(store.now()); }

// Keeps a matched run on one report row. A text of a, line feed, b grows from three units to four,
// because the line feed becomes a backslash and an n; other units pass through unchanged.
std::u16string escapedLineFeeds(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == u'\n') {
      escaped += u"\\n";
    } else {
      escaped.push_back(unit);
    }
  }
  return escaped;
}

// The path of a stored file location ("file://" URLs and plain paths alike).
std::u16string filePath(const std::string& location) {
  constexpr std::string_view kScheme = "file://";
  std::string_view path = location;
  if (path.substr(0, kScheme.size()) == kScheme) path.remove_prefix(kScheme.size());
  return platform::utf8ToUtf16Lossy(path);
}

}  // namespace

std::u16string markdownStylingReport(const WrenloftStore& store) {
  if (store.markdownStylingReportProvider) return store.markdownStylingReportProvider();
  return makeMarkdownStylingReport(store);
}

std::u16string makeMarkdownStylingReport(const WrenloftStore& store) {
  const std::u16string& text = store.currentEditorBody();
  std::vector<platform::RegexMatch> matches;
  // Without a compiled pattern the list stays empty and the report is still produced, with a match
  // count of 0.
  if (const platform::Regex* pattern = boldPattern()) {
    pattern->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
      matches.push_back(match);
      // Returning false ends the search. The twentieth match is stored before the test fails, so
      // the list never holds more than kMaxBoldMatches entries.
      return matches.size() < kMaxBoldMatches;
    });
  }

  Lines lines;
  lines.add(u"Wrenloft Markdown Styling Report");
  lines.add(captured(store));
  lines.add(u"Live NSTextView provider: unavailable");
  lines.add(u"Document words: " + integer(store.wordCount.peek()));
  lines.add(u"Document characters: " + integer(store.characterCount.peek()));
  lines.add(u"Font: " + fontDisplayName(store.editorFontChoice.peek()) + u" " +
            truncatedPoints(store.editorFontSize.peek()) + u" pt");
  lines.add(std::u16string(u"Source highlighting: ") +
            (store.isPlainEditorMode.peek() ? u"off (plain editor mode)" : u"on"));
  lines.add(u"Whitespace: " + onOff(store.isShowingWhitespace.peek()) + u", Ambient: " +
            onOff(store.isAmbientFocusEnabled.peek()));
  lines.add(u"Selection: " + selectionForm(store.editorSelection.peek()));
  // The search stops at the limit, so a full list is printed as "20+", meaning at least 20.
  lines.add(u"Bold regex matches: " + integer(static_cast<std::int64_t>(matches.size())) +
            (matches.size() == kMaxBoldMatches ? u"+" : u""));
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const platform::Range16 range = matches[i].range();
    // Offsets count UTF-16 units and the end is exclusive: a match at 4 with length 8 prints as
    // "4-12". The same range cuts the excerpt out of the text, so the text must be the one that
    // was searched.
    lines.add(integer(static_cast<std::int64_t>(i + 1)) + u".\t" + integer(range.location) + u"-" +
              integer(range.location + range.length) + u"\t" +
              escapedLineFeeds(std::u16string_view(text).substr(static_cast<std::size_t>(range.location),
                                                                static_cast<std::size_t>(range.length))));
  }
  lines.add(u"");
  lines.add(
      u"Note: no live text-storage attributes were available. Reproduce the styling bug in the editor, then use this "
      u"command while the editor window is active.");
  return lines.take();
}

std::u16string makeScrollMutationReport(const WrenloftStore& store) {
  Lines lines;
  lines.add(u"Wrenloft Scroll Mutation Report");
  lines.add(captured(store));
  lines.add(u"Document: " + store.displayTitle());
  // This is the UTF-16 length of the body, not store.characterCount, so an emoji stored as a
  // surrogate pair counts as two.
  lines.add(u"Characters: " + integer(static_cast<std::int64_t>(store.currentEditorBody().size())));
  lines.add(u"Preview: " + onOff(store.isShowingPreview.peek()));
  lines.add(u"Current scroll fraction: " + fiveDecimals(store.editorScrollFraction.peek()));
  lines.add(u"Current selection: " + selectionForm(store.editorSelection.peek()));
  lines.add(u"");
  lines.add(u"Events:");
  const std::vector<std::u16string>& events = store.scrollMutationEvents.peek();
  if (events.empty()) lines.add(u"-");
  for (const std::u16string& event : events) lines.add(event);
  return lines.take();
}

std::u16string makeStartupTimingReport(const WrenloftStore& store) {
  const StoreStartupTiming& timing = store.startupTiming();
  const std::vector<StartupTimingEvent>& events = timing.startupTimingEvents;
  // The last event's running total stands for the whole capture, which relies on the events being
  // in recorded order.
  const double total = events.empty() ? 0.0 : events.back().cumulativeMS;
  std::optional<double> readyMS;
  // The ready time needs both ends of the interval; otherwise readyMS stays empty. The times are
  // in seconds, so 0.25 s between them gives 250 ms.
  if (timing.startupTimingReadyAt && timing.startupTimingSessionStartedAt) {
    readyMS = (*timing.startupTimingReadyAt - *timing.startupTimingSessionStartedAt) * 1000.0;
  }
  // These pointers refer into the timing's own event list, which must not change while they are in
  // use. Sorting them leaves the order of the event table below untouched.
  std::vector<const StartupTimingEvent*> spans;
  for (const StartupTimingEvent& event : events) {
    if (event.durationMS) spans.push_back(&event);
  }
  // Longest first, and stable, so spans of equal length keep their recorded order. The comparison
  // can dereference durationMS because events without a duration were left out above.
  std::stable_sort(spans.begin(), spans.end(), [](const StartupTimingEvent* a, const StartupTimingEvent* b) {
    return *a->durationMS > *b->durationMS;
  });

  // The location captured with the startup timing wins over the document's present one, and a dash
  // stands in when neither exists.
  std::u16string url = u"-";
  if (timing.startupTimingURL) {
    url = filePath(*timing.startupTimingURL);
  } else if (const auto& documentURL = store.documentURL.peek()) {
    url = filePath(*documentURL);
  }

  Lines lines;
  lines.add(u"Wrenloft Startup Timing Report");
  lines.add(captured(store));
  lines.add(u"Session started: " +
            (timing.startupTimingSessionDate ? platform::formattedDateTime(*timing.startupTimingSessionDate) : u"-"));
  lines.add(u"Reason: " + (timing.startupTimingReason.empty() ? u"-" : timing.startupTimingReason));
  lines.add(u"Document: " + store.displayTitle());
  lines.add(u"URL: " + url);
  lines.add(u"Characters: " + integer(static_cast<std::int64_t>(store.currentEditorBody().size())));
  lines.add(u"Words: " + integer(store.wordCount.peek()));
  lines.add(u"Ready ms: " + oneDecimal(readyMS));
  lines.add(u"Total captured ms: " + oneDecimal(total));
  lines.add(u"");
  lines.add(u"Likely blockers:");
  if (spans.empty()) lines.add(u"-");
  // Takes the front of the same sorted list as the longer table below, so with five spans the
  // first three appear in both.
  for (std::size_t k = 0; k < std::min(spans.size(), kMaxBlockers); ++k) {
    lines.add(integer(static_cast<std::int64_t>(k + 1)) + u". " + spans[k]->name + u"\t" +
              oneDecimal(*spans[k]->durationMS) + u" ms\t" + textOrDash(spans[k]->details));
  }
  lines.add(u"");
  lines.add(u"Top measured spans:");
  if (spans.empty()) lines.add(u"-");
  for (std::size_t k = 0; k < std::min(spans.size(), kMaxSpans); ++k) {
    lines.add(oneDecimal(*spans[k]->durationMS) + u" ms\t" + spans[k]->name + u"\t" + textOrDash(spans[k]->details));
  }
  lines.add(u"");
  lines.add(u"Events:");
  lines.add(u"abs_ms\tdelta_ms\tcum_ms\tduration_ms\ttime\tevent\tdetails");
  if (events.empty()) lines.add(u"-");
  const platform::TimeOfDayFormatter timeOfDay;
  for (const StartupTimingEvent& event : events) {
    // The cells must stay in the order of the header row above, since tabs alone tie a value to
    // its column.
    lines.add(tabbed({oneDecimal(event.absoluteMS), oneDecimal(event.deltaMS), oneDecimal(event.cumulativeMS),
                      oneDecimal(event.durationMS), timeOfDay(event.timestamp), event.name,
                      textOrDash(event.details)}));
  }
  return lines.take();
}

}  // namespace wrenloft
