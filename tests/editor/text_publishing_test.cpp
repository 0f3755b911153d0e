#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "editor_test_support.h"
#include "platform/text/recycled_text_copies.h"

namespace wrenloft::testing {
namespace {

// Counts what the editor tells the store besides the text binding.
struct Reports {
  int publishes = 0;
  int immediateMutations = 0;
  std::vector<platform::Range16> typingSelections;
};

std::function<void(WrenloftTextEditor&)> reporting(Reports& reports) {
  return [&reports](WrenloftTextEditor& value) {
    value.markLatencyPublish = [&reports] { ++reports.publishes; };
    auto immediate = value.refreshWritingReviewAfterImmediateEditorMutation;
    value.refreshWritingReviewAfterImmediateEditorMutation = [&reports, immediate](std::u16string text,
                                                                                   platform::Range16 r) {
      ++reports.immediateMutations;
      immediate(std::move(text), r);
    };
    auto selection = value.publishEditorSelectionFromTextChange;
    value.publishEditorSelectionFromTextChange = [&reports, selection](platform::Range16 r) {
      reports.typingSelections.push_back(r);
      selection(r);
    };
  };
}

TEST(TextPublishingTest, TwoQuickKeysPublishOnceWithTheSecondText) {
  Reports reports;
  EditorFixture e(u"", reporting(reports));
  e.type(u'a');
  e.harness.advance(0.01);
  e.type(u'b');
  e.harness.advance(0.029);
  EXPECT_EQ(reports.publishes, 0);
  EXPECT_EQ(e.store->document.peek().body, u"");
  e.harness.advance(0.002);
  EXPECT_EQ(reports.publishes, 1);
  EXPECT_EQ(e.store->document.peek().body, u"ab");
  EXPECT_EQ(e.store->editorSelection.peek(), (platform::Range16{2, 0}));
}

TEST(TextPublishingTest, LengthDecidesDelayAndWhetherTheStoreCommitsOrStages) {
  struct Case {
    int64_t length;  // after the key
    double delay;
    bool staged;
  };
  const std::vector<Case> cases = {
      {199'999, 0.03, false}, {200'000, 0.22, true}, {999'999, 0.4, true}, {1'000'000, 0.6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Reports reports;
    const std::u16string initial = proseOfLength(static_cast<size_t>(c.length - 1));
    EditorFixture e(initial, reporting(reports));
    const int64_t revision = e.store->editorTextRevision.peek();
    e.view().setSelectedRange({c.length - 1, 0});
    e.type(u'b');
    const std::u16string typed = initial + u"b";
    e.harness.advance(c.delay - 0.002);
    EXPECT_EQ(reports.publishes, 0);
    EXPECT_EQ(e.store->currentEditorBody().size(), initial.size());
    e.harness.advance(0.004);
    EXPECT_EQ(reports.publishes, 1);
    EXPECT_TRUE(e.store->currentEditorBody() == typed);
    EXPECT_EQ(e.store->editorTextRevision.peek(), revision);
    EXPECT_EQ(e.store->latency().undoDepthTracker, 0);
    if (c.staged) {
      EXPECT_TRUE(e.store->stagedEditorBody && *e.store->stagedEditorBody == typed);
      EXPECT_TRUE(e.store->document.peek().body == initial);
      // The selection reaches the store 0.08 s after the key, as a typing selection.
      ASSERT_FALSE(reports.typingSelections.empty());
      EXPECT_EQ(reports.typingSelections.back(), (platform::Range16{c.length, 0}));
    } else {
      EXPECT_FALSE(e.store->stagedEditorBody.has_value());
      EXPECT_TRUE(e.store->document.peek().body == typed);
    }
  }
}

// Keys closer together than the delay keep moving the publish, but not past the longest wait:
// at every length a steady stream of keys reaches the store at most that long after the first
// key it has not been handed.
TEST(TextPublishingTest, AStreamOfKeysIsPublishedAtTheLongestWaitAtEveryLength) {
  const double bound = WrenloftTextEditor::Coordinator::kTextPublishMaxWait;
  ASSERT_LE(bound, 1.0);
  for (const int64_t length : {int64_t{1'000}, int64_t{300'000}, int64_t{600'000}, int64_t{1'200'000}}) {
    SCOPED_TRACE(length);
    const std::u16string initial = proseOfLength(static_cast<size_t>(length));
    // When each publish came and how long the store's text was then.
    std::vector<std::pair<double, size_t>> publishes;
    std::shared_ptr<WrenloftStore> store;
    EditorFixture e(initial, [&publishes, &store](WrenloftTextEditor& value) {
      value.markLatencyPublish = [&publishes, &store] {
        publishes.emplace_back(store->mediaTime(), store->currentEditorBody().size());
      };
    });
    store = e.store;
    e.view().setSelectedRange({length, 0});
    const double start = e.store->mediaTime();
    // When the key that made the text so long was typed.
    std::map<size_t, double> typedAt;
    for (int key = 0; key < 500; ++key) {
      typedAt[e.view().string().size() + 1] = e.store->mediaTime();
      e.type(u'a');
      e.harness.advance(0.01);
    }
    const double typingEnded = e.store->mediaTime();
    ASSERT_GE(publishes.size(), static_cast<size_t>(5 / (bound + 0.01))) << "publishes while keys keep coming";
    size_t handed = initial.size();
    for (const auto& [at, size] : publishes) {
      if (at >= typingEnded) break;
      ASSERT_GT(size, handed);
      // The first key the store had not been handed waited no longer than the bound.
      const double firstWaiting = typedAt.at(handed + 1);
      EXPECT_LE(at - firstWaiting, bound + 1e-9) << "publish at " << at - start << " s";
      handed = size;
    }
    EXPECT_LE(typingEnded - publishes.back().first, bound + 0.011) << "the last publish while typing";
    e.harness.advance(1);
    EXPECT_TRUE(e.store->currentEditorBody() == e.view().string());
  }
}

// What a command reads is what the view shows: the store takes the waiting text first, and a
// store already handed the view's text is not handed it again.
TEST(TextPublishingTest, TheStoreTakesTheWaitingTextOnceAtEveryLength) {
  for (const int64_t length : {int64_t{10}, int64_t{300'000}}) {
    SCOPED_TRACE(length);
    Reports reports;
    const std::u16string initial = proseOfLength(static_cast<size_t>(length));
    EditorFixture e(initial, reporting(reports));
    e.view().setSelectedRange({length, 0});
    e.type(u'b');
    e.store->takeEditorText();
    EXPECT_TRUE(e.store->currentEditorBody() == initial + u"b");
    EXPECT_TRUE(e.store->exportDocument().text == initial + u"b");
    const int published = reports.publishes;
    const std::optional<platform::SharedText> staged = e.store->stagedEditorBody;
    e.store->takeEditorText();
    e.harness.advance(1);
    EXPECT_EQ(reports.publishes, published) << "nothing waits any more";
    if (staged) {
      EXPECT_TRUE(e.store->stagedEditorBody->sharesBufferWith(*staged)) << "staged once";
    }
    // An editor taken down hands over nothing, and the store reads on.
    e.type(u'c');
    e.host->dismantle();
    e.store->takeEditorText();
    EXPECT_TRUE(e.store->currentEditorBody() == initial + u"bc");
  }
}

TEST(TextPublishingTest, FlushPublishesAtOnceAndTheStalePublishDoesNothing) {
  Reports reports;
  EditorFixture e(u"", reporting(reports));
  e.type(u'a');
  e.coordinator().flushPendingText();
  EXPECT_EQ(e.store->document.peek().body, u"a");
  EXPECT_EQ(reports.publishes, 1);
  e.harness.advance(0.1);
  EXPECT_EQ(reports.publishes, 1);
  EXPECT_FALSE(e.coordinator().hasPendingTextValue);
}

TEST(TextPublishingTest, UndoTellsTheStoreAtOnce) {
  Reports reports;
  EditorFixture e(u"", reporting(reports));
  for (char16_t c : std::u16string(u"word")) e.type(c);
  e.harness.advance(1);
  ASSERT_EQ(e.store->document.peek().body, u"word");
  e.view().undo();
  EXPECT_EQ(reports.immediateMutations, 1);
  EXPECT_EQ(e.store->document.peek().body, u"");
  // The debounced publish still follows with the same text.
  e.harness.advance(0.05);
  EXPECT_EQ(e.store->document.peek().body, u"");
}

TEST(TextPublishingTest, ClosingBeforeThePublishLeavesALargeTextStaged) {
  Reports reports;
  const std::u16string initial = proseOfLength(299'999);
  EditorFixture e(initial, reporting(reports));
  e.view().setSelectedRange({299'999, 0});
  e.type(u'b');
  e.harness.advance(0.1);
  ASSERT_FALSE(e.store->stagedEditorBody.has_value());
  e.host->dismantle();
  ASSERT_TRUE(e.store->stagedEditorBody.has_value());
  EXPECT_TRUE(*e.store->stagedEditorBody == initial + u"b");
  EXPECT_TRUE(e.store->document.peek().body == initial);
  // Nothing pending fires after the editor is gone.
  e.harness.advance(1);
  EXPECT_EQ(reports.publishes, 0);
}

TEST(TextPublishingTest, ASelectionChangeRightAfterTypingIsATypingSelection) {
  Reports reports;
  EditorFixture e(u"hello world", reporting(reports));
  e.view().setSelectedRange({5, 0});
  e.harness.advance(1);
  e.type(u'x');
  reports.typingSelections.clear();
  e.harness.advance(0.1);
  e.view().setSelectedRange({0, 0});
  EXPECT_EQ(reports.typingSelections, (std::vector<platform::Range16>{{0, 0}}));
  e.harness.advance(0.2);
  e.view().setSelectedRange({3, 0});
  EXPECT_EQ(reports.typingSelections.size(), 1u);
  EXPECT_EQ(e.store->editorSelection.peek(), (platform::Range16{3, 0}));
}

}  // namespace
}  // namespace wrenloft::testing

namespace wrenloft::testing {
namespace {

// A text that is not long is published as the view's own, shared: the store holds no copy of
// it, and the view's next key copies its text once, leaving what the store holds as it was
// published.
TEST(TextPublishingTest, ThePublishedTextIsSharedWithTheViewAndStaysAsPublished) {
  for (const int64_t length : {int64_t{1'000}, int64_t{90'000}}) {
    SCOPED_TRACE(length);
    const bool staged = length >= WrenloftStore::kLargeTextThreshold;
    const std::u16string initial = proseOfLength(static_cast<size_t>(length));
    EditorFixture e(initial);
    e.view().setSelectedRange({length, 0});
    e.type(u'b');
    e.harness.advance(1);
    ASSERT_TRUE(e.store->liveEditorBody);
    const platform::SharedText published = *e.store->liveEditorBody;
    EXPECT_EQ(published, initial + u"b");
    EXPECT_EQ(published.data(), e.view().string().data()) << "the store holds the view's text";
    EXPECT_EQ(e.store->currentEditorBody().data(), published.data());
    EXPECT_EQ(e.store->stagedEditorBody && e.store->stagedEditorBody->sharesBufferWith(published), staged);
    EXPECT_EQ(e.store->document.peek().body, staged ? initial : initial + u"b");

    e.type(u'c');
    EXPECT_EQ(e.view().string(), initial + u"bc");
    EXPECT_NE(e.view().string().data(), published.data());
    EXPECT_EQ(*e.store->liveEditorBody, initial + u"b") << "the store keeps the published text until the next publish";
    e.harness.advance(1);
    EXPECT_EQ(e.store->currentEditorBody(), initial + u"bc");
    EXPECT_EQ(e.store->currentEditorBody().data(), e.view().string().data());
    EXPECT_EQ(published, initial + u"b");
  }
}

// Keys typed one at a time at the end of a long text, each published before the next.
struct TypingAtTheEnd {
  explicit TypingAtTheEnd(const std::u16string& initial) : e(initial), expected(initial) {
    e.view().setSelectedRange({static_cast<int64_t>(initial.size()), 0});
  }
  // Types one letter; returns where the view's text is now.
  const char16_t* typeKey() {
    e.type(u'a');
    expected += u'a';
    return e.view().string().data();
  }
  // Lets the publish happen; returns the text the store then holds as current.
  platform::SharedText publish() {
    e.harness.advance(2);
    EXPECT_TRUE(e.store->liveEditorBody);
    return e.store->liveEditorBody.value_or(platform::SharedText());
  }

  EditorFixture e;
  std::u16string expected;
};

// A long text is published as a copy, written into the buffer of a copy published before once
// the store has let that go: what the store holds is always the view's text of the publish, and
// a copy someone still holds never changes. Staged and live texts share that copy.
TEST(TextPublishingTest, ALongTextIsCopiedIntoABufferTheStoreLetGo) {
  const std::u16string initial = proseOfLength(600'000);
  TypingAtTheEnd typing(initial);
  std::optional<platform::SharedText> held;
  const std::uint64_t reusedBefore = platform::RecycledTextCopies::reusedBufferCopies();
  for (int key = 0; key < 6; ++key) {
    typing.typeKey();
    const platform::SharedText published = typing.publish();
    EXPECT_EQ(published, typing.expected) << "key " << key;
    EXPECT_NE(published.data(), typing.e.view().string().data()) << "a copy, not the view's own text";
    const std::optional<platform::SharedText>& staged = typing.e.store->stagedEditorBody;
    EXPECT_TRUE(staged && staged->sharesBufferWith(published)) << "key " << key;
    if (key == 2) held = published;  // a reader that keeps one copy
  }
  ASSERT_TRUE(held);
  EXPECT_EQ(held->str(), initial + u"aaa") << "a held copy is never written again";
  EXPECT_GE(platform::RecycledTextCopies::reusedBufferCopies() - reusedBefore, 3u)
      << "the store lets earlier copies go, so their buffers are written again";
}

// A very long text is handed to the store in the view's own buffer, and the view goes on in a
// copy written into the buffer the store held before, once the store has let it go: what the
// store holds is the view's text of the publish, and a text someone else still holds never
// changes.
TEST(TextPublishingTest, AVeryLongTextIsHandedOverAndTheViewTakesTheBufferTheStoreLetGo) {
  const std::u16string initial = proseOfLength(4'000'000);
  TypingAtTheEnd typing(initial);
  const LatencyTextView& view = typing.e.view();
  std::optional<platform::SharedText> held;
  const char16_t* storeBufferBefore = nullptr;
  for (int key = 0; key < 5; ++key) {
    const char16_t* viewBuffer = typing.typeKey();
    const platform::SharedText published = typing.publish();
    EXPECT_EQ(published, typing.expected) << "key " << key;
    EXPECT_EQ(published.data(), viewBuffer) << "the store holds the buffer the view typed into";
    EXPECT_NE(view.string().data(), published.data()) << "the view goes on in a copy of its own";
    EXPECT_EQ(view.string(), typing.expected);
    // The text held since key 2 is never written: key 3's copy goes into a fresh buffer.
    if (storeBufferBefore && key != 3) {
      EXPECT_EQ(view.string().data(), storeBufferBefore) << "key " << key << ": the buffer the store let go";
    }
    if (key == 2) held = published;  // a reader that keeps one text
    storeBufferBefore = published.data();
  }
  ASSERT_TRUE(held);
  EXPECT_EQ(held->str(), initial + u"aaa") << "a held text is never written again";
}

}  // namespace
}  // namespace wrenloft::testing
