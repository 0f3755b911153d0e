#include "platform/text/layout_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/attribute_additions.h"
#include "platform/text/testing/fixed_metrics_backend.h"
#include "platform/text/testing/fixed_metrics_layout.h"

namespace wrenloft::platform {
namespace {

// Fixed metrics: every glyph 8 wide, every line 16 high; lines 80 wide (10 glyphs) after the
// container's padding of 5 on each side.
struct Fixture : FixedMetricsLayout {
  explicit Fixture(std::u16string text) : FixedMetricsLayout(std::move(text), 90) {}
};

std::u16string manyParagraphs(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"para\n";
  return text;
}

TEST(LayoutManagerTest, LaysOutOnlyWhatIsAskedFor) {
  Fixture f(manyParagraphs(1000));
  EXPECT_EQ(f.layout->paragraphCount(), 1001u);  // the empty paragraph after the last break
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 0u);

  f.layout->ensureLayout(Rect{0, 0, 90, 50});  // four 16-high paragraphs reach y = 50
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 4u);

  f.layout->ensureLayout(Range16{500 * 5, 3});  // one paragraph deep in the text
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 5u);
  EXPECT_TRUE(f.layout->isLaidOut(500 * 5));
  EXPECT_FALSE(f.layout->isLaidOut(499 * 5));
}

TEST(LayoutManagerTest, EstimatedHeightsGiveLaterParagraphsPositionsAndYieldToRealOnes) {
  Fixture f(manyParagraphs(100));
  f.layout->setEstimationParameters(40, 8, 0);
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 101 * 40);
  EXPECT_DOUBLE_EQ(f.layout->paragraphTop(50 * 5), 50 * 40);

  f.layout->ensureLayout(Range16{10 * 5, 1});
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 100 * 40 + 16);
  EXPECT_DOUBLE_EQ(f.layout->paragraphTop(11 * 5), 10 * 40 + 16);
  EXPECT_DOUBLE_EQ(f.layout->paragraphTop(10 * 5), 10 * 40);
}

TEST(LayoutManagerTest, GlyphRangeForRectIsEmptyWhereNothingIsLaidOut) {
  Fixture f(manyParagraphs(100));
  Rect farDown{0, 800, 90, 40};
  EXPECT_TRUE(f.layout->glyphRangeForBoundingRect(farDown).empty());
  f.layout->ensureLayout(farDown);
  Range16 r = f.layout->glyphRangeForBoundingRect(farDown);
  EXPECT_EQ(r.location, 50 * 5);  // paragraph 50 starts at y = 800
  EXPECT_EQ(r.length, 3 * 5);      // y 800...840 meets paragraphs 50, 51 and 52
  EXPECT_TRUE(f.layout->glyphRangeForBoundingRect(Rect{0, 0, 90, 40}).empty());
}

TEST(LayoutManagerTest, LineFragmentsAndBoundingRectsOfAKnownText) {
  // Wraps as "hello " | "world " | "again\n", then "xy".
  Fixture f(u"hello world again\nxy");
  Range16 line;
  EXPECT_EQ(f.layout->lineFragmentRectForGlyphAt(7, &line), (Rect{0, 16, 90, 16}));
  EXPECT_EQ(line, (Range16{6, 6}));
  f.layout->lineFragmentRectForGlyphAt(14, &line);
  EXPECT_EQ(line, (Range16{12, 6}));  // the terminator belongs to the last line

  struct Case {
    const char* name;
    Range16 range;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {"three glyphs at the start", {0, 3}, {5, 0, 24, 16}},
      {"across a soft wrap", {4, 4}, {5, 0, 48, 32}},
      {"the second paragraph", {18, 2}, {5, 48, 16, 16}},
      {"an empty range is a zero-width line box", {19, 0}, {13, 48, 0, 16}},
  };
  for (const Case& c : cases) EXPECT_EQ(f.layout->boundingRectForGlyphRange(c.range), c.expected) << c.name;

  std::vector<Rect> rects = f.layout->enclosingRectsForGlyphRange({4, 4});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{37, 0, 48, 16}));  // runs on to the trailing edge
  EXPECT_EQ(rects[1], (Rect{5, 16, 16, 16}));
}

TEST(LayoutManagerTest, PointsMapToCaretsAndCharacters) {
  Fixture f(u"hello world again\nxy");
  struct Case {
    Point point;
    int64_t insertion;
  };
  const std::vector<Case> cases = {
      {{22, 20}, 8},    // second line, nearest caret 21
      {{0, 2}, 0},      // left of the first line
      {{200, 2}, 5},    // right of a soft-wrapped line: before its last blank
      {{200, 40}, 17},  // right of the paragraph's last line: before the terminator
      {{14, 500}, 19},  // below everything: last line
      {{-3, -10}, 0},   // above everything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.layout->insertionIndexForPoint(c.point), c.insertion) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(f.layout->characterIndexForPoint({22, 20}), 8);
  EXPECT_EQ(f.layout->caretRectForIndex(20), (Rect{21, 48, 0, 16}));
  EXPECT_EQ(f.layout->indexOnAdjacentLine(8, +1, 21), std::optional<int64_t>(14));
  EXPECT_EQ(f.layout->indexOnAdjacentLine(1, -1, 13), std::nullopt);
}

TEST(LayoutManagerTest, EditsRelayOutOnlyTheParagraphsTheyTouch) {
  Fixture f(u"one\ntwo\nthree\nfour\nfive");
  f.layout->ensureLayoutForContainer();
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 5u);
  f.storage.replaceCharacters({9, 0}, u"X");  // inside "three"
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 4u);
  EXPECT_FALSE(f.layout->isLaidOut(9));
  EXPECT_TRUE(f.layout->isLaidOut(4));
  EXPECT_TRUE(f.layout->isLaidOut(16));

  f.storage.replaceCharacters({1, 0}, u"\n");
  EXPECT_EQ(f.layout->paragraphCount(), 6u);
  EXPECT_EQ(f.layout->paragraphRangeForIndex(0), (Range16{0, 2}));
  EXPECT_EQ(f.layout->paragraphRangeForIndex(2), (Range16{2, 3}));

  f.storage.replaceCharacters({0, f.storage.length()}, u"");
  EXPECT_EQ(f.layout->paragraphCount(), 1u);
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 16);
}

// Where the layout manager asked for repainting: the furthest end of the ranges it named.
struct DisplayRecorder final : LayoutManagerListener {
  void layoutManagerDidInvalidateDisplay(Range16 range) override { end = std::max(end, range.end()); }
  void layoutManagerDidChangeHeight() override { ++heightChanges; }
  int64_t end = -1;
  int heightChanges = 0;
};

// An edited paragraph that keeps its height is repainted alone; whatever follows is repainted
// as soon as a paragraph's lines or height change, at the edit or when it is laid out again.
TEST(LayoutManagerTest, RepaintsReachPastAParagraphOnlyWhenItsHeightChanges) {
  ParagraphStyle spaced;
  spaced.paragraphSpacing = 10;
  struct Case {
    const char* name;
    std::function<void(TextStorage&)> edit;
    int64_t endAfterEdit;    // -1: none
    int64_t endAfterLayout;  // -1: nothing more
  };
  // "one\ntwo\nthree\nfour\nfive": "three" and its line feed are 8..14; ten glyphs fit a line.
  const std::vector<Case> cases = {
      {"a letter inside a paragraph", [](TextStorage& s) { s.replaceCharacters({9, 0}, u"X"); }, 15, -1},
      {"a deletion inside a paragraph", [](TextStorage& s) { s.replaceCharacters({9, 2}, u""); }, 12, -1},
      {"letters that wrap the paragraph", [](TextStorage& s) { s.replaceCharacters({9, 0}, u"XXXXXXXXXX"); }, 24, 33},
      {"a line break", [](TextStorage& s) { s.replaceCharacters({9, 0}, u"\n"); }, 24, -1},
      {"a letter at a paragraph's start", [](TextStorage& s) { s.replaceCharacters({8, 0}, u"#"); }, 15, -1},
      {"a deletion at a paragraph's start", [](TextStorage& s) { s.replaceCharacters({8, 1}, u""); }, 13, -1},
      {"letters at a paragraph's start that wrap it",
       [](TextStorage& s) { s.replaceCharacters({8, 0}, u"XXXXXXXXXX"); }, 24, 33},
      {"a deleted line break joining two paragraphs", [](TextStorage& s) { s.replaceCharacters({7, 1}, u""); }, 22,
       -1},
      {"a font of the same line height",
       [](TextStorage& s) {
         s.addAttribute({9, 2}, attr::kFont, FontDescriptor{"B", 20});
       },
       14, -1},
      {"paragraph spacing", [spaced](TextStorage& s) { s.addAttribute({8, 6}, attr::kParagraphStyle, spaced); }, 14, 23},
  };
  // Laid out again by a layout pass, or by a geometry query (as a caret rectangle asked for
  // before the paint does it): a paragraph whose height changed reports the new height as well
  // as the repaint.
  for (const Case& c : cases) {
    for (const bool byQuery : {false, true}) {
      Fixture f(u"one\ntwo\nthree\nfour\nfive");
      f.storage.setAttributes({0, f.storage.length()}, Attributes{{attr::kFont, FontDescriptor{}}});
      f.layout->ensureLayoutForContainer();
      DisplayRecorder display;
      f.layout->addListener(&display);
      c.edit(f.storage);
      EXPECT_EQ(display.end, c.endAfterEdit) << c.name;
      const double heightBefore = f.layout->usedRect().height();
      display = {};
      if (byQuery) {
        (void)f.layout->caretRectForIndex(9);
      } else {
        f.layout->ensureLayoutForContainer();
      }
      EXPECT_EQ(display.end, c.endAfterLayout) << c.name << (byQuery ? ", by a query" : "");
      EXPECT_EQ(display.heightChanges > 0, f.layout->usedRect().height() != heightBefore) << c.name;
      f.layout->removeListener(&display);
    }
  }
}

// An attribute edit that leaves a paragraph's runs as they were (a reset and the same styles
// again, as a style pass does) keeps its layout; every other one lays it out again, and what is
// laid out is what a fresh layout of the text gives.
TEST(LayoutManagerTest, AttributeEditsThatEndAsTheyBeganKeepTheLayouts) {
  const Attributes base{{attr::kFont, FontDescriptor{}}};
  const Attributes bold{{attr::kFont, FontDescriptor{"B", 20}}};
  ParagraphStyle spaced;
  spaced.paragraphSpacing = 10;
  // "one\ntwo\nthree\nfour\nfive": paragraphs at 0, 4, 8, 14, 19; "two" and "four" are bold.
  struct Case {
    const char* name;
    std::function<void(TextStorage&)> edit;
    std::vector<bool> laidOut;  // per paragraph, after the edit
  };
  const std::vector<Case> cases = {
      {"a reset and the same styles",
       [&](TextStorage& s) {
         s.beginEditing();
         s.setAttributes({0, s.length()}, base);
         s.addAttribute({4, 3}, attr::kFont, FontDescriptor{"B", 20});
         s.addAttribute({14, 4}, attr::kFont, FontDescriptor{"B", 20});
         s.endEditing();
       },
       {true, true, true, true, true}},
      {"a reset that drops one bold word",
       [&](TextStorage& s) {
         s.beginEditing();
         s.setAttributes({0, s.length()}, base);
         s.addAttribute({4, 3}, attr::kFont, FontDescriptor{"B", 20});
         s.endEditing();
       },
       {true, true, true, false, true}},
      {"a bold word split in two runs of the same font",
       [&](TextStorage& s) { s.addAttribute({4, 1}, attr::kFont, FontDescriptor{"B", 20}); },
       {true, true, true, true, true}},
      {"a new font inside a paragraph", [&](TextStorage& s) { s.setAttributes({9, 2}, bold); },
       {true, true, false, true, true}},
      {"a paragraph style over two paragraphs",
       [&](TextStorage& s) {
         s.addAttribute({8, 8}, attr::kParagraphStyle, spaced);
       },
       {true, true, false, false, true}},
  };
  for (const Case& c : cases) {
    Fixture f(u"one\ntwo\nthree\nfour\nfive");
    f.storage.setAttributes({0, f.storage.length()}, base);
    f.storage.setAttributes({4, 3}, bold);
    f.storage.setAttributes({14, 4}, bold);
    f.layout->ensureLayoutForContainer();
    c.edit(f.storage);
    for (size_t i = 0; i < c.laidOut.size(); ++i) {
      const int64_t start = f.layout->paragraphRangeForIndex(std::vector<int64_t>{0, 4, 8, 14, 19}[i]).location;
      EXPECT_EQ(f.layout->isLaidOut(start), c.laidOut[i]) << c.name << " paragraph " << i;
    }
    Fixture fresh(f.storage.string());
    fresh.storage.replaceCharacters({0, fresh.storage.length()}, f.storage.attributedSubstring({0, f.storage.length()}));
    const auto kept = f.layout->paragraphsInRect({0, 0, 90, 1000});
    const auto made = fresh.layout->paragraphsInRect({0, 0, 90, 1000});
    ASSERT_EQ(kept.size(), made.size()) << c.name;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].range, made[i].range) << c.name;
      EXPECT_DOUBLE_EQ(kept[i].top, made[i].top) << c.name;
      EXPECT_EQ(kept[i].layout->lines, made[i].layout->lines) << c.name;
    }
  }
}

TEST(LayoutManagerTest, ParagraphsFollowCrLfAndOtherTerminators) {
  struct Case {
    const char* name;
    std::u16string text;
    std::function<void(TextStorage&)> edit;
    std::vector<Range16> paragraphs;
  };
  const std::vector<Case> cases = {
      {"CRLF is one terminator", u"a\r\nb", nullptr, {{0, 3}, {3, 1}}},
      {"every terminator kind", u"a\rb\nc\u2029d\u0085e\u2028f", nullptr, {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 3}}},
      {"a trailing break leaves an empty last paragraph", u"a\n", nullptr, {{0, 2}, {2, 0}}},
      {"text between CR and LF splits them",
       u"a\r\nb",
       [](TextStorage& s) { s.replaceCharacters({2, 0}, u"x"); },
       {{0, 2}, {2, 2}, {4, 1}}},
      {"deleting what separated CR and LF joins them",
       u"a\rx\nb",
       [](TextStorage& s) { s.replaceCharacters({2, 1}, u""); },
       {{0, 3}, {3, 1}}},
      {"typing LF after CR makes CRLF",
       u"a\rb",
       [](TextStorage& s) { s.replaceCharacters({2, 0}, u"\n"); },
       {{0, 3}, {3, 1}}},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    if (c.edit) c.edit(f.storage);
    std::vector<Range16> got;
    for (int64_t i = 0; i <= f.storage.length();) {
      Range16 p = f.layout->paragraphRangeForIndex(i);
      got.push_back(p);
      if (p.length == 0) break;
      i = p.end();
      if (i == f.storage.length() && got.back().end() == i &&
          f.layout->paragraphRangeForIndex(i) == got.back()) {
        break;
      }
    }
    EXPECT_EQ(got, c.paragraphs) << c.name;
    EXPECT_EQ(f.layout->paragraphCount(), c.paragraphs.size()) << c.name;
  }
}

TEST(LayoutManagerTest, TemporaryAttributesNeverRelayoutAndFollowEdits) {
  Fixture f(u"alpha beta gamma");
  f.layout->ensureLayoutForContainer();
  uint64_t layouts = f.layout->paragraphLayoutCount();
  f.layout->addTemporaryAttribute(attr::kForegroundColor, Color::white(0.5), {6, 4});
  f.layout->addTemporaryAttribute(attr::kStrokeWidth, -1.6, {6, 4});
  EXPECT_EQ(f.layout->paragraphLayoutCount(), layouts);
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 1u);

  f.storage.replaceCharacters({0, 0}, u"<<");
  Range16 effective;
  const Attributes& temp = f.layout->temporaryAttributesAt(9, &effective);
  EXPECT_TRUE(temp.contains(attr::kStrokeWidth));
  EXPECT_EQ(effective, (Range16{8, 4}));
  f.layout->removeTemporaryAttribute(attr::kStrokeWidth, {0, f.storage.length()});
  EXPECT_FALSE(f.layout->temporaryAttributesAt(9).contains(attr::kStrokeWidth));
  EXPECT_TRUE(f.layout->temporaryAttributesAt(9).contains(attr::kForegroundColor));
}

TEST(LayoutManagerTest, TemporaryAdditionsAndRemovalsInOneGoLeaveWhatOneByOneLeaves) {
  const std::vector<AttributesPtr> pool = {
      makeAttributes({{attr::kForegroundColor, Color::white(0)}}),
      makeAttributes({{attr::kForegroundColor, Color::white(1)}}),
      makeAttributes({{attr::kFont, FontDescriptor{"A", 12}}, {attr::kForegroundColor, Color::white(0)}}),
      makeAttributes({{attr::kStrokeWidth, -1.6}}),
  };
  uint32_t seed = 7;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  };
  const auto temporary = [](const LayoutManager& layout, int64_t n) {
    std::vector<std::pair<Range16, Attributes>> joined;  // what each unit carries
    layout.enumerateTemporaryAttributes({0, n}, [&](Range16 r, const Attributes& a) {
      if (!joined.empty() && joined.back().first.end() == r.location && joined.back().second == a) {
        joined.back().first.length += r.length;
      } else {
        joined.push_back({r, a});
      }
    });
    return joined;
  };
  for (int round = 0; round < 200; ++round) {
    const std::u16string text(30 + rnd(50), u'x');
    const auto n = static_cast<int64_t>(text.size());
    Fixture one(text), batch(text);
    for (int i = rnd(6); i > 0; --i) {
      const Range16 r{rnd(static_cast<uint32_t>(n)), rnd(20)};
      const AttributesPtr& a = pool[rnd(4)];
      for (Fixture* f : {&one, &batch}) f->layout->addTemporaryAttributes(*a, r);
    }
    AttributeAdditions additions;
    for (int i = rnd(20); i > 0; --i) {
      const Range16 r{static_cast<int64_t>(rnd(static_cast<uint32_t>(n + 4))) - 2, rnd(rnd(3) == 0 ? 40 : 8)};
      const AttributesPtr& a = pool[rnd(4)];
      one.layout->addTemporaryAttributes(*a, r);
      additions.add(r, a);
    }
    const auto was = temporary(*batch.layout, n);
    const uint64_t stamp = batch.layout->temporaryAttributesStamp();
    batch.layout->addTemporaryAttributes(additions);
    const auto now = temporary(*batch.layout, n);
    ASSERT_EQ(now, temporary(*one.layout, n)) << "round " << round;
    ASSERT_EQ(batch.layout->temporaryAttributesStamp() != stamp, now != was) << "round " << round;

    // Keys removed together leave what removing them one after another leaves.
    const Range16 cut{rnd(static_cast<uint32_t>(n)), rnd(40)};
    const std::vector<AttributeKey> keys = rnd(2) == 0 ? std::vector<AttributeKey>{attr::kFont, attr::kStrokeWidth}
                                                       : std::vector<AttributeKey>{attr::kForegroundColor};
    for (const AttributeKey& key : keys) one.layout->removeTemporaryAttribute(key, cut);
    const uint64_t beforeRemoval = batch.layout->temporaryAttributesStamp();
    batch.layout->removeTemporaryAttributes(keys, cut);
    const auto removed = temporary(*batch.layout, n);
    ASSERT_EQ(removed, temporary(*one.layout, n)) << "round " << round;
    ASSERT_EQ(batch.layout->temporaryAttributesStamp() != beforeRemoval, removed != now) << "round " << round;
  }
  // Removing what is not there keeps the stamp; an edit of the text under them moves it.
  Fixture f(u"alpha beta");
  const uint64_t stamp = f.layout->temporaryAttributesStamp();
  f.layout->removeTemporaryAttribute(attr::kStrokeWidth, {0, 10});
  EXPECT_EQ(f.layout->temporaryAttributesStamp(), stamp);
  f.storage.replaceCharacters({0, 1}, u"A");
  EXPECT_NE(f.layout->temporaryAttributesStamp(), stamp);
}

// A rewrite of temporary attributes redraws exactly the units whose look it changed (a temporary
// colour, or the stored one where there is none, and the outline; a temporary font draws nothing),
// and whatever it asked to redraw outside its range.
TEST(LayoutManagerTest, RewrittenTemporaryAttributesRedrawOnlyWhatLooksDifferent) {
  const std::vector<Attributes> pool = {
      Attributes{{attr::kForegroundColor, Color::white(0)}},
      Attributes{{attr::kForegroundColor, Color::white(1)}},
      Attributes{{attr::kFont, FontDescriptor{"A", 12}}},
      Attributes{{attr::kFont, FontDescriptor{"A", 12}}, {attr::kForegroundColor, Color::white(0)}},
      Attributes{{attr::kStrokeWidth, -1.6}},
  };
  struct Redrawn final : LayoutManagerListener {
    void layoutManagerDidInvalidateDisplay(Range16 range) override {
      for (int64_t i = range.location; i < range.end(); ++i) units.at(static_cast<size_t>(i)) = true;
    }
    void layoutManagerDidChangeHeight() override {}
    std::vector<bool> units;
  };
  // What a unit looks like: its colour and its outline.
  const auto look = [](const Fixture& f, int64_t i) {
    const Attributes& temporary = f.layout->temporaryAttributesAt(i);
    const Color* colour = temporary.get<Color>(attr::kForegroundColor);
    if (!colour) colour = f.storage.attributesAt(i).get<Color>(attr::kForegroundColor);
    const double* stroke = temporary.get<double>(attr::kStrokeWidth);
    return std::make_pair(colour ? std::optional<Color>(*colour) : std::nullopt,
                          stroke ? std::optional<double>(*stroke) : std::nullopt);
  };
  uint32_t seed = 11;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    const std::u16string text(20 + rnd(60), u'x');
    const auto n = static_cast<int64_t>(text.size());
    Fixture f(text);
    for (int i = rnd(4); i > 0; --i) {
      f.storage.addAttribute({rnd(static_cast<uint32_t>(n)), rnd(15)}, attr::kForegroundColor, Color::white(rnd(2)));
    }
    for (int i = rnd(8); i > 0; --i) {
      f.layout->addTemporaryAttributes(pool[rnd(5)], {rnd(static_cast<uint32_t>(n)), rnd(15)});
    }
    const int64_t from = rnd(static_cast<uint32_t>(n));
    const Range16 range = clampRange({from, rnd(static_cast<uint32_t>(n))}, n);
    std::vector<std::pair<std::optional<Color>, std::optional<double>>> was;
    for (int64_t i = 0; i < n; ++i) was.push_back(look(f, i));
    const Range16 askedOutside = clampRange({range.end() + 1, 2}, n);
    Redrawn redrawn;
    redrawn.units.assign(static_cast<size_t>(n), false);
    f.layout->addListener(&redrawn);
    f.layout->rewriteTemporaryAttributes(range, [&] {
      // Often taken away and laid again as it was, as the feedback does on most lines.
      if (rnd(2) == 0) {
        f.layout->removeTemporaryAttributes({attr::kForegroundColor, attr::kFont, attr::kStrokeWidth}, range);
      }
      for (int i = rnd(5); i > 0; --i) {
        const Range16 r{range.location + rnd(static_cast<uint32_t>(range.length + 1)), rnd(10)};
        f.layout->addTemporaryAttributes(pool[rnd(5)], overlap(r, range));
      }
      f.layout->invalidateDisplay(range);
      f.layout->invalidateDisplay(askedOutside);
    });
    f.layout->removeListener(&redrawn);
    for (int64_t i = 0; i < n; ++i) {
      const bool changed = look(f, i) != was[static_cast<size_t>(i)];
      ASSERT_FALSE(changed && !range.contains(i)) << "round " << round << ": unit " << i;
      const bool expected = changed || askedOutside.contains(i);
      ASSERT_EQ(redrawn.units[static_cast<size_t>(i)], expected) << "round " << round << ": unit " << i;
    }
  }
}

TEST(LayoutManagerTest, ColourOnlyAndUnchangedAttributeEditsKeepTheLayouts) {
  struct Case {
    const char* name;
    std::function<void(TextStorage&)> edit;
    bool keepsLayout;
    bool colorsOutOfDate;
  };
  const std::vector<Case> cases = {
      {"a new foreground",
       [](TextStorage& s) {
         s.addAttribute({5, 3}, attr::kForegroundColor, Color::white(0.5));
       },
       true, true},
      {"a font set to the font it has",
       [](TextStorage& s) {
         s.addAttribute({5, 3}, attr::kFont, FontDescriptor{});
       },
       true, false},
      {"a new font",
       [](TextStorage& s) {
         s.addAttribute({5, 3}, attr::kFont, FontDescriptor{"B", 20});
       },
       false, false},
      {"a colour and an underline together",
       [](TextStorage& s) {
         s.beginEditing();
         s.addAttribute({5, 3}, attr::kForegroundColor, Color::white(0.5));
         s.addAttribute({5, 3}, attr::kUnderlineStyle, int64_t{1});
         s.endEditing();
       },
       false, false},
  };
  for (const Case& c : cases) {
    Fixture f(u"one\ntwo\nthree\nfour");
    f.storage.setAttributes({0, f.storage.length()}, Attributes{{attr::kFont, FontDescriptor{}}});
    f.layout->ensureLayoutForContainer();
    const uint64_t layouts = f.layout->paragraphLayoutCount();
    c.edit(f.storage);
    EXPECT_EQ(f.layout->isLaidOut(5), c.keepsLayout) << c.name;
    EXPECT_TRUE(f.layout->isLaidOut(0)) << c.name;
    for (const LaidOutParagraph& p : f.layout->paragraphsInRect({0, 0, 90, 1000})) {
      EXPECT_EQ(p.layout->colorsOutOfDate, c.colorsOutOfDate && p.range.contains(5)) << c.name;
    }
    EXPECT_EQ(f.layout->paragraphLayoutCount() - layouts, c.keepsLayout ? 0u : 1u) << c.name;
  }
}

TEST(LayoutManagerTest, ParagraphStyleSpacingAndIndentsPlaceLines) {
  ParagraphStyle style;
  style.lineSpacing = 4;
  style.paragraphSpacing = 10;
  style.firstLineHeadIndent = 16;
  style.headIndent = 8;
  Fixture f(u"aaaa bbbb cccc\nz");
  f.storage.addAttribute({0, 15}, attr::kParagraphStyle, style);
  // First line 64 wide after a 16 indent: "aaaa " fits, "bbbb" would reach 80.
  Range16 line;
  EXPECT_EQ(f.layout->lineFragmentRectForGlyphAt(0, &line), (Rect{0, 0, 90, 20}));
  EXPECT_EQ(line, (Range16{0, 5}));
  EXPECT_EQ(f.layout->lineFragmentUsedRectForGlyphAt(6).x(), 13);
  EXPECT_DOUBLE_EQ(f.layout->paragraphTop(15), 2 * 20 + 10);
}

TEST(LayoutManagerTest, ContainerWidthChangeReestimatesAndRelaysOnDemand) {
  Fixture f(u"0123456789012345678901234567890123456789");
  f.layout->ensureLayoutForContainer();
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 4 * 16);
  f.container.setSize({170, kGreatestFiniteMagnitude});
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 0u);
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 2 * 16);  // the estimate at 20 glyphs a line
  f.layout->ensureLayoutForContainer();
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 2 * 16);
}

// Every paragraph's top and every caret's rectangle, once everything is laid out.
std::vector<double> wholeGeometry(LayoutManager& layout, TextStorage& storage) {
  layout.ensureLayoutForContainer();
  std::vector<double> g{layout.totalHeight()};
  for (int64_t i = 0; i <= storage.length(); ++i) {
    const Rect caret = layout.caretRectForIndex(i);
    g.insert(g.end(), {layout.paragraphTop(i), caret.x(), caret.y(), caret.height()});
  }
  return g;
}

TEST(LayoutManagerTest, LayoutsPreparedAheadShowNothingUntilAParagraphIsAskedFor) {
  Fixture f(manyParagraphs(100));
  f.layout->setEstimationParameters(40, 8, 0);
  DisplayRecorder recorder;
  f.layout->addListener(&recorder);

  // Ten five-unit paragraphs make fifty units: it stops at the eleventh.
  EXPECT_EQ(f.layout->prepareLayouts(0, f.storage.length(), 50), 50);
  EXPECT_EQ(f.layout->preparedParagraphCount(), 10u);
  EXPECT_EQ(f.layout->paragraphLayoutCount(), 10u);
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 0u);
  EXPECT_DOUBLE_EQ(f.layout->totalHeight(), 101 * 40);
  EXPECT_EQ(recorder.heightChanges, 0);
  EXPECT_EQ(recorder.end, -1);
  // Going on from there; the empty last paragraph is left to be laid out when shown.
  EXPECT_EQ(f.layout->prepareLayouts(50, f.storage.length(), 10'000), f.storage.length());
  EXPECT_EQ(f.layout->preparedParagraphCount(), 100u);

  f.layout->ensureLayout(Rect{0, 0, 90, 100});  // seven paragraphs, 16 high once taken, reach y = 100
  EXPECT_EQ(f.layout->paragraphLayoutCount(), 100u);
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 7u);
  EXPECT_EQ(f.layout->preparedParagraphCount(), 93u);
  EXPECT_DOUBLE_EQ(f.layout->paragraphTop(4 * 5), 4 * 16);
  f.layout->removeListener(&recorder);

  Fixture fresh(manyParagraphs(100));
  EXPECT_EQ(wholeGeometry(*f.layout, f.storage), wholeGeometry(*fresh.layout, fresh.storage));
  EXPECT_EQ(f.layout->paragraphLayoutCount(), 101u);  // only the empty last paragraph was laid out
}

TEST(LayoutManagerTest, APreparedLayoutIsTakenOnlyForWhatItWasMadeFor) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> change;
    uint64_t layoutsAfter;  // of the five paragraphs and the empty last one
  };
  const std::vector<Case> cases = {
      {"nothing", [](Fixture&) {}, 6},
      {"a longer second paragraph", [](Fixture& f) { f.storage.replaceCharacters({6, 0}, u"-twelve-more"); }, 7},
      {"a new paragraph before the third",
       [](Fixture& f) { f.storage.replaceCharacters({8, 0}, u"inserted\n"); }, 8},
      {"a new paragraph style on the fourth",
       [](Fixture& f) {
         ParagraphStyle style;
         style.firstLineHeadIndent = 16;
         f.storage.addAttribute({14, 5}, attr::kParagraphStyle, style);
       },
       7},
      {"a colour on the fourth",
       [](Fixture& f) { f.storage.addAttribute({14, 2}, attr::kForegroundColor, Color::white(0.5)); }, 7},
      {"the first paragraph gone", [](Fixture& f) { f.storage.replaceCharacters({0, 4}, u""); }, 7},
      {"a narrower container", [](Fixture& f) { f.container.setSize({50, kGreatestFiniteMagnitude}); }, 11},
      {"everything drawn anew", [](Fixture& f) { f.layout->invalidateLayout({0, f.storage.length()}); }, 11},
  };
  const std::u16string text = u"one\ntwo\nthree\nfour\nfive-and-a-long-tail\n";
  for (const Case& c : cases) {
    Fixture prepared(text);
    EXPECT_EQ(prepared.layout->prepareLayouts(0, prepared.storage.length(), 1000), prepared.storage.length());
    c.change(prepared);
    Fixture plain(text);
    c.change(plain);
    EXPECT_EQ(wholeGeometry(*prepared.layout, prepared.storage), wholeGeometry(*plain.layout, plain.storage))
        << c.name;
    EXPECT_EQ(prepared.layout->paragraphLayoutCount(), c.layoutsAfter) << c.name;
  }
}

namespace wholetext {

// What the index holds, read through the layout manager: each paragraph's range and top.
struct Paragraphs {
  std::vector<Range16> ranges;
  std::vector<double> tops;
  double totalHeight = 0;
};

Paragraphs paragraphsOf(const LayoutManager& layout) {
  Paragraphs p;
  p.totalHeight = layout.totalHeight();
  int64_t at = 0;
  for (size_t i = 0; i < layout.paragraphCount(); ++i) {
    p.ranges.push_back(layout.paragraphRangeForIndex(at));
    p.tops.push_back(layout.paragraphTop(at));
    at = p.ranges.back().end();
  }
  return p;
}

// Texts of every paragraph terminator (LF, CR, CRLF, U+0085, U+2029) among units that are none
// (U+2028, VT, FF, U+0084, a surrogate pair), with paragraphs long enough to wrap in the
// fixture's 10-glyph lines, so a terminator counted into a paragraph's content shows in its height.
std::vector<std::u16string> generatedTexts() {
  uint32_t seed = 56;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const std::u16string_view breaks[] = {u"\n", u"\r", u"\r\n", u"\u0085", u"\u2029", u"\n\n", u"\r\r\n"};
  const std::u16string_view others[] = {u"\u2028", u"\u000B", u"\u000C", u"\u0084", u"\U0001F600", u"x"};
  std::vector<std::u16string> texts;
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const uint32_t paragraphs = round % 10 == 0 ? 300 + rnd(100) : rnd(40);  // several blocks too
    for (uint32_t i = 0; i < paragraphs; ++i) {
      const uint32_t length = rnd(4) == 0 ? 10 * rnd(4) : rnd(45);  // exact line multiples too
      for (uint32_t k = 0; k < length; ++k) text += rnd(6) == 0 ? others[rnd(6)] : u"x";
      if (i + 1 < paragraphs || rnd(2) == 0) text += breaks[rnd(7)];
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace wholetext

// A whole text indexed in one pass (when the layout manager is made, and when a new text
// replaces the old one from its start to its end, as when a document is opened into a view)
// gives the paragraphs, estimated heights and total height that the edit-by-edit path gives for
// the same text inserted after two paragraphs, for every kind of line break.
TEST(LayoutManagerTest, AWholeTextIndexedAtOnceMatchesTheSameTextIndexedByAnEdit) {
  using namespace wholetext;
  const std::u16string lead = u"A\nB\n";
  const std::vector<std::u16string> texts = generatedTexts();
  for (size_t round = 0; round < texts.size(); ++round) {
    const std::u16string whole = lead + u"\n" + texts[round];
    // The general path: an insertion after the two leading paragraphs. It begins with an empty
    // paragraph so that it never stays inside one (which keeps its old height on purpose).
    Fixture edited(lead);
    edited.storage.replaceCharacters(Range16{static_cast<int64_t>(lead.size()), 0}, u"\n" + texts[round]);
    const Paragraphs expected = paragraphsOf(*edited.layout);

    Fixture made(whole);  // indexed when the layout manager is made
    Fixture opened(u"");  // a new text replacing the empty one
    opened.storage.replaceCharacters(Range16{0, 0}, whole);
    Fixture replaced(texts[(round + 1) % texts.size()] + u"old\nlaid out\n");  // and a laid-out one
    replaced.layout->ensureLayout(Range16{0, replaced.storage.length()});
    replaced.storage.replaceCharacters(Range16{0, replaced.storage.length()}, whole);
    EXPECT_EQ(replaced.layout->laidOutParagraphCount(), 0u) << "round " << round;

    for (Fixture* f : {&made, &opened, &replaced}) {
      const Paragraphs got = paragraphsOf(*f->layout);
      ASSERT_EQ(f->layout->paragraphCount(), edited.layout->paragraphCount()) << "round " << round;
      ASSERT_EQ(got.ranges.size(), expected.ranges.size()) << "round " << round;
      for (size_t i = 0; i < got.ranges.size(); ++i) {
        EXPECT_EQ(got.ranges[i], expected.ranges[i]) << "round " << round << " paragraph " << i;
        EXPECT_EQ(got.tops[i], expected.tops[i]) << "round " << round << " paragraph " << i;
      }
      EXPECT_EQ(got.totalHeight, expected.totalHeight) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
