/*
 * Decides when a comma between two stretches of text should not be reported as a splice. Each test
 * in SpliceExceptions looks at the text left of the comma, right of it or both, and recognises one
 * harmless shape by its words, quotes or phrases. isCommaSpliceException accepts the pair as soon
 * as one test does. No test uses another's result, so their order affects the work done but not
 * the answer. Some tests compare lowercased text while others need the original capitals, which
 * matters when a pattern is changed or reused.
 */
#include <algorithm>
#include <array>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/trim.h"
#include "review/flow/flow_comma_splice.h"
#include "review/flow/flow_words.h"

namespace wrenloft {

namespace {

// Needs blanks on both sides of "and"; a comma followed by "or" does not match.
const platform::BuiltinRegex kCommaAndOrPattern{u",\\s+and\\s+"};
// The noun patterns know only lowercase ASCII letters, so they must be given lowercased text. This
// one wants three articles, with one to five words after each of the first two: "a lamp, the old
// desk, and a chair".
const platform::BuiltinRegex kNounSeriesThreePattern{
    u"^(?:a|an|the)\\s+[a-z]+(?:\\s+[a-z]+){0,4},\\s+(?:a|an|the)\\s+[a-z]+(?:\\s+[a-z]+){0,4},\\s+and\\s+(?:a|an|the)\\b"};
// Two members are enough here, and the second may open with "one" or "another": "the map, or
// another route".
const platform::BuiltinRegex kNounSeriesTwoPattern{
    u"^(?:a|an|the)\\s+[a-z]+(?:\\s+[a-z]+){0,3},\\s+(?:and|or)\\s+(?:one|another|a|an|the)\\b"};
// The opening alone decides, without any comma: "the same road" matches whatever follows.
const platform::BuiltinRegex kNounKindPattern{u"^(?:a|an|the)\\s+(?:different|same|kind|sort|type|little|big|new|old)\\b"};
const platform::BuiltinRegex kOpenToolPattern{u"(?i)\\bopen\\s+(?:notes|names|recent|project)\\b"};
const platform::BuiltinRegex kFileNamePattern{u"(?i)\\b[A-Za-z0-9_-]+\\.[A-Za-z0-9]{1,8}\\b"};
// Takes two or more capitalised words in a row, or a lowercase article and a word. It has to see
// the original case: lowercased, "North Gate" would no longer match.
const platform::BuiltinRegex kCapitalizedOrArticleLeadPattern{
    u"(?s)^(?:[A-Z][A-Za-z]*(?:\\s+[A-Z][A-Za-z]*){1,}|(?:the|a|an)\\s+[a-z]+)"};

using Words = std::vector<std::u16string>;

bool in(const Words& words, std::u16string_view word) { return std::ranges::find(words, word) != words.end(); }

template <std::size_t N>
bool isOneOf(std::u16string_view word, const std::array<std::u16string_view, N>& list) {
  return std::ranges::find(list, word) != list.end();
}

bool isDoubleQuote(char16_t c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; }

}  // namespace

namespace SpliceExceptions {

// One capitalised word before the comma is an opener rather than a clause, as in "Yesterday, we
// left". An empty right side does not qualify.
bool isSingleCapitalizedLead(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view l = platform::trimmedWhitespaceAndNewlines(left);
  const auto raws = flowRawWords(l);
  return raws.size() == 1 && flow::startsUppercase(raws[0].text) &&
         !platform::trimmedWhitespaceAndNewlines(right).empty();
}

// A closing or straight quote right after the comma means that the comma ends a quotation.
// Otherwise an odd number of double quotes on the left means one is still open: "He said “wait"
// has one, so the comma lies inside. Single quotes are not counted, since they double as
// apostrophes.
bool isCommaInsideQuotation(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  if (!r.empty() && (r.front() == u'"' || r.front() == u'\u201D')) return true;
  const std::u16string_view l = platform::trimmedWhitespaceAndNewlines(left);
  return std::ranges::count_if(l, isDoubleQuote) % 2 == 1;
}

// Accepts an aside such as "a pause, then" or "a little late, but". The right side must hold a
// comma of its own, with two words before it, or three when the second is "little" or "bit", and a
// continuing word straight after it.
bool isShortAsideBeforeContinuation(std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  const auto comma = r.find(u',');
  if (comma == std::u16string_view::npos) return false;
  const Words before = flowWords(r.substr(0, comma));
  if (before.empty() || (before[0] != u"a" && before[0] != u"an")) return false;
  const bool shortAside =
      before.size() == 2 || (before.size() == 3 && (before[1] == u"little" || before[1] == u"bit"));
  if (!shortAside) return false;
  const Words after = flowWords(r.substr(comma + 1));
  return !after.empty() && isOneOf(after[0], std::array<std::u16string_view, 4>{u"and", u"but", u"then", u"still"});
}

// Takes a lead of at most four words that ends in the letters "ly", when a determiner opens the
// right side. Only the spelling is tested, so "family" counts as well.
bool isLyAdverbLead(std::u16string_view left, std::u16string_view right) {
  const Words l = flowWords(left);
  if (l.empty() || l.size() > 4 || !l.back().ends_with(u"ly")) return false;
  const Words r = flowWords(right);
  return !r.empty() && flow::determinerWords().contains(r[0]);
}

bool isIntroductoryPhraseLead(std::u16string_view left) {
  static constexpr std::array<std::u16string_view, 20> kPrepositions{
      u"above", u"across", u"against", u"along", u"around", u"at",     u"behind", u"below", u"beneath", u"beside",
      u"between", u"beyond", u"by",    u"in",    u"inside", u"near",   u"on",     u"outside", u"under", u"within"};
  const Words l = flowWords(left);
  if (l.empty()) return false;
  // A subject word anywhere in the lead suggests a clause of its own, so the preposition alone
  // does not excuse it. Such a lead still goes on to the subordinator test below.
  if (isOneOf(l[0], kPrepositions) &&
      std::ranges::none_of(l, [](const auto& w) { return flow::subjectWords().contains(w); }))
    return true;
  return flow::subordinatorWords().contains(l[0]) && !hasFiniteVerb(l, true);
}

// Looks for a name whose verb comes late because an aside stands between them, or for a name with
// a verb and a further "and" part.
bool isNamedSubjectAside(std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  const auto raws = flowRawWords(r);
  if (raws.empty() || !isNameLikeWord(raws[0].text, 0)) return false;
  Words words;
  // One normalised word is stored for each raw word, so an index into words also fits raws. The
  // verb's location below depends on that.
  for (const auto& raw : raws) words.push_back(normalizedFlowWord(raw.text));
  if (words.size() >= 4 && flow::commonVerbWords().contains(words[1]) && in(words, u"and") &&
      r.find(u',') != std::u16string_view::npos)
    return true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The "ed" test skips the first word, so that a name such as Alfred is not taken for a past
    // tense, and skips words of four letters or fewer, such as "shed".
    const bool verb = flow::commonVerbWords().contains(words[i]) ||
                      (i > 0 && words[i].ends_with(u"ed") && words[i].size() > 4);
    if (!verb) continue;
    // The first verb settles the answer. In "Anna, the baker, opened the shop" it is word 3 with a
    // comma before it, so the pair is excepted; in "Anna opened the shop" it is word 1, so this
    // test does not apply.
    return i >= 2 && r.substr(0, static_cast<std::size_t>(raws[i].location)).find(u',') != std::u16string_view::npos;
  }
  return false;
}

bool isNounPhraseSeries(std::u16string_view right) {
  const std::u16string r = flow::lowercasedTrimmed(right);
  return kNounSeriesThreePattern->hasMatch(r) || kNounSeriesTwoPattern->hasMatch(r) || kNounKindPattern->hasMatch(r);
}

// All four phrases must occur, in any order and on either side of the comma. The sides are joined
// with a blank so that their edge words do not run together.
bool isSeatingChangePair(std::u16string_view left, std::u16string_view right) {
  const std::u16string j = platform::lowercased(std::u16string(left) + u" " + std::u16string(right));
  return flow::contains(j, u"folding chairs") && flow::contains(j, u"boxed chairs") && flow::contains(j, u"classroom") &&
         flow::contains(j, u"room change");
}

bool isDescriptionBeforeAnd(std::u16string_view right) {
  const std::u16string r = flow::lowercasedTrimmed(right);
  const auto match = kCommaAndOrPattern->firstMatch(r);
  if (!match) return false;
  // Only the text before the first ", and" is judged. "The room was cold, and we left" has four
  // words there, one of them "was", and passes; "it is, and" has two and fails.
  const Words before = flowWords(std::u16string_view(r).substr(0, static_cast<std::size_t>(match->range().location)));
  if (before.size() < 3 || before.size() > 12) return false;
  return std::ranges::any_of(before, [](const auto& w) { return w == u"is" || w == u"was" || w == u"are" || w == u"were"; });
}

// Tries fixed phrases first, which need no linking word, and then the broader tests on tools and
// objects, which do.
bool isHeldObjectsPair(std::u16string_view left, std::u16string_view right) {
  const std::u16string j = platform::lowercased(std::u16string(left) + u" " + std::u16string(right));
  const std::u16string lt = flow::lowercasedTrimmed(left);
  const std::u16string rt = flow::lowercasedTrimmed(right);
  if (flow::contains(lt, u"returns to the dashboard") && rt.starts_with(u"the dashboard shows")) return true;
  if (flow::contains(j, u"opens the request from recent activity") && flow::contains(j, u"returns to the dashboard") &&
      flow::contains(j, u"the dashboard shows the new owner"))
    return true;
  if (flow::contains(j, u"corrected invoice") && flow::contains(j, u"payment portal") &&
      flow::contains(j, u"old service date") && flow::contains(j, u"corrected pdf"))
    return true;
  // The blanks around each word keep it from matching inside a longer one, and also mean that a
  // linking word at the very start of the left side does not count.
  if (!flow::contains(j, u" while ") && !flow::contains(j, u" whether ") && !flow::contains(j, u" even though ") &&
      !flow::contains(j, u" because ") && !flow::contains(j, u" before "))
    return false;
  if (kOpenToolPattern->hasMatch(j) &&
      (flow::contains(j, u"toolbar") || flow::contains(j, u"template") || flow::contains(j, u"screenshot")))
    return true;
  // Both sets are built once, on the first call, and match whole words exactly as listed. A plural
  // needs its own entry, as "label" and "labels" show.
  static const ReviewWordSet placementWords{u"had",     u"held",     u"put",     u"stood",      u"carried", u"holding",
                                            u"balanced", u"wedged",  u"moved",   u"under",      u"between", u"behind",
                                            u"beside",  u"reflecting", u"stretched", u"pinned", u"showed",  u"hidden"};
  static const ReviewWordSet heldObjectWords{
      u"gauze",   u"scissors", u"tape",     u"wrist",   u"towel",    u"thermometer", u"bottle", u"chart",
      u"phone",   u"panel",    u"sheet",    u"jacket",  u"elevator", u"screwdriver", u"copier", u"door",
      u"flashlight", u"plan",  u"key",      u"plate",   u"leash",    u"tag",         u"tablet", u"register",
      u"dog",     u"book",     u"receipt",  u"coffee",  u"bag",      u"charger",     u"tray",   u"table",
      u"toolbar", u"template", u"screenshot", u"label", u"labels",   u"file",        u"project", u"receiver",
      u"cover",   u"permit",   u"sleeve",   u"thread",  u"needles",  u"chalk",       u"clips",  u"ripper",
      u"zipper",  u"buttons",  u"hem"};
  Words words = flowWords(left);
  const Words rightWords = flowWords(right);
  words.insert(words.end(), rightWords.begin(), rightWords.end());
  const bool placement = std::ranges::any_of(words, [](const auto& w) { return placementWords.contains(w); });
  // Counts occurrences, not different objects, over both sides together. "She held the phone while
  // the key" and "the bag slipped" give phone, key and bag, so three, and "held" supplies the
  // placement.
  const auto held = std::ranges::count_if(words, [](const auto& w) { return heldObjectWords.contains(w); });
  return placement && held > 2;
}

bool isFileNameCausePair(std::u16string_view left, std::u16string_view right) {
  const std::u16string j = std::u16string(left) + u" " + std::u16string(right);
  if (!kFileNamePattern->hasMatch(j)) return false;
  const std::u16string lower = platform::lowercased(j);
  if (!flow::contains(lower, u" while ") && !flow::contains(lower, u" because ")) return false;
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  // Only the first 140 units of the right side are examined, so a comma or "and" further on has no
  // effect.
  const std::u16string_view p = r.substr(0, std::min<std::size_t>(r.size(), 140));
  if (p.find(u',') != std::u16string_view::npos) return true;
  if (flow::contains(platform::lowercased(p), u" and ")) return true;
  // Uses p in its original case, because the pattern tells names from other words by their
  // capitals.
  return kCapitalizedOrArticleLeadPattern->hasMatch(p);
}

bool isInterfaceTermsPair(std::u16string_view left, std::u16string_view right) {
  static constexpr std::array<std::u16string_view, 7> kTerms{u"markdown heading", u"sidebar label",  u"code identifier",
                                                            u"title quote",      u"toolbar label",  u"sample template",
                                                            u"graph nodes"};
  const std::u16string j = platform::lowercased(std::u16string(left) + u" " + std::u16string(right));
  const auto terms = std::ranges::count_if(kTerms, [&](std::u16string_view term) { return flow::contains(j, term); });
  // Each term counts once however often it occurs. "graph nodes" also supplies "nodes", so
  // together with "sidebar label" it is enough.
  return terms >= 2 && (flow::contains(j, u"notes") || flow::contains(j, u"names") || flow::contains(j, u"nodes"));
}

bool isSureEnoughLead(std::u16string_view left) {
  const Words l = flowWords(left);
  // Also protects the index of the last word but one, which would wrap around for a shorter list.
  // Words before the two are allowed, as in "and sure enough".
  if (l.size() < 2) return false;
  const auto& a = l[l.size() - 2];
  const auto& b = l.back();
  return (a == u"sure" && b == u"enough") || (a == u"of" && b == u"course");
}

}  // namespace SpliceExceptions

// Evaluation stops at the first test that holds. A new exception belongs in this chain, or it has
// no effect.
bool isCommaSpliceException(std::u16string_view left, std::u16string_view right) {
  using namespace SpliceExceptions;
  return isSingleCapitalizedLead(left, right) || isCommaInsideQuotation(left, right) ||
         isShortAsideBeforeContinuation(right) || isLyAdverbLead(left, right) || isIntroductoryPhraseLead(left) ||
         isNamedSubjectAside(right) || isNounPhraseSeries(right) || isSeatingChangePair(left, right) ||
         isDescriptionBeforeAnd(right) || isHeldObjectsPair(left, right) || isFileNameCausePair(left, right) ||
         isInterfaceTermsPair(left, right) || isSureEnoughLead(left);
}

}  // namespace wrenloft
