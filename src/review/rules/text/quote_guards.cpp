/*
 * Decides from the text around a hit whether it stands in a double-quoted span, whether that span
 * is a sign, label or title rather than speech, and whether a verb after a quotation is narration.
 * The functions keep no state and share only constant patterns. isArtifactLabelContext hands the
 * text before the hit to introducesQuotedArtifact and looks past the closing quote only when that
 * finds nothing. The other tests stand alone and need no order of calls.
 */
#include "review/rules/text/quote_guards.h"

#include <algorithm>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Each of the three branches must reach the end of the lead-in. The first pairs a noun with a
// later verb, as in "The sign above the door read:", and lets a colon stand only at the very end;
// the second needs "aloud:"; the third needs no noun, so "a boat named" is enough. No branch may
// cross a full stop, question or exclamation mark, which leadInSearchStart relies on.
const platform::BuiltinRegex kArtifactLeadIn{
    u"(?i)(?:\\b(?:display|screen|sign|label|tag|sticker|receipt|cover|folder|file|backup|"
    u"paperback|book|chapter|menu|warning|card|placard|marquee|ticket|shelf|product|title)\\b"
    u"[^.?!\\n]{0,120}\\b(?:read|said|displayed|printed|flashed|showed|changed(?:\\s+to)?|listed|"
    u"named|labeled|labelled|titled|called|explained|is)\\b[^.?!\\n:]{0,80}:?\\s*$|"
    u"\\b(?:read|reads|recited|quoted)\\b[^.?!\\n]{0,80}\\baloud:\\s*$|"
    u"\\b(?:named|labeled|labelled|titled|called)\\b[^.?!\\n]{0,80}\\s*$)"};
// The noun must be the last word before the quotation: "her essay " matches, "her essay about "
// does not.
const platform::BuiltinRegex kDocumentNameLeadIn{
    u"(?i)\\b(?:article|essay|poem|story|chapter|section|syllabus|packet|handout)\\s*$"};
// Anchored just after the closing quote, with at least one blank required before the verb, as in "
// was the title".
const platform::BuiltinRegex kCalledTitleAfterQuote{
    u"(?i)^\\s+(?:is|was|appears|appeared|stays|stayed)\\b[^.?!\\n]{0,100}\\b(?:title|syllabus|"
    u"packet|handout|exactly\\s+like\\s+that|exactly\\s+as\\s+(?:written|printed))\\b"};

// The closing \b keeps "herself" and "hers" from counting as "her".
const platform::BuiltinRegex kCalledSomeone{u"^\\s+(?:him|her|them|me|us)\\b"};

bool isAsciiBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r';
}

// Where a match of the lead-in patterns can start. Each runs to the end of the lead-in over no full
// stop, question or exclamation mark, and over a line break only in its closing blanks: nothing
// before the last such mark, or the last line break followed by something other than a blank, can
// take part. Every unit outside ASCII counts as a possible blank.
std::size_t leadInSearchStart(std::u16string_view leadIn) {
  // Walking backwards, this turns true at the first printed ASCII unit, so line breaks in the
  // closing blanks are passed over. For "Done.\nThe sign read\n" the last break is skipped and the
  // one after "Done." gives 6.
  bool printedAfter = false;
  for (std::size_t i = leadIn.size(); i-- > 0;) {
    const char16_t unit = leadIn[i];
    if (unit == u'.' || unit == u'?' || unit == u'!' || (unit == u'\n' && printedAfter)) return i + 1;
    if (unit < 0x80 && !isAsciiBlank(unit)) printedAfter = true;
  }
  return 0;
}

}  // namespace

bool introducesQuotedArtifact(std::u16string_view leadIn, bool screened) {
  // The cut falls right after a mark or line break, none of them a word character, so \b gives the
  // same answer at the new start as in the whole lead-in.
  if (screened) leadIn.remove_prefix(leadInSearchStart(leadIn));
  return kArtifactLeadIn->hasMatch(leadIn) || kDocumentNameLeadIn->hasMatch(leadIn);
}

bool isNarrationVerbAfterFullStop(std::u16string_view verb, std::u16string_view after) {
  const std::u16string lowered = review_text::lowercased(verb);
  if (lowered == u"smiled" || lowered == u"laughed" || lowered == u"sighed" || lowered == u"groaned") return true;
  // "called" alone is also a dialogue tag, so a pronoun must follow it; twelve units leave room
  // for eight blanks and "them".
  return lowered == u"called" && kCalledSomeone->hasMatch(after.substr(0, std::min<size_t>(after.size(), 12)));
}

std::optional<Range16> enclosingQuoteRange(std::int64_t location, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (location < 0 || location >= length) return std::nullopt;
  std::int64_t opening = -1;
  // The walk starts on the location itself, so a hit on the opening quote finds its own span.
  for (std::int64_t k = location; k >= 0; --k) {
    const char16_t unit = text[k];
    if (review_text::isLineFeedOrReturn(unit)) return std::nullopt;
    if (review_text::isOpeningDoubleQuote(unit)) {
      opening = k;
      break;
    }
  }
  if (opening < 0) return std::nullopt;
  // Starting past the opening keeps a straight quote from closing itself. In `Say "hi" now`
  // location 5 walks back to 4 and on to 7, giving location 4 and length 4.
  for (std::int64_t m = std::max(opening + 1, location); m < length; ++m) {
    const char16_t unit = text[m];
    if (review_text::isLineFeedOrReturn(unit)) return std::nullopt;
    if (review_text::isClosingDoubleQuote(unit)) return Range16{opening, m - opening + 1};
  }
  return std::nullopt;
}

bool isArtifactLabelContext(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const auto textLength = static_cast<std::int64_t>(text.size());
  // Clamped first, because a negative or too large offset would break the substr below.
  location = std::clamp<std::int64_t>(location, 0, textLength);
  const std::int64_t leadStart = std::max<std::int64_t>(0, location - 180);
  const std::u16string_view leadIn = text.substr(leadStart, location - leadStart);
  if (introducesQuotedArtifact(leadIn)) return true;

  std::int64_t closing = -1;
  // The search starts at the end of the hit, with a negative length taken as zero. In `"Tides" was
  // the title.` a hit at 1 of length 5 finds the quote at 6, and " was the title." then matches.
  for (std::int64_t i = std::clamp<std::int64_t>(location + std::max<std::int64_t>(length, 0), 0,
                                                 textLength);
       i < textLength; ++i) {
    const char16_t unit = text[i];
    if (review_text::isLineFeedOrReturn(unit)) return false;
    if (unit == u'\u201D' || unit == u'"') {
      closing = i;
      break;
    }
  }
  if (closing < 0) return false;
  const std::int64_t afterStart = closing + 1;
  const std::int64_t afterLength = std::min<std::int64_t>(140, textLength - afterStart);
  if (afterLength <= 0) return false;
  return kCalledTitleAfterQuote->hasMatch(text.substr(afterStart, afterLength));
}

bool isInsideDoubleQuotes(std::int64_t location, std::u16string_view text) {
  if (location <= 0) return false;
  const auto end = std::min<std::int64_t>(location, static_cast<std::int64_t>(text.size()));
  // The unit at the location is not counted: in `"a"` location 0 is outside, while location 2, the
  // closing quote, has one quote before it and is inside.
  const auto count = std::count_if(text.begin(), text.begin() + end, [](char16_t unit) {
    return review_text::isDoubleQuote(unit);
  });
  return count % 2 == 1;
}

bool isShortLabelPhrase(std::u16string_view phrase) {
  const size_t words = stringSplitOnNonAlphanumerics(phrase).size();
  if (words < 1 || words > 8) return false;
  const std::u16string lowered = review_text::lowercased(phrase);
  // Blanks on both sides tie each clause to the middle of the phrase, so "Which Way" still passes
  // as a label.
  for (std::u16string_view clause : {u" because ", u" which ", u" looks like ", u" supposed to ",
                                     u" currently says "}) {
    if (lowered.find(clause) != std::u16string::npos) return false;
  }
  return true;
}

}  // namespace wrenloft
