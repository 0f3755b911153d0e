/*
 * Splits an overloaded sentence at joining words such as "and", "but" and "while" and offers up to
 * three rewrites. boundaries matches the rule table against the text and keeps the matches that
 * touch no simile and leave acceptable pieces; splitTexts applies the best one by score and
 * searches the changed text again before the next. A Boundary's offsets hold only for the string
 * it was found in, hence the new search. tidiedSplit evens out the white space at the end.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "review/rules/splits/clunker_untangle_engine.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft::ClunkerUntangleEngine {
namespace {

using platform::Range16;


// Group 1 is only the first letter of the next word, so the match stops inside that word and the
// rest stays in the text: " and now he waits" matches up to the "h" and becomes ". Now he waits".
const platform::BuiltinRegex kAndNow{uR"re((?i)\s+and\s+now\s+([a-z]))re"};
const platform::BuiltinRegex kButEveryTime{uR"re((?i)\s+but\s+every\s+time\s+([A-Za-z]))re"};
// The match takes in the white space after the subject, so the rule's suffix must put one blank
// back. " and she ran" becomes ". She ran": the joining word goes and the subject opens the new
// sentence.
const platform::BuiltinRegex kAndSubject{
    uR"re((?i)\s+and\s+(Ben|Brian|Caleb|Calvin|Claire|Dean|Erin|Felix|Jonah|June|Lina|Lora|Mara|Marcus|Margo|Miles|Nina|Nora|Owen|Priya|Sam|he|she|they|her\s+parents|his\s+parents|her\s+father|his\s+father|the\s+(?:basement\s+door|chair|closet|flowchart|fridge|hallway(?:\s+outside)?|light|lights|moon|rain|radio|reflection|sink|smell|vending\s+machine|wallpaper|maid|television))\s+)re"};
// Some subjects, such as "the moon", are in the pattern above as well. Both matches can then be
// kept with the same range, and the higher score (86 against 84) decides.
const platform::BuiltinRegex kAndEveryone{
    uR"re((?i)\s+and\s+(somebody|nobody|everyone|everything|every\s+light|the\s+sink|the\s+lights|the\s+moon|the\s+hallway(?:\s+outside)?)\s+)re"};
const platform::BuiltinRegex kAndThen{uR"re((?i)\s+and\s+then\s+(everything|nobody|everyone|the\s+\w+)\s+)re"};
const platform::BuiltinRegex kWhileSubject{
    uR"re((?i)\s+while\s+(Ben|Brian|Caleb|Calvin|Claire|Dean|Erin|Felix|Jonah|June|Lina|Lora|Mara|Marcus|Margo|Miles|Nina|Nora|Owen|Priya|Sam|he|she|they|her\s+parents|his\s+parents|the\s+(?:basement\s+door|chair|closet|flowchart|fridge|hallway(?:\s+outside)?|light|moon|rain|radio|reflection|sink|smell|vending\s+machine|wallpaper|maid))\s+)re"};
const platform::BuiltinRegex kButSubject{uR"re((?i)\s+but\s+(Claire|Brian|he|she|they|her\s+parents|his\s+parents)\s+)re"};

// How a rule rewrites its captured word or phrase.
enum class GroupForm { lowered, uppered, capitalized };

struct BoundaryRule {
  const platform::BuiltinRegex& pattern;
  std::u16string_view prefix;  // before the group
  GroupForm form;
  std::u16string_view suffix;  // after the group
  // The highest score is split first; equal scores go to the earlier place in the text.
  std::int64_t score;
  // Whether the light variant may use the rule; clear and breathier may use every rule.
  bool allowsLight;
  // Lower-case ASCII words every match holds (the pattern's own literals), the first right after
  // the opening white space.
  std::array<std::u16string_view, 3> requiredWords;
};

// Each prefix holds one full stop and the captures hold no mark, which lets the validator judge a
// split by its two halves. The required words must change with their pattern: a listed word that a
// match need not hold would make boundaries skip texts the rule could split.
const std::array<BoundaryRule, 7> kBoundaryRules{{
    {kAndNow, u". Now ", GroupForm::lowered, u"", 70, true, {u"and", u"now"}},
    {kButEveryTime, u". Every time ", GroupForm::uppered, u"", 92, true, {u"but", u"every", u"time"}},
    {kAndSubject, u". ", GroupForm::capitalized, u" ", 86, false, {u"and"}},
    {kAndEveryone, u". ", GroupForm::capitalized, u" ", 84, false, {u"and"}},
    {kAndThen, u". Then ", GroupForm::lowered, u" ", 70, false, {u"and", u"then"}},
    {kWhileSubject, u". ", GroupForm::capitalized, u" ", 82, false, {u"while"}},
    {kButSubject, u". ", GroupForm::capitalized, u" ", 80, true, {u"but"}},
}};

// Lower case, because they are looked for in the lowered text. Each starts with " like", on which
// the early test in boundaries relies.
constexpr std::array<std::u16string_view, 3> kSimiles{u" like cursed treasure", u" like the face of god",
                                                     u" like somebody trying to defuse a bomb"};
// Units looked at on each side of a range: a match from 100 to 109 is checked over 65 to 144.
constexpr std::int64_t kSimileReach = 35;

// A piece that opens with one of these is refused as a fragment, however long it is.
const ReviewWordSet& clauseOpeningWords() {
  static const ReviewWordSet words{u"because", u"while", u"and", u"but", u"that", u"which", u"who"};
  return words;
}

using review_text::isSentenceMark;

std::u16string replacementFor(const BoundaryRule& rule, std::u16string_view captured) {
  std::u16string out(rule.prefix);
  switch (rule.form) {
    case GroupForm::lowered: out += platform::lowercased(captured); break;
    case GroupForm::uppered: out += platform::uppercased(captured); break;
    case GroupForm::capitalized: out += splits_text::capitalized(captured); break;
  }
  out += rule.suffix;
  return out;
}

// The simile test over an ASCII-lowered copy of the text (same offsets as the text).
bool touchesSimileLowered(Range16 range, std::u16string_view lowered) {
  const auto size = static_cast<std::int64_t>(lowered.size());
  const std::int64_t location = std::clamp<std::int64_t>(range.location, 0, size);
  const std::int64_t end = std::clamp<std::int64_t>(range.end(), location, size);
  const std::u16string_view before = lowered.substr(0, static_cast<std::size_t>(location));
  // A cut here would part "like" from the words it compares with.
  if (before.ends_with(u" like") || before.ends_with(u" like ")) return true;
  if (lowered.substr(static_cast<std::size_t>(location)).starts_with(u" like ")) return true;
  const std::int64_t windowStart = std::max<std::int64_t>(0, location - kSimileReach);
  const std::int64_t windowEnd = std::min(size, end + kSimileReach);
  const std::u16string_view window =
      lowered.substr(static_cast<std::size_t>(windowStart), static_cast<std::size_t>(windowEnd - windowStart));
  return std::any_of(kSimiles.begin(), kSimiles.end(),
                     [&](std::u16string_view simile) { return splits_text::containsPlain(window, simile); });
}

bool isTokenStart(char16_t unit) { return isASCIILetter(unit) || isASCIIDigit(unit); }
// An apostrophe continues a token but cannot start one, and a hyphen does neither: "don't" is one
// token, "well-known" two.
bool isTokenPart(char16_t unit) { return isTokenStart(unit) || unit == u'\'' || unit == u'\u2019'; }


// The pieces of the text as ranges between sentence marks (marks excluded), blank ones included.
std::vector<Range16> pieceRanges(std::u16string_view text, std::vector<std::int64_t>& marks) {
  // There is always one piece more than there are marks, and piece i ends at mark i, the last at
  // the end of the text. "A. B" gives mark 1 and the pieces {0, 1} and {2, 2}.
  marks.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isSentenceMark(text[i])) marks.push_back(static_cast<std::int64_t>(i));
  }
  std::vector<Range16> pieces;
  std::int64_t start = 0;
  for (const std::int64_t mark : marks) {
    pieces.push_back({start, mark - start});
    start = mark + 1;
  }
  pieces.push_back({start, static_cast<std::int64_t>(text.size()) - start});
  return pieces;
}

// Decides which boundaries keep every sentence of their split text acceptable. Only the piece the
// boundary falls in changes, so the other pieces are judged once for all boundaries.
class SplitValidator {
 public:
  explicit SplitValidator(std::u16string_view text) : text_(text) {
    pieces_ = pieceRanges(text, marks_);
    const std::size_t count = pieces_.size();
    // With pieces valid, invalid, valid, allBefore_ begins true, true, false and allFrom_ begins
    // false, false, true. Only a boundary in piece 1 can then pass, since it asks for
    // allBefore_[1] and allFrom_[2].
    allBefore_.assign(count + 1, true);
    allFrom_.assign(count + 2, true);
    std::vector<bool> valid(count);
    for (std::size_t i = 0; i < count; ++i) valid[i] = isAcceptablePiece(splits_text::slice(text, pieces_[i]), {});
    for (std::size_t i = 0; i < count; ++i) allBefore_[i + 1] = allBefore_[i] && valid[i];
    for (std::size_t i = count; i-- > 0;) allFrom_[i] = allFrom_[i + 1] && valid[i];
  }

  // Judges the two halves without building the new text. In "The rain hit the old roof and she ran
  // down the hall." the match from 25 to 34 leaves "The rain hit the old roof" and " She ran down
  // the hall", six and five tokens, so it passes.
  bool keepsPiecesAcceptable(Range16 range, std::u16string_view replacement) const {
    const auto firstMark = std::find_if(replacement.begin(), replacement.end(), isSentenceMark);
    const auto markAfter = std::lower_bound(marks_.begin(), marks_.end(), range.location);
    const bool markInsideRange = markAfter != marks_.end() && *markAfter < range.end();
    const bool oneMark = firstMark != replacement.end() &&
                         std::find_if(firstMark + 1, replacement.end(), isSentenceMark) == replacement.end();
    // The shortcut holds only when one piece becomes two. A range that takes in a mark joins
    // pieces, and a replacement with no mark or several gives another number of them, so the text
    // is then built and judged afresh.
    if (markInsideRange || !oneMark) return keepsPiecesAcceptableSlowly(range, replacement);

    // The number of marks before the range is also the index of the piece it falls in.
    const auto piece = static_cast<std::size_t>(markAfter - marks_.begin());
    const std::int64_t pieceStart = pieces_[piece].location;
    const std::int64_t pieceEnd = pieces_[piece].end();
    const auto markOffset = static_cast<std::size_t>(firstMark - replacement.begin());
    return allBefore_[piece] && allFrom_[piece + 1] &&
           isAcceptablePiece(splits_text::slice(text_, {pieceStart, range.location - pieceStart}),
                             replacement.substr(0, markOffset)) &&
           isAcceptablePiece(replacement.substr(markOffset + 1),
                             splits_text::slice(text_, {range.end(), pieceEnd - range.end()}));
  }

 private:
  bool keepsPiecesAcceptableSlowly(Range16 range, std::u16string_view replacement) const {
    std::u16string tested(text_.substr(0, static_cast<std::size_t>(range.location)));
    tested += replacement;
    tested += text_.substr(static_cast<std::size_t>(range.end()));
    const std::vector<std::u16string> pieces = sentencePieces(tested);
    // all_of accepts an empty list, so a result without any piece has to be refused separately.
    return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](const std::u16string& piece) {
      return isAcceptablePiece(piece, {});
    });
  }

  std::u16string_view text_;
  std::vector<std::int64_t> marks_;
  std::vector<Range16> pieces_;
  std::vector<bool> allBefore_;  // [i]: pieces 0..i-1 acceptable
  std::vector<bool> allFrom_;    // [i]: pieces i..end acceptable
};

// Relies on the variants being numbered from 0 as light, clear, breathier: they allow 1, 2 and 3
// splits, and the same numbers index the results of splitTexts.
std::int64_t maximumSplits(Variant variant) { return static_cast<std::int64_t>(variant) + 1; }

}  // namespace

// Reads the two views as one text, so that a word cut at their join counts once, as when " Now h"
// meets "e waits". Four tokens are needed: "She ran home" fails, "She ran home quickly" passes,
// and "Because he was late" fails on its first word.
bool isAcceptablePiece(std::u16string_view first, std::u16string_view second) {
  const std::size_t size = first.size() + second.size();
  const auto at = [&](std::size_t i) { return i < first.size() ? first[i] : second[i - first.size()]; };
  std::size_t i = 0;
  while (i < size && review_text::isBlank(at(i))) ++i;
  // Blank pieces pass, since the stretch after a text's final mark may be empty and must not block
  // a split.
  if (i == size) return true;
  int tokens = 0;
  std::u16string opening;
  while (i < size && tokens < 4) {
    if (!isTokenStart(at(i))) {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    while (i < size && isTokenPart(at(i))) ++i;
    if (tokens++ == 0) {
      for (std::size_t j = start; j < i; ++j) opening.push_back(isASCIIUpper(at(j)) ? static_cast<char16_t>(at(j) + 32) : at(j));
    }
  }
  return tokens >= 4 && !clauseOpeningWords().contains(opening);
}

// Works on the whole text, so line breaks between untouched sentences become blanks too. "He ran .
// She hid" gives "He ran. She hid"; a blank before "!" or "?" stays.
std::u16string tidiedSplit(std::u16string_view text) {
  // By hand, as "\s+" -> " ", then " ." -> "." and " ," -> ",", then trimmed: once the runs are
  // single blanks, a blank right before "." or "," is the only one those drop.
  const std::u16string collapsed = splits_text::collapsedBlanks(text);
  std::u16string out;
  out.reserve(collapsed.size());
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    const bool beforeMark = i + 1 < collapsed.size() && (collapsed[i + 1] == u'.' || collapsed[i + 1] == u',');
    if (collapsed[i] != u' ' || !beforeMark) out.push_back(collapsed[i]);
  }
  return out;
}

std::u16string_view variantName(Variant variant) {
  switch (variant) {
    case Variant::light: return u"light";
    case Variant::clear: return u"clear";
    case Variant::breathier: return u"breathier";
  }
  return u"";
}

std::vector<std::u16string> sentencePieces(std::u16string_view text) {
  std::vector<std::int64_t> marks;
  std::vector<std::u16string> out;
  for (const Range16 range : pieceRanges(text, marks)) {
    const std::u16string_view piece = review_text::trimmedBlanks(splits_text::slice(text, range));
    if (!piece.empty()) out.emplace_back(piece);
  }
  return out;
}

std::vector<std::u16string> wordTokens(std::u16string_view text) {
  // The pattern's matches found by a plain scan: a token runs from a letter or digit through the
  // letters, digits and apostrophes after it.
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < text.size();) {
    if (!isTokenStart(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    while (i < text.size() && isTokenPart(text[i])) ++i;
    out.push_back(asciiLowercased(text.substr(start, i - start)));
  }
  return out;
}

bool touchesSimile(Range16 range, std::u16string_view text) {
  return touchesSimileLowered(range, asciiLowercased(text));
}

std::vector<Boundary> boundaries(std::u16string_view text) { return boundaries(text, true); }

// The result is ordered by rule and then by place, and matches of different rules may overlap.
// With the flag false, each pattern runs over the entire text and no simile test is skipped.
std::vector<Boundary> boundaries(std::u16string_view text, bool searchesNearTheirWords) {
  const std::u16string lowered = asciiLowercased(text);
  const SplitValidator validator(text);
  // The lowered copy changes ASCII letters only. Where another character could match one without
  // regard to case, a word missing from the copy would prove nothing, so the patterns run over the
  // whole text.
  const bool wordsShowInLowered = searchesNearTheirWords && splits_text::foldsAsciiLettersOnlyFromAscii(text);
  // Every simile test looks for " like": without it no boundary touches a simile.
  const bool mayTouchSimile = !searchesNearTheirWords || splits_text::containsPlain(lowered, u" like");
  std::vector<Boundary> kept;
  const auto keep = [&](const BoundaryRule& rule, const platform::RegexMatch& match) {
    Boundary boundary{match.range(), replacementFor(rule, splits_text::group(text, match, 1)), rule.score,
                      rule.allowsLight};
    if (!(mayTouchSimile && touchesSimileLowered(boundary.range, lowered)) &&
        validator.keepsPiecesAcceptable(boundary.range, boundary.replacement)) {
      kept.push_back(std::move(boundary));
    }
  };
  for (const BoundaryRule& rule : kBoundaryRules) {
    const platform::Regex& pattern = makeModelsRegularExpression(rule.pattern);
    if (!wordsShowInLowered) {
      pattern.forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
        keep(rule, match);
        return true;
      });
      continue;
    }
    // These are plain substrings, so "hand" lets "and" through, but a missing word rules the match
    // out.
    if (std::any_of(rule.requiredWords.begin(), rule.requiredWords.end(), [&](std::u16string_view word) {
          return !word.empty() && !splits_text::containsPlain(lowered, word);
        })) {
      continue;
    }
    // Every rule reads "\s+word\s+...": a match starts in the white-space run before an occurrence
    // of its first word that a blank follows, so those runs hold every location it can start at.
    const std::u16string_view word = rule.requiredWords.front();
    std::vector<std::int64_t> starts;
    // Starts at 1, because a match needs white space before the word and lowered[at - 1] is read
    // below.
    for (std::size_t at = lowered.find(word, 1); at != std::u16string::npos; at = lowered.find(word, at + 1)) {
      const std::size_t after = at + word.size();
      if (!review_text::isBlank(lowered[at - 1]) || after >= lowered.size() || !review_text::isBlank(lowered[after])) {
        continue;
      }
      std::size_t runStart = at - 1;
      while (runStart > 0 && review_text::isBlank(lowered[runStart - 1])) --runStart;
      if (!starts.empty() && static_cast<std::size_t>(starts.back()) >= runStart) continue;
      // Each blank of the run is a possible start: in "roof  and she" both 4 and 5 are listed.
      for (std::size_t i = runStart; i < at; ++i) starts.push_back(static_cast<std::int64_t>(i));
    }
    if (starts.empty()) continue;
    for (const platform::RegexMatch& match : pattern.matchesStartingAt(text, starts)) keep(rule, match);
  }
  return kept;
}

std::optional<std::u16string> splitText(Variant variant, std::u16string_view text) {
  // Works out all three variants to return one, so a caller that needs several should call
  // splitTexts once.
  return splitTexts(text)[static_cast<std::size_t>(variant)];
}

std::array<std::optional<std::u16string>, 3> splitTexts(std::u16string_view text) {
  const auto best = [](const std::vector<Boundary>& found, bool lightOnly) -> const Boundary* {
    const Boundary* chosen = nullptr;
    for (const Boundary& boundary : found) {
      if (lightOnly && !boundary.allowsLight) continue;
      if (chosen == nullptr || boundary.score > chosen->score ||
          (boundary.score == chosen->score && boundary.range.location < chosen->range.location)) {
        chosen = &boundary;
      }
    }
    return chosen;
  };
  // Tidies a copy, so the loop below goes on with the untidied text and its offsets.
  const auto finished = [&](const std::u16string& current, std::int64_t applied) -> std::optional<std::u16string> {
    if (applied == 0) return std::nullopt;
    std::u16string result = tidiedSplit(current);
    if (result == text) return std::nullopt;
    return result;
  };
  const auto applying = [](std::u16string current, const Boundary& boundary) {
    current.replace(static_cast<std::size_t>(boundary.range.location), static_cast<std::size_t>(boundary.range.length),
                    boundary.replacement);
    return current;
  };

  std::array<std::optional<std::u16string>, 3> results;
  const std::vector<Boundary> first = boundaries(text);
  // Light can differ from the first step of the others: with " and she " at 86 and " but he " at
  // 80 it takes the second, as the first does not allow light.
  if (const Boundary* light = best(first, true)) {
    results[static_cast<std::size_t>(Variant::light)] = finished(applying(std::u16string(text), *light), 1);
  }
  // Clear and breathier take the same best boundaries in the same order; breathier goes one
  // split further, so the two share every step up to the second split.
  std::u16string current(text);
  std::int64_t applied = 0;
  std::vector<Boundary> found = first;
  // Set after each split and cleared by a new search, so no search follows the last split.
  bool stale = false;
  bool exhausted = false;
  for (const Variant variant : {Variant::clear, Variant::breathier}) {
    while (!exhausted && applied < maximumSplits(variant)) {
      if (stale) found = boundaries(current);
      stale = false;
      const Boundary* chosen = best(found, false);
      if (chosen == nullptr) {
        // Ends the loop for breathier too, as the text will not change any more.
        exhausted = true;
        break;
      }
      current = applying(std::move(current), *chosen);
      stale = true;
      ++applied;
    }
    // With fewer boundaries than splits allowed, a variant gives what was reached, so clear and
    // breathier can hold the same text.
    results[static_cast<std::size_t>(variant)] = finished(current, applied);
  }
  return results;
}

}  // namespace wrenloft::ClunkerUntangleEngine
