// A long text opens in the view shared with the store, and the view takes its own copy after its
// first paint: checked against the view that copies the text at making.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <string>

#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

// The store's text, as the view was made over it.
platform::SharedText storeText(EditorFixture& e) { return e.store->currentEditorText(); }

bool viewSharesStoreText(EditorFixture& e) {
  return e.view().textStorage().sharedString().sharesBufferWith(storeText(e));
}

// The view made the way it was before: a copy of the store's text at making.
void copyAtMaking(WrenloftTextEditor& value) { value.shareText = nullptr; }

// Long paragraphs of mixed prose: Markdown marks, a surrogate pair, CRLF and U+2029 breaks.
std::u16string mixedProse(size_t units) {
  const std::u16string parts[] = {u"She counted the **boats** in the harbour and *remembered* the winter. ",
                                  u"A letter from home \U0001F4DC lay open beside the lamp. ",
                                  u"\r\n",
                                  u"## The second crossing\n\n",
                                  u"`code` and [a link](https://example.org) and a\u00A0no-break space. ",
                                  u"\u2029"};
  std::u16string text;
  for (size_t i = 0; text.size() < units; ++i) text += parts[(i * 7) % 6];
  text.resize(units);
  if (!text.empty() && text.back() >= 0xD800 && text.back() < 0xDC00) text.back() = u'.';
  return text;
}

// The caret stays lit while it lives, so two pictures taken moments apart cannot differ by its
// blink.
struct SteadyCaret {
  SteadyCaret() : flashTime(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
  ~SteadyCaret() { QApplication::setCursorFlashTime(flashTime); }
  int flashTime;
};

// Shows the editor's window and lets it paint, then turns the queue.
void showAndPaint(EditorFixture& e) {
  QApplication::processEvents();
  e.harness.queue.runUntilIdle();
  QApplication::processEvents();
}

TEST(OpenedTextSharingTest, ALongTextOpensSharedAndShowsWhatTheCopiedTextShowed) {
  const SteadyCaret steady;
  struct Case {
    const char* name;
    std::u16string text;
    bool shared;
  };
  const Case cases[] = {
      {"199,999 units: copied as before", proseOfLength(199'999), false},
      {"200,000 units of short lines", proseOfLength(200'000), true},
      {"300,000 units of long mixed paragraphs", mixedProse(300'000), true},
      {"1,000,000 units", proseOfLength(1'000'000), true},
  };
  struct Opened {
    bool sharedAtMaking = false;
    bool sharedAfterPaint = false;
    std::u16string text;
    platform::AttributedString firstScreen;
    platform::Range16 selection;
    double height = 0;
    int scrollRange = 0;
    int scrollValue = 0;
    QImage screen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto open = [&c](bool copied) {
      EditorFixture e(c.text, copied ? copyAtMaking : std::function<void(WrenloftTextEditor&)>{});
      Opened opened;
      opened.sharedAtMaking = viewSharesStoreText(e);
      showAndPaint(e);
      opened.sharedAfterPaint = viewSharesStoreText(e) || e.view().textStorage().isSharingGivenText();
      opened.text = e.view().string();
      opened.firstScreen = e.view().textStorage().attributedSubstring({0, 3000});
      opened.selection = e.view().selectedRange();
      opened.height = e.view().documentFrameSize().height;
      opened.scrollRange = e.host->scrollView()->verticalScroller()->maximum();
      opened.scrollValue = e.host->scrollView()->verticalScroller()->value();
      opened.screen = e.host->scrollView()->grab().toImage();
      return opened;
    };
    const Opened before = open(true);
    const Opened now = open(false);
    EXPECT_FALSE(before.sharedAtMaking);
    EXPECT_EQ(now.sharedAtMaking, c.shared) << "no copy before the first paint";
    EXPECT_FALSE(now.sharedAfterPaint) << "the view's own copy, taken after the first paint";
    EXPECT_TRUE(now.text == c.text);
    EXPECT_TRUE(before.text == c.text);
    EXPECT_TRUE(now.firstScreen == before.firstScreen) << "the same characters and attributes";
    EXPECT_EQ(now.selection, before.selection);
    EXPECT_DOUBLE_EQ(now.height, before.height);
    EXPECT_EQ(now.scrollRange, before.scrollRange);
    EXPECT_EQ(now.scrollValue, before.scrollValue);
    EXPECT_FALSE(now.screen.isNull());
    EXPECT_TRUE(now.screen == before.screen) << "the same pixels, scroller included";
  }
}

// Keys typed into a text opened shared never write into the store's text, and once the view has
// painted they edit its own copy in place; a key that comes before any paint copies the text
// itself, and the copy after the paint is then not taken again.
TEST(OpenedTextSharingTest, KeysEditTheViewsOwnCopyAndNeverTheStoresText) {
  const std::u16string original = proseOfLength(200'000);
  for (const bool paintFirst : {true, false}) {
    SCOPED_TRACE(paintFirst ? "keys after the first paint" : "keys before any paint");
    EditorFixture e(original);
    const platform::SharedText opened = storeText(e);
    ASSERT_TRUE(viewSharesStoreText(e));
    if (paintFirst) showAndPaint(e);

    const char16_t* beforeKeys = e.view().string().data();
    e.type(u'x');
    const char16_t* buffer = e.view().string().data();
    EXPECT_NE(buffer, opened.data());
    if (paintFirst) {
      EXPECT_EQ(buffer, beforeKeys) << "the first key edits the copy taken after the paint";
    }
    e.type(u'y');
    e.type(u'z');
    showAndPaint(e);
    EXPECT_EQ(e.view().string().data(), buffer) << "edited in place, never copied again";
    EXPECT_FALSE(e.view().textStorage().isSharingGivenText());
    EXPECT_TRUE(e.view().string() == u"xyz" + original);
    EXPECT_TRUE(opened == original) << "the store's text as it was opened";

    e.harness.queue.advance(10);
    EXPECT_TRUE(storeText(e) == e.view().string()) << "the keys reach the store by publishing";
  }
}

}  // namespace
}  // namespace wrenloft::testing
