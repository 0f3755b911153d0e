/*
 * Builds random text from awkward pieces and checks two properties that must hold whatever the
 * rules find: each note's range lies inside the text, and a second call with the same input gives
 * equal notes. No particular notes are expected. The pieces include an unpaired surrogate, so the
 * text need not be valid UTF-16.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "review/flow/flow_report.h"

namespace wrenloft {
namespace {

// Pieces that reach the rules' corners: openers, quotes, ellipses, semicolons, line breaks with
// leading blanks, CRLF, tabs, characters outside the Basic Multilingual Plane and runs of commas.
const std::vector<std::u16string> kPieces = {
    u"She knew, that it was late.", u"When the storm passed we went home.", u"Then The plan failed.",
    u"However  the plan failed.",   u"“Come here.” she said.",           u"“Come here” she said.",
    u"Why did she leave.",          u"Why did she leave...",             u"The rain stopped, the street looked clean.",
    u"Maria opened the door.",      u"Maria saw the garden.",            u"She stayed; , he left.",
    u"He paused; because the road was icy.", u"\u201C",                 u"\u201D",
    u"\"",                          u"...",                              u"\u2026",
    u", , , , , , , ,",             u"\r\n",                             u"\n  ",
    u"\t",                          u"\U0001F600",                       u"\xD83D",
    u"`code`",                      u"[link](x)",                        u"The sign read “No Entry” she said.",
    u"notes.md",                    u"npm test",                         u"If you see, how tell her.",
    u"10:30",                       u"Mr. Lee",                          u" ",
};

std::u16string randomBlock(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> count(1, 12);
  // Both bounds are inclusive, hence the minus one to stay inside the list.
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::u16string block;
  const std::size_t n = count(random);
  for (std::size_t i = 0; i < n; ++i) {
    block += kPieces[piece(random)];
    // About two pieces in three are joined without a blank, so sentences also run straight into
    // each other.
    if (random() % 3 == 0) block += u' ';
  }
  // Roughly one block in ten ends in a run of 40 to 239 commas, far longer than the fixed piece
  // supplies.
  if (random() % 10 == 0) block += std::u16string(40 + random() % 200, u',') + u" word";
  return block;
}

TEST(FlowFuzz, RandomBlocksGiveNotesInsideTheTextAndTheSameAnswerTwice) {
  // The fixed seed repeats the engine's sequence on each run, so a failure can be reproduced with
  // the same standard library. The distributions may map that sequence differently in another
  // library.
  std::mt19937 random(20260512);
  constexpr int kBlocks = 10'000;
  constexpr int kBlocksPerText = 5;
  const WritingReviewMode modes[] = {WritingReviewMode::strict, WritingReviewMode::naturalistic,
                                     WritingReviewMode::voicePreservation};
  // 10,000 blocks at five per text make 2,000 texts, with the three modes taking turns.
  for (int t = 0; t < kBlocks / kBlocksPerText; ++t) {
    std::u16string text;
    for (int b = 0; b < kBlocksPerText; ++b) {
      text += randomBlock(random);
      text += random() % 2 ? u"\n\n" : u"\r\n";
    }
    ReviewContext context;
    context.mode = modes[t % 3];
    context.editorTextLength = static_cast<std::int64_t>(text.size());
    const platform::Range16 range{0, static_cast<std::int64_t>(text.size())};
    const auto notes = sentenceStructureNotes(context, text, range);
    for (const auto& note : notes) {
      ASSERT_GE(note.targetRange.location, 0);
      ASSERT_GE(note.targetRange.length, 0);
      // The range starts at 0, so its length is also the end of the text. Equality is allowed
      // because an insertion point may sit after the last unit.
      ASSERT_LE(note.targetRange.end(), range.length);
    }
    ASSERT_EQ(sentenceStructureNotes(context, text, range), notes);
  }
}

}  // namespace
}  // namespace wrenloft
