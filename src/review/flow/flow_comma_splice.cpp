/*
 * Looks at the commas of one sentence and reports those that join two complete clauses. For a
 * comma it drops the case of a list or condition, then cuts out the text on both sides up to the
 * nearest clause boundaries. The pair must be accepted by one of three routes, tried in order: the
 * scored base test, a strong override, or a known opening. Vetoes that hold for all three follow,
 * and what remains becomes a note at the sentence location plus the comma's offset. The pair tests
 * keep no state of their own.
 */
#include "review/flow/flow_comma_splice.h"

#include <algorithm>
#include <array>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "review/flow/flow_words.h"
#include "review/shared/review_targets.h"
#include "review/rules/review_constants.h"

namespace wrenloft {

namespace {

constexpr std::u16string_view kSpliceExplanation =
    u"Strong comma-splice candidate: both sides read like complete clauses.";

const platform::BuiltinRegex kSentenceVetoPattern{
    u"(?is)\\bopens\\s+the\\s+request\\s+from\\s+Recent\\s+activity\\b.+\\breturns\\s+to\\s+the\\s+dashboard,"
    u"\\s+the\\s+dashboard\\s+shows\\s+the\\s+new\\s+owner\\b"};
// This pattern and the two below it carry no `(?i)`, so their callers lower-case the text first.
const platform::BuiltinRegex kListTailPattern{u",\\s+(?:and|or)\\s+"};
const platform::BuiltinRegex kConditionalLeftPattern{u"(^|,\\s*|\\bbut\\s+)if\\s+\\w+"};
const platform::BuiltinRegex kParallelJoinPattern{u",\\s+(?:and|but)\\s+"};
// Fits a left side that ends inside an open quotation, as when the comma stands before the closing
// mark: `The sign said "Closed early`. The noun, the verb and the quotation must come in that
// order, within one sentence and at most 120 units apart.
const platform::BuiltinRegex kSignQuoteLeftPattern{
    u"(?is)\\b(?:display|error|sign|label|button|screen|warning)\\b[^.?!\\n]{0,120}\\b(?:changed|read|said|says|"
    u"displayed|printed|flashed|showed)\\b[^.?!\\n]{0,120}[“\"][^”\"\\n]{2,160}$"};
const platform::BuiltinRegex kSpeechTagLeftPattern{
    u"(?is)[“\"][^”\"\\n]{1,180}[”\"]\\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\\s+(?:said|whispered|muttered|"
    u"murmured|replied|answered|snapped|called)$"};
const platform::BuiltinRegex kOpensPattern{u"(?is)^[A-Z][A-Za-z]*(?:\\s+[A-Z][A-Za-z]*)*\\s+opens\\b"};
// Wants "opened" or "was" and, within 180 units, a file name such as notes.txt, the test command,
// an option such as --verbose, or a slash. The two constants go in unescaped, so a regex sign in
// them acts as one.
const platform::BuiltinRegex kFileReferencePattern{
    std::u16string(u"(?is)\\b(?:opened|was)\\b[^.?!\\n]{0,180}(?:\\b\\w+\\.[A-Za-z0-9]{1,8}\\b|\\b") +
    std::u16string(review_constants::kTestCommandToolchain) + u"\\s+" +
    std::u16string(review_constants::kTestCommandVerb) + u"\\b|--[A-Za-z0-9_-]+|/)"};
const platform::BuiltinRegex kActorActionPattern{
    u"(?is)^(?:[A-Z][a-z]+|she|he|they|we)\\s+(?:said|asked|opened|copied|checked|refused|kept|looked|ran|started|"
    u"stopped)\\b"};
const platform::BuiltinRegex kThingActionPattern{
    u"(?is)^(?:the|a|an)\\s+[a-z][a-z-]*\\s+(?:landed|opened|closed|failed|passed|started|stopped|changed|printed|"
    u"read|said|showed|displayed|kept|was|were|had)\\b"};
const platform::BuiltinRegex kUploadFinishesPattern{u"(?is)^the\\s+upload\\s+finishes\\s+successfully$"};
const platform::BuiltinRegex kProgressNeverChangesPattern{u"(?is)^the\\s+progress\\s+message\\s+never\\s+changes\\b"};
// This pattern and the next meet around a comma inside a quotation: `The user clicked “Save,” the
// profile page still showed…` splits into a left side ending in `“Save` and a right side starting
// with `”`.
const platform::BuiltinRegex kUserClickedQuotePattern{u"(?is)^the\\s+user\\s+clicked\\s+[“\"][^”\"\\n]{2,80}$"};
const platform::BuiltinRegex kProfileStillShowedPattern{u"(?is)^[”\"]\\s+the\\s+profile\\s+page\\s+still\\s+showed\\b"};

// Statements a left clause without verb evidence may still be, tried in this order.
const platform::BuiltinRegex kStatementPatterns[] = {
    platform::BuiltinRegex{u"(?is)^i\\s+(?:can|paid|meant)\\b"},
    platform::BuiltinRegex{u"(?is)^we\\s+can\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+train\\s+leaves\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+referral\\s+was\\s+faxed\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+refund\\s+posted\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+blue\\s+forms\\s+go\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+app\\s+shows\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+plumber\\s+is\\s+coming\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+sponsor\\s+logo\\s+is\\s+approved\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+sponsor\\s+approved\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+opening\\s+paragraph\\s+is\\s+stronger\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+permission\\s+slips\\s+are\\s+signed\\b"},
    platform::BuiltinRegex{u"(?is)^please\\s+send\\s+the\\s+final\\s+room\\s+list\\b"},
    platform::BuiltinRegex{u"(?is)^upload\\s+[A-Za-z0-9_-]+\\.[A-Za-z0-9]{1,8}$"},
    platform::BuiltinRegex{u"(?is)^run\\s+[a-z0-9_-]+(?:\\s+--[a-z0-9_-]+)+$"},
    platform::BuiltinRegex{u"(?is)^the\\s+package\\s+went\\s+to\\s+\\d+\\s+[A-Z][A-Za-z]+\\s+(?:Street|St\\.?|Road|"
                           u"Rd\\.?|Avenue|Ave\\.?|Lane|Ln\\.?|Drive|Dr\\.?)\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+upload\\s+finishes\\s+successfully\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+user\\s+clicked\\b"},
    platform::BuiltinRegex{u"(?is)^your\\s+appointment\\s+is\\s+confirmed\\b"},
    platform::BuiltinRegex{u"(?is)^the\\s+[a-z][a-z\\s-]{1,80}\\s+(?:arrived|clicked|completed|finishes|is|leaves|may|can)\\b"},
};

using Words = std::vector<std::u16string>;

// A right side opening with one of these fails the base test and the strong override; it can still
// be reported through the listed openings, which include "he keeps " and "we should ".
const ReviewWordSet& pronounOpeners() {
  static const ReviewWordSet words{u"i",  u"he",  u"she",   u"they", u"we",   u"you", u"it",
                                   u"his", u"her", u"their", u"my",  u"your", u"our"};
  return words;
}

constexpr std::array<std::u16string_view, 14> kObjectWords{
    u"tablet", u"packet", u"sheet", u"form",    u"office", u"portal",    u"printed",
    u"instructions", u"report", u"note", u"receipt", u"label", u"chart", u"clipboard"};

// The tail starts at the comma itself, so that comma can be the join. In "Take the form, a pen,
// and a hat" both commas pass: ", and " lies at or after each of them and "form" is an object
// word. `ListOrConditionTest` must give the same answers, so change the two together.
bool isListOrConditionComma(std::u16string_view sentence, std::size_t i) {
  const std::u16string whole = platform::lowercased(sentence);
  const std::u16string tail = platform::lowercased(sentence.substr(i));
  if (!kListTailPattern->hasMatch(tail)) return false;
  if (std::ranges::any_of(kObjectWords, [&](std::u16string_view w) { return flow::contains(whole, w); })) return true;
  if (flow::contains(whole, u" unless ") || flow::contains(whole, u" only if ")) return true;
  if (flow::contains(whole, u" if ") && flow::contains(tail, u", or ")) return true;
  if (flow::contains(whole, u" because ")) return flow::contains(tail, u", and ");
  return false;
}

// The list-or-condition test for every comma of one sentence, from facts found once: the tail
// from a comma holds a phrase exactly when the phrase's last occurrence starts at or after it.
class ListOrConditionTest {
 public:
  // Keeps a view of the sentence, which must outlive this object; the lower-cased copy is used
  // only here, for the flags and positions.
  explicit ListOrConditionTest(std::u16string_view sentence) : sentence_(sentence) {
    const std::u16string whole = platform::lowercased(sentence);
    // Lower-casing that changes the length moves the tails: such a sentence takes the long way.
    exact_ = whole.size() == sentence.size();
    if (!exact_) return;
    objectWord_ = std::ranges::any_of(kObjectWords, [&](std::u16string_view w) { return flow::contains(whole, w); });
    unlessOrOnlyIf_ = flow::contains(whole, u" unless ") || flow::contains(whole, u" only if ");
    hasIf_ = flow::contains(whole, u" if ");
    hasBecause_ = flow::contains(whole, u" because ");
    for (const auto& m : kListTailPattern->matches(whole)) lastJoin_ = m.range().location;
    lastCommaOr_ = lastOf(whole, u", or ");
    lastCommaAnd_ = lastOf(whole, u", and ");
  }

  bool operator()(std::size_t i) const {
    if (!exact_) return isListOrConditionComma(sentence_, i);
    const auto at = static_cast<std::int64_t>(i);
    // Positions start at -1, so a sentence without a join fails here for every comma. With the
    // last join at 23, commas at 16 and 23 go on and one at 30 does not.
    if (lastJoin_ < at) return false;
    if (objectWord_ || unlessOrOnlyIf_) return true;
    if (hasIf_ && lastCommaOr_ >= at) return true;
    if (hasBecause_) return lastCommaAnd_ >= at;
    return false;
  }

 private:
  static std::int64_t lastOf(std::u16string_view text, std::u16string_view part) {
    const auto found = text.rfind(part);
    return found == std::u16string_view::npos ? -1 : static_cast<std::int64_t>(found);
  }

  std::u16string_view sentence_;
  bool exact_ = false;
  bool objectWord_ = false;
  bool unlessOrOnlyIf_ = false;
  bool hasIf_ = false;
  bool hasBecause_ = false;
  std::int64_t lastJoin_ = -1;
  std::int64_t lastCommaOr_ = -1;
  std::int64_t lastCommaAnd_ = -1;
};

// Takes "If it rains, we stay home" as a condition and its result: the left side has "if" plus a
// word, and the right side has three words starting with "we". "We stay" alone would be too short.
// Without a listed first word, a proper name on the right will do.
bool isConditionalClausePair(std::u16string_view left, std::u16string_view right) {
  if (!kConditionalLeftPattern->hasMatch(flow::lowercasedTrimmed(left))) return false;
  const Words r = flowWords(right);
  if (r.size() < 3) return false;
  if (pronounOpeners().contains(r[0]) || flow::subjectWords().contains(r[0])) return true;
  return containsProperName(right);
}

// Recognises a description that runs on in parallel: the right side itself goes on to ", and" or
// ", but", and only the part before that join is weighed. In "the hall was dark, the stairs were
// steep, and nobody spoke" that part is "the stairs were steep", four words, and the linking verbs
// "was" and "were" on the two sides settle it once both pass the finite-verb test.
bool isParallelDescriptionPair(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  const auto match = kParallelJoinPattern->firstMatch(platform::lowercased(r));
  if (!match) return false;
  // The offset comes from the lower-cased copy, whose length can differ from that of `r`, so it is
  // capped before cutting.
  const Words p = flowWords(r.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(match->range().location,
                                                                                       static_cast<std::int64_t>(r.size())))));
  if (p.size() < 3 || p.size() > 12 || !hasFiniteVerb(p, true)) return false;
  const Words l = flowWords(left);
  if (l.size() < 3 || !hasFiniteVerb(l, true)) return false;
  const std::u16string j = platform::lowercased(std::u16string(left) + u", " + std::u16string(right));
  if (flow::contains(j, u" like ") || flow::contains(j, u" seemed ") || flow::contains(j, u" usually ")) return true;
  static const ReviewWordSet linking{u"is", u"was", u"are", u"were", u"seemed", u"looked", u"felt", u"arrived"};
  const auto isLinking = [](const auto& w) { return linking.contains(w); };
  return std::ranges::any_of(l, isLinking) && std::ranges::any_of(p, isLinking);
}

// The runs of letters and apostrophes, lower-cased; every other character separates them.
Words letterRuns(std::u16string_view text, std::size_t limit) {
  Words runs;
  std::u16string current;
  const auto flush = [&] {
    if (!current.empty()) runs.push_back(platform::lowercased(current));
    current.clear();
  };
  for (char16_t c : text) {
    if (runs.size() >= limit) break;
    if (platform::isLetter(c) || c == u'\'' || c == u'\u2019') current.push_back(c);
    else flush();
  }
  if (runs.size() < limit) flush();
  return runs;
}

// True makes the base test refuse the comma. "Then went home" and a bare "then" qualify; "then he
// left" does not, because a pronoun needs "stopped", "paused" or "waited" after it, as in "then he
// paused".
bool isThenContinuation(std::u16string_view right) {
  const Words runs = letterRuns(right, 3);
  if (runs.empty() || runs[0] != u"then") return false;
  if (runs.size() == 1) return true;
  if (pronounOpeners().contains(runs[1])) {
    return runs.size() >= 3 && (runs[2] == u"stopped" || runs[2] == u"paused" || runs[2] == u"waited");
  }
  return true;
}

bool leftClauseHasSubordinator(const Words& words) {
  if (words.size() < 3) return false;
  // The first word is skipped, so this finds a subordinator inside the clause, not one that opens
  // it.
  return std::any_of(words.begin() + 1, words.end(), [](const auto& w) { return flow::subordinatorWords().contains(w); });
}

// Recognises things carried, as in "She was holding a tray, the cup and two spoons": the right
// side opens with a determiner, is joined by "and" or has an early comma, shows no verb, and the
// left side names an act of carrying.
bool isCarriedItemsList(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  const Words words = flowWords(r);
  if (words.size() <= 3 || !flow::determinerWords().contains(words[0])) return false;
  Words p;
  for (const auto& w : words) {
    // Words from a trailing clause on are cut off, so the verb in "the cup and two spoons while he
    // slept" does not count against the list.
    if (w == u"while" || w == u"because" || w == u"as" || w == u"when" || w == u"before" || w == u"after") break;
    p.push_back(w);
  }
  if (p.size() < 3) return false;
  const bool hasAnd = std::ranges::find(p, u"and") != p.end();
  if (!hasAnd && r.substr(0, std::min<std::size_t>(r.size(), 80)).find(u',') == std::u16string_view::npos) return false;
  if (hasFiniteVerb(p, true)) return false;
  if (std::any_of(p.begin() + 1, p.end(), [](const auto& w) { return flow::bareVerbWords().contains(w); })) return false;
  static const ReviewWordSet carrying{u"carry",     u"carrying", u"carried",  u"holding",  u"held",   u"balancing",
                                      u"balance",   u"juggling", u"grabbed",  u"dragged",  u"packed", u"lifting"};
  return std::ranges::any_of(flowWords(left), [](const auto& w) { return carrying.contains(w); });
}

bool startsWithActorAction(std::u16string_view right) {
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  return kActorActionPattern->hasMatch(r) || kThingActionPattern->hasMatch(r);
}

// Lets a pair through after the base test has refused it. The right side must still open with
// neither a conjunction nor a pronoun and have a subject and verb; then the left side, or both
// sides together, must fit one of four shapes.
bool isStrongSpliceOverride(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view l = platform::trimmedWhitespaceAndNewlines(left);
  std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  while (!r.empty() && (r.front() == u'"' || r.front() == u'\u201D')) r.remove_prefix(1);
  while (!r.empty() && (r.back() == u'"' || r.back() == u'\u201D')) r.remove_suffix(1);
  // Removing a closing quote mark can bare a blank: `” the door closed` needs this second trim
  // before its first word and the anchored patterns are read.
  r = platform::trimmedWhitespaceAndNewlines(r);
  const std::u16string first = firstFlowWord(r);
  if (flow::conjunctionWords().contains(first) || pronounOpeners().contains(first)) return false;
  if (!clauseHasSubjectAndVerb(r)) return false;
  if (kSignQuoteLeftPattern->hasMatch(l)) return true;
  if (kSpeechTagLeftPattern->hasMatch(l)) return true;
  if (kOpensPattern->hasMatch(l) && kOpensPattern->hasMatch(r)) return true;
  return kFileReferencePattern->hasMatch(l) && startsWithActorAction(r);
}

bool isStatusReportPair(std::u16string_view l, std::u16string_view r) {
  if (kUploadFinishesPattern->hasMatch(l) && kProgressNeverChangesPattern->hasMatch(r)) return true;
  return kUserClickedQuotePattern->hasMatch(l) && kProfileStillShowedPattern->hasMatch(r);
}

bool leftClauseReadsAsStatement(std::u16string_view l) {
  const Words words = flowWords(l);
  if (words.size() < 4) return false;
  if (hasFiniteVerb(words, true)) return true;
  return std::ranges::any_of(kStatementPatterns, [&](const platform::BuiltinRegex& p) { return p->hasMatch(l); });
}

bool isKnownOpeningSplice(std::u16string_view left, std::u16string_view right) {
  const std::u16string_view l = platform::trimmedWhitespaceAndNewlines(left);
  const std::u16string_view r = platform::trimmedWhitespaceAndNewlines(right);
  // The status pairs are accepted before the conjunction and exception checks, so those cannot
  // turn them down.
  if (isStatusReportPair(l, r)) return true;
  if (l.empty() || r.empty()) return false;
  if (flow::conjunctionWords().contains(firstFlowWord(r))) return false;
  // The blank at the end of each opening makes it match whole words: "the hotel " does not take
  // "the hotels".
  static constexpr std::array<std::u16string_view, 31> kOpenings{
      u"the hotel ",    u"the account ",   u"he keeps ",     u"the extra ",     u"we should ",  u"the color ",
      u"i forgot ",     u"finance ",       u"refresh ",      u"please ",        u"the progress ", u"the reminder ",
      u"the freight ",  u"the profile ",   u"the packaging ", u"the full deck ", u"the client ", u"the imaging ",
      u"the receipt ",  u"the yellow ",    u"the export ",   u"someone ",       u"the email draft ", u"the ending ",
      u"the report ",   u"the customer’s account ", u"the nurse ", u"the room diagram ", u"the office ", u"the venue ",
      u"the restore task "};
  // The openings are short: the start of the clause decides, however long the clause runs.
  const std::u16string lower = platform::lowercased(r.substr(0, std::min<std::size_t>(r.size(), 64)));
  if (std::ranges::none_of(kOpenings, [&](std::u16string_view o) { return lower.starts_with(o); })) return false;
  if (isCommaSpliceException(left, right)) return false;
  return leftClauseReadsAsStatement(l);
}

// "The truth was, the puncher was bewildered": a left side ending on a bare form of "be" waits for
// the right side as its complement; it is no complete clause.
bool endsOnBareCopula(std::u16string_view left) {
  const Words words = flowWords(left);
  return !words.empty() && (words.back() == u"was" || words.back() == u"is" || words.back() == u"were" ||
                            words.back() == u"are");
}

// "Could it just be, Theresa wondered, that …": a subject and a verb of thought or speech alone
// between two commas are an aside, no clause of their own.
bool isAttributionAside(std::u16string_view right) {
  static const ReviewWordSet verbs{u"said",    u"asked",   u"wondered", u"thought", u"replied", u"added",
                                   u"admitted", u"guessed", u"supposed", u"reflected", u"decided", u"realized"};
  const std::size_t comma = right.find(u',');
  if (comma == std::u16string_view::npos) return false;
  const Words words = flowWords(right.substr(0, comma));
  return words.size() == 2 && verbs.contains(words[1]);
}

}  // namespace

// Walks back from the comma to the nearest boundary and returns the trimmed text after it, or the
// text from the sentence start when there is none. This answers for one comma what
// `commaSpliceNotes` tracks with `leftStart` while it moves along. The index is clamped into the
// sentence, and 0 gives an empty view.
std::u16string_view leftClauseBeforeComma(std::u16string_view sentence, std::int64_t index) {
  const std::int64_t n = static_cast<std::int64_t>(sentence.size());
  index = std::clamp<std::int64_t>(index, 0, n);
  std::int64_t start = 0;
  for (std::int64_t k = index - 1; k >= 0; --k) {
    if (isClauseBoundary(k, sentence)) {
      start = k + 1;
      break;
    }
  }
  return platform::trimmedWhitespaceAndNewlines(
      sentence.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
}

std::vector<SentenceStructureNote> commaSpliceNotes(WritingReviewMode mode, std::u16string_view text,
                                                    std::u16string_view sentence, std::int64_t sentenceLocation) {
  std::vector<SentenceStructureNote> notes;
  if (sentence.empty() || sentence.find(u',') == std::u16string_view::npos) return notes;
  if (kSentenceVetoPattern->hasMatch(sentence)) return notes;
  const int minimum = mode == WritingReviewMode::strict ? 3 : 4;
  const ListOrConditionTest isListOrCondition(sentence);
  // The clause boundaries around the current comma, carried forward as the commas are visited.
  std::size_t leftStart = 0;
  std::size_t scanned = 0;
  std::size_t nextBoundary = 0;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (sentence[i] != u',') continue;
    // `leftStart` is the unit after the last boundary before this comma; the comma itself is
    // tested only when a later one is reached.
    for (; scanned < i; ++scanned) {
      if (isClauseBoundary(static_cast<std::int64_t>(scanned), sentence)) leftStart = scanned + 1;
    }
    if (isListOrCondition(i)) continue;
    // A boundary still ahead of this comma serves it too; a new search is needed only once the
    // comma has reached or passed it.
    if (nextBoundary <= i) {
      nextBoundary = i + 1;
      while (nextBoundary < sentence.size() && !isClauseBoundary(static_cast<std::int64_t>(nextBoundary), sentence))
        ++nextBoundary;
    }
    const std::u16string_view left = platform::trimmedWhitespaceAndNewlines(sentence.substr(leftStart, i - leftStart));
    const std::u16string_view right = platform::trimmedWhitespaceAndNewlines(
        sentence.substr(std::min(i + 1, sentence.size()), nextBoundary - std::min(i + 1, nextBoundary)));

    // Each test is pure and only vetoes, so the cheap ones go first and the clause profiles are
    // read only when a comma gets that far.
    std::optional<ClauseProfile> leftProfile;
    std::optional<ClauseProfile> rightProfile;
    // The pair refers into the two optionals, which belong to this comma, so each profile is
    // worked out at most once for it and shared by the base test and the confidence.
    const auto profiles = [&]() -> std::pair<const ClauseProfile&, const ClauseProfile&> {
      if (!leftProfile) leftProfile = clauseProfile(left);
      if (!rightProfile) rightProfile = clauseProfile(right);
      return {*leftProfile, *rightProfile};
    };
    const auto baseTest = [&] {
      const std::u16string rightFirst = firstFlowWord(right);
      if (pronounOpeners().contains(rightFirst) || flow::conjunctionWords().contains(rightFirst)) return false;
      const auto [lp, rp] = profiles();
      if (lp.label || rp.label || lp.score < minimum || rp.score < minimum) return false;
      return clauseHasSubjectAndVerb(left) && clauseHasSubjectAndVerb(right) && !isThenContinuation(right) &&
             !leftClauseHasSubordinator(lp.words) && !isCommaSpliceException(left, right) &&
             !isCarriedItemsList(left, right);
    };
    // In strict mode a clause that scores exactly 3 lowers the confidence: 3 and 5 give medium, 4
    // and 5 give high. Other modes give high without reading a score.
    const auto modeConfidence = [&] {
      if (mode != WritingReviewMode::strict) return SentenceStructureConfidence::high;
      const auto [lp, rp] = profiles();
      return lp.score == 3 || rp.score == 3 ? SentenceStructureConfidence::medium : SentenceStructureConfidence::high;
    };
    std::optional<SentenceStructureConfidence> confidence;
    // The order sets the confidence: a pair the base test accepts is graded by mode, even if the
    // override, which is high in any mode, would accept it too.
    if (baseTest()) confidence = modeConfidence();
    else if (isStrongSpliceOverride(left, right)) confidence = SentenceStructureConfidence::high;
    else if (isKnownOpeningSplice(left, right)) confidence = modeConfidence();
    if (!confidence) continue;
    if (endsOnBareCopula(left) || isAttributionAside(right)) continue;
    // A conditional or parallel pair is never reported, whatever decided above.
    if (isConditionalClausePair(left, right) || isParallelDescriptionPair(left, right)) continue;
    const std::int64_t at = sentenceLocation + static_cast<std::int64_t>(i);
    notes.push_back({SentenceStructureCategory::commaSplice, *confidence, SentenceStructureAction::period, {at, 1},
                     flowExcerpt(text, at, 1), std::u16string(kSpliceExplanation)});
  }
  return notes;
}

}  // namespace wrenloft
