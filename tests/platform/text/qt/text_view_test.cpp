#include "platform/text/qt/text_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

#include "platform/core/testing/manual_queue.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/test_application.h"
#include "platform/text/qt/typing_editor.h"
#include "platform/text/qt/window_pixels.h"
#include "platform/ui/theme_colors.h"
#include "app/pixel_contrast.h"

namespace wrenloft::platform {
namespace {

struct Editor : TypingEditor {
  std::u16string text() const { return view->string(); }
};

// Pixels of the painted view close to `colour`.
int pixelsNear(TextView& view, QColor colour) {
  const QImage image = view.grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) <
          30) {
        ++count;
      }
    }
  }
  return count;
}

TEST(TextViewTest, ColourOnlyEditsAreDrawnWithoutLayingOutAgain) {
  Editor e;
  e.view->setString(u"\u2588\u2588\u2588\u2588 blocks\nnext line");
  TextStorage& storage = e.view->textStorage();
  storage.addAttribute({5, 6}, attr::kBackgroundColor, Color::rgb(1, 1, 0));  // behind "blocks"
  const int yellow = pixelsNear(*e.view, Qt::yellow);
  ASSERT_GT(yellow, 0);
  EXPECT_EQ(pixelsNear(*e.view, Qt::red), 0);
  const uint64_t layouts = e.view->layoutManager().paragraphLayoutCount();

  storage.addAttribute({0, 4}, attr::kForegroundColor, Color::rgb(1, 0, 0));
  EXPECT_GT(pixelsNear(*e.view, Qt::red), 0) << "the new foreground is drawn";
  storage.removeAttribute({5, 6}, attr::kBackgroundColor);
  EXPECT_EQ(pixelsNear(*e.view, Qt::yellow), 0) << "a removed background leaves nothing behind";
  EXPECT_EQ(e.view->layoutManager().paragraphLayoutCount(), layouts);

  // A later layout of the paragraph takes the colours in itself.
  storage.addAttribute({0, 4}, attr::kFont, FontDescriptor{"DejaVu Sans", 20});
  EXPECT_GT(pixelsNear(*e.view, Qt::red), 0);
  EXPECT_EQ(pixelsNear(*e.view, Qt::yellow), 0);
}

TEST(TextViewTest, TemporaryColoursAreDrawnOverStoredColoursAfterAColourOnlyEdit) {
  Editor e;
  e.view->setString(u"\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588");
  const uint64_t layouts = e.view->layoutManager().paragraphLayoutCount();
  // A colour-only edit keeps the layout: the stored red is drawn over it at paint time.
  e.view->textStorage().addAttribute({0, 8}, attr::kForegroundColor, Color::rgb(1, 0, 0));
  const int red = pixelsNear(*e.view, Qt::red);
  ASSERT_GT(red, 0);
  EXPECT_EQ(pixelsNear(*e.view, Qt::blue), 0);

  // Every other block gets a temporary blue (a cue): four stretches, one colour.
  for (int64_t at : {0, 2, 4, 6}) {
    e.view->layoutManager().addTemporaryAttribute(attr::kForegroundColor, Color::rgb(0, 0, 1), {at, 1});
  }
  const int blue = pixelsNear(*e.view, Qt::blue);
  const int redLeft = pixelsNear(*e.view, Qt::red);
  EXPECT_GT(blue, red / 3) << "the temporary colour wins over the stored one";
  EXPECT_GT(redLeft, red / 3) << "the blocks between keep the stored colour";
  EXPECT_NEAR(blue + redLeft, red, red / 10) << "every block is drawn once, in one colour";
  EXPECT_EQ(e.view->layoutManager().paragraphLayoutCount(), layouts);

  // A selection over a cue still shows its background.
  e.view->setSelectedRange({0, 2});
  EXPECT_LT(pixelsNear(*e.view, Qt::blue), blue);
}

TEST(TextViewTest, TextLaidOutInOneAppearanceIsDrawnInTheOtherAfterASwitch) {
  Editor e;
  e.view->setString(u"\u2588\u2588\u2588\u2588");
  e.view->textStorage().addAttribute({0, 4}, attr::kForegroundColor,
                                      Color::dynamic({1, 0, 0, 1}, {0, 0, 1, 1}));
  // A font change lays the paragraph out again, with its colours in the layout itself.
  e.view->textStorage().addAttribute({0, 4}, attr::kFont, FontDescriptor{"DejaVu Sans", 20});
  ASSERT_GT(pixelsNear(*e.view, Qt::red), 0);
  e.view->setDarkAppearance(true);
  EXPECT_GT(pixelsNear(*e.view, Qt::blue), 0) << "the dark value is drawn";
  EXPECT_EQ(pixelsNear(*e.view, Qt::red), 0) << "nothing keeps the light value";
}

// The editor's ink on its paper, selected: the text reads on the highlight at 4.5:1 or better.
TEST(TextViewTest, SelectedTextReadsOnTheHighlightInBothLooks) {
  for (bool dark : {false, true}) {
    Editor e;
    e.view->setDarkAppearance(dark);
    e.view->setBackgroundColor(ThemeColors::paper());
    e.view->setTextColor(ThemeColors::editorInk());
    e.view->setString(u"Selected words stay readable");
    e.view->setSelectedRange({0, 8});
    const QImage image = e.view->grab().toImage();
    wrenloft::testing::keepPicture(image, dark ? "selection-dark" : "selection-light");
    const QColor paper = image.pixelColor(image.width() - 2, image.height() - 2);
    // The selection's top left corner is the first pixel off the paper; its top row and the rows
    // below that still show the highlight give its extent.
    QPoint corner(-1, -1);
    for (int y = 0; y < image.height() && corner.x() < 0; ++y) {
      for (int x = 0; x < image.width() && corner.x() < 0; ++x) {
        if (image.pixelColor(x, y) != paper) corner = {x, y};
      }
    }
    ASSERT_GE(corner.x(), 0) << "the selection is drawn";
    const QColor highlight = image.pixelColor(corner);
    int right = corner.x(), bottom = corner.y();
    while (right + 1 < image.width() && image.pixelColor(right + 1, corner.y()) == highlight) ++right;
    const auto rowHasHighlight = [&](int y) {
      for (int x = corner.x(); x <= right; ++x) {
        if (image.pixelColor(x, y) == highlight) return true;
      }
      return false;
    };
    while (bottom + 1 < image.height() && rowHasHighlight(bottom + 1)) ++bottom;
    const QRect selected(corner, QPoint(right, bottom));
    ASSERT_GT(selected.width(), 20);
    ASSERT_GT(selected.height(), 8);
    EXPECT_GE(wrenloft::testing::strongestContrast(image, selected, highlight), 4.5) << (dark ? "dark" : "light");
  }
}

struct PaintRecorder : QObject {
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// What a typed key repaints: only its paragraph while the paragraph keeps its height; once it
// wraps to another line what follows is moved on screen rather than repainted, and a line break
// that splits it repaints the rest of the screen below; either way the view then looks as the
// same text painted afresh does.
TEST(TextViewTest, TypedKeysRepaintTheirParagraphAndWhatTheyMove) {
  struct Case {
    const char* name;
    QString keys;  // "\r": Return
    bool reachesTheBottom;
  };
  const std::vector<Case> cases = {
      {"a letter", "x", false},
      {"letters that wrap the paragraph", QString(60, QChar('w')), false},
      {"a line break", "\r", true},
  };
  for (const Case& c : cases) {
    Editor e;
    e.view->setString(u"first paragraph\nthe second one, where the keys go\nthird\nfourth\nfifth");
    e.view->setSelectedRange({20, 0});
    QApplication::processEvents();
    PaintRecorder recorder;
    e.view->installEventFilter(&recorder);
    for (QChar k : c.keys) {
      if (k == '\r') {
        e.key(Qt::Key_Return, Qt::NoModifier, "\r");
      } else {
        e.key(Qt::Key_A, Qt::NoModifier, QString(k));
      }
    }
    QApplication::processEvents();
    e.view->removeEventFilter(&recorder);
    const Rect second = e.view->firstRectForCharacterRange({17, 0});
    const Rect fifth = e.view->firstRectForCharacterRange({e.view->textStorage().length() - 1, 0});
    EXPECT_TRUE(recorder.painted.contains(QPoint(static_cast<int>(second.x() + 2), static_cast<int>(second.midY()))))
        << c.name;
    EXPECT_EQ(recorder.painted.contains(QPoint(static_cast<int>(fifth.x() + 2), static_cast<int>(fifth.midY()))),
              c.reachesTheBottom)
        << c.name;
    // The window's pixels as the paints left them, against the view painted whole.
    EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, e.view->width()), 0) << c.name;
  }
}

// A repainted region that is a paragraph plus strips beside the text (where an overlaid
// scroller repaints) draws the text for the paragraph and whatever the strips meet, and the
// window then looks as the view painted whole.
TEST(TextViewTest, RegionsBesideTheTextLookAsTheWholeViewPainted) {
  Editor e;
  e.view->setTextContainerInset({30, 10});
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"Paragraph with an italic word and enough words to wrap at the right edge.\n";
  text += std::u16string(300, u'\u2588');  // one word longer than a line: its lines fill the column
  e.view->setString(text);
  for (int64_t at = 0; at < e.view->textStorage().length(); at += 76) {
    e.view->textStorage().addAttribute({at + 15, 6}, attr::kFont, FontDescriptor{"DejaVu Sans", 14, 400, true});
  }
  e.view->setSelectedRange({60, 100});  // over a line break: its band reaches past the line's end
  e.scroll.clipView().scrollToPoint({0, 400});
  QApplication::processEvents();
  const Point origin = e.view->textContainerOrigin();
  const int columnLeft = static_cast<int>(origin.x);
  const int columnRight = static_cast<int>(origin.x + e.view->textContainer().size().width);
  const int w = e.view->width();
  const int h = e.view->height();
  const QRect paragraph(columnLeft, 60, columnRight - columnLeft, 40);
  // The window shows the scroller over the view's right edge; the view's own grab does not.
  const int besideScroller = columnRight + 12;
  ASSERT_LT(besideScroller, w - 14);
  struct Case {
    const char* name;
    QRegion region;
  };
  const std::vector<Case> cases = {
      {"a paragraph and the right margin", QRegion(paragraph) + QRect(columnRight + 10, 0, w - columnRight - 10, h)},
      {"a strip over the column's right edge", QRegion(columnRight - 6, 0, w - columnRight + 6, h)},
      {"a strip within the glyph overhang", QRegion(columnRight + 2, 0, 4, h)},
      {"the left margin and a paragraph", QRegion(paragraph) + QRect(0, 0, columnLeft - 2, h)},
      {"a strip over the column's left edge", QRegion(columnLeft - 3, 0, 12, h)},
  };
  for (const Case& c : cases) {
    e.view->repaint();
    e.view->repaint(c.region);
    EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, besideScroller), 0) << c.name;
  }
}

// A paragraph laid out with another height than it kept moves what follows it on screen by the
// difference, and only the paragraph and the strip it uncovers are painted; where moved pixels
// would not be what a paint draws there, the rest of the screen is repainted. Either way the
// window looks as the view painted whole.
TEST(TextViewTest, WhatFollowsAResizedParagraphMovesAndLooksAsTheWholeViewPainted) {
  const FontDescriptor heading{"DejaVu Sans", 26, 700};
  // "the second one" is the paragraph that changes; twenty more follow it, beyond the screen.
  std::u16string text = u"first paragraph\nthe second one, where the keys go\n";
  for (int i = 0; i < 20; ++i) text += u"A later paragraph with an italic word in it.\n";
  const Range16 second{16, 34};
  struct Case {
    const char* name;
    std::function<void(Editor&)> before;  // set up, painted before the change
    std::function<void(Editor&)> change;  // each step its own turn, as typed keys are
    bool moves;
  };
  const auto keys = [](QString keys) {
    return [keys](Editor& e) {
      for (QChar k : keys) {
        if (k == '\b') {
          e.key(Qt::Key_Backspace);
        } else {
          e.key(Qt::Key_A, Qt::NoModifier, QString(k));
        }
      }
    };
  };
  // A style change as a style pass makes it after a key, and the key's layout of the screen.
  const auto restyle = [second](FontDescriptor font) {
    return [second, font](Editor& e) {
      e.view->textStorage().addAttribute(second, attr::kFont, font);
      const Point o = e.view->textContainerOrigin();
      e.view->layoutManager().ensureLayout(e.view->visibleDocumentRect().translated(-o.x, -o.y));
    };
  };
  const auto caretIn = [](int64_t at) { return [at](Editor& e) { e.view->setSelectedRange({at, 0}); }; };
  // Every italic word below the paragraph in `colour`, with a temporary font, all taken away first.
  const auto relayFeedback = [](Editor& e, Color colour) {
    LayoutManager& layout = e.view->layoutManager();
    const Range16 all{0, e.view->textStorage().length()};
    layout.rewriteTemporaryAttributes(all, [&] {
      layout.removeTemporaryAttributes({attr::kForegroundColor, attr::kFont}, all);
      for (int64_t at = 50; at < all.length; at += 45) {
        layout.addTemporaryAttributes(Attributes{{attr::kForegroundColor, colour},
                                                 {attr::kFont, FontDescriptor{"DejaVu Sans", 14, 700}}},
                                      {at + 26, 6});
      }
      layout.invalidateDisplay(all);
    });
  };
  const auto feedbackAndCaretIn = [&](int64_t at) {
    return [&, at](Editor& e) {
      relayFeedback(e, Color::rgb(0.1, 0.2, 0.8));
      caretIn(at)(e);
    };
  };
  const std::vector<Case> cases = {
      {"letters that wrap the paragraph", caretIn(20), keys(QString(60, QChar('w'))), true},
      {"deletions that take the wrapped line back",
       [&](Editor& e) {
         caretIn(20)(e);
         keys(QString(60, QChar('w')))(e);
       },
       keys(QString(60, QChar('\b'))), true},
      {"letters at the paragraph's start that wrap it", caretIn(second.location), keys(QString(60, QChar('w'))),
       true},
      {"a paragraph made a heading", caretIn(20), restyle(heading), true},
      {"a heading made a paragraph again",
       [&](Editor& e) {
         caretIn(20)(e);
         e.view->textStorage().addAttribute(second, attr::kFont, heading);
       },
       restyle(FontDescriptor{"DejaVu Sans", 14}), true},
      {"a selection below the paragraph",
       [](Editor& e) { e.view->setSelectedRange({100, 120}); }, restyle(heading), true},
      {"a colour change below still to be painted", caretIn(20),
       [&](Editor& e) {
         e.view->textStorage().addAttribute({120, 60}, attr::kForegroundColor, Color::rgb(0.8, 0.1, 0.1));
         restyle(heading)(e);
       },
       true},
      // The feedback over the screen laid again after a key, as it was, then the style pass's
      // restyle; and once with a colour that changes on every line below.
      {"feedback laid again over the screen as it was", feedbackAndCaretIn(20),
       [&](Editor& e) {
         relayFeedback(e, Color::rgb(0.1, 0.2, 0.8));
         restyle(heading)(e);
       },
       true},
      {"feedback laid again in another colour below", feedbackAndCaretIn(20),
       [&](Editor& e) {
         relayFeedback(e, Color::rgb(0.1, 0.6, 0.2));
         restyle(heading)(e);
       },
       false},
      // A style pass takes the feedback away where the stored colours now draw the same.
      {"feedback taken away over stored colours that match",
       [&](Editor& e) {
         for (int64_t at = 50; at < e.view->textStorage().length(); at += 45) {
           e.view->textStorage().addAttribute({at + 26, 6}, attr::kForegroundColor, Color::rgb(0.1, 0.2, 0.8));
         }
         feedbackAndCaretIn(20)(e);
       },
       [&](Editor& e) {
         LayoutManager& layout = e.view->layoutManager();
         const Range16 all{0, e.view->textStorage().length()};
         layout.rewriteTemporaryAttributes(
             all, [&] { layout.removeTemporaryAttributes({attr::kForegroundColor, attr::kFont}, all); });
         restyle(heading)(e);
       },
       true},
      {"the paragraph's top scrolled off the screen",
       [](Editor& e) {
         e.view->layoutManager().ensureLayoutForContainer();
         e.scroll.clipView().scrollToPoint({0, 30});
       },
       restyle(heading), true},
      {"a paragraph above the screen laid out since the last paint",
       [](Editor& e) {
         e.view->setSelectedRange({120, 0});
         e.scroll.clipView().scrollToPoint({0, 30});
       },
       [&](Editor& e) {
         (void)e.view->layoutManager().caretRectForIndex(0);
         restyle(heading)(e);
       },
       false},
      {"the text under an overlaid scroller", [](Editor& e) { e.view->setTextContainerInset({0, 0}); },
       restyle(heading), false},
      {"a child widget over the text",
       [](Editor& e) {
         auto* child = new QWidget(e.view);
         child->setAutoFillBackground(true);
         child->setGeometry(60, 150, 120, 40);
         child->show();
       },
       restyle(heading), false},
      {"line spacing of a fraction of a pixel",
       [&](Editor& e) {
         ParagraphStyle spaced;
         spaced.lineSpacing = 0.5;
         e.view->textStorage().addAttribute({0, e.view->textStorage().length()}, attr::kParagraphStyle, spaced);
         caretIn(20)(e);
       },
       keys(QString(60, QChar('w'))), false},
  };
  for (const Case& c : cases) {
    Editor e;
    e.view->setString(text);
    for (int64_t at = 50; at < e.view->textStorage().length(); at += 45) {
      e.view->textStorage().addAttribute({at + 26, 6}, attr::kFont, FontDescriptor{"DejaVu Sans", 14, 400, true});
    }
    e.view->setTextContainerInset({30, 10});
    c.before(e);
    e.view->repaint();
    // A repaint asked for during a paint arrives as an event of its own: let it arrive.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const double heightBefore = e.view->documentFrameSize().height;
    PaintRecorder recorder;
    e.view->installEventFilter(&recorder);
    c.change(e);
    QApplication::processEvents();
    e.view->removeEventFilter(&recorder);
    EXPECT_NE(e.view->documentFrameSize().height, heightBefore) << c.name << ": the text's height changed";
    // Halfway down the screen, far below the paragraph and above any uncovered strip.
    const QPoint middle(static_cast<int>(e.view->textContainerOrigin().x) + 4, e.view->height() / 2);
    EXPECT_EQ(recorder.painted.contains(middle), !c.moves) << c.name;
    // The window shows the scroller over the view's right edge; the view's own grab does not.
    const int besideScroller = e.view->width() - e.scroll.verticalScroller()->width();
    EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, besideScroller), 0) << c.name;
  }
}

// Bold, then italic, over a word of the last paragraph, each as the editor makes it: the markers
// go in around the selected word, then a style pass gives the word its font and the markers
// their colour. Every line whose layout that changed is painted again.
TEST(TextViewTest, FormattingTheLastParagraphRepaintsEveryLineItChanged) {
  struct Case {
    const char* name;
    int paragraphs;  // before the last one
    bool scrolledToEnd;
  };
  const std::vector<Case> cases = {
      {"a short text, its end on screen", 3, false},
      {"a long text scrolled to its end", 30, true},
  };
  int rewrapped = 0;
  int scrolled = 0;
  // Letters before the last word move it along its line, so that the markers push it onto a new
  // line in some of the runs.
  for (int shift = 0; shift < 48; shift += 3) {
    for (const Case& c : cases) {
      Editor e;
      std::u16string text;
      for (int i = 0; i < c.paragraphs; ++i)
        text += u"An earlier paragraph with enough words in it to wrap onto a line of its own.\n";
      text += u"The last paragraph of the draft ends with the word that goes " +
              std::u16string(static_cast<size_t>(shift), u'x') + u" bold";
      e.view->setString(text);
      e.view->setTextContainerInset({30, 10});
      QApplication::processEvents();
      if (c.scrolledToEnd) {
        e.view->scrollRangeToVisible({e.view->textStorage().length(), 0});
      }
      e.view->repaint();
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      const auto format = [&](std::u16string_view open, FontDescriptor font) {
        TextStorage& storage = e.view->textStorage();
        const Range16 word =
            e.view->selectedRange().length > 0 ? e.view->selectedRange() : Range16{storage.length() - 4, 4};
        const std::u16string inner = storage.string().substr(word.location, word.length);
        const std::u16string replacement = std::u16string(open) + inner + std::u16string(open);
        ASSERT_TRUE(e.view->shouldChangeText(word, replacement));
        storage.replaceCharacters(word, replacement, e.view->typingAttributes());
        e.view->didChangeText();
        const auto o = static_cast<int64_t>(open.size());
        e.view->setSelectedRange({word.location + o, word.length});
        // The editor keeps the selection in sight, before anything is painted.
        e.view->scrollRangeToVisible(e.view->selectedRange());
        QApplication::processEvents();
        // The style pass over the paragraph, a turn later.
        storage.beginEditing();
        storage.addAttribute({word.location + o, word.length}, attr::kFont, font);
        storage.addAttribute({word.location, o}, attr::kForegroundColor, Color::rgb(0.6, 0.6, 0.6));
        storage.addAttribute({word.location + o + word.length, o}, attr::kForegroundColor, Color::rgb(0.6, 0.6, 0.6));
        storage.endEditing();
        const Point origin = e.view->textContainerOrigin();
        e.view->layoutManager().ensureLayout(e.view->visibleDocumentRect().translated(-origin.x, -origin.y));
        QApplication::processEvents();
      };
      const double heightBefore = e.view->documentFrameSize().height;
      const double topBefore = e.scroll.clipView().bounds().minY();
      format(u"**", FontDescriptor{"DejaVu Sans", 14, 700});
      EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, e.view->width() - 16), 0) << c.name << ", bold, " << shift;
      format(u"*", FontDescriptor{"DejaVu Sans", 14, 700, true});
      EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, e.view->width() - 16), 0)
          << c.name << ", bold and italic, " << shift;
      // A word pushed onto a new line at the end of the text scrolls the view to keep it in sight.
      rewrapped += e.view->documentFrameSize().height > heightBefore + 10;
      scrolled += e.scroll.clipView().bounds().minY() != topBefore;
    }
  }
  EXPECT_GT(rewrapped, 0) << "no run pushed the word onto a new line";
  EXPECT_GT(scrolled, 0) << "no run scrolled";
}

TEST(TextViewTest, TypedWordIsOneUndoStep) {
  Editor e;
  e.type("abc");
  EXPECT_EQ(e.text(), u"abc");
  EXPECT_EQ(e.view->selectedRange(), (Range16{3, 0}));
  EXPECT_EQ(e.undo.undoCount(), 1u);
  e.view->undo();
  EXPECT_EQ(e.text(), u"");
  e.view->redo();
  EXPECT_EQ(e.text(), u"abc");
}

TEST(TextViewTest, UndoAndRedoLeaveTheTextHandedOutBeforeThemAsItWas) {
  Editor e;
  e.type("one two");
  std::vector<std::pair<SharedText, std::u16string>> handedOut;
  const auto handOut = [&] { handedOut.emplace_back(e.view->textStorage().sharedString(), e.text()); };
  handOut();
  e.view->undo();
  EXPECT_EQ(e.text(), u"one ");
  handOut();
  e.view->undo();
  handOut();
  e.view->redo();
  e.view->redo();
  EXPECT_EQ(e.text(), u"one two");
  handOut();
  e.view->setSelectedRange({7, 0});
  e.type("!");
  EXPECT_EQ(e.text(), u"one two!");
  for (const auto& [shared, text] : handedOut) EXPECT_EQ(shared, text);
}

TEST(TextViewTest, AltWithALetterIsLeftToTheMenusAndNeverTyped) {
  Editor e;
  e.type("ab");
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool typed;
  };
  for (const Case c : {Case{Qt::AltModifier, false}, Case{Qt::AltModifier | Qt::ShiftModifier, false},
                       Case{Qt::GroupSwitchModifier, true}, Case{Qt::ShiftModifier, true}}) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, c.modifiers, QStringLiteral("f"));
    QApplication::sendEvent(e.view, &override);
    EXPECT_EQ(override.isAccepted(), c.typed) << "a key the view types is kept from the menus: " << c.modifiers.toInt();
    const std::u16string before = e.text();
    e.key(Qt::Key_F, c.modifiers, QStringLiteral("f"));
    EXPECT_EQ(e.text(), c.typed ? before + u"f" : before) << c.modifiers.toInt();
  }
}

TEST(TextViewTest, TypingIsUndoneWordByWordAndBackspacesCoalesce) {
  Editor e;
  e.type("one two");
  e.key(Qt::Key_Backspace);
  e.key(Qt::Key_Backspace);
  EXPECT_EQ(e.text(), u"one t");
  e.view->undo();  // the two deletions
  EXPECT_EQ(e.text(), u"one two");
  e.view->undo();  // "two"
  EXPECT_EQ(e.text(), u"one ");
  e.view->undo();  // "one "
  EXPECT_EQ(e.text(), u"");
}

TEST(TextViewTest, SelectionAndPasteThroughKeys) {
  Editor e;
  e.type("abc");
  e.key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(e.view->selectedRange(), (Range16{2, 1}));
  QGuiApplication::clipboard()->setText("XY");
  e.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.text(), u"abXY");
  EXPECT_EQ(e.view->selectedRange(), (Range16{4, 0}));
  e.view->undo();
  EXPECT_EQ(e.text(), u"abc");
  EXPECT_EQ(e.view->selectedRange(), (Range16{2, 1}));  // the replaced text comes back selected
  e.view->undo();
  EXPECT_EQ(e.text(), u"");
}

TEST(TextViewTest, PasteInsertsPlainTextAndCopyTakesTheSelection) {
  Editor e;
  e.view->setString(u"line one\r\nline two");
  e.view->setSelectedRange({5, 5});
  e.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("one\r\n"));
  e.view->setSelectedRange({0, 0});
  e.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.text(), u"one\r\nline one\r\nline two");
}

struct RecordingDelegate : TextViewDelegate {
  std::vector<std::string> events;
  bool refuse = false;
  bool handleNewline = false;
  bool textViewShouldChangeText(TextView&, Range16 r, const std::optional<std::u16string>& s) override {
    events.push_back("should " + std::to_string(r.location) + "," + std::to_string(r.length) + " " +
                     (s ? QString::fromStdU16String(*s).toStdString() : "<attrs>"));
    return !refuse;
  }
  void textViewDidChangeText(TextView&) override { events.push_back("didChange"); }
  void textViewDidChangeSelection(TextView& v, Range16) override {
    events.push_back("selection " + std::to_string(v.selectedRange().location));
  }
  bool textViewDoCommand(TextView&, TextViewCommand c) override {
    events.push_back("command " + std::string(toRaw(c)));
    return handleNewline && c == TextViewCommand::insertNewline;
  }
};

TEST(TextViewTest, DelegateHearsChangesSelectionsAndCommands) {
  Editor e;
  RecordingDelegate d;
  e.view->setDelegate(&d);
  e.type("a");
  EXPECT_EQ(d.events, (std::vector<std::string>{"should 0,0 a", "selection 1", "didChange"}));

  d.events.clear();
  d.handleNewline = true;
  e.key(Qt::Key_Return);
  EXPECT_EQ(e.text(), u"a");
  EXPECT_EQ(d.events, (std::vector<std::string>{"command insertNewline"}));

  d.events.clear();
  d.refuse = true;
  e.type("b");
  EXPECT_EQ(e.text(), u"a");
  e.view->setSelectedRange({0, 0});  // programmatic selection is announced like the user's
  EXPECT_EQ(d.events.back(), "selection 0");
  e.view->setDelegate(nullptr);
}

TEST(TextViewTest, MouseClicksPlaceTheCaretAndDoubleClickSelectsAWord) {
  Editor e;
  e.view->setString(u"alpha beta gamma");
  Rect beta = e.view->firstRectForCharacterRange({7, 1});
  QPointF at(beta.x() + 1, beta.y() + beta.height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e.view, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(e.view, &release);
  EXPECT_EQ(e.view->selectedRange(), (Range16{7, 0}));
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(e.view, &twice);
  EXPECT_EQ(e.view->selectedRange(), (Range16{6, 4}));
}

TEST(TextViewTest, KeyboardMovesByWordLineAndDocument) {
  Editor e;
  e.view->setString(u"one two\nthree");
  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    Range16 expected;
  };
  const std::vector<Step> steps = {
      {Qt::Key_Right, Qt::ControlModifier, {0, 3}},
      {Qt::Key_End, Qt::NoModifier, {7, 0}},
      {Qt::Key_Right, Qt::NoModifier, {8, 0}},
      {Qt::Key_End, Qt::ControlModifier, {13, 0}},
      {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {8, 5}},
      {Qt::Key_Home, Qt::ControlModifier, {0, 0}},
  };
  e.view->setSelectedRange({0, 0});
  bool first = true;
  for (const Step& s : steps) {
    e.key(s.key, s.mods);
    Range16 got = e.view->selectedRange();
    if (first) {
      EXPECT_EQ(got, (Range16{3, 0}));
      first = false;
      continue;
    }
    EXPECT_EQ(got, s.expected) << s.key;
  }
}

TEST(TextViewTest, LineAndParagraphEndsStopBeforeEveryKindOfBreak) {
  struct Case {
    const char* name;
    std::u16string lineBreak;
  };
  const std::vector<Case> cases = {
      {"LF", u"\n"}, {"CR", u"\r"}, {"CRLF", u"\r\n"}, {"U+2029", u"\u2029"}, {"U+0085", u"\u0085"},
  };
  for (const Case& c : cases) {
    Editor e;
    const std::u16string text = u"one" + c.lineBreak + u"two";
    e.view->setString(text);
    e.view->setSelectedRange({0, 0});
    e.key(Qt::Key_End);
    EXPECT_EQ(e.view->selectedRange(), (Range16{3, 0})) << c.name;
    e.view->setSelectedRange({0, 0});
    e.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(e.view->selectedRange(), (Range16{3, 0})) << c.name;
    e.key(Qt::Key_Down, Qt::ControlModifier);  // already at the end: on to the next paragraph's end
    EXPECT_EQ(e.view->selectedRange(), (Range16{static_cast<int64_t>(text.size()), 0})) << c.name;
    e.key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e.view->selectedRange(), (Range16{3 + static_cast<int64_t>(c.lineBreak.size()), 3})) << c.name;
  }
}

TEST(TextViewTest, DeleteKeysTakeTheSelectionFirstElseAGraphemeOrAWordFromTheCaret) {
  struct Case {
    const char* name;
    Range16 selection;
    int key;
    Qt::KeyboardModifiers mods;
    std::u16string text;
    int64_t caret;
  };
  const std::u16string start = u"one tw\U0001F600 three";
  const std::vector<Case> cases = {
      {"backspace over a surrogate pair", {8, 0}, Qt::Key_Backspace, Qt::NoModifier, u"one tw three", 6},
      {"delete over a surrogate pair", {6, 0}, Qt::Key_Delete, Qt::NoModifier, u"one tw three", 6},
      {"word backward", {3, 0}, Qt::Key_Backspace, Qt::ControlModifier, u" tw\U0001F600 three", 0},
      {"word forward", {9, 0}, Qt::Key_Delete, Qt::ControlModifier, u"one tw\U0001F600 ", 9},
      {"backspace with a selection", {2, 4}, Qt::Key_Backspace, Qt::NoModifier, u"on\U0001F600 three", 2},
      {"delete with a selection", {2, 4}, Qt::Key_Delete, Qt::NoModifier, u"on\U0001F600 three", 2},
      {"word backward with a selection", {2, 4}, Qt::Key_Backspace, Qt::ControlModifier, u"on\U0001F600 three", 2},
      {"word forward with a selection", {2, 4}, Qt::Key_Delete, Qt::ControlModifier, u"on\U0001F600 three", 2},
      {"backspace at the start", {0, 0}, Qt::Key_Backspace, Qt::NoModifier, start, 0},
      {"delete at the end", {14, 0}, Qt::Key_Delete, Qt::NoModifier, start, 14},
  };
  for (const Case& c : cases) {
    Editor e;
    e.view->setString(start);
    e.view->setSelectedRange(c.selection);
    e.key(c.key, c.mods);
    EXPECT_EQ(e.text(), c.text) << c.name;
    EXPECT_EQ(e.view->selectedRange(), (Range16{c.caret, 0})) << c.name;
  }
}

TEST(TextViewTest, ScrollViewFollowsTheCaretAndKeepsItsScrollerInStep) {
  Editor e;
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"A line of prose that is long enough.\n";
  e.view->setString(text);
  e.view->setSelectedRange({static_cast<int64_t>(text.size()), 0});
  e.view->scrollRangeToVisible(e.view->selectedRange());
  ClipView& clip = e.scroll.clipView();
  double maxY = clip.documentSize().height - clip.bounds().height();
  EXPECT_GT(maxY, 0);
  EXPECT_NEAR(clip.bounds().y(), maxY, 1.0);
  EXPECT_EQ(e.scroll.verticalScroller()->value(), static_cast<int>(std::lround(clip.bounds().y())));

  int notified = 0;
  int id = clip.addBoundsObserver([&](const ClipView&) { ++notified; });
  clip.setBoundsOrigin({0, 100.25});
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(e.scroll.verticalScroller()->value(), 100);
  EXPECT_EQ(clip.constrainBoundsRect(Rect{0, -50, 10, 10}).y(), 0);
  EXPECT_EQ(clip.constrainBoundsRect(Rect(0, 1e12, clip.bounds().width(), clip.bounds().height())).y(), maxY);
  clip.removeBoundsObserver(id);
}

// A scroll view hands the keyboard to a document that takes it, wherever the focus reaches the
// scroll view; a document that takes no keys leaves the scroll view its own focus.
TEST(TextViewTest, ScrollViewGivesTheKeysToADocumentThatTakesThem) {
  Editor e;
  e.scroll.setFocus();
  EXPECT_EQ(e.scroll.window()->focusWidget(), e.view);

  struct Picture final : DocumentView {
    QWidget widget;
    QWidget* documentWidget() override { return &widget; }
    Size documentFrameSize() const override { return {100, 100}; }
    void viewportSizeChanged(Size) override {}
  };
  ScrollView scroll;
  Picture picture;
  scroll.setDocumentView(&picture);
  EXPECT_EQ(scroll.focusProxy(), nullptr);
  scroll.setDocumentView(nullptr);
  picture.widget.setParent(nullptr);
}

// A scroll of less than a screen by whole pixels moves what was drawn and paints only the rows
// it brings into view; any other scroll paints the screen. Either way the window then looks as
// the view painted whole.
TEST(TextViewTest, AShortScrollPaintsOnlyWhatComesIntoView) {
  struct Case {
    const char* name;
    std::function<void(Editor&)> scroll;  // from the caret's line at the bottom edge
    bool paintsTheMiddle;
    bool laidOutAbove = true;  // else what comes into view above still has estimated heights
    double startBetweenPixels = 0;  // the fraction of a pixel the view is scrolled by first
  };
  const auto by = [](double dy) {
    return [dy](Editor& e) {
      ClipView& clip = e.scroll.clipView();
      clip.scrollToPoint({clip.bounds().x(), clip.bounds().y() + dy});
    };
  };
  const std::vector<Case> cases = {
      {"letters that wrap the caret's line below the edge", [](Editor& e) { e.type(QString(70, QChar('w'))); },
       false},
      {"a line break on the bottom line", [](Editor& e) { e.key(Qt::Key_Return, Qt::NoModifier, "\r"); }, false},
      {"a wheel notch down", by(48), false},
      {"a wheel notch up", by(-48), false},
      {"a notch up from between two pixels", by(-48), false, true, 0.375},
      {"up into paragraphs with estimated heights", by(-48), true, false},
      {"up by a fraction of a pixel", by(-40.5), true},
      {"down by more than a screen", by(400), true},
      {"up with the text's colours changed first",
       [&](Editor& e) {
         e.view->textStorage().addAttribute({0, e.view->textStorage().length()}, attr::kForegroundColor,
                                            Color::rgb(0.7, 0.1, 0.1));
         by(-48)(e);
       },
       true},
  };
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"Paragraph " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" of prose.\n";
  for (const Case& c : cases) {
    Editor e;
    e.view->setString(text);
    // Margins beside the column, as the window leaves them: Qt moves no pixels under the scroller.
    e.view->setTextContainerInset({30, 10});
    // Estimates a little off the real heights, as they are.
    e.view->layoutManager().setEstimationParameters(16, 0, 0);
    if (c.laidOutAbove) e.view->layoutManager().ensureLayoutForContainer();
    // The caret at the end of a paragraph far below, scrolled to the bottom edge.
    const auto caret = static_cast<int64_t>(text.find(u'\n', text.size() / 2));
    e.view->setSelectedRange({caret, 0});
    e.view->scrollRangeToVisible({caret, 0});
    by(c.startBetweenPixels)(e);
    e.view->repaint();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const double top = e.scroll.clipView().bounds().y();
    PaintRecorder recorder;
    e.view->installEventFilter(&recorder);
    c.scroll(e);
    QApplication::processEvents();
    e.view->removeEventFilter(&recorder);
    ASSERT_NE(e.scroll.clipView().bounds().y(), top) << c.name << ": it scrolled";
    const QPoint middle(static_cast<int>(e.view->textContainerOrigin().x) + 4, e.view->height() / 2);
    EXPECT_EQ(recorder.painted.contains(middle), c.paintsTheMiddle) << c.name;
    const int besideScroller = e.view->width() - e.scroll.verticalScroller()->width();
    EXPECT_EQ(pixelsDifferingFromTheWholePaint(*e.view, besideScroller), 0) << c.name;
  }
}

// The scroller is painted again when its handle moves or reaches an end, never for a scroll
// that leaves it where it was; its pixels are then always those of a fresh paint.
TEST(TextViewTest, TheScrollerIsPaintedAgainOnlyWhenWhatItShowsChanges) {
  struct Case {
    const char* name;
    std::function<void(Editor&)> change;
    bool paints;
  };
  const auto by = [](double dy) {
    return [dy](Editor& e) {
      ClipView& clip = e.scroll.clipView();
      clip.scrollToPoint({clip.bounds().x(), clip.bounds().y() + dy});
    };
  };
  const std::vector<Case> cases = {
      {"a line down", by(17), false},
      {"a line up", by(-17), false},
      {"a line more at the end of the text",
       [](Editor& e) {
         const int64_t end = e.view->textStorage().length();
         e.view->textStorage().replaceCharacters({end, 0}, u"One more line.\n");
       },
       false},
      {"a screen down", by(300), true},
      {"to the top", by(-1e9), true},
      {"to the end", by(1e9), true},
  };
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"A line of prose.\n";
  for (const Case& c : cases) {
    Editor e;
    e.view->setString(text);
    // The text column ends left of the scroller, as in the window: a paint of the text beneath it
    // would paint it too.
    e.view->setTextContainerInset({30, 10});
    by(e.scroll.clipView().documentSize().height / 2)(e);  // away from both ends
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QScrollBar* scroller = e.scroll.verticalScroller();
    ASSERT_TRUE(scroller->isVisible());
    PaintRecorder recorder;
    scroller->installEventFilter(&recorder);
    c.change(e);
    QApplication::processEvents();
    scroller->removeEventFilter(&recorder);
    EXPECT_EQ(!recorder.painted.isEmpty(), c.paints) << c.name;
    const QPoint at = scroller->mapTo(scroller->window(), QPoint(0, 0));
    const QImage shown = scroller->window()
                             ->screen()
                             ->grabWindow(scroller->window()->winId(), at.x(), at.y(), scroller->width(), scroller->height())
                             .toImage();
    EXPECT_EQ(shown, scroller->grab().toImage().convertToFormat(shown.format())) << c.name;
  }
}

TEST(TextViewTest, ScrollingToARangeKeepsItVisibleOnceEstimatedHeightsAreReplaced) {
  Editor e;
  std::u16string text;
  for (int i = 0; i < 400; ++i) text += u"A line of prose that is long enough.\n";
  e.view->setString(text);
  // Estimates of half the real line height: laying out what comes into view pushes the target down.
  e.view->layoutManager().setEstimationParameters(8, 0, 0);
  for (int64_t target : {static_cast<int64_t>(text.size() / 2), static_cast<int64_t>(text.size() / 4) + 3}) {
    e.view->setSelectedRange({target, 0});
    e.view->scrollRangeToVisible(e.view->selectedRange());
    QApplication::processEvents();  // paints, laying out everything in view
    const Rect caret = e.view->layoutManager().caretRectForIndex(target).translated(
        e.view->textContainerOrigin().x, e.view->textContainerOrigin().y);
    const Rect bounds = e.scroll.clipView().bounds();
    EXPECT_GE(caret.minY(), bounds.minY()) << target;
    EXPECT_LE(caret.maxY(), bounds.maxY()) << target;
  }
}

TEST(TextViewTest, InputMethodPreeditIsDrawnButNeverStoredUntilCommitted) {
  Editor e;
  e.view->setString(u"first\nsecond ");
  e.view->setSelectedRange({13, 0});
  QInputMethodEvent preedit(QStringLiteral("ka"), {});
  QApplication::sendEvent(e.view, &preedit);
  EXPECT_EQ(e.text(), u"first\nsecond ");
  EXPECT_EQ(e.view->layoutManager().preedit(), u"ka");
  EXPECT_EQ(e.view->layoutManager().preeditOffset(), 13);
  // Queries are relative to the caret's paragraph, as input methods expect.
  EXPECT_EQ(static_cast<QWidget*>(e.view)->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second "));
  EXPECT_EQ(static_cast<QWidget*>(e.view)->inputMethodQuery(Qt::ImCursorPosition).toInt(), 7);

  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QStringLiteral("\u304B"));
  QApplication::sendEvent(e.view, &commit);
  e.queue.runUntilIdle();
  EXPECT_EQ(e.text(), u"first\nsecond \u304B");
  EXPECT_TRUE(e.view->layoutManager().preedit().empty());
  EXPECT_EQ(e.view->selectedRange(), (Range16{14, 0}));
  e.view->undo();
  EXPECT_EQ(e.text(), u"first\nsecond ");
}

TEST(TextViewTest, OffsetsAreUtf16UnitsAcrossSurrogatesAndCrLf) {
  Editor e;
  e.view->setString(u"a\U0001F600b\r\nc");
  e.view->setSelectedRange({1, 0});
  e.key(Qt::Key_Right);
  EXPECT_EQ(e.view->selectedRange(), (Range16{3, 0}));  // over the surrogate pair at once
  e.key(Qt::Key_Right);
  e.key(Qt::Key_Right);
  EXPECT_EQ(e.view->selectedRange(), (Range16{6, 0}));  // CRLF is one step
  e.key(Qt::Key_Backspace);
  EXPECT_EQ(e.text(), u"a\U0001F600bc");
  LayoutManager& lm = e.view->layoutManager();
  EXPECT_LT(lm.caretRectForIndex(1).x(), lm.caretRectForIndex(3).x());
}

}  // namespace
}  // namespace wrenloft::platform
