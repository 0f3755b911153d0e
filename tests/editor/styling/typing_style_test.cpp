#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <optional>
#include <variant>
#include <vector>

#include "../editor_test_support.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/text/attributes.h"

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


// A long text opened into the editor: its first screen gets the Markdown feedback once, whether
// the window showed the view before the first try or only after it (as at launch, where the view
// is made before the window sizes it); a refused try leaves the later ones in place. The screen
// ends up with the same pixels either way.
TEST(OpenedTextStyle, TheFirstScreenIsStyledOnceWhenTheViewIsOnScreen) {
  std::u16string text;
  while (text.size() < 250'000) text += u"Plain words with **bold** and *slanted* prose along a line.\n";
  struct Case {
    const char* behaviour;
    bool hiddenAtFirstTry;
    bool firstTryRefused;
    double styledAfter;  // seconds of the queue's clock after the view is on screen
  };
  const Case cases[] = {
      {"on screen at the first try", false, false, 0},
      {"shown by the window after the first try", true, false, 0},
      {"the first try refused by recent typing", false, true, 0.3},
  };
  std::optional<QImage> reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    auto styling = std::make_shared<FeedbackNotingStyling>();
    testing::EditorFixture e(text, nullptr, styling);
    QWidget& scroll = *e.host->scrollView();
    if (c.hiddenAtFirstTry) scroll.hide();
    if (c.firstTryRefused) e.coordinator().lastTypingActivityAt = e.coordinator().now() + 0.01;
    e.harness.queue.runUntilIdle();
    if (c.hiddenAtFirstTry) {
      EXPECT_TRUE(styling->reasons.empty()) << "nothing is styled off screen";
      scroll.show();
    }
    scroll.resize(700, 400);
    QApplication::processEvents();
    e.harness.queue.runUntilIdle();
    e.harness.advance(c.styledAfter);
    e.harness.queue.runUntilIdle();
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
