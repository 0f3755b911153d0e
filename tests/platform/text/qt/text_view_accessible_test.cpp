/*
 * Checks what a screen reader gets from the text view through Qt's accessibility interfaces. Each
 * test puts a text into an Editor, asks Qt for the interface of its view, and then reads, selects
 * or edits. The answers are held against fixed values, the view's own string, selection and
 * layout, a QPlainTextEdit with the same text, or the events that a recorder collected. Boundary
 * queries go through segment(), which makes offsets and text one comparable value. Offsets count
 * UTF-16 units, so surrogate pairs, combining marks and CRLF are the cases where a character is
 * longer than one offset.
 */
#include "platform/text/qt/text_view_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/testing/manual_queue.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/accessibility_recorder.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/test_application.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/qt/typing_editor.h"

namespace wrenloft::platform {
namespace {

// Named after its window, as a document's window names the view.
struct Editor : TypingEditor {
  // The title has to be set on the scroll view, the window, because the view takes its accessible
  // name from there. Pending events are handled before a test asks its first question.
  explicit Editor(std::u16string_view text = {}) : TypingEditor(text) {
    scroll.setWindowTitle("Chapter One.md");
    QApplication::processEvents();
  }
  // Asks Qt anew on each call. Qt keeps the interface and owns it, so the tests hold plain
  // pointers and delete nothing.
  QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(view); }
  QAccessibleTextInterface* reader() const { return accessible()->textInterface(); }
  QAccessibleEditableTextInterface* writer() const { return accessible()->editableTextInterface(); }
  QString text() const { return toQString(view->string()); }
};

// A half-open range [start, end) with its text. The -1 defaults stand for no answer: Segment{} is
// what an offset outside the text must give, while an offset inside the text with nothing there
// gives an empty range at a real position. The stream operator lets a failed comparison print both
// sides readably.
struct Segment {
  int start = -1, end = -1;
  QString text;
  bool operator==(const Segment&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "[" << s.start << ", " << s.end << ") \"" << s.text.toStdString() << "\"";
  }
};

enum class Side { before, at, after };

// The interface returns the text and writes the range through two pointers. Gathering all three in
// one Segment means that a single comparison catches a right text reported at a wrong place.
Segment segment(QAccessibleTextInterface* reader, Side side, int offset, QAccessible::TextBoundaryType type) {
  Segment s;
  switch (side) {
    case Side::before: s.text = reader->textBeforeOffset(offset, type, &s.start, &s.end); break;
    case Side::at: s.text = reader->textAtOffset(offset, type, &s.start, &s.end); break;
    case Side::after: s.text = reader->textAfterOffset(offset, type, &s.start, &s.end); break;
  }
  return s;
}

// The answer where the offset is valid but no segment lies there: before the start, at the end
// after a final line break, or anywhere in an empty document. It differs from Segment{}, whose
// offsets are -1.
Segment emptyAt(int offset) { return {offset, offset, QString()}; }

// Used only in failure traces. NoBoundary, which asks for the entire text, falls to the default.
const char* kindName(QAccessible::TextBoundaryType type) {
  switch (type) {
    case QAccessible::CharBoundary: return "character";
    case QAccessible::WordBoundary: return "word";
    case QAccessible::SentenceBoundary: return "sentence";
    case QAccessible::LineBoundary: return "line";
    case QAccessible::ParagraphBoundary: return "paragraph";
    default: return "whole";
  }
}

// The kinds whose segments tile the text (words and sentences leave blanks and line breaks out,
// as Qt's own editors do: see the oracle test below).
constexpr QAccessible::TextBoundaryType kKinds[] = {QAccessible::CharBoundary, QAccessible::LineBoundary,
                                                    QAccessible::ParagraphBoundary};

// Paragraphs of prose, some long enough to wrap, up to `units` units.
std::u16string proseOfLength(size_t units) {
  // The paragraphs are 76, 181 and 26 units long, 283 a round. Two of them end in a double break,
  // so blank paragraphs occur as well, and the curly quotes keep the text from being plain ASCII.
  const std::u16string paragraphs[] = {
      u"The lamp burned low. She turned the page, and the wind rose over the moor.\n\n",
      u"A longer paragraph follows here, one that runs on past the width of the view so that it wraps "
      u"into several lines; the reader should step through each of them in turn. Then it ends.\n",
      u"\u201cWho\u2019s there?\u201d he asked.\n\n",
  };
  std::u16string text;
  for (size_t i = 0; text.size() < units; ++i) text += paragraphs[i % 3];
  // The cut can fall inside a paragraph. 1,000,000 units are 3,533 rounds and 161 units more, so
  // that text ends 85 units into the long paragraph, without a line break.
  text.resize(units);
  return text;
}

// The segments of each kind tile every walked stretch of the text: walking from a paragraph's
// start, each segment starts where the one before ended and holds every offset in it; the
// segment before or after any of those offsets is its neighbour, and nothing lies before the
// start or after the end. Then single segments a reader expects, kind by kind.
TEST(TextViewAccessibleTest, SegmentsOfEveryKindTileTheTextAndLeadToTheirNeighbours) {
  struct Expected {
    QAccessible::TextBoundaryType type;
    int offset;
    Segment segment;
  };
  // The walks bound the work: every offset in a walk costs up to three queries for each kind, so
  // the text of a million units is walked in three stretches only. A walk has to begin where a
  // segment of every kind begins, or the first check that a segment starts at the walk's position
  // would fail.
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::pair<int, int>> walks;  // [start, end) stretches; starts are paragraph starts
    std::vector<Expected> expected;
  };
  // The first line takes [0, 8) with its break, the blank line [8, 9), and the long paragraph 118
  // units from 9, so offset 120 lies inside [9, 127). The final break leaves nothing at the very
  // end.
  const std::u16string markdown =
      u"# Title\n\nSome *emphasis*, a [link](http://x.y). Second sentence! A third one runs long enough to "
      u"wrap at the edge of the view.\n- item one\n";
  // The emoji takes offsets 2 and 3, the script letter 11 and 12. Asking at 3, the second half of
  // the pair, must still give the whole character [2, 4).
  const std::u16string surrogates = u"A \U0001F600 smile \U0001D4B3 here.";
  // The accent is a unit of its own at offset 4 but belongs to the e at 3, so both offsets give
  // [3, 5).
  const std::u16string marks = u"Cafe\u0301 nai\u0308ve. Re\u0301sume\u0301 done.";
  // CR and LF form one character: the first pair is [9, 11), and asking at the LF at 10 gives the
  // line that it ends, [0, 11). The blank line is the pair [22, 24) alone.
  const std::u16string crlf = u"Line one.\r\nLine two.\r\n\r\nLast";
  const std::u16string million = proseOfLength(1'000'000);
  // One past a line break is a paragraph start, as a walk needs. The first break from 500,000 on
  // ends a long paragraph at 500,034, so the walk begins at 500,035 with the short quoted one.
  const int middle = static_cast<int>(million.find(u'\n', 500'000) + 1);
  const int lastStart = static_cast<int>(million.rfind(u'\n') + 1);
  const int n = static_cast<int>(million.size());
  const std::vector<Case> cases = {
      {"markdown",
       markdown,
       {{0, static_cast<int>(markdown.size())}},
       {{QAccessible::LineBoundary, 0, {0, 8, "# Title\n"}},
        {QAccessible::LineBoundary, 8, {8, 9, "\n"}},
        {QAccessible::ParagraphBoundary, 120, {9, 127, toQString(markdown.substr(9, 118))}},
        {QAccessible::ParagraphBoundary, static_cast<int>(markdown.size()), emptyAt(static_cast<int>(markdown.size()))},
        {QAccessible::NoBoundary, 3, {0, static_cast<int>(markdown.size()), toQString(markdown)}}}},
      {"surrogate pairs",
       surrogates,
       {{0, static_cast<int>(surrogates.size())}},
       {{QAccessible::CharBoundary, 2, {2, 4, QString::fromUtf16(u"\U0001F600")}},
        {QAccessible::CharBoundary, 3, {2, 4, QString::fromUtf16(u"\U0001F600")}},
        {QAccessible::CharBoundary, 11, {11, 13, QString::fromUtf16(u"\U0001D4B3")}}}},
      {"combining marks",
       marks,
       {{0, static_cast<int>(marks.size())}},
       {{QAccessible::CharBoundary, 3, {3, 5, QString::fromUtf16(u"e\u0301")}},
        {QAccessible::CharBoundary, 4, {3, 5, QString::fromUtf16(u"e\u0301")}}}},
      {"CRLF",
       crlf,
       {{0, static_cast<int>(crlf.size())}},
       {{QAccessible::CharBoundary, 10, {9, 11, "\r\n"}},
        {QAccessible::LineBoundary, 10, {0, 11, "Line one.\r\n"}},
        {QAccessible::ParagraphBoundary, 22, {22, 24, "\r\n"}},
        {QAccessible::LineBoundary, static_cast<int>(crlf.size()), {24, 28, "Last"}}}},
      {"an empty document",
       u"",
       {},
       {{QAccessible::ParagraphBoundary, 0, emptyAt(0)}, {QAccessible::LineBoundary, 0, emptyAt(0)}}},
      {"1,000,000 units",
       million,
       {{0, 3000}, {middle, middle + 3000}, {lastStart, n}},
       {{QAccessible::ParagraphBoundary,
         middle + 5,
         {middle, static_cast<int>(million.find(u'\n', middle) + 1),
          toQString(std::u16string_view(million).substr(middle, million.find(u'\n', middle) + 1 - middle))}},
        {QAccessible::ParagraphBoundary,
         n,
         {lastStart, n, toQString(std::u16string_view(million).substr(lastStart))}}}},
  };
  for (const Case& c : cases) {
    Editor e(c.text);
    QAccessibleTextInterface* reader = e.reader();
    ASSERT_NE(reader, nullptr);
    const int size = static_cast<int>(c.text.size());
    // The count is in UTF-16 units, not in visible characters. Offsets and ends in the checks
    // below rely on that.
    ASSERT_EQ(reader->characterCount(), size) << c.name;
    for (QAccessible::TextBoundaryType type : kKinds) {
      SCOPED_TRACE(std::string(c.name) + ", " + kindName(type));
      for (auto [start, end] : c.walks) {
        std::vector<Segment> walked;
        QString joined;
        for (int at = start; at < end;) {
          const Segment s = segment(reader, Side::at, at, type);
          ASSERT_EQ(s.start, at);
          // An empty segment would leave the walk at the same offset for ever, so this has to stop
          // the test and not just record a failure.
          ASSERT_GT(s.end, at);
          EXPECT_EQ(s.text, reader->text(s.start, s.end));
          walked.push_back(s);
          joined += s.text;
          at = s.end;
        }
        // A walk that stops inside the text may overshoot its end by part of a segment, so the
        // joined text is compared only where the walk reaches the end of the text.
        if (end == size) {
          EXPECT_EQ(joined, toQString(std::u16string_view(c.text).substr(start)));
        }
        // Every offset of a segment, not just its first, must give the same answers. The first and
        // last segments of a walk have a neighbour outside the collected ones, so that side is
        // skipped here; the blocks below check it where the walk touches an end of the text.
        for (size_t i = 0; i < walked.size(); ++i) {
          for (int at = walked[i].start; at < walked[i].end; ++at) {
            ASSERT_EQ(segment(reader, Side::at, at, type), walked[i]) << "at " << at;
            if (i > 0) {
              ASSERT_EQ(segment(reader, Side::before, at, type), walked[i - 1]) << "before " << at;
            }
            if (i + 1 < walked.size()) {
              ASSERT_EQ(segment(reader, Side::after, at, type), walked[i + 1]) << "after " << at;
            }
          }
        }
        if (start == 0 && !walked.empty()) {
          EXPECT_EQ(segment(reader, Side::before, 0, type), emptyAt(0));
        }
        if (end == size && !walked.empty()) {
          const bool endsWithBreak = c.text.back() == u'\n';
          const Segment last = walked.back();
          // The caret at the end is on the last line, unless a line break ends the text; no unit
          // is there.
          const bool holdsTheEnd =
              (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) && !endsWithBreak;
          // For the CRLF text, the line at offset 28 is "Last", [24, 28). The Markdown text ends
          // in a break, so its line there is empty. A character is never found at the end.
          EXPECT_EQ(segment(reader, Side::at, size, type), holdsTheEnd ? last : emptyAt(size));
          // Where the last line holds the end offset, it is the segment at that offset and so
          // cannot also be the one before it.
          if (!holdsTheEnd) {
            EXPECT_EQ(segment(reader, Side::before, size, type), last);
          }
          // Only the text is compared: nothing follows the last segment, and the range given along
          // with that empty text is left open.
          EXPECT_EQ(segment(reader, Side::after, last.start, type).text, QString());
        }
      }
    }
    for (const Expected& x : c.expected) {
      SCOPED_TRACE(std::string(c.name) + ", " + kindName(x.type) + " at " + std::to_string(x.offset));
      EXPECT_EQ(segment(reader, Side::at, x.offset, x.type), x.segment);
    }
    // Offsets outside the text give nothing.
    EXPECT_EQ(segment(reader, Side::at, size + 1, QAccessible::WordBoundary), Segment{});
    EXPECT_EQ(segment(reader, Side::before, -1, QAccessible::CharBoundary), Segment{});
  }
}

// Words, sentences and lines answer as Qt's own plain-text editor answers on the same text, laid
// out at the same width: what a reader hears in any Qt editor it hears here. Qt's editor is the
// oracle with three known differences, which the comparison states: its document turns CRLF into
// one paragraph break (offsets are mapped across); its line leaves out the line break or the
// blank a wrap ends at, which ours keeps, as AT-SPI's line boundary has it; and its text after
// an offset is often the segment at the offset again, where ours is the next segment (the one
// the oracle gives at the first offset past the current segment's end that leads to another).
TEST(TextViewAccessibleTest, WordsSentencesAndLinesAnswerAsQtsOwnEditor) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"markdown", u"# Title\n\nSome *emphasis*, a [link](http://x.y). Second sentence! A third one, \u201cquoted\u201d, "
                   u"ends  here.\n- item one\n> quote `code` **bold**\n"},
      {"surrogate pairs", u"A \U0001F600 smile \U0001D4B3 here. Then \U0001F469\u200D\U0001F52C works."},
      {"combining marks", u"Cafe\u0301 nai\u0308ve. Re\u0301sume\u0301 done.\nA\u0308rger."},
      {"CRLF", u"Line one.\r\nLine two, it said.\r\n\r\nLast"},
      {"an empty text", u""},
      {"wrapped lines", proseOfLength(700)},
  };
  const QFont font = makeQFont(FontDescriptor{"DejaVu Sans", 14});
  for (const Case& c : cases) {
    Editor e(c.text);
    QAccessibleTextInterface* ours = e.reader();
    // The oracle: Qt's plain-text editor with the same font, lines as wide as ours.
    QPlainTextEdit oracleEdit;
    oracleEdit.setFont(font);
    // Frame, scroll bar and document margin would each take width from the text. Without them the
    // widget's width is the line width, and lines can wrap at the same places as in the view.
    oracleEdit.setFrameShape(QFrame::NoFrame);
    oracleEdit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oracleEdit.document()->setDocumentMargin(0);
    oracleEdit.resize(static_cast<int>(e.view->textContainer().lineWidth()), 300);
    QString plain = toQString(c.text);
    // The breaks are made single before the text goes in, so that the length check below and the
    // offset map agree with what the oracle holds.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    oracleEdit.setPlainText(plain);
    // A hidden widget gets its resize event only once it is shown, so the oracle has to be shown,
    // and events handled, before its lines are asked for.
    oracleEdit.show();
    QApplication::processEvents();
    QAccessibleTextInterface* oracle = QAccessible::queryAccessibleInterface(&oracleEdit)->textInterface();
    ASSERT_NE(oracle, nullptr);
    ASSERT_EQ(oracle->characterCount(), plain.size()) << c.name;

    // Our offsets in the oracle's text; -1 between the halves of a CRLF.
    const int n = static_cast<int>(c.text.size());
    // One entry more than there are units, because the end of the text is a valid offset too.
    std::vector<int> mapped(static_cast<size_t>(n) + 1);
    for (int o = 0, shift = 0; o <= n; ++o) {
      // True at the LF of a pair. In "Line one.\r\nLine two", the CR at 9 maps to 9, where the
      // oracle has its single break, the LF at 10 maps to -1, and the L at 11 maps to 10.
      const bool insideCrlf = o > 0 && o < n && c.text[o - 1] == u'\r' && c.text[o] == u'\n';
      mapped[static_cast<size_t>(o)] = insideCrlf ? -1 : o - shift;
      if (insideCrlf) ++shift;
    }
    const int oracleLength = oracle->characterCount();
    auto oracleAt = [&](int offset, QAccessible::TextBoundaryType type) { return segment(oracle, Side::at, offset, type); };
    // The oracle's segment before and after, as stated above.
    auto oracleBefore = [&](int offset, QAccessible::TextBoundaryType type) {
      const Segment at = oracleAt(offset, type);
      // The unit just before the current segment belongs to the previous one; a segment that
      // starts at 0 has none before it.
      return at.start == 0 ? emptyAt(0) : oracleAt(at.start - 1, type);
    };
    auto oracleAfter = [&](int offset, QAccessible::TextBoundaryType type) {
      const Segment at = oracleAt(offset, type);
      for (int q = at.end; q <= oracleLength;) {
        const Segment next = oracleAt(q, type);
        // The oracle may answer for a blank between words with a segment that has already been
        // passed, so a candidate counts only if it differs and starts at or after the current end.
        if (next != at && next.start >= at.end) return next;
        // Moves on by at least one offset even when the answer ends at or before q, so the search
        // always finishes.
        q = std::max(q + 1, next.end);
      }
      return emptyAt(oracleLength);
    };
    // Ours in the oracle's terms; a line without the break or blank that ends it.
    auto inOracleTerms = [&](Segment s, QAccessible::TextBoundaryType type) {
      s.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // Both ends index the map, so the segment must have real offsets from 0 to n. Segment{} with
      // its -1 must not come here.
      s.start = mapped[static_cast<size_t>(s.start)];
      s.end = mapped[static_cast<size_t>(s.end)];
      if (type == QAccessible::LineBoundary) {
        while (!s.text.isEmpty() && s.text.back().isSpace()) s.text.chop(1);
        // The end is worked out again from the trimmed text. "Line one.\r\n" at [0, 11) first
        // becomes [0, 10) with a single break, then [0, 9) without it.
        s.end = s.start + static_cast<int>(s.text.size());
      }
      return s;
    };
    auto oracleTerms = [](Segment s, QAccessible::TextBoundaryType type) {
      // Qt gives paragraph breaks in a document's text as U+2029, while the view's text has line
      // feeds.
      s.text.replace(QChar::ParagraphSeparator, u'\n');
      if (type == QAccessible::LineBoundary) {
        while (!s.text.isEmpty() && s.text.back().isSpace()) s.text.chop(1);
        s.end = s.start + static_cast<int>(s.text.size());
      }
      return s;
    };
    int lines = 0;
    for (QAccessible::TextBoundaryType type :
         {QAccessible::WordBoundary, QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
      SCOPED_TRACE(std::string(c.name) + ", " + kindName(type));
      for (int o = 0; o <= n; ++o) {
        const int m = mapped[static_cast<size_t>(o)];
        // The oracle has no offset between CR and LF, so there is nothing to compare with.
        if (m < 0) continue;
        ASSERT_EQ(inOracleTerms(segment(ours, Side::at, o, type), type), oracleTerms(oracleAt(m, type), type))
            << "at " << o;
        ASSERT_EQ(inOracleTerms(segment(ours, Side::before, o, type), type), oracleTerms(oracleBefore(m, type), type))
            << "before " << o;
        ASSERT_EQ(inOracleTerms(segment(ours, Side::after, o, type), type), oracleTerms(oracleAfter(m, type), type))
            << "after " << o;
        // Counts each line once, at the offset where it starts.
        if (type == QAccessible::LineBoundary && segment(ours, Side::at, o, type).start == o) ++lines;
      }
    }
    // The 700 units hold 12 line breaks, so without wrapping there would be 13 lines. The count
    // must exceed 14, which takes at least two wraps.
    if (std::string(c.name) == "wrapped lines") {
      // More lines than paragraphs: the comparison went through wrapped lines.
      EXPECT_GT(lines, static_cast<int>(std::count(c.text.begin(), c.text.end(), u'\n')) + 2);
    }
  }
}

// Walks the long paragraph, [76, 257), line by line and holds each line segment against the range
// that the layout manager gives for the same offset.
TEST(TextViewAccessibleTest, LinesAreTheLaidOutLinesOfAWrappedParagraph) {
  Editor e(proseOfLength(400));
  QAccessibleTextInterface* reader = e.reader();
  // The long second paragraph wraps: several lines, each of them as the layout has it.
  const int start = static_cast<int>(e.view->string().find(u"A longer"));
  const Segment paragraph = segment(reader, Side::at, start, QAccessible::ParagraphBoundary);
  int lines = 0;
  for (int at = paragraph.start; at < paragraph.end; ++lines) {
    const Segment line = segment(reader, Side::at, at, QAccessible::LineBoundary);
    Range16 laidOut = e.view->layoutManager().lineRangeForIndex(at);
    EXPECT_EQ(line.start, laidOut.location);
    // The last line's segment also takes in the break that ends the paragraph, so only its start
    // is compared; the ends of the wrapped lines before it must match the layout exactly.
    if (line.end < paragraph.end) {
      EXPECT_EQ(line.end, laidOut.end());
    }
    at = line.end;
  }
  EXPECT_GE(lines, 3);
}

// Ends beyond the text are pulled back to it: -5 reads from 0, and 2,000,000 reads to the last
// unit. A range whose end lies before its start gives an empty text; the ends are not swapped, as
// they are for a selection.
TEST(TextViewAccessibleTest, TextByRangeIsClampedToTheText) {
  const std::u16string text = proseOfLength(1'000'000);
  Editor e(text);
  QAccessibleTextInterface* reader = e.reader();
  EXPECT_EQ(reader->text(999'990, 1'000'000), toQString(std::u16string_view(text).substr(999'990)));
  EXPECT_EQ(reader->text(999'990, 2'000'000), toQString(std::u16string_view(text).substr(999'990)));
  EXPECT_EQ(reader->text(-5, 3), toQString(std::u16string_view(text).substr(0, 3)));
  EXPECT_EQ(reader->text(10, 4), QString());
  EXPECT_EQ(reader->text(1'000'000, 1'000'000), QString());
}

TEST(TextViewAccessibleTest, TheViewIsANamedMultiLineEditableText) {
  Editor e(u"Some words.");
  QAccessibleInterface* accessible = e.accessible();
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_NE(accessible->editableTextInterface(), nullptr);
  const QAccessible::State state = accessible->state();
  EXPECT_TRUE(state.multiLine);
  EXPECT_TRUE(state.editable);
  EXPECT_TRUE(state.focusable);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Chapter One.md") << "the window's title names the document";
  // A name set on the view itself takes precedence over the window's title.
  e.view->setAccessibleName("Draft");
  EXPECT_EQ(accessible->text(QAccessible::Name), "Draft");
  e.view->setEditable(false);
  // The state is a copy made when it was asked for, so it has to be fetched again after the
  // change.
  EXPECT_TRUE(e.accessible()->state().readOnly);
  EXPECT_FALSE(e.accessible()->state().editable);
}

TEST(TextViewAccessibleTest, CaretAndSelectionAreReadAndSetThroughTheInterface) {
  Editor e(u"One line of text.\nAnother line.");
  QAccessibleTextInterface* reader = e.reader();
  // The view counts a location and a length, the interface a start and an end: {4, 4} is read as 4
  // to 8, with the cursor at the far end.
  e.view->setSelectedRange({4, 4});
  EXPECT_EQ(reader->selectionCount(), 1);
  int start = -1, end = -1;
  reader->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(4, 8));
  EXPECT_EQ(reader->cursorPosition(), 8);

  reader->setSelection(0, 12, 3);  // ends either way round
  EXPECT_EQ(e.view->selectedRange(), (Range16{3, 9}));
  reader->removeSelection(0);
  EXPECT_EQ(reader->selectionCount(), 0);
  // The variables still hold 4 and 8 from the earlier call, so this also shows that both are
  // written when nothing is selected.
  reader->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
  // The text has 31 units, so the end 500 becomes 31 and the length 11.
  reader->addSelection(20, 500);
  EXPECT_EQ(e.view->selectedRange(), (Range16{20, 11})) << "clamped to the text";
  reader->setCursorPosition(25);
  EXPECT_EQ(e.view->selectedRange(), (Range16{25, 0}));
  EXPECT_EQ(reader->cursorPosition(), 25);
  reader->setCursorPosition(-3);
  EXPECT_EQ(reader->cursorPosition(), 0);
}

// A character's rectangle is where the view draws it, and the point in its middle gives the
// character back; a point off the view gives none.
TEST(TextViewAccessibleTest, CharacterRectanglesAndOffsetsAtPointsAgree) {
  Editor e(u"Wide words here.\nSecond \U0001F600 line\r\nend");
  QAccessibleTextInterface* reader = e.reader();
  // Besides letters, these cover the full stop that ends a line at 15, the line break itself at
  // 16, which must have a rectangle of its own, the first half of the emoji at 24, and the first
  // unit after a CRLF at 33.
  for (int offset : {0, 5, 15, 16, 24, 26, 33}) {
    SCOPED_TRACE(offset);
    const QRect r = reader->characterRect(offset);
    ASSERT_FALSE(r.isEmpty());
    const Rect local = e.view->firstRectForCharacterRange({offset, 0});
    // The character's rectangle is in screen coordinates and the view's in its own, so the top is
    // mapped before comparing. A difference of one pixel is allowed, since the view's value is cut
    // to a whole number.
    EXPECT_NEAR(r.top(), e.view->mapToGlobal(QPoint(0, static_cast<int>(local.y()))).y(), 1);
    EXPECT_EQ(reader->offsetAtPoint(r.center()), offset);
  }
  EXPECT_EQ(reader->characterRect(25), reader->characterRect(24))
      << "both halves of a surrogate pair are one character";
  EXPECT_EQ(reader->offsetAtPoint(e.view->mapToGlobal(QPoint(-20, -20))), -1);
  EXPECT_TRUE(reader->characterRect(-1).isEmpty());
}

// Insertions, deletions and replacements through the interface go through the view's change
// protocol: each is one undo step of its own, apart from the typing around them.
TEST(TextViewAccessibleTest, EditsThroughTheInterfaceAreOneUndoStepEach) {
  Editor e(u"Hello world");
  e.view->setSelectedRange({11, 0});
  e.type("!!");
  QAccessibleEditableTextInterface* writer = e.writer();
  ASSERT_NE(writer, nullptr);
  writer->insertText(5, ", dear");
  e.queue.runUntilIdle();
  EXPECT_EQ(e.text(), "Hello, dear world!!");
  writer->deleteText(0, 7);
  e.queue.runUntilIdle();
  EXPECT_EQ(e.text(), "dear world!!");
  writer->replaceText(5, 10, "moon");
  e.queue.runUntilIdle();
  EXPECT_EQ(e.text(), "dear moon!!");
  // The replacement left the caret after "moon", at offset 9, so the letter lands before the
  // exclamation marks and not at the end of the text.
  e.type("?");
  EXPECT_EQ(e.text(), "dear moon?!!");

  // Five undos take back six edits' worth of keys: the two exclamation marks go together as one
  // typing step, while the question mark, typed right after a replacement, goes alone.
  const std::vector<QString> steps = {"dear moon!!", "dear world!!", "Hello, dear world!!", "Hello world!!",
                                      "Hello world"};
  for (const QString& expected : steps) {
    e.view->undo();
    EXPECT_EQ(e.text(), expected);
  }
  e.view->setEditable(false);
  // The writer was obtained while the view could still be edited, so the refusal has to happen at
  // the call itself.
  writer->insertText(0, "x");
  EXPECT_EQ(e.text(), "Hello world") << "a text that cannot be edited is not edited through the interface either";
}

// What typing, deleting, undoing, replacing and moving tell assistive technology, in order.
TEST(TextViewAccessibleTest, EditsAndMovesAreReportedAsTheyHappen) {
  Editor e(u"Hello world");
  e.view->setSelectedRange({5, 0});
  // Made after the caret is placed, so that this move is not among the first step's events.
  AccessibilityRecorder recorder;
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<TextEventRecord> events;
  };
  // The steps share one editor, and each starts from the text and caret that the one before left,
  // so they cannot be reordered or dropped singly. Expected events are in order, with the text
  // change ahead of the caret move it causes.
  const std::vector<Step> steps = {
      {"a typed letter", [&] { e.type("x"); }, {inserted(5, "x"), caretMoved(6)}},
      {"Backspace", [&] { e.key(Qt::Key_Backspace); }, {removed(5, "x"), caretMoved(5)}},
      {"a word typed, then undone",
       [&] {
         e.type("ab");
         // Taking the records here discards those of the typing, so only the undo is compared. The
         // later steps drop the events of their own preparation in the same way.
         recorder.take(e.view);
         e.view->undo();
       },
       {removed(5, "ab"), caretMoved(5)}},
      {"a selection by Shift+Right",
       [&] { e.key(Qt::Key_Right, Qt::ShiftModifier); },
       {selected(5, 6, 6), caretMoved(6)}},
      {"typing over it", [&] { e.type("W"); }, {updated(5, " ", "W"), selected(6, 6, 6)}},
      {"a caret move", [&] { e.key(Qt::Key_Home); }, {caretMoved(0)}},
      {"a replacement sharing its ends with the old text",
       [&] {
         // Only the part that differs is reported: "Hello" and "Help" share "Hel", so the event is
         // "lo" becoming "p" at offset 3.
         e.view->insertText(u"Help", Range16{0, 5});
       },
       {updated(3, "lo", "p"), caretMoved(4)}},
      {"a surrogate pair replaced by another",
       [&] {
         e.view->setString(u"a\U0001F600b");
         recorder.take(e.view);
         // The two emoji share their first UTF-16 unit, D83D, so trimming equal units alone would
         // report half a character. The event has to name both whole characters, from offset 1.
         e.view->insertText(u"\U0001F601", Range16{1, 2});
       },
       {updated(1, QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\U0001F601")), caretMoved(3)}},
      {"a whole new text keeping most of the old",
       [&] {
         e.view->setString(u"First paragraph.\nSecond paragraph.\nThird.");
         recorder.take(e.view);
         // The first paragraph and its break take 17 units, and everything after the changed word
         // is equal too, so a whole new text is told as one word replaced at 17, with no caret
         // move.
         e.view->setString(u"First paragraph.\nAnother paragraph.\nThird.");
       },
       {updated(17, "Second", "Another")}},
      {"two replacements in one edit, each where the one before left the text",
       [&] {
         TextStorage& storage = e.view->textStorage();
         storage.beginEditing();
         storage.replaceCharacters({0, 5}, u"One");
         // The location counts in the text after the first replacement: "Another" stood at 17, and
         // "One" is two units shorter than "First", so it is now at 15.
         storage.replaceCharacters({15, 7}, u"Two");
         storage.endEditing();
       },
       {updated(0, "First", "One"), updated(15, "Another", "Two")}},
      {"a whole new text of more than a million units, left untold",
       [&] {
         // The caret starts away from 0 so that its return there is a move to report. With
         // 1,000,001 units, that move is the only event expected.
         e.view->setSelectedRange({5, 0});
         recorder.take(e.view);
         e.view->setString(std::u16string(1'000'001, u'z'));
       },
       {caretMoved(0)}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(recorder.take(e.view), step.events) << step.name;
  }
}

// Typing, selecting, deleting and undoing each give events in the test above; with Qt's
// accessibility switched off the same actions must leave no record at all.
TEST(TextViewAccessibleTest, NothingIsReportedWhileNoAssistiveTechnologyIsActive) {
  Editor e(u"Hello");
  AccessibilityRecorder recorder;
  QAccessible::setActive(false);
  e.type("abc");
  e.key(Qt::Key_Left, Qt::ShiftModifier);
  e.key(Qt::Key_Backspace);
  e.view->undo();
  EXPECT_TRUE(recorder.take(e.view).empty());
}

}  // namespace
}  // namespace wrenloft::platform
