#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/notes/name_drift_text.h"
#include "review/rules/text/review_orderings.h"

// Name consistency: a word of the reviewed text that is a near miss of a name the surrounding
// paragraphs spell one way, more often, beside action or speech verbs. The usual spelling comes
// back as a review-only word-cleanup card titled "Name consistency".
namespace wrenloft::ProofreadEngine {

// The cards for `text` (at document offset `base`), counting the usual spellings in `window`
// (at document offset `windowOffset`, holding the text) outside the text. In text order, at most
// six in strict mode and four otherwise.
std::vector<WritingReviewSuggestion> nameConsistencySuggestions(std::u16string_view text, std::u16string_view window,
                                                                std::int64_t windowOffset, std::int64_t base,
                                                                WritingReviewMode mode);

// The counted spellings of a window as the word tests read them: each spelling's lower-cased form
// and length are worked out once, and what a form may drift from once per form, so asking about
// every word of a long text does not compare each word with every spelling afresh.
//
// Holds a reference to the counts: they must outlive it. Not safe to share between threads.
class NameDriftSpellings {
 public:
  explicit NameDriftSpellings(const NameFormCounts& counts);

  const NameFormCounts& counts() const { return counts_; }
  // The entries for which isNameDriftCandidate holds, in the order of the counts.
  std::vector<NameCount> candidates(std::u16string_view form, std::u16string_view lower, std::int64_t location,
                                    std::u16string_view text) const;

 private:
  struct Spelling {
    const NameFormCounts::value_type* entry;
    std::u16string lower;
    std::int64_t characters;
  };
  // A spelling a form may drift from wherever it stands, and whether it is shorter than the form
  // (then not inside an open quotation).
  struct Candidate {
    std::size_t spelling;
    bool isShorter;
  };

  const NameFormCounts& counts_;
  std::vector<Spelling> spellings_;
  mutable std::unordered_map<std::u16string, std::vector<Candidate>> byForm_;
};

// The spelling to offer for the word at `range` of the reviewed text (its window location
// given), with the word's possessive ending put back; none when the word is no drift.
std::optional<std::u16string> canonicalNameForDrift(platform::Range16 range, const NameDriftText& text,
                                                    const NameDriftText& window, std::int64_t windowLocation,
                                                    const NameDriftSpellings& spellings);
std::optional<std::u16string> canonicalNameForDrift(platform::Range16 range, const NameDriftText& text,
                                                    const NameDriftText& window, std::int64_t windowLocation,
                                                    const NameFormCounts& counts);

// Whether one counted spelling may stand as the usual spelling of the word whose form and
// lower-cased form are given (the word at `location` of the text, `formCount` its own count).
bool isNameDriftCandidate(const NameCount& entry, std::u16string_view form, std::u16string_view lower,
                          std::int64_t formCount, std::int64_t location, std::u16string_view text);

}  // namespace wrenloft::ProofreadEngine
