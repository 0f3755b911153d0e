/*
 * Answers repeated questions about one text for the name-drift checks and counts the capitalised
 * words that may be names. An index is created on first use, and its parts are filled as questions
 * need them, so later questions mostly cost a lookup instead of another pass. The yes-or-no tests
 * share it: several find the sentence, line or quotation around a range and keep the answer for
 * the next word there. nameFormCounts joins these tests into one chain of filters and counts the
 * words that pass. Everything cached holds only while the viewed text stays alive and unchanged.
 */
#include "review/rules/notes/name_drift_text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/notes/name_drift_context.h"
#include "review/rules/notes/name_drift_patterns.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

// The words are written in lower case, so the sentence has to be lower-cased before matching, as
// isAllCapsSignageWord does. The \b on both sides demands whole words: "the sign said" matches,
// while "signs" or "signed" alone does not.
const platform::BuiltinRegex kSignagePattern{
    uR"(\b(?:sign|display|screen|label|button|receipt|file|folder|binder|terminal|note|sticker|plaque|box)\b|\b(?:read|flashed|showed|changed|printed|displayed|labeled|labelled|marked|said)\b)"};

using platform::Range16;

// White space as the regular-expression engine's "\s" reads it: tab, line feed, form feed,
// carriage return and the Z categories (not U+000B or U+0085).
bool isPatternSpace(char16_t unit) {
  if (unit == u'\t' || unit == u'\n' || unit == u'\f' || unit == u'\r') return true;
  if (U16_IS_SURROGATE(unit)) return false;
  const int8_t type = u_charType(unit);
  // No character of the Z categories lies beyond U+FFFF, so looking at single units misses none of
  // them.
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// The characters a neighbouring name may hold: ASCII letters, apostrophes and hyphens.
bool isNeighborNameUnit(char16_t unit) {
  return isASCIILetter(unit) || review_text::isApostrophe(unit) || unit == u'-';
}

bool isAllASCIILetters(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isASCIILetter);
}

// Case-insensitive equality unit by unit under simple case folding, as the phrase pattern's
// "(?i)" compares letters of names.
bool foldedEqual(std::u16string_view a, std::u16string_view b) {
  // Simple folding maps one character to one character, so spellings of different length cannot
  // match: "ß" and "ss" stay different.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // Half of a surrogate pair cannot be folded on its own, so letters beyond U+FFFF match only
    // when they are identical.
    if (U16_IS_SURROGATE(a[i]) || U16_IS_SURROGATE(b[i])) return false;
    if (u_foldCase(a[i], U_FOLD_CASE_DEFAULT) != u_foldCase(b[i], U_FOLD_CASE_DEFAULT)) return false;
  }
  return true;
}

// Folds unit by unit under the same rules as foldedEqual, surrogates left alone, so that spellings
// foldedEqual accepts share one phraseCounts key. The two must change together.
std::u16string folded(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& unit : result) {
    if (!U16_IS_SURROGATE(unit)) unit = static_cast<char16_t>(u_foldCase(unit, U_FOLD_CASE_DEFAULT));
  }
  return result;
}

// With is_transparent here and std::equal_to<> in the maps, a StringMap can be searched with a
// view without building a string first. This works because the standard gives a string and a view
// of the same characters equal hashes.
struct ViewHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
// The keys own no characters: the storage they point into must outlive the map and must not be
// modified.
template <typename Value>
using ViewMap = std::unordered_map<std::u16string_view, Value, ViewHash, std::equal_to<>>;
template <typename Value>
using StringMap = std::unordered_map<std::u16string, Value, ViewHash, std::equal_to<>>;

// A capitalised word after W and white space: where W starts and where the word lies.
struct FollowingEntry {
  // For "Ilse Varne" the entry filed under "Ilse" is 0, 5, 10; the end is exclusive.
  std::int64_t wordStart;
  std::int64_t nameStart;
  std::int64_t nameEnd;
};
// A run of name characters before white space and W: the run and where W ends.
struct PrecedingEntry {
  // For "Ilse Varne" the entry filed under "Varne" is 0, 4, 10. The run may begin with a small
  // letter or a hyphen; neighbors() later picks the name out of it.
  std::int64_t runStart;
  std::int64_t runEnd;
  std::int64_t wordEnd;
};

// One result that depends only on a stretch of the text (a sentence, a line), kept for the words
// that follow in the same stretch.
struct SpanMemo {
  // No real span starts at -1, so the first comparison fails and the value gets computed.
  Range16 span{-1, 0};
  bool value = false;
};

}  // namespace

// Const methods of NameDriftText fill these caches without a lock, so calls on one object must not
// overlap between threads. Some map keys are views into asciiLowered, which is why an Index should
// stay in place and not be copied.
struct NameDriftText::Index {
  std::u16string_view text;

  // The text with ASCII letters lower-cased: the keys of the phrase indexes are views into it.
  std::u16string asciiLowered;
  bool spacesIndexed = false;
  // Phrases counted by a direct scan before the spaces were indexed: a text asked about a few
  // phrases is not worth indexing whole.
  int phrasesScanned = 0;
  // Per single space: the ASCII letters directly before it, and directly after it.
  ViewMap<std::vector<std::int64_t>> spacesByWordBefore;
  ViewMap<std::vector<std::int64_t>> spacesByWordAfter;
  // Keyed by both folded words with a space between them. A count of zero is stored too, so an
  // absent phrase is not searched for again.
  StringMap<std::int64_t> phraseCounts;

  bool neighborsIndexed = false;
  ViewMap<std::vector<FollowingEntry>> following;
  ViewMap<std::vector<PrecedingEntry>> preceding;
  StringMap<std::vector<std::u16string>> neighborNames;
  // Whether a near miss of a form stands beside a companion, by direction, companion and form: a
  // recurring two-word name asks again at every occurrence, and a common companion has many
  // neighbours to compare.
  StringMap<bool> nearMissNeighbors;

  bool quotesIndexed = false;
  std::vector<std::int64_t> quotes;
  std::vector<std::int64_t> lineBreaks;
  // Keyed by the location of the opening quote, since the lead-in text depends on nothing else.
  std::unordered_map<std::int64_t, bool> signLeadIns;

  // The sentence and line of the word asked about last: the next word is usually in the same one,
  // and finding them afresh for every word of a long paragraph would be quadratic.
  Range16 lastSentence{-1, 0};
  Range16 lastLine{-1, 0};

  SpanMemo signageSentence;
  SpanMemo nameListSentence;
  SpanMemo metaLine;

  bool formsIndexed = false;
  StringMap<std::int64_t> firstFormLocations;

  std::int64_t size() const { return static_cast<std::int64_t>(text.size()); }

  // nameSentenceSpan, reusing the previous sentence when the range lies inside its body.
  Range16 sentenceOf(Range16 range) {
    // The range must end no later than the terminator's position. In "He left. Ilse stayed." the
    // first span is 0 to 8 and its body ends at 7, so "left" (3 to 7) reuses it, while "Ilse" at 9
    // needs a new span.
    if (lastSentence.location >= 0 && range.location >= lastSentence.location &&
        range.end() <= bodyEnd(lastSentence)) {
      return lastSentence;
    }
    lastSentence = nameSentenceSpan(range, text);
    return lastSentence;
  }

  // lineRangeAround, reusing the previous line when the range lies inside it.
  Range16 lineOf(Range16 range) {
    if (lastLine.location >= 0 && range.location >= lastLine.location && range.end() <= lastLine.end()) {
      return lastLine;
    }
    lastLine = lineRangeAround(range, text);
    return lastLine;
  }

  // Where a sentence span's terminator stands (its end when it has none).
  std::int64_t bodyEnd(Range16 sentence) const {
    // The comparison with the start comes first so that an empty span never reads the unit before
    // it.
    const std::int64_t end = sentence.end();
    return end > sentence.location && review_text::isSentenceOrLineEnd(text[end - 1]) ? end - 1 : end;
  }

  void indexSpaces() {
    if (spacesIndexed) return;
    spacesIndexed = true;
    asciiLowered = asciiLowercased(text);
    const std::u16string_view lower = asciiLowered;
    // A phrase needs a unit on both sides of its space, so the first and last units of the text
    // are left out.
    for (std::int64_t p = 1; p + 1 < size(); ++p) {
      if (text[p] != u' ') continue;
      std::int64_t start = p;
      while (start > 0 && isASCIILetter(text[start - 1])) --start;
      // Offsets found in the text are used on its lower-cased copy, so both must have the same
      // length. Locations are appended in ascending order, which repeatedPhraseCount needs in
      // order to skip overlapping matches.
      if (start < p) spacesByWordBefore[lower.substr(start, p - start)].push_back(p);
      std::int64_t end = p + 1;
      while (end < size() && isASCIILetter(text[end])) ++end;
      // With two spaces in a row, the first has no letter after it and the second none before it,
      // so a phrase is found only across a single space.
      if (end > p + 1) spacesByWordAfter[lower.substr(p + 1, end - p - 1)].push_back(p);
    }
  }

  // The single spaces indexSpaces keys by `lowerWord` (ASCII letters, lower case), in text order:
  // the word directly before the space when `wordBefore`, else the word directly after it.
  template <typename Visit>
  void forEachSpaceBeside(std::u16string_view lowerWord, bool wordBefore, Visit visit) const {
    const auto length = static_cast<std::int64_t>(lowerWord.size());
    const auto matchesAt = [&](std::int64_t start) {
      for (std::int64_t i = 0; i < length; ++i) {
        const char16_t unit = text[start + i];
        // For an ASCII letter, setting bit 0x20 gives the lower case: "V" (0x56) becomes "v"
        // (0x76).
        if (!isASCIILetter(unit) || (unit | 0x20) != lowerWord[i]) return false;
      }
      return true;
    };
    for (std::int64_t p = 1; p + 1 < size(); ++p) {
      if (text[p] != u' ') continue;
      if (wordBefore) {
        const std::int64_t start = p - length;
        // The letter run must be exactly the word, as in indexSpaces: for "ann", the space in
        // "Joann Lee" is refused because a letter stands before the match. The bounds are tested
        // before matchesAt reads the text.
        if (start < 0 || (start > 0 && isASCIILetter(text[start - 1])) || !matchesAt(start)) continue;
      } else {
        const std::int64_t end = p + 1 + length;
        if (end > size() || (end < size() && isASCIILetter(text[end])) || !matchesAt(p + 1)) continue;
      }
      visit(p);
    }
  }

  // Walks the ASCII letter runs once and files each under its exact spelling, case included, with
  // the name after it and the name characters before it. The white space between may be several
  // units long and may include line breaks. Text order within each list is what lets neighbors()
  // drop overlapping matches.
  void indexNeighbors() {
    if (neighborsIndexed) return;
    neighborsIndexed = true;
    std::int64_t i = 0;
    while (i < size()) {
      if (!isASCIILetter(text[i])) {
        ++i;
        continue;
      }
      const std::int64_t start = i;
      while (i < size() && isASCIILetter(text[i])) ++i;
      const std::u16string_view word = text.substr(start, i - start);

      std::int64_t after = i;
      while (after < size() && isPatternSpace(text[after])) ++after;
      if (after > i && after < size() && isASCIIUpper(text[after])) {
        std::int64_t end = after;
        while (end < size() && isNeighborNameUnit(text[end])) ++end;
        // A capital and at least two more name characters, the same minimum that the pattern in
        // hasNearMissNeighborName sets with {2,}.
        if (end - after >= 3) following[word].push_back({start, after, end});
      }

      std::int64_t before = start;
      while (before > 0 && isPatternSpace(text[before - 1])) --before;
      if (before < start) {
        std::int64_t runStart = before;
        while (runStart > 0 && isNeighborNameUnit(text[runStart - 1])) --runStart;
        if (runStart < before) preceding[word].push_back({runStart, before, i});
      }
    }
  }

  void indexQuotes() {
    if (quotesIndexed) return;
    quotesIndexed = true;
    for (std::int64_t i = 0; i < size(); ++i) {
      if (review_text::isDoubleQuote(text[i])) quotes.push_back(i);
      else if (text[i] == u'\n' || text[i] == u'\r') lineBreaks.push_back(i);
    }
  }

  // The last quote before `location` with no line break between it and the location.
  std::optional<std::int64_t> openingQuoteOnLine(std::int64_t location) {
    indexQuotes();
    // lower_bound gives the first quote at or after the location, so the one before it is the
    // nearest quote strictly earlier. Both lists are sorted because indexQuotes fills them from
    // left to right.
    const auto quote = std::lower_bound(quotes.begin(), quotes.end(), location);
    if (quote == quotes.begin()) return std::nullopt;
    const std::int64_t opening = *std::prev(quote);
    const auto lineBreak = std::lower_bound(lineBreaks.begin(), lineBreaks.end(), location);
    if (lineBreak != lineBreaks.begin() && *std::prev(lineBreak) > opening) return std::nullopt;
    return opening;
  }

  std::optional<std::int64_t> closingQuoteOnLine(std::int64_t location) {
    indexQuotes();
    const auto quote = std::lower_bound(quotes.begin(), quotes.end(), location);
    if (quote == quotes.end()) return std::nullopt;
    const auto lineBreak = std::lower_bound(lineBreaks.begin(), lineBreaks.end(), location);
    // A line break anywhere between the location and the quote, the location itself included,
    // means the quotation does not close on this line.
    if (lineBreak != lineBreaks.end() && *lineBreak < *quote) return std::nullopt;
    return *quote;
  }

  std::int64_t quotesBefore(std::int64_t location) {
    indexQuotes();
    return std::lower_bound(quotes.begin(), quotes.end(), location) - quotes.begin();
  }

  // The capitalised words after (or before) W, in the order the neighbour patterns find them.
  const std::vector<std::u16string>& neighbors(std::u16string_view word, bool wordComesFirst) {
    // The prefix keeps the two directions apart, because the same word can be asked about as the
    // first and as the second of a pair.
    std::u16string key(wordComesFirst ? u">" : u"<");
    key += word;
    if (const auto found = neighborNames.find(key); found != neighborNames.end()) return found->second;
    indexNeighbors();
    std::vector<std::u16string> names;
    std::int64_t consumed = 0;
    if (wordComesFirst) {
      if (const auto entries = following.find(word); entries != following.end()) {
        for (const FollowingEntry& entry : entries->second) {
          // Matches may not overlap, just as in a left-to-right pattern search. In "Anna Anna
          // Anna" with the word "Anna", the first match ends at 9, so the entry starting at 5 is
          // dropped and one name results.
          if (entry.wordStart < consumed) continue;
          names.push_back(asciiLowercased(text.substr(entry.nameStart, entry.nameEnd - entry.nameStart)));
          consumed = entry.nameEnd;
        }
      }
    } else if (const auto entries = preceding.find(word); entries != preceding.end()) {
      for (const PrecedingEntry& entry : entries->second) {
        // The name starts at the first capital of the run that no earlier match consumed, that
        // follows no ASCII letter and leaves at least two more name characters.
        for (std::int64_t p = std::max(entry.runStart, consumed); p + 3 <= entry.runEnd; ++p) {
          // In the run "de-Varne" the small "d" is passed over and the "V" after the hyphen starts
          // the name, giving "varne". A capital inside a word, as in "McVarne", starts none
          // because a letter precedes it.
          if (isASCIIUpper(text[p]) && (p == 0 || !isASCIILetter(text[p - 1]))) {
            names.push_back(asciiLowercased(text.substr(p, entry.runEnd - p)));
            consumed = entry.wordEnd;
            break;
          }
        }
      }
    }
    // References to elements of an unordered_map survive rehashing, so the returned list stays
    // valid when later calls add more words.
    return neighborNames.emplace(std::move(key), std::move(names)).first->second;
  }
};

NameDriftText::NameDriftText(std::u16string_view text) : text_(text) {}
// Defined here, where Index is complete, because a unique_ptr to an incomplete type cannot be
// destroyed.
NameDriftText::~NameDriftText() = default;

// Creates the Index on the first question, so an object that is never asked anything costs almost
// nothing.
NameDriftText::Index& NameDriftText::index() const {
  if (!index_) {
    index_ = std::make_unique<Index>();
    index_->text = text_;
  }
  return *index_;
}

// Counts how often the two words stand side by side with one space between them, ignoring case.
// Candidate spaces come from a direct scan or from the index, and accept checks the whole phrase
// at each one, so both routes give the same count. The occurrence the caller is looking at is
// included, which is why callers ask for at least 2.
std::int64_t NameDriftText::repeatedPhraseCount(std::u16string_view first, std::u16string_view second) const {
  if (first.empty() || second.empty()) return 0;
  Index& ix = index();
  std::u16string key = folded(first) + u" " + folded(second);
  if (const auto found = ix.phraseCounts.find(key); found != ix.phraseCounts.end()) return found->second;

  const auto firstSize = static_cast<std::int64_t>(first.size());
  const auto secondSize = static_cast<std::int64_t>(second.size());
  std::int64_t count = 0;
  std::int64_t consumed = 0;
  const auto accept = [&](std::int64_t space) {
    const std::int64_t start = space - firstSize;
    const std::int64_t end = space + 1 + secondSize;
    // Candidates must arrive in ascending order, since a phrase starting before the end of the
    // last counted one is refused. For "Ilse Varne" with the space at 4, the start is 0 and the
    // end 10. The bounds are checked before any unit is read.
    if (start < consumed || start < 0 || end > ix.size()) return;
    if (start > 0 && isASCIILetter(text_[start - 1])) return;
    // Only ASCII letters block a match, so "Ilse Varne's" counts for "Ilse Varne" and "Ilse
    // Varneson" does not.
    if (end < ix.size() && isASCIILetter(text_[end])) return;
    if (!foldedEqual(text_.substr(start, firstSize), first) ||
        !foldedEqual(text_.substr(space + 1, secondSize), second)) {
      return;
    }
    ++count;
    consumed = end;
  };
  // One plain ASCII word is enough to narrow the candidates; accept still compares the other word,
  // whatever its letters.
  if (isAllASCIILetters(first) || isAllASCIILetters(second)) {
    const bool byFirst = isAllASCIILetters(first);
    const std::u16string key = asciiLowercased(byFirst ? first : second);
    // The first few phrases scan the spaces directly; a text asked about more gets its index.
    constexpr int kPhrasesBeforeIndexing = 4;
    if (!ix.spacesIndexed && ix.phrasesScanned < kPhrasesBeforeIndexing) {
      // Only phrases not yet cached get here, so the fifth different phrase with an ASCII word
      // builds the index, and repeats of earlier ones do not bring that forward.
      ++ix.phrasesScanned;
      ix.forEachSpaceBeside(key, byFirst, accept);
    } else {
      ix.indexSpaces();
      const auto& spaces = byFirst ? ix.spacesByWordBefore : ix.spacesByWordAfter;
      if (const auto found = spaces.find(key); found != spaces.end()) {
        for (std::int64_t space : found->second) accept(space);
      }
    }
  } else {
    // Neither word is plain ASCII: the indexes cannot key the phrase, so every space is a candidate.
    for (std::int64_t p = 0; p < ix.size(); ++p) {
      if (text_[p] == u' ') accept(p);
    }
  }
  ix.phraseCounts.emplace(std::move(key), count);
  return count;
}

std::vector<std::u16string> NameDriftText::neighborNames(std::u16string_view companion,
                                                        bool companionComesFirst) const {
  // The index holds runs of ASCII letters only, so any other companion, an empty one included,
  // yields an empty list.
  if (!isAllASCIILetters(companion)) return {};
  return index().neighbors(companion, companionComesFirst);
}

bool NameDriftText::hasNearMissNeighborName(std::optional<std::u16string_view> before,
                                            std::optional<std::u16string_view> after,
                                            std::u16string_view form) const {
  // When both companions are given, only the one before the form is used.
  const std::optional<std::u16string_view> companion = before ? before : after;
  if (!companion) return false;
  const std::u16string lowerForm = review_text::lowercased(form);
  const auto isNearMiss = [&lowerForm](const std::u16string& neighbor) {
    // isNearMissSpelling also accepts equal spellings, so the form itself has to be ruled out
    // first; otherwise its own occurrence beside the companion would count as a near miss.
    return neighbor != lowerForm && isNearMissSpelling(lowerForm, neighbor);
  };
  if (isAllASCIILetters(*companion)) {
    Index& ix = index();
    std::u16string key(before ? u">" : u"<");
    key += *companion;
    // The companion holds only ASCII letters, so the zero unit marks clearly where it ends.
    // Without it, "ab" with "c" and "a" with "bc" would share a key.
    key += u'\0';
    key += lowerForm;
    if (const auto found = ix.nearMissNeighbors.find(key); found != ix.nearMissNeighbors.end()) {
      return found->second;
    }
    const std::vector<std::u16string>& names = ix.neighbors(*companion, before.has_value());
    const bool nearMiss = std::any_of(names.begin(), names.end(), isNearMiss);
    ix.nearMissNeighbors.emplace(std::move(key), nearMiss);
    return nearMiss;
  }
  // The index holds runs of ASCII letters only; another companion is searched for directly.
  const std::u16string word = platform::Regex::escapedPattern(*companion);
  const std::u16string pattern =
      before ? uR"((?<![A-Za-z]))" + word + uR"(\s+([A-Z][A-Za-z’'-]{2,})(?![A-Za-z]))"
             : uR"((?<![A-Za-z])([A-Z][A-Za-z’'-]{2,})\s+)" + word + uR"((?![A-Za-z]))";
  const std::optional<platform::Regex> regex = platform::Regex::tryCompile(pattern);
  if (!regex) return false;
  bool found = false;
  regex->forEachMatch(text_, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const Range16 name = match.group(1).value_or(Range16{});
    found = isNearMiss(asciiLowercased(text_.substr(name.location, name.length)));
    // Returning false ends the search at the first near miss.
    return !found;
  });
  return found;
}

// Tells whether the word belongs to a two-word name used at least twice, trying the word before it
// and then the word after it. A near miss beside the same companion cancels the result, so when a
// text has "Ilse Varne" twice and also a near-miss surname after "Ilse", the word is not taken as
// settled and can still be counted as a form.
bool NameDriftText::isRepeatedMultiWordName(Range16 range) const {
  // substr throws when its start lies past the end of the text, so the range is clamped before
  // use.
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  const std::u16string_view word = text_.substr(range.location, range.length);
  if (!startsWithUppercase(word) || isAllUppercase(word)) return false;
  if (const std::optional<std::u16string> previous = wordBeforeWhitespace(range.location, text_)) {
    if (isASCIIUpper(previous->front()) && !isHonorificTitle(*previous) &&
        repeatedPhraseCount(*previous, word) >= 2 &&
        !hasNearMissNeighborName(*previous, std::nullopt, word)) {
      return true;
    }
  }
  if (const std::optional<std::u16string> next = wordAfterWhitespace(range, text_)) {
    // A single capital letter after the word, such as an initial or "I", does not make a two-word
    // name.
    if (isASCIIUpper(next->front()) && next->size() > 1 && repeatedPhraseCount(word, *next) >= 2) {
      return !hasNearMissNeighborName(std::nullopt, *next, word);
    }
  }
  return false;
}

bool NameDriftText::isAllCapsSignageWord(Range16 range) const {
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  const std::u16string_view word = text_.substr(range.location, range.length);
  // The cheap tests on the word come first, so the sentence is looked up and searched only for
  // words in capitals.
  if (spellingLength(word) < 2 || !isAllUppercase(word)) return false;
  // isAllUppercase also accepts text without cased letters, such as "24", so a real letter is
  // required. U16_NEXT reads whole characters and moves i past both halves of a surrogate pair.
  bool hasLetter = false;
  for (int32_t i = 0; i < static_cast<int32_t>(word.size()) && !hasLetter;) {
    UChar32 scalar = 0;
    U16_NEXT(word.data(), i, static_cast<int32_t>(word.size()), scalar);
    hasLetter = review_text::isLetterScalar(static_cast<char32_t>(scalar));
  }
  if (!hasLetter) return false;
  SpanMemo& memo = index().signageSentence;
  const Range16 sentence = index().sentenceOf(range);
  if (memo.span != sentence) {
    memo.span = sentence;
    memo.value = kSignagePattern->hasMatch(
        review_text::lowercased(text_.substr(sentence.location, sentence.length)));
  }
  return memo.value;
}

bool NameDriftText::opensQuotedImperative(Range16 range) const {
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  if (range.location < 1) return false;
  Index& ix = index();
  // An odd number of quotes since the start of the text means that one is open here. In "\"Stop\"
  // he said", the location of "he" has two quotes before it and is refused.
  if (ix.quotesBefore(range.location) % 2 == 0) return false;
  const std::optional<std::int64_t> opening = ix.openingQuoteOnLine(range.location);
  if (!opening) return false;
  std::int64_t i = range.location;
  while (i > *opening + 1 && review_text::isBlank(text_[i - 1])) --i;
  // Only blanks may separate the word from the opening quote, so just the first word of a
  // quotation qualifies.
  if (i != *opening + 1) return false;

  std::u16string word = review_text::lowercased(text_.substr(range.location, range.length));
  // The word is looked up with a straight apostrophe, so "don’t" and "don't" are treated alike.
  std::replace(word.begin(), word.end(), u'\u2019', u'\'');
  // "Do" counts as a command here when "not" follows; without it, the word list decides.
  if (word == u"do") {
    const std::optional<std::u16string> next = nextASCIIWord(range.end(), text_);
    if (next && asciiLowercased(*next) == u"not") return true;
  }
  return quotedCommandWords().contains(word);
}

bool NameDriftText::isInsideQuotedSignText(Range16 range) const {
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  if (range.location <= 0) return false;
  Index& ix = index();
  const std::optional<std::int64_t> opening = ix.openingQuoteOnLine(range.location);
  if (!opening) return false;
  const std::optional<std::int64_t> closing = ix.closingQuoteOnLine(range.end());
  if (!closing) return false;

  auto leadIn = ix.signLeadIns.find(*opening);
  if (leadIn == ix.signLeadIns.end()) {
    // At most 180 units before the quote are examined, fewer near the start of the text.
    const std::int64_t leadStart = std::max<std::int64_t>(0, *opening - 180);
    const bool matches = isSignLeadIn(review_text::lowercased(text_.substr(leadStart, *opening - leadStart)));
    leadIn = ix.signLeadIns.emplace(*opening, matches).first;
  }
  if (!leadIn->second) return false;

  // The quotes themselves are left out: with quotes at 10 and 15, the four units from 11 are
  // taken. The closing quote was searched from the end of the range, so it lies after the opening
  // one and the length cannot be negative.
  const std::u16string_view quoted =
      review_text::trimmedBlanks(text_.substr(*opening + 1, *closing - *opening - 1));
  return quoted.empty() || isAllUppercase(quoted) || isTitleCasedPhrase(quoted);
}

bool NameDriftText::isBareNameListSentence(Range16 range) const {
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  SpanMemo& memo = index().nameListSentence;
  const Range16 sentenceRange = index().sentenceOf(range);
  if (memo.span == sentenceRange) return memo.value;
  memo.span = sentenceRange;
  // Stored before the checks, so that each early return below leaves the right answer in the memo
  // for the next word of the sentence.
  memo.value = false;

  const std::u16string_view sentence =
      review_text::trimmedBlanks(text_.substr(sentenceRange.location, sentenceRange.length));
  if (spellingLength(sentence) > 80) return false;
  std::vector<Range16> words;
  forEachNameWord(sentence, [&](const Range16 word) {
    words.push_back(word);
    return true;
  });
  // In "Mara, Ilse." the words lie at 0 and 6 and only a comma, a space and a full stop remain, so
  // it passes. "Mara and Ilse." fails on the small "a".
  if (words.size() < 2 || words.size() > 6) return false;
  std::int64_t covered = 0;
  for (const Range16 word : words) {
    if (!isASCIIUpper(sentence[word.location])) return false;
    for (std::int64_t i = covered; i < word.location; ++i) {
      const char16_t unit = sentence[i];
      if (unit != u',' && unit != u'.' && unit != u' ' && unit != u'\t') return false;
    }
    covered = word.end();
  }
  // The text after the last word is held to the same separators, so a sentence ending in "!" or
  // "?" is no bare list.
  for (auto i = static_cast<size_t>(covered); i < sentence.size(); ++i) {
    const char16_t unit = sentence[i];
    if (unit != u',' && unit != u'.' && unit != u' ' && unit != u'\t') return false;
  }
  memo.value = true;
  return true;
}

bool NameDriftText::isMetaTextLine(Range16 range) const {
  range = platform::clampRange(range, static_cast<std::int64_t>(text_.size()));
  SpanMemo& memo = index().metaLine;
  const Range16 line = index().lineOf(range);
  // The memo is compared with the line's span and not with the word's range, so all words of one
  // line share a single test.
  if (memo.span != line) {
    memo.span = line;
    memo.value = isNameDriftMetaText(review_text::lowercased(text_.substr(line.location, line.length)));
  }
  return memo.value;
}

std::optional<std::int64_t> NameDriftText::firstNameFormLocation(std::u16string_view spelling) const {
  Index& ix = index();
  if (!ix.formsIndexed) {
    ix.formsIndexed = true;
    forEachNameWord(text_, [&](const Range16 range) {
      const std::u16string_view word = text_.substr(range.location, range.length);
      // try_emplace leaves an existing entry alone, so the first location wins. With "Varne's" at
      // 3 and "Varne" at 20, "Varne" is found at 3, because the possessive is also filed without
      // its ending. Case matters in the lookup.
      ix.firstFormLocations.try_emplace(std::u16string(word), range.location);
      if (hasPossessiveEnding(word)) {
        ix.firstFormLocations.try_emplace(std::u16string(withoutPossessiveEnding(word)), range.location);
      }
      return true;
    });
  }
  const auto found = ix.firstFormLocations.find(spelling);
  if (found == ix.firstFormLocations.end()) return std::nullopt;
  return found->second;
}

// Counts possible names by their spelling without the possessive, so "Varne" and "Varne's" add up
// under "Varne". Returning true from the visitor means going on to the next word, whether or not
// this one was counted.
NameFormCounts NameDriftText::nameFormCounts(Range16 excludedRange, bool includesExcludedRange,
                                             bool requiresVerbContext) const {
  NameFormCounts counts;
  std::int64_t widestEnd = 0;
  forEachNameWord(text_, [&](const Range16 matched) {
    // Widening over apostrophes and further letters can take in later matches; skipping those
    // keeps one written word from being counted twice.
    if (matched.location < widestEnd) return true;
    const Range16 word = wordRangeWithApostrophes(matched, text_);
    widestEnd = std::max(widestEnd, word.end());
    if (!includesExcludedRange) {
      const std::optional<Range16> overlap = platform::intersection(word, excludedRange);
      // Ranges that only touch share no unit, so a neighbour of the excluded range is still
      // counted.
      if (overlap && overlap->length >= 1) return true;
    }
    const std::u16string_view form = withoutPossessiveEnding(text_.substr(word.location, word.length));
    if (form.empty() || !startsWithUppercase(form) || spellingLength(form) < 3) return true;

    std::u16string lower = review_text::lowercased(form);
    // Only this copy has straight apostrophes, for the contraction test; the word-list lookups
    // below use the form with its apostrophes as written.
    std::u16string straightLower = lower;
    std::replace(straightLower.begin(), straightLower.end(), u'\u2019', u'\'');
    if (const size_t apostrophe = straightLower.rfind(u'\''); apostrophe != std::u16string::npos &&
        contractionSuffixes().contains(std::u16string_view(straightLower).substr(apostrophe + 1))) {
      return true;
    }
    if (isAllUppercase(form)) return true;
    if (excludedNameKeys().contains(lower) || commonNonNameWords().contains(lower) ||
        functionWords().contains(lower)) {
      return true;
    }
    // These tests receive the widened range, possessive ending included, and not the shortened
    // form. They run after the word-list lookups, which need no context from the text.
    if (isPartOfFixedPhrase(word, text_) || opensQuotedImperative(word) || isAllCapsSignageWord(word) ||
        isInsideQuotedSignText(word) || isBareNameListSentence(word) || isRepeatedMultiWordName(word)) {
      return true;
    }
    if (isMetaTextLine(word)) return true;
    if (requiresVerbContext && !isBesideActionOrSpeechVerb(word, text_)) return true;
    // The key keeps the capitals as written, so forms that differ only in case are counted apart.
    ++counts[std::u16string(form)];
    return true;
  });
  return counts;
}

}  // namespace wrenloft
