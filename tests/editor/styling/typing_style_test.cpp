#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QImage>
#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "../editor_test_support.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/text/attributes.h"
#include "platform/text/qt/window_pixels.h"

namespace wrenloft {
namespace {

using platform::Range16;

// A key as the toolkit delivers it, without turning the queue afterwards.
void press(QWidget& view, int key, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&view, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&view, &up);
}

TEST(TypingStyle, AHeadingMarkerTypedInALongTextIsStyledInTheSameEventWithoutAnUndoStep) {
  std::u16string text;
  while (text.size() < 50'000) text += u"Plain words of prose that run along a line of text.\n";
  std::vector<LatencyStylePassScope> passes;
  testing::EditorFixture e(
      text,
      [&passes](WrenloftTextEditor& value) {
        value.markLatencyStylePass = [&passes](LatencyStylePassScope scope, double, std::optional<double>,
                                               std::optional<double>,
                                               std::optional<std::u16string>) { passes.push_back(scope); };
      },
      std::make_shared<MarkdownStylingService>());
  const int64_t start = static_cast<int64_t>(text.find(u'\n', 25'000)) + 1;
  e.view().setSelectedRange({start, 0});
  e.harness.queue.runUntilIdle();
  e.undo.removeAllActions();
  const platform::TextStorage& storage = e.view().textStorage();
  const auto fontAt = [&](int64_t at) {
    return *std::get_if<platform::FontDescriptor>(storage.attributeAt(platform::attr::kFont, at));
  };
  const platform::FontDescriptor body = fontAt(start + 5);

  passes.clear();
  press(e.view(), Qt::Key_NumberSign, QStringLiteral("#"));
  EXPECT_EQ(passes, std::vector<LatencyStylePassScope>{LatencyStylePassScope::local}) << "one pass per key";
  press(e.view(), Qt::Key_Space, QStringLiteral(" "));
  ASSERT_EQ(storage.string().substr(static_cast<size_t>(start), 3), u"# P");
  // Before any queued work runs: the heading look came with the key.
  EXPECT_NE(fontAt(start + 5), body);
  e.harness.queue.runOneTurn();  // closes the typing's undo group
  EXPECT_EQ(e.undo.undoCount(), 1u) << "the typing is the only undo step";
  EXPECT_NE(fontAt(start + 5), body);
}

// The real styling, noting the reason of every temporary feedback it lays.
class FeedbackNotingStyling final : public EditorStylingService {
 public:
  using Coordinator = WrenloftTextEditor::Coordinator;
  void installHandlers(Coordinator& c, EditorTextSurface& surface, const WrenloftTextEditor& value) override {
    inner_.installHandlers(c, surface, value);
    c.temporaryMarkdownFeedbackHandler = [this, laid = c.temporaryMarkdownFeedbackHandler](Range16 range,
                                                                                           std::u16string reason) {
      reasons.push_back(reason);
      if (laid) laid(range, std::move(reason));
    };
  }
  void schedulePersistentStylePass(Coordinator& c, std::optional<Range16> range, LatencyStylePassScope scope,
                                   bool reset, bool editLocal, platform::Seconds delay) override {
    inner_.schedulePersistentStylePass(c, range, scope, reset, editLocal, delay);
  }
  void cancelPendingStyleWork(Coordinator& c) override { inner_.cancelPendingStyleWork(c); }
  void invalidateStyledRanges(Coordinator& c, Range16 range, std::u16string_view reason) override {
    inner_.invalidateStyledRanges(c, range, reason);
  }
  void scheduleTemporaryMarkdownFeedback(Coordinator& c, EditorTextSurface& surface, Range16 range,
                                         std::u16string_view reason) override {
    inner_.scheduleTemporaryMarkdownFeedback(c, surface, range, reason);
  }
  std::optional<Range16> runInitialStylePass(Coordinator& c, EditorTextSurface& surface, int64_t limit) override {
    return inner_.runInitialStylePass(c, surface, limit);
  }

  std::vector<std::u16string> reasons;

 private:
  MarkdownStylingService inner_;
};

TEST(TypingStyle, AFirstKeyAfterAPauseInALongTextLaysOnlyTheTextChangeFeedback) {
  // The view tells the key's caret move before its text change; the move must not pass for a
  // selection jump although the last key was a second ago.
  std::u16string text;
  while (text.size() < 250'000) text += u"Plain words of prose that run along a line of text.\n";
  auto styling = std::make_shared<FeedbackNotingStyling>();
  testing::EditorFixture e(text, nullptr, styling);
  const int64_t start = static_cast<int64_t>(text.find(u'\n', 1'000)) + 1;
  e.view().setSelectedRange({start, 0});
  e.harness.queue.runUntilIdle();
  e.harness.advance(1);
  e.harness.queue.runUntilIdle();

  styling->reasons.clear();
  press(e.view(), Qt::Key_Asterisk, QStringLiteral("*"));
  EXPECT_EQ(styling->reasons, std::vector<std::u16string>{u"textDidChange"});
}


// The temporary runs over the whole text, neighbours with equal sets joined.
std::vector<std::pair<Range16, platform::Attributes>> temporaryRuns(testing::EditorFixture& e) {
  std::vector<std::pair<Range16, platform::Attributes>> runs;
  e.view().layoutManager().enumerateTemporaryAttributes(
      {0, e.view().textStorage().length()}, [&runs](Range16 range, const platform::Attributes& attributes) {
        if (attributes.empty()) return;
        if (!runs.empty() && runs.back().first.end() == range.location && runs.back().second == attributes) {
          runs.back().first.length += range.length;
        } else {
          runs.emplace_back(range, attributes);
        }
      });
  return runs;
}

// In a long text a key's immediate style pass takes the temporary Markdown feedback off its
// range again, so the key's feedback now waits for that pass and lays only what it left. After
// every key of the table the view holds the temporary attributes and shows the pixels of the
// general order (feedback, then pass): both what it paints anew and what it leaves standing.
TEST(TypingStyle, AKeysFeedbackLaidAfterItsStylePassLeavesWhatLayingItFirstLeaves) {
  std::u16string text;
  const std::u16string prose = u"Plain words of prose with **bold** and *slanted* and `code` along a line.\n\n";
  while (text.size() < 120'000) text += prose;
  text += u"# A heading\n\n- a list item with **bold**\n> quoted `code`\n\n```\n";
  const auto fenceBody = static_cast<int64_t>(text.size());
  while (text.size() < static_cast<size_t>(fenceBody) + 30'000) text += u"let code = inside * the fence;\n";
  text += u"```\n\n";
  const auto after = static_cast<int64_t>(text.size());
  while (text.size() < static_cast<size_t>(after) + 1'000) text += prose;
  // One block of lines longer than a key's style range may grow.
  const auto list = static_cast<int64_t>(text.size());
  while (text.size() < static_cast<size_t>(list) + 11'000) text += u"- an item with **bold** and `code`\n";
  text += u"\n";
  // Lines of prose with marks and no blank line between them.
  const auto lines = static_cast<int64_t>(text.size());
  for (int i = 0; i < 60; ++i) text += u"Words with **bold** in a line of prose\n";
  while (text.size() < 260'000) text += prose;

  struct Step {
    const char* what;
    std::function<int64_t(const std::u16string&)> caret;  // where the caret goes first, if anywhere
    int key;
    QString typed;
    bool paste = false;
  };
  const auto lineStartAfter = [](int64_t from) {
    return [from](const std::u16string& t) { return static_cast<int64_t>(t.find(u'\n', static_cast<size_t>(from))) + 1; };
  };
  const auto at = [](int64_t where) { return [where](const std::u16string&) { return where; }; };
  const std::function<int64_t(const std::u16string&)> stay;
  const int64_t prosePlace = 800 * static_cast<int64_t>(prose.size()) + 20;
  const Step steps[] = {
      {"a letter in a paragraph with marks", at(after + 40), Qt::Key_A, QStringLiteral("a")},
      {"another letter", stay, Qt::Key_B, QStringLiteral("b")},
      {"a star", stay, Qt::Key_Asterisk, QStringLiteral("*")},
      {"Backspace over the star", stay, Qt::Key_Backspace, QString()},
      {"a hash at a line start", lineStartAfter(after + 400), Qt::Key_NumberSign, QStringLiteral("#")},
      {"a space after it", stay, Qt::Key_Space, QStringLiteral(" ")},
      {"Backspace over the space", stay, Qt::Key_Backspace, QString()},
      {"Backspace over the hash", stay, Qt::Key_Backspace, QString()},
      {"a backtick", at(after + 600), Qt::Key_QuoteLeft, QStringLiteral("`")},
      {"Enter", stay, Qt::Key_Return, QStringLiteral("\r")},
      {"a backtick at the fence's opening", at(fenceBody - 1), Qt::Key_QuoteLeft, QStringLiteral("`")},
      {"Backspace over it", stay, Qt::Key_Backspace, QString()},
      {"Backspace into the fence marker", stay, Qt::Key_Backspace, QString()},
      {"the marker typed back", stay, Qt::Key_QuoteLeft, QStringLiteral("`")},
      {"a letter inside the fence", at(fenceBody + 200), Qt::Key_C, QStringLiteral("c")},
      {"a star inside the fence", stay, Qt::Key_Asterisk, QStringLiteral("*")},
      {"a pasted fence", lineStartAfter(after + 900), 0, QString(), true},
      {"a letter after the paste", stay, Qt::Key_D, QStringLiteral("d")},
      {"a letter far before the fence", at(prosePlace), Qt::Key_E, QStringLiteral("e")},
      {"a letter amid a long block", at(list + 5'020), Qt::Key_F, QStringLiteral("f")},
      {"a star amid a long block", stay, Qt::Key_Asterisk, QStringLiteral("*")},
      {"Enter amid a long block", stay, Qt::Key_Return, QStringLiteral("\r")},
      {"a letter amid lines of prose", at(lines + 30 * 39 + 25), Qt::Key_G, QStringLiteral("g")},
      {"a second letter there", stay, Qt::Key_H, QStringLiteral("h")},
  };

  testing::EditorFixture general(text, nullptr, std::make_shared<MarkdownStylingService>());
  testing::EditorFixture afterPass(text, nullptr, std::make_shared<MarkdownStylingService>());
  general.coordinator().layKeyFeedbackBeforeItsStylePass = true;
  testing::EditorFixture* both[] = {&general, &afterPass};
  const auto settle = [&] {
    for (testing::EditorFixture* e : both) {
      e->harness.advance(1);
      e->harness.queue.runUntilIdle();
    }
    QApplication::processEvents();
  };
  // What the window's backing store holds (what was painted and is still standing), and the
  // view drawn afresh.
  const auto shown = [](testing::EditorFixture& e) {
    QWidget& window = *e.host->scrollView();
    return std::pair(window.screen()->grabWindow(window.winId()).toImage(), e.view().grab().toImage());
  };
  settle();
  QGuiApplication::clipboard()->setText(QStringLiteral("```\nfenced * code\n```\n"));

  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (testing::EditorFixture* e : both) {
      if (step.caret) {
        e->view().setSelectedRange({step.caret(e->view().textStorage().string()), 0});
        e->harness.advance(1);
        e->harness.queue.runUntilIdle();
      }
    }
    QApplication::processEvents();
    for (testing::EditorFixture* e : both) {
      if (step.paste) {
        e->view().paste();
      } else {
        press(e->view(), step.key, step.typed);
      }
    }
    ASSERT_EQ(afterPass.view().textStorage().string(), general.view().textStorage().string());
    EXPECT_EQ(temporaryRuns(afterPass), temporaryRuns(general)) << "as the key leaves them";
    // Neither view draws a caret: only one window can hold the focus.
    for (testing::EditorFixture* e : both) e->view().clearFocus();
    QApplication::processEvents();
    const auto [paintedGeneral, drawnGeneral] = shown(general);
    const auto [painted, drawn] = shown(afterPass);
    EXPECT_TRUE(painted == paintedGeneral) << "the pixels painted after the key";
    EXPECT_TRUE(drawn == drawnGeneral);
    settle();
    EXPECT_EQ(temporaryRuns(afterPass), temporaryRuns(general)) << "once the queue is idle";
    EXPECT_TRUE(shown(afterPass).first == shown(general).first);
  }
}

// The Markdown feedback of a long text is laid again on every page scroll, settled scroll and
// key, mostly as it already was, and only what it changes is redrawn: after every step the
// window's pixels are those of the view painted afresh.
TEST(TypingStyle, FeedbackLaidAgainLeavesTheWindowAsAFreshPaint) {
  std::u16string text;
  const std::u16string prose =
      u"Plain words of prose with **bold** and *slanted* and `code` along a line.\n\n"
      u"# A heading with ~~struck~~ words\n\n- a list item with **bold**\n> quoted `code` and [a link](x)\n\n"
      u"left | right | bars\n\n";
  while (text.size() < 240'000) text += prose;
  const auto place = static_cast<int64_t>(text.find(u"\n\n", 100'000)) + 2;  // a blank line's start

  using Step = std::function<void(testing::EditorFixture&)>;
  const auto key = [](int k, QString typed = {}) {
    return [k, typed](testing::EditorFixture& e) { press(e.view(), k, typed); };
  };
  const auto typed = [](QString keys) {
    return [keys](testing::EditorFixture& e) {
      for (QChar c : keys) {
        if (c == '\b') {
          press(e.view(), Qt::Key_Backspace, QString());
        } else if (c == '\r') {
          press(e.view(), Qt::Key_Return, QStringLiteral("\r"));
        } else {
          press(e.view(), Qt::Key_A, QString(c));
        }
      }
    };
  };
  // The scroll-settled refresh and the other queued work.
  const Step settle = [](testing::EditorFixture& e) {
    e.harness.advance(1);
    e.harness.queue.runUntilIdle();
  };
  // The cues taken off the screen by another pass, which redraws what it took.
  const Step strip = [](testing::EditorFixture& e) {
    e.view().layoutManager().removeTemporaryAttributes(
        {platform::attr::kForegroundColor, platform::attr::kFont, platform::attr::kStrokeWidth},
        {0, e.view().textStorage().length()});
  };
  // The feedback a settled scroll lays over the screen, as it reaches the handler.
  const Step relay = [](testing::EditorFixture& e) {
    const platform::Point o = e.view().textContainerOrigin();
    const Range16 screen =
        e.view().layoutManager().glyphRangeForBoundingRect(e.view().visibleDocumentRect().translated(-o.x, -o.y));
    e.coordinator().temporaryMarkdownFeedbackHandler(screen, u"scrollSettled");
  };
  const Step dark = [](testing::EditorFixture& e) { e.view().setDarkAppearance(true); };
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Step>> steps;
  };
  const Case cases[] = {
      {"page scrolls",
       {{"Page Down", key(Qt::Key_PageDown)},
        {"another", key(Qt::Key_PageDown)},
        {"the cues taken off", strip},
        {"laid back", relay},
        {"laid again as they are", relay},
        {"the settled refresh", settle},
        {"Page Up", key(Qt::Key_PageUp)},
        {"the settled refresh", settle}}},
      {"emphasis markers typed in and out",
       {{"the cues taken off", strip},
        {"a star", typed("*")},
        {"words after it", typed("word")},
        {"the closing star", typed("*")},
        {"settled", settle},
        {"Backspace over it", typed("\b")},
        {"settled", settle}}},
      {"a heading typed and taken back",
       {{"a hash", typed("#")},
        {"a space", typed(" ")},
        {"words", typed("Head")},
        {"laid over the screen", relay},
        {"settled", settle},
        {"the marker taken back", typed("\b\b\b\b\b\b")},
        {"settled", settle}}},
      {"a code fence opened and closed",
       {{"the fence", typed("```\r")},
        {"laid over the screen", relay},
        {"settled", settle},
        {"Page Down inside it", key(Qt::Key_PageDown)},
        {"settled", settle},
        {"Page Up", key(Qt::Key_PageUp)},
        {"the fence taken back", typed("\b\b\b\b")},
        {"settled", settle}}},
      {"the dark look",
       {{"switched", dark},
        {"laid over the screen", relay},
        {"settled", settle},
        {"Page Down", key(Qt::Key_PageDown)},
        {"laid over the new screen", relay},
        {"settled", settle}}},
  };
  for (const Case& c : cases) {
    testing::EditorFixture e(text, nullptr, std::make_shared<MarkdownStylingService>());
    e.view().setSelectedRange({place, 0});
    e.view().scrollRangeToVisible({place, 0});
    // No caret: it blinks on its own clock.
    e.view().clearFocus();
    settle(e);
    QApplication::processEvents();
    for (const auto& [what, step] : c.steps) {
      SCOPED_TRACE(std::string(c.name) + ": " + what);
      step(e);
      QApplication::processEvents();
      // The scroller overlaid on the view's edge is a widget of its own.
      EXPECT_EQ(platform::pixelsDifferingFromTheWholePaint(e.view(),
                                               e.view().width() - e.host->scrollView()->verticalScroller()->width()),
                0);
    }
  }
}

// A long text opened into the editor: its first screen gets the Markdown feedback once, whether
// the window showed the view before the first try or only after it (as at launch, where the view
// is made before the window sizes it), and a key pressed that moment does not put it off. The
// screen ends up with the same pixels either way.
TEST(OpenedTextStyle, TheFirstScreenIsStyledOnceWhenTheViewIsOnScreen) {
  std::u16string text;
  while (text.size() < 250'000) text += u"Plain words with **bold** and *slanted* prose along a line.\n";
  struct Case {
    const char* behaviour;
    bool hiddenAtFirstTry;
    bool keyPressed;
  };
  const Case cases[] = {
      {"on screen at the first try", false, false},
      {"shown by the window after the first try", true, false},
      {"a key pressed as the text opens", false, true},
  };
  std::optional<QImage> reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    auto styling = std::make_shared<FeedbackNotingStyling>();
    testing::EditorFixture e(text, nullptr, styling);
    QWidget& scroll = *e.host->scrollView();
    if (c.hiddenAtFirstTry) scroll.hide();
    if (c.keyPressed) e.coordinator().lastTypingActivityAt = e.coordinator().now() + 0.01;
    e.harness.queue.runUntilIdle();
    if (c.hiddenAtFirstTry) {
      EXPECT_TRUE(styling->reasons.empty()) << "nothing is styled off screen";
      scroll.show();
    }
    scroll.resize(700, 400);
    QApplication::processEvents();
    e.harness.queue.runUntilIdle();
    // Styled on the turns that follow, with no time passing: no timer waits for it.
    EXPECT_EQ(styling->reasons, std::vector<std::u16string>{u"launchVisible"});
    const platform::TextStorage& storage = e.view().textStorage();
    const auto fontAt = [&storage](int64_t at) -> std::optional<platform::FontDescriptor> {
      const auto* value = storage.attributeAt(platform::attr::kFont, at);
      const auto* font = value ? std::get_if<platform::FontDescriptor>(value) : nullptr;
      return font ? std::optional(*font) : std::nullopt;
    };
    EXPECT_NE(fontAt(static_cast<int64_t>(text.find(u"bold"))), fontAt(2)) << "the screen is styled";
    e.harness.advance(2);
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(styling->reasons.size(), 1u) << "a styled screen is not styled again";
    const QImage pixels = e.view().grab(QRect(0, 0, 700, 400)).toImage();
    if (reference) {
      EXPECT_TRUE(pixels == *reference);
    } else {
      reference = pixels;
    }
  }
}

}  // namespace
}  // namespace wrenloft
