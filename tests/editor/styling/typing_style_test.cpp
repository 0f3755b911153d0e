#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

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

}  // namespace
}  // namespace wrenloft
