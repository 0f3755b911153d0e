/*
 * Works out a row's colours, position text, index ranges and captions from values passed in,
 * keeping nothing between calls. Paging takes two functions that share one page count:
 * nextThesaurusIdeaPage turns a requested page into the one after it, and thesaurusIdeaPage turns
 * a requested page into the range of ideas to show.
 */
#include "review/ui/repeats_row_model.h"

#include <algorithm>

#include "platform/ui/theme_colors.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

bool isRepeatStyleGroup(const RepeatedLanguageEntry& entry) { return entry.id.starts_with(u"group:"); }

platform::Color repeatRowTint(const RepeatedLanguageEntry& entry) {
  return isRepeatStyleGroup(entry) ? tc::reviewPurple() : tc::reviewSlate();
}

QString repeatPositionText(std::int64_t occurrenceIndex, std::int64_t count) {
  // The index counts from 0 and the text from 1, so index 2 of 7 reads "3/7".
  return QStringLiteral("%1/%2").arg(occurrenceIndex + 1).arg(count < 1 ? 1 : count);
}

std::size_t shownAlternativeCount(std::size_t total, bool showsAll) {
  return showsAll ? total : std::min(total, kCollapsedAlternatives);
}

bool offersAlternativeExpansion(std::size_t total) { return total > kCollapsedAlternatives; }

ThesaurusIdeaPage thesaurusIdeaPage(std::size_t ideas, std::size_t requestedPage) {
  ThesaurusIdeaPage page;
  // Division rounded up: 17 ideas give (17 + 7) / 8 = 3 pages. No ideas still count as one page,
  // which keeps the unsigned pages - 1 below from wrapping round.
  page.pages = std::max<std::size_t>(1, (ideas + kThesaurusPageSize - 1) / kThesaurusPageSize);
  page.page = std::min(requestedPage, page.pages - 1);
  page.begin = std::min(ideas, page.page * kThesaurusPageSize);
  // The range is half open. With 17 ideas a request for page 5 becomes page 2, from 16 to 17; with
  // no ideas it is 0 to 0.
  page.end = std::min(ideas, page.begin + kThesaurusPageSize);
  return page;
}

bool offersMoreThesaurusIdeas(std::size_t ideas) { return ideas > kThesaurusPageSize; }

std::size_t nextThesaurusIdeaPage(std::size_t requestedPage, std::size_t ideas) {
  const std::size_t pages = std::max<std::size_t>(1, (ideas + kThesaurusPageSize - 1) / kThesaurusPageSize);
  // The last page leads back to the first: with 17 ideas, page 2 gives 3 % 3 = 0. The divisor is
  // at least 1.
  return (requestedPage + 1) % pages;
}

RepeatRowFill repeatRowFill(const RepeatedLanguageEntry& entry, bool isSelected, int rowIndex) {
  if (isSelected) return {repeatRowTint(entry), 0.045};
  if (rowIndex % 2 == 0) return {tc::reviewSlate(), 0.05};
  return {tc::reviewPurple(), 0.055};
}

std::optional<QString> repeatAlternativesEmptyText(bool hasAlternatives, bool lookupHasIdeas, bool thesaurusOffered,
                                                   bool lookUpAvailable) {
  // A lookup holding ideas silences the text even where the row does not show them.
  if (hasAlternatives || lookupHasIdeas) return std::nullopt;
  if (thesaurusOffered) {
    return lookUpAvailable ? QStringLiteral("No suggestions shown yet. Use Thesaurus or Look Up for more options.")
                           : QStringLiteral("No suggestions shown yet. Use Thesaurus for more options.");
  }
  return lookUpAvailable
             ? QStringLiteral("No suggestions for this context. Try Look Up for dictionary and thesaurus entries.")
             : QStringLiteral("No suggestions for this context.");
}

QString repeatThesaurusCaption(bool lookUpAvailable) {
  return lookUpAvailable ? QStringLiteral("Online ideas; Look Up uses the system dictionary.")
                         : QStringLiteral("Online ideas.");
}

}  // namespace wrenloft
