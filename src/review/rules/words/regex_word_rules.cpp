/*
 * Finds word-level slips with a table of regular expressions and turns the surviving hits into
 * cards. For a rule, the lead function picks the offsets where a match can begin, the pattern is
 * matched at those offsets, the fix function maps a match to a flagged range and its replacement,
 * and the guard bits can still veto the hit before it is appended. Patterns are built at program
 * start; the phrase table and the rule table are function-local statics, filled once and then read
 * without change. Ranges stay local to the text until the card is built.
 */
#include "review/rules/words/regex_word_rules.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"
#include "review/rules/text/rule_frame.h"
#include "review/rules/words/word_rule_cards.h"
#include "review/rules/words/word_rule_guards.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::WordCleanupRules {
namespace {

using platform::Range16;
using platform::RegexMatch;
using WordRuleCards::WordRuleText;
using WordRuleMatching::LeadWords;

// --- Patterns, one per rule, in rule order -------------------------------------------------

const platform::BuiltinRegex kYourVerb{
    u"(?i)\\byour\\s+(not|holding|wearing|standing|sitting|looking|doing|going|trying|bleeding|"
    u"leaking|carrying|dramatic|serious|right|wrong)\\b"};
// The gap may be any run of white space, line breaks included, so compoundNumberFix has to turn
// away a pair split over two lines.
const platform::BuiltinRegex kCompoundNumber{
    u"(?i)\\b(twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety)\\s+"
    u"(one|two|three|four|five|six|seven|eight|nine)\\b"};
const platform::BuiltinRegex kModalOf{u"(?i)\\b(could|should|would)\\s+of\\b"};
const platform::BuiltinRegex kAlot{u"(?i)\\balot\\b"};
const platform::BuiltinRegex kEverytime{u"(?i)\\beverytime\\b"};
const platform::BuiltinRegex kSupposeTo{u"(?i)\\bsuppose\\s+to\\b"};
const platform::BuiltinRegex kSupposedVerb{u"(?i)\\bsupposed\\s+(include|show|scan)\\b"};
const platform::BuiltinRegex kWayToDegree{
    u"(?i)\\bway\\s+to\\s+(close|loud|quiet|hard|fast|slow|much|many|bright|dark|heavy|weird|"
    u"expensive|late|early|big|small|serious|dangerous|hot|cold|tired|scared|angry|calm|safe|"
    u"wrong|long)\\b"};
const platform::BuiltinRegex kThereVerb{
    u"(?i)\\bthere\\s+(going|trying|coming|standing|sitting|waiting|walking|running|leaving|"
    u"moving|holding|carrying|looking|bleeding|leaking)\\b"};
// Group 1 holds just "the", so the comma and the verb stay out of the flagged range: in "he
// stopped, the turned" the card replaces "the" with "then".
const platform::BuiltinRegex kCommaTheVerb{
    u"(?i),\\s+(the)\\s+(checked|stared|looked|turned|walked|moved|reached|sat|stood|ran|stepped|"
    u"pointed|glanced|blinked|nodded|opened|closed|shut|pressed|grabbed|pulled|leaned|smiled|"
    u"frowned|laughed|sighed)\\b"};
// Group 1 runs from the full stop through "The", the part that actionChainFix replaces. The
// stretch before it may hold up to 90 characters without a sentence mark or line break, which ties
// the two verbs to neighbouring sentences. "Someone checked the door. The turned away" becomes
// "Someone checked the door, then turned away".
const platform::BuiltinRegex kActionChain{
    u"(?i)\\b[A-Z][a-z]{2,}\\s+(?:checked|read|stared|looked|turned|walked|moved|reached|stepped|"
    u"pointed|opened|closed|grabbed|pulled|touched)\\b[^.?!\\n]{0,90}(\\.\\s+The)\\s+"
    u"(checked|stared|looked|turned|walked|moved|reached|stepped|pointed|opened|closed|grabbed|"
    u"pulled|touched)\\b"};
const platform::BuiltinRegex kQuiteAfterVerb{u"(?i)\\b(went|got|was|were|is|are|too)\\s+(quite)\\b"};
// The lookahead asks for "again", "before", "after", "and" or "then" next without taking it into
// the match, so "open app settings" is left alone.
const platform::BuiltinRegex kVerbApp{
    u"(?i)\\b(open|close|restart|quit)\\s+(app)(?=\\s+(?:again|before|after|and|then)\\b)"};
// The negative lookahead spares "can not only", "can not just" and "can not merely", where the two
// words belong apart.
const platform::BuiltinRegex kCanNot{u"(?i)\\bcan\\s+not\\b(?!\\s+(?:only|just|merely)\\b)"};

// The fixed phrase corrections: key (lower case, single blanks) and fix, in pattern order.
const std::vector<std::pair<std::u16string, std::u16string>>& fixedPhraseTable() {
  // Filled on the first call, which comes from kFixedPhrase during start-up; a function-local
  // static is ready then whatever the order of initialisation. The vector is never deleted, so
  // views of its strings stay valid to the end of the program.
  static const auto* table = [] {
    // Built while patterns are enrolled at start-up, so only plain ASCII case mapping here.
    const std::u16string name(WordRuleCards::kHandlingPhraseName);
    // Keys need lower case and single blanks because fixedPhraseFix compares them with the
    // lower-cased match for equality, and at least two words because fixedPhraseLeads splits them.
    // Where one key begins another, the earlier one is tried first.
    return new std::vector<std::pair<std::u16string, std::u16string>>{
        {u"write address", u"right address"},
        {u"silver vain", u"silver vein"},
        {u"date effects", u"date affects"},
        {u"walked passed", u"walked past"},
        {u"drove passed", u"drove past"},
        {u"opened passed", u"opened past"},
        {u"presents speaker", u"presents a speaker"},
        {asciiLowercased(name) + u" been handling", name + u" has been handling"},
        {u"opening support ticket", u"opening a support ticket"},
        {u"the affect on", u"the effect on"},
        {u"affect on pickup", u"effect on pickup"},
        {u"affect on the invoice total", u"effect on the invoice total"},
        {u"quicker then", u"quicker than"},
        {u"shorter then", u"shorter than"},
        {u"the insert changed after print approval", u"the insert had changed after print approval"},
    };
  }();
  return *table;
}

// Joins the keys into one alternation in group 1, with each blank widened to \s+, so "silver vain"
// becomes silver\s+vain. Other characters go in unescaped: a key holding a character with a
// special meaning in regular expressions would change the pattern.
std::u16string fixedPhrasePattern() {
  std::u16string pattern = u"(?i)\\b(";
  bool first = true;
  for (const auto& [key, fix] : fixedPhraseTable()) {
    if (!first) pattern += u'|';
    first = false;
    for (char16_t unit : key) {
      if (unit == u' ') {
        pattern += u"\\s+";
      } else {
        pattern += unit;
      }
    }
  }
  pattern += u")\\b";
  return pattern;
}

const platform::BuiltinRegex kFixedPhrase{fixedPhrasePattern()};

// Four forms share this pattern: a helper word before "loose" or "breath"; "to", "could" or "can"
// before "breath"; "apart of" before a noun such as "team" or "plan"; and "everyday" before a
// pronoun or article. The helper word belongs to the match, while the noun after "apart of" is
// just looked at. Apostrophes may be straight or curly.
const platform::BuiltinRegex kHomophoneSwap{
    u"(?i)\\b(?:((?:didn[\u2019']?t|don[\u2019']?t|not|rather|would|could|should|might|may|will|"
    u"won[\u2019']?t|can[\u2019']?t|cannot|going\\s+to|trying\\s+not\\s+to|trying\\s+to|about\\s+to)"
    u"\\s+)(loose|breath)\\b|((?:to|could|can|couldn[\u2019']?t|can[\u2019']?t)\\s+)(breath)\\b|"
    u"\\b(apart)\\s+(of)\\b(?=\\s+(?:the\\s+|this\\s+|that\\s+|their\\s+|his\\s+|her\\s+|our\\s+|"
    u"your\\s+)?(?:group|team|crew|family|problem|plan|project|deal|thing|reason)\\b)|"
    u"\\b(everyday)\\s+((?:she|he|they|we|i|it|the|a|an|this|that)\\b))"};

// Entries are lower case because the caller lower-cases the next word before the look-up.
const ReviewWordSet& closeObjectWords() {
  static const ReviewWordSet words{u"the", u"a",   u"an",  u"this", u"that", u"his",  u"her", u"their",
                                   u"my",  u"our", u"your", u"it",  u"him",  u"them"};
  return words;
}

// --- The rule loop ---------------------------------------------------------------------------

enum Guard : unsigned { kCapitals = 1u, kSignText = 2u, kQuoted = 4u };

// What one rule makes of a match: the flagged range and its fix, or none to skip.
struct Flagged {
  // Counted from the start of the text, without the document base, which is added when the card is
  // built.
  Range16 range;
  std::u16string replacement;
};
using Fix = std::function<std::optional<Flagged>(const RegexMatch&, std::u16string_view text)>;

// Where a rule's matches can begin.
using Leads = std::function<std::vector<std::int64_t>(const LeadWords&)>;

// The array behind an initializer_list ends with the calling expression, so the views are copied
// into a vector that the closure owns. The characters are not copied: pass string literals, or
// text that lives as long as the rule table.
Leads words(std::initializer_list<std::u16string_view> lead) {
  std::vector<std::u16string_view> list(lead);
  return [list](const LeadWords& index) { return index.starts(list); };
}

// Lead words that a match follows with one of `next` words.
Leads wordsFollowedBy(std::initializer_list<std::u16string_view> lead,
                      std::initializer_list<std::u16string_view> next) {
  // Keep both lists in step with the rule's pattern. They decide which offsets are offered for
  // matching, so a word added to the pattern alone would not bring its matches in.
  std::vector<std::u16string_view> leads(lead);
  std::vector<std::u16string_view> following(next);
  return [leads, following](const LeadWords& index) { return index.startsFollowedBy(leads, following); };
}

// One row of the rule table. The pattern pointer refers to a constant at namespace scope; guards
// is an OR of Guard bits, and 0 asks for none, as in the "your" row. The fix has a say in whether
// a match counts, since it may return none.
struct PatternRule {
  const platform::BuiltinRegex* pattern;
  Leads leads;
  unsigned guards;
  WordRuleText text;
  Fix fix;
};

// The result is a view into the text, not a copy. The location must not lie past the end, or
// substr throws.
std::u16string_view at(std::u16string_view text, Range16 range) {
  return text.substr(range.location, range.length);
}

bool startsWithCapital(std::u16string_view text, Range16 range) {
  return startsWithUppercaseLetter(at(text, range));
}

// The fix is `lower` or `capital` as the match starts, followed by the group's text when given.
Fix wholeMatch(std::u16string_view lower, std::u16string_view capital, int group = 0) {
  // Flags the match from end to end. "Your  going" starts with a capital, so the fix takes the
  // capital form "You’re " and adds group 1 as typed, giving "You’re going"; the blank comes from
  // the given string, not from the text. With group 0 the given string is the whole fix.
  return [lower, capital, group](const RegexMatch& match, std::u16string_view text) -> std::optional<Flagged> {
    std::u16string fix(startsWithCapital(text, match.range()) ? capital : lower);
    if (group > 0) {
      // A group that took no part in the match has no range, and the hit is dropped.
      if (!match.group(group)) return std::nullopt;
      fix += at(text, *match.group(group));
    }
    return Flagged{match.range(), std::move(fix)};
  };
}

// The fix of one group: `lower` or `capital` as the group starts.
Fix oneGroup(int group, std::u16string_view lower, std::u16string_view capital) {
  // Replaces one group and leaves the rest of the match as context. The case test looks at the
  // group, so "Was quite" gives "quiet" although the match itself starts with a capital.
  return [group, lower, capital](const RegexMatch& match, std::u16string_view text) -> std::optional<Flagged> {
    const std::optional<Range16> range = match.group(group);
    if (!range) return std::nullopt;
    return Flagged{*range, std::u16string(startsWithCapital(text, *range) ? capital : lower)};
  };
}

// Both words are lower-cased before they are joined, and the first letter is raised again if the
// match began with a capital: "Twenty One" becomes "twenty-one", then "Twenty-one".
std::optional<Flagged> compoundNumberFix(const RegexMatch& match, std::u16string_view text) {
  const std::optional<Range16> tens = match.group(1);
  const std::optional<Range16> units = match.group(2);
  if (!tens || !units) return std::nullopt;
  // Blanks of any width join into one hyphen; words on two lines are no compound number.
  for (std::int64_t i = tens->end(); i < units->location; ++i) {
    if (platform::isNewline(text[i])) return std::nullopt;
  }
  std::u16string fix = review_text::lowercased(at(text, *tens)) + u"-" +
                       review_text::lowercased(at(text, *units));
  if (startsWithCapital(text, match.range())) fix = capitalizedFirstLetter(fix);
  return Flagged{match.range(), std::move(fix)};
}

// The modal verb is rebuilt from lower case, so "Would of" goes through "would have" to "Would
// have".
std::optional<Flagged> modalOfFix(const RegexMatch& match, std::u16string_view text) {
  if (!match.group(1)) return std::nullopt;
  std::u16string fix = review_text::lowercased(at(text, *match.group(1))) + u" have";
  if (startsWithCapital(text, match.range())) fix = capitalizedFirstLetter(fix);
  return Flagged{match.range(), std::move(fix)};
}

// A match with a capital first letter gives no card, so the one lower-case fix covers the hits
// that remain.
std::optional<Flagged> alotFix(const RegexMatch& match, std::u16string_view text) {
  if (startsWithCapital(text, match.range())) return std::nullopt;
  return Flagged{match.range(), u"a lot"};
}

// "way to close the door" is left alone, while "way to loud" becomes "way too loud". The rewriting
// is handed to wholeMatch, which copies the adjective as typed.
std::optional<Flagged> wayTooFix(const RegexMatch& match, std::u16string_view text) {
  const std::optional<Range16> adjective = match.group(1);
  if (!adjective || isCloseFollowedByObject(at(text, *adjective), match.range(), text)) return std::nullopt;
  return wholeMatch(u"way too ", u"Way too ", 1)(match, text);
}

// The full stop goes together with "The", and ", then" joins the two sentences. The verb after it
// stays untouched.
std::optional<Flagged> actionChainFix(const RegexMatch& match, std::u16string_view) {
  if (!match.group(1)) return std::nullopt;
  return Flagged{*match.group(1), u", then"};
}

// The range starts at the verb and ends with "app", and both words keep their typed case: "Open
// app" before "again" becomes "Open the app".
std::optional<Flagged> missingArticleFix(const RegexMatch& match, std::u16string_view text) {
  const std::optional<Range16> verb = match.group(1);
  const std::optional<Range16> app = match.group(2);
  if (!verb || !app) return std::nullopt;
  return Flagged{{verb->location, app->end() - verb->location},
                 std::u16string(at(text, *verb)) + u" the " + std::u16string(at(text, *app))};
}

// The pattern accepts wider gaps than the keys hold. A match with two blanks or a line break
// between its words equals no key and ends in nullopt.
std::optional<Flagged> fixedPhraseFix(const RegexMatch& match, std::u16string_view text) {
  const std::optional<Range16> phrase = match.group(1);
  if (!phrase) return std::nullopt;
  const std::u16string key = review_text::lowercased(at(text, *phrase));
  for (const auto& [candidate, fix] : fixedPhraseTable()) {
    if (candidate != key) continue;
    // A capital at the start of the match is carried over: "Walked passed" gives "Walked past".
    // Otherwise the fix is used just as the table spells it.
    return Flagged{*phrase, startsWithCapital(text, *phrase) ? capitalizedFirstLetter(fix) : fix};
  }
  return std::nullopt;
}

// The whole match is flagged, helper word included, so the replacement has to repeat the words
// around the swapped one: "could loose" gives "could lose", not "lose".
std::optional<Flagged> homophoneFix(const RegexMatch& match, std::u16string_view text) {
  std::optional<std::u16string> fix = homophoneSwapReplacement(at(text, match.range()));
  if (!fix) return std::nullopt;
  return Flagged{match.range(), std::move(*fix)};
}

// The first words of the action-chain pattern's leading verb; a match begins one word before.
constexpr std::u16string_view kChainVerbs[] = {
    u"checked", u"read",   u"stared", u"looked",  u"turned",  u"walked",  u"moved", u"reached",
    u"stepped", u"pointed", u"opened", u"closed", u"grabbed", u"pulled", u"touched"};

// A homophone match begins at most three runs before "loose" or "breath" ("trying not to",
// "didn't" is two runs), or at "apart" followed by "of", or at "everyday".
std::vector<std::int64_t> homophoneLeads(const LeadWords& index) {
  constexpr std::u16string_view kSwapped[] = {u"loose", u"breath"};
  std::vector<std::int64_t> starts = index.startsBefore(kSwapped, 3);
  for (std::int64_t start : index.startsFollowedBy({u"apart"}, {u"of"})) starts.push_back(start);
  for (std::int64_t start : index.starts({u"everyday"})) starts.push_back(start);
  // Three lists were joined, so the offsets are put back in text order. std::unique drops equal
  // neighbours and nothing else, which is why the sort has to come first.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// A fixed phrase begins with the first word of a key, followed by the second word of a key.
std::vector<std::int64_t> fixedPhraseLeads(const LeadWords& index) {
  // First and second words are collected apart, so mixed pairs such as "silver passed" are offered
  // too; the pattern turns those away. The views point into the phrase table, which is never
  // freed.
  std::vector<std::u16string_view> firstWords;
  std::vector<std::u16string_view> secondWords;
  for (const auto& [key, fix] : fixedPhraseTable()) {
    const std::u16string_view phrase(key);
    const std::size_t firstBlank = phrase.find(u' ');
    // A key needs a blank. For a one-word key find gives npos, npos + 1 wraps to 0, and the word
    // would have to follow itself.
    const std::u16string_view rest = phrase.substr(firstBlank + 1);
    firstWords.push_back(phrase.substr(0, firstBlank));
    secondWords.push_back(rest.substr(0, rest.find(u' ')));
  }
  return index.startsFollowedBy(firstWords, secondWords);
}

constexpr std::u16string_view kTwoWords = u"This is usually written as two words.";
constexpr std::u16string_view kWrongContext = u"This looks like a spelled-right word in the wrong context.";

const std::vector<PatternRule>& patternRules() {
  // Row order is card order, so a later pass that cuts the list or keeps the first of equal cards
  // favours earlier rows. A row's pattern, leads and fix belong together: a new group in a pattern
  // shifts the group numbers that its fix reads.
  static const auto* rules = new std::vector<PatternRule>{
      {&kYourVerb, words({u"your"}), 0, {u"Fix contraction", u"This reads like \u201Cyou are.\u201D"},
       wholeMatch(u"you\u2019re ", u"You\u2019re ", 1)},
      {&kCompoundNumber,
       wordsFollowedBy({u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"},
                       {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"}),
       kCapitals | kSignText,
       {u"Hyphenate number", u"Compound numbers from twenty-one through ninety-nine usually take a hyphen."},
       compoundNumberFix},
      {&kModalOf, wordsFollowedBy({u"could", u"should", u"would"}, {u"of"}), kCapitals | kSignText | kQuoted,
       {u"Fix contraction", u"This usually contracts the modal verb with have."}, modalOfFix},
      {&kAlot, words({u"alot"}), kCapitals | kSignText | kQuoted, {u"Split word", kTwoWords}, alotFix},
      {&kEverytime, words({u"everytime"}), kCapitals | kSignText | kQuoted, {u"Split word", kTwoWords},
       wholeMatch(u"every time", u"Every time")},
      {&kSupposeTo, wordsFollowedBy({u"suppose"}, {u"to"}), kCapitals | kSignText | kQuoted,
       {u"Fix phrase", u"This looks like \u201Csupposed to.\u201D"},
       wholeMatch(u"supposed to", u"Supposed to")},
      {&kSupposedVerb, wordsFollowedBy({u"supposed"}, {u"include", u"show", u"scan"}), kCapitals | kSignText | kQuoted,
       {u"Add missing \u201Cto\u201D", u"This looks like a missing helper word after supposed."},
       wholeMatch(u"supposed to ", u"Supposed to ", 1)},
      {&kWayToDegree, wordsFollowedBy({u"way"}, {u"to"}), kCapitals | kSignText | kQuoted,
       {u"Fix word choice", u"This reads like degree, not direction."}, wayTooFix},
      {&kThereVerb, words({u"there"}), kCapitals | kSignText | kQuoted,
       {u"Fix homophone", u"This reads like \u201Cthey are.\u201D"},
       wholeMatch(u"they\u2019re ", u"They\u2019re ", 1)},
      {&kCommaTheVerb, [](const LeadWords& index) { return index.commasBefore(u"the"); },
       kSignText | kQuoted,
       {u"Fix typo", u"This reads like the sequence word \u201Cthen.\u201D"},
       oneGroup(1, u"then", u"Then")},
      {&kActionChain, [](const LeadWords& index) { return index.startsBefore(kChainVerbs); }, kQuoted,
       {u"Fix typo",
        u"This reads like a continued action chain, not a new sentence starting with \u201CThe.\u201D",
        SentenceStructureConfidence::medium},
       actionChainFix},
      {&kQuiteAfterVerb, wordsFollowedBy({u"went", u"got", u"was", u"were", u"is", u"are", u"too"}, {u"quite"}),
       kSignText | kQuoted,
       {u"Fix homophone", u"This reads like the sound word \u201Cquiet.\u201D"},
       oneGroup(2, u"quiet", u"Quiet")},
      {&kVerbApp, wordsFollowedBy({u"open", u"close", u"restart", u"quit"}, {u"app"}), kSignText | kQuoted, {u"Add missing word", u"This looks like a missing article."},
       missingArticleFix},
      {&kCanNot, wordsFollowedBy({u"can"}, {u"not"}), kSignText | kQuoted,
       {u"Fix word form", u"This reads like the single-word form \u201Ccannot.\u201D"},
       wholeMatch(u"cannot", u"Cannot")},
      {&kFixedPhrase, fixedPhraseLeads, kSignText | kQuoted, {u"Fix word choice", kWrongContext}, fixedPhraseFix},
      {&kHomophoneSwap, homophoneLeads, kCapitals | kSignText | kQuoted, {u"Fix homophone", kWrongContext},
       homophoneFix},
  };
  return *rules;
}

// Each guard skips the hit alone, so the cheapest are asked first.
bool isGuarded(unsigned guards, const RegexMatch& match, Range16 flagged,
               const WordRuleMatching::WordTarget& target) {
  const std::u16string_view text = target.text();
  // Quotation is judged at the start of the flagged range, which can differ from the match: for
  // the action chain it is the full stop that must lie outside double quotes, not the words before
  // it.
  if ((guards & kQuoted) && target.quotes().isInsideDoubleQuotes(flagged.location)) return true;
  // Capitals are judged on the whole match, context words included, not on the flagged part.
  if ((guards & kCapitals) && isAllCapsWord(at(text, match.range()))) return true;
  return (guards & kSignText) && isInSignOrLabelText(flagged.location, flagged.length, text);
}

}  // namespace

// Other adjectives return at once, so the next word is looked up for "close" alone. With no next
// word the answer is false, and wayTooFix then reads "way to close" as a degree.
bool isCloseFollowedByObject(std::u16string_view adjective, Range16 match, std::u16string_view text) {
  if (review_text::lowercased(adjective) != u"close") return false;
  const std::optional<std::u16string> next = nextASCIIWord(match.end(), text);
  return next && closeObjectWords().contains(asciiLowercased(*next));
}

// The normalized copy serves the tests; the swap runs on the text as typed, so the curly
// apostrophe in "didn’t loose" survives. The first test that hits decides.
std::optional<std::u16string> homophoneSwapReplacement(std::u16string_view matchText) {
  std::u16string normalized = review_text::lowercased(matchText);
  for (char16_t& unit : normalized) {
    if (unit == u'\u2019') unit = u'\'';
  }
  if (normalized.find(u"loose") != std::u16string::npos) {
    return replaceWholeWordKeepingCase(u"loose", u"lose", matchText);
  }
  if (normalized.find(u"breath") != std::u16string::npos) {
    return replaceWholeWordKeepingCase(u"breath", u"breathe", matchText);
  }
  // The blank is literal, so "apart" and "of" need exactly one between them. "Apart of" becomes "A
  // part of".
  if (normalized.find(u"apart of") != std::u16string::npos) {
    return replaceWholeWordKeepingCase(u"apart", u"a part", matchText);
  }
  // The word after "everyday" is part of the match and is carried through: "Everyday she" becomes
  // "Every day she".
  if (normalized.starts_with(u"everyday ")) {
    return replaceWholeWordKeepingCase(u"everyday", u"every day", matchText);
  }
  return std::nullopt;
}

std::u16string replaceWholeWordKeepingCase(std::u16string_view word, std::u16string_view replacement,
                                           std::u16string_view text) {
  // The word is escaped, so the pattern always compiles.
  const std::optional<platform::Regex> pattern = platform::Regex::tryCompile(
      u"(?i)\\b" + platform::Regex::escapedPattern(word) + u"\\b", {}, "a whole-word swap");
  // The text comes back unchanged here, as it does below when the word does not occur. A card
  // built from that is dropped by WordRuleCards::append, since its fix equals the original.
  if (!pattern) return std::u16string(text);
  const std::optional<RegexMatch> first = pattern->firstMatch(text);
  if (!first) return std::u16string(text);
  // The first occurrence sets the case for the rest: "Breath in, breath out" becomes "Breathe in,
  // Breathe out".
  const std::u16string swapped = startsWithCapital(text, first->range())
                                     ? capitalizedFirstLetter(replacement)
                                     : std::u16string(replacement);
  // Escaping the template keeps a dollar sign or backslash in the replacement from being read as
  // template syntax.
  return pattern->replacingMatches(text, platform::Regex::escapedTemplate(swapped));
}

std::vector<WritingReviewSuggestion> suggestions(std::u16string_view text, std::int64_t base) {
  // The temporary target lives until the call returns, long enough for the views taken from it
  // inside.
  return suggestions(WordRuleMatching::WordTarget(text, base));
}

std::vector<WritingReviewSuggestion> suggestions(const WordRuleMatching::WordTarget& target) {
  const std::u16string_view text = target.text();
  const LeadWords& index = target.leads();
  std::vector<WritingReviewSuggestion> cards;
  for (const PatternRule& rule : patternRules()) {
    for (const RegexMatch& match : WordRuleMatching::matchesAt(**rule.pattern, index, rule.leads(index))) {
      // The fix comes before the guards because they need the flagged range that it yields.
      std::optional<Flagged> flagged = rule.fix(match, text);
      if (!flagged || isGuarded(rule.guards, match, flagged->range, target)) continue;
      // The hit can still be dropped here, when its range falls outside the text or its fix equals
      // what is already there.
      WordRuleCards::append(cards, target.cards(), rule.text, flagged->range, flagged->replacement);
    }
  }
  return cards;
}

}  // namespace wrenloft::WordCleanupRules
