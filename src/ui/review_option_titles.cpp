/*
 * Maps a suggestion's punctuation label to button wording by comparing the whole label exactly.
 */
#include "ui/review_option_titles.h"

namespace wrenloft {

std::u16string punctuationFixButtonTitle(const WritingReviewSuggestionOption& option) {
  if (option.label == u",") return u"Add comma";
  if (option.label == u";") return u"Use semicolon";
  if (option.label == u".") return u"Split sentence";
  if (option.label == u":") return u"Use colon";
  // An empty label also ends here and gives an empty title.
  return option.label;
}

}  // namespace wrenloft
