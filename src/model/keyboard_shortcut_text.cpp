#include "model/keyboard_shortcut_text.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace wrenloft::shortcut_text {
namespace {

bool isWhitespaceOrNewline(UChar32 c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  const auto type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

icu::UnicodeString alias(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string copy(const icu::UnicodeString& text) {
  return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

}  // namespace

std::u16string trimmed(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end) {
    UChar32 c;
    std::size_t next = begin;
    U16_NEXT(text.data(), next, end, c);
    if (!isWhitespaceOrNewline(c)) break;
    begin = next;
  }
  while (end > begin) {
    UChar32 c;
    std::size_t previous = end;
    U16_PREV(text.data(), begin, previous, c);
    if (!isWhitespaceOrNewline(c)) break;
    end = previous;
  }
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string lowercased(std::u16string_view text) {
  return copy(alias(text).toLower(icu::Locale::getRoot()));
}

std::u16string uppercased(std::u16string_view text) {
  return copy(alias(text).toUpper(icu::Locale::getRoot()));
}

std::u16string firstCharacter(std::u16string_view text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !characters) return std::u16string(text.substr(0, 1));
  const icu::UnicodeString source = alias(text);
  characters->setText(source);
  const int32_t end = characters->following(0);
  if (end == icu::BreakIterator::DONE) return std::u16string(text);
  return std::u16string(text.substr(0, static_cast<std::size_t>(end)));
}

}  // namespace wrenloft::shortcut_text
