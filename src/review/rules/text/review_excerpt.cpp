/*
 * Flattens and trims a passage, then cuts it by user-perceived characters.
 */
#include "review/rules/text/review_excerpt.h"

#include "review/rules/text/review_text_units.h"

namespace wrenloft {

std::u16string reviewExcerpt(std::u16string_view passage) {
  std::u16string flattened(passage);
  for (char16_t& unit : flattened) {
    if (unit == u'\n' || unit == u'\t') unit = u' ';
  }
  std::u16string_view trimmed = review_text::trimmedBlanks(flattened);
  // The limit counts characters but the result is a unit offset, so reaching the full size means
  // nothing was left over and no dots are added.
  const std::int64_t cut = review_text::graphemePrefixEnd(trimmed, kReviewExcerptCharacterLimit);
  if (cut >= static_cast<std::int64_t>(trimmed.size())) return std::u16string(trimmed);
  std::u16string excerpt(review_text::trimmedBlanks(trimmed.substr(0, cut)));
  excerpt += u"...";
  return excerpt;
}

}  // namespace wrenloft
