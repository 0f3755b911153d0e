#include "editor/latency_text_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>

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
  e.styling->events = &events;
  e.type(u'q');
  EXPECT_EQ(events, (std::vector<std::string>{"cancelStyleWork", "beginKey q character", "prepareTyping",
                                              "markPrepare", "beginInsert", "textDidChange", "endInsert", "endKey 7"}));
}

TEST(LatencyTextViewTest, PasteInsertsOnlyTheCharactersAsOneStep) {
  EditorFixture e(u"ab");
  e.view().setSelectedRange({1, 0});
  auto* mime = new QMimeData;
  mime->setHtml("<b>bold</b> <i>text</i>");
  mime->setText("bold text");
  QGuiApplication::clipboard()->setMimeData(mime);
  e.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.view().string(), u"abold textb");
  EXPECT_EQ(e.view().textStorage().attributesAt(3), *e.view().typingAttributes());
  e.harness.queue.runUntilIdle();
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"ab");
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
  e.view().captureWritingToolsFeedbackMenuItem(u"notAKind");
  e.view().setSelectedRange({14, 3});  // blanks and line breaks only
  e.view().captureWritingToolsFeedbackMenuItem(u"badFix");
  e.view().setSelectedRange({2, 0});
  e.view().captureWritingToolsFeedbackMenuItem(u"missedIssue");
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured.front(), std::make_tuple(WritingToolsFeedbackKind::falseAlarm, Range16{4, 5}, std::u16string(u"fine ")));
}

TEST(LatencyTextViewTest, WhitespaceMarkersTellTrailingFromInterior) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<WhitespaceMarker> expected;
  };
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
  e.view().setWritingReviewHoverHighlight(WritingReviewHoverHighlight{{3, 0}, std::nullopt});
  // Yellow shows in a text the highlight reaches, never past the text's end or before it.
  auto yellowColumns = [&e] {
    const QImage image = e.view().grab().toImage();
    const platform::Point o = e.view().textContainerOrigin();
    const platform::Rect glyph = e.view().layoutManager().boundingRectForGlyphRange({2, 1});
    const int y = static_cast<int>(glyph.midY() + o.y - e.view().visibleDocumentRect().y());
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > c.blue() + 20 && c.green() > c.blue() + 20) columns.push_back(x);
    }
    return std::make_pair(columns, glyph.maxX() + o.x);
  };
  auto [columns, edge] = yellowColumns();
  ASSERT_FALSE(columns.empty());
  EXPECT_LE(std::abs(columns.front() - edge), 3);
  EXPECT_LE(columns.back() - columns.front(), 4);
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
  EXPECT_TRUE(e.coordinator().isTextCheckingTemporarilySuspended);
  e.harness.advance(1.0);
  e.type(u'b');
  e.harness.advance(1.39);
  EXPECT_FALSE(e.view().textCheckingSwitches().continuousSpellChecking);
  e.harness.advance(0.02);
  EXPECT_TRUE(e.view().textCheckingSwitches().continuousSpellChecking);
  EXPECT_FALSE(e.view().textCheckingSwitches().automaticTextCompletion);
}

TEST(LatencyTextViewTest, AMisspellingIsUnderlinedWithoutTouchingTheStorage) {
  if (!SpellChecker::shared().isAvailable()) GTEST_SKIP() << "no dictionary installed";
  EditorFixture e(u"A sentense with one mistake.");
  e.harness.advance(2);
  e.view().repaint();
  const platform::Attributes& overlay = e.view().layoutManager().temporaryAttributesAt(4);
  EXPECT_TRUE(overlay.contains(platform::attr::kUnderlineStyle));
  EXPECT_FALSE(e.view().layoutManager().temporaryAttributesAt(0).contains(platform::attr::kUnderlineStyle));
  EXPECT_FALSE(e.view().textStorage().attributesAt(4).contains(platform::attr::kUnderlineStyle));
  // Typing hides the marks until the pause.
  e.view().setSelectedRange({28, 0});
  e.type(u'x');
  EXPECT_FALSE(e.view().layoutManager().temporaryAttributesAt(4).contains(platform::attr::kUnderlineStyle));
}

TEST(LatencyTextViewTest, TypingAttributesFollowTheCaretLineAndAreSetOnlyOnChange) {
  EditorFixture e(u"prose\n\tcode");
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
  EXPECT_EQ(e.view().typingAttributes().get(), before.get());

  e.view().setSelectedRange({2, 0});
  e.type(u'z');
  font = e.view().typingAttributes()->get<platform::FontDescriptor>(platform::attr::kFont);
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->fixedPitch);
}

TEST(LatencyTextViewTest, CodeFontIsOneSmallerButNeverBelowTwelve) {
  EXPECT_DOUBLE_EQ(codeFont(12).pixelSize, 12);
  EXPECT_DOUBLE_EQ(codeFont(20).pixelSize, 19);
  EXPECT_TRUE(codeFont(20).fixedPitch);
}

TEST(LatencyTextViewTest, DismantleLeavesNoUndoActionOfTheView) {
  EditorFixture e(u"");
  e.type(u'a');
  e.harness.queue.runUntilIdle();
  ASSERT_TRUE(e.undo.canUndo());
  e.host->dismantle();
  EXPECT_FALSE(e.undo.canUndo());
  EXPECT_EQ(e.store->document.peek().body, u"a");
}

TEST(LatencyKeyClassTest, KeysAreLabelledAndClassed) {
  struct Case {
    KeyDownDescription key;
    std::u16string label;
    LatencyKeyClass keyClass;
  };
  const std::vector<Case> cases = {
      {{u"\r", 36, false}, u"Return", LatencyKeyClass::return_},
      {{u"\r", 76, false}, u"Return", LatencyKeyClass::return_},
      {{u"s", 1, true}, u"s", LatencyKeyClass::command},
      {{u",", 43, false}, u",", LatencyKeyClass::punctuation},
      {{u"+", 24, false}, u"+", LatencyKeyClass::punctuation},
      {{u"a", 0, false}, u"a", LatencyKeyClass::character},
      {{u"", 96, false}, u"Key 96", LatencyKeyClass::unknown},
      {{u"ab", 5, false}, u"ab", LatencyKeyClass::unknown},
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
  e.harness.queue.runUntilIdle();
  e.key(Qt::Key_QuoteDbl, Qt::NoModifier, "\"");
  EXPECT_EQ(e.view().string(), u"\u201C");
}

TEST(EstimatedDocumentHeightTest, CountsWrappedLinesAndParagraphs) {
  const DocumentHeightEstimate single = estimatedDocumentHeight(std::u16string(100, u'a'), 66, 1, 20);
  EXPECT_EQ(single.charactersPerLine, 60);
  EXPECT_EQ(single.lines, 2);
  EXPECT_EQ(single.paragraphs, 1);
  EXPECT_DOUBLE_EQ(single.height, 2 * 20 + 12);
  EXPECT_EQ(estimatedDocumentHeight(u"", 100, 1, 20).height, 0);
}

}  // namespace
}  // namespace wrenloft::testing
