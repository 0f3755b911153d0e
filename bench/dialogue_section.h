/*
 * Builds text paragraph by paragraph until the next one would pass the requested number of UTF-16
 * units. Each pass draws a shape, a spoken line and a speaker from one generator, then fills that
 * shape from fixed phrase lists. The generator is seeded afresh on each call, so within one build
 * a smaller request gives the opening of a larger one.
 */
#pragma once
// Dialogue-heavy fiction for the review benchmarks, generated from a fixed seed.
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace wrenloft::bench {

// Dialogue-heavy fiction from a fixed seed: tagged lines, action beats, questions, narration,
// and now and then the slips the rules look for (a missing quote, a period before a tag, "the"
// for "they", a stray closing quote, a capitalised tag).
inline std::u16string dialogueSection(std::size_t units) {
  static const std::vector<std::u16string> names = {u"Mara", u"Tobin", u"Petra", u"Oskar"};
  static const std::vector<std::u16string> pronouns = {u"she", u"he", u"they"};
  static const std::vector<std::u16string> speech = {u"said", u"asked", u"whispered", u"replied",
                                                     u"muttered", u"called"};
  static const std::vector<std::u16string> beats = {u"nodded", u"turned away", u"looked at the door",
                                                    u"shrugged", u"stepped back", u"sat down"};
  static const std::vector<std::u16string> lines = {
      u"We should go before the rain starts", u"I don't think that's the point",
      u"Where did you put the letters", u"Nobody was supposed to read them",
      u"You kept the key all this time", u"The harbor is closed after dark",
      u"Tell me what happened on the pier", u"It was late and the lamps were out"};
  static const std::vector<std::u16string> narration = {
      u"The room smelled of salt and old paper.", u"Outside, the rain kept falling on the harbor.",
      u"Nobody moved for a long moment.", u"The clock over the stove ticked on.",
      u"A gull screamed somewhere above the roofs.", u"The sign over the door read \u201CCLOSED.\u201D"};
  std::mt19937 random(424242u);
  // Returns a reference into a static list, so it stays valid after the draw; the list must not be
  // empty, since the remainder by its size would divide by zero.
  auto pick = [&](const std::vector<std::u16string>& list) -> const std::u16string& {
    return list[random() % list.size()];
  };
  std::u16string text;
  while (text.size() < units) {
    std::u16string paragraph;
    const unsigned shape = random() % 10;
    const std::u16string& line = pick(lines);
    const std::u16string who = random() % 2 ? pick(names) : pick(pronouns);
    // Shapes 3, 5, 6, 7 and 8 carry the slips, so about half the paragraphs have one. Shape 5, for
    // example, opens a quote and runs on into the beat without closing it.
    switch (shape) {
      case 0: paragraph = u"\u201C" + line + u",\u201D " + who + u" " + pick(speech) + u"."; break;
      case 1: paragraph = u"\u201C" + line + u"?\u201D " + who + u" asked."; break;
      case 2: paragraph = who + u" " + pick(beats) + u". \u201C" + line + u".\u201D"; break;
      case 3: paragraph = u"\u201C" + line + u".\u201D " + who + u" " + pick(speech) + u"."; break;
      case 4: paragraph = pick(narration) + u" " + pick(narration); break;
      case 5: paragraph = u"\u201C" + line + u". " + who + u" " + pick(beats) + u"."; break;
      case 6: paragraph = u"Where did the go? " + pick(narration); break;
      case 7: paragraph = u"\u201C" + line + u",\u201D She said. " + pick(narration); break;
      case 8: paragraph = pick(narration) + u"\u201D"; break;
      default:
        paragraph = u"\u201C" + line + u",\u201D " + who + u" " + pick(speech) + u", \u201Cand " +
                    pick(lines) + u".\u201D";
        break;
    }
    // The 2 counts the newlines added below. With 100 units wanted, 60 written and a paragraph of
    // 39, 60 + 39 + 2 = 101 ends the text at 60: it can fall short but never runs over, and is
    // empty if the first paragraph does not fit.
    if (text.size() + paragraph.size() + 2 > units) break;
    text += paragraph + u"\n\n";
  }
  return text;
}

}  // namespace wrenloft::bench
