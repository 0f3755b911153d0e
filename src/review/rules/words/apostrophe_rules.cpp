/*
 * Proposes cards for words typed without their apostrophe, in contractions and in possessives. The
 * public entry wraps the text in a word target, and six calls then append to one list of cards.
 * Each call asks the word index where its first words occur, runs its pattern with those
 * positions, drops hits that the context rules out and builds the corrected text. Cards that touch
 * protected text are removed once, at the end. The word lists behind the positions repeat words
 * from the patterns, so the two must be changed together.
 */
#include "review/rules/words/apostrophe_rules.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_frame.h"
#include "review/rules/words/word_rule_cards.h"
#include "review/rules/words/word_rule_guards.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using WordRuleCards::WordRuleText;
using WordRuleMatching::LeadWords;

// A new contraction belongs in three places: this pattern, kContractionWords, which supplies the
// positions, and kContractions, which supplies the fix. "its" has no entry in the last because
// itsFix decides it.
const platform::BuiltinRegex kContraction{
    u"(?i)\\b(its|didnt|dont|cant|couldnt|couldve|doesnt|thats|wont|theres|arent|wasnt|werent|"
    u"wouldnt|shouldnt|shouldve|havent|isnt|youll|youre|theyre|ive|im)\\b"};
// The anchor ties the test to the start of the range that itsFix passes, which is the "its" being
// judged and not a later one.
const platform::BuiltinRegex kItsHard{u"(?i)^its\\s+hard\\s+(?:to|for|not)\\b"};
// Group 1 is the owner and group 2 the object, and each owner goes with each object. The owners
// must stay the same as kOwnerWords. Misspelt plurals such as "ferrys" and "classs" are listed on
// purpose of matching what was typed.
const platform::BuiltinRegex kPluralOwner{
    u"(?i)\\b(dogs|parents|students|trains|teachers|patients|classes|classs|editors|rooms|speakers|"
    u"librarians|principals|ferrys|radios|archivists|mechanics|nurses|gardeners|conductors|"
    u"curators|botanists|physicians|navigators|janitors|doctors|professors|captains|inspectors|"
    u"engineers|directors|guards|managers|scientists|photographers|welders)\\s+(leash|anniversary|"
    u"backpack|lights|coffee|chart|projector|equipment|laptop|monitor|notes|cable|cables|assistant|"
    u"desk|dying|printer|railing|antenna|office|radio|loading|notebook|battery|chair|schedule|"
    u"flooded|cabinet|clipboard|keyring|shelves|ledger|inventory|binder|lockbox|specimen|drawer|"
    u"manifest|sample|crate|storage|locker|route|records|shelf|keys|toolbox|station|log|coat|"
    u"flashlight|tablet|recorder|bag|gloves)\\b"};

// Joins the names into one alternation with an "s" added to each, so names "x" and "y" would give
// "(xs|ys)". firstNameLeads adds the same "s" and has to keep in step.
std::u16string firstNamePattern() {
  std::u16string pattern = u"(?i)\\b(";
  for (std::size_t i = 0; i < WordRuleCards::kPossessiveFirstNames.size(); ++i) {
    if (i > 0) pattern += u'|';
    pattern += WordRuleCards::kPossessiveFirstNames[i];
    pattern += u's';
  }
  pattern += u")\\s+(coat|book|bandage|clipboard|note|copy|bookmark|phone|receipt|comment)\\b";
  return pattern;
}

// The pattern text is built while namespace-scope objects are initialised, so the name list it
// reads must be ready by then.
const platform::BuiltinRegex kFirstNameOwner{firstNamePattern()};
// Used twice: for the alternation below and for the second word of the positions looked up in
// apostropheSuggestions.
constexpr std::u16string_view kRelatives[] = {u"sister", u"brother", u"mother",      u"father",
                                              u"mom",    u"dad",     u"aunt",        u"uncle",
                                              u"grandmother", u"grandfather"};

std::u16string relativeOwnerPattern() {
  std::u16string pattern = u"(?i)\\b(?:my|your|his|her|our|their)\\s+(";
  for (std::u16string_view relative : kRelatives) {
    // The separator is left out by comparing text, not position, so the first relative must not
    // appear again later in the list.
    if (relative != kRelatives[0]) pattern += u'|';
    pattern += relative;
  }
  return pattern + u")\\s+(car|phone|house|room|book|coat|umbrella)\\b";
}

const platform::BuiltinRegex kRelativeOwner{relativeOwnerPattern()};
// Case matters here, since the capital is what marks the middle word as a name. The name is
// captured as typed, with no "s" expected: "borrowed Anna umbrella" becomes "Anna's umbrella". A
// capitalised verb, as in "Borrowed Anna umbrella", does not match.
const platform::BuiltinRegex kBorrowedItem{
    u"\\b(?:borrowed|carried|checked|found|grabbed|held|opened|took)\\s+([A-Z][a-z]{2,})\\s+"
    u"(umbrella|phone|coat|book|bag|car|keys|receipt)\\b"};
// The first words of these phrases are repeated in fixedPhraseCards, and every phrase needs its
// entry in kFixedPossessives, or the hit is dropped.
const platform::BuiltinRegex kFixedPossessive{
    u"(?i)\\b(everyones\\s+(?:badge|business|lunch\\s+ticket)|someones\\s+(?:backpack|fault|jacket)|"
    u"anyones\\s+guess|every\\s+tenants\\s+name|users\\s+(?:account|address|password\\s+reset)|"
    u"customers\\s+card|patients\\s+chart)\\b"};

constexpr std::u16string_view kContractionWords[] = {
    u"its",    u"didnt",   u"dont",   u"cant",   u"couldnt", u"couldve", u"doesnt",   u"thats",
    u"wont",   u"theres",  u"arent",  u"wasnt",  u"werent",  u"wouldnt", u"shouldnt", u"shouldve",
    u"havent", u"isnt",    u"youll",  u"youre",  u"theyre",  u"ive",     u"im"};
constexpr std::u16string_view kOwnerWords[] = {
    u"dogs",       u"parents",    u"students",   u"trains",      u"teachers",   u"patients",
    u"classes",    u"classs",     u"editors",    u"rooms",       u"speakers",   u"librarians",
    u"principals", u"ferrys",     u"radios",     u"archivists",  u"mechanics",  u"nurses",
    u"gardeners",  u"conductors", u"curators",   u"botanists",   u"physicians", u"navigators",
    u"janitors",   u"doctors",    u"professors", u"captains",    u"inspectors", u"engineers",
    u"directors",  u"guards",     u"managers",   u"scientists",  u"photographers", u"welders"};

// The views point into the strings of the first vector, so that vector is filled completely before
// they are taken; growing it afterwards could leave them dangling.
std::vector<std::int64_t> firstNameLeads(const LeadWords& index) {
  std::vector<std::u16string> forms;
  for (std::u16string_view name : WordRuleCards::kPossessiveFirstNames) forms.push_back(std::u16string(name) + u"s");
  const std::vector<std::u16string_view> views(forms.begin(), forms.end());
  return index.starts(views);
}

// Keys are lower case and the fixes use the straight apostrophe, unlike the fixed phrases below.
// The values for "ive" and "im" carry a capital "I", so they come out right even when typed in
// lower case. The size is written out and has to follow the entries, since a larger number would
// add empty pairs.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 22> kContractions = {{
    {u"didnt", u"didn't"},     {u"dont", u"don't"},         {u"cant", u"can't"},
    {u"couldnt", u"couldn't"}, {u"couldve", u"could've"},   {u"doesnt", u"doesn't"},
    {u"thats", u"that's"},     {u"wont", u"won't"},         {u"theres", u"there's"},
    {u"arent", u"aren't"},     {u"wasnt", u"wasn't"},       {u"werent", u"weren't"},
    {u"wouldnt", u"wouldn't"}, {u"shouldnt", u"shouldn't"}, {u"shouldve", u"should've"},
    {u"havent", u"haven't"},   {u"isnt", u"isn't"},         {u"youll", u"you'll"},
    {u"youre", u"you're"},     {u"theyre", u"they're"},     {u"ive", u"I've"},
    {u"im", u"I'm"},
}};

// The corrected fixed phrases, all with the typographic apostrophe; the case of the typed
// phrase's first letter is carried over.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 13> kFixedPossessives = {{
    {u"everyones badge", u"everyone\u2019s badge"},
    {u"everyones business", u"everyone\u2019s business"},
    {u"everyones lunch ticket", u"everyone\u2019s lunch ticket"},
    {u"someones backpack", u"someone\u2019s backpack"},
    {u"someones fault", u"someone\u2019s fault"},
    {u"someones jacket", u"someone\u2019s jacket"},
    {u"anyones guess", u"anyone\u2019s guess"},
    {u"every tenants name", u"every tenant\u2019s name"},
    {u"users account", u"user\u2019s account"},
    {u"users address", u"user\u2019s address"},
    {u"users password reset", u"user\u2019s password reset"},
    {u"customers card", u"customer\u2019s card"},
    {u"patients chart", u"patient\u2019s chart"},
}};

constexpr WordRuleText kApostropheText{u"Fix apostrophe", u"This looks like a missing apostrophe."};
constexpr WordRuleText kPossessiveText{u"Fix possessive",
                                       u"This looks like a missing possessive apostrophe."};
constexpr WordRuleText kFixedPhraseText{u"Fix possessive",
                                        u"This fixed phrase needs a possessive apostrophe."};

// The comparison is exact, so callers lower-case the key first. The returned view points into the
// table's string literals and stays valid after the call.
template <std::size_t N>
std::optional<std::u16string_view> lookUp(
    const std::array<std::pair<std::u16string_view, std::u16string_view>, N>& table,
    std::u16string_view key) {
  for (const auto& [candidate, value] : table) {
    if (candidate == key) return value;
  }
  return std::nullopt;
}

// Returns a view into the text, not a copy. The range must lie within the text, as the group
// ranges of a match in that text do.
std::u16string_view at(std::u16string_view text, Range16 range) {
  return text.substr(range.location, range.length);
}

// Lower-cased so that callers can compare with plain literals. With no next word the result stays
// empty and equals none of them.
std::optional<std::u16string> lowercasedNextWord(Range16 range, std::u16string_view text) {
  std::optional<std::u16string> next = nextASCIIWord(range.end(), text);
  if (next) *next = asciiLowercased(*next);
  return next;
}

// True when the text has no letter that upper-casing would change. The possessive rules use it on
// owner and object together, so "DOGS LEASH" is skipped while "DOGS leash" is still considered.
bool isUnchangedByUppercasing(std::u16string_view text) { return review_text::uppercased(text) == text; }

// "its" becomes "it's" only before a few words that make the contraction certain.
std::optional<std::u16string> itsFix(const RegexMatch& match, std::u16string_view word,
                                     std::u16string_view text) {
  const std::optional<std::u16string> next = lowercasedNextWord(match.range(), text);
  if (!next) return std::nullopt;
  if (*next != u"attached" && *next != u"grease" && *next != u"hard" && *next != u"starting") {
    return std::nullopt;
  }
  const auto length = static_cast<std::int64_t>(text.size());
  // "hard" alone is not proof, since "its hard shell" is a correct possessive. The words "to",
  // "for" or "not" must follow, as in "its hard to say".
  if (*next == u"hard" &&
      !kItsHard->hasMatch(text, {match.range().location, length - match.range().location})) {
    return std::nullopt;
  }
  return std::u16string(startsWithUppercaseLetter(word) ? u"It's" : u"it's");
}

// Handles one-word contractions; "its" takes a separate path because it is also a correct word,
// while the others go straight to the table.
void contractionCards(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                      const LeadWords& index) {
  const std::u16string_view text = target.text();
  for (const RegexMatch& match :
       WordRuleMatching::matchesAt(*kContraction, index, index.starts(kContractionWords))) {
    if (!match.group(1)) continue;
    const std::u16string_view word = at(text, *match.group(1));
    const std::u16string key = asciiLowercased(word);
    std::optional<std::u16string> fix;
    if (key == u"its") {
      fix = itsFix(match, word, text);
    } else if (const std::optional<std::u16string_view> found = lookUp(kContractions, key)) {
      fix = startsWithUppercaseLetter(word) ? capitalizedFirstLetter(*found) : std::u16string(*found);
    }
    // The guards skip a hit alone, so they come after the cheaper look-ups.
    if (!fix || isAllCapsWord(word) ||
        isInSignOrLabelText(match.range().location, match.range().length, text)) {
      continue;
    }
    WordRuleCards::append(cards, target, kApostropheText, match.range(), *fix);
  }
}

// The possessive of a lower-cased plural owner word.
std::u16string ownerPossessive(std::u16string_view owner, std::u16string_view object,
                               std::u16string_view text, Range16 objectRange) {
  // Cutting the last letter would turn "classes" into "classe's", so this word needs its own
  // answer.
  if (owner == u"classes" || owner == u"classs") return u"class's";
  if (owner == u"parents") {
    const std::optional<std::u16string> next = lowercasedNextWord(objectRange, text);
    // An anniversary, or coffee followed by "cups", is taken as belonging to both parents and
    // gives "parents'". Other objects give "parent's", as in "parent's car" for one owner; when no
    // word follows "coffee", the comparison fails and the singular is used.
    const bool shared = object == u"anniversary" || (object == u"coffee" && next == u"cups");
    return shared ? u"parents'" : u"parent's";
  }
  // Drops the final "s" and adds the ending, so "dogs" gives "dog's" and "ferrys" gives "ferry's".
  // The owner must not be empty, or the length would wrap around; the pattern guarantees that.
  return std::u16string(owner.substr(0, owner.size() - 1)) + u"'s";
}

void pluralOwnerCards(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                      const LeadWords& index) {
  const std::u16string_view text = target.text();
  for (const RegexMatch& match :
       WordRuleMatching::matchesAt(*kPluralOwner, index, index.starts(kOwnerWords))) {
    const std::optional<Range16> ownerRange = match.group(1);
    const std::optional<Range16> objectRange = match.group(2);
    if (!ownerRange || !objectRange) continue;
    const std::u16string_view owner = at(text, *ownerRange);
    const std::u16string_view object = at(text, *objectRange);
    // Lower-cased copies serve the comparisons here and in ownerPossessive, while the typed forms
    // are kept for the capitals test and for carrying the case into the fix.
    const std::u16string ownerKey = asciiLowercased(owner);
    const std::u16string objectKey = asciiLowercased(object);
    if (ownerKey == u"patients" && objectKey == u"chart") continue;  // a fixed phrase below
    if (isUnchangedByUppercasing(owner) && isUnchangedByUppercasing(object)) continue;
    // One exception by context: "dogs leash" followed by "plus" gets no card, whereas the same two
    // words before another word go on to the next check.
    if (ownerKey == u"dogs" && objectKey == u"leash" &&
        lowercasedNextWord(*objectRange, text) == u"plus") {
      continue;
    }
    if (isProductOrLabelName(*ownerRange, object, text)) continue;
    const std::u16string fix = WordRuleCards::carryingTypedCase(
        owner, ownerPossessive(ownerKey, objectKey, text, *objectRange));
    // The card covers the owner alone, so the object and the blanks before it stay as typed.
    WordRuleCards::append(cards, target, kPossessiveText, *ownerRange, fix);
  }
}

void firstNameCards(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                    const LeadWords& index) {
  const std::u16string_view text = target.text();
  for (const RegexMatch& match : WordRuleMatching::matchesAt(*kFirstNameOwner, index, firstNameLeads(index))) {
    const std::optional<Range16> nameRange = match.group(1);
    const std::optional<Range16> objectRange = match.group(2);
    if (!nameRange || !objectRange) continue;
    const std::u16string_view name = at(text, *nameRange);
    const std::u16string_view object = at(text, *objectRange);
    // Both words must be free of lower-case letters to be skipped, so a name in capitals before an
    // ordinary object can still get a card.
    if (isUnchangedByUppercasing(name) && isUnchangedByUppercasing(object)) continue;
    if (isProductOrLabelName(*nameRange, object, text)) continue;
    const std::u16string key = asciiLowercased(name);
    // The name is rebuilt from its lower-cased form: "annas" loses its "s", gets a capital and
    // becomes "Anna's", and "ANNAS coat" would become "Anna's coat". The card replaces the whole
    // match, so several blanks between name and object shrink to one space, while the object keeps
    // its typed case.
    const std::u16string fix = capitalizedFirstLetter(key.substr(0, key.size() - 1)) + u"'s " +
                               std::u16string(object);
    WordRuleCards::append(cards, target, kPossessiveText, match.range(), fix);
  }
}

// Sub-rules whose hit runs from group 1 to the end of group 2 and whose fix is
// "<group 1>'s <group 2>" as typed.
void ownerObjectCards(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                      const platform::BuiltinRegex& pattern, const std::vector<std::int64_t>& leads,
                      const LeadWords& index) {
  const std::u16string_view text = target.text();
  for (const RegexMatch& match : WordRuleMatching::matchesAt(*pattern, index, leads)) {
    const std::optional<Range16> owner = match.group(1);
    const std::optional<Range16> object = match.group(2);
    if (!owner || !object) continue;
    // Starts at the owner, leaving the word before it untouched. In "my sister car" the owner is
    // at 3 and the object ends at 13, so the hit is 3 with length 10 and the fix reads "sister's
    // car".
    const Range16 hit{owner->location, object->end() - owner->location};
    WordRuleCards::append(cards, target, kPossessiveText, hit,
                          std::u16string(at(text, *owner)) + u"'s " + std::u16string(at(text, *object)));
  }
}

void fixedPhraseCards(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
                      const LeadWords& index) {
  const std::u16string_view text = target.text();
  // These are the first words of the phrases in kFixedPossessive, which is why "every" stands here
  // for "every tenants name".
  const std::vector<std::int64_t> leads =
      index.starts({u"everyones", u"someones", u"anyones", u"every", u"users", u"customers", u"patients"});
  for (const RegexMatch& match : WordRuleMatching::matchesAt(*kFixedPossessive, index, leads)) {
    const std::optional<Range16> phraseRange = match.group(1);
    if (!phraseRange) continue;
    const std::u16string_view phrase = at(text, *phraseRange);
    // The phrase is lower-cased for the table and the typed form is then used for the case of the
    // fix, so "Users account" gives "User’s account".
    const std::optional<std::u16string_view> fix = lookUp(kFixedPossessives, asciiLowercased(phrase));
    if (!fix) continue;  // other blanks than one space between the words
    WordRuleCards::append(cards, target, kFixedPhraseText, *phraseRange,
                          WordRuleCards::carryingTypedCase(phrase, *fix));
  }
}

}  // namespace

// For callers that have just the text. The word target is a temporary that lives until the inner
// call returns, and the cards come back by value.
std::vector<WritingReviewSuggestion> apostropheSuggestions(std::u16string_view text,
                                                           std::int64_t base) {
  return apostropheSuggestions(WordRuleMatching::WordTarget(text, base));
}

// Lets a caller that already has a word target reuse its index. Cards come out grouped by sub-rule
// in the order of the calls below, not sorted by their place in the text.
std::vector<WritingReviewSuggestion> apostropheSuggestions(const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const LeadWords& index = words.leads();
  const std::int64_t base = words.base();
  std::vector<WritingReviewSuggestion> cards;
  contractionCards(cards, target, index);
  pluralOwnerCards(cards, target, index);
  firstNameCards(cards, target, index);
  // Asks for a possessive word followed by a relative, which leaves out places such as "my car"
  // before the pattern is run.
  ownerObjectCards(cards, target, kRelativeOwner,
                   index.startsFollowedBy(std::initializer_list<std::u16string_view>{
                                              u"my", u"your", u"his", u"her", u"our", u"their"},
                                          kRelatives),
                   index);
  // The verb supplies the position because the name after it can be any capitalised word of three
  // or more letters and so cannot be listed.
  ownerObjectCards(cards, target, kBorrowedItem,
                   index.starts({u"borrowed", u"carried", u"checked", u"found", u"grabbed", u"held",
                                 u"opened", u"took"}),
                   index);
  fixedPhraseCards(cards, target, index);
  // Runs after all sub-rules, so one test covers every card they added. Card ranges include the
  // base, while the protection test takes offsets within this text: with base 100, a card at 112
  // is tested at 12.
  std::erase_if(cards, [&](const WritingReviewSuggestion& card) {
    return target.isProtected({card.targetRange.location - base, card.targetRange.length});
  });
  return cards;
}

}  // namespace wrenloft::ProofreadEngine
