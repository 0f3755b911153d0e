/*
 * Answers three separate questions about a location: whether it lies in quoted code, whether the
 * words before it introduce a sign or title, and whether a question mark belongs to the narration.
 * Each function walks the text by hand to find its quote marks or sentence start, then runs
 * patterns on the slices it cut. They share constant patterns but no state, so they can be called
 * in any order.
 */
#include "review/rules/quotes/quote_context_guards.h"

#include <algorithm>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::BuiltinRegex;
using QuoteRuleSupport::textLength;

// A command with an argument, a flag, a path, a dotted call, a file name, a hyphenated
// identifier of three or more parts.
const BuiltinRegex kCodePattern{
    uR"re((?i)(?:\b(?:git|npm|xcodebuild|clang)\s+\w+|--[A-Za-z0-9_-]+|(?:[A-Za-z0-9_.-]+/){1,}[A-Za-z0-9_.-]+|\b[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*\s*\(|[A-Za-z0-9_-]+\.[A-Za-z0-9]{1,8}\b|[A-Za-z0-9]+(?:-[A-Za-z0-9]+){2,}))re"};
const BuiltinRegex kCodeLeadIn{
    uR"re((?i)\b(?:code|sample|string|file|filename|folder|path|method|function|debug|log)\b)re"};
const BuiltinRegex kCodeMarker{uR"re(\.[A-Za-z0-9]{1,8}\b|--[A-Za-z0-9_-]+|/)re"};
// Lower-case words without (?i): the text must be lower-cased before it is tested.
const BuiltinRegex kSignOrTitle{
    uR"re(\b(?:sign|badge|board|box|label|screen|display|button|sticker|folder|file|binder|receipt|plaque|note|poster|flyer|warning|text)\b[^.?!\n"“”]{0,80}\b(?:said|read|displayed|printed)\b|\b(?:book|movie|novel|story|poem|song|chapter|folder|file|binder)\b[^.?!\n"“”]{0,80}\b(?:called|titled|named|labeled|labelled)\b|\b(?:written|printed|stamped|painted|marked|labeled|labelled)\s+on\b|\bcarved\s+into\b|\bread\s+aloud\s+from\b)re"};
const BuiltinRegex kQuestionWordOpening{
    uR"re((?i)^(?:did|do|does|can|could|should|would|will|is|are|was|were|have|has|had|what|why|where|when|how|who|whose|which)\b)re"};

}  // namespace

bool isCodeLikeContext(std::int64_t location, std::u16string_view text) {
  const std::int64_t size = textLength(text);
  if (location < 0 || location >= size) return false;
  std::int64_t from = location;
  // On a closing mark the search starts one unit to the left; otherwise a straight quote, which
  // can also open, would be found as its own opening.
  if (review_text::isClosingDoubleQuote(text[location])) {
    if (location == 0) return false;
    from = location - 1;
  }
  std::int64_t opening = -1;
  char16_t closer = 0;
  for (std::int64_t i = from; i >= 0; --i) {
    const char16_t unit = text[i];
    if (review_text::isLineFeedOrReturn(unit)) return false;
    if (review_text::isOpeningDoubleQuote(unit)) {
      opening = i;
      // The span ends only at the partner of its opener, so a straight quote inside curly ones
      // does not close it.
      closer = unit == u'"' ? u'"' : u'\u201D';
      break;
    }
  }
  if (opening < 0) return false;
  std::int64_t closing = -1;
  // Starts at the location itself, so that a closing mark there ends the span.
  for (std::int64_t j = location; j < size; ++j) {
    const char16_t unit = text[j];
    if (unit == closer) {
      closing = j;
      break;
    }
    if (review_text::isLineFeedOrReturn(unit)) return false;
  }
  if (closing < 0 || opening >= closing) return false;
  const std::u16string_view content = text.substr(opening + 1, closing - opening - 1);
  if (!kCodePattern->hasMatch(content)) return false;
  const std::int64_t leadStart = std::max<std::int64_t>(0, opening - 80);
  // “git status” has no extension, flag or slash, so it counts as code only after a lead-in such
  // as "the code"; “notes.txt” passes on its own extension.
  if (kCodeLeadIn->hasMatch(text.substr(leadStart, opening - leadStart))) return true;
  return kCodeMarker->hasMatch(content);
}

bool isInSignOrTitleQuote(std::int64_t location, std::u16string_view text) {
  const std::int64_t size = textLength(text);
  // A location past the end is pulled back to the end; a negative one leaves an empty window and
  // gives false below.
  location = std::min(location, size);
  std::int64_t start = std::max<std::int64_t>(0, location - 180);
  for (std::int64_t i = location - 1; i >= start; --i) {
    if (review_text::isSentenceOrLineEnd(text[i])) {
      start = std::min(i + 1, size);
      break;
    }
  }
  if (start >= location) return false;
  return kSignOrTitle->hasMatch(review_text::lowercased(text.substr(start, location - start)));
}

// In Did she say “no”? a hit from 13 with length 4 ends on the '?' in 16. The head from 0 opens
// with "Did", and nothing lies between the opening quote and the hit, so the quoted head is empty
// and the result is true.
bool questionMarkBelongsToNarration(std::int64_t location, std::int64_t length,
                                    std::u16string_view text) {
  const std::int64_t size = textLength(text);
  if (length < 2 || location < 0) return false;
  const std::int64_t mark = location + length - 1;
  if (mark >= size || text[mark] != u'?') return false;
  std::int64_t sentenceStart = 0;
  if (location >= 2) {
    for (std::int64_t d = location - 1; d >= 1; --d) {
      const char16_t unit = text[d];
      if (unit == u'\n' || unit == u'!' || unit == u'.' || unit == u'?') {
        sentenceStart = d + 1;
        break;
      }
    }
  }
  const std::u16string_view head =
      review_text::trimmedBlanks(text.substr(sentenceStart, location - sentenceStart));
  if (!kQuestionWordOpening->hasMatch(head)) return false;
  std::u16string_view quotedHead;
  for (std::int64_t t = location - 1; t >= sentenceStart; --t) {
    if (review_text::isOpeningDoubleQuote(text[t])) {
      quotedHead = review_text::trimmedBlanks(text.substr(t + 1, location - t - 1));
      break;
    }
  }
  // The quoted head also stays empty when no opening quote is found before the hit, and an empty
  // head opens with no question word.
  return !kQuestionWordOpening->hasMatch(quotedHead);
}

}  // namespace wrenloft
