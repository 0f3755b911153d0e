/*
 * Finds verbs and phrases that lack "to" before the next verb and offers a card that replaces the
 * whole match with its corrected form. Each rule in one table couples a pattern with a recipe of
 * pieces, from which fixFor assembles the replacement using the words as typed. The first word of
 * the pattern doubles as the key into the target's word index, so matching starts only where that
 * word stands. Cards gather in rule order; after the last rule, those in capitals on signs or
 * labels are removed and the rest are sorted.
 */
#include "review/rules/words/missing_to_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_frame.h"
#include "review/rules/words/word_rule_cards.h"
#include "review/rules/words/word_rule_guards.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;

// Runs on the text right after a match, so ^ ties the comma to that match; only blanks may come
// between.
const platform::BuiltinRegex kAboutSeriesFollowUp{u"(?i)^\\s*,\\s*about\\s+\\w+"};

// One piece of a fix: a word of the match as typed, a capture group as typed, or the restored
// "to". Pieces are joined by single blanks; a group that took no part adds nothing.
struct Piece {
  // typedWord counts words from 0, group uses the regex numbering from 1, and restoredTo ignores
  // the index.
  enum Kind { typedWord, group, restoredTo } kind;
  int index = 0;
};
constexpr Piece word(int index) { return {Piece::typedWord, index}; }
constexpr Piece group(int index) { return {Piece::group, index}; }
constexpr Piece kTo{Piece::restoredTo, 0};

// The recipe has to reproduce the whole match, as the card replaces all of it: a word or group
// left out of `fix` would vanish from the text. "forced publicly explain" is rebuilt as "forced",
// "to", "publicly", "explain"; without the adverb, group 1 adds nothing and the result is "forced
// to explain".
struct MissingToRule {
  platform::BuiltinRegex pattern;
  std::u16string_view explanation;
  std::vector<Piece> fix;
  // The highest group number that `fix` uses; matches that report fewer groups are skipped.
  int groupsRead;
  bool aboutGuard = false;
};

// The sixteen rules in order. The fixed words of each fix are the match's own words, so a
// capital the writer typed (a sentence start, a word in capitals) stays as typed.
const MissingToRule kRules[] = {
    {platform::BuiltinRegex{
         u"(?i)\\btrying\\s+(unlock|get|save|wipe|explain|pry|find|survive|carry|bring|open|close|"
         u"make|reach|grab|hold|keep|drag|climb|look|escape|leave|fix|move|pull|push|fold|kick|stop|"
         u"photograph|put|figure)\\b"},
     u"This looks like a missing helper word after trying.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\btrying\\s+not\\s+(drop|fall|laugh|cry|panic|look|move|wake|spill|lose|touch|"
         u"scream|break)\\b"},
     u"This looks like a missing helper word after trying not.", {word(0), word(1), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\bmanaged\\s+(hit|reach|grab|drop|open|close|miss|break|spill|dump|catch|keep|make|"
         u"find)\\b"},
     u"This looks like a missing helper word after managed.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\btry\\s+(explain|unlock|get|save|wipe|pry|find|survive|carry|bring|open|close|make|"
         u"reach|grab|hold|keep|drag|climb|look|escape|leave|fix|move|pull|push|fold|kick|stop|"
         u"photograph|put|figure|press)\\b"},
     u"This looks like a missing helper word after try.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{u"(?i)\\btried\\s+(call|explain|leave|open|press|send|upload)\\b"},
     u"This looks like a missing helper word after tried.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\bstarted\\s+(answer|ask|blast|blink|breathe|climb|close|copy|cry|drag|enter|"
         u"explain|fall|fold|grab|hum|laugh|leave|look|move|open|panic|pull|push|reach|run|scan|"
         u"scream|shake|speak|stand|touch|turn|walk)\\b"},
     u"This looks like a missing helper word after started.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\bgoing\\s+(call|ask|check|close|explain|leave|look|measure|open|send|start|try|use|"
         u"walk)\\b"},
     u"This looks like a missing helper word after going.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{u"(?i)\\battempt\\s+(measure|open|prove|read|reset|show|start|use)\\b"},
     u"This looks like a missing helper word after attempt.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\babout\\s+(argue|answer|ask|check|delete|open|press|touch|move|leave|run|cry|laugh|"
         u"scream|speak|fall|throw|drop|stand|sit|turn|look|reach|grab|die|panic|collapse|send)\\b"},
     u"This looks like a missing helper word after about.", {word(0), kTo, group(1)}, 1, true},
    {platform::BuiltinRegex{
         u"(?i)\\bunable\\s+(speak|move|breathe|answer|stand|walk|look|respond|continue|escape|"
         u"sleep|focus|think)\\b"},
     u"This looks like a missing helper word after unable.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\bforced\\s+(?:(publicly)\\s+)?(disarm|explain|carry|answer|move|watch|listen|stand|"
         u"sit|leave|wait|speak|talk)\\b"},
     u"This looks like a missing helper word after forced.", {word(0), kTo, group(1), group(2)}, 2},
    {platform::BuiltinRegex{
         u"(?i)\\bloud\\s+enough\\s+(make|hurt|wake|rattle|shake|drown|annoy|scare|startle)\\b"},
     u"This looks like a missing helper word after enough.", {word(0), word(1), kTo, group(1)}, 1},
    {platform::BuiltinRegex{u"(?i)\\benough\\s+(stop)\\b"},
     u"This looks like a missing helper word after enough.", {word(0), kTo, group(1)}, 1},
    {platform::BuiltinRegex{u"(?i)\\bwanting\\s+physically\\s+(leave)\\b"},
     u"This looks like a missing helper word after wanting.", {word(0), kTo, word(1), group(1)}, 1},
    {platform::BuiltinRegex{
         u"(?i)\\bexpected\\s+((?:the|his|her|their|my|your|our)\\s+(?!to\\b)[a-z]+"
         u"(?:\\s+(?!to\\b|physically\\b|directly\\b)[a-z]+){0,3}?)\\s+(?:(physically|directly)\\s+)?"
         u"(collapse|evaporate|explode|fall|move|open|close|break|vanish|disappear)\\b"},
     u"This looks like a missing helper word after expected.",
     {word(0), group(1), kTo, group(2), group(3)}, 3},
    {platform::BuiltinRegex{
         u"(?i)\\bcausing\\s+((?:his|her|their|my|your|our|the)\\s+(?!to\\b)[a-z]+"
         u"(?:\\s+(?!to\\b)[a-z]+){0,3})\\s+(collapse)\\b"},
     u"This looks like a missing helper word after causing.", {word(0), group(1), kTo, group(2)}, 2},
};

// The word every match of a rule begins with: each pattern opens with "(?i)\\b" and the word,
// which runs to the next backslash.
std::u16string_view leadWordOf(const platform::BuiltinRegex& pattern) {
  // Relies on the shape of the patterns: the fixed opening is cut off by length, unchecked, and
  // the word ends before the next backslash, as in "trying" or "loud". A pattern that opened with
  // a group of alternatives would yield a string that is no word, and the index look-up needs a
  // real one.
  constexpr std::u16string_view kOpening = u"(?i)\\b";
  const std::u16string_view rest = pattern.pattern().substr(kOpening.size());
  return rest.substr(0, rest.find(u'\\'));
}

constexpr WordRuleCards::WordRuleText kTitle{u"Add missing \u201Cto\u201D", u""};

// The `index`th blank-separated word of the match as typed.
std::u16string_view typedWordAt(std::u16string_view text, Range16 range, int index) {
  // Each round skips blanks and then takes one word, all within the match. In "wanting physically
  // leave" index 1 gives "physically"; an index past the last word gives an empty view, which
  // fixFor drops.
  std::int64_t position = range.location;
  for (int i = 0; position < range.end(); ++i) {
    while (position < range.end() && review_text::isBlank(text[position])) ++position;
    const std::int64_t start = position;
    while (position < range.end() && !review_text::isBlank(text[position])) ++position;
    if (position == start) break;
    if (i == index) return text.substr(start, position - start);
  }
  return {};
}

// "wanting physically leave" runs through word 0, "to", word 1 and group 1 to give "wanting to
// physically leave". Because the pieces are joined afresh, wider gaps between them shrink to one
// blank, while gaps inside a group stay as typed.
std::u16string fixFor(const MissingToRule& rule, const RegexMatch& match, std::u16string_view text) {
  const Range16 whole = match.range();
  // The whole match decides, not its first letter: "TRYING GET" takes "TO", but "Trying get"
  // becomes "Trying to get".
  const bool inCapitals = isAllCapsWord(text.substr(whole.location, whole.length));
  std::u16string fix;
  // Empty pieces return before the blank is added, so a missing group leaves no double gap.
  auto add = [&fix](std::u16string_view piece) {
    if (piece.empty()) return;
    if (!fix.empty()) fix += u' ';
    fix += piece;
  };
  for (const Piece& piece : rule.fix) {
    switch (piece.kind) {
      case Piece::typedWord:
        add(typedWordAt(text, whole, piece.index));
        break;
      case Piece::group:
        if (const std::optional<Range16> range = match.group(piece.index)) {
          add(text.substr(range->location, range->length));
        }
        break;
      case Piece::restoredTo:
        add(inCapitals ? u"TO" : u"to");
        break;
    }
  }
  return fix;
}

}  // namespace

// The location is clamped first because the sentence look-up, the substr and the end offset all
// build on it; substr would throw for a start past the text's end.
bool isSentenceOpeningAboutSeries(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const auto textLength = static_cast<std::int64_t>(text.size());
  location = std::clamp<std::int64_t>(location, 0, textLength);
  const std::int64_t start = sentenceStartForWordRules(location, text);
  if (start < location && !review_text::trimmedBlanks(text.substr(start, location - start)).empty()) {
    return false;
  }
  // In "about ask, about answer" the match is {0, 9}, so the follow-up pattern sees ", about
  // answer" and succeeds. It gets at most 80 units, so a next phrase that lies further off is not
  // recognised.
  const std::int64_t end = std::clamp<std::int64_t>(location + length, 0, textLength);
  return kAboutSeriesFollowUp->hasMatch(text.substr(end, std::min<std::int64_t>(textLength - end, 80)));
}

std::vector<WritingReviewSuggestion> missingToSuggestions(std::u16string_view text, std::int64_t base) {
  return missingToSuggestions(WordRuleMatching::WordTarget(text, base));
}

std::vector<WritingReviewSuggestion> missingToSuggestions(const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const WordRuleMatching::LeadWords& index = words.leads();
  const std::u16string_view text = words.text();
  const std::int64_t base = words.base();
  std::vector<WritingReviewSuggestion> cards;
  for (const MissingToRule& rule : kRules) {
    const std::vector<std::int64_t> leads = index.starts({leadWordOf(rule.pattern)});
    for (const RegexMatch& match : WordRuleMatching::matchesAt(*rule.pattern, index, leads)) {
      // Slot 0 holds the whole match, hence the extra one: a fix that reads group 3 needs four
      // slots.
      if (match.groups.size() < static_cast<std::size_t>(rule.groupsRead) + 1) continue;
      const Range16 whole = match.range();
      // A match that starts with a capital is dropped whether or not a series follows; the series
      // test is there for openings typed in lower case.
      if (rule.aboutGuard &&
          (startsWithUppercaseLetter(text.substr(whole.location, whole.length)) ||
           isSentenceOpeningAboutSeries(whole.location, whole.length, text))) {
        continue;
      }
      const WordRuleCards::WordRuleText ruleText{kTitle.title, rule.explanation};
      WordRuleCards::append(cards, target, ruleText, whole, fixFor(rule, match, text));
    }
  }
  // Capitals are left alone only where a sign or label carries them.
  std::erase_if(cards, [&](const WritingReviewSuggestion& card) {
    // Card ranges are in document units while `text` starts at 0, so the base comes off before the
    // look-up: with a base of 100, a card at 112 is checked at 12.
    return isAllCapsWord(card.originalText) &&
           isInSignOrLabelText(card.targetRange.location - base, card.targetRange.length, text);
  });
  // Needed because the loop goes rule by rule: a "trying" hit late in the text is added before an
  // "unable" hit that stands earlier.
  sortSuggestionsByLocation(cards);
  return cards;
}

}  // namespace wrenloft::ProofreadEngine
