/*
 * Decides whether a word hit lies in text carried by a sign, label, screen or similar. The main
 * test looks for a lead-in in the hit's own sentence, then walks back to the nearest double quote
 * on the line and judges the quotation it opens and the sentence ahead of that quote. Before the
 * costly lead-in patterns run on a lower-cased copy, a scan for their possible first words rules
 * out texts that cannot match. The label-name test stands apart and searches a short look-back for
 * fixed phrases. Offsets refer to the original text, and a failed lookup ends in false or no span.
 */
#include "review/rules/words/word_rule_guards.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft {
namespace {

using platform::Range16;
using review_text::isClosingDoubleQuote;
using review_text::isDoubleQuote;
using review_text::isSentenceOrLineEnd;
using review_text::textLength;

// Writing that a sign, screen or file carries, ahead of the hit in its sentence (lower-cased).
const platform::BuiltinRegex kSignTextLeadIn{
    u"\\b(?:sign|badge|board|box|label|folder|file|binder|receipt|screen|terminal|display|note|"
    u"poster|flyer|warning|sticker|button|plaque|text)\\b[^.?!\\n\"\u201C\u201D]{0,80}"
    u"\\b(?:said|read|displayed|printed)\\b"
    u"|\\b(?:written|printed|stamped|painted|marked|tagged|labeled|labelled)\\s+on\\b"
    u"|\\b(?:folder|file|binder|receipt|sign|label|sticker|button|warning|plaque)\\b"
    u"[^.?!\\n\"\u201C\u201D]{0,80}\\b(?:was\\s+)?(?:labeled|labelled|titled|called|named|marked|"
    u"tagged)\\b"
    u"|\\bcarved\\s+into\\b"
    u"|\\bread\\s+aloud\\s+from\\b"
    u"|\\bfiled\\s+under\\b"
    u"|\\bwritten\\s+as\\b"};

// Writing or a text-carrying object ahead of a quotation in its sentence (lower-cased).
const platform::BuiltinRegex kQuotationLeadIn{
    u"\\b(written|wrote|erased|printed|stamped|carved|painted|labeled|labelled|marked|tagged|"
    u"displayed|label|sign|badge|board|note|screen|folder|file|receipt|sticker|button|display|"
    u"terminal|warning|rules|called|titled|named)\\b"
    u"|\\b(?:box|label|sign|folder|file|binder|receipt|screen|terminal|display|warning|sticker|"
    u"button|plaque|text)\\b[^.?!\\n\"\u201C\u201D]{0,80}\\b(?:said|read|printed|displayed)\\b"
    u"|\\bfiled\\s+under\\b"
    u"|\\bwritten\\s+as\\b"};

// Someone reading a quotation out, right after it: ", she read", " Mara read".
const platform::BuiltinRegex kReadAfterQuotation{
    u"^\\s*,?\\s*(?:[A-Z][a-z]+|she|he|they)\\s+read\\b", platform::RegexOptions{.caseInsensitive = true}};

// Writing or a text-carrying object in the look-back before a quotation (lower-cased).
const platform::BuiltinRegex kWritingBeforeQuotation{
    u"\\b(written|wrote|erased|printed|stamped|carved|painted|labeled|labelled|marked|tagged|"
    u"displayed|sign|badge|board|note|screen|folder|file|receipt|sticker|button|display|terminal|"
    u"warning|plaque)\\b"};

// The words every match of the sign-text and quotation lead-in patterns begins with. A text
// without any of them (as a whole run of ASCII letters) cannot match, which spares the patterns
// for nearly every hit.
const ReviewWordSet& signTextLeadWords() {
  // Has to stay in step with kSignTextLeadIn: a new alternative whose first word is missing here
  // would be skipped by mayHoldLeadWord and never tried. The set is built once, on the first call.
  static const ReviewWordSet words{
      u"sign",    u"badge",    u"board",   u"box",     u"label",    u"folder",  u"file",
      u"binder",  u"receipt",  u"screen",  u"terminal", u"display", u"note",    u"poster",
      u"flyer",   u"warning",  u"sticker", u"button",  u"plaque",   u"text",    u"written",
      u"printed", u"stamped",  u"painted", u"marked",  u"tagged",   u"labeled", u"labelled",
      u"carved",  u"read",     u"filed"};
  return words;
}
const ReviewWordSet& quotationLeadWords() {
  // Covers the first words of kQuotationLeadIn's alternatives, including those, such as "box" and
  // "binder", that count there only when a verb follows. It must grow along with that pattern.
  static const ReviewWordSet words{
      u"written", u"wrote",   u"erased",   u"printed", u"stamped", u"carved",  u"painted",
      u"labeled", u"labelled", u"marked",  u"tagged",  u"displayed", u"label", u"sign",
      u"badge",   u"board",   u"note",     u"screen",  u"folder",  u"file",    u"receipt",
      u"sticker", u"button",  u"display",  u"terminal", u"warning", u"rules",  u"called",
      u"titled",  u"named",   u"box",      u"binder",  u"plaque",  u"text",    u"filed"};
  return words;
}

// False only when no run of ASCII letters in the text is one of the words (in any case). The
// Kelvin sign lower-cases to "k", so a text holding it is always worth the pattern.
bool mayHoldLeadWord(std::u16string_view text, const ReviewWordSet& words) {
  std::u16string run;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'\u212A') return true;
    if (!isASCIILetter(text[i])) {
      ++i;
      continue;
    }
    run.clear();
    for (; i < text.size() && isASCIILetter(text[i]); ++i) {
      // Within ASCII letters, a unit up to 'Z' is a capital, and adding 32 gives its small letter
      // ('B' is 66, 'b' is 98). The word sets hold small letters, so the run must be lowered
      // before the lookup.
      run += text[i] <= u'Z' ? static_cast<char16_t>(text[i] + (u'a' - u'A')) : text[i];
    }
    if (words.contains(run)) return true;
  }
  return false;
}

constexpr std::array<std::u16string_view, 6> kLabelPhrases = {
    u"label read", u"product label", u"product name", u"title", u"called", u"named"};

// The lower-cased text between two locations, clamped to the text.
std::u16string lowercasedBetween(std::u16string_view text, std::int64_t start, std::int64_t end) {
  const Range16 range = platform::clampRange({start, end - start}, textLength(text));
  return review_text::lowercased(text.substr(range.location, range.length));
}

}  // namespace

// Walks the characters and skips those that are not letters. "DON'T" passes because the apostrophe
// is skipped, "Ok" stops at the "k", and "24" fails because no letter was seen.
bool isAllCapsWord(std::u16string_view word) {
  bool anyLetter = false;
  bool allUpper = true;
  platform::forEachGrapheme(word, [&](Range16 range) {
    const std::u16string_view character = word.substr(range.location, range.length);
    if (!platform::characterIsLetter(character)) return true;
    anyLetter = true;
    // Plain assignment is enough: returning false ends the walk at the first letter that is not
    // upper case, so a later capital cannot overwrite the answer.
    allUpper = platform::characterIsUppercase(character);
    return allUpper;
  });
  return anyLetter && allUpper;
}

bool startsWithUppercaseLetter(std::u16string_view text) {
  bool upper = false;
  platform::forEachGrapheme(text, [&](Range16 range) {
    upper = platform::characterIsUppercase(text.substr(range.location, range.length));
    // Stops after the first character. For empty text the callback does not run and the answer
    // stays false.
    return false;
  });
  return upper;
}

// The result keeps the blank after the stop: in "No. Yes" with location 4, the search passes the
// space at 3, finds the stop at 2 and returns 3. For empty text the loop starts at -1 and the
// result is 0.
std::int64_t sentenceStartForWordRules(std::int64_t location, std::u16string_view text) {
  const std::int64_t length = textLength(text);
  for (std::int64_t i = std::min(std::max<std::int64_t>(location - 1, 0), length - 1); i >= 0; --i) {
    if (isSentenceOrLineEnd(text[i])) return std::min(i + 1, length);
  }
  return 0;
}

// The first closing mark settles the answer, even when more quotes follow. In `a "OK" b` the quote
// at 2 closes at 5 and gives the span 2 with length 4; a match on "b" at 7 lies outside it, so
// there is none.
std::optional<Range16> quotedSpanOverlappingMatch(std::int64_t quoteLocation, Range16 match,
                                                  std::u16string_view text) {
  const std::int64_t length = textLength(text);
  if (quoteLocation < 0 || quoteLocation >= length) return std::nullopt;
  for (std::int64_t j = quoteLocation + 1; j < length; ++j) {
    const char16_t unit = text[j];
    if (unit == u'\n' || unit == u'\r') return std::nullopt;
    if (!isClosingDoubleQuote(unit)) continue;
    const Range16 span{quoteLocation, j - quoteLocation + 1};
    const std::optional<Range16> overlap = platform::intersection(span, match);
    if (overlap && overlap->length > 0) return span;
    return std::nullopt;
  }
  return std::nullopt;
}

// Unlike isAllCapsWord, this asks only that no letter is lower case, and it wants more than three
// letters: "EXIT" passes, "OFF" does not. A span under three units has nothing between its marks.
bool isAllCapsQuotedSpan(Range16 span, std::u16string_view text) {
  if (span.length < 3) return false;
  const Range16 inside = platform::clampRange({span.location + 1, span.length - 2}, textLength(text));
  const std::u16string_view content = text.substr(inside.location, inside.length);
  int letters = 0;
  bool anyLowercase = false;
  platform::forEachGrapheme(content, [&](Range16 range) {
    const std::u16string_view character = content.substr(range.location, range.length);
    if (!platform::characterIsLetter(character)) return true;
    ++letters;
    anyLowercase = platform::characterIsLowercase(character);
    return !anyLowercase;
  });
  return letters > 3 && !anyLowercase;
}

// Needs both halves: a reader named right after the closing mark, and writing mentioned earlier.
// The look-back starts 180 units before the sentence, so an object introduced in a previous
// sentence still counts.
bool isQuoteReadFromSign(Range16 span, std::u16string_view text) {
  const std::int64_t length = textLength(text);
  const std::int64_t end = span.end();
  if (end >= length || end < 0) return false;
  const std::u16string_view followUp = text.substr(end, std::min<std::int64_t>(length - end, 80));
  if (!kReadAfterQuotation->hasMatch(followUp)) return false;
  const std::int64_t sentenceStart = sentenceStartForWordRules(span.location, text);
  const std::int64_t lookBack = std::max<std::int64_t>(sentenceStart - 180, 0);
  return kWritingBeforeQuotation->hasMatch(lowercasedBetween(text, lookBack, span.location));
}

bool isInSignOrLabelText(std::int64_t location, std::int64_t length, std::u16string_view text) {
  if (location <= 0) return false;
  // Clamped before use because the quote search below starts by reading the unit at location - 1,
  // which must exist.
  location = std::min(location, textLength(text));
  const std::int64_t sentenceStart = sentenceStartForWordRules(location, text);
  if (sentenceStart < location &&
      mayHoldLeadWord(text.substr(sentenceStart, location - sentenceStart), signTextLeadWords()) &&
      kSignTextLeadIn->hasMatch(lowercasedBetween(text, sentenceStart, location))) {
    return true;
  }
  std::int64_t quote = -1;
  // A line break ends the search, so a quotation opened on an earlier line has no say over this
  // hit.
  for (std::int64_t i = location - 1; i >= 0; --i) {
    const char16_t unit = text[i];
    if (unit == u'\n' || unit == u'\r') return false;
    if (isDoubleQuote(unit)) {
      quote = i;
      break;
    }
  }
  if (quote < 0) return false;
  if (const std::optional<Range16> span = quotedSpanOverlappingMatch(quote, {location, length}, text)) {
    if (isAllCapsQuotedSpan(*span, text) || isQuoteReadFromSign(*span, text)) return true;
  }
  // The quote's sentence can begin earlier than the hit's. In `The sign said "Closed. Come back"`,
  // a hit on "Come" has only a blank before it in its own sentence, while the text ahead of the
  // quote holds "sign". This test also runs when no closed span overlaps the hit, as with a
  // quotation left open.
  const std::int64_t quoteSentence = sentenceStartForWordRules(quote, text);
  return mayHoldLeadWord(text.substr(quoteSentence, quote - quoteSentence), quotationLeadWords()) &&
         kQuotationLeadIn->hasMatch(lowercasedBetween(text, quoteSentence, quote));
}

bool isProductOrLabelName(Range16 owner, std::u16string_view nextWord, std::u16string_view text) {
  const Range16 ownerRange = platform::clampRange(owner, textLength(text));
  // The capital checks come first, so the lower-cased look-back is built only for a pair of
  // capitalized words.
  if (!startsWithUppercaseLetter(text.substr(ownerRange.location, ownerRange.length)) ||
      !startsWithUppercaseLetter(nextWord)) {
    return false;
  }
  const std::u16string before =
      lowercasedBetween(text, std::max<std::int64_t>(ownerRange.location - 90, 0), ownerRange.location);
  return std::any_of(kLabelPhrases.begin(), kLabelPhrases.end(), [&](std::u16string_view phrase) {
    // Phrases are found as plain substrings, so "title" also covers "titled".
    return before.find(phrase) != std::u16string::npos;
  });
}

}  // namespace wrenloft
