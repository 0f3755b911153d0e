#pragma once
// What the text-editor benchmarks share: generated Markdown-like prose and its attributes, our
// text view and a QPlainTextEdit + QSyntaxHighlighter peer behind one interface, and key presses
// timed from the event to the text inserted, laid out and painted. Everything runs offscreen in
// the calling thread.
#include <QChar>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/text_storage.h"

class QApplication;
class QWidget;

namespace wrenloft::bench {

// The one application of the process, made on first use.
QApplication& app();

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0);

// Runs the event loop until nothing is pending: a change is laid out and painted when it returns.
void settle();

// Paint events the editors received so far; a figure whose work painted nothing is a failure,
// never a fast result.
int paintsSoFar();

// Counts the paints of `widget` among the editors' (for editors built outside the harness).
void countPaintsOf(QWidget* widget);

// Paints of the editors during `work`.
template <typename Work>
int paintsDuring(Work&& work) {
  const int before = paintsSoFar();
  work();
  return paintsSoFar() - before;
}

// Prose of exactly `units` UTF-16 units, always the same: paragraphs of 3 to 9 sentences, a
// "## " heading every 12 paragraphs, **bold** and *italic* words every few words.
std::u16string generateProse(std::size_t units);

// The attributes a Markdown styling pass would give `text`: body font, bold and italic runs,
// larger headings, grey syntax characters, paragraph spacing.
platform::AttributedString styled(const std::u16string& text);

// An editor being measured. Every call returns with its work laid out and painted.
struct EditorUnderTest {
  virtual ~EditorUnderTest() = default;
  // Shows a 1000 x 800 window holding `text`, focused.
  virtual void open(const std::u16string& text) = 0;
  // The widget key events go to.
  virtual QWidget* keyTarget() = 0;
  virtual void placeCaretInMiddle() = 0;
  // One page down (+1) or up (-1).
  virtual void scrollPage(int direction) = 0;
  // `round` alternates the attributes so every call is a real change.
  virtual void restyleParagraph(int round) = 0;
  virtual void restyleVisible(int round) = 0;
};

// Our TextView in a ScrollView, fed `styled` attributes.
std::unique_ptr<EditorUnderTest> makeOurEditor();
// A QPlainTextEdit whose QSyntaxHighlighter styles the same Markdown marks.
std::unique_ptr<EditorUnderTest> makePeerEditor();
inline std::unique_ptr<EditorUnderTest> makeEditor(bool ours) { return ours ? makeOurEditor() : makePeerEditor(); }

// The editor holding generated prose of `units` units, caret at its middle.
std::unique_ptr<EditorUnderTest> openedAtMiddle(bool ours, std::size_t units);

// Sends a press and a release of `c` (a space or a letter) to `target`, without running the loop.
void pressKey(QWidget* target, QChar c);

struct KeySample {
  double ms = 0;
  bool painted = false;
};
// One key press timed through the event-loop turn that inserts, lays out and paints it.
KeySample timeKeyPress(EditorUnderTest& editor, QChar c);

// The sample at fraction `p` (0.5 median, 0.99 p99) of non-empty `samples`, nearest rank.
double percentile(std::vector<double> samples, double p);

}  // namespace wrenloft::bench
