#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>

#include "model/repeated_language.h"
#include "platform/text/color.h"

// What a Repeats row shows, worked out from its values alone: the position text, which
// alternatives and which page of thesaurus ideas show, the row fill, and the texts that depend on
// whether Look Up is offered.
namespace wrenloft {

inline constexpr std::size_t kCollapsedAlternatives = 5;
inline constexpr std::size_t kThesaurusPageSize = 8;

// A style group ("group:...") rather than a word.
bool isRepeatStyleGroup(const RepeatedLanguageEntry& entry);
// Plum for a style group, slate for a word.
platform::Color repeatRowTint(const RepeatedLanguageEntry& entry);

// "n/m": n the index plus one, m the entry's count (1 below 1), not the number of occurrences.
QString repeatPositionText(std::int64_t occurrenceIndex, std::int64_t count);

// How many alternatives show: the first 5 while collapsed, all while expanded.
std::size_t shownAlternativeCount(std::size_t total, bool showsAll);
// The "Show More"/"Show Less" button exists from 6 alternatives on.
bool offersAlternativeExpansion(std::size_t total);

// The page of thesaurus ideas shown for a requested page: pages of 8, a request past the last page
// shows the last one.
struct ThesaurusIdeaPage {
  std::size_t pages = 1;
  std::size_t page = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ThesaurusIdeaPage&) const = default;
};
ThesaurusIdeaPage thesaurusIdeaPage(std::size_t ideas, std::size_t requestedPage);
// The more button exists from 9 ideas on; it runs through the pages and back to the first.
bool offersMoreThesaurusIdeas(std::size_t ideas);
std::size_t nextThesaurusIdeaPage(std::size_t requestedPage, std::size_t ideas);

// The row's flat fill: the tint at 0.045 when selected; otherwise by position in its section,
// slate at 0.05 for even rows and plum at 0.055 for odd ones, whatever the entry's kind.
struct RepeatRowFill {
  platform::Color color;
  double opacity = 0;
  bool operator==(const RepeatRowFill&) const = default;
};
RepeatRowFill repeatRowFill(const RepeatedLanguageEntry& entry, bool isSelected, int rowIndex);

// The alternatives box's empty text, none when the row has alternatives or its lookup holds
// ideas. Without Look Up on this system the texts leave out what it would offer.
std::optional<QString> repeatAlternativesEmptyText(bool hasAlternatives, bool lookupHasIdeas, bool thesaurusOffered,
                                                   bool lookUpAvailable);
// The caption under the header while the thesaurus is offered.
QString repeatThesaurusCaption(bool lookUpAvailable);

inline QString toQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

}  // namespace wrenloft
