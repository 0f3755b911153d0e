#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>

#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "editor/scroll/caret_probe.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/scroll/launch_geometry.h"
#include "editor/scroll/scroll_test_support.h"
#include "editor/store_editor_value.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/text/undo_manager.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using Range = platform::Range16;

// Paragraphs of about 480 units that wrap to several lines, so a narrower window reflows them.
std::u16string wrappingProse(size_t units) {
  std::u16string text;
  while (text.size() < units) {
    for (int w = 0; w < 59; ++w) text += u"wording ";
    text += u"wording.\n";
  }
  text.resize(units);
  return text;
}

// The writer's editor over a store in a shown window 900 x 700 points, with the handler's
// decisions counted. With a caret the session is restored there and the launch has let go.
struct WindowFixture {
  explicit WindowFixture(size_t length, std::optional<int64_t> caret) {
    testing::stylingTestApplication();
    if (caret) testing::writeSavedSession(harness, folder, wrappingProse(length), Range{*caret, 0}, 0);
    store = harness.make();
    if (!caret) store->commitEditorBody(wrappingProse(length), false, true);
    EditorHost::Services services{&harness.queue, &undo, std::make_shared<NoEditorStyling>(),
                                  std::make_shared<EditorScroll>()};
    host = EditorHost::make(
        store->registrar(),
        [this] {
          WrenloftTextEditor value = makeStoreEditorValue(*store);
          value.recordResizeRestoreEvent = [this](std::u16string line) {
            if (line.find(u"resize restore") != std::u16string::npos) ++handlerDecisions;
          };
          return value;
        },
        services);
    harness.queue.runUntilIdle();  // the stored position restored before the window shows
    host->scrollView()->resize(900, 700);
    host->scrollView()->show();
    store->hasRootViewAppeared.set(true);
    settle(2);
  }
  ~WindowFixture() { host->dismantle(); }
  // The editor's window in front with the keyboard in the text, or `other` in front instead.
  void takeKeyboard(bool focused, QWidget& other) {
    if (focused) {
      host->scrollView()->activateWindow();
      QApplication::setActiveWindow(host->scrollView());
      view().setFocus();
    } else {
      other.show();
      other.activateWindow();
      QApplication::setActiveWindow(&other);
      view().clearFocus();
    }
  }
  // Runs the queue and the toolkit's events for `seconds` in small steps.
  void settle(double seconds) {
    for (double t = 0; t < seconds; t += 0.01) {
      QApplication::processEvents();
      harness.queue.advance(0.01);
    }
    QApplication::processEvents();
  }
  LatencyTextView& view() { return *host->textView(); }
  const platform::ClipView& clip() { return *view().clipView(); }
  double viewportRatio(double documentY) { return (documentY - clip().bounds().minY()) / clip().bounds().height(); }

  platform::TemporaryFolder folder;
  testing::StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
  platform::UndoManager undo{&harness.queue};
  std::shared_ptr<EditorHost> host;
  int handlerDecisions = 0;
};

TEST(ResizeEndToEndTest, AWindowShownAfterTheEditorWasMadeIsNoResizeButALaterResizeIs) {
  WindowFixture f(20'000, std::nullopt);
  EXPECT_EQ(f.handlerDecisions, 0);
  f.host->scrollView()->resize(600, 700);
  f.settle(1);
  EXPECT_EQ(f.handlerDecisions, 1);
}

TEST(ResizeEndToEndTest, AfterANarrowerWindowTheCaretsLineComesBackTo45Percent) {
  struct Case {
    const char* name;
    size_t length;
    bool focused;
  };
  const Case cases[] = {
      {"50,000 units, window in the background", 50'000, false},
      {"150,000 units, window in the background", 150'000, false},
      {"50,000 units, focused", 50'000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t caret = static_cast<int64_t>(c.length / 2) + 5;
    WindowFixture f(c.length, caret);
    ASSERT_TRUE(f.host->coordinator()->launchRestoreCompleted);
    QWidget other;
    f.takeKeyboard(c.focused, other);
    QApplication::processEvents();
    ASSERT_EQ(f.view().hasFocus() || f.view().isActiveWindow(), c.focused);

    const auto caretLineRatio = [&f, caret] {
      const std::optional<platform::Rect> line = launchCaretRect(caret, f.view());
      return line ? f.viewportRatio(line->minY()) : -1.0;
    };
    const double ratioBefore = caretLineRatio();
    f.host->scrollView()->resize(600, 700);
    if (!c.focused) {
      // The reflow is in, the resize has not settled yet: the line the caret is on has stayed
      // where it was on screen.
      f.settle(0.1);
      EXPECT_NEAR(caretLineRatio(), ratioBefore, 0.03);
    }
    f.settle(1.5);
    EXPECT_EQ(f.view().selectedRange(), (Range{caret, 0}));
    if (c.focused) {
      platform::LayoutManager& layout = f.view().layoutManager();
      const double glyphTop = layout.boundingRectForGlyphRange({caret, 1}).minY() + f.view().textContainerOrigin().y;
      EXPECT_NEAR(f.viewportRatio(glyphTop), 0.45, 0.01);
    } else {
      EXPECT_NEAR(caretLineRatio(), 0.45, 0.06);
    }
  }
}

// A new font size reflows the whole text; the line the caret is on stays where it was on screen,
// in a text long enough for its heights to be estimates (where a place found from the scroll
// offset alone would be far off) and with the window in the background, as under the settings.
TEST(ResizeEndToEndTest, ANewFontSizeKeepsTheCaretsLineWhereItWasOnScreen) {
  struct Case {
    const char* name;
    size_t length;
    bool caretAtEnd;
    bool focused;
  };
  const Case cases[] = {
      {"600,000 units, caret at the end, window in the background", 600'000, true, false},
      {"600,000 units, caret in the middle, window in the background", 600'000, false, false},
      {"50,000 units, caret at the end, focused", 50'000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto caret = static_cast<int64_t>(c.caretAtEnd ? c.length : c.length / 2 + 5);
    WindowFixture f(c.length, caret);
    ASSERT_TRUE(f.host->coordinator()->launchRestoreCompleted);
    QWidget other;
    f.takeKeyboard(c.focused, other);
    f.settle(0.5);
    const auto caretLineRatio = [&f, caret] {
      const std::optional<platform::Rect> line = launchCaretRect(caret, f.view());
      return line ? f.viewportRatio(line->minY()) : -1.0;
    };
    const double before = caretLineRatio();
    ASSERT_GE(before, 0);
    ASSERT_LE(before, 1);
    f.store->editorFontSize.set(f.store->editorFontSize.peek() + 6);
    f.settle(1.5);
    EXPECT_EQ(f.view().selectedRange(), (Range{caret, 0}));
    EXPECT_NEAR(caretLineRatio(), before, 0.05);
  }
}

TEST(ResizeEndToEndTest, TheInputRectanglePathOfTheProbeLandsInDocumentCoordinates) {
  WindowFixture f(20'000, std::nullopt);
  f.view().clipView()->scrollToPoint({0, 3'000});
  QApplication::processEvents();
  const int64_t location = 4'000;
  const std::optional<platform::Rect> line = launchCaretRect(location, f.view());
  ASSERT_TRUE(line);
  const EditorVisualCaretProbe probe = probeThroughInputRect(location, f.view(), f.clip().documentVisibleRect());
  ASSERT_TRUE(probe.rect);
  EXPECT_NEAR(probe.rect->minY(), line->minY(), 1);
  ASSERT_TRUE(probe.ratio);
  EXPECT_NEAR(*probe.ratio, f.viewportRatio(line->minY()), 0.01);
}

}  // namespace
}  // namespace wrenloft
