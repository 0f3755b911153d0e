// Key presses as the toolkit delivers them, classified for the latency samples; the text view's
// state before its owner connects anything; and line feeds counted for the height estimate.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/latency_key_class.h"
#include "editor/latency_text_view.h"
#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

// Each event goes through two steps: keyDownDescription() reduces the toolkit event to a
// description, and latencyKeyClassForEvent() derives the label and class from that.
TEST(TypedKeyTest, ToolkitKeyEventsAreLabelledAndClassed) {
  editorTestApplication();
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    quint32 keysym;
    std::u16string label;
    LatencyKeyClass keyClass;
  };
  // A command modifier is decided before the key's name, so Ctrl+Return keeps its raw "\r" as
  // label while plain Return gets a name. Ctrl+S arrives with the control character 0x13 as text,
  // so its label is taken from the keysym 0x73, "s". Shift and AltGr do not make a command. With
  // no text and no known name the label is the keysym in decimal: 0xffc2 is 65474.
  const Case cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r", 0xff0d, u"Return", LatencyKeyClass::return_},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0xff8d, u"Return", LatencyKeyClass::return_},
      {"Ctrl+S: the key's own letter", Qt::Key_S, Qt::ControlModifier, "\x13", 0x73, u"s", LatencyKeyClass::command},
      {"Ctrl+Return stays a command", Qt::Key_Return, Qt::ControlModifier, "\r", 0xff0d, u"\r",
       LatencyKeyClass::command},
      {"comma", Qt::Key_Comma, Qt::NoModifier, ",", 0x2c, u",", LatencyKeyClass::punctuation},
      {"plus, a symbol", Qt::Key_Plus, Qt::ShiftModifier, "+", 0x2b, u"+", LatencyKeyClass::punctuation},
      {"Shift alone is typing", Qt::Key_A, Qt::ShiftModifier, "A", 0x41, u"A", LatencyKeyClass::character},
      {"an AltGr letter is typing", 0x0141, Qt::GroupSwitchModifier, "\u0142", 0x1b3, u"\u0142",
       LatencyKeyClass::character},
      {"Backtab is Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", 0xfe20, u"Tab", LatencyKeyClass::tab},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 0xff08, u"Delete", LatencyKeyClass::delete_},
      {"no text: the keysym", Qt::Key_F5, Qt::NoModifier, "", 0xffc2, u"Key 65474", LatencyKeyClass::unknown},
  };
  for (const Case& c : cases) {
    // The keysym travels as the event's native virtual key; the scan code and native modifiers
    // around it stay 0.
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.keysym, 0, c.text);
    const auto [label, keyClass] = latencyKeyClassForEvent(keyDownDescription(event));
    EXPECT_EQ(label, c.label) << c.name;
    EXPECT_EQ(keyClass, c.keyClass) << c.name;
  }
}

TEST(TypedKeyTest, ANewTextViewHasNoHooksAndNoMarkers) {
  editorTestApplication();
  LatencyTextView view(nullptr);
  EXPECT_FALSE(view.beginLatencyKey);
  EXPECT_FALSE(view.endLatencyKey);
  EXPECT_FALSE(view.markLatencyPrepareTyping);
  EXPECT_FALSE(view.beginLatencyInsert);
  EXPECT_FALSE(view.endLatencyInsert);
  EXPECT_FALSE(view.cancelPendingStyleRefresh);
  EXPECT_FALSE(view.prepareForTypingInput);
  EXPECT_FALSE(view.normalizeBlankCodeLineInsertion);
  EXPECT_FALSE(view.captureWritingToolsFeedback);
  EXPECT_FALSE(view.openWritingToolsFeedbackLog);
  EXPECT_FALSE(view.showsWhitespaceMarkers());
  EXPECT_EQ(view.writingReviewHoverHighlight(), std::nullopt);
  // Unset hooks do nothing when a key arrives.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  // Calling the handler directly leaves out event delivery. The letter must still go in, so typing
  // may not depend on a hook being set.
  view.keyDown(&key);
  EXPECT_EQ(view.string(), u"x");
}

TEST(LineFeedCountTest, CountsLineFeedsNotAfterACarriageReturn) {
  struct Case {
    const char* name;
    std::u16string text;
    int64_t location, length, count;
  };
  // Counts of neighbouring ranges do not always add up to the count of the whole. In "a\r\nb" the
  // whole range gives 0, but a range starting at 2 cannot see the carriage return before it and
  // gives 1. Lengths are cut to the text, so {2, 100} in "a\nb\n" reads "b\n" and gives 1; a
  // negative length or a location past the end gives 0.
  const Case cases[] = {
      {"letter, LF, letter, LF", u"a\nb\n", 0, 4, 2},
      {"letter, CR LF, letter", u"a\r\nb", 0, 4, 0},
      {"LF then a letter", u"\nb", 0, 2, 1},
      {"a lone CR", u"a\rb", 0, 3, 0},
      {"LF at the range start counts whatever precedes it", u"a\r\nb", 2, 2, 1},
      {"empty range", u"a\nb", 1, 0, 0},
      {"negative length", u"a\nb", 1, -4, 0},
      {"range past the end is cut to the text", u"a\nb\n", 2, 100, 1},
      {"location past the end", u"a\n", 9, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(countLineFeeds(c.text, c.location, c.length), c.count) << c.name;
}

}  // namespace
}  // namespace wrenloft::testing
