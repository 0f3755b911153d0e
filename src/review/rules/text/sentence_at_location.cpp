/*
 * Finds the sentence around a caret by walking its paragraph from the start and testing each end
 * mark in turn. A period first has to pass the abbreviation, number, initials and file name
 * checks; after that, quotation state and a following dialogue tag can still carry the sentence
 * past the mark. Each accepted end closes a trimmed range, which is returned if it holds the caret
 * and otherwise sets the start of the next sentence. The quotation state is kept across the walk,
 * so positions must be asked in rising order.
 */
#include "review/rules/text/sentence_at_location.h"

#include <algorithm>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/lines.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::Range16;
using review_text::isBlank;

// Anchored at both ends, so the whole token has to fit. The call form needs an opening parenthesis
// and may lack the closing one; the file form takes a single dot and an ending of one to eight
// letters or digits, so "notes.txt" fits and "a.b.txt" does not.
const platform::BuiltinRegex kFileOrCodeToken{
    u"(?i)^(?:[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*\\s*\\(\\)?|"
    u"[A-Za-z0-9_-]+\\.[A-Za-z0-9]{1,8})$"};

// A closing double quote or an apostrophe (which may close a single-quoted span).
constexpr bool isClosingMark(char16_t unit) {
  return review_text::isClosingDoubleQuote(unit) || review_text::isApostrophe(unit);
}

constexpr bool isTokenCharacter(char16_t unit) {
  return isASCIILetter(unit) || isASCIIDigit(unit) || unit == u'-' || unit == u'.' || unit == u'_';
}

// Both ends count as inside: a trimmed range at 4 with length 5 holds carets 4 to 9. A range of
// nothing but blanks holds none.
std::optional<Range16> sentenceIfHolding(std::u16string_view text, Range16 range,
                                         std::int64_t caret) {
  const Range16 trimmed = SentenceFinder::trimmedWhitespaceRange(text, range);
  if (trimmed.length > 0 && trimmed.location <= caret && caret <= trimmed.end()) return trimmed;
  return std::nullopt;
}

}  // namespace

const ReviewWordSet& sentenceAbbreviations() {
  static const ReviewWordSet words{u"mr", u"mrs", u"ms",  u"dr",  u"prof", u"sr",
                                   u"jr", u"st",  u"vs", u"etc", u"u.s", u"u.k"};
  return words;
}

namespace SentenceFinder {

bool isMidSentencePeriod(std::u16string_view text, std::int64_t index, std::int64_t paragraphStart,
                         std::int64_t paragraphLength) {
  const auto length = static_cast<std::int64_t>(text.size());
  // Every dot of an ellipsis is skipped, so an ellipsis never ends a sentence.
  if (index > paragraphStart && text[index - 1] == u'.') return true;
  if (index + 1 < length && text[index + 1] == u'.') return true;
  // The checks below read the unit before the period, so a period that opens the paragraph must
  // leave here.
  if (index <= paragraphStart) return false;
  // A period between two digits is a decimal point, as in "3.5".
  if (index + 1 < length && isASCIIDigit(text[index - 1]) && isASCIIDigit(text[index + 1])) {
    return true;
  }
  // Catches the first period of "U.S.", which has a capital on each side and another period after.
  // The last one has no capital after it and is left to the abbreviation list.
  if (index + 2 < length && isASCIIUpper(text[index - 1]) && isASCIIUpper(text[index + 1]) &&
      text[index + 2] == u'.') {
    return true;
  }
  if (isFileOrCodeTokenPeriod(text, index, paragraphStart, paragraphLength)) return true;
  // Walks back over letters and periods, so the last period of "U.S." yields "u.s" and the one in
  // "Mr." yields "mr", the forms the list holds.
  std::int64_t runStart = index;
  while (runStart > paragraphStart &&
         (isASCIILetter(text[runStart - 1]) || text[runStart - 1] == u'.')) {
    --runStart;
  }
  return sentenceAbbreviations().contains(
      asciiLowercased(text.substr(runStart, index - runStart)));
}

bool isFileOrCodeTokenPeriod(std::u16string_view text, std::int64_t index,
                             std::int64_t paragraphStart, std::int64_t paragraphLength) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (!(paragraphStart < index && index + 1 < length)) return false;
  if (!isTokenCharacter(text[index - 1]) || !isTokenCharacter(text[index + 1])) return false;
  // Widens from the period to the whole token without leaving the paragraph. In "item.count() now"
  // the period at 4 gives start 0 and end 10, and the parentheses below move the end to 12.
  std::int64_t start = index - 1;
  while (start > paragraphStart && isTokenCharacter(text[start - 1])) --start;
  const std::int64_t limit = std::min(length, paragraphStart + paragraphLength);
  std::int64_t end = index + 1;
  while (end < limit && isTokenCharacter(text[end])) ++end;
  if (end < limit && text[end] == u'(') {
    ++end;
    if (end < limit && text[end] == u')') ++end;
  }
  return kFileOrCodeToken->hasMatch(text.substr(start, end - start));
}

bool isInsideOpenQuotation(std::u16string_view text, std::int64_t index, std::int64_t paragraphStart) {
  // A new scan on each call reads from the paragraph start again; a loop over many positions
  // should keep one QuotationScan instead.
  QuotationScan scan(text, paragraphStart);
  return scan.isInsideAt(index);
}

// The read position is raised to zero for a negative start, so the scan does not index before the
// text.
QuotationScan::QuotationScan(std::u16string_view text, std::int64_t paragraphStart)
    : text_(text), start_(paragraphStart), scanned_(std::max<std::int64_t>(paragraphStart, 0)) {}

// Reads the units before the index but not the one at it, and keeps the state for the next call.
// Asking for an earlier index afterwards would return the state of the later position.
bool QuotationScan::isInsideAt(std::int64_t index) {
  if (index <= start_) return false;
  const auto end = std::min<std::int64_t>(index, static_cast<std::int64_t>(text_.size()));
  for (; scanned_ < end; ++scanned_) {
    const char16_t unit = text_[scanned_];
    // A straight quote looks the same at both ends, so it flips the state. Curly quotes show their
    // direction and set or clear it.
    if (unit == u'"') {
      straightQuoteIsOpen_ = !straightQuoteIsOpen_;
    } else if (unit == u'\u201C') {
      curlyIsOpen_ = true;
    } else if (unit == u'\u201D') {
      curlyIsOpen_ = false;
    }
  }
  return straightQuoteIsOpen_ || curlyIsOpen_;
}

bool continuesIntoDialogueTag(std::u16string_view text, std::int64_t position, std::int64_t limit) {
  limit = std::min<std::int64_t>(limit, static_cast<std::int64_t>(text.size()));
  if (position <= 0 || position > limit || !isClosingMark(text[position - 1])) return false;
  std::int64_t i = position;
  while (i < limit && isBlank(text[i])) ++i;
  if (i >= limit) return false;
  // A lower-case word after the closing mark is enough to go on. Otherwise two words are needed,
  // the second a listed speech verb, which covers a name followed by its verb.
  if (text[i] >= u'a' && text[i] <= u'z') return true;
  const std::int64_t firstStart = i;
  while (i < limit && isASCIILetter(text[i])) ++i;
  if (i == firstStart) return false;
  while (i < limit && isBlank(text[i])) ++i;
  const std::int64_t secondStart = i;
  while (i < limit && isASCIILetter(text[i])) ++i;
  if (i == secondStart) return false;
  return reviewSpeechVerbs().contains(asciiLowercased(text.substr(secondStart, i - secondStart)));
}

Range16 trimmedWhitespaceRange(std::u16string_view text, Range16 range) {
  const Range16 clamped = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  std::int64_t start = clamped.location;
  std::int64_t end = clamped.end();
  while (start < end && isBlank(text[start])) ++start;
  while (end > start && isBlank(text[end - 1])) --end;
  // In an all-blank range the first loop runs to the end, leaving an empty range there.
  return {start, std::max<std::int64_t>(0, end - start)};
}

}  // namespace SentenceFinder

std::optional<Range16> sentenceRangeAtLocation(std::u16string_view text, std::int64_t location) {
  using namespace SentenceFinder;
  const auto length = static_cast<std::int64_t>(text.size());
  if (length < 1) return std::nullopt;
  const std::int64_t caret = std::clamp<std::int64_t>(location, 0, length);
  // A caret at the very end has no unit under it, so the paragraph is looked up from the last
  // unit: with length 5 and location 9, the caret is 5 and the probe 4.
  const std::int64_t probe = location < 1 ? 0 : std::min(length - 1, caret);
  const Range16 paragraph = platform::paragraphRange(text, {probe, 0});
  const std::int64_t paragraphStart = paragraph.location;
  const std::int64_t paragraphEnd = std::min(length, paragraph.end());

  std::int64_t sentenceStart = paragraphStart;
  std::int64_t i = paragraphStart;
  QuotationScan quotation(text, paragraphStart);
  while (i < paragraphEnd) {
    const char16_t unit = text[i];
    const bool candidate =
        unit == u'!' || unit == u'?' ||
        (unit == u'.' && !isMidSentencePeriod(text, i, paragraphStart, paragraph.length));
    if (!candidate) {
      ++i;
      continue;
    }
    // Inside an open quotation a mark ends the sentence only if a closing mark or the paragraph's
    // end follows. In “Go. Now.” the period after "Go" is passed over because "N" comes next.
    if (quotation.isInsideAt(i)) {
      std::int64_t next = i + 1;
      while (next < paragraphEnd && isBlank(text[next])) ++next;
      if (next < paragraphEnd && !isClosingMark(text[next])) {
        ++i;
        continue;
      }
    }
    std::int64_t end = i + 1;
    while (end < paragraphEnd && isClosingMark(text[end])) ++end;
    if (continuesIntoDialogueTag(text, end, paragraphEnd)) {
      i = end;
      continue;
    }
    if (auto sentence = sentenceIfHolding(text, {sentenceStart, end - sentenceStart}, caret)) {
      return sentence;
    }
    if (end >= paragraphEnd) break;
    std::int64_t next = end;
    while (next < paragraphEnd && isBlank(text[next])) ++next;
    // Only blanks remain, so the caret stands in them and no sentence holds it.
    if (next >= paragraphEnd) return std::nullopt;
    sentenceStart = next;
    i = next;
  }
  // Text after the last accepted end mark still counts as a sentence, so an unfinished one is
  // found too.
  return sentenceIfHolding(text, {sentenceStart, paragraphEnd - sentenceStart}, caret);
}

}  // namespace wrenloft
