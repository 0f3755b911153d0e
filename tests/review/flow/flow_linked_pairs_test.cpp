/*
 * Checks the search for neighbouring sentences that could be joined by a semicolon, first through
 * whole blocks and then through the helpers that rule pairs out, grade them and count trailing
 * closers. A block is split into sentences whose positions refer to the full text, and the pair
 * search takes both the text and those sentences. The generated test compares a search over a
 * whole run with separate searches over each adjacent pair, which shows that no state carries from
 * one pair to the next.
 */
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "flow_test_support.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_linked_pairs.h"
#include "review/shared/review_targets.h"

namespace wrenloft {
namespace {

using F = SentenceStructureConfidence;
using M = WritingReviewMode;

struct Case {
  std::u16string_view block;
  M mode;
  // The confidence of each note and the unit it sits on.
  std::vector<std::pair<F, char16_t>> notes;
};

TEST(FlowLinkedPairs, PairsNeighbouringSentencesThatContinueEachOther) {
  // The harbor rows show the effect of mode: the same repeated word gives medium in strict mode
  // and low in naturalistic mode. Replacing it with "city" removes the repetition, and the note
  // goes with it.
  const std::vector<Case> cases = {
      {u"Maria opened the door.", M::strict, {}},
      {u"Maria opened the door. Maria saw the garden.", M::naturalistic, {{F::high, u'.'}}},
      // "But", "yet" and "still" open no subject, so such a pair never gets past the clause test.
      {u"The wind howled all night. But the house stood firm.", M::naturalistic, {}},
      {u"She watched the harbor lights. This harbor felt like home.", M::strict, {{F::medium, u'.'}}},
      {u"She watched the harbor lights. This harbor felt like home.", M::naturalistic, {{F::low, u'.'}}},
      {u"She watched the harbor lights. This city felt like home.", M::strict, {}},
      {u"Maria opened the door. Then Maria saw the garden.", M::strict, {}},
      {u"Maria opened the door. Elena saw the garden.", M::strict, {}},
      {u"Maria used a semicolon. Maria saw the garden.", M::strict, {}},
      // A first sentence that ends in a closing quote reads as quoted dialogue.
      {u"Maria kept the “plan.” Maria made the call.", M::strict, {}},
      {u"Maria kept the plan! Maria made the call.", M::strict, {{F::high, u'!'}}},
      // Too far apart: eight blanks.
      {u"Maria opened the door.        Maria saw the garden.", M::strict, {}},
      // Scores of 3 pass only in strict mode.
      {u"She put the crate down. This crate she put away.", M::strict, {{F::medium, u'.'}}},
      {u"She put the crate down. This crate she put away.", M::naturalistic, {}},
  };
  for (const Case& c : cases) {
    const std::u16string text = u"Lead.\n" + std::u16string(c.block);
    // The lead-in "Lead.\n" is six units long, so the offset 6 turns block positions into text
    // positions. The first period of "Maria opened the door." is at 21 in the block and 27 in the
    // text. Changing the lead-in means changing this number.
    const auto sentences = proseSentences(c.block, 6);
    const auto notes = linkedSentencePairNotes(c.mode, text, sentences);
    // Must stop the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(notes.size(), c.notes.size()) << platform::utf16ToUtf8(c.block) << " in " << toRaw(c.mode);
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].confidence, c.notes[i].first) << platform::utf16ToUtf8(c.block);
      EXPECT_EQ(notes[i].category, SentenceStructureCategory::semicolonCandidate);
      EXPECT_EQ(notes[i].action, SentenceStructureAction::semicolon);
      EXPECT_EQ(notes[i].targetRange.length, 1);
      // The note covers the mark that ends the first sentence, the one a semicolon would replace.
      // The row with an exclamation mark proves it is not the second sentence's mark.
      EXPECT_EQ(text[notes[i].targetRange.location], c.notes[i].second) << platform::utf16ToUtf8(c.block);
      EXPECT_EQ(notes[i].explanation, u"Possible linked sentence pair; read it as rhythm, not a correction.");
    }
  }
}

// A sentence read as the second of one pair is read again as the first of the next: the notes of
// a whole run of sentences are those of each pair asked about alone, over generated paragraphs
// whose neighbours share names, open with "Then", carry labels or stand too far apart.
TEST(FlowLinkedPairs, ARunGivesTheNotesOfEachPairAlone) {
  static constexpr std::u16string_view kSentences[] = {
      u"Maria opened the door.", u"Maria saw the garden.", u"Then Maria saw the garden.", u"Elena kept the plan!",
      u"She put the crate down.", u"This crate she put away.", u"The wind howled all night.", u"But it stood firm.",
      u"Maria used a semicolon.", u"Maria kept the \u201Cplan.\u201D", u"She watched the harbor lights.",
      u"This harbor felt like home.", u"Elena made the call?"};
  // The single blank is listed twice, so half the draws give ordinary spacing. Eight blanks put
  // neighbours too far apart to pair.
  static constexpr std::u16string_view kGaps[] = {u" ", u" ", u"  ", u"        "};
  std::mt19937 random(31);
  for (int round = 0; round < 300; ++round) {
    std::u16string block;
    // Gives two to eight sentences, so most blocks have inner sentences that take part in two
    // pairs.
    const int count = 2 + static_cast<int>(random() % 7);
    for (int i = 0; i < count; ++i) {
      if (i > 0) block += kGaps[random() % std::size(kGaps)];
      block += kSentences[random() % std::size(kSentences)];
    }
    const std::u16string text = u"Lead.\n" + block;
    const auto sentences = proseSentences(block, 6);
    for (M mode : {M::strict, M::naturalistic}) {
      std::vector<SentenceStructureNote> alone;
      // Writing k + 1 on the left keeps an empty list harmless; size() - 1 would wrap to a huge
      // unsigned value.
      for (std::size_t k = 0; k + 1 < sentences.size(); ++k) {
        // A two-sentence span allows exactly one pair, and the span only views the list, so
        // positions stay those of the full text.
        for (auto& note : linkedSentencePairNotes(mode, text, std::span(sentences).subspan(k, 2))) {
          alone.push_back(std::move(note));
        }
      }
      // Compares order as well as content: the run has to report its pairs from left to right.
      ASSERT_EQ(linkedSentencePairNotes(mode, text, sentences), alone) << platform::utf16ToUtf8(block);
    }
  }
}

TEST(FlowLinkedPairs, ExceptionsAndConfidence) {
  struct Case {
    std::u16string_view first;
    std::u16string_view second;
    bool exception;
  };
  // The first two rows also occur as blocks in the first test, where false goes with a note and
  // true with none. In the labelled rows, repeating "Start" makes the pair an exception, while
  // "Stop", which was not named as a label, does not.
  const std::vector<Case> cases = {
      {u"Maria opened the door.", u"Maria saw the garden.", false},
      {u"Maria opened the door.", u"Elena saw the garden.", true},
      {u"Maria read the note.", u"Maria saw the garden.", true},
      {u"She opened notes.md today.", u"She saw the garden.", true},
      {u"She opened app.jsx today.", u"She saw the garden.", true},
      {u"She moved the chair.", u"She saw the garden.", true},
      {u"Maria was the product name for years.", u"Maria saw the garden.", true},
      {u"The red button, the blue one, and a switch were labeled Start.", u"Maria pressed Start now.", true},
      {u"The red button, the blue one, and a switch were labeled Start.", u"Maria pressed Stop now.", false},
      {u"It was long while she waited and kept trying to see the boat because the fog was thick over the bay.",
       u"She still waited there with the others at the dock.", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLinkedPairException(c.first, c.second), c.exception) << platform::utf16ToUtf8(c.second);
  }
  // With the last argument true, strict mode gives high even for texts that share no word. With
  // false, the second sentence's opening word decides: "Yet" and "But" earn a weaker level, "It"
  // none. These openers are tried directly because whole blocks do not get that far with them.
  EXPECT_EQ(linkedPairConfidence(M::strict, u"a", u"b", true), F::high);
  EXPECT_EQ(linkedPairConfidence(M::strict, u"The wind howled.", u"Yet it held.", false), F::medium);
  EXPECT_EQ(linkedPairConfidence(M::voicePreservation, u"The wind howled.", u"But it held.", false), F::low);
  EXPECT_EQ(linkedPairConfidence(M::strict, u"The wind howled.", u"It held.", false), std::nullopt);
  // Counts back from the end over the tab, the blank and the curly quote, then stops at the
  // period. A straight single quote is not counted, so the next case stops at once.
  EXPECT_EQ(trailingCloseCount(u"She left.” \t"), 3);
  EXPECT_EQ(trailingCloseCount(u"She left.'"), 0);
}

}  // namespace
}  // namespace wrenloft
