// Both editors and the key timing for the text-editor benchmarks; see text_editor_harness.h.
#include "text_editor_harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>
#include <cstdint>

#include "platform/core/testing/manual_queue.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"

namespace wrenloft::bench {

using namespace wrenloft::platform;

QApplication& app() {
  // QApplication keeps references to argc and argv for as long as it lives, so both are static.
  // Nothing here deletes the application, so no toolkit teardown runs during static destruction.
  static int argc = 1;
  static char name[] = "wl_text_editor_bench";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

namespace {

// Paints are counted so a figure never hides an editor that skipped its repaint.
struct PaintCounter : QObject {
  // Grows for the whole run and is not reset; paintsDuring works on the difference between two
  // readings.
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // Returning false passes the event on to the widget; true would swallow the paint.
    return false;
  }
};
PaintCounter& paintCounter() {
  static PaintCounter counter;
  return counter;
}

}  // namespace

int paintsSoFar() { return paintCounter().paints; }

// A Qt event filter watches one object and not its children, so the widget given must be the one
// that receives the paint, such as the viewport of a QPlainTextEdit.
void countPaintsOf(QWidget* widget) { widget->installEventFilter(&paintCounter()); }

void settle() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Prose in paragraphs of 3 to 9 sentences, a heading every 12 paragraphs, emphasis every few words.
std::u16string generateProse(size_t units) {
  static const char16_t* words[] = {u"the",        u"quiet",  u"harbour", u"light",   u"moved", u"across",
                                    u"water",      u"while",  u"she",     u"counted", u"boats", u"and",
                                    u"remembered", u"winter", u"letters", u"from",    u"home",  u"under",
                                    u"a",          u"slow",   u"grey",    u"sky"};
  std::u16string text;
  uint32_t seed = 7;
  // The shift drops the low eight bits because the low bits of a generator modulo 2^32 repeat in
  // very short cycles, which the small remainders taken below would expose. The seed is local, so
  // a new call replays the same sequence.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  int paragraph = 0;
  // Whole paragraphs are added until the size is reached, and the resize cuts off the excess. The
  // cut can fall inside an emphasised word and leave an opening mark without its partner, which
  // styled has to cope with.
  while (text.size() < units) {
    if (paragraph % 12 == 0) text += u"## Chapter heading\n\n";
    int sentences = 3 + static_cast<int>(next() % 7);
    for (int s = 0; s < sentences; ++s) {
      int count = 8 + static_cast<int>(next() % 12);
      for (int w = 0; w < count; ++w) {
        // The divisor must equal the number of entries in the table.
        std::u16string word = words[next() % 22];
        // Subtracting 32 turns a lowercase ASCII letter into its capital ('t' 116 becomes 'T' 84),
        // so table entries must begin with one. It comes before the marks are added, or it would
        // alter the star instead.
        if (w == 0) word[0] = static_cast<char16_t>(word[0] - 32);
        // One word in six is bold on average. The italic draw is made only for the rest, so 5/6 of
        // 1/9, about one word in eleven, is italic.
        if (next() % 6 == 0)
          word = u"**" + word + u"**";
        else if (next() % 9 == 0)
          word = u"*" + word + u"*";
        text += word;
        text += w + 1 == count ? u". " : u" ";
      }
    }
    text += u"\n\n";
    ++paragraph;
  }
  text.resize(units);
  return text;
}

// The attributes a Markdown styling pass would give: body font, bold and italic runs, larger
// headings, paragraph spacing.
AttributedString styled(const std::u16string& text) {
  FontDescriptor body{"DejaVu Serif", 17};
  FontDescriptor bold = body;
  bold.weight = 700;
  FontDescriptor italic = body;
  italic.italic = true;
  FontDescriptor heading{"DejaVu Sans", 26, 700};
  ParagraphStyle ps;
  ps.lineSpacing = 6;
  ps.paragraphSpacing = 12;
  Color ink = Color::rgb(0.04, 0.05, 0.04);
  Color syntax = Color::rgb(0.5, 0.5, 0.5);
  auto make = [&](const FontDescriptor& f, const Color& c) {
    return makeAttributes(Attributes{{attr::kFont, f}, {attr::kForegroundColor, c}, {attr::kParagraphStyle, ps}});
  };
  AttributesPtr aBody = make(body, ink), aBold = make(bold, ink), aItalic = make(italic, ink),
                aHeading = make(heading, ink), aSyntax = make(body, syntax);
  AttributedString out{text, {}};
  // Runs change only at a "*" and around a "## " heading: reserving that many up front keeps the
  // run vector from being copied as it grows (an allocation per doubling, each in fresh memory).
  const auto marks = static_cast<size_t>(std::count(text.begin(), text.end(), u'*'));
  const auto hashes = static_cast<size_t>(std::count(text.begin(), text.end(), u'#'));
  // "*sky*" has two marks, reserves four runs and needs at most four: syntax, italic, syntax and
  // the body after it. A heading has two hashes, reserves six and needs three.
  out.runs.reserve(1 + 2 * marks + 3 * hashes);
  size_t i = 0;
  // Extends the last run when the attributes match, otherwise starts a new one. Each branch of the
  // loop below pushes exactly as many units as it advances i, so the run lengths add up to the
  // text length; a changed branch must keep that.
  auto push = [&](size_t n, const AttributesPtr& a) {
    if (n == 0) return;
    if (!out.runs.empty() && out.runs.back().attributes == a) {
      out.runs.back().length += static_cast<int64_t>(n);
    } else {
      out.runs.push_back({static_cast<int64_t>(n), a});
    }
  };
  while (i < text.size()) {
    if (text.compare(i, 3, u"## ") == 0) {
      size_t end = text.find(u'\n', i);
      if (end == std::u16string::npos) end = text.size();
      push(3, aSyntax);
      // For "## Chapter heading" this is 18 - 3 = 15 units. It cannot wrap below zero, because the
      // matched "## " holds no newline and so end is at least i + 3. The newline itself is left
      // for the body run.
      push(end - i - 3, aHeading);
      i = end;
      continue;
    }
    // Tried before the single star, which would also match here. Without a closing pair, control
    // falls through to that branch, which takes the second star as the partner of the first: two
    // syntax units, no italic ones, and the word after them becomes body.
    if (text.compare(i, 2, u"**") == 0) {
      size_t end = text.find(u"**", i + 2);
      if (end != std::u16string::npos) {
        push(2, aSyntax);
        push(end - i - 2, aBold);
        push(2, aSyntax);
        i = end + 2;
        continue;
      }
    }
    if (text[i] == u'*') {
      size_t end = text.find(u'*', i + 1);
      if (end != std::u16string::npos) {
        push(1, aSyntax);
        push(end - i - 1, aItalic);
        push(1, aSyntax);
        i = end + 1;
        continue;
      }
    }
    size_t j = i;
    // A heading test only where a "#" stands: comparing three units at every unit costs more than
    // the opening it stands in for.
    while (j < text.size() && text[j] != u'*' && !(text[j] == u'#' && text.compare(j, 3, u"## ") == 0)) ++j;
    // The scan stops at once when the star at i has no partner. Without this step i would not
    // advance and the loop would not end; the star becomes body text.
    if (j == i) j = i + 1;
    push(j - i, aBody);
    i = j;
  }
  return out;
}

namespace {

// Qt calls highlightBlock for one block at a time, and a block is one line of the prose, so marks
// are paired within a line only.
class MarkdownHighlighter final : public QSyntaxHighlighter {
 public:
  explicit MarkdownHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc) {
    bold_.setFontWeight(QFont::Bold);
    italic_.setFontItalic(true);
    heading_.setFontPointSize(20);
    heading_.setFontWeight(QFont::Bold);
    syntax_.setForeground(Qt::gray);
  }

 protected:
  void highlightBlock(const QString& text) override {
    if (text.startsWith("## ")) {
      setFormat(0, 3, syntax_);
      setFormat(3, static_cast<int>(text.size()) - 3, heading_);
      return;
    }
    static const QRegularExpression boldRe("\\*\\*[^*]+\\*\\*");
    // The lookarounds keep this off the stars of a bold word. In "**quiet** *sky*" the bold
    // pattern takes 9 units from 0 and this one takes 5 from 10.
    static const QRegularExpression italicRe("(?<!\\*)\\*[^*]+\\*(?!\\*)");
    for (auto it = boldRe.globalMatch(text); it.hasNext();) {
      auto m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), bold_);
    }
    for (auto it = italicRe.globalMatch(text); it.hasNext();) {
      auto m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), italic_);
    }
  }

 private:
  QTextCharFormat bold_, italic_, heading_, syntax_;
};

struct OurEditor final : EditorUnderTest {
  // Declared before undo, which takes its address. Members are destroyed in reverse, so scroll
  // goes first, while the undo manager given to the view still exists.
  ManualQueue queue;
  UndoManager undo{&queue};
  std::unique_ptr<ScrollView> scroll;
  TextView* view = nullptr;
  size_t units = 0;

  void open(const std::u16string& text) override {
    units = text.size();
    scroll = std::make_unique<ScrollView>();
    scroll->resize(1000, 800);
    view = new TextView(&undo);
    view->setFont(FontDescriptor{"DejaVu Serif", 17});
    view->setTextContainerInset({48, 40});
    view->layoutManager().setEstimationParameters(0, 0, 12);
    view->textStorage().setAttributedString(styled(text));
    scroll->setDocumentView(view);
    // Installed before show so that the first paint is counted.
    view->installEventFilter(&paintCounter());
    scroll->show();
    view->setFocus();
    settle();
  }
  QWidget* keyTarget() override { return view; }
  void placeCaretInMiddle() override {
    int64_t mid = static_cast<int64_t>(units / 2);
    view->setSelectedRange({mid, 0});
    view->scrollRangeToVisible({mid, 0});
    settle();
  }
  void scrollPage(int direction) override {
    ClipView& clip = scroll->clipView();
    clip.scrollToPoint({0, clip.bounds().y() + direction * clip.bounds().height()});
    settle();
  }
  void restyleParagraph(int round) override {
    Range16 p = view->layoutManager().paragraphRangeForIndex(view->selectedRange().location);
    // The green part alternates between 0.1 and 0.2 with the round, so consecutive rounds differ.
    view->textStorage().addAttribute(p, attr::kForegroundColor, Color::rgb(0.1, 0.1 + 0.1 * (round % 2), 0.1));
    settle();
  }
  void restyleVisible(int round) override {
    // Moves the visible rectangle from view to text container coordinates: a top edge at 1,000
    // becomes 960. The offsets must match the inset set in open.
    Rect visible = scroll->clipView().bounds().translated(-48, -40);
    Range16 r = view->layoutManager().glyphRangeForBoundingRect(visible);
    TextStorage& s = view->textStorage();
    s.beginEditing();
    s.addAttribute(r, attr::kForegroundColor, Color::rgb(0.2, 0.1 * (round % 2), 0.1));
    s.addAttribute(r, attr::kBackgroundColor, Color::rgb(1, 1, 0.8 + 0.1 * (round % 2)));
    s.endEditing();
    settle();
  }
  void restyleAll(int round) override {
    TextStorage& s = view->textStorage();
    s.addAttribute({0, s.length()}, attr::kForegroundColor, Color::rgb(0.1, 0.1 + 0.1 * (round % 2), 0.1));
    settle();
  }
};

struct PeerEditor final : EditorUnderTest {
  std::unique_ptr<QPlainTextEdit> edit;
  // Owned by the document of edit as its QObject parent, so it must not be deleted here and is
  // gone once edit is replaced.
  MarkdownHighlighter* highlighter = nullptr;
  void open(const std::u16string& text) override {
    edit = std::make_unique<QPlainTextEdit>();
    edit->resize(1000, 800);
    edit->setFont(QFont("DejaVu Serif", 13));
    // Attached before the text is set, so the styling work falls inside the timed opening.
    highlighter = new MarkdownHighlighter(edit->document());
    edit->setPlainText(toQString(text));
    edit->viewport()->installEventFilter(&paintCounter());
    edit->show();
    edit->setFocus();
    settle();
  }
  QWidget* keyTarget() override { return edit.get(); }
  void placeCaretInMiddle() override {
    QTextCursor c = edit->textCursor();
    // The count includes the final paragraph separator: 10,000 units give 10,001, and half of that
    // is 5,000, the same position as in OurEditor. The cursor is a copy and takes effect through
    // setTextCursor.
    c.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    settle();
  }
  void scrollPage(int direction) override {
    QScrollBar* bar = edit->verticalScrollBar();
    bar->setValue(bar->value() + direction * bar->pageStep());
    settle();
  }
  void restyleParagraph(int) override {
    highlighter->rehighlightBlock(edit->textCursor().block());
    settle();
  }
  void restyleVisible(int) override {
    QTextBlock block = edit->cursorForPosition(QPoint(0, 0)).block();
    QTextBlock last = edit->cursorForPosition(QPoint(0, edit->viewport()->height())).block();
    // Includes the last visible block, and also ends if the document runs out first.
    for (; block.isValid(); block = block.next()) {
      highlighter->rehighlightBlock(block);
      if (block == last) break;
    }
    settle();
  }
  void restyleAll(int) override {
    highlighter->rehighlight();
    settle();
  }
};

}  // namespace

std::unique_ptr<EditorUnderTest> makeOurEditor() { return std::make_unique<OurEditor>(); }
std::unique_ptr<EditorUnderTest> makePeerEditor() { return std::make_unique<PeerEditor>(); }

std::unique_ptr<EditorUnderTest> openedAtMiddle(bool ours, std::size_t units) {
  // Qt needs the application to exist before a widget is created.
  app();
  auto editor = makeEditor(ours);
  editor->open(generateProse(units));
  editor->placeCaretInMiddle();
  return editor;
}

void pressKey(QWidget* target, QChar c) {
  // Letters share one key code; the character itself travels in the event text, so 'w' goes out as
  // Key_A with "w". sendEvent delivers before it returns, so the event can live on the stack.
  QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, c == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
  QApplication::sendEvent(target, &release);
}

KeySample timeKeyPress(EditorUnderTest& editor, QChar c) {
  auto t0 = Clock::now();
  const int paints = paintsDuring([&] {
    pressKey(editor.keyTarget(), c);
    settle();
  });
  return {msSince(t0), paints > 0};
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // Adding 0.5 before truncation rounds to the nearest index: seven samples at 0.5 give 3.5, so
  // index 3, the fourth smallest. For 1,024 samples at 0.99 the index is 1013, with ten samples
  // above it.
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace wrenloft::bench
