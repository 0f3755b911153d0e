// A very long paragraph is kept and laid out in pieces: what is shown, or the caret's line, lays
// out one piece whatever the paragraph holds, and the pieces follow every edit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/layout_manager.h"
#include "platform/text/paragraph_breaks.h"
#include "platform/text/paragraph_chunks.h"
#include "platform/text/testing/fixed_metrics_layout.h"

namespace wrenloft::platform {
namespace {

// Fixed metrics: every glyph 8 wide, every line 16 high, 10 glyphs a line.
struct Fixture : FixedMetricsLayout {
  explicit Fixture(std::u16string text) : FixedMetricsLayout(std::move(text), 90) {}

  // Every entry of the index, in order.
  std::vector<Range16> entries() const {
    std::vector<Range16> all;
    for (int64_t at = 0; all.size() < layout->paragraphCount(); at = all.back().end()) {
      all.push_back(layout->paragraphRangeForIndex(at));
    }
    return all;
  }
};

bool isLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// What every index of a text must be, however it was reached: the entries cover the text; each
// holds at most one piece's length of content; a cut that is no paragraph end stands between
// two characters inside a paragraph; and a paragraph short enough to be one piece is one.
void expectPiecesOf(const Fixture& f, const std::string& when) {
  const std::u16string_view text = f.storage.string();
  const std::vector<Range16> entries = f.entries();
  ASSERT_FALSE(entries.empty()) << when;
  EXPECT_EQ(entries.front().location, 0) << when;
  EXPECT_EQ(entries.back().end(), static_cast<int64_t>(text.size())) << when;
  int64_t paragraphStart = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Range16 entry = entries[i];
    const auto start = static_cast<size_t>(entry.location);
    const auto end = static_cast<size_t>(entry.end());
    const int terminator = trailingTerminatorLength(text, start, end);
    EXPECT_LE(entry.length - terminator, kLongParagraphUnits) << when << ", entry " << i;
    if (terminator > 0 || end == text.size()) {
      const int64_t paragraphLength = entry.end() - terminator - paragraphStart;
      if (paragraphLength <= kLongParagraphUnits) {
        EXPECT_EQ(paragraphStart, entry.location) << when << ": a short paragraph in pieces, entry " << i;
      }
      paragraphStart = entry.end();
    } else {
      EXPECT_TRUE(isParagraphPieceBoundary(text, end)) << when << ": a cut at " << end;
      EXPECT_FALSE(isLowSurrogate(text[end])) << when;
    }
  }
}

std::u16string repeated(std::u16string_view piece, size_t units) {
  std::u16string text;
  while (text.size() < units) text += piece;
  text.resize(units);
  return text;
}

TEST(LayoutManagerPiecesTest, TheCaretOfAnUnbreakableLineLaysOutOnlyItsOwnPiece) {
  // 200,000 units without a blank: pieces of the shortest length.
  Fixture f(std::u16string(200'000, u'a') + u"\ntail");
  expectPiecesOf(f, "opened");
  // 47 pieces of 4,096; 7,488 units left make the last piece, with the line break; the tail.
  EXPECT_EQ(f.layout->paragraphCount(), 49u);
  EXPECT_EQ(f.layout->paragraphRangeForIndex(0), (Range16{0, kShortestPieceUnits}));

  const Rect caret = f.layout->caretRectForIndex(200'000);
  EXPECT_EQ(f.layout->paragraphLayoutCount(), 1u);
  EXPECT_EQ(f.layout->laidOutParagraphCount(), 1u);
  // The last piece starts its own line: 7,488 units in, the caret is 748 lines down, after eight.
  const int64_t lastPiece = 47 * kShortestPieceUnits;
  EXPECT_EQ(caret.origin.x, 5 + 8 * 8);
  EXPECT_EQ(caret.origin.y, f.layout->paragraphTop(lastPiece) + 748 * 16);
  // One line further, the tail.
  EXPECT_EQ(f.layout->paragraphTop(200'001), caret.origin.y + 16);
}

TEST(LayoutManagerPiecesTest, PiecesEndAfterABlankOrBetweenCharacters) {
  struct Case {
    const char* name;
    std::u16string text;
    // The length every piece but the last has, or 0 when it varies.
    int64_t pieceLength;
  };
  const Case cases[] = {
      {"prose ends each piece after a blank", repeated(u"words and more words ", 60'000), 0},
      {"pairs are never cut in two", repeated(u"\U0001F600", 60'000), kShortestPieceUnits},
      {"marks stay with their letters", repeated(u"e\u0301\u0302", 60'000), 0},
      {"a paragraph of one piece's length stays whole", std::u16string(kLongParagraphUnits, u'x'),
       kLongParagraphUnits},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    expectPiecesOf(f, c.name);
    const std::vector<Range16> entries = f.entries();
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      const Range16 piece = entries[i];
      if (c.pieceLength > 0) {
        EXPECT_EQ(piece.length, c.pieceLength) << c.name << ", piece " << i;
      }
      if (c.text[0] == u'w') {
        EXPECT_EQ(c.text[static_cast<size_t>(piece.end()) - 1], u' ') << c.name;
        EXPECT_GT(piece.length, kShortestPieceUnits) << c.name;
      }
      if (c.text[0] == u'e') {
        EXPECT_EQ(c.text[static_cast<size_t>(piece.end())], u'e') << c.name;
      }
    }
  }
}

TEST(LayoutManagerPiecesTest, OnlyTheParagraphsEndsTakeItsIndentAndSpacing) {
  ParagraphStyle style;
  style.paragraphSpacingBefore = 20;
  style.paragraphSpacing = 10;
  style.firstLineHeadIndent = 16;
  const std::u16string text = u"a\n" + std::u16string(9'000, u'b') + u"\nc";
  Fixture f(text);
  f.storage.addAttribute({2, 9'001}, attr::kParagraphStyle, style);
  // Two pieces: 4,096 units, then the 4,904 left with the line break.
  const int64_t second = 2 + kShortestPieceUnits;
  const int64_t lastLength = 9'000 - kShortestPieceUnits;
  ASSERT_EQ(f.layout->paragraphRangeForIndex(second), (Range16{second, lastLength + 1}));
  f.layout->ensureLayoutForContainer();
  // The first piece: spacing before, an indented first line (8 glyphs of 10).
  EXPECT_EQ(f.layout->paragraphTop(2), 16);
  EXPECT_EQ(f.layout->lineRangeForIndex(2), (Range16{2, 8}));
  EXPECT_EQ(f.layout->caretRectForIndex(2).origin.y, 16 + 20);
  // The next piece follows the first's last line at once, with a full first line.
  const double firstHeight = 20 + (1 + (kShortestPieceUnits - 8 + 9) / 10) * 16;
  EXPECT_EQ(f.layout->paragraphTop(second), 16 + firstHeight);
  EXPECT_EQ(f.layout->lineRangeForIndex(second), (Range16{second, 10}));
  // Only after the last piece comes the spacing.
  const double lastHeight = ((lastLength + 9) / 10) * 16 + 10;
  EXPECT_EQ(f.layout->paragraphTop(static_cast<int64_t>(text.size()) - 1), 16 + firstHeight + lastHeight);
}

TEST(LayoutManagerPiecesTest, TypingInsideAPieceLaysOutThatPieceAlone) {
  Fixture f(std::u16string(40'000, u'a'));
  f.layout->ensureLayoutForContainer();
  const size_t pieces = f.layout->paragraphCount();
  const int64_t third = 2 * kShortestPieceUnits;
  const double belowTop = f.layout->paragraphTop(3 * kShortestPieceUnits);
  f.storage.replaceCharacters({third + 100, 0}, u"b");
  EXPECT_EQ(f.layout->paragraphCount(), pieces);
  EXPECT_EQ(f.layout->laidOutParagraphCount(), pieces - 1);
  EXPECT_FALSE(f.layout->isLaidOut(third));
  // The pieces after it moved by the unit and kept their places.
  EXPECT_EQ(f.layout->paragraphRangeForIndex(3 * kShortestPieceUnits + 1),
            (Range16{3 * kShortestPieceUnits + 1, kShortestPieceUnits}));
  EXPECT_EQ(f.layout->paragraphTop(3 * kShortestPieceUnits + 1), belowTop);
  expectPiecesOf(f, "typed");
}

// Random edits over long paragraphs (insertions of up to a few thousand units, deletions, line
// breaks put in and taken out) leave an index that holds what every index must.
TEST(LayoutManagerPiecesTest, PiecesFollowEveryEdit) {
  uint32_t seed = 75;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const std::u16string_view units[] = {u"a", u"a", u"a", u" ", u"\U0001F600", u"e\u0301", u"\n", u"\r\n"};
  const auto material = [&](size_t length, bool breaks) {
    std::u16string text;
    while (text.size() < length) {
      const auto unit = units[rnd(breaks ? 8 : 6)];
      text += unit;
    }
    return text;
  };
  Fixture f(material(30'000, false) + u"\n" + material(20'000, false));
  for (int round = 0; round < 400; ++round) {
    const auto length = static_cast<int64_t>(f.storage.length());
    const int64_t at = rnd(static_cast<uint32_t>(length + 1));
    std::string what;
    switch (rnd(5)) {
      case 0:  // a long paste
        f.storage.replaceCharacters({at, 0}, material(1 + rnd(6'000), rnd(4) == 0));
        what = "paste";
        break;
      case 1: {  // a long deletion
        const int64_t cut = std::min<int64_t>(length - at, rnd(20'000));
        f.storage.replaceCharacters({at, cut}, u"");
        what = "deletion";
        break;
      }
      case 2:  // a line break
        f.storage.replaceCharacters({at, 0}, u"\n");
        what = "line break";
        break;
      default:  // typing
        f.storage.replaceCharacters({at, 0}, material(1 + rnd(3), false));
        what = "typing";
    }
    // Edits may split pairs and marks; the index must hold even then.
    if (round % 50 == 0) f.layout->ensureLayoutForContainer();
    expectPiecesOf(f, what + " in round " + std::to_string(round));
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace wrenloft::platform
