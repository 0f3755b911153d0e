#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"
#include "review/rules/notes/name_drift_scanning.h"

namespace wrenloft {

// One text as the name-drift tests read it, indexed once so that asking them for every word of a
// whole novel stays linear: the two-word phrase counts and neighbour-name searches, which would
// otherwise scan the whole text for each capitalised word, become lookups, and what depends only
// on a word's sentence, line or quotation is worked out once per sentence, line or quotation.
// Indexes are built lazily on first need.
//
// Holds a view of the text: the text must outlive it. Not safe to share between threads (the
// indexes are filled on demand); build one per thread.
class NameDriftText {
 public:
  explicit NameDriftText(std::u16string_view text);
  ~NameDriftText();
  NameDriftText(const NameDriftText&) = delete;
  NameDriftText& operator=(const NameDriftText&) = delete;

  std::u16string_view text() const { return text_; }

  // Matches of `first` + " " + `second` in the text, case-insensitive and not inside a longer run
  // of ASCII letters, counted without overlap from the start.
  std::int64_t repeatedPhraseCount(std::u16string_view first, std::u16string_view second) const;
  // The capitalised words (lower-cased) that follow the ASCII word `companion` after white space,
  // or precede it when `companionComesFirst` is false, as the neighbour patterns find them.
  std::vector<std::u16string> neighborNames(std::u16string_view companion, bool companionComesFirst) const;
  bool hasNearMissNeighborName(std::optional<std::u16string_view> before,
                               std::optional<std::u16string_view> after,
                               std::u16string_view form) const;

  bool isRepeatedMultiWordName(platform::Range16 range) const;
  bool isAllCapsSignageWord(platform::Range16 range) const;
  bool opensQuotedImperative(platform::Range16 range) const;
  bool isInsideQuotedSignText(platform::Range16 range) const;
  bool isBareNameListSentence(platform::Range16 range) const;
  // Whether the line around the range talks about typos, fixes, the interface, files or versions.
  bool isMetaTextLine(platform::Range16 range) const;

  std::optional<std::int64_t> firstNameFormLocation(std::u16string_view spelling) const;
  NameFormCounts nameFormCounts(platform::Range16 excludedRange, bool includesExcludedRange,
                                bool requiresVerbContext) const;

 private:
  struct Index;
  Index& index() const;

  std::u16string_view text_;
  mutable std::unique_ptr<Index> index_;
};

}  // namespace wrenloft
