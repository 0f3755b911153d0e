// What the review tools look at: the prose model, the Proofread and Splits targets, and the
// protected-Markdown test with its cache on the store.

#include "review/shared/review_targets.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "review/shared/review_context.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

std::int64_t at(std::u16string_view text, std::u16string_view marker, std::int64_t offset = 0) {
  return static_cast<std::int64_t>(text.find(marker)) + offset;
}

// Keeps the texts and drops the locations, so the table below can compare whole vectors. A missing
// sentence, an extra one and a wrong cut all show up as one unequal list.
std::vector<std::u16string> sentenceTexts(std::u16string_view prose) {
  std::vector<std::u16string> texts;
  for (const ProseSentence& sentence : proseSentences(prose, 0)) texts.push_back(sentence.text);
  return texts;
}

TEST(ProseSentences, SplitOnlyWherePunctuationEndsASentence) {
  struct Case {
    const char* behaviour;
    std::u16string prose;
    std::vector<std::u16string> expected;
  };
  // Each row fixes both sides of a rule. In "Who?No. Yes!" the question mark has a letter right
  // after it and does not cut, while the period before the blank does, which gives two sentences
  // and not three.
  const std::vector<Case> cases = {
      {"an abbreviation keeps its period", u"Prices rose vs. last year. Sales fell.",
       {u"Prices rose vs. last year.", u"Sales fell."}},
      {"a decimal point", u"It cost 3.5 dollars.", {u"It cost 3.5 dollars."}},
      {"a file name", u"Open file.md now.", {u"Open file.md now."}},
      {"an ellipsis never ends a sentence", u"Wait... what?", {u"Wait... what?"}},
      {"closing quotes stay with their sentence", u"He said, \u201CStop!\u201D Then he left.",
       {u"He said, \u201CStop!\u201D", u"Then he left."}},
      {"a mark followed by text is no terminator", u"Who?No. Yes!", {u"Who?No.", u"Yes!"}},
      {"the rest without a terminator is a sentence", u"One. two", {u"One.", u"two"}},
      {"blank text has none", u"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sentenceTexts(c.prose), c.expected) << c.behaviour;
}

// In this prose the opening quote is at 9, the closing quote at 15 and "Then" at 17, of 30 units
// in all. With a base of 100 the first sentence is 100+16 and the second 117+13. The blank at 16
// belongs to neither.
TEST(ProseSentences, LocationsAreShiftedByTheBaseAndRunToTheClosingQuote) {
  const std::u16string prose = u"He said, \u201CStop!\u201D Then he left.";
  const auto sentences = proseSentences(prose, 100);
  // The count is asserted, not expected, because the lines below index both elements.
  ASSERT_EQ(sentences.size(), 2u);
  EXPECT_EQ(sentences[0].location, 100);
  EXPECT_EQ(sentences[0].length, at(prose, u"\u201D", 1));
  EXPECT_EQ(sentences[1].location, 100 + at(prose, u"Then"));
  EXPECT_EQ(sentences[1].length, static_cast<std::int64_t>(prose.size()) - at(prose, u"Then"));
}

TEST(ProseBlocks, LeaveOutEverythingThatIsNotProse) {
  // One sample of each kind of line that must be left out: heading, bullet, quote, fenced code,
  // indented code, numbered item and table row. The code lines hold full sentences, so a block
  // that took them in would change the count or the texts.
  const std::u16string text =
      u"# Title\nFirst line.\nsecond line.\n\n- item one\n> quote\n```\ncode. Here.\n```\n    indented.\n"
      u"3. numbered item\n| table |\nLast words.";
  const auto blocks = proseBlocks(text, {0, static_cast<std::int64_t>(text.size())});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].text, u"First line. second line.");
  EXPECT_EQ(blocks[0].location, at(text, u"First"));
  // The block's length is measured in the document and is not the length of its text. Here it runs
  // from 8 to 33 and takes in the newline that ends "second line.", so it is 25 units, while the
  // joined text has 24. Code that needs a document position must not just add a text offset to the
  // location.
  EXPECT_EQ(blocks[0].length, at(text, u"\n\n", 1) - at(text, u"First"));
  EXPECT_EQ(blocks[1].text, u"Last words.");
  // The last line has no newline after it, so its block stops at the end of the text, 11 units
  // long.
  EXPECT_EQ(blocks[1].length, static_cast<std::int64_t>(text.size()) - blocks[1].location);
}

TEST(ProseBlocks, MapBlockOffsetsBackOverTrimmedBlanks) {
  // The second line starts with two blanks that the block's text does not keep. The comma is at 19
  // in the block's text and at 21 in the document, so the mapping has to add the two dropped
  // units, but only for offsets on that line.
  const std::u16string text = u"She left.\n  He stayed, quietly.\n";
  const auto blocks = proseBlocks(text, {0, static_cast<std::int64_t>(text.size())});
  ASSERT_EQ(blocks.size(), 1u);
  const ProseBlock& block = blocks[0];
  EXPECT_EQ(block.text, u"She left. He stayed, quietly.");
  const std::int64_t comma = at(block.text, u",");
  EXPECT_EQ(proseBlockDocumentPosition(block, comma), at(text, u","));
  EXPECT_EQ(proseBlockDocumentPosition(block, comma), block.location + comma + 2);
  // The joining blank and the end of the text map to just after the line's content.
  EXPECT_EQ(proseBlockDocumentPosition(block, at(block.text, u" He")), at(text, u"\n"));
  EXPECT_EQ(proseBlockDocumentPosition(block, static_cast<std::int64_t>(block.text.size())),
            static_cast<std::int64_t>(text.size()) - 1);
}

TEST(ReviewTargets, ProofreadTargetsTheLineOfSeveralSentencesElseTheSentence) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    Range16 selection;
    ClunkerReportSource source;
    std::optional<std::u16string> target;
  };
  // The selection limit is tried on both sides with one 12,001-unit text. A selection of 12,000
  // leaves the final "b" outside and is still a target; one unit more gives no target at all, not
  // a shortened one.
  const std::u16string twelveThousand(12'000, u'a');
  const std::u16string bullet = u"- Buy milk. Then eggs.";
  const std::vector<Case> cases = {
      {"an empty text has no target", u"", {0, 0}, ClunkerReportSource::none, std::nullopt},
      {"a line of two sentences", u"She left. He stayed.", {10, 0}, ClunkerReportSource::currentParagraph,
       u"She left. He stayed."},
      {"a line of one sentence", u"Intro.\n\nShe left quietly.", {12, 0}, ClunkerReportSource::currentSentence,
       u"She left quietly."},
      {"the cursor at the very end finds the last line", u"First.\nShe left. He stayed.", {26, 0},
       ClunkerReportSource::currentParagraph, u"She left. He stayed."},
      {"a bullet item is no prose block", bullet, {at(bullet, u"Then"), 0}, ClunkerReportSource::currentSentence,
       u"Then eggs."},
      {"a selection is the target", u"She left. He stayed.", {4, 4}, ClunkerReportSource::selection, u"left"},
      {"a selection of 12,000 units", twelveThousand + u"b", {0, 12'000}, ClunkerReportSource::selection, twelveThousand},
      {"a selection of 12,001 units", twelveThousand + u"b", {0, 12'001}, ClunkerReportSource::none, std::nullopt},
  };
  for (const Case& c : cases) {
    // Text, source and range are checked together, because a caller may read one without the
    // others. The bullet row shows the order of choice: its line holds two sentences, but as it is
    // no prose block the answer falls to the single sentence at the cursor.
    const ProofreadTarget target = currentProofreadTarget(c.text, c.selection);
    EXPECT_EQ(target.source, c.source) << c.behaviour;
    EXPECT_EQ(target.text, c.target) << c.behaviour;
    // Without a target the range has to be exactly {0, 0} and not the selection that was turned
    // down. The row with 12,001 selected units is the one that would show a leftover range.
    if (!c.target) {
      EXPECT_EQ(target.range, (Range16{0, 0})) << c.behaviour;
    }
  }
  // The range function reports the lack of a target as nullopt, unlike the target above, which
  // carries {0, 0} in its range.
  EXPECT_EQ(proofreadTargetRange(u"", 0), std::nullopt);
}

TEST(ReviewTargets, SplitsTargetsTheTrimmedSelectionSentenceOrParagraph) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    Range16 selection;
    bool paragraph;
    std::optional<LineEditTarget> expected;
  };
  const std::u16string text = u"She left. He stayed.\n";
  // The selection {9, 12} starts on the blank before "He" and ends after the newline, so trimming
  // leaves {10, 10}. The paragraph is {0, 20} in a text of 21 units, without its newline. The
  // blank selection {4, 5} covers only newlines and blanks, and it yields no target; it does not
  // fall back to a sentence nearby.
  const std::vector<Case> cases = {
      {"an empty text", u"", {0, 0}, false, std::nullopt},
      {"a blank selection", u"One.\n  \n\nTwo.", {4, 5}, false, std::nullopt},
      {"a selection, trimmed", text, {9, 12}, false,
       LineEditTarget{ClunkerReportSource::selection, LineEditScope::selection, {10, 10}}},
      {"the sentence at the cursor", text, {11, 0}, false,
       LineEditTarget{ClunkerReportSource::currentSentence, LineEditScope::sentence, {10, 10}}},
      {"the paragraph when asked for", text, {11, 0}, true,
       LineEditTarget{ClunkerReportSource::currentParagraph, LineEditScope::paragraph, {0, 20}}},
  };
  for (const Case& c : cases) EXPECT_EQ(lineEditTargetRange(c.text, c.selection, c.paragraph), c.expected) << c.behaviour;
}

TEST(ReviewTargets, AWholeDocumentIsLongOrOfSeveralBlocks) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    bool expected;
  };
  // Either condition is enough on its own. The 501 units are a single paragraph, and the two short
  // paragraphs are far below that length.
  const std::vector<Case> cases = {
      {"400 units of one paragraph", std::u16string(399, u'a') + u".", false},
      {"501 units", std::u16string(500, u'a') + u".", true},
      {"two paragraphs", u"First part.\n\nSecond part.", true},
  };
  for (const Case& c : cases) {
    const Range16 all{0, static_cast<std::int64_t>(c.text.size())};
    EXPECT_EQ(isWholeDocumentSelection(all, c.text), c.expected) << c.behaviour;
  }
  // This selection is longer than the 501 units accepted above, but it starts at 1 and so leaves
  // out the first unit. Length alone must not make a selection count as the whole document.
  EXPECT_FALSE(isWholeDocumentSelection({1, 600}, std::u16string(600, u'a')));
}

TEST(ReviewTargets, ParagraphWindowReachesWholeParagraphsOrTheEnds) {
  const std::u16string text = u"aaaa\nbbbb\ncccc\ndddd\n";
  // The margin of 3 widens {11, 1} to the span from 8 to 15. Position 8 lies inside "bbbb", so the
  // start moves back to 5, that line's beginning. Position 15 is already the end of "cccc" with
  // its newline, so "dddd" stays out.
  const ParagraphWindow window = paragraphWindow(text, {11, 1}, 3);
  EXPECT_EQ(window.location, 5);
  EXPECT_EQ(window.text, u"bbbb\ncccc\n");
  // A margin of 100 reaches past both ends of the 20-unit text and is cut to them, so the window
  // is the whole text. The empty text after it must give an empty window.
  EXPECT_EQ(paragraphWindow(text, {0, 1}, 100).length, static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(paragraphWindow(u"", {0, 0}, 3).length, 0);
}

TEST(ProtectedMarkdown, TheTestKnowsCodeOnBothSidesOf200000Units) {
  const std::u16string fence = u"```\nlet x = 1. Done.\n```\n";
  // Builds a fence, a filler line of the given length and a line with "Target", then pads with "b"
  // to the exact length. The gap must leave room for the target line, because resize would
  // otherwise cut it off.
  const auto longText = [&](std::int64_t length, std::int64_t gapAfterFence) {
    std::u16string text = fence + std::u16string(static_cast<std::size_t>(gapAfterFence), u'a') + u"\nTarget here.\n";
    text.resize(static_cast<std::size_t>(length), u'b');
    return text;
  };
  struct Case {
    const char* behaviour;
    std::u16string text;
    Range16 range;
    bool expected;
  };
  // The two texts sit on either side of the limit, one unit apart in length. In `below` the target
  // comes more than 13,000 units after the fence, farther than a window would reach, so only
  // reading the whole text can show that the fence was closed.
  const std::u16string near = longText(200'000, 100);
  const std::u16string below = longText(199'999, 13'000);
  const std::vector<Case> cases = {
      {"an empty range", fence, {6, 0}, false},
      {"inside a fence", fence, {6, 3}, true},
      {"prose", fence + u"Plain words.", {static_cast<std::int64_t>(fence.size()), 5}, false},
      {"below 200,000 the whole text is seen", below, {6, 3}, true},
      {"below 200,000 prose far after a fence", below, {at(below, u"Target"), 6}, false},
      {"a windowed fence near the range", near, {6, 3}, true},
      {"windowed prose", near, {at(near, u"Target"), 6}, false},
      {"a range past the end of a long text", near, {199'990, 20}, false},
  };
  // The empty context has no cache, so each row is worked out from its own text. The last row's
  // range ends at 200,010, beyond the text, and must be answered with false.
  for (const Case& c : cases) EXPECT_EQ(rangeTouchesProtectedMarkdown({}, c.range, c.text), c.expected) << c.behaviour;

  // From 200,000 units a fence opened more than 12,000 units before the range is not seen: the
  // window starts after the fence's opening line.
  std::u16string unclosed = u"```\n" + std::u16string(13'000, u'a') + u"\nTarget here.\n";
  unclosed.resize(200'000, u'b');
  EXPECT_FALSE(rangeTouchesProtectedMarkdown({}, {at(unclosed, u"Target"), 6}, unclosed));
  // Cutting one trailing "b" moves the text below the limit and leaves the target where it was.
  // The same question is now answered from the whole text, where the open fence covers the target.
  unclosed.resize(199'999);
  EXPECT_TRUE(rangeTouchesProtectedMarkdown({}, {at(unclosed, u"Target"), 6}, unclosed));
}

TEST(ProtectedMarkdown, TheStoreCacheServesOneTextStateAndEveryEditEmptiesIt) {
  testing::StoreHarness harness;
  auto store = harness.make();
  // At 1,101 units the padding is longer than the 1,024 units the fingerprint looks at on each
  // end. That leaves the middle free to change without changing the fingerprint, which the second
  // half of this test depends on.
  const std::u16string padding = std::u16string(1100, u'a') + u" ";
  const std::u16string text = padding + u"`code` word " + padding;
  const Range16 insideCode{static_cast<std::int64_t>(padding.size()) + 1, 2};
  // The body is committed before the context is made, since the context takes the text's length
  // from the store and the cache is kept for a text of that length only.
  store->commitEditorBody(text, false, false);

  EXPECT_FALSE(store->reviewWork().writingToolsProtectedMarkdownCache.has_value());
  EXPECT_TRUE(rangeTouchesProtectedMarkdown(reviewContext(*store), insideCode, text));
  ASSERT_TRUE(store->reviewWork().writingToolsProtectedMarkdownCache.has_value());
  EXPECT_EQ(store->reviewWork().writingToolsProtectedMarkdownCache->first, protectedMarkdownFingerprint(text));

  // A text of another length is computed afresh and leaves the cache alone.
  const auto cached = store->reviewWork().writingToolsProtectedMarkdownCache;
  EXPECT_EQ(protectedMarkdownRanges(reviewContext(*store), u"`x`"), (std::vector<Range16>{{0, 3}}));
  EXPECT_EQ(store->reviewWork().writingToolsProtectedMarkdownCache, cached);

  // An edit that keeps the length and the first and last 1024 units has the same fingerprint; its
  // answer is still fresh because every edit empties the cache.
  const std::u16string edited = padding + u"code ``word " + padding;
  // A precondition of the check that follows. If the fingerprints differed, a stale entry would be
  // passed over anyway, and the test would no longer show that the edit emptied the cache.
  ASSERT_EQ(protectedMarkdownFingerprint(edited), protectedMarkdownFingerprint(text));
  store->commitEditorBody(edited, false, false);
  EXPECT_FALSE(store->reviewWork().writingToolsProtectedMarkdownCache.has_value());
  // In the edited text this range lies in the plain word "code", whose backticks now follow it.
  // Ranges left over from the first text would still answer true.
  EXPECT_FALSE(rangeTouchesProtectedMarkdown(reviewContext(*store), insideCode, edited));
}

// The once-per-text test answers every range as the per-range function does, with or without the
// cache, also when the cache holds another text of the same length, and leaves the cache as the
// function would.
TEST(ProtectedMarkdown, OneTestPerTextAnswersAsTheFunction) {
  const std::vector<std::u16string> texts = {
      u"",
      u"Plain prose with no markup at all.",
      u"Some `code` and [a link](http://x) and *stress* and __strong__ words.\n%% a comment\n    indented code\nEnd.",
      u"Before\n```\nfenced\n```\nafter `unpaired\n~~~\nunclosed fence to the end",
      u"\tTabbed line\n**bold** _it_ ![img](a.png) `a``b`\r\nlast",
  };
  for (const std::u16string& text : texts) {
    const auto n = static_cast<std::int64_t>(text.size());
    std::vector<Range16> ranges;
    // The ranges start from two units before the text to two after it, with a negative, an empty
    // and an overlong length among them. For the empty text that still makes 30 ranges.
    for (std::int64_t location = -2; location <= n + 2; ++location) {
      for (const std::int64_t length : {-1, 0, 1, 2, 5, 40}) ranges.push_back({location, length});
    }
    // Another text of the same length, whose ranges the cache may hold first.
    const std::u16string other(text.size(), u'`');
    for (const bool cacheOther : {false, true}) {
      ProtectedMarkdownCache byFunction;
      ProtectedMarkdownCache byTest;
      ReviewContext functionContext;
      functionContext.editorTextLength = n;
      functionContext.protectedMarkdownCache = &byFunction;
      // The copy carries the pointer to the first cache, so it is pointed at its own cache right
      // after. With a shared cache the comparison at the end of the loop would hold whatever the
      // test object did.
      ReviewContext testContext = functionContext;
      testContext.protectedMarkdownCache = &byTest;
      if (cacheOther) {
        (void)protectedMarkdownRanges(functionContext, other);
        (void)protectedMarkdownRanges(testContext, other);
      }
      const ProtectedMarkdownTest withCache(testContext, text);
      const ProtectedMarkdownTest withoutCache(ReviewContext{}, text);
      for (const Range16 range : ranges) {
        const bool expected = rangeTouchesProtectedMarkdown(functionContext, range, text);
        EXPECT_EQ(withCache.touches(range), expected) << range.location << "+" << range.length;
        EXPECT_EQ(withoutCache.touches(range), rangeTouchesProtectedMarkdown({}, range, text));
      }
      // Compared after all ranges were asked, so the test object must leave behind the same entry
      // as the function, also where the cache first held the other text.
      EXPECT_EQ(byTest, byFunction);
    }
  }

  // From 200,000 units each range is still read in the paragraphs around it.
  std::u16string unclosed = u"```\n" + std::u16string(13'000, u'a') + u"\nTarget here.\n";
  unclosed.resize(200'000, u'b');
  const ProtectedMarkdownTest longText({}, unclosed);
  EXPECT_FALSE(longText.touches({at(unclosed, u"Target"), 6}));
  // This range is inside the opening fence line itself, so its window begins with the fence. One
  // object has to give both answers, which it could not do from a single window fixed at the first
  // question.
  EXPECT_TRUE(longText.touches({1, 2}));
}

// Given the range its questions are about, the test reads a long text's paragraphs around that
// range once and answers every range, inside and outside them, as the function does: with markup
// on every line, with fences near and far, and with paragraph breaks that are no line breaks.
TEST(ProtectedMarkdown, OneTestAroundARangeAnswersLongTextsAsTheFunction) {
  constexpr std::u16string_view kPieces[] = {
      u"Plain words run on here", u"`code`", u"[a link](http://x)", u"*stress*", u"__strong__", u"![img](a.png)",
      u"a``b", u"_it_", u"unpaired `tick", u"half *star", u"\u201CQuoted,\u201D she said.", u"Done."};
  constexpr std::u16string_view kLineStarts[] = {u"", u"", u"", u"    ", u"\t", u"%% ", u"  "};
  constexpr std::u16string_view kBreaks[] = {u"\n\n", u"\n", u"\r\n\r\n", u"\r", u"\n\n", u"\n\n"};
  const Range16 around{100'000, 12'000};
  // Fence lines go in at the first line start past each of `fences`.
  const auto novel = [&](std::uint32_t seed, std::u16string_view oddBreak, std::vector<std::size_t> fences) {
    std::mt19937 random(seed);
    std::u16string text;
    while (text.size() < 210'000) {
      if (!fences.empty() && text.size() >= fences.front()) {
        text += random() % 2 ? u"```\nlet x = 1;\n" : u"~~~\n";
        fences.erase(fences.begin());
      }
      text += kLineStarts[random() % std::size(kLineStarts)];
      for (int words = 3 + static_cast<int>(random() % 6); words > 0; --words) {
        text += kPieces[random() % std::size(kPieces)];
        text += u' ';
      }
      text += random() % 40 == 0 && !oddBreak.empty() ? oddBreak : kBreaks[random() % std::size(kBreaks)];
    }
    return text;
  };
  struct Case {
    const char* behaviour;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"markup on every line, no fence", novel(1, {}, {})},
      {"a fence opened far before the range", novel(2, {}, {20'000})},
      {"a fence far after the range", novel(3, {}, {180'000, 181'000})},
      {"a fence opened just before the range", novel(4, {}, {95'000})},
      {"a fence closed inside the range", novel(5, {}, {95'000, 105'000})},
      {"a fence opened inside the range", novel(6, {}, {108'000})},
      {"paragraph separators", novel(7, u"\u2029", {})},
      {"next-line characters", novel(8, u"\u0085", {90'000})},
  };
  for (const Case& c : cases) {
    // Below this limit the function reads the whole text, and the comparison would say nothing
    // about windows.
    ASSERT_GE(static_cast<std::int64_t>(c.text.size()), kWholeTextProtectionLimit);
    std::vector<Range16> ranges;
    std::mt19937 random(99);
    for (int i = 0; i < 300; ++i) {
      // Locations run from 99,800 to 112,199, so the questions spill over both edges of the 12,000
      // units the object was told about.
      const std::int64_t location = around.location + static_cast<std::int64_t>(random() % 12'400) - 200;
      ranges.push_back({location, static_cast<std::int64_t>(random() % 60)});
    }
    // Ranges near the ends of the paragraphs read around the range, and beyond them.
    for (std::int64_t location = around.location - 40'000; location < around.end() + 40'000; location += 997) {
      for (const std::int64_t length : {-1, 0, 3, 400}) ranges.push_back({location, length});
    }
    ranges.push_back({-3, 5});
    ranges.push_back({static_cast<std::int64_t>(c.text.size()) - 2, 5});
    const ProtectedMarkdownTest test({}, c.text, around);
    int touching = 0;
    for (const Range16 range : ranges) {
      const bool expected = rangeTouchesProtectedMarkdown({}, range, c.text);
      // Asserted so that the first difference ends the test with its range named, instead of
      // hundreds of failures for one cause.
      ASSERT_EQ(test.touches(range), expected) << c.behaviour << ": " << range.location << "+" << range.length;
      touching += expected ? 1 : 0;
    }
    // Guards against a comparison in which both sides give the same answer everywhere: at least 21
    // ranges must touch markup and at least 21 must not.
    EXPECT_GT(touching, 20) << c.behaviour;
    EXPECT_LT(touching, static_cast<int>(ranges.size()) - 20) << c.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft
