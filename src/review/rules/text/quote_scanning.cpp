/*
 * Classifies double quotes by what stands near them: an opening of speech, a close followed by a
 * tag, a proper close of a short span, or a quote left open. stepQuoteNesting keeps the stack with
 * which lastUnclosedQuoteLocation walks the whole text, while the speech tests read only a short
 * stretch on either side of a location. closesQuotedSpanInSentence builds on sentenceStartBefore
 * and quoteCharacters. Nothing is kept between calls but the constant verb list, its pattern and
 * its word set.
 */
#include "review/rules/text/quote_scanning.h"

#include <algorithm>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/label_tests.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::QuoteScanning {
namespace {

using review_text::isBlank;
using review_text::isClosingDoubleQuote;
using review_text::isDoubleQuote;
using review_text::isOpeningDoubleQuote;
using review_text::isSentenceMark;
using review_text::isSentenceOrLineEnd;
using review_text::skipBlanks;
using review_text::textLength;

// Every speech verb of speechTagVerbs closed by a comma at the end of the lead-in; one
// alternation tests the ten verbs at once.
const platform::BuiltinRegex kSpeechVerbCommaAtEnd{
    u"\\b(?:answered|asked|called|murmured|replied|said|shouted|responded|whispered|yelled)"
    u"\\s*,\\s*$"};

// Feeds both speechTagVerbs and the search in followsSpeechTagSentence. The pattern above spells
// out the same ten verbs, so a change here must be made there too.
constexpr std::u16string_view kSpeechTagVerbList[] = {
    u"answered", u"asked",   u"called",    u"murmured", u"replied",
    u"said",     u"shouted", u"responded", u"whispered", u"yelled"};

}  // namespace

const ReviewWordSet& speechTagVerbs() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const ReviewWordSet words{kSpeechTagVerbList};
  return words;
}

bool stepQuoteNesting(std::vector<char16_t>& open, char16_t unit) {
  if (unit == u'"') {
    // Only the innermost open quote is looked at: a straight quote inside an open '“' opens a new
    // level instead of closing anything.
    if (!open.empty() && open.back() == u'"') {
      open.pop_back();
    } else {
      open.push_back(unit);
    }
    return true;
  }
  if (unit == u'\u201C') {
    open.push_back(unit);
    return true;
  }
  if (unit == u'\u201D') {
    // With a straight quote innermost the '”' closes nothing, so in `“a "b”` both quotes stay
    // open.
    if (!open.empty() && open.back() == u'\u201C') open.pop_back();
    return true;
  }
  return false;
}

std::optional<std::int64_t> lastUnclosedQuoteLocation(std::u16string_view text) {
  // The index sorts and merges the ranges, which come unsorted and may overlap; the single forward
  // pass of `next` depends on that.
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(text));
  const std::vector<platform::Range16>& stretches = protectedRanges.stretches();
  std::vector<char16_t> stack;
  const std::int64_t length = textLength(text);
  size_t next = 0;  // the first protected stretch that does not end before i
  for (std::int64_t i = 0; i < length;) {
    while (next < stretches.size() && stretches[next].end() <= i) ++next;
    if (next < stretches.size() && stretches[next].contains(i)) {
      // Stretches are non-empty, so this jump moves forward and the loop ends.
      i = stretches[next].end();
      continue;
    }
    stepQuoteNesting(stack, text[i]);
    ++i;
  }
  if (stack.empty()) return std::nullopt;
  // The last occurrence of that character anywhere, protected stretches included.
  const size_t last = text.rfind(stack.back());
  // The character was read from this text, so rfind must find it.
  return static_cast<std::int64_t>(last);
}

std::optional<char16_t> previousNonBlankCharacter(std::int64_t location, std::u16string_view text) {
  // A location past the end starts at the last unit; one at 0 or below gives none.
  for (std::int64_t i = std::min(location, textLength(text)) - 1; i >= 0; --i) {
    if (!isBlank(text[i])) return text[i];
  }
  return std::nullopt;
}

bool isSpeechOpeningQuote(std::int64_t location, std::u16string_view text) {
  if (location < 0 || location >= textLength(text)) return false;
  if (!isOpeningDoubleQuote(text[location])) return false;
  const std::int64_t next = skipBlanks(location + 1, text);
  if (next >= textLength(text)) return false;
  const char16_t first = text[next];
  // Speech may begin with an ASCII letter, a digit, a dash or an ellipsis; a second quote right
  // after the first rules it out.
  if (!isASCIILetter(first) && !review_text::isDecimalDigitUnit(first) && first != u'\u2014' &&
      first != u'\u2026') {
    return false;
  }
  const std::optional<char16_t> previous = previousNonBlankCharacter(location, text);
  if (!previous) return true;
  switch (*previous) {
    case u'\n':
    case u'\r':
    case u'!':
    case u'.':
    case u'?':
      return true;
    case u',': {
      const std::int64_t start = std::max<std::int64_t>(0, location - 90);
      // Lower-cased because the pattern is case-sensitive. For `She said, "Go"` the lead-in "she
      // said, " matches; a comma after a word that is no speech verb, as in a list, does not.
      const std::u16string leadIn = review_text::lowercased(text.substr(start, location - start));
      return kSpeechVerbCommaAtEnd->hasMatch(leadIn);
    }
    default:
      return false;
  }
}

bool isQuoteFollowedBySpeechTag(std::int64_t location, std::u16string_view text) {
  const std::optional<char16_t> previous = previousNonBlankCharacter(location, text);
  if (!previous || (*previous != u'!' && *previous != u',' && *previous != u'.' && *previous != u'?')) {
    return false;
  }
  std::int64_t position = skipBlanks(std::max<std::int64_t>(location + 1, 0), text);
  // The first word only has to exist, since it is taken as the speaker. In `"Go," she said` the
  // second word "said" is looked up; `"Go," said she` fails on "she".
  if (!nextASCIIWordSpan(position, text)) return false;
  while (position < textLength(text) && isASCIILetter(text[position])) ++position;
  position = skipBlanks(position, text);
  const std::optional<ASCIIWordSpan> second = nextASCIIWordSpan(position, text);
  if (!second) return false;
  return speechTagVerbs().contains(
      asciiLowercased(text.substr(second->start, second->end - second->start)));
}

bool followsSpeechTagSentence(std::int64_t location, std::u16string_view text) {
  location = std::min(location, textLength(text));
  const std::optional<char16_t> previous = previousNonBlankCharacter(location, text);
  if (!previous || !isSentenceMark(*previous)) return false;
  std::int64_t windowStart = location >= 81 ? location - 80 : 0;
  // Starting two units back passes over the mark that ends the sentence itself. In `Go. He said."`
  // with the quote at 12, the walk stops at the period at 2 and the window is " he said.".
  for (std::int64_t i = location == 1 ? 0 : location - 2; i >= windowStart; --i) {
    if (isSentenceOrLineEnd(text[i])) {
      windowStart = std::min(i + 1, textLength(text));
      break;
    }
  }
  const std::u16string window =
      review_text::lowercased(text.substr(windowStart, location - windowStart));
  bool found = false;
  // A blank, a verb and a period in a row, as in " said.".
  for (std::u16string_view verb : kSpeechTagVerbList) {
    std::u16string needle(verb);
    needle += u'.';
    // Searching from index 1 keeps window[at - 1] in range. The blank test then turns down longer
    // words such as "aforesaid.".
    for (size_t at = window.find(needle, 1); at != std::u16string::npos && !found;
         at = window.find(needle, at + 1)) {
      found = isBlank(window[at - 1]);
    }
    if (found) break;
  }
  return found;
}

std::int64_t sentenceStartBefore(std::int64_t location, std::u16string_view text) {
  const std::int64_t length = textLength(text);
  // The walk starts at location - 2 and stops at 1, so below 3 there is nothing to look at.
  if (location < 3) return 0;
  for (std::int64_t k = std::min(location - 2, length - 1); k >= 1; --k) {
    if (!isSentenceOrLineEnd(text[k])) continue;
    // In `"Go." He ran` the period at 3 is followed by a quote, so the sentence starts at 5 and
    // that quote is not counted in it.
    if (k + 1 < length && isClosingDoubleQuote(text[k + 1])) return std::min(k + 2, length);
    return std::min(k + 1, length);
  }
  return 0;
}

std::u16string quoteCharacters(std::u16string_view text) {
  std::u16string quotes;
  for (char16_t unit : text) {
    if (isDoubleQuote(unit)) quotes.push_back(unit);
  }
  return quotes;
}

bool closesQuotedSpanInSentence(std::int64_t location, std::int64_t length,
                                std::u16string_view text) {
  // A location of at least 2 keeps the reads one and two units back in range.
  if (length != 1 || location < 2 || location >= textLength(text)) return false;
  if (!isClosingDoubleQuote(text[location]) || !isSentenceMark(text[location - 1])) return false;
  std::int64_t opening = -1;
  for (std::int64_t q = location - 2; q >= 0; --q) {
    if (isOpeningDoubleQuote(text[q])) {
      opening = q;
      break;
    }
  }
  if (opening < 0) return false;
  // The opening lies at location - 2 or before, so this index is still ahead of the closing quote.
  const char16_t firstInside = text[opening + 1];
  if (isBlank(firstInside) || review_text::isSurrogate(firstInside)) return false;
  const std::u16string_view content = text.substr(opening + 1, location - opening - 1);
  // The walk back stops only at opening quotes, so a '”' it passed would still be in the content.
  if (std::any_of(content.begin(), content.end(), isDoubleQuote)) return false;
  if (std::none_of(content.begin(), content.end(), review_text::isLetterUnit)) return false;
  // A label in capitals passes without the sentence count below.
  if (LabelTests::isAllCapsLabel(content)) return true;
  const std::int64_t start = sentenceStartBefore(location, text);
  // The one quote allowed is the opening. `He saw “Exit.”` passes, but in `“One. Two.”` the
  // sentence starts after "One.", holds no quote and fails.
  return quoteCharacters(text.substr(start, location - start)).size() == 1;
}

std::int64_t trimmedEndLocation(std::u16string_view text) {
  std::int64_t end = textLength(text);
  while (end > 0 && isBlank(text[end - 1])) --end;
  return end;
}

}  // namespace wrenloft::QuoteScanning
