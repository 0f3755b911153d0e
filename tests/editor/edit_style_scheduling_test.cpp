/*
 * Checks which style request, if any, follows an edit made through the view by key or paste. An
 * edit that can't alter the styling is reported as a skipped pass; the others leave one request
 * with a scope, range, delay and reset flag. The fixture's styling double records requests,
 * feedback and cancellations, and a hook on the editor counts the skips. Setup leaves records of
 * its own, so each test clears them or takes a baseline just before the edit.
 */
#include <gtest/gtest.h>

#include <QClipboard>

#include "editor_test_support.h"
#include "platform/text/gui/qt_text.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

struct StyleReports {
  int skipped = 0;
};

// The returned function installs the counting hook on the editor it is given. The hook keeps a
// reference to reports, so reports must outlive that editor; the tests declare it before the
// fixture.
std::function<void(WrenloftTextEditor&)> countingSkipped(StyleReports& reports) {
  return [&reports](WrenloftTextEditor& value) {
    value.markLatencyStylePass = [&reports](LatencyStylePassScope scope, double, std::optional<double>,
                                            std::optional<double>, std::optional<std::u16string>) {
      if (scope == LatencyStylePassScope::skipped) ++reports.skipped;
    };
  };
}

// Each edit, made as the writer makes it, and the style request that follows it.
TEST(EditStyleSchedulingTest, EachEditAsksForWhatItNeeds) {
  // Lines of 21 units are added until 5,000 is reached, so the paste ends at 5,019 units with a
  // line break.
  const std::u16string paste = [] {
    std::u16string block;
    while (block.size() < 5000) block += u"pasted line of prose\n";
    return block;
  }();
  // Each line is 33 units long, which makes the paste position 33 the start of the second line.
  const std::u16string tenThousand = [] {
    std::u16string text;
    while (text.size() < 10'000) text += u"Some plain prose in a paragraph.\n";
    return text;
  }();
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    std::function<void(EditorFixture&)> edit;
    // When this is true, the scope, range, delay and reset below it are never compared.
    bool skipped;
    LatencyStylePassScope scope;
    std::optional<Range16> range;
    double delay;
    bool baseReset;
  };
  auto typing = [](char16_t c) { return [c](EditorFixture& e) { e.type(c); }; };
  auto backspace = [](EditorFixture& e) { e.key(Qt::Key_Backspace); };
  // Ranges are measured in the text after the edit: a hash typed into "Intro\nTitle" makes 12
  // units, hence {0, 12}. Removing the break from "Hello\nworld" leaves 10. Structure that appears
  // or disappears both need a base reset.
  const std::vector<Case> cases = {
      {"a letter in plain prose", u"Hello world", {5, 0}, typing(u'x'), true, {}, {}, 0, false},
      {"a hash at a line start", u"Intro\nTitle", {6, 0}, typing(u'#'), false, LatencyStylePassScope::local,
       Range16{0, 12}, 0, true},
      {"the full stop of an ordered marker", u"Intro\n1", {7, 0}, typing(u'.'), false,
       LatencyStylePassScope::local, Range16{0, 8}, 0, true},
      {"deleting prose inside a line", u"Hello world", {5, 0}, backspace, true, {}, {}, 0, false},
      {"deleting a line break", u"Hello\nworld", {6, 0}, backspace, false, LatencyStylePassScope::local,
       Range16{0, 10}, 0, true},
      {"deleting the letter that hid a heading", u"Intro\nX## Chapter 1", {7, 0}, backspace, false,
       LatencyStylePassScope::local, Range16{0, 18}, 0, true},
      {"typing the letter that hides a heading", u"Intro\n## Chapter 1", {6, 0}, typing(u'X'), false,
       LatencyStylePassScope::local, Range16{0, 19}, 0, true},
      {"a long multi-line paste", tenThousand, {33, 0},
       [paste](EditorFixture& e) {
         QGuiApplication::clipboard()->setText(platform::toQString(paste));
         e.key(Qt::Key_V, Qt::ControlModifier);
       },
       false, LatencyStylePassScope::full, Range16{33, static_cast<int64_t>(paste.size())}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleReports reports;
    EditorFixture e(c.text, countingSkipped(reports));
    e.view().setSelectedRange(c.selection);
    // Setting up the editor and the selection may leave requests behind; they are cleared so that
    // only the edit's own request is counted.
    e.styling->requests.clear();
    c.edit(e);
    if (c.skipped) {
      EXPECT_TRUE(e.styling->requests.empty());
      EXPECT_EQ(reports.skipped, 1);
      continue;
    }
    // This must stop the test when the list is empty, as front() below would then be undefined.
    ASSERT_EQ(e.styling->requests.size(), 1u);
    const StyleRequest& r = e.styling->requests.front();
    EXPECT_EQ(r.scope, c.scope);
    EXPECT_EQ(r.range, c.range);
    EXPECT_DOUBLE_EQ(r.delay, c.delay);
    EXPECT_EQ(r.requiresBaseReset, c.baseReset);
    // Every request is edit-local, even the paste's, whose scope is full.
    EXPECT_TRUE(r.isEditLocal);
  }
}

TEST(EditStyleSchedulingTest, LargeTextsDelayPlainEditsAndAskForFeedback) {
  std::u16string text;
  while (text.size() < 300'000) text += u"Plain words in a paragraph.\n";
  EditorFixture e(text);
  // A deleted line break in a large text: immediate, with temporary feedback for its range.
  const int64_t lineEnd = static_cast<int64_t>(text.find(u'\n', 150'000));
  // The caret goes just after the break, so that Backspace removes the break and joins two lines
  // in the middle of the text.
  e.view().setSelectedRange({lineEnd + 1, 0});
  e.styling->requests.clear();
  e.key(Qt::Key_Backspace);
  ASSERT_EQ(e.styling->requests.size(), 1u);
  EXPECT_DOUBLE_EQ(e.styling->requests.front().delay, 0);
  // Beside the feedback the moved caret asks for, the edit asks for its own range.
  int editFeedback = 0;
  // Feedback is told apart by its reason, so the entry caused by the moved caret doesn't raise the
  // count.
  for (const auto& [range, reason] : e.styling->feedback) {
    if (reason == u"textDidChange") {
      ++editFeedback;
      EXPECT_EQ(range, e.styling->requests.front().range);
    }
  }
  EXPECT_EQ(editFeedback, 1);
}

TEST(EditStyleSchedulingTest, PlainEditorModeCancelsStyleWorkAndReportsASkip) {
  StyleReports reports;
  EditorFixture e(u"", countingSkipped(reports));
  e.store->isPlainEditorMode.set(true);
  e.harness.queue.runUntilIdle();
  // Taken after the mode change has run, so that cancellations from the switch itself are left
  // out.
  const int cancellationsBefore = e.styling->cancellations;
  e.styling->requests.clear();
  // In the ordinary mode a hash at a line start asks for a local pass; here it must ask for
  // nothing.
  e.type(u'#');
  EXPECT_TRUE(e.styling->requests.empty());
  EXPECT_EQ(reports.skipped, 1);
  // Once before the key (the text view's own cancel) and once for the change.
  EXPECT_EQ(e.styling->cancellations - cancellationsBefore, 2);
}

}  // namespace
}  // namespace wrenloft::testing
