#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wrenloft::ClaritySignalEngine {

// Every count the clarity detectors decide from, measured once per passage over its words (runs
// of Latin-1 letters and apostrophes). Counts include repeats.
struct Metrics {
  std::vector<std::u16string> words;          // lower-cased, in text order
  std::vector<std::u16string> originalWords;  // as written
  int wordCount = 0;
  int actionCount = 0;
  int physicalActionCount = 0;
  int connectorCount = 0;
  int pressureCount = 0;
  int bodyCount = 0;
  int spatialCount = 0;
  int modifierCount = 0;
  int softenerCount = 0;
  int objectCount = 0;
  int andCount = 0;
  int distinctActorCount = 0;
  int pronounCount = 0;
  int pronounSwitches = 0;
  int participleCount = 0;
  int repeatedConceptCount = 0;
  bool hasLateDirectionTurn = false;

  Metrics() = default;
  // Measures the text exactly as given (leading and trailing blanks included).
  explicit Metrics(std::u16string_view text);

  bool operator==(const Metrics&) const = default;
};

// Lexicon props plus each determiner followed by a longer content word ("the coffee" adds two).
int countObjects(const std::vector<std::u16string>& words);
// Whether a word as written reads as a character's name at its position among the passage's words.
bool isActorName(std::u16string_view word, std::size_t index);
// Lower-cased pronouns and names of the passage; a name and its lower-case spelling are one entry.
std::unordered_set<std::u16string> distinctActors(const std::vector<std::u16string>& originalWords);
// How often the pronoun reference changes group ("he"/"him"/"his" are one group).
int countPronounSwitches(const std::vector<std::u16string>& pronouns);
// Distinct content words of four or more letters that occur at least twice.
int countRepeatedConcepts(const std::vector<std::u16string>& words);
// A long passage that opens on an action and turns in its second half.
bool detectLateDirectionTurn(const std::vector<std::u16string>& words);

}  // namespace wrenloft::ClaritySignalEngine
