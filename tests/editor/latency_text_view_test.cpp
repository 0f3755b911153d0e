/*
 * Drives the editor's text view with key events, clipboard data and context menus, and checks the
 * text, attributes, marks and callbacks that result. Typing pauses pass on the harness's manual
 * clock, while the clipboard and the painting are the toolkit's own. Tests of spelling marks are
 * skipped when no dictionary is available. Typing substitutions, smart insertion and smart
 * deletion are first checked as plain functions from tables and then through an editor whose store
 * setting turns them on, with the queue drained before the key so that the setting has arrived.
 */
#include "editor/latency_text_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <QImage>
#include <QScreen>
#include <QPaintEvent>

#include "editor/editor_fonts.h"
#include "editor/latency_key_class.h"
#include "editor/spell_checker.h"
#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

TEST(LatencyTextViewTest, ATypedCharacterRunsTheHooksInOrder) {
  std::vector<std::string> events;
  EditorFixture e(u"", [&events](WrenloftTextEditor& value) {
    value.beginLatencyKey = [&events](std::u16string label, LatencyKeyClass keyClass) -> std::optional<int64_t> {
      events.push_back("beginKey " + std::string(label.begin(), label.end()) + " " + std::string(toRaw(keyClass)));
      // This number has to come back in endLatencyKey, which ties the end of a key to its
      // beginning.
      return 7;
    };
    value.markLatencyTextEngineState = [&events](bool, bool) { events.push_back("prepareTyping"); };
    value.markLatencyPrepareTyping = [&events](double, double) { events.push_back("markPrepare"); };
    value.beginLatencyInsert = [&events] { events.push_back("beginInsert"); };
    value.markLatencyTextDidChange = [&events] { events.push_back("textDidChange"); };
    value.endLatencyInsert = [&events] { events.push_back("endInsert"); };
    value.endLatencyKey = [&events](std::optional<int64_t> sequence) {
      events.push_back("endKey " + std::to_string(sequence.value_or(-1)));
    };
  });
  // The styling double writes into the same list, so its cancellation is ordered against the
  // callbacks. It is connected after setup, which leaves out cancellations made while the editor
  // was built.
  e.styling->events = &events;
  e.type(u'q');
  // Pending style work is cancelled before anything else, and the change notice arrives between
  // the start and the end of the insertion.
  EXPECT_EQ(events, (std::vector<std::string>{"cancelStyleWork", "beginKey q character", "prepareTyping",
                                              "markPrepare", "beginInsert", "textDidChange", "endInsert", "endKey 7"}));
}

TEST(LatencyTextViewTest, PasteInsertsOnlyTheCharactersAsOneStep) {
  EditorFixture e(u"a  b");
  // The caret stands between the two blanks, so the pasted words end up with one blank on either
  // side.
  e.view().setSelectedRange({2, 0});
  auto* mime = new QMimeData;
  mime->setHtml("<b>bold</b> <i>text</i>");
  mime->setText("bold text");
  // The clipboard takes ownership of the mime data, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(mime);
  e.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.view().string(), u"a bold text b");
  // The pasted "b" carries the typing attributes, which shows that the bold of the HTML did not
  // come along.
  EXPECT_EQ(e.view().textStorage().attributesAt(3), *e.view().typingAttributes());
  e.harness.queue.runUntilIdle();
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"a  b");
}

// Some applications copy HTML alone: the paste takes the text it shows, as one step, and never
// what a script or style sheet holds.
TEST(LatencyTextViewTest, AClipboardOfHtmlOnlyPastesTheTextItShows) {
  EditorFixture e(u"Start.\n");
  e.view().setSelectedRange({7, 0});
  auto* mime = new QMimeData;
  mime->setHtml(
      "<html><head><style>p { color: red }</style><script>alert('no')</script></head><body>"
      "<p>Fish &amp; chips &lt;3</p><p>One<br>two&nbsp;three</p><script>var x = 1;</script></body></html>");
  // The case holds only if the toolkit offers no plain text for this data; otherwise the ordinary
  // path would be tested.
  ASSERT_FALSE(mime->hasText());
  QGuiApplication::clipboard()->setMimeData(mime);
  e.key(Qt::Key_V, Qt::ControlModifier);
  // Paragraphs are parted by an empty line and <br> gives a single break. Entities are decoded,
  // and the no-break space stays U+00A0 instead of becoming a plain blank.
  EXPECT_EQ(e.view().string(), u"Start.\nFish & chips <3\n\nOne\ntwo\u00A0three");
  e.harness.queue.runUntilIdle();
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"Start.\n");
}

TEST(LatencyTextViewTest, FeedbackMenuItemsNeedAKindAndAVisibleSelection) {
  std::vector<std::tuple<WritingToolsFeedbackKind, Range16, std::u16string>> captured;
  EditorFixture e(u"One fine line.\n  \n", [&captured](WrenloftTextEditor& value) {
    value.captureWritingToolsFeedback = [&captured](WritingToolsFeedbackKind kind, Range16 range, std::u16string text) {
      captured.emplace_back(kind, range, std::move(text));
    };
  });
  e.view().setSelectedRange({4, 5});
  e.view().captureWritingToolsFeedbackMenuItem(u"falseAlarm");
  // A name that matches no kind is ignored, even with a good selection.
  e.view().captureWritingToolsFeedbackMenuItem(u"notAKind");
  e.view().setSelectedRange({14, 3});  // blanks and line breaks only
  e.view().captureWritingToolsFeedbackMenuItem(u"badFix");
  e.view().setSelectedRange({2, 0});
  e.view().captureWritingToolsFeedbackMenuItem(u"missedIssue");
  ASSERT_EQ(captured.size(), 1u);
  // One of the four calls reports. Range and text are passed on as selected, with the trailing
  // blank of "fine ".
  EXPECT_EQ(captured.front(), std::make_tuple(WritingToolsFeedbackKind::falseAlarm, Range16{4, 5}, std::u16string(u"fine ")));
}

TEST(LatencyTextViewTest, WhitespaceMarkersTellTrailingFromInterior) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<WhitespaceMarker> expected;
  };
  // The flag is true when only blanks or tabs stand between the marker and the line's end. In "a
  // \t\nb" both 1 and 2 are trailing, while a tab in front of x is not. A no-break space gets no
  // marker.
  const std::vector<Case> cases = {
      {"four blanks", u"    ", {{0, u'·', true}, {1, u'·', true}, {2, u'·', true}, {3, u'·', true}}},
      {"one interior blank", u"a b", {{1, u'·', false}}},
      {"no-break space", u"a\u00A0b", {}},
      {"leading tab", u"\tx", {{0, u'→', false}}},
      {"trailing run before a break", u"a \t\nb", {{1, u'·', true}, {2, u'→', true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whitespaceMarkers(c.text, {0, static_cast<int64_t>(c.text.size())}), c.expected) << c.name;
  }
}

TEST(LatencyTextViewTest, AHoverHighlightAtTheEndDrawsABarAfterTheLastCharacter) {
  EditorFixture e(u"abc");
  // Location 3 with length 0 is the end of "abc", where no glyph exists to colour.
  e.view().setWritingReviewHoverHighlight(WritingReviewHoverHighlight{{3, 0}, std::nullopt});
  // Yellow shows in a text the highlight reaches, never past the text's end or before it.
  auto yellowColumns = [&e] {
    const QImage image = e.view().grab().toImage();
    const platform::Point o = e.view().textContainerOrigin();
    // The last glyph, c, gives the edge where the bar has to start and the height at which to look
    // for it.
    const platform::Rect glyph = e.view().layoutManager().boundingRectForGlyphRange({2, 1});
    // Layout positions become widget positions by adding the container's origin and taking off the
    // scroll offset.
    const int y = static_cast<int>(glyph.midY() + o.y - e.view().visibleDocumentRect().y());
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Yellow has red and green well above blue. Grey text edges have the three nearly equal and
      // do not count.
      if (c.red() > c.blue() + 20 && c.green() > c.blue() + 20) columns.push_back(x);
    }
    return std::make_pair(columns, glyph.maxX() + o.x);
  };
  auto [columns, edge] = yellowColumns();
  ASSERT_FALSE(columns.empty());
  EXPECT_LE(std::abs(columns.front() - edge), 3);
  // A difference of 4 between the first and last column allows a bar at most five pixels wide.
  EXPECT_LE(columns.back() - columns.front(), 4);
  // Location 9 lies past the three characters, so a highlight left over from a longer text must
  // draw nothing.
  e.view().setWritingReviewHoverHighlight(WritingReviewHoverHighlight{{9, 0}, std::nullopt});
  EXPECT_TRUE(yellowColumns().first.empty());
}

TEST(LatencyTextViewTest, SpellingIsOffWhileTypingAndBackAfterAPause) {
  std::vector<std::pair<bool, bool>> states;
  EditorFixture e(u"", [&states](WrenloftTextEditor& value) {
    value.markLatencyTextEngineState = [&states](bool suppressed, bool disabled) {
      states.emplace_back(suppressed, disabled);
    };
  });
  e.type(u'a');
  // Spelling on and every substitution off (the defaults): suppressed while typing, and the
  // substitutions reported off.
  EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_FALSE(e.view().textCheckingSwitches().continuousSpellChecking);
  // This flag tells spelling that rests during typing from spelling the user has switched off.
  EXPECT_TRUE(e.view().textCheckingSwitches().spellingRestsWhileTyping);
  EXPECT_TRUE(e.coordinator().isTextCheckingTemporarilySuspended);
  e.harness.advance(1.0);
  e.type(u'b');
  // The second key starts the pause anew: 2.39 seconds have passed since the a but only 1.39 since
  // the b, so spelling must still be off. The next step brings the latter to 1.41.
  e.harness.advance(1.39);
  EXPECT_FALSE(e.view().textCheckingSwitches().continuousSpellChecking);
  e.harness.advance(0.02);
  EXPECT_TRUE(e.view().textCheckingSwitches().continuousSpellChecking);
  EXPECT_FALSE(e.view().textCheckingSwitches().spellingRestsWhileTyping);
  EXPECT_FALSE(e.view().textCheckingSwitches().automaticTextCompletion);
}

TEST(LatencyTextViewTest, AMisspellingIsUnderlinedWithoutTouchingTheStorage) {
  if (!SpellChecker::shared().isAvailable()) GTEST_SKIP() << "no dictionary installed";
  EditorFixture e(u"A sentense with one mistake.");
  // Lets more than the typing pause go by, so the words are due for checking when the view paints.
  e.harness.advance(2);
  e.view().repaint();
  // Index 4 lies inside "sentense", which covers 2 to 9. The mark is a temporary attribute of the
  // layout manager, so it never becomes part of the stored text.
  const platform::Attributes& overlay = e.view().layoutManager().temporaryAttributesAt(4);
  EXPECT_TRUE(overlay.contains(platform::attr::kUnderlineStyle));
  EXPECT_FALSE(e.view().layoutManager().temporaryAttributesAt(0).contains(platform::attr::kUnderlineStyle));
  EXPECT_FALSE(e.view().textStorage().attributesAt(4).contains(platform::attr::kUnderlineStyle));
  // Typing leaves the marks where they are until the pause.
  e.view().setSelectedRange({28, 0});
  e.type(u'x');
  e.view().repaint();
  EXPECT_TRUE(e.view().layoutManager().temporaryAttributesAt(4).contains(platform::attr::kUnderlineStyle));
}

// A key while spelling is on leaves every mark where it is, moved with the text: nothing is drawn
// again but the edited line, and the window then looks as the view painted whole. At the pause
// the words are checked again, and the marks of the words typed since come.
TEST(LatencyTextViewTest, AKeyLeavesTheSpellingMarksInPlaceUntilThePause) {
  if (!SpellChecker::shared().isAvailable()) GTEST_SKIP() << "no dictionary installed";
  std::u16string text = u"A sentense with one mistake.\n";
  for (int i = 0; i < 4; ++i) text += u"A plain line of prose.\n";
  text += u"The last line";
  EditorFixture e(text);
  e.harness.advance(2);
  e.view().repaint();
  // Handles paints still waiting from setup, which the recorder would otherwise take for paints
  // caused by the keys.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_TRUE(e.view().layoutManager().temporaryAttributesAt(4).contains(platform::attr::kUnderlineStyle));
  const double scrolledTo = e.view().visibleDocumentRect().y();
  // Gathers the painted regions of the view into one. The filter returns false so that the view
  // still receives the event and really paints.
  struct PaintRecorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } recorder;
  // The caret leaves the first line before the keys, so that line is not drawn again for it.
  const int64_t end = static_cast<int64_t>(text.size());
  e.view().setSelectedRange({end, 0});
  QApplication::processEvents();
  e.view().installEventFilter(&recorder);
  // The blank goes to end and the w to end + 1, so end + 2 is the r inside "wrod".
  for (char16_t c : std::u16string(u" wrod")) e.type(c);
  QApplication::processEvents();
  e.view().removeEventFilter(&recorder);
  EXPECT_TRUE(e.view().layoutManager().temporaryAttributesAt(4).contains(platform::attr::kUnderlineStyle));
  EXPECT_FALSE(e.view().layoutManager().temporaryAttributesAt(end + 2).contains(platform::attr::kUnderlineStyle))
      << "a word typed is not checked while keys arrive";
  // The widget positions below are comparable with the earlier paints only if the view has not
  // scrolled.
  ASSERT_EQ(e.view().visibleDocumentRect().y(), scrolledTo) << "the whole text stays in view";
  const platform::Point o = e.view().textContainerOrigin();
  const auto widgetY = [&](int64_t at) {
    return static_cast<int>(e.view().layoutManager().caretRectForIndex(at).midY() + o.y -
                            e.view().visibleDocumentRect().y());
  };
  // Six pixels in from the left edge of the text, a column that crosses the letters of each line.
  const int x = static_cast<int>(o.x) + 6;
  EXPECT_FALSE(recorder.painted.contains(QPoint(x, widgetY(4)))) << "the marked word";
  // The text has 29 + 4 * 23 + 13 = 134 units, so end / 2 is 67, in the second of the plain lines.
  EXPECT_FALSE(recorder.painted.contains(QPoint(x, widgetY(end / 2)))) << "a line between it and the caret";
  const QPoint at = e.view().mapTo(e.view().window(), QPoint(0, 0));
  // The screen grab shows what the partial paints have left in the window, whereas the view's own
  // grab paints it afresh. A difference would mean that some region was not redrawn when it should
  // have been.
  const QImage shown = e.view().window()->screen()->grabWindow(e.view().window()->winId(), at.x(), at.y(),
                                                               e.view().width(), e.view().height()).toImage();
  // Left of the scroller the window shows over the view's right edge.
  const QRect left{0, 0, e.view().width() / 2, e.view().height()};
  // Images of different pixel formats do not compare as equal, so the fresh one is converted
  // first.
  EXPECT_EQ(shown.copy(left), e.view().grab().toImage().convertToFormat(shown.format()).copy(left));

  // Longer than the 1.4 second pause, so the word typed last is checked now as well.
  e.harness.advance(1.5);
  e.view().repaint();
  EXPECT_TRUE(e.view().layoutManager().temporaryAttributesAt(4).contains(platform::attr::kUnderlineStyle));
  EXPECT_TRUE(e.view().layoutManager().temporaryAttributesAt(end + 2).contains(platform::attr::kUnderlineStyle));
}

TEST(LatencyTextViewTest, TheContextMenuOffersCorrectionsFirstAndAppliesOneAsOneUndoStep) {
  if (!SpellChecker::shared().isAvailable()) GTEST_SKIP() << "no dictionary installed";
  EditorFixture e(u"I saw teh cat at https://exmple.org/teh today.");
  e.harness.advance(2);
  e.view().repaint();
  const auto menuAt = [&e](std::u16string_view word) {
    // Finds the first occurrence and steps one unit in, so the point lies within the word and not
    // on its edge. For "teh" that is the word in the prose, not the one in the address.
    const int64_t index = static_cast<int64_t>(e.view().string().find(word)) + 1;
    const platform::Point o = e.view().textContainerOrigin();
    const platform::Rect glyph = e.view().layoutManager().boundingRectForGlyphRange({index, 1});
    const QPoint at(static_cast<int>(glyph.midX() + o.x - e.view().visibleDocumentRect().x()),
                    static_cast<int>(glyph.midY() + o.y - e.view().visibleDocumentRect().y()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, e.view().mapToGlobal(at));
    // The caller owns the menu that menuForEvent returns.
    return std::unique_ptr<QMenu>(e.view().menuForEvent(&event));
  };
  const auto titles = [](const QMenu& menu) {
    std::vector<std::string> out;
    for (QAction* action : menu.actions()) out.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return out;
  };

  // A word of an address is never offered corrections, nor underlined.
  const auto address = menuAt(u"exmple");
  // With no guesses to offer, the ordinary items start at once.
  EXPECT_EQ(titles(*address).front(), "Cut");
  const int64_t inAddress = static_cast<int64_t>(e.view().string().find(u"exmple"));
  EXPECT_FALSE(e.view().layoutManager().temporaryAttributesAt(inAddress).contains(platform::attr::kUnderlineStyle));

  const auto menu = menuAt(u"teh");
  const std::vector<std::string> items = titles(*menu);
  ASSERT_GE(items.size(), 5u);
  EXPECT_NE(std::find(items.begin(), items.end(), "the"), items.end()) << "the dictionary's guesses come first";
  const auto learn = std::find(items.begin(), items.end(), "Learn Spelling");
  ASSERT_NE(learn, items.end());
  EXPECT_EQ(*(learn + 1), "Ignore Spelling");
  // A separator parts the guesses from the two dictionary items, which in turn come before Cut.
  EXPECT_EQ(*(learn - 1), "-");
  EXPECT_LT(std::find(items.begin(), items.end(), "the"), learn);
  EXPECT_LT(learn, std::find(items.begin(), items.end(), "Cut"));
  for (QAction* action : menu->actions()) {
    if (action->text() == "the") action->trigger();
  }
  // Only the word that was clicked changes; the same letters at the end of the address stay.
  EXPECT_EQ(e.view().string(), u"I saw the cat at https://exmple.org/teh today.");
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"I saw teh cat at https://exmple.org/teh today.") << "one undo step";
}

TEST(LatencyTextViewTest, TypingAttributesFollowTheCaretLineAndAreSetOnlyOnChange) {
  EditorFixture e(u"prose\n\tcode");
  // 11 is the end of the second line, which counts as code because of its leading tab.
  e.view().setSelectedRange({11, 0});
  e.type(u'x');
  const platform::FontDescriptor* font = e.view().typingAttributes()->get<platform::FontDescriptor>(platform::attr::kFont);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->fixedPitch);
  const platform::ParagraphStyle* paragraph =
      e.view().typingAttributes()->get<platform::ParagraphStyle>(platform::attr::kParagraphStyle);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_GT(paragraph->headIndent, 0);
  EXPECT_EQ(paragraph->tabStops.size(), 1u);

  // A second key on the same kind of line leaves the typing attributes as they were.
  const platform::AttributesPtr before = e.view().typingAttributes();
  e.type(u'y');
  // The pointers are compared, not the contents: a new but equal set of attributes would fail too.
  EXPECT_EQ(e.view().typingAttributes().get(), before.get());

  // Back on the prose line the next key has to give up the code font.
  e.view().setSelectedRange({2, 0});
  e.type(u'z');
  font = e.view().typingAttributes()->get<platform::FontDescriptor>(platform::attr::kFont);
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->fixedPitch);
}

TEST(LatencyTextViewTest, CodeFontIsOneSmallerButNeverBelowTwelve) {
  // One less than 12 would be 11, so the lower limit applies here, while 20 becomes 19.
  EXPECT_DOUBLE_EQ(codeFont(12).pixelSize, 12);
  EXPECT_DOUBLE_EQ(codeFont(20).pixelSize, 19);
  EXPECT_TRUE(codeFont(20).fixedPitch);
}

TEST(LatencyTextViewTest, DismantleLeavesNoUndoActionOfTheView) {
  EditorFixture e(u"");
  e.type(u'a');
  e.harness.queue.runUntilIdle();
  ASSERT_TRUE(e.undo.canUndo());
  // The undo manager belongs to the fixture and outlives the view, so an action left in it would
  // act on a view that is gone. The fixture's destructor calls dismantle once more, which
  // therefore has to bear a second call.
  e.host->dismantle();
  EXPECT_FALSE(e.undo.canUndo());
  // The typed text has reached the store and stays there without the editor.
  EXPECT_EQ(e.store->document.peek().body, u"a");
}

TEST(LatencyKeyClassTest, KeysAreLabelledAndClassed) {
  struct Case {
    KeyDownDescription key;
    std::u16string label;
    LatencyKeyClass keyClass;
  };
  // The command flag outweighs the character, so s is classed as command. A key without characters
  // is named by its code, as in "Key 96", unless the code is one with a name, as with 117. Two
  // visible characters have no class of their own, although a single visible character may take
  // several units.
  const std::vector<Case> cases = {
      {{u"\r", 36, false}, u"Return", LatencyKeyClass::return_},
      {{u"\r", 76, false}, u"Return", LatencyKeyClass::return_},
      {{u"s", 1, true}, u"s", LatencyKeyClass::command},
      {{u",", 43, false}, u",", LatencyKeyClass::punctuation},
      {{u"+", 24, false}, u"+", LatencyKeyClass::punctuation},
      {{u"a", 0, false}, u"a", LatencyKeyClass::character},
      {{u"", 96, false}, u"Key 96", LatencyKeyClass::unknown},
      {{u"ab", 5, false}, u"ab", LatencyKeyClass::unknown},
      // One character by what the writer sees: a letter with a combining mark, an emoji with its selector.
      {{u"e\u0301", 0, false}, u"e\u0301", LatencyKeyClass::character},
      {{u"\u2764\uFE0F", 0, false}, u"\u2764\uFE0F", LatencyKeyClass::punctuation},
      {{u"\U0001F600", 0, false}, u"\U0001F600", LatencyKeyClass::punctuation},
      {{u" ", 49, false}, u"Space", LatencyKeyClass::space},
      {{u"", 117, false}, u"Delete", LatencyKeyClass::delete_},
  };
  for (const Case& c : cases) {
    const auto [label, keyClass] = latencyKeyClassForEvent(c.key);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(keyClass, c.keyClass) << std::string(c.label.begin(), c.label.end());
  }
}

TEST(TypingSubstitutionTest, QuotesCurlAndDoubleHyphensBecomeADash) {
  struct Case {
    const char* name;
    std::u16string text;
    int64_t caret;
    std::u16string typed;
    bool quotes;
    bool dashes;
    Range16 replaced;
    std::u16string result;
  };
  // The range is what the result replaces. A plain insertion has length 0 at the caret, while the
  // second hyphen in "a-" takes the first one with it: {1, 1} becomes one dash. With dashes off
  // the same key only inserts at {2, 0}.
  const std::vector<Case> cases = {
      {"opening double quote after a blank", u"said ", 5, u"\"", true, true, {5, 0}, u"\u201C"},
      {"closing double quote after a letter", u"word", 4, u"\"", true, true, {4, 0}, u"\u201D"},
      {"apostrophe inside a word", u"don", 3, u"'", true, true, {3, 0}, u"\u2019"},
      {"opening single quote at the start", u"", 0, u"'", true, true, {0, 0}, u"\u2018"},
      {"quotes off", u"word", 4, u"\"", false, true, {4, 0}, u"\""},
      {"second hyphen", u"a-", 2, u"-", true, true, {1, 1}, u"\u2014"},
      {"dashes off", u"a-", 2, u"-", true, false, {2, 0}, u"-"},
      {"a letter is left alone", u"a", 1, u"b", true, true, {1, 0}, u"b"},
  };
  for (const Case& c : cases) {
    const TypedSubstitution s = substituteTyping(c.text, {c.caret, 0}, c.typed, c.quotes, c.dashes);
    EXPECT_EQ(s.replaced, c.replaced) << c.name;
    EXPECT_EQ(s.text, c.result) << c.name;
  }
  // Typed into the editor with the setting on: one key, one substitution.
  EditorFixture e(u"");
  e.store->isAutomaticQuoteSubstitutionEnabled.set(true);
  // The editor has to take up the changed setting before the key arrives.
  e.harness.queue.runUntilIdle();
  e.key(Qt::Key_QuoteDbl, Qt::NoModifier, "\"");
  EXPECT_EQ(e.view().string(), u"\u201C");
}

TEST(SmartInsertionTest, PastedWordsDoNotJoinTheirNeighbours) {
  struct Case {
    const char* name;
    std::u16string text;
    Range16 range;
    std::u16string pasted;
    std::u16string inserted;
  };
  // A blank is added only on a side where the pasted word would touch a neighbour. After "End."
  // that is the left side alone, since the text stops there. Pasted punctuation gets none, and
  // over "xx" the blanks around the selection already serve.
  const std::vector<Case> cases = {
      {"between two words", u"onethree", {3, 0}, u"two", u" two "},
      {"after a blank", u"one ", {4, 0}, u"two", u"two"},
      {"after a full stop", u"End.", {4, 0}, u"Next", u" Next"},
      {"before a word", u"world", {0, 0}, u"hello", u"hello "},
      {"punctuation pasted", u"ab", {1, 0}, u"-", u"-"},
      {"over a selection", u"a xx b", {2, 2}, u"yy", u"yy"},
  };
  for (const Case& c : cases) EXPECT_EQ(smartInsertion(c.text, c.range, c.pasted), c.inserted) << c.name;
  EditorFixture e(u"onethree");
  e.store->isSmartInsertDeleteEnabled.set(true);
  e.harness.queue.runUntilIdle();
  e.view().setSelectedRange({3, 0});
  QGuiApplication::clipboard()->setText("two");
  e.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.view().string(), u"one two three");
  e.harness.queue.runUntilIdle();
  // The added blanks belong to the paste, so one undo takes them away together with the word.
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"onethree");
}

TEST(SmartDeletionTest, CutWordsLeaveOneBlankBetweenTheirNeighbours) {
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    Range16 deleted;
  };
  // A word with blanks on both sides takes the following one: {4, 3} becomes {4, 4} and leaves
  // "one three". Before a full stop, a comma or the end of a line it takes the preceding one
  // instead: {3, 4} leaves "one.". Part of a word, a word touching a bracket and a selection that
  // already has a blank are left as they are. {4, 9} is first cut to the three units that exist
  // and then treated as a last word.
  const std::vector<Case> cases = {
      {"word between words", u"one two three", {4, 3}, {4, 4}},
      {"word before a full stop", u"one two.", {4, 3}, {3, 4}},
      {"word before a comma", u"one two, three", {4, 3}, {3, 4}},
      {"last word of the text", u"one two", {4, 3}, {3, 4}},
      {"last word of a line", u"one two\nthree", {4, 3}, {3, 4}},
      {"first word of the text", u"one two", {0, 3}, {0, 4}},
      {"first word of a line", u"x\none two", {2, 3}, {2, 4}},
      {"two words", u"a one two b", {2, 7}, {2, 8}},
      {"part of a word", u"unhappy one", {2, 5}, {2, 5}},
      {"word joined to punctuation", u"(one) two", {1, 3}, {1, 3}},
      {"selection with its blank", u"one two three", {4, 4}, {4, 4}},
      {"selection starting with a blank", u"one two three", {3, 4}, {3, 4}},
      {"whole text", u"one", {0, 3}, {0, 3}},
      {"tab before the word", u"one\ttwo three", {4, 3}, {4, 3}},
      {"empty selection", u"one two", {3, 0}, {3, 0}},
      {"selection past the end", u"one two", {4, 9}, {3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(smartDeletionRange(c.text, c.selection), c.deleted) << c.name;

  struct CutCase {
    const char* name;
    bool smart;
    std::u16string text;
    Range16 selection;
    std::u16string after;
    Range16 caret;
  };
  const std::vector<CutCase> cuts = {
      {"smart, between words", true, u"one two three", {4, 3}, u"one three", {4, 0}},
      {"smart, before a full stop", true, u"one two.", {4, 3}, u"one.", {3, 0}},
      {"setting off", false, u"one two three", {4, 3}, u"one  three", {4, 0}},
  };
  for (const CutCase& c : cuts) {
    EditorFixture e(c.text);
    e.store->isSmartInsertDeleteEnabled.set(c.smart);
    e.harness.queue.runUntilIdle();
    e.view().setSelectedRange(c.selection);
    e.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.view().string(), c.after) << c.name;
    // The caret lands where the deletion began, which is 3 and not 4 when the preceding blank went
    // too.
    EXPECT_EQ(e.view().selectedRange(), c.caret) << c.name;
    // The clipboard holds the selection alone, never the blank taken with it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two")) << c.name;
    e.harness.queue.runUntilIdle();
    // The blank taken by the cut has to return together with the word in one step.
    e.view().undo();
    EXPECT_EQ(e.view().string(), c.text) << c.name;
  }
}

TEST(LatencyTextViewTest, ContextMenuOffersTheFeedbackActions) {
  std::vector<std::pair<WritingToolsFeedbackKind, std::u16string>> captured;
  int logOpened = 0;
  EditorFixture e(u"One fine line.\n  \n", [&](WrenloftTextEditor& value) {
    value.captureWritingToolsFeedback = [&captured](WritingToolsFeedbackKind kind, Range16, std::u16string text) {
      captured.emplace_back(kind, std::move(text));
    };
    value.openWritingToolsFeedbackLog = [&logOpened] { ++logOpened; };
  });
  auto actionsOf = [](QMenu* menu) {
    std::vector<QAction*> out;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) out.push_back(action);
    }
    return out;
  };
  auto find = [](const std::vector<QAction*>& actions, const QString& title) -> QAction* {
    for (QAction* action : actions) {
      if (action->text() == title) return action;
    }
    return nullptr;
  };

  e.view().setSelectedRange({4, 4});
  // Without an event there is no clicked point, so the feedback items depend on the selection
  // alone.
  std::unique_ptr<QMenu> menu(e.view().menuForEvent(nullptr));
  const std::vector<QAction*> actions = actionsOf(menu.get());
  ASSERT_NE(find(actions, "Cut"), nullptr);  // the inherited items stay
  const struct {
    const char* title;
    const char* data;
    WritingToolsFeedbackKind kind;
  } kinds[] = {{"Report Missed Issue", "missedIssue", WritingToolsFeedbackKind::missedIssue},
               {"Report False Alarm", "falseAlarm", WritingToolsFeedbackKind::falseAlarm},
               {"Report Bad Fix", "badFix", WritingToolsFeedbackKind::badFix}};
  for (const auto& k : kinds) {
    QAction* action = find(actions, k.title);
    ASSERT_NE(action, nullptr) << k.title;
    // The action's data holds the name by which captureWritingToolsFeedbackMenuItem recognises the
    // kind.
    EXPECT_EQ(action->data().toString(), QString::fromUtf8(k.data)) << k.title;
    EXPECT_TRUE(action->isEnabled()) << k.title;
    action->trigger();
    ASSERT_FALSE(captured.empty()) << k.title;
    EXPECT_EQ(captured.back(), std::make_pair(k.kind, std::u16string(u"fine"))) << k.title;
  }
  // Each of the three triggers reports once; an action connected twice would give more.
  EXPECT_EQ(captured.size(), 3u);
  QAction* log = find(actions, "Open Feedback Log");
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isEnabled());
  log->trigger();
  EXPECT_EQ(logOpened, 1);

  // Nothing to report on blanks and line breaks: the kinds are offered but off; the log stays on.
  e.view().setSelectedRange({14, 3});
  // The reset deletes the first menu with its actions, so the pointers in actions and log must not
  // be used from here on.
  menu.reset(e.view().menuForEvent(nullptr));
  const std::vector<QAction*> blank = actionsOf(menu.get());
  for (const auto& k : kinds) EXPECT_FALSE(find(blank, k.title)->isEnabled()) << k.title;
  EXPECT_TRUE(find(blank, "Open Feedback Log")->isEnabled());
}

TEST(EstimatedDocumentHeightTest, CountsWrappedLinesAndParagraphs) {
  // With 60 characters to a line, 100 need two lines. Two lines of 20 and a further 12 make a
  // height of 52.
  const DocumentHeightEstimate single = estimatedDocumentHeight(std::u16string(100, u'a'), 66, 1, 20);
  EXPECT_EQ(single.charactersPerLine, 60);
  EXPECT_EQ(single.lines, 2);
  EXPECT_EQ(single.paragraphs, 1);
  EXPECT_DOUBLE_EQ(single.height, 2 * 20 + 12);
  // An empty text has no height at all, not that of one empty line.
  EXPECT_EQ(estimatedDocumentHeight(u"", 100, 1, 20).height, 0);
}

}  // namespace
}  // namespace wrenloft::testing
