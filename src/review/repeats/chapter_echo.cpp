/*
 * Picks out words that a heading section uses often and that come back several times in the
 * passage under review. chapterEchoNotes drives the work: it finds the section around the target's
 * start, takes the section's counted words from chapterWordTokens, tallies each word for the
 * section and for the target, and keeps the strongest few. Scanning is done in offsets of the
 * chapter's own text, and each token is shifted back to whole-text offsets before it leaves
 * chapterWordTokens. The two make functions then word one echo as a note or as a signal. Nothing
 * is kept between calls.
 */
#include "review/repeats/chapter_echo.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/unicode/char_class.h"
#include "platform/unicode/utf.h"
#include "review/repeats/repeats_report.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/repeats_words.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

using platform::Range16;
using review_text::decimal;
using review_text::textLength;

namespace {

// Chapter uses include those in the target: a word used five times in the chapter, two of them in
// the target, just qualifies.
constexpr std::int64_t kMinimumChapterUses = 5;
constexpr std::size_t kMinimumLocalUses = 2;
constexpr std::size_t kMaximumEchoes = 2;
// How many UTF-16 units before a quotation are searched for a sign cue.
constexpr std::int64_t kSignCueReach = 90;

// The quoted text may hold 1 to 160 units and no line break, so a longer quotation or one running
// over a line is not matched as a whole.
const platform::BuiltinRegex kQuotation{u"[\u201C\"][^\u201D\"\\n]{1,160}[\u201D\"]"};
const platform::BuiltinRegex kSignCue{
    u"\\b(?:sign|display|screen|label|button|receipt|file|folder|binder|terminal|note|sticker|plaque|box|cover|"
    u"kiosk|ticket)\\b|\\b(?:read|flashed|showed|changed|printed|displayed|labeled|labelled|marked|said|titled|"
    u"called|named)\\b"};

// Every letter of the text equals its upper-case form; false when it has fewer than `minimum`.
bool lettersAreCapitals(std::u16string_view text, int minimum) {
  // Characters that are not letters are passed over without counting, so digits and apostrophes
  // neither help nor spoil the result. Letters of scripts without case equal their upper-case form
  // and therefore pass.
  int letters = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t scalar = platform::codePointAt(text, i, &length);
    const std::u16string_view unit = text.substr(i, std::max<std::size_t>(length, 1));
    // The step is at least one unit, so the loop moves on whatever length the decoder reports.
    i += std::max<std::size_t>(length, 1);
    if (!platform::isLetter(scalar)) continue;
    ++letters;
    if (platform::isLowercaseLetter(scalar) || review_text::uppercased(unit) != unit) return false;
  }
  return letters >= minimum;
}

// Forms that share a family base are tallied as one word; a word without a base stands for itself.
std::u16string familyWord(std::u16string_view token) {
  std::u16string word = normalizedRepeatsWord(token);
  if (auto familyBase = repeatedWordFamilyBase(word)) return std::u16string(*familyBase);
  return word;
}

// An index past the last match gives no neighbour, so isNameAt can ask for index + 1 at the final
// word.
std::optional<std::u16string> neighbour(const std::vector<Range16>& matches, std::size_t index,
                                        std::u16string_view text) {
  if (index >= matches.size()) return std::nullopt;
  return normalizedRepeatsWord(text.substr(matches[index].location, matches[index].length));
}

// The neighbours come from the full match list, not from the kept tokens, so a stop word or a word
// in a skipped zone still serves as context for the name test.
bool isNameAt(const std::vector<Range16>& matches, std::size_t index, std::u16string_view token,
              std::u16string_view word, std::u16string_view chapterText) {
  return isRepeatsNameToken(token, word, matches[index].location, chapterText,
                            index > 0 ? neighbour(matches, index - 1, chapterText) : std::nullopt,
                            neighbour(matches, index + 1, chapterText));
}

}  // namespace

// Returns 0 for a line without a leading '#' and sets no upper limit; "  ## Title" gives 2.
int markdownHeadingLevel(std::u16string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
  int level = 0;
  while (i < line.size() && line[i] == u'#') {
    ++level;
    ++i;
  }
  return level;
}

std::optional<Chapter> chapterAroundLocation(std::u16string_view text, std::int64_t location) {
  const std::int64_t n = textLength(text);
  if (n == 0) return std::nullopt;
  // A location outside the text is pulled to its nearest end rather than refused.
  const std::int64_t at = std::clamp<std::int64_t>(location, 0, n);
  const std::vector<platform::RegexMatch> headings = draftHeadingPattern->matches(text);
  std::optional<std::size_t> current;
  // Relies on the headings coming in text order: the last one at or before the location wins,
  // whatever its level, so a place under a subheading gets the subheading's section and not the
  // larger one around it.
  for (std::size_t i = 0; i < headings.size() && headings[i].range().location <= at; ++i) current = i;
  if (!current) return std::nullopt;
  const auto levelOf = [&](const platform::RegexMatch& heading) {
    return markdownHeadingLevel(text.substr(heading.range().location, heading.range().length));
  };
  const platform::RegexMatch& heading = headings[*current];
  const int level = levelOf(heading);
  std::int64_t end = n;
  for (std::size_t i = *current + 1; i < headings.size(); ++i) {
    // A smaller number is a higher rank. From a "##" heading the section runs on through any "###"
    // and stops at the next "##" or "#", or at the text's end when there is none.
    if (levelOf(headings[i]) <= level) {
      end = headings[i].range().location;
      break;
    }
  }
  std::u16string title;
  if (auto group = heading.group(1)) {
    title = std::u16string(review_text::trimmedBlanks(text.substr(group->location, group->length)));
  }
  // A heading with no text still needs something to be called in the messages.
  if (title.empty()) title = u"Current section";
  const std::int64_t start = heading.range().location;
  return Chapter{std::move(title), level, {start, end - start}};
}

// One cue anywhere in the preceding text is enough, however it relates to the quotation. Without a
// cue only the letters are compared, so "EXIT 12!" passes, while a quotation with no letters at
// all does not. A single capital letter suffices here, unlike in isAllCapsToken.
bool isSignOrLabelQuote(std::u16string_view quotation, std::u16string_view lowercasedTextBefore) {
  if (kSignCue->hasMatch(lowercasedTextBefore)) return true;
  std::u16string letters;
  for (std::size_t i = 0; i < quotation.size();) {
    std::size_t length = 0;
    const char32_t scalar = platform::codePointAt(quotation, i, &length);
    length = std::max<std::size_t>(length, 1);
    if (platform::isLetter(scalar)) letters.append(quotation.substr(i, length));
    i += length;
  }
  return !letters.empty() && review_text::uppercased(letters) == letters;
}

std::vector<Range16> signAndLabelQuoteRanges(std::u16string_view chapterText) {
  std::vector<Range16> ranges;
  for (const platform::RegexMatch& match : kQuotation->matches(chapterText)) {
    const Range16 range = match.range();
    // A quotation at 200 is judged by units 110 to 199, one at 30 by the 30 units before it.
    const std::int64_t before = std::max<std::int64_t>(0, range.location - kSignCueReach);
    const std::u16string preceding = review_text::lowercased(chapterText.substr(before, range.location - before));
    if (isSignOrLabelQuote(chapterText.substr(range.location, range.length), preceding)) ranges.push_back(range);
  }
  return ranges;
}

bool isAllCapsToken(std::u16string_view token) { return lettersAreCapitals(token, 2); }

// Puts the same question as isNameAt for a single token, but looks up the neighbouring words in
// the chapter text, so no match list is needed.
bool isChapterNameToken(std::u16string_view token, std::u16string_view word, Range16 range,
                        std::u16string_view chapterText) {
  return isRepeatsNameToken(token, word, range.location, chapterText,
                            previousWordBefore(range.location, chapterText), nextWordAfterRange(range, chapterText));
}

std::vector<ChapterToken> chapterWordTokens(const ReviewContext& context, std::u16string_view text, Range16 chapterRange) {
  // A range that does not fit the text yields no tokens; the substr below depends on this check.
  if (chapterRange.length <= 0 || chapterRange.location < 0 || chapterRange.end() > textLength(text)) return {};
  const std::u16string_view chapterText = text.substr(chapterRange.location, chapterRange.length);

  // These zones are in chapter offsets, like the matches tested against them.
  std::vector<Range16> skipZones = markdownProtectedRanges(chapterText);
  for (const Range16& quote : signAndLabelQuoteRanges(chapterText)) skipZones.push_back(quote);
  for (const platform::RegexMatch& heading : draftHeadingPattern->matches(chapterText)) skipZones.push_back(heading.range());
  const ProtectedRangeIndex skipped(skipZones);

  std::vector<Range16> matches;
  matches.reserve(chapterText.size() / 4);
  // Every word is collected before filtering, because the name test needs the following word as
  // well as the previous one.
  repeatsWordPattern->forEachMatch(chapterText, platform::kEntireText, [&](const platform::RegexMatch& match) {
    matches.push_back(match.range());
    return true;
  });
  std::vector<ChapterToken> tokens;
  tokens.reserve(matches.size());
  std::unordered_set<std::u16string> names;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const Range16 local = matches[i];
    if (skipped.meets(local)) continue;
    const std::u16string_view token = chapterText.substr(local.location, local.length);
    if (isAllCapsToken(token)) continue;
    std::u16string word = familyWord(token);
    if (!isLongEnoughRepeatsWord(word) || repeatsStopWords().contains(word)) continue;
    // Names are noted by family word, and one passing occurrence marks the word for the whole
    // chapter. This has to come before the push below, which moves the word away.
    if (!names.contains(word) && isNameAt(matches, i, token, word, chapterText)) names.insert(word);
    // Shifts the range to whole-text offsets: a word at 12 in a chapter starting at 300 is stored
    // at 312.
    tokens.push_back({std::move(word), {local.location + chapterRange.location, local.length}, std::u16string(token)});
  }
  if (!context.showsNamesInRepeatedLanguage) {
    // Runs only after the whole chapter is read, since a word may first show itself as a name late
    // on, and its earlier tokens must go too.
    std::erase_if(tokens, [&](const ChapterToken& token) { return names.contains(token.word); });
  }
  return tokens;
}

std::vector<ChapterReuseEcho> chapterEchoNotes(const ReviewContext& context, std::u16string_view text, Range16 target) {
  if (target.length <= 0 || target.location < 0 || target.end() > textLength(text)) return {};
  // The target's start decides the chapter. If the target runs on into the next section, its words
  // there are not counted.
  const std::optional<Chapter> chapter = chapterAroundLocation(text, target.location);
  if (!chapter || !rangesMeet(chapter->range, target)) return {};

  std::map<std::u16string, std::int64_t> chapterCounts;
  std::map<std::u16string, std::vector<Range16>> localRanges;
  for (const ChapterToken& token : chapterWordTokens(context, text, chapter->range)) {
    ++chapterCounts[token.word];
    // A token counts as local only when it lies wholly inside the target.
    if (token.range.location >= target.location && token.range.location < target.end() &&
        token.range.end() <= target.end()) {
      localRanges[token.word].push_back(token.range);
    }
  }

  std::vector<ChapterReuseEcho> echoes;
  for (const auto& [word, ranges] : localRanges) {
    // Always finds an entry, as each local token was also counted for the chapter.
    const std::int64_t chapterCount = chapterCounts[word];
    if (chapterCount < kMinimumChapterUses || ranges.size() < kMinimumLocalUses) continue;
    std::int64_t start = ranges.front().location;
    std::int64_t end = ranges.front().end();
    for (const Range16& range : ranges) {
      start = std::min(start, range.location);
      end = std::max(end, range.end());
    }
    // One span from the first local use to the last: uses at 100–105 and 140–146 give location
    // 100, length 46.
    const Range16 covered{start, end - start};
    std::u16string excerpt(review_text::trimmedBlanks(repeatOccurrenceExcerpt(text, covered.location, covered.length)));
    if (excerpt.empty()) continue;
    ChapterReuseEcho echo;
    // Built from the word and its span, so the same echo gets the same id on each run while the
    // text before and within the span is unchanged.
    echo.id = u"chapter-echo:" + word + u":" + decimal(covered.location) + u":" + decimal(covered.length);
    echo.word = word;
    echo.chapterCount = chapterCount;
    echo.localCount = static_cast<std::int64_t>(ranges.size());
    echo.targetRange = covered;
    echo.excerpt = std::move(excerpt);
    echo.headingTitle = chapter->title;
    echoes.push_back(std::move(echo));
  }
  // Local repetition outranks chapter frequency, and the word itself settles ties, which keeps the
  // order steady between runs.
  std::stable_sort(echoes.begin(), echoes.end(), [](const ChapterReuseEcho& a, const ChapterReuseEcho& b) {
    if (a.localCount != b.localCount) return a.localCount > b.localCount;
    if (a.chapterCount != b.chapterCount) return a.chapterCount > b.chapterCount;
    return compareReviewTextKeys(a.word, b.word) < 0;
  });
  // Cut only after sorting, so the strongest echoes are the ones kept.
  if (echoes.size() > kMaximumEchoes) echoes.resize(kMaximumEchoes);
  return echoes;
}

ProofreadSelectionNote makeChapterEchoNote(const ChapterReuseEcho& echo) {
  ProofreadSelectionNote note;
  // The prefix differs from the signal's, so a note and a signal made from one echo never share an
  // id.
  note.id = u"chapter-echo-note:" + echo.id;
  note.title = u"Chapter Echo";
  note.targetRange = echo.targetRange;
  note.excerpt = echo.excerpt;
  note.message = u"\u201C" + echo.word + u"\u201D appears " + decimal(echo.chapterCount) + u" times in " +
                 echo.headingTitle + u" and repeats " + decimal(echo.localCount) +
                 u" times here. Use Splits if this sentence needs more room.";
  note.importance = ReviewImportance::worthALook;
  return note;
}

ClaritySignal makeChapterEchoSignal(const ChapterReuseEcho& echo) {
  ClaritySignal signal;
  signal.id = u"chapter-echo-signal:" + echo.id;
  signal.kind = ClaritySignalKind::chapterEcho;
  signal.severity = ClaritySignalSeverity::worthALook;
  signal.targetRange = echo.targetRange;
  signal.excerpt = echo.excerpt;
  signal.title = u"\u201C" + echo.word + u"\u201D repeats " + decimal(echo.localCount) + u" times here.";
  signal.explanation = u"It appears " + decimal(echo.chapterCount) + u" times in " + echo.headingTitle + u".";
  signal.seenNear = echo.excerpt;
  return signal;
}

}  // namespace wrenloft
