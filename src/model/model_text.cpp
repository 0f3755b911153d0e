#include "model/model_text.h"

#include <unicode/uchar.h>

namespace wrenloft {

bool isWhitespaceOrNewline(char16_t unit) {
  // These are control characters (category Cc), which the category test below would not accept, so
  // they are matched by value first.
  if ((unit >= 0x09 && unit <= 0x0D) || unit == 0x85) return true;
  if (unit < 0x80) return unit == u' ';
  auto type = u_charType(unit);  // a lone surrogate half is category Cs
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Returns a view into the caller's text, which must outlive it. An all-blank text moves start up
// to the end and gives an empty view.
std::u16string_view trimmedWhitespaceAndNewlines(std::u16string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isWhitespaceOrNewline(text[start])) ++start;
  while (end > start && isWhitespaceOrNewline(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::u16string collapsedWhitespaceText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  bool pendingBlank = false;
  for (char16_t unit : text) {
    if (isWhitespaceOrNewline(unit)) {
      // A blank is only noted here and written before the next visible unit, so leading and
      // trailing runs vanish: " a \n b " becomes "a b".
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out.push_back(u' ');
    pendingBlank = false;
    out.push_back(unit);
  }
  return out;
}

}  // namespace wrenloft
