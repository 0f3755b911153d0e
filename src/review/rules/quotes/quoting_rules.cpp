/*
 * Suggests quotation marks that were left out around speech. Each of the three rules hands a
 * pattern row and a callback to collectRowHits; the callback returns a replacement for the match,
 * or nothing when a guard rejects it. The guards in QuotingGuards look at the letter case of the
 * words and at the text before a match, and keep no state. The overloads that take a text and a
 * base build a ProofreadRuleScan and forward to the scan overloads.
 */
#include "review/rules/quotes/quoting_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::Range16;

constexpr ReviewRuleText kQuoteSpokenLine{
    .title = u"Quote spoken line",
    .explanation = u"This reads like spoken dialogue after a tag.",
};
constexpr ReviewRuleText kClarifyAnnouncement{
    .title = u"Clarify announcement",
    .explanation =
        u"The announcement reads like direct speech; quoting it keeps the rest of the "
        u"sentence attached.",
};
constexpr ReviewRuleText kInterruptedOpeningQuote{
    .title = u"Add opening quote",
    .explanation =
        u"This sentence ends like dialogue after an interruption, but the opening quote "
        u"is missing.",
};

// Compared with the whole spoken text, so "no" is left alone while "no more talking" can still be
// quoted.
constexpr std::array<std::u16string_view, 3> kBareAnswers = {u"no", u"yes", u"nope"};
// Compared with the start of the spoken text after lower-casing and with straight apostrophes, so
// entries must be written that way. The closing space makes the last word of a prefix match as a
// whole word.
constexpr std::array<std::u16string_view, 3> kReportedSpeechPrefixes = {u"that's ", u"thats ",
                                                                        u"no one "};
// The trimmed, lower-cased tag must equal one of these entries; containing one is not enough.
constexpr std::array<std::u16string_view, 13> kSignPhrases = {
    u"page said",    u"display said",  u"screen said", u"sign said", u"label said",
    u"button said",  u"receipt said",  u"note said",   u"file said", u"folder said",
    u"sticker said", u"terminal said", u"warning said"};
// The leading space stops a cue from matching inside a longer word: "restarted" does not contain "
// started".
constexpr std::array<std::u16string_view, 5> kStartCues = {u" started", u" began", u" tried to say",
                                                           u" started to say", u" was saying"};
constexpr std::array<std::u16string_view, 5> kInterruptionCues = {
    u" interrupted", u" cut in", u" cut him off", u" cut her off", u" cut them off"};

template <std::size_t N>
bool containsAny(std::u16string_view text, const std::array<std::u16string_view, N>& needles) {
  return std::any_of(needles.begin(), needles.end(), [&](std::u16string_view needle) {
    return text.find(needle) != std::u16string_view::npos;
  });
}

}  // namespace

namespace QuotingGuards {

// Walks by grapheme, so a letter built from a base and a combining accent counts once. Digits,
// blanks and punctuation are passed over: "ROOM 12" gives four letters and no lower case. An empty
// text gives zero letters.
LetterCase letterCase(std::u16string_view text) {
  LetterCase result;
  platform::forEachGrapheme(text, [&](Range16 range) {
    const std::u16string_view character = text.substr(range.location, range.length);
    if (!platform::characterIsLetter(character)) return true;
    ++result.letters;
    if (platform::characterIsLowercase(character)) result.anyLowercase = true;
    return true;
  });
  return result;
}

bool isSignTextInCapitals(std::u16string_view tag, std::u16string_view spokenWords) {
  const std::u16string phrase = review_text::lowercased(review_text::trimmedBlanks(tag));
  if (std::find(kSignPhrases.begin(), kSignPhrases.end(), phrase) == kSignPhrases.end()) {
    return false;
  }
  const LetterCase letters = letterCase(spokenWords);
  // After "sign said", "EXIT" has four letters and none in lower case, so it counts as sign text.
  // "OK" has only two and does not, nor does "Exit" with its lower-case letters.
  return letters.letters > 2 && !letters.anyLowercase;
}

// Both cues may stand anywhere in the window and in either order. A location of 500 reads units
// 320 to 500, and one of 50 reads 0 to 50.
bool followsInterruptedSpeech(std::int64_t location, std::u16string_view text) {
  if (location < 1) return false;
  // A location past the end is pulled back to it; otherwise substr could be given a start beyond
  // the text and throw.
  location = std::min<std::int64_t>(location, static_cast<std::int64_t>(text.size()));
  const std::int64_t start = std::max<std::int64_t>(0, location - 180);
  const std::u16string before = review_text::lowercased(text.substr(start, location - start));
  return containsAny(before, kStartCues) && containsAny(before, kInterruptionCues);
}

bool containsEllipsis(std::u16string_view text) {
  return text.find(u"...") != std::u16string_view::npos ||
         text.find(u'\u2026') != std::u16string_view::npos;
}

}  // namespace QuotingGuards

namespace ProofreadEngine {

std::vector<WritingReviewSuggestion> quoteSpokenLineSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return collectRowHits(
      ProofreadPatterns::saidUnquotedLineRegex, scan, kQuoteSpokenLine,
      [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
        const std::optional<Range16> tag = match.group(1);
        const std::optional<Range16> spoken = match.group(2);
        const std::optional<Range16> mark = match.group(3);
        // All three groups are dereferenced below, so a match in which one took no part is dropped
        // here.
        if (!tag || !spoken || !mark) return std::nullopt;
        const Range16 whole = match.range();
        if (isInsideDoubleQuotes(whole.location, text)) return std::nullopt;
        // This trimmed, lower-cased copy serves only the comparisons; the replacement is built
        // from the original text, so the writer's own capitals and apostrophes survive.
        std::u16string words =
            review_text::lowercased(review_text::trimmedBlanks(scan.textAt(*spoken)));
        // The prefix list uses straight apostrophes, so without this step a curly "that’s " would
        // slip past it and be quoted as direct speech.
        std::replace(words.begin(), words.end(), u'\u2019', u'\'');
        if (std::find(kBareAnswers.begin(), kBareAnswers.end(), words) != kBareAnswers.end()) {
          return std::nullopt;
        }
        for (const std::u16string_view prefix : kReportedSpeechPrefixes) {
          if (words.starts_with(prefix)) return std::nullopt;
        }
        if (QuotingGuards::isSignTextInCapitals(scan.textAt(*tag), scan.textAt(*spoken))) {
          return std::nullopt;
        }
        // The whole match is replaced, and whatever stood between the tag and the spoken words
        // gives way to the comma, space and opening quote. With the groups "clerk said", "wait
        // here" and ".", the result is: clerk said, “Wait here.” The end mark goes inside the
        // closing quote.
        std::u16string replacement(scan.textAt(*tag));
        replacement += u", \u201C";
        replacement += capitalizedFirstLetter(scan.textAt(*spoken));
        replacement += scan.textAt(*mark);
        replacement += u'\u201D';
        return ScanHit{whole, std::move(replacement)};
      });
}

std::vector<WritingReviewSuggestion> clarifyAnnouncementSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return collectRowHits(
      ProofreadPatterns::emergencyAnnouncementRegex, scan, kClarifyAnnouncement,
      [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
        const Range16 whole = match.range();
        if (isInsideDoubleQuotes(whole.location, text)) return std::nullopt;
        // The replacement is fixed text, so the case of the first letter is the one thing taken
        // over from the match. It keeps a capital where the match opens a sentence.
        const bool capital =
            platform::isUppercaseLetter(review_text::scalarAt(text, whole.location));
        return ScanHit{whole, capital ? u"Saying, \u201CThere is no emergency. Please move calmly "
                                        u"to the gym,\u201D"
                                      : u"saying, \u201CThere is no emergency. Please move calmly "
                                        u"to the gym,\u201D"};
      });
}

std::vector<WritingReviewSuggestion> interruptedLineOpeningQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return collectRowHits(
      ProofreadPatterns::unopenedQuotedSentenceRegex, scan, kInterruptedOpeningQuote,
      [&](const platform::RegexMatch& match) -> std::optional<ScanHit> {
        const std::optional<Range16> sentence = match.group(1);
        // The empty test must come before the last unit is read below, since an empty group has no
        // unit at end() - 1.
        if (!sentence || sentence->empty()) return std::nullopt;
        if (isInsideDoubleQuotes(sentence->location, text)) return std::nullopt;
        // The look back starts from the match, not from the sentence group, so anything matched
        // ahead of the sentence stays out of the window.
        if (!QuotingGuards::followsInterruptedSpeech(match.range().location, text)) {
          return std::nullopt;
        }
        // The sentence must itself end in a double quote, and that mark decides which opening
        // quote is added.
        const char16_t last = text[sentence->end() - 1];
        if (last != u'\u201D' && last != u'"') return std::nullopt;
        // A zero-length range makes this an insertion: for a sentence at 40 with 12 units, the
        // unit at 51 is checked and the quote goes in at 40, leaving the sentence untouched.
        return ScanHit{{sentence->location, 0},
                       std::u16string(1, review_text::openingQuoteFor(last))};
      });
}

std::vector<WritingReviewSuggestion> quoteSpokenLineSuggestions(std::u16string_view text,
                                                                std::int64_t base) {
  return quoteSpokenLineSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> clarifyAnnouncementSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return clarifyAnnouncementSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> interruptedLineOpeningQuoteSuggestions(
    std::u16string_view text, std::int64_t base) {
  return interruptedLineOpeningQuoteSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace ProofreadEngine
}  // namespace wrenloft
