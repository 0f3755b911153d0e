/*
 * Feeds complete sentences to the split producers and compares the edits they return with full
 * expected texts. A text goes in as UTF-16 and a list of Candidate values comes back. Table rows
 * are looked up anywhere in that list, while the prepared phrase rewrites are checked by position,
 * so their ranking is fixed too. Row counts are pinned separately, so an added or dropped row
 * shows up even if no example covers it. The last test builds a repeatable corpus and requires the
 * three table producers, joined in a set order, to equal ungatedSplitTableCandidates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/splits/boundary_split_tables.h"
#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/line_edit_engine.h"
#include "review/rules/splits/phrase_splits.h"

namespace wrenloft::LineEditEngine {
namespace {

// Compares the whole edited text, unit for unit, and ignores the candidate's place in the list.
// Other rows may therefore match the same sentence, before or after the wanted one, without
// failing a case. An empty list gives false.
bool holds(const std::vector<Candidate>& candidates, std::u16string_view edited) {
  for (const Candidate& candidate : candidates) {
    if (candidate.editedText == edited) return true;
  }
  return false;
}

// Turns each UTF-16 unit into one char, so text outside ASCII, such as a curly apostrophe, comes
// out garbled. That is acceptable for failure messages, but the result must not be used in a
// comparison.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// These numbers change together with the tables: a new row needs its count raised here. Phrase
// splits have their own counting function and are not part of SplitTableSizes.
TEST(SplitTables, TheTablesHaveTheirRows) {
  const SplitTableSizes sizes = splitTableSizes();
  EXPECT_EQ(sizes.subordinateClause, 12u);
  EXPECT_EQ(sizes.boundary, 57u);
  EXPECT_EQ(sizes.actionChain, 23u);
  EXPECT_EQ(phraseSplitEntryCount(), 121u);
}

TEST(SplitTables, IllustratedRowsMatchTheirExamples) {
  struct Case {
    const char* row;
    // The producers share this signature, so one loop can run table rows, phrase rows and the
    // combined lineEditCandidates. A producer with another signature would need a wrapper.
    std::vector<Candidate> (*producer)(std::u16string_view);
    std::u16string text;
    // Holds the full text after the edit, not just the changed part, so a row that damages words
    // far from the boundary fails as well.
    std::u16string edited;
  };
  // The first two sentences differ just in the name, yet the expected edits differ: with Jonah the
  // name is put before "the door", with Mara the second sentence starts at "The door". Most other
  // cases show the usual edit, where the comma and joining word go, a full stop comes in and the
  // next word gets a capital.
  const std::vector<Case> cases{
      {"subordinate 12 names Jonah", subordinateClauseSplitCandidates,
       u"While Jonah carried the lamp, the rug, the chair, the box up the stairs, and the door finally closed.",
       u"Jonah carried the lamp, the rug, the chair, the box up the stairs. Jonah the door finally closed."},
      {"subordinate 12 for another name", subordinateClauseSplitCandidates,
       u"While Mara carried the lamp, the rug, the chair, the box up the stairs, and the door finally closed.",
       u"Mara carried the lamp, the rug, the chair, the box up the stairs. The door finally closed."},
      {"motive clause with its lead-in", phraseSplitCandidates,
       u"that the speaker uses politeness to avoid responsibility while making everyone else feel rude for noticing.",
       u"that the speaker uses politeness to avoid responsibility. This makes everyone else feel rude for noticing."},
      {"boundary 5, That made", boundarySplitCandidates,
       u"The heater clicked off in the middle of the night, which made the room cold, which made everyone wake up "
       u"early.",
       u"The heater clicked off in the middle of the night, which made the room cold. That made everyone wake up "
       u"early."},
      {"boundary 10 drops Because and capitalises the head", boundarySplitCandidates,
       u"Because the proof came back late and the copy review slipped, we should probably hold the release until "
       u"legal signs off on the current warning block, but that means paying the rush fee next week.",
       u"The proof came back late and the copy review slipped, we should probably hold the release until legal "
       u"signs off on the current warning block. That means paying the rush fee next week."},
      {"boundary 14, That means", boundarySplitCandidates,
       u"The new dashboard pulls status, owners, and dates out of the chat channels, which means managers can stop "
       u"asking for updates.",
       u"The new dashboard pulls status, owners, and dates out of the chat channels. That means managers can stop "
       u"asking for updates."},
      {"boundary 34, That", boundarySplitCandidates,
       u"I moved the tax folder to the closet so I would remember it, which worked until the insurance letter "
       u"showed up.",
       u"I moved the tax folder to the closet so I would remember it. That worked until the insurance letter "
       u"showed up."},
      {"boundary phrase row", boundarySplitCandidates,
       u"The caterer uses the side entrance after Security opens the gate, but the rental truck still needs the "
       u"dock at noon.",
       u"The caterer uses the side entrance after Security opens the gate. The rental truck still needs the dock "
       u"at noon."},
      {"action chain 23 borrows the subject", actionChainSplitCandidates,
       u"When Mara reached the landing, she set down the lamp, checked the lock, and still the door would not open "
       u"for her.",
       u"When Mara reached the landing, she set down the lamp, checked the lock. Mara still the door would not open "
       u"for her."},
      {"phrase row 1", phraseSplitCandidates,
       u"The signed quote goes in the blue folder with the vendor packet, but the invoice stack waits for Legal "
       u"until noon.",
       u"The signed quote goes in the blue folder with the vendor packet. The invoice stack waits for Legal until "
       u"noon."},
      {"reaction beat", lineEditCandidates,
       u"The hall went quiet while the lights flickered and the radio hissed and Mara kept nodding at the wall.",
       u"The hall went quiet while the lights flickered and the radio hissed. Mara kept nodding at the wall."},
  };
  for (const Case& c : cases) {
    const std::vector<Candidate> found = c.producer(c.text);
    // The message shows the first candidate as a hint, although the check looked at the whole
    // list. The empty test is needed because front() on an empty vector is undefined.
    EXPECT_TRUE(holds(found, c.edited)) << c.row << "\n" << (found.empty() ? "none" : narrow(found.front().editedText));
  }
}

TEST(SplitTables, RowsRefuseShortHeadsAndMissingStarts) {
  // The joint ", which means managers can stop asking" also occurs in the boundary 14 example,
  // where it is split. Here just five words stand before the comma, and the expected answer is no
  // candidate at all.
  EXPECT_TRUE(boundarySplitCandidates(u"They dropped the chat channels, which means managers can stop asking.").empty());
  // A subordinate clause must open the text.
  EXPECT_TRUE(subordinateClauseSplitCandidates(
                  u"  While Jonah carried the lamp, the rug, the chair, the box up the stairs, and the door closed.")
                  .empty());
}

TEST(PhraseSplits, PreparedRewritesAndTheirNeighbours) {
  const std::u16string sources =
      u"The client spreadsheet has the new launch dates but the old region names, while the internal tracker still "
      u"shows the original launch week with the new regions.";
  const std::vector<Candidate> sourceSplits = phraseSplitCandidates(sources);
  // Stops the test on a wrong count, since the indexed reads below would otherwise run past the
  // end of the vector.
  ASSERT_EQ(sourceSplits.size(), 2u);
  // Order matters here: the edit that keeps the joining word as "While" comes first, and the one
  // that drops it and capitalises "The" comes second.
  EXPECT_EQ(sourceSplits[0].editedText,
            u"The client spreadsheet has the new launch dates but the old region names. While the internal tracker "
            u"still shows the original launch week with the new regions.");
  EXPECT_EQ(sourceSplits[1].editedText,
            u"The client spreadsheet has the new launch dates but the old region names. The internal tracker still "
            u"shows the original launch week with the new regions.");

  const std::vector<Candidate> silence = phraseSplitCandidates(
      u"Public silence lets the speaker appear generous while forcing everyone else to carry the cost of the "
      u"conflict.");
  ASSERT_EQ(silence.size(), 2u);
  // This time the reworded edit leads: "while forcing" becomes "It also forces", which gives the
  // second sentence a subject and a finite verb. The plain cut that keeps "While forcing" follows
  // it.
  EXPECT_EQ(silence[0].editedText,
            u"Public silence lets the speaker appear generous. It also forces everyone else to carry the cost of the "
            u"conflict.");
  EXPECT_EQ(silence[1].editedText,
            u"Public silence lets the speaker appear generous. While forcing everyone else to carry the cost of the "
            u"conflict.");

  // A rewrite rather than a cut: "compare" moves up behind "Only", and "should we" and "them"
  // disappear, so one sentence stays one sentence.
  EXPECT_EQ(phraseSplitCandidates(u"Only if the landlord says the back page was missing should we compare them.")
                .front()
                .editedText,
            u"Only compare if the landlord says the back page was missing.");
  // The text now begins with two spaces and also lacks "them"; nothing may be offered for it.
  EXPECT_TRUE(phraseSplitCandidates(u"  Only if the landlord says the back page was missing should we compare.").empty());
  // With "only if" in the middle of the sentence, the text is cut in front of it and "Only" gets
  // its capital.
  EXPECT_EQ(phraseSplitCandidates(u"Move the signed lease and the scanned copy into the paper packet only if the "
                                  u"landlord says the back page was missing.")
                .front()
                .editedText,
            u"Move the signed lease and the scanned copy into the paper packet. Only if the landlord says the back "
            u"page was missing.");
}

TEST(PhraseSplits, PreparedRewritesKeepTheOtherSentencesOfAParagraph) {
  const std::u16string trigger = u"The draft does not say which screen should show the restored order first.";
  const std::u16string prepared =
      u"The draft does not say which screen should show the restored order first. Specify whether that screen is "
      u"Recent orders, Order history, or Account notes.";
  EXPECT_EQ(phraseSplitCandidates(trigger).front().editedText, prepared);
  // The same trigger between two other sentences: the rewrite replaces its own sentence, and the
  // text before and after, spaces included, must come through unchanged.
  EXPECT_EQ(phraseSplitCandidates(u"We checked the export twice. " + trigger + u" Support saw it too.")
                .front()
                .editedText,
            u"We checked the export twice. " + prepared + u" Support saw it too.");
}

}  // namespace
}  // namespace wrenloft::LineEditEngine

namespace wrenloft::LineEditEngine {
namespace {

// An action chain whose last ", and" follows an earlier one: the boundary before "the register"
// must not hide the one before "still".
constexpr std::u16string_view kCommaBeforeTheLastBoundary =
    u"She counted the drawer, wiped the counter, and the register, and still nobody came in from the rain.";

// Texts that bring many rows' words and boundaries together: the cheap tests before the patterns
// must never change what the tables return.
std::vector<std::u16string> gateCorpus() {
  // The generator picks from this list by remainder of its size, so adding or removing a clause
  // reshuffles nearly the whole corpus, and the candidate count checked later may move with it.
  const std::vector<std::u16string> clauses{
      u"because the rain fell on the roof", u"while the wind blew past the door", u"which made the room cold",
      u"and then she ran back down the hall", u"so They waited by the stairs", u"Mara moved the chair",
      u"she had the keys, the map, the lamp", u"he held the tray under the table", u"and still the door stayed shut",
      u"and nobody spoke", u"before she remembered the note", u"and the charger fell behind the desk",
      u"he opened \"notes.txt\" and ran npm test", u"and told everyone to wait", u"and pointed at the screen",
      u"and tried the handle again", u"but before the bell rang", u"after the call ended",
      u"which meant the office closed", u"if the van came then the crew left because of it",
      u"and the receipt curled across the tray table", u"and Sarah\u2019s wrist ached over the book",
      u"and the loose key held the coffee"};
  std::vector<std::u16string> corpus;
  // A fixed seed gives the same texts on each run, so a failure can be repeated. The type is
  // unsigned because the multiplication below is meant to wrap at 32 bits.
  std::uint32_t seed = 12345u;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // Takes the upper half because the low bits of such a generator repeat after short periods.
    // The first call leaves 3554416254 in seed; shifted that is 54236, so it returns 236.
    return (seed >> 16) % 1000u;
  };
  for (int text = 0; text < 120; ++text) {
    // With the first value, 236 % 3 is 2, so the first text opens with "The day ended ". A
    // remainder of 0 opens with "While " instead, which gives the subordinate rows a clause at the
    // start of the text.
    std::u16string built = next() % 3 == 0 ? u"While " : u"The day ended ";
    // Between 3 and 11 clauses: the remainder runs from 0 to 8.
    const int parts = 3 + static_cast<int>(next() % 9);
    for (int part = 0; part < parts; ++part) {
      built += clauses[next() % clauses.size()];
      const unsigned joint = next() % 6;
      // Of six remainders, one gives a sentence end, one a bare space and four a comma, so commas
      // dominate but boundaries without a comma and texts of several sentences occur too.
      built += joint == 0 ? u". " : joint == 1 ? u" " : u", ";
    }
    built += u"and Mara kept nodding at the wall.";
    corpus.push_back(std::move(built));
  }
  // emplace_back is needed since a string view converts to a string just through an explicit
  // constructor, which push_back would not use.
  corpus.emplace_back(kCommaBeforeTheLastBoundary);
  return corpus;
}

TEST(SplitTables, CheapTestsNeverChangeTheResult) {
  std::size_t withCandidates = 0;
  for (const std::u16string& text : gateCorpus()) {
    // The order subordinate, boundary, action chain is part of the check, because comparing
    // vectors compares positions. ungatedSplitTableCandidates has to list its results in the same
    // order.
    std::vector<Candidate> gated = subordinateClauseSplitCandidates(text);
    for (Candidate& candidate : boundarySplitCandidates(text)) gated.push_back(std::move(candidate));
    for (Candidate& candidate : actionChainSplitCandidates(text)) gated.push_back(std::move(candidate));
    EXPECT_EQ(gated, ungatedSplitTableCandidates(text)) << narrow(text);
    // Counts texts, not candidates. Without this count, two empty lists for each text would pass
    // as equal.
    if (!gated.empty()) ++withCandidates;
  }
  // The corpus must reach the patterns, not only the cheap tests.
  EXPECT_GT(withCandidates, 20u);
  // Equality above shows that both routes agree, not that they find anything for this text. This
  // pins the actual edit: the cut falls after "the register", "and" goes and "Still" gets a
  // capital.
  EXPECT_TRUE(holds(actionChainSplitCandidates(kCommaBeforeTheLastBoundary),
                    u"She counted the drawer, wiped the counter, and the register. Still nobody came in from the rain."));
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
