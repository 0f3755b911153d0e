/*
 * These tests drive a whole editor through window resizes, font changes, typing, focus changes and
 * creation at several text lengths. They then compare what its callbacks and the fixture's scroll
 * and styling objects recorded, along with document sizes and pixels. Work is queued, so the
 * number of turns run and the time advanced between two checks decide which step has happened by
 * then. Setup produces records of its own, so several tests clear them, or install their inputs,
 * just before the change they measure.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include "editor/document_sizing.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_fonts.h"
#include "editor_test_support.h"
#include "platform/unicode/utf.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;
using Anchor = WrenloftTextEditor::ScrollAnchor;

// The details the editor reported under one startup timing label.
std::function<void(WrenloftTextEditor&)> recordingTimings(std::u16string label, std::vector<std::u16string>& details) {
  // The label is copied into both lambdas, but the vector is held by reference, so the caller's
  // vector must outlive the editor that reports into it.
  return [label, &details](WrenloftTextEditor& value) {
    value.recordStartupTimingDuration = [label, &details](std::u16string l, double, std::optional<std::u16string> d) {
      // A report without a detail is stored as an empty string, so it still counts as one report.
      if (l == label) details.push_back(d.value_or(u""));
    };
  };
}

// Paragraphs of several lines, so that the width decides the height.
std::u16string longParagraphs() {
  // A paragraph is 90 words of 8 units plus a newline, 721 units, and the whole text is 5,768.
  // Offset 1,200, used as the caret below, therefore falls inside the second paragraph.
  std::u16string text;
  for (int p = 0; p < 8; ++p) {
    for (int w = 0; w < 90; ++w) text += u"wording ";
    text += u"\n";
  }
  return text;
}

// An editor whose window is in front, with the scroll service able to capture both anchors.
struct ResizeFixture {
  // The decorator is passed on to the editor's creation, so callbacks it installs also hear what
  // setup reports.
  explicit ResizeFixture(std::function<void(WrenloftTextEditor&)> decorate = nullptr)
      : e(longParagraphs(), std::move(decorate)) {
    // The work queued by creation finishes first, so that a later resize is the only source of
    // restores.
    e.harness.queue.runUntilIdle();
    e.scroll->caretAnchor = Anchor{1'200, 37, 0.7};
    e.scroll->topAnchor = Anchor{300, 4, 0};
    // The selection sits at the caret anchor's location, so the two describe the same place in the
    // text.
    e.view().setSelectedRange({1'200, 0});
    e.host->scrollView()->activateWindow();
    QApplication::setActiveWindow(e.host->scrollView());
    // Activating the window and setting the selection may leave records behind. The tests count
    // restores from zero.
    e.scroll->restores.clear();
  }
  // The toolkit's resize, then the update pass it asks for.
  void resize(int width) {
    e.host->scrollView()->resize(width, 400);
    // Exactly one turn runs, so the restore meant for the turn after the update pass is still
    // waiting when this returns.
    e.harness.queue.runOneTurn();
  }
  EditorFixture e;
};

// An empty expected anchor means that no restore may happen at all; the reason is then not
// compared.
struct LayoutCase {
  const char* name;
  bool launchOwnsScroll;
  bool windowInFront;
  std::optional<Anchor> expected;
  std::u16string reason;
};

// The two restores of one width change are checked against the same anchor and generation, one
// without delay and one 0.08 s later. With the caret in a focused window, the anchor keeps
// location 1,200 but carries 0 and 0.45 instead of the captured 37 and 0.7. In the background the
// top anchor is passed on unchanged.
TEST(LayoutStepTest, AWidthChangeHandsTheRightAnchorToTheRestoreOnTheNextTurnAndAfterTheWindowSettles) {
  const LayoutCase cases[] = {
      {"key window with a caret", false, true, Anchor{1'200, 0, 0.45}, u"focused selection anchor"},
      {"window in the background", false, false, Anchor{300, 4, 0}, u"scroll anchor"},
      {"launch restore owns the position", true, true, std::nullopt, u""},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the fixture because the callback writes to it by reference for as long as
    // the editor lives.
    std::vector<std::u16string> launchEvents;
    ResizeFixture f([&launchEvents](WrenloftTextEditor& value) {
      value.recordLaunchRestoreEvent = [&launchEvents](std::u16string line) { launchEvents.push_back(line); };
    });
    QWidget other;
    // Activating another window and clearing the view's focus removes both signs that the writer
    // is at the caret, which leaves the top anchor as the one to keep.
    if (!c.windowInFront) {
      other.show();
      other.activateWindow();
      QApplication::setActiveWindow(&other);
      f.e.view().clearFocus();
    }
    // Set only after the fixture has settled, so that the launch rule applies to the resize under
    // test and not to creation.
    f.e.scroll->launchActive = c.launchOwnsScroll;
    const double frameHeightBefore = f.e.view().documentFrameSize().height;
    const double start = f.e.harness.queue.clock().now();
    f.resize(900);
    // Read after the resize, since each width change takes a new generation and the restores must
    // carry this one.
    const int64_t generation = f.e.coordinator().resizeRestoreGeneration;
    // The undelayed restore runs on this turn, before the clock moves, so its time is still the
    // start time. Advancing by 0.08 s then makes the settled one due.
    f.e.harness.queue.runOneTurn();
    f.e.harness.advance(0.08);
    f.e.harness.queue.runUntilIdle();

    // The wider column wraps fewer lines: the document got shorter and its text wider.
    EXPECT_LT(f.e.view().documentFrameSize().height, frameHeightBefore);
    EXPECT_DOUBLE_EQ(f.e.view().documentFrameSize().width, f.e.host->scrollView()->contentSize().width - 48);
    EXPECT_TRUE(f.e.coordinator().hasRestoredScrollPosition);
    // The deadline is measured from the clock at the resize, which had not advanced when the
    // update pass ran.
    EXPECT_DOUBLE_EQ(f.e.coordinator().suppressStoredScrollRestoreUntil, start + 0.6);
    // During a launch restore, the scroll service is asked exactly once, the skip is logged once,
    // and neither the immediate nor the settled restore is issued.
    if (!c.expected) {
      EXPECT_TRUE(f.e.scroll->restores.empty());
      EXPECT_EQ(f.e.scroll->resizeScrollQuestions, std::vector<std::u16string>{u"layoutResizeRestore(updateNSView)"});
      EXPECT_EQ(launchEvents, std::vector<std::u16string>{u"layout resize skipped scroll restore during launch"});
      continue;
    }
    // A fatal check, because the loop below indexes two entries.
    ASSERT_EQ(f.e.scroll->restores.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const AnchorRestore& r = f.e.scroll->restores[i];
      EXPECT_EQ(r.anchor, *c.expected);
      EXPECT_EQ(r.reason, c.reason);
      EXPECT_EQ(r.generation, generation);
      EXPECT_TRUE(r.current);
      EXPECT_DOUBLE_EQ(r.delay, i == 0 ? 0 : 0.08);
      EXPECT_DOUBLE_EQ(r.ranAt, i == 0 ? start : start + 0.08);
    }
  }
}

// Taking the first resize as time 0, its settled restore is due at 0.08. The second resize comes
// at 0.03 and its settled restore is due at 0.11. At 0.08 the newest generation is already first +
// 1, so the older restore must be marked as not current, while the one at 0.11 still is.
TEST(LayoutStepTest, OfTwoResizesWithinTheSettlingDelayTheFirstsLaterRestoreIsStale) {
  ResizeFixture f;
  f.resize(900);
  const int64_t first = f.e.coordinator().resizeRestoreGeneration;
  f.e.harness.advance(0.03);
  f.resize(700);
  // This moves the time to 0.23 after the first resize, past both settled restores.
  f.e.harness.advance(0.2);
  f.e.harness.queue.runUntilIdle();

  // The first change's next-turn restore ran before the second change; its settled one after.
  struct Seen {
    int64_t generation;
    double delay;
    bool current;
    bool operator==(const Seen&) const = default;
  };
  // Only generation, delay and currency are compared, in the order the restores were recorded.
  // Anchors and reasons belong to the test above.
  std::vector<Seen> seen;
  for (const AnchorRestore& r : f.e.scroll->restores) seen.push_back({r.generation, r.delay, r.current});
  const std::vector<Seen> expected{
      {first, 0, true}, {first + 1, 0, true}, {first, 0.08, false}, {first + 1, 0.08, true}};
  EXPECT_EQ(seen, expected);
}

TEST(LayoutStepTest, AFontSizeChangeRestoresThePositionTakenBeforeTheNewFontReflowedTheText) {
  ResizeFixture f;
  f.e.view().setSelectedRange({10, 0});
  f.e.scroll->caretAnchor = Anchor{10, 37, 0.7};
  // The size is changed through the store, so it reaches the view by the update pass of the next
  // turn, as a changed setting would.
  f.e.store->editorFontSize.set(f.e.store->editorFontSize.peek() + 4);
  f.e.harness.queue.runOneTurn();
  // The view shows the new size, and the layout estimates were set again after it.
  EXPECT_DOUBLE_EQ(f.e.view().font().pixelSize,
                   resolveFont(f.e.store->editorFontChoice.peek(), f.e.store->editorFontSize.peek()).pixelSize);
  f.e.harness.advance(0.1);
  f.e.harness.queue.runUntilIdle();

  // A font change schedules the same pair as a width change, one restore at once and one after
  // settling. Without this count, an empty list would pass the loop.
  ASSERT_EQ(f.e.scroll->restores.size(), 2u);
  for (const AnchorRestore& r : f.e.scroll->restores) {
    EXPECT_EQ(r.anchor, (Anchor{10, 37, 0.7}));
    EXPECT_TRUE(r.current);
  }
}

// The diagnostics and the resize sample describe what the reader saw before and after the
// width change, with the line at its top; without a reading they say so.
TEST(LayoutStepTest, AWidthChangeReportsTheVisibleRangesAndTheirAnchor) {
  struct Case {
    const char* name;
    std::vector<VisibleRangeReading> readings;
    std::u16string startTail;
    std::u16string endTail;
    std::optional<std::u16string> before, after, anchor;
  };
  // The first reading supplies the start line and the second the end line. The second has no
  // anchor text, so the end line shows a dash, yet the sample still reports the anchor read before
  // the change.
  const std::vector<Case> cases = {
      {"read before and after",
       {{u"0-40", 0, u"wording wording"}, {u"0-60", 0, std::nullopt}},
       u" visible=0-40 anchor=wording wording",
       u" visible=0-60 anchor=-",
       u"0-40",
       u"0-60",
       u"wording wording"},
      {"nothing read", {}, u" visible=nil anchor=-", u" visible=nil anchor=-", std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> events;
    std::vector<std::optional<std::u16string>> sample;
    ResizeFixture f([&](WrenloftTextEditor& value) {
      value.recordResizeRestoreEvent = [&events](std::u16string line) { events.push_back(std::move(line)); };
      value.markLatencyResize = [&sample](double, double, double, std::optional<std::u16string> before,
                                          std::optional<std::u16string> after, std::optional<std::u16string> anchor) {
        sample = {before, after, anchor};
      };
    });
    // Creation and the first sizing have already logged events, and the search below takes the
    // first match, so old lines would hide the new ones.
    events.clear();
    // Supplied only now, so that the first reading belongs to the start of this resize and not to
    // a pass during setup.
    f.e.scroll->visibleReadings = c.readings;
    f.resize(900);
    // Returns the first event containing the marker, or an empty string when there is none. An
    // empty string cannot end with the expected tail, so a missing event fails the check.
    const auto line = [&events](std::u16string_view marker) {
      const auto it = std::find_if(events.begin(), events.end(),
                                   [marker](const std::u16string& l) { return l.find(marker) != std::u16string::npos; });
      return it == events.end() ? std::u16string() : *it;
    };
    EXPECT_TRUE(line(u"layout change start").ends_with(c.startTail)) << platform::utf16ToUtf8(line(u"layout change start"));
    EXPECT_TRUE(line(u"layout change end").ends_with(c.endTail)) << platform::utf16ToUtf8(line(u"layout change end"));
    EXPECT_EQ(sample, (std::vector<std::optional<std::u16string>>{c.before, c.after, c.anchor}));
  }
}

// A new line height is a real change, but it is neither width nor font size, so it must not raise
// the generation. The resize to 600 repeats the width the fixture already has.
TEST(LayoutStepTest, AnUnchangedWidthAndFontScheduleNothing) {
  ResizeFixture f;
  const int64_t generation = f.e.coordinator().resizeRestoreGeneration;
  f.e.store->editorLineHeight.set(f.e.store->editorLineHeight.peek() + 2);
  f.e.harness.queue.runUntilIdle();
  f.resize(600);
  EXPECT_EQ(f.e.coordinator().resizeRestoreGeneration, generation);
  EXPECT_TRUE(f.e.scroll->restores.empty());
}

// One row gives the text length and restore source, then what creation must do at once: the last
// sizing report, the number of full style passes, and whether a delayed pass over the visible text
// is requested.
struct MakeCase {
  const char* name;
  size_t units;
  std::u16string restoreSource;
  std::u16string sizing;
  int initialPasses;
  bool visibleRequest;
};

// Length alone does not decide. At 150,000 units a saved selection defers both styling and layout,
// while a scroll fraction defers neither. At 250,000 units the first style pass is replaced by a
// delayed request for the visible part.
TEST(MakeEditorTest, LongTextsDeferTheFirstPassOrLayoutAsTheirLengthAndRestoreSourceDemand) {
  const MakeCase cases[] = {
      {"empty", 0, u"scrollFraction", u"resizeTextViewDocument", 1, false},
      {"150,000 units at a saved selection", 150'000, u"selection", u"approximate startup frame no ensureLayout", 0,
       false},
      {"150,000 units from a scroll fraction", 150'000, u"scrollFraction", u"resizeTextViewDocument", 1, false},
      {"250,000 units from a scroll fraction", 250'000, u"scrollFraction", u"resizeTextViewDocument", 0, true},
  };
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> sizing;
    const auto timings = recordingTimings(u"layoutManager ensureLayout calls", sizing);
    EditorFixture e(proseOfLength(c.units), [&](WrenloftTextEditor& value) {
      timings(value);
      value.launchRestoreSource = c.restoreSource;
      // Location 120,000 lies within the 150,000 units of the only row that restores a selection.
      if (c.restoreSource == u"selection") value.launchRestoreSelection = Range16{120'000, 0};
    });

    ASSERT_FALSE(sizing.empty());
    // Sizing can report more than once under this label, first for the container and then for the
    // document, so the last report is the one compared.
    EXPECT_EQ(sizing.back(), c.sizing);
    EXPECT_EQ(e.styling->initialPasses, c.initialPasses);
    const StyleRequest visible{std::nullopt, LatencyStylePassScope::visible, true, false, 0.04};
    std::vector<StyleRequest> expected;
    if (c.visibleRequest) expected.push_back(visible);
    // Sizes must match before the loop, which indexes both lists.
    ASSERT_EQ(e.styling->requests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(e.styling->requests[i].range, expected[i].range);
      EXPECT_EQ(e.styling->requests[i].scope, expected[i].scope);
      EXPECT_EQ(e.styling->requests[i].requiresBaseReset, expected[i].requiresBaseReset);
      EXPECT_EQ(e.styling->requests[i].isEditLocal, expected[i].isEditLocal);
      EXPECT_DOUBLE_EQ(e.styling->requests[i].delay, expected[i].delay);
    }
    // At least one viewport tall, with room under the last line.
    EXPECT_GE(e.view().documentFrameSize().height, 260 + 2 * e.view().textContainerInset().height);
    EXPECT_EQ(e.coordinator().lastKnownTextLength, static_cast<int64_t>(c.units));
    // The window's first size reaches the editor after it is made; a deferred layout stays deferred.
    sizing.clear();
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.coordinator().resizeRestoreGeneration, 1);
    const bool laidOutWhole = std::find(sizing.begin(), sizing.end(), u"resizeTextViewDocument container") != sizing.end();
    // The empty text and the 150,000 units from a scroll fraction are laid out whole here. The
    // saved selection is ruled out by its approximate sizing. The 250,000 units are ruled out by
    // length, although their sizing report at creation was the same.
    EXPECT_EQ(laidOutWhole, c.units < 200'000 && c.sizing == u"resizeTextViewDocument");
  }
}

TEST(MakeEditorTest, TheFirstKeysEditTheOpenedTextInPlace) {
  // A text that had to be reallocated by its first key would be copied whole on it: a long
  // manuscript's first key would wait for that copy. Both ways a text reaches the view.
  EditorFixture e(proseOfLength(20'000));
  const std::function<void()> setAgain = [&] { e.view().setString(proseOfLength(30'000)); };
  // The first round does nothing and so tests the text given at creation; the second replaces it
  // through setString.
  for (const auto& arrive : {std::function<void()>([] {}), setAgain}) {
    arrive();
    // The reference and the buffer address are taken after the text has arrived, since replacing
    // it may move the storage. The reference then shows the grown length after typing.
    const std::u16string& text = e.view().textStorage().string();
    const size_t length = text.size();
    const char16_t* buffer = text.data();
    for (int i = 0; i < 3; ++i) e.type(u'x');
    EXPECT_EQ(text.size(), length + 3);
    // An unchanged address shows that three insertions fitted into spare capacity and the text was
    // not moved.
    EXPECT_EQ(text.data(), buffer);
  }
}

// The writer surface centres the text column with margins the scroll view keeps beside its
// viewport. A click there, or focus handed to the scroll view (as a window gives its keys back to
// its first focusable widget), must leave the keys with the text, or what the writer types next
// goes nowhere.
TEST(MakeEditorTest, TheScrollViewsMarginsAndFocusGiveTheKeysToTheText) {
  EditorFixture e(u"Short text.");
  EditorScrollView& scrollView = *e.host->scrollView();
  scrollView.setDocumentMargins(80, 60);
  QWidget* window = scrollView.window();
  const QPoint beside[] = {{40, 200}, {scrollView.width() - 30, 200}};
  for (const QPoint& point : beside) {
    // No child widget covers the point, so a press there belongs to the scroll view itself and
    // would not reach the text on its own.
    ASSERT_EQ(scrollView.childAt(point), nullptr) << "not on the margin: " << point.x();
    // Focus is moved away from the text first; otherwise the check could pass on focus left from
    // creation or from the previous click.
    scrollView.viewport()->setFocus();
    QMouseEvent press(QEvent::MouseButtonPress, point, scrollView.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&scrollView, &press);
    // The window's own focus widget is asked, which is known even when the window is not the
    // active one.
    EXPECT_EQ(window->focusWidget(), &e.view()) << "click at " << point.x();
  }
  scrollView.viewport()->setFocus();
  scrollView.setFocus();
  EXPECT_EQ(window->focusWidget(), &e.view());
}

// One start-up timing line, as the store's callbacks receive it (no detail: empty).
struct Line {
  std::u16string label;
  std::u16string detail;
  bool operator==(const Line&) const = default;
};
// GoogleTest finds this overload by argument type and uses it to print readable lines when a
// comparison fails.
void PrintTo(const Line& line, std::ostream* os) {
  *os << QString::fromStdU16String(line.label + u" | " + line.detail).toStdString();
}

// What the first key would pay once is readied on the queue's turn after the first paint, not
// before it and once only; a long text's own copy is still taken on that turn.
TEST(MakeEditorTest, TheFirstKeysOneOffWorkIsReadiedOnTheTurnAfterTheFirstPaint) {
  // One length is far below the large-text limit and one is just above it, so both ways of
  // handling a text are covered.
  for (const size_t length : {size_t{40}, static_cast<size_t>(editor::kLargeTextLength) + 10}) {
    std::u16string text;
    while (text.size() < length) text += u"A line of prose to open.\n";
    EditorFixture e(text);
    // Running the queue before any Qt events leaves the window unpainted, so work tied to the
    // first paint must still be waiting.
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.styling->preparations, 0) << length << ": not before the first paint";
    QApplication::processEvents();  // the window shows and paints
    EXPECT_EQ(e.styling->preparations, 0) << length << ": not inside the paint";
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.styling->preparations, 1) << length;
    EXPECT_FALSE(e.view().textStorage().sharedString().sharesBufferWith(e.store->currentEditorText()))
        << length << ": the view took its own copy";
    // A second paint followed by idle turns must not start the preparation again.
    e.view().update();
    QApplication::processEvents();
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.styling->preparations, 1) << length << ": once";
  }
}

// The sequence is compared as a whole, so a step that is added, dropped or moved fails the test,
// as does a changed detail text.
TEST(MakeEditorTest, ReportsEachStepOfMakingInOrder) {
  struct Case {
    const char* name;
    size_t units;
    bool atSavedSelection;
    std::vector<Line> expected;
  };
  const std::vector<Line> setup = {
      {u"textView creation started", u"makeNSView"},
      {u"scrollView creation", u"makeNSView"},
      {u"textView creation", u"LatencyTextView"},
      {u"font/application setup", u"font=System Font size=18"},
      {u"font/application setup", u"background/richtext/undo/whitespace"},
      {u"font/application setup", u"resize flags"},
      {u"font/application setup", u"text inset"},
      {u"font/application setup", u"text container"},
  };
  // Puts the shared opening steps in front of a case's own, working on a copy so that the next
  // case starts from the same list.
  auto with = [&setup](std::vector<Line> rest) {
    std::vector<Line> all = setup;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const std::vector<Case> cases = {
      {"a short text",
       10,
       false,
       with({{u"textStorage set/replace", u"chars=10"},
             {u"font/application setup", u"text checking"},
             {u"textView delegate assignment", u""},
             {u"textView closure wiring", u""},
             {u"initial style pass", u"scope=full range=0-10 (len:10)"},
             {u"layoutManager ensureLayout calls", u"resizeTextViewDocument container"},
             {u"layoutManager ensureLayout calls", u"resizeTextViewDocument"},
             {u"selection restore", u"pending=false"},
             {u"scroll restore", u"makeNSView"},
             {u"makeNSView", u"chars=10"}})},
      {"150,000 units at a saved selection",
       150'000,
       true,
       with({{u"textStorage set/replace", u"chars=150000"},
             {u"font/application setup", u"text checking"},
             {u"selection restore",
              u"preflight selection skipped before fast launch restore selection=120000-120005 (len:5)"},
             {u"textView delegate assignment", u""},
             {u"textView closure wiring", u""},
             {u"startup full style deferred", u"selection restore pending"},
             {u"startup ambient overlay deferred", u""},
             {u"startup approximate document frame", u"height=@ chars=150000"},
             {u"layoutManager ensureLayout calls", u"approximate startup frame no ensureLayout"},
             {u"selection restore", u"pending=false"},
             {u"scroll restore", u"makeNSView"},
             {u"makeNSView", u"chars=150000"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Line> lines;
    EditorFixture e(proseOfLength(c.units), [&](WrenloftTextEditor& value) {
      value.fontChoice = EditorFontChoice();
      // The fractional size shows how the report is formed: 18.6 appears as 18 in the expected
      // line.
      value.fontSize = 18.6;
      value.markStartupTiming = [&lines](std::u16string label, std::optional<std::u16string> detail) {
        lines.push_back({std::move(label), detail.value_or(u"")});
      };
      // Both callbacks append to one vector, which keeps the order between them. The duration is
      // dropped because it varies from run to run.
      value.recordStartupTimingDuration = [&lines](std::u16string label, double, std::optional<std::u16string> detail) {
        lines.push_back({std::move(label), detail.value_or(u"")});
      };
      if (c.atSavedSelection) {
        value.launchRestoreSource = u"selection";
        value.launchRestoreSelection = Range16{120'000, 5};
      }
    });
    // The estimated height depends on the font's metrics; its form is what is pinned.
    for (Line& line : lines) {
      if (line.detail.starts_with(u"height=")) {
        // For a detail such as "height=1234.5 chars=150000", the blank is at 13 and the number is
        // the six units from 7. Its point is at 4, and 6 - 4 = 2 means the point and exactly one
        // decimal. The number is then replaced by @ to match the expected line.
        const size_t blank = line.detail.find(u' ');
        const std::u16string number = line.detail.substr(7, blank - 7);
        EXPECT_NE(number.find(u'.'), std::u16string::npos);
        EXPECT_EQ(number.size() - number.find(u'.'), 2u);
        line.detail = u"height=@" + line.detail.substr(blank);
      }
    }
    // What the first update passes report comes after.
    const auto last = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.label == u"makeNSView"; });
    // Fatal, because the range below ends one past this element. The search looks at labels only,
    // since earlier lines carry the same word as their detail.
    ASSERT_NE(last, lines.end());
    EXPECT_EQ(std::vector<Line>(lines.begin(), last + 1), c.expected);
  }
}

// The height is the larger of the real layout and the estimate, each with the insets and the space
// below the text. An estimate of 20,000 must win and one of 10 must lose.
TEST(DocumentSizingTest, AWholeLayoutIsNeverShorterThanTheScrollServicesEstimateOfTheText) {
  EditorFixture e(longParagraphs());
  e.harness.queue.runUntilIdle();
  const double width = e.view().documentFrameSize().width;
  const double laidOut = editor::resizeTextViewDocument(e.view(), *e.host->scrollView(), e.host->coordinator()->editorValue());
  // The space below the text is 55 percent of the viewport height plus 160, but at least 260. A
  // viewport 400 high gives 380. Only the width changes later, so the value stays valid for the
  // check after the resize.
  const double below = std::max(260.0, e.host->scrollView()->contentSize().height * 0.55 + 160);
  const double insets = 2 * e.view().textContainerInset().height;

  e.scroll->estimates.clear();
  e.scroll->estimatedHeight = 20'000;
  // A narrower width is needed to bring on a new layout, and with it exactly one question to the
  // scroll service about the whole text.
  e.host->scrollView()->resize(580, 400);
  e.harness.queue.runUntilIdle();
  ASSERT_EQ(e.scroll->estimates.size(), 1u);
  EXPECT_EQ(e.scroll->estimates[0].textLength, static_cast<int64_t>(longParagraphs().size()));
  EXPECT_EQ(e.scroll->estimates[0].location, 0);
  EXPECT_EQ(e.scroll->estimates[0].length, static_cast<int64_t>(longParagraphs().size()));
  EXPECT_DOUBLE_EQ(e.scroll->estimates[0].width, e.view().documentFrameSize().width);
  EXPECT_DOUBLE_EQ(e.view().documentFrameSize().height, std::ceil(below + insets + 20'000));

  // An estimate below the laid-out height changes nothing.
  e.scroll->estimatedHeight = 10;
  // Back at the first width, so the height can be compared with the one laid out at the start.
  e.host->scrollView()->resize(600, 400);
  e.harness.queue.runUntilIdle();
  EXPECT_DOUBLE_EQ(e.view().documentFrameSize().width, width);
  EXPECT_DOUBLE_EQ(e.view().documentFrameSize().height, laidOut);

  // An empty text and a long one (sized from its own estimate) never ask.
  for (size_t units : {size_t{0}, size_t{250'000}}) {
    EditorFixture f(proseOfLength(units));
    // The estimate is so large that using it even once would show in the height.
    f.scroll->estimatedHeight = 1e6;
    f.harness.queue.runUntilIdle();
    f.host->scrollView()->resize(580, 400);
    f.harness.queue.runUntilIdle();
    EXPECT_TRUE(f.scroll->estimates.empty());
    EXPECT_LT(f.view().documentFrameSize().height, 1e6);
  }
}

// Made before the window shows it, a short text is laid out whole only once the window has sized
// the view: the first screen (scroller included) and the document's height are those of the
// whole layout making did before, which the window's width then replaced.
TEST(MakeEditorTest, AShortTextMadeOffScreenIsLaidOutWholeOnlyAtTheWindowsWidth) {
  struct Case {
    const char* name;
    size_t units;
    bool windowKeepsTheMakingWidth;
  };
  const Case cases[] = {
      {"one paragraph", 10, false},
      {"20,000 units of short lines", 20'000, false},
      {"150,000 units of short lines", 150'000, false},
      {"20,000 units, the window keeping the width the view was made at", 20'000, true},
  };
  struct Opened {
    size_t paragraphsAtMaking = 0;
    size_t paragraphs = 0;
    size_t laidOut = 0;
    double height = 0;
    int scrollRange = 0;
    QImage screen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens the same text with or without a whole layout at creation and returns copies of the
    // results, so they outlast the editor they came from.
    const auto open = [&c](bool wholeAtMaking) {
      EditorFixture e(proseOfLength(c.units));
      // The fixture's own host is replaced by a new one on the same store and queue, so that
      // paragraphs can be counted before the view is shown or sized.
      e.host->dismantle();
      e.host = EditorHost::make(e.store->registrar(), [&e] { return makeStoreEditorValue(*e.store); },
                                {&e.harness.queue, &e.undo, e.styling, e.scroll, &e.dialogs});
      platform::LayoutManager& layout = e.view().layoutManager();
      Opened opened;
      opened.paragraphsAtMaking = layout.laidOutParagraphCount();
      // What making did before: the whole text laid out at the width the view was made with.
      if (wholeAtMaking) editor::resizeTextViewDocument(e.view(), *e.host->scrollView(), e.coordinator().editorValue());
      EditorScrollView& scroll = *e.host->scrollView();
      scroll.resize(600, 400);
      scroll.show();
      QApplication::processEvents();
      // The width the view was made at, as if the window had kept it: no layout step follows.
      if (c.windowKeepsTheMakingWidth) {
        // Storing the current signature makes the next pass see no change of width, so the whole
        // layout has to come about without a resize step.
        e.coordinator().lastLayoutSignature = editor::layoutSignature(scroll, e.coordinator().editorValue());
      }
      e.harness.queue.runUntilIdle();
      QApplication::processEvents();
      opened.paragraphs = layout.paragraphCount();
      opened.laidOut = layout.laidOutParagraphCount();
      opened.height = e.view().documentFrameSize().height;
      opened.scrollRange = e.host->scrollView()->verticalScroller()->maximum();
      opened.screen = e.host->scrollView()->grab().toImage();
      return opened;
    };
    const Opened before = open(true);
    const Opened now = open(false);
    // The ten-unit text is a single paragraph, so counting its paragraphs would say nothing about
    // deferral.
    if (c.units > 10) {
      EXPECT_LT(now.paragraphsAtMaking, 20u) << "the first paragraphs, not the whole text";
    }
    EXPECT_EQ(now.laidOut, now.paragraphs) << "the whole text at the window's width";
    EXPECT_DOUBLE_EQ(now.height, before.height);
    EXPECT_EQ(now.scrollRange, before.scrollRange);
    // Comparing the pixels also catches differences that equal heights and scroll ranges would
    // hide.
    EXPECT_TRUE(now.screen == before.screen);
  }
}

}  // namespace
}  // namespace wrenloft::testing
