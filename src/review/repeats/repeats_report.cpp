/*
 * Builds the report of words, phrases and style groups repeated in the part of the draft around
 * the caret. currentDraftSection picks that part; buildRepeatedLanguageReport then collects its
 * words outside protected Markdown into one map from normalized word to ranges, and folds families
 * and phrases into the same map. Word entries are filtered, ordered and capped from it, and the
 * style groups read it afterwards, so a change to the map can affect both. Matching works in
 * offsets local to the section, while the stored ranges are offsets in the whole text.
 */
#include "review/repeats/repeats_report.h"

#include <algorithm>
#include <array>

#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/repeats_words.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

using platform::Range16;
using review_text::textLength;

// Group 1 is the title. A heading needs one to six "#" at the very start of a line and a blank
// after them, so "#Title" and seven "#" do not open a section.
const platform::BuiltinRegex draftHeadingPattern{u"(?m)^#{1,6}(?!#)[ \\t]+(.+)$"};

namespace {

// The \s+ also takes a line break between the two words, and \b keeps "mankind of" from counting.
const platform::BuiltinRegex kKindOf{u"(?i)\\bkind\\s+of\\b"};
const platform::BuiltinRegex kSortOf{u"(?i)\\bsort\\s+of\\b"};
const platform::BuiltinRegex kOpenEnough{u"(?i)\\bopen\\s+enough\\b"};
const platform::BuiltinRegex kHardEnough{u"(?i)\\bhard\\s+enough\\b"};
const platform::BuiltinRegex kCalmEnough{u"(?i)\\bcalm\\s+enough\\b"};
const platform::BuiltinRegex kTooQuickly{u"(?i)\\btoo\\s+quickly\\b"};

// The third value names the word whose own entry gives way once the phrase itself is repeated
// often enough.
const std::array<RepeatedPhrase, 6> kPhrases{{
    {u"kind of", kKindOf, std::nullopt},
    {u"sort of", kSortOf, std::nullopt},
    {u"open enough", kOpenEnough, u"open"},
    {u"hard enough", kHardEnough, u"hard"},
    {u"calm enough", kCalmEnough, u"calm"},
    {u"too quickly", kTooQuickly, u"quickly"},
}};

// Groups are matched by exact normalized word, so each inflected form needs its own place, in
// lower case. The array size must follow the list: too small a size does not compile, too large a
// one leaves empty words at the end.
constexpr std::array<std::u16string_view, 28> kFilterWords{
    u"see",     u"sees",     u"saw",      u"seen",     u"watch",   u"watched",  u"watches",
    u"watching", u"notice",  u"noticed",  u"notices",  u"noticing", u"observe", u"observed",
    u"observes", u"observing", u"feel",   u"felt",     u"feels",   u"feeling",  u"hear",
    u"heard",   u"hears",    u"hearing",  u"realize",  u"realized", u"realizes", u"realizing"};
constexpr std::array<std::u16string_view, 20> kThinkingWords{
    u"think",   u"thinks",  u"thinking", u"thought", u"believe", u"believes", u"believed",
    u"believing", u"know",  u"knows",    u"knew",    u"known",   u"wonder",   u"wondered",
    u"wondering", u"maybe", u"seem",     u"seems",   u"seemed",  u"seeming"};
constexpr std::array<std::u16string_view, 16> kMovementWords{
    u"go",   u"goes",   u"going",   u"went", u"walk", u"walked", u"walking", u"turn",
    u"turned", u"turning", u"move", u"moved", u"moving", u"come", u"came",    u"coming"};
constexpr std::array<std::u16string_view, 11> kIntensifierWords{
    u"very", u"really", u"just", u"so", u"almost", u"actually", u"basically", u"literally", u"quite", u"rather",
    u"pretty"};

// The ids become part of the entry ids, and makeRepeatedStyleGroupEntry tests for "movement" by
// name, so renaming one changes behaviour.
const std::array<RepeatedStyleGroup, 4> kStyleGroups{{
    {u"filter", u"Filter words", kFilterWords},
    {u"thinking", u"Thinking words", kThinkingWords},
    {u"movement", u"Movement defaults", kMovementWords},
    {u"intensifiers", u"Intensifiers", kIntensifierWords},
}};

struct FamilyForm {
  std::u16string_view form;
  std::u16string_view base;
};

// Cutting off endings would not give these bases: "nodded" goes to "nod" and "panicked" to
// "panic". Both sides are lower case, as normalized words are compared with them.
constexpr std::array<FamilyForm, 28> kFamilies{{
    {u"explained", u"explain"}, {u"explaining", u"explain"}, {u"explanation", u"explain"},
    {u"flickered", u"flicker"}, {u"flickering", u"flicker"}, {u"groaned", u"groan"},
    {u"groaning", u"groan"},    {u"laughed", u"laugh"},      {u"laughing", u"laugh"},
    {u"nodded", u"nod"},        {u"nodding", u"nod"},        {u"panicked", u"panic"},
    {u"panicking", u"panic"},   {u"quieter", u"quiet"},      {u"quietly", u"quiet"},
    {u"reached", u"reach"},     {u"reaching", u"reach"},     {u"rubbed", u"rub"},
    {u"rubbing", u"rub"},       {u"smelled", u"smell"},      {u"smelling", u"smell"},
    {u"smiled", u"smile"},      {u"smiling", u"smile"},      {u"softly", u"softly"},
    {u"stared", u"stare"},      {u"staring", u"stare"},      {u"touched", u"touch"},
    {u"touching", u"touch"},
}};

constexpr std::size_t kWordEntryCap = 24;
constexpr std::size_t kNameEntryCap = 12;
constexpr std::int64_t kNoHeadingWindow = 20'000;
constexpr std::int64_t kExcerptReachBack = 90;
constexpr std::int64_t kExcerptReachForward = 120;

bool isExcerptBoundary(char16_t c) { return c == u'\n' || c == u'\r' || c == u'!' || c == u'.' || c == u'?'; }

// ASCII is decided by the first unit; beyond it the whole first grapheme is tested, since one
// character may take several UTF-16 units.
bool startsUppercase(std::u16string_view token) {
  if (token.empty()) return false;
  if (token.front() < 0x80) return token.front() >= u'A' && token.front() <= u'Z';
  const Range16 first = platform::graphemeRangeAt(token, 0);
  return platform::characterIsUppercase(token.substr(0, static_cast<std::size_t>(first.length)));
}

bool isLineBreak(char16_t c) { return review_text::isLineTerminator(c); }

bool isSentencePunctuation(char16_t c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u';' || c == u':';
}

bool isWalkBackSkippable(char16_t c) {
  return review_text::isHorizontalSpace(c) || c == u'\u201C' || c == u'\u201D' || c == u'"' || c == u'\'' ||
         c == u'\u2018' || c == u'\u2019' || c == u'(' || c == u'[' || c == u'{';
}

// True when the word stands inside a sentence: walking back over blanks, quote marks and opening
// brackets reaches a character other than sentence punctuation before any line break.
bool standsInsideSentence(std::int64_t location, std::u16string_view text) {
  // For "Anna" in "he met (Anna", the walk skips the bracket and the blank and stops at "t": true.
  // In "he left. Anna" it stops at the full stop: false. Reaching the start of the text is false
  // too.
  for (std::int64_t i = location - 1; i >= 0; --i) {
    const char16_t c = text[i];
    if (isLineBreak(c)) return false;
    if (isWalkBackSkippable(c)) continue;
    return !isSentencePunctuation(c);
  }
  return false;
}

// Neighbours come from the full match list, so a word left out of the counts for its length or its
// protected place can still be a cue. An index past the last match gives none.
std::optional<std::u16string> normalizedMatch(const std::vector<Range16>& matches, std::size_t index,
                                              std::u16string_view text) {
  if (index >= matches.size()) return std::nullopt;
  return normalizedRepeatsWord(text.substr(matches[index].location, matches[index].length));
}

bool entryOrder(const RepeatedLanguageEntry& a, const RepeatedLanguageEntry& b) {
  if (a.count != b.count) return a.count > b.count;
  return compareReviewTextKeys(a.title, b.title) < 0;
}

void sortEntries(std::vector<RepeatedLanguageEntry>& entries) { std::stable_sort(entries.begin(), entries.end(), entryOrder); }

void sortByLocation(std::vector<Range16>& ranges) {
  std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.location < b.location; });
}

struct Family {
  std::vector<Range16> occurrences;
  std::vector<std::u16string> forms;
};

// A listed word before its occurrences are made: enough to order and cap the list.
struct ListedWord {
  // Points at a key inside the word map, so that word must not be erased while the list is in use.
  const std::u16string* word = nullptr;
  std::int64_t count = 0;
};

bool listedWordOrder(const ListedWord& a, const ListedWord& b) {
  if (a.count != b.count) return a.count > b.count;
  return compareReviewTextKeys(*a.word, *b.word) < 0;
}

// Strictly more than the threshold: an ordinary word needs 2 occurrences, "touch" 3 and "trying"
// 4.
bool passes(std::u16string_view word, std::size_t count) {
  return static_cast<std::int64_t>(count) > repeatedWordThreshold(word);
}

}  // namespace

const ReviewWordSet& raisedThresholdWords() {
  static const ReviewWordSet words{u"blood", u"got",   u"laugh",   u"laughed", u"laughing", u"move",
                                   u"moved", u"moving", u"panic",  u"touch",   u"touched",  u"touching"};
  return words;
}

const ReviewWordSet& nameCuePrepositions() {
  static const ReviewWordSet words{u"about",  u"after",   u"at",     u"before", u"behind", u"beside",
                                   u"by",     u"for",     u"from",   u"near",   u"past",   u"through",
                                   u"to",     u"toward",  u"towards", u"with"};
  return words;
}

std::optional<std::u16string_view> repeatedWordFamilyBase(std::u16string_view word) {
  for (const FamilyForm& family : kFamilies) {
    if (family.form == word) return family.base;
  }
  return std::nullopt;
}

std::span<const RepeatedStyleGroup> repeatedStyleGroups() { return kStyleGroups; }

std::span<const RepeatedPhrase> repeatedPhrasePatterns() { return kPhrases; }

std::int64_t repeatedWordThreshold(std::u16string_view word) {
  if (word == u"trying") return 3;
  return raisedThresholdWords().contains(word) ? 2 : 1;
}

DraftSection currentDraftSection(std::u16string_view text, std::int64_t cursor) {
  const std::int64_t n = textLength(text);
  if (n == 0) return {u"Empty draft", u"No draft text yet.", {0, 0}};
  const std::int64_t at = std::clamp<std::int64_t>(cursor, 0, n);
  const std::vector<platform::RegexMatch> headings = draftHeadingPattern->matches(text);
  std::optional<std::size_t> current;
  // Headings come in text order, so the loop ends with the last one starting at or before the
  // caret. A caret above the first heading finds none and gets the window below.
  for (std::size_t i = 0; i < headings.size() && headings[i].range().location <= at; ++i) current = i;
  if (!current) {
    const std::int64_t window = std::min(n, kNoHeadingWindow);
    // Centres the window on the caret and pushes it back inside the text: with 50,000 units and
    // the caret at 45,000, the centred start of 35,000 becomes 30,000; with the caret at 4,000 it
    // becomes 0.
    const std::int64_t start = std::max<std::int64_t>(0, std::min(n - window, at - window / 2));
    return {u"Current draft section", u"No Markdown heading found; using nearby text.", {start, window}};
  }
  const platform::RegexMatch& heading = headings[*current];
  const std::int64_t start = heading.range().location;
  // The next heading of any level ends the section, so a subsection stands on its own. The heading
  // line itself belongs to the range.
  const std::int64_t end = *current + 1 < headings.size() ? headings[*current + 1].range().location : n;
  std::u16string title;
  if (auto group = heading.group(1)) {
    title = std::u16string(review_text::trimmedBlanks(text.substr(group->location, group->length)));
  }
  if (title.empty()) title = u"Current section";
  return {std::move(title), u"Text between this heading and the next heading.", {start, end - start}};
}

std::u16string repeatOccurrenceExcerpt(std::u16string_view text, std::int64_t location, std::int64_t length) {
  const std::int64_t n = textLength(text);
  if (n == 0) return {};
  const Range16 occurrence = platform::clampRange({location, length}, n);
  std::int64_t start = occurrence.location;
  const std::int64_t backLimit = std::max<std::int64_t>(0, occurrence.location - kExcerptReachBack);
  while (start > backLimit && !isExcerptBoundary(text[start - 1])) --start;
  std::int64_t end = occurrence.end();
  const std::int64_t forwardLimit = std::min(n, occurrence.end() + kExcerptReachForward);
  // Going forward the boundary is taken in; going back it stays out. With "He ran. She smiled!
  // Then" and "smiled" at 12, the start stops at 7 and the end at 19, which trims to "She
  // smiled!".
  while (end < forwardLimit) {
    const bool boundary = isExcerptBoundary(text[end]);
    ++end;
    if (boundary) break;
  }
  std::u16string excerpt(text.substr(start, end - start));
  for (char16_t& c : excerpt) {
    if (c == u'\n' || c == u'\t') c = u' ';
  }
  std::u16string trimmed(review_text::trimmedBlanks(excerpt));
  if (trimmed.empty()) return normalizedRepeatsWord(text.substr(occurrence.location, occurrence.length));
  return trimmed;
}

std::optional<std::u16string> nextWordAfterRange(Range16 range, std::u16string_view sectionText) {
  const std::int64_t from = std::clamp<std::int64_t>(range.end(), 0, textLength(sectionText));
  auto match = repeatsWordPattern->firstMatch(sectionText, {from, textLength(sectionText) - from});
  if (!match) return std::nullopt;
  return normalizedRepeatsWord(sectionText.substr(match->range().location, match->range().length));
}

std::optional<std::u16string> previousWordBefore(std::int64_t location, std::u16string_view sectionText) {
  if (location <= 0) return std::nullopt;
  const std::int64_t end = std::min(location, textLength(sectionText));
  const std::vector<platform::RegexMatch> matches = repeatsWordPattern->matches(sectionText, {0, end});
  if (matches.empty()) return std::nullopt;
  const Range16 last = matches.back().range();
  return normalizedRepeatsWord(sectionText.substr(last.location, last.length));
}

// The word lists rule first, so a capitalized stop word is no name wherever it stands. After that
// one sign is enough: an action verb next, a cue preposition before, as in "with Anna", or a
// capital inside a sentence. The location must be an offset in the same text that is passed.
bool isRepeatsNameToken(std::u16string_view token, std::u16string_view normalized, std::int64_t location,
                        std::u16string_view text, const std::optional<std::u16string>& previousWord,
                        const std::optional<std::u16string>& nextWord) {
  if (!startsUppercase(token)) return false;
  if (repeatsStopWords().contains(normalized) || reviewCommonWords().contains(normalized) ||
      reviewFunctionWords().contains(normalized)) {
    return false;
  }
  if (nextWord && reviewActionVerbs().contains(*nextWord)) return true;
  if (previousWord && nameCuePrepositions().contains(*previousWord)) return true;
  return location > 0 && standsInsideSentence(location, text);
}

bool isLongEnoughRepeatsWord(std::u16string_view word) {
  // Fewer than three units cannot make three characters. A word with non-ASCII units is then
  // counted in graphemes: "e" with two combining marks has three units but is one character, and
  // fails.
  if (word.size() < 3) return false;
  if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80; })) return true;
  return platform::graphemeCount(word) >= 3;
}

// Takes ranges and text of the whole draft, so an excerpt is not cut at the section's edge.
std::vector<RepeatedLanguageOccurrence> repeatedOccurrences(std::u16string_view text, const std::vector<Range16>& ranges) {
  std::vector<RepeatedLanguageOccurrence> occurrences;
  occurrences.reserve(ranges.size());
  for (const Range16& range : ranges) {
    occurrences.push_back({range, repeatOccurrenceExcerpt(text, range.location, range.length)});
  }
  return occurrences;
}

// Stop words are dropped here rather than while collecting, so they stay in the map for the style
// groups. A name is dropped unless the context shows names.
bool includesRepeatedWord(const ReviewContext& context, const std::u16string& word, std::size_t occurrenceCount,
                          const std::unordered_set<std::u16string>& names) {
  if (!passes(word, occurrenceCount)) return false;
  if (repeatsStopWords().contains(word)) return false;
  return context.showsNamesInRepeatedLanguage || !names.contains(word);
}

// The id depends on the word alone, so a selection and a stored index still apply after a rebuild.
// The count is taken before the occurrences are moved away.
RepeatedLanguageEntry makeRepeatedWordEntry(const std::u16string& word,
                                            std::vector<RepeatedLanguageOccurrence> occurrences) {
  const auto count = static_cast<std::int64_t>(occurrences.size());
  return {u"word:" + word, word, u"", count, std::move(occurrences), {}};
}

std::optional<RepeatedLanguageEntry> makeRepeatedStyleGroupEntry(const RepeatedStyleGroup& group,
                                                                 const RepeatedWordMap& words, std::u16string_view text) {
  std::vector<Range16> occurrences;
  std::vector<std::u16string> used;
  for (std::u16string_view word : group.words) {
    auto found = words.find(std::u16string(word));
    if (found == words.end() || found->second.empty()) continue;
    occurrences.insert(occurrences.end(), found->second.begin(), found->second.end());
    used.emplace_back(word);
  }
  // Movement needs three occurrences in total, the other groups two; a single listed word used
  // often enough will do.
  const std::size_t minimum = group.id == u"movement" ? 3 : 2;
  if (occurrences.size() < minimum) return std::nullopt;
  // The ranges were gathered word by word; stepping through the entry follows this list, which
  // therefore has to run in text order.
  sortByLocation(occurrences);
  std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return compareReviewTextKeys(a, b) < 0; });
  std::u16string subtitle;
  for (std::size_t i = 0; i < used.size() && i < 4; ++i) {
    if (i > 0) subtitle += u", ";
    subtitle += used[i];
  }
  const auto count = static_cast<std::int64_t>(occurrences.size());
  return RepeatedLanguageEntry{u"group:" + std::u16string(group.id), std::u16string(group.title), std::move(subtitle),
                               count, repeatedOccurrences(text, occurrences), {}};
}

RepeatedLanguageReport buildRepeatedLanguageReport(const ReviewContext& context, std::u16string_view text,
                                                   std::int64_t cursor) {
  DraftSection section = currentDraftSection(text, cursor);
  RepeatedLanguageReport report;
  report.sectionTitle = std::move(section.title);
  report.sectionSubtitle = std::move(section.subtitle);
  report.sectionRange = section.range;
  if (section.range.length <= 0) return report;

  const std::int64_t base = section.range.location;
  const std::u16string_view sectionText = text.substr(base, section.range.length);
  const ProtectedRangeIndex protectedRanges(markdownProtectedRanges(sectionText));
  // With the section at 500, a match at 12 is stored as 512. The protected ranges are local, so
  // they are tested with the unshifted range.
  const auto shifted = [&](Range16 local) { return Range16{local.location + base, local.length}; };

  RepeatedWordMap words;
  std::unordered_map<std::u16string, Family> families;
  std::unordered_set<std::u16string> names;

  std::vector<Range16> matches;
  matches.reserve(sectionText.size() / 4);
  repeatsWordPattern->forEachMatch(sectionText, platform::kEntireText, [&](const platform::RegexMatch& match) {
    matches.push_back(match.range());
    return true;
  });
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const Range16 local = matches[i];
    if (protectedRanges.meets(local)) continue;
    const std::u16string_view token = sectionText.substr(local.location, local.length);
    std::u16string word = normalizedRepeatsWord(token);
    if (!isLongEnoughRepeatsWord(word)) continue;
    // One name-like use marks the word for the whole section, earlier and lower-case uses
    // included, as names are filtered after the loop.
    if (startsUppercase(token) && !names.contains(word) &&
        isRepeatsNameToken(token, word, local.location, sectionText,
                           i > 0 ? normalizedMatch(matches, i - 1, sectionText) : std::nullopt,
                           normalizedMatch(matches, i + 1, sectionText))) {
      names.insert(word);
    }
    // "softly" is listed as its own base; a family made of it would count its occurrences twice
    // when the base's are added below.
    if (auto familyBase = repeatedWordFamilyBase(word); familyBase && *familyBase != word) {
      Family& family = families[std::u16string(*familyBase)];
      family.occurrences.push_back(shifted(local));
      if (std::find(family.forms.begin(), family.forms.end(), word) == family.forms.end()) family.forms.push_back(word);
    }
    // The form keeps its own count next to the family's. This step comes last because it moves the
    // word away.
    words[std::move(word)].push_back(shifted(local));
  }

  for (auto& [familyBase, family] : families) {
    if (auto own = words.find(familyBase); own != words.end()) {
      family.occurrences.insert(family.occurrences.end(), own->second.begin(), own->second.end());
      family.forms.push_back(familyBase);
    }
    // The family is merged when no form is repeated enough by itself. One "smiled" and one
    // "smiling" become "smile" with 2; two "smiled" and one "smiling" leave "smiled" listed on its
    // own.
    const bool formPassesAlone = std::any_of(family.forms.begin(), family.forms.end(), [&](const auto& form) {
      auto found = words.find(form);
      return found != words.end() && passes(form, found->second.size());
    });
    if (formPassesAlone || !passes(familyBase, family.occurrences.size())) continue;
    sortByLocation(family.occurrences);
    // The base's own ranges are already in the family, so replacing its list loses none. The other
    // forms stay in the map, each too rare to be listed beside the base.
    words[familyBase] = std::move(family.occurrences);
  }

  std::unordered_set<std::u16string> suppressed;
  for (const RepeatedPhrase& phrase : kPhrases) {
    std::size_t count = 0;
    phrase.pattern->forEachMatch(sectionText, platform::kEntireText, [&](const platform::RegexMatch& match) {
      if (protectedRanges.meets(match.range())) return true;
      words[std::u16string(phrase.phrase)].push_back(shifted(match.range()));
      ++count;
      return true;
    });
    // Two uses of "too quickly" drop the entry "quickly", along with its uses outside the phrase.
    if (phrase.coveredWord && passes(phrase.phrase, count)) suppressed.emplace(*phrase.coveredWord);
  }
  // Done before the listing, which keeps pointers to the map's keys.
  for (const std::u16string& word : suppressed) words.erase(word);

  std::vector<ListedWord> listed;
  for (const auto& [word, occurrences] : words) {
    if (includesRepeatedWord(context, word, occurrences.size(), names)) {
      listed.push_back({&word, static_cast<std::int64_t>(occurrences.size())});
    }
  }
  std::stable_sort(listed.begin(), listed.end(), listedWordOrder);
  if (!context.showsNamesInRepeatedLanguage) {
    if (listed.size() > kWordEntryCap) listed.resize(kWordEntryCap);
  } else {
    std::vector<ListedWord> kept;
    std::size_t nameCount = 0;
    std::size_t otherCount = 0;
    for (const ListedWord& item : listed) {
      // Names and other words fill separate caps of 12 and 24, so many names cannot crowd out the
      // words; up to 36 remain, in their order. Comparing addresses tells which counter the
      // reference is bound to.
      std::size_t& count = names.contains(*item.word) ? nameCount : otherCount;
      const std::size_t cap = &count == &nameCount ? kNameEntryCap : kWordEntryCap;
      if (count < cap) {
        ++count;
        kept.push_back(item);
      }
    }
    listed = std::move(kept);
  }
  std::vector<RepeatedLanguageEntry> entries;
  entries.reserve(listed.size());
  for (const ListedWord& item : listed) {
    // Excerpts are made after the capping, so words that fell out cost none.
    entries.push_back(makeRepeatedWordEntry(*item.word, repeatedOccurrences(text, words.at(*item.word))));
  }
  report.wordEntries = std::move(entries);

  // The groups read the map directly: the stop-word, name and threshold tests of the word list do
  // not apply to them.
  for (const RepeatedStyleGroup& group : kStyleGroups) {
    if (auto entry = makeRepeatedStyleGroupEntry(group, words, text)) {
      report.styleGroupEntries.push_back(std::move(*entry));
    }
  }
  sortEntries(report.styleGroupEntries);
  return report;
}

}  // namespace wrenloft
