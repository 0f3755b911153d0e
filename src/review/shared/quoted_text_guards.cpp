/*
 * Finds the parts of a text that are quoted signs, titles, capitals on signs, paths, file names or
 * commands, and tells whether a card's range meets them. Each finder scans a whole text, and the
 * public range functions go through one process-wide cache that remembers the last text. The free
 * range tests use that cache directly, while LiteralTextScreen also keeps the ranges it has
 * fetched for its own text. The card tests at the end work differently: they read the sentence or
 * a window around a card for wording that shows the flagged text is intended or merely discussed.
 */
#include "review/shared/quoted_text_guards.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/regex.h"
#include "review/shared/review_targets.h"
#include "review/rules/review_constants.h"
#include "review/rules/text/label_tests.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

using platform::Range16;
using platform::Regex;
using review_text::lowercased;
using review_text::textLength;

namespace {

constexpr platform::RegexOptions kIgnoringCase{.caseInsensitive = true};

// Distances in UTF-16 units. The sign and title look-backs are also cut at the start of the
// sentence, so the nearer of the two limits applies.
constexpr std::int64_t kSignLookBack = 140;
constexpr std::int64_t kTitleLookBack = 160;
constexpr std::int64_t kTitleLookAhead = 140;
constexpr std::int64_t kCardWindowReach = 180;
constexpr std::int64_t kAfterNameReach = 60;
constexpr std::int64_t kNearReach = 40;
constexpr std::int64_t kWideReach = 120;
constexpr std::int64_t kRepeatedNameReach = 900;

// The pattern is joined at run time because one extension comes from a constant. That constant
// goes in unescaped, so it must be valid as a regular expression alternative.
std::u16string fileNamePattern() {
  return uR"re(\b[A-Za-z0-9_.-]+\.(?:fernwick|wrenproject|wrenloft|md|markdown|txt|docx|pdf|json|)re" +
         std::u16string(review_constants::kSourceCodeFileExtension) + uR"re(|png|jpe?g|gif|html|css|js|ts|yaml|yml)\b)re";
}

// A match runs on from the command to the next ".", "?", "!" or line feed, so that arguments are
// covered: in "Run git push origin main. Then rest" it takes "git push origin main".
std::u16string commandPattern() {
  return uR"re(\b(?:)re" + std::u16string(review_constants::kTestCommandToolchain) + uR"re(\s+)re" +
         std::u16string(review_constants::kTestCommandVerb) +
         uR"re(|git\s+(?:status|diff|commit|push)|npm\s+\w+|xcodebuild)\b[^.?!\n]*)re";
}

// A single backtick, slash or backslash is enough here; no complete path or file name is required.
std::u16string fileishPattern() {
  return uR"re([`/\\]|\.(?:md|txt|docx|pdf|json|)re" + std::u16string(review_constants::kSourceCodeFileExtension) +
         uR"re(|wrenloft|fernwick|wrenproject)\b)re";
}

// Between the marks stand 1 to 220 units without a line feed. Matches do not overlap, so straight
// quotes pair off in the order they come, and a curly mark may pair with a straight one.
const platform::BuiltinRegex kQuotedSpan{uR"re([\u201C"][^\u201D"\n]{1,220}[\u201D"])re"};
// Anchored at its end, so the text passed in must stop right at the quotation. It recognizes a
// person who looks at a screen or sign and then speaks, which makes the quotation speech and not
// sign text.
const platform::BuiltinRegex kLookedAndSaid{
    uR"re(\b(?:looked|glanced|stared|pointed|gestured)\s+[^.?!\n"\u201C\u201D]{0,60}\b(?:display|screen|sign|status|label|folder|file|button)\b[^.?!\n"\u201C\u201D]{0,40}\band\s+said\s*,?\s*$)re",
    kIgnoringCase};
// The verb must follow the noun directly: "the sign said" matches, "the sign on the door said"
// does not.
const platform::BuiltinRegex kSignSays{
    uR"re(\b(?:display|screen|sign|status|label|menu|folder|file|button|error|header|tooltip|terminal|log|sticker|plaque|box|message|warning|chapter title|title|note|source|line|text|receipt|tab|toolbar|help page)\s+(?:said|says)\b)re",
    kIgnoringCase};
// Up to 70 units may stand between noun and verb, so "the sign on the back door read" matches.
// "Said" is missing from these verbs and is left to the stricter kSignSays.
const platform::BuiltinRegex kSignReads{
    uR"re(\b(?:display|screen|sign|status|label|menu|folder|file|button|error|header|tooltip|terminal|log|sticker|plaque|box|message|warning|chapter title|title|note|source|line|text|receipt|tab|toolbar|help page)\b[^.?!\n"\u201C\u201D]{0,70}\b(?:read|reads|showed|flashed|printed|displayed|changed|labeled|labelled|marked|called|named|titled|copied|defined)\b)re",
    kIgnoringCase};
// The last two alternatives are anchored at the end: a noun such as "word" or a naming verb such
// as "titled" counts by itself only when it stands right before the quotation.
const platform::BuiltinRegex kTitleContext{
    uR"re(\b(?:title|chapter|book|movie|novel|story|poem|article|essay|folder|file|label|menu|button|toolbar|display|screen|sign|status|receipt|note|source|line|word|phrase|text|error|warning|header|tooltip)\b[^.?!\n"\u201C\u201D]{0,100}\b(?:called|titled|named|labeled|labelled|marked|read|said|says|printed|displayed|showed|flashed|begins?|starts?)\b|\b(?:title|line|word|phrase|text|source)\s*$|\b(?:called|titled|named|labeled|labelled|marked|filed under|written as|quoted as|copied)\s*$)re",
    kIgnoringCase};
// Anchored at the start, so the noun must come straight after the quotation, with at most "was"
// and "the" between, as in "was the title".
const platform::BuiltinRegex kTitleAfter{
    uR"re(^\s*(?:was\s+)?(?:the\s+)?\b(?:title|chapter|label|folder|file|product|menu|toolbar|category|heading|source|line|phrase|text)\b)re",
    kIgnoringCase};
// Sets its own (case-insensitive) rule inline.
const platform::BuiltinRegex kCalledName{uR"re((?i)\bcalled\s+[A-Z][A-Za-z'\u2019:-]*(?:\s+[A-Z][A-Za-z'\u2019:-]*)+\b)re"};
// The sign words of a sign stretch, each a whole word.
const platform::BuiltinRegex kSignWord{
    uR"re(\b(?:display|screen|sign|status|label|menu|folder|file|button|error|header|tooltip|terminal|log|sticker|plaque|box|message|warning)\b)re"};
constexpr std::int64_t kSignStretchReach = 180;
// Joins blocks of capitals and digits over spaces and hyphens, so "PRESS 2 TO EXIT" is one run.
// The closing word boundary drops a capital that begins an ordinary word: "EXIT Now" gives only
// "EXIT".
const platform::BuiltinRegex kCapitalsRun{uR"re(\b[A-Z][A-Z0-9]*(?:[ -]+[A-Z0-9]+)*\b)re"};
// The look-behind rejects a slash that follows a letter or digit, so "and/or" is no path while
// "/usr/bin" is.
const platform::BuiltinRegex kPath{uR"re((?<!\w)(?:~?/|/)[^\s,;:]+(?:/[^\s,;:]+)*)re"};
const platform::BuiltinRegex kFileName{fileNamePattern()};
const platform::BuiltinRegex kCommand{commandPattern(), kIgnoringCase};
const platform::BuiltinRegex kCodeWords{uR"re(\b(?:code|string|fixture|source|line|text|note|sample|example)\b)re"};
const platform::BuiltinRegex kLiteralTalk{
    uR"re(\b(?:malformed|on purpose|inside code|fixture note|not be repaired as prose|mechanically correct|literal text)\b)re"};
const platform::BuiltinRegex kReportedSaid{
    uR"re([\u201D"]\s+[A-Z][a-z]+\s+said\s+(?:it|that|this|so|nothing|something|everything|anything)\b)re"};
const platform::BuiltinRegex kQuotedWord80{uR"re(\b(?:word|phrase|line|sentence|text|label|title)\b[^.?!\n]{0,80}["\u201C'])re"};
const platform::BuiltinRegex kQuotedWord100{uR"re(\b(?:word|phrase|line|sentence|text|label|title)\b[^.?!\n]{0,100}["\u201C'])re"};
const platform::BuiltinRegex kNoOrYesName{uR"re(^["\u201C]?(?:no|yes)\s+[A-Z][A-Za-z'\u2019-]{1,30}\s*$)re", kIgnoringCase};
const platform::BuiltinRegex kContinues{
    uR"re(^\s*(?:was|were|is|are|had|has|should|could|would|will|appears?|listed|called|from|with|in|on|at|of|by|for|meant|means|belongs|became|counts)\b)re",
    kIgnoringCase};
const platform::BuiltinRegex kFileish{fileishPattern(), kIgnoringCase};

constexpr std::u16string_view kLabelNouns =
    u"(?:product|brand|label|toolbar|category|dropdown|filename|path|command|code|help|sidebar|interface|template|heading|title)";

// Searched for in a lower-cased sentence, so entries must be in small letters to be found.
constexpr std::array<std::u16string_view, 7> kNotDirectAddressPhrases{
    u"not a response followed by direct address", u"not direct address", u"not a direct address",
    u"not the person being addressed", u"not that she was scolding", u"part of her compressed answer",
    u"indexed name"};
constexpr std::array<std::u16string_view, 5> kNameAsLiteralPhrases{
    u"test fixture", u"appeared in the test fixture on purpose", u"part of a joke", u"edit distance alone",
    u"on purpose"};

bool contains(std::u16string_view text, std::u16string_view phrase) {
  return text.find(phrase) != std::u16string_view::npos;
}

// The inner text of a quoted span: quote marks off both ends, then white space.
std::u16string_view innerQuoteText(std::u16string_view span) {
  const auto isQuote = [](char16_t c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; };
  std::size_t start = 0;
  std::size_t end = span.size();
  while (start < end && isQuote(span[start])) ++start;
  while (end > start && isQuote(span[end - 1])) --end;
  return review_text::trimmedBlanks(span.substr(start, end - start));
}

// Callers subtract and add reaches without checking the ends. Clamping the start first and then
// holding the end at or above it turns any bounds into a valid, possibly empty slice; for a text
// of 10 units, -40 to 65 becomes 0 to 10.
std::u16string_view slice(std::u16string_view text, std::int64_t start, std::int64_t end) {
  start = std::clamp<std::int64_t>(start, 0, textLength(text));
  end = std::clamp<std::int64_t>(end, start, textLength(text));
  return text.substr(start, end - start);
}

// An empty range at the very end of the text is valid. The callers answer false for an invalid
// range before any finder runs.
bool isValidRange(std::int64_t location, std::int64_t length, std::u16string_view text) {
  return location >= 0 && length >= 0 && location + length <= textLength(text);
}

bool meetsAny(Range16 range, const std::vector<Range16>& ranges) { return meetsAnyRange(range, ranges); }

std::u16string lowercasedSentence(Range16 range, std::u16string_view body) {
  const Range16 sentence = sentenceBoundsAround(range.location, range.length, body);
  return lowercased(body.substr(sentence.location, sentence.length));
}

// A pattern built from `prefix`, the escaped literal and `suffix`; none when it does not compile.
std::optional<Regex> compileAround(std::u16string_view prefix, std::u16string_view literal, std::u16string_view suffix,
                                   platform::RegexOptions options) {
  std::u16string pattern(prefix);
  // Escaping makes a dot or bracket in the card's text stand for itself instead of acting as
  // pattern syntax.
  pattern += Regex::escapedPattern(literal);
  pattern += suffix;
  return Regex::tryCompile(pattern, options, "a review guard built from a card's text");
}

bool matchesAround(std::u16string_view prefix, std::u16string_view literal, std::u16string_view suffix,
                   std::u16string_view text) {
  auto pattern = compileAround(prefix, literal, suffix, kIgnoringCase);
  // A pattern that does not compile counts as no match.
  return pattern && pattern->hasMatch(text);
}

// Paths never cross a line feed, so their pattern runs over chunks of whole lines: each run keeps
// its own regex time budget, so it still reaches the end of a long text. A chunk starts just after a line feed, which neither a look-behind nor a
// word boundary can tell from a text start.
void forEachLineChunkMatch(const Regex& pattern, std::u16string_view text,
                           const std::function<void(Range16)>& visit) {
  constexpr std::int64_t kChunkLength = 4096;
  const std::int64_t n = textLength(text);
  std::int64_t start = 0;
  while (start < n) {
    std::int64_t end = std::min(n, start + kChunkLength);
    if (end < n) {
      // Extends the chunk past the next line feed so that no line is split. With a feed at 5000,
      // the first chunk runs from 0 to 5001 instead of 4096; without one it takes the rest of the
      // text.
      const std::size_t lineFeed = text.find(u'\n', static_cast<std::size_t>(end));
      end = lineFeed == std::u16string_view::npos ? n : static_cast<std::int64_t>(lineFeed) + 1;
    }
    pattern.forEachMatch(text.substr(start, end - start), platform::kEntireText, [&](const platform::RegexMatch& match) {
      // The match is relative to its chunk; adding the chunk's start turns it back into a position
      // in the whole text.
      visit({match.range().location + start, match.range().length});
      return true;
    });
    start = end;
  }
}

// The last entry is not a finder but gives the size of the answer array, so new finders must go
// before it.
enum class Finder { quotedSign, quotedTitle, signCapitals, codeLike, count };

// The finders' answers for the last text asked about. The rules ask the same three finders about
// the whole body once per card, so a text state is scanned once rather than once per card. The
// text is kept and compared whole, so an answer never serves another text. Rules may run on any
// thread, hence the lock.
class FinderCache {
 public:
  template <typename Compute>
  std::vector<Range16> ranges(Finder finder, std::u16string_view text, Compute compute) {
    const auto slot = static_cast<std::size_t>(finder);
    {
      std::lock_guard lock(mutex_);
      if (sameText(text) && answers_[slot]) return *answers_[slot];
    }
    // Runs outside the lock so that a long scan does not hold up other threads. Two threads may
    // therefore compute the same answer, and the later one simply stores it again.
    std::vector<Range16> computed = compute(text);
    std::lock_guard lock(mutex_);
    // The text must be compared again, because another thread may have stored a different one
    // during the scan. Changing the text clears the answers of all finders, since they belong
    // together; callers get copies, which a later change cannot touch.
    if (!sameText(text)) {
      text_.assign(text);
      answers_ = {};
    }
    answers_[slot] = computed;
    return computed;
  }

 private:
  bool sameText(std::u16string_view text) const {
    // Sizes are compared first, so memcmp reads only as many bytes as both texts hold. Empty texts
    // skip it, since an empty view may have a null data pointer.
    return text_.size() == text.size() &&
           (text.empty() || std::memcmp(text_.data(), text.data(), text.size() * sizeof(char16_t)) == 0);
  }

  std::mutex mutex_;
  std::u16string text_;
  std::array<std::optional<std::vector<Range16>>, static_cast<std::size_t>(Finder::count)> answers_;
};

FinderCache& finderCache() {
  static FinderCache cache;
  return cache;
}

// A quotation in capitals counts by itself, whatever surrounds it. Any other needs a sign-like
// noun with a fitting verb in the text just ahead, taken from the sentence start or 140 units
// back, whichever is nearer.
std::vector<Range16> findQuotedSignText(std::u16string_view text) {
  std::vector<Range16> ranges;
  for (const platform::RegexMatch& match : kQuotedSpan->matches(text)) {
    const Range16 span = match.range();
    const std::u16string_view inner = innerQuoteText(text.substr(span.location, span.length));
    if (inner.empty()) continue;
    if (LabelTests::isAllCapsLabel(inner)) {
      ranges.push_back(span);
      continue;
    }
    const std::int64_t from = std::max(LabelTests::sentenceStartBefore(span.location, text), span.location - kSignLookBack);
    const std::u16string_view before = slice(text, from, span.location);
    // Has to come before the sign tests: in "glanced at the button marked red and said," the words
    // "button marked" would otherwise make the spoken line a sign.
    if (kLookedAndSaid->hasMatch(before)) continue;
    const std::u16string lowered = lowercased(before);
    if (kSignSays->hasMatch(lowered) || kSignReads->hasMatch(lowered)) ranges.push_back(span);
  }
  return ranges;
}

std::vector<Range16> findQuotedTitles(std::u16string_view text) {
  std::vector<Range16> ranges;
  for (const platform::RegexMatch& match : kQuotedSpan->matches(text)) {
    const Range16 span = match.range();
    const std::u16string_view inner = innerQuoteText(text.substr(span.location, span.length));
    if (inner.empty()) continue;
    const std::int64_t from = std::max(LabelTests::sentenceStartBefore(span.location, text), span.location - kTitleLookBack);
    const std::u16string_view before = slice(text, from, span.location);
    const std::u16string_view after = slice(text, span.end(), span.end() + kTitleLookAhead);
    // The looked-and-said test only cancels the evidence ahead of the quotation. Such a span can
    // still be taken for what follows it or for a "called" name inside it.
    if (!kLookedAndSaid->hasMatch(before) && kTitleContext->hasMatch(before)) {
      ranges.push_back(span);
    } else if ((!after.empty() && kTitleAfter->hasMatch(after)) || kCalledName->hasMatch(inner)) {
      ranges.push_back(span);
    }
  }
  return ranges;
}

// Capitals count only inside a sign stretch, which keeps capitals elsewhere in the prose out. In
// "The sign by the door read EXIT." the stretch reaches the full stop and "EXIT" is returned.
std::vector<Range16> findSignCapitals(std::u16string_view text) {
  std::vector<Range16> ranges;
  for (const Range16& stretch : signStretchRanges(text)) {
    for (const platform::RegexMatch& run : kCapitalsRun->matches(text, stretch)) {
      const Range16 range = run.range();
      const std::u16string_view capitals = text.substr(range.location, range.length);
      const auto letters = std::count_if(capitals.begin(), capitals.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
      const bool lowerCase = std::any_of(capitals.begin(), capitals.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
      // The letters are counted over the whole run, digits left out: "EXIT 4" has four and is
      // kept, while a lone "I" or "A1 B" falls short of three.
      if (letters >= 3 && !lowerCase) ranges.push_back(range);
    }
  }
  return ranges;
}

// The ranges come grouped by pattern, paths first, so the list as a whole is not in text order and
// ranges may overlap, as when a path ends in a file name.
std::vector<Range16> findCodeLikeText(std::u16string_view text) {
  std::vector<Range16> ranges;
  forEachLineChunkMatch(*kPath, text, [&](Range16 range) { ranges.push_back(range); });
  for (const platform::BuiltinRegex* pattern : {&kFileName, &kCommand}) {
    for (const platform::RegexMatch& match : (*pattern)->matches(text)) ranges.push_back(match.range());
  }
  return ranges;
}

}  // namespace

std::vector<Range16> quotedSignTextRanges(std::u16string_view text) {
  return finderCache().ranges(Finder::quotedSign, text, findQuotedSignText);
}

std::vector<Range16> quotedTitleRanges(std::u16string_view text) {
  return finderCache().ranges(Finder::quotedTitle, text, findQuotedTitles);
}

std::vector<Range16> signCapitalsRanges(std::u16string_view text) {
  return finderCache().ranges(Finder::signCapitals, text, findSignCapitals);
}

std::vector<Range16> codeLikeRanges(std::u16string_view text) {
  return finderCache().ranges(Finder::codeLike, text, findCodeLikeText);
}

// Works from the sign words outward and merges those within reach of each other. In "Mara saw the
// sign. It read OPEN." the word ends at 17, where the full stop stands, so the stretch is 0 to 17
// and "OPEN" lies outside it.
std::vector<Range16> signStretchRanges(std::u16string_view text) {
  const std::int64_t n = textLength(text);
  const auto isStop = [](char16_t c) { return c == u'.' || c == u'?' || c == u'!' || c == u'\n'; };
  // Collected in one forward pass and so already sorted, which the binary searches below depend
  // on.
  std::vector<std::int64_t> stops;
  for (std::int64_t i = 0; i < n; ++i) {
    if (isStop(text[i])) stops.push_back(i);
  }
  const auto firstStopFrom = [&](std::int64_t position) {
    const auto found = std::lower_bound(stops.begin(), stops.end(), position);
    // The end of the text serves as the stop when no other is left.
    return found == stops.end() ? n : *found;
  };
  std::vector<Range16> words;
  kSignWord->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    words.push_back(match.range());
    return true;
  });

  std::vector<Range16> stretches;
  std::int64_t searchFrom = 0;
  std::size_t next = 0;
  while (true) {
    while (next < words.size() && words[next].location < searchFrom) ++next;
    if (next >= words.size()) break;
    // The earliest start from which a sign word is reachable over at most 180 units without a
    // stop: no earlier than the search position, 180 units before the first sign word left, or
    // just after the last stop before it.
    const Range16 first = words[next];
    // With sign words of four letters at 200 and 250 and no stops, the start is 20 and the reach
    // 200, so only the first word is taken in. It ends at 204 and the stretch runs on to 384,
    // provided the text is that long.
    std::int64_t start = std::max(searchFrom, first.location - kSignStretchReach);
    const auto stopBefore = std::lower_bound(stops.begin(), stops.end(), first.location);
    if (stopBefore != stops.begin()) start = std::max(start, *std::prev(stopBefore) + 1);
    // From there the stretch runs to the last sign word within reach, then on for up to 180 units
    // without a stop.
    const std::int64_t reach = std::min(start + kSignStretchReach, firstStopFrom(start));
    std::size_t last = next;
    while (last + 1 < words.size() && words[last + 1].location <= reach) ++last;
    const std::int64_t wordEnd = words[last].end();
    const std::int64_t end = std::min(wordEnd + kSignStretchReach, firstStopFrom(wordEnd));
    stretches.push_back({start, end - start});
    // The end is never before the end of the last word taken, so each round uses up at least one
    // word and the loop finishes. Words inside the finished stretch are skipped, and stretches do
    // not overlap.
    searchFrom = end;
  }
  return stretches;
}

bool touchesSignOrCodeText(const ReviewContext& context, std::int64_t location, std::int64_t length,
                           std::u16string_view text) {
  if (!isValidRange(location, length, text)) return false;
  const Range16 range{location, length};
  // Stands before the length check on purpose of order: an empty range, such as an insertion
  // point, is still tested against protected Markdown but cannot meet a found range.
  if (rangeTouchesProtectedMarkdown(context, range, text)) return true;
  if (length == 0) return false;
  return meetsAny(range, quotedSignTextRanges(text)) || meetsAny(range, signCapitalsRanges(text)) ||
         meetsAny(range, codeLikeRanges(text));
}

// Adds quoted titles to the sign, code and Markdown tests, and like them lets an empty range meet
// only protected Markdown.
bool touchesLiteralText(const ReviewContext& context, std::int64_t location, std::int64_t length,
                        std::u16string_view text) {
  if (!isValidRange(location, length, text)) return false;
  return touchesSignOrCodeText(context, location, length, text) ||
         (length > 0 && meetsAny({location, length}, quotedTitleRanges(text)));
}

// Needs no context because it leaves protected Markdown out; paths, file names and commands are
// not looked at either.
bool touchesQuotedOrSignText(std::int64_t location, std::int64_t length, std::u16string_view text) {
  if (!isValidRange(location, length, text) || length == 0) return false;
  const Range16 range{location, length};
  return meetsAny(range, quotedSignTextRanges(text)) || meetsAny(range, signCapitalsRanges(text)) ||
         meetsAny(range, quotedTitleRanges(text));
}

LiteralTextScreen::LiteralTextScreen(const ReviewContext& context, std::u16string_view text)
    : context_(context), text_(text), protection_(context, text) {}

// Each slot belongs to one finder: 0 quoted signs, 1 sign capitals, 2 code-like text, 3 quoted
// titles. Callers must keep this pairing, because a filled slot is returned without asking which
// finder filled it.
bool LiteralTextScreen::meets(Range16 range, Finder finder, std::size_t slot) const {
  if (!ranges_[slot]) ranges_[slot] = finder(text_);
  return meetsAny(range, *ranges_[slot]);
}

bool LiteralTextScreen::touchesSignOrCodeText(std::int64_t location, std::int64_t length) const {
  if (!isValidRange(location, length, text_)) return false;
  const Range16 range{location, length};
  if (protection_.touches(range)) return true;
  if (length == 0) return false;
  // The tests stop at the first hit, so a later slot is filled only when the earlier ones find
  // nothing.
  return meets(range, quotedSignTextRanges, 0) || meets(range, signCapitalsRanges, 1) ||
         meets(range, codeLikeRanges, 2);
}

bool LiteralTextScreen::touchesLiteralText(std::int64_t location, std::int64_t length) const {
  if (!isValidRange(location, length, text_)) return false;
  return touchesSignOrCodeText(location, length) || (length > 0 && meets({location, length}, quotedTitleRanges, 3));
}

// Reads slots 0, 1 and 3 and so shares its ranges with the two tests above; the code slot is left
// alone.
bool LiteralTextScreen::touchesQuotedOrSignText(std::int64_t location, std::int64_t length) const {
  if (!isValidRange(location, length, text_) || length == 0) return false;
  const Range16 range{location, length};
  return meets(range, quotedSignTextRanges, 0) || meets(range, signCapitalsRanges, 1) ||
         meets(range, quotedTitleRanges, 3);
}

// The bounds take in the closing stop but not the previous one. In "Go. Now! Yes" the range 4 with
// length 3 gives start 3 and end 8, that is " Now!". The search for the end begins after the
// range, so stops inside the range do not cut it short.
Range16 sentenceBoundsAround(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const std::int64_t n = textLength(text);
  std::int64_t start = std::clamp<std::int64_t>(location, 0, n);
  while (start > 0 && !review_text::isSentenceOrLineEnd(text[start - 1])) --start;
  std::int64_t end = std::clamp<std::int64_t>(location + std::max<std::int64_t>(length, 0), start, n);
  while (end < n) {
    const bool stop = review_text::isSentenceOrLineEnd(text[end]);
    ++end;
    if (stop) break;
  }
  return {start, end - start};
}

namespace CardContextTests {

// Applies only when the flagged text is a lone double quote. The window must then hold both a word
// such as "code" or "sample" and a phrase such as "on purpose"; either one by itself is not
// enough.
bool isStrayQuoteDiscussedAsLiteral(const WritingReviewSuggestion& card, std::u16string_view body) {
  const std::u16string_view quote = review_text::trimmedBlanks(card.originalText);
  if (quote != u"\"" && quote != u"\u201C" && quote != u"\u201D") return false;
  const std::u16string window = lowercased(paragraphWindow(body, card.targetRange, kCardWindowReach).text);
  return kCodeWords->hasMatch(window) && kLiteralTalk->hasMatch(window);
}

bool isReportedSaidOrNotAsking(const WritingReviewSuggestion& card, std::u16string_view body) {
  const std::u16string_view window = paragraphWindow(body, card.targetRange, kCardWindowReach).text;
  // Must see the window in its original case, since the pattern wants a capitalized name before
  // "said". The phrase test below needs the lowered copy.
  if (kReportedSaid->hasMatch(window)) return true;
  const std::u16string lowered = lowercased(window);
  return contains(lowered, u"without a question mark") && contains(lowered, u"not asking");
}

// Takes the first word of the flagged pair: for "that that" it looks for "every that" together
// with "mechanically correct". Failing that, a noun such as "word" or "phrase" within 80 units
// before a quote mark in the sentence shows the doubling is being talked about. Text without
// letters or digits gives false.
bool isDoubledWordIntended(const WritingReviewSuggestion& card, std::u16string_view body) {
  const std::vector<std::u16string> words = stringSplitOnNonAlphanumerics(card.originalText);
  if (words.empty()) return false;
  const std::u16string word = lowercased(words.front());
  const std::u16string sentence = lowercasedSentence(card.targetRange, body);
  if (contains(sentence, u"mechanically correct") && contains(sentence, u"every " + word)) return true;
  return kQuotedWord80->hasMatch(sentence);
}

bool isQuestionMarkIntended(const WritingReviewSuggestion& card, std::u16string_view body) {
  const std::u16string sentence = lowercasedSentence(card.targetRange, body);
  // Same idea as for doubled words, with a reach of 100 units to the quote mark.
  return contains(sentence, u"mechanically correct") || kQuotedWord100->hasMatch(sentence);
}

bool isNotDirectAddress(const WritingReviewSuggestion& card, std::u16string_view body) {
  const std::u16string sentence = lowercasedSentence(card.targetRange, body);
  for (std::u16string_view phrase : kNotDirectAddressPhrases) {
    if (contains(sentence, phrase)) return true;
  }
  // Past the fixed phrases, only a card that is just "no" or "yes" and one name goes on. For "No
  // Maya was there" with "No Maya" flagged, the text after it begins with "was", so the name is
  // part of the sentence and nobody is addressed.
  if (!kNoOrYesName->hasMatch(review_text::trimmedBlanks(card.originalText))) return false;
  const std::int64_t end = card.targetRange.location + card.targetRange.length;
  return kContinues->hasMatch(slice(body, end, end + kAfterNameReach));
}

bool isNameDiscussedAsLiteral(std::int64_t location, std::int64_t length, std::u16string_view body) {
  const Range16 range = platform::clampRange({location, length}, textLength(body));
  // Two windows are used: a file-like mark counts only within 40 units of the name, while phrases
  // and label wording may lie up to 120 units away.
  const std::u16string_view near = slice(body, range.location - kNearReach, range.end() + kNearReach);
  const std::u16string_view wide = slice(body, range.location - kWideReach, range.end() + kWideReach);
  if (kFileish->hasMatch(near)) return true;
  const std::u16string loweredWide = lowercased(wide);
  for (std::u16string_view phrase : kNameAsLiteralPhrases) {
    if (contains(loweredWide, phrase)) return true;
  }
  const std::u16string_view name = body.substr(range.location, range.length);
  const std::u16string labelNouns(kLabelNouns);
  // Left to last because each of these patterns is built and compiled from the name. They accept
  // the name, a verb and a label noun ("Maya is the heading"), the reverse order ("the toolbar
  // says Maya"), and a fixed label phrase soon after the name ("the Maya menu label"). The gaps
  // exclude ".", "?", "!" and line feeds.
  return matchesAround(u"\\b", name,
                       u"\\b[^.?!\\n]{0,45}\\b(?:was|is|means|appears as|shows as|reads as|listed as|called|named)\\b"
                       u"[^.?!\\n]{0,45}\\b" + labelNouns + u"\\b",
                       wide) ||
         matchesAround(u"\\b" + labelNouns +
                           u"\\b[^.?!\\n]{0,70}\\b(?:was|is|says|said|shows|showed|reads|read|called|named|labeled|"
                           u"labelled|lists|listed)\\b[^.?!\\n]{0,70}\\b",
                       name, u"\\b", wide) ||
         matchesAround(u"\\b", name,
                       u"\\b[^.?!\\n]{0,25}\\b(?:product name|toolbar label|menu label|dropdown category|file name|"
                       u"filename|template name|heading title)\\b",
                       wide);
}

// Strips apostrophes from the ends, lowers both texts and accepts them when one is the other plus
// "s": "sisters'" and "sister" pair up. Texts that differ only in case or outer apostrophes are
// equal by then and give false.
bool isPluralOrPossessiveVariant(std::u16string_view originalText, std::u16string_view replacement) {
  const auto normalized = [](std::u16string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && review_text::isApostrophe(text[start])) ++start;
    while (end > start && review_text::isApostrophe(text[end - 1])) --end;
    return lowercased(text.substr(start, end - start));
  };
  const std::u16string a = normalized(originalText);
  const std::u16string b = normalized(replacement);
  if (a == b) return false;
  return a == b + u"s" || b == a + u"s";
}

bool isNameRepeatedNearby(std::u16string_view replacement, std::int64_t location, std::int64_t length,
                          std::u16string_view body) {
  std::u16string_view base = replacement;
  // Cuts a possessive ending off so that "Nora's" is searched for as "Nora"; the size check keeps
  // the look at the second-last unit in bounds.
  if (base.size() >= 2 && base.back() == u's' && review_text::isApostrophe(base[base.size() - 2])) {
    base.remove_suffix(2);
  }
  const std::u16string_view window = slice(body, location - kRepeatedNameReach,
                                           location + std::max<std::int64_t>(length, 0) + kRepeatedNameReach);
  if (window.empty()) return false;
  // Accepts the name with or without a possessive ending, but not inside a longer word: "Nora" and
  // "Nora's" count, "Noras" does not. The surrounding checks treat both apostrophe forms as part
  // of a word.
  auto pattern = compileAround(u"(?<![A-Za-z'\u2019])", base, u"(?:['\u2019]s)?(?![A-Za-z'\u2019])", {});
  if (!pattern) return false;
  int count = 0;
  // Returning false at the second occurrence ends the scan, since two are enough. The window
  // includes the card's own range, so a name already standing there is one of the two.
  pattern->forEachMatch(window, platform::kEntireText, [&](const platform::RegexMatch&) { return ++count < 2; });
  return count >= 2;
}

}  // namespace CardContextTests

}  // namespace wrenloft
