#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/writing_review_types.h"

// How a Splits candidate differs from the text it rewrites, and whether that kind and amount of
// change suits Splits.
namespace wrenloft::LineEditEngine {

// The change profile of an edited text against its original.
struct DiffProfile {
  std::int64_t originalWordCount = 0;
  std::int64_t originalLineCount = 0;
  std::int64_t changedLineCount = 0;
  std::int64_t largestChangedLineWordCount = 0;
  std::int64_t wordDifference = 0;
  std::int64_t sentenceCountChange = 0;
  double wordLossRatio = 0;
  bool isLongOrMultiline = false;
  bool isTooLargeForSplits = false;
  bool hasSameWords = false;
  bool isSameAfterNormalizing = false;

  bool operator==(const DiffProfile&) const = default;
};

// What the acceptance and the sanity guards read of one text, measured once: the engine measures
// the reviewed text once per call and each candidate once. Views into `text`, which must outlive it.
struct TextFacts {
  explicit TextFacts(std::u16string_view text);

  std::u16string_view text;
  std::vector<std::u16string> tokens;  // word tokens, lower-cased
  std::vector<std::u16string_view> lines;
  std::u16string comparison;
  std::vector<std::u16string> contentWords;
  std::array<std::int64_t, 3> quoteSignature{};
  std::int64_t sentenceBoundaries = 0;

  // Read by the sanity guards, measured on first use (the reviewed text's once per call).
  mutable std::optional<std::vector<std::u16string_view>> capitalizedNames;
  mutable std::optional<std::vector<std::u16string_view>> dottedIdentifiers;
  mutable std::optional<std::map<std::u16string, std::int64_t>> negationCounts;
  mutable std::optional<std::vector<std::u16string>> numberWords;
  mutable std::optional<std::vector<std::u16string>> strongWords;
  // comparisonText of the text with plain quotes, read by the change profile (measured only for a
  // text that holds curly quotes, apostrophes or ellipses).
  mutable std::optional<std::u16string> plainQuoteComparison;
};

DiffProfile diffProfile(std::u16string_view original, std::u16string_view edited);
DiffProfile diffProfile(const TextFacts& original, const TextFacts& edited);

// The too-large flag of diffProfile(text, text) alone: over 9,000 units, over 1,500 words, or at
// least 301 words of a text that starts with "#". Cheap enough to ask before any producer runs.
bool isTooLargeForSplits(std::u16string_view text);
// The long-or-multiline flag of diffProfile(text, text) alone: over 450 units or 3 lines or more.
bool isLongOrMultiline(std::u16string_view text);

// True when the candidate must be dropped for the amount or kind of its change.
bool rejectsByChangeProfile(LineEditAction action, std::u16string_view original,
                            std::u16string_view edited);
bool rejectsByChangeProfile(LineEditAction action, const TextFacts& original, const TextFacts& edited);

// The share of the original content words still present in the edited ones, each edited word
// serving once; 0 when the original has none.
double contentRetention(const std::vector<std::u16string>& originalWords,
                        const std::vector<std::u16string>& editedWords);
// True when the edit is a small mechanical repair that belongs to Proofread.
bool isMechanicalRepair(std::u16string_view original, std::u16string_view edited);
bool isMechanicalRepair(const TextFacts& original, const TextFacts& edited);
// True when a quotation ending in a full stop before "<word> asked" becomes one ending in "?".
bool repunctuatesReportedQuestion(std::u16string_view original, std::u16string_view edited);
// True when the edit only adds "already" before the action of a quoted line's "said," tag.
bool addsAlreadyToDialogueBeat(std::u16string_view original, std::u16string_view edited);

// White-space runs as one blank, trimmed, lower-cased.
std::u16string comparisonText(std::u16string_view text);
// Word tokens of at least 3 letters that are not stop words, in order, repeats kept.
std::vector<std::u16string> contentWords(std::u16string_view text);
// Straight double quotes modulo 2, the number of “ and the number of ”.
std::array<std::int64_t, 3> quoteSignature(std::u16string_view text);

// The lines of a text: split at every line break, each trimmed, empty ones dropped.
std::vector<std::u16string_view> profileLines(std::u16string_view text);

}  // namespace wrenloft::LineEditEngine
