/*
 * Looks for punctuation slips around quoted speech and turns them into notes for the writer. Regex
 * patterns and word lists propose a candidate, guards then drop the shapes that only resemble a
 * slip, and what survives is built by note(). The callers hand in a block, sentence or range
 * together with the whole text, so offsets found locally are shifted by the piece's start before a
 * note is made. The functions that return notes do not depend on each other's results and share
 * only constant patterns and word sets, so they can run in any order.
 */
#include "review/flow/flow_dialogue_notes.h"

#include <algorithm>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_words.h"
#include "review/rules/text/literal_alternatives.h"
#include "review/rules/text/quote_guards.h"

namespace wrenloft {

namespace {

constexpr std::u16string_view kTagCleanup =
    u"Mechanical dialogue cleanup; this looks like a dialogue tag after the quote.";
constexpr std::u16string_view kNarrationQuestion = u"The question mark is attached to narration, not the quoted speech.";
constexpr std::u16string_view kDirectQuestion = u"This reads like a direct question.";
constexpr std::u16string_view kCrossParagraph =
    u"Dialogue punctuation may cross paragraphs here; check whether this is intentional multi-paragraph speech.";
constexpr std::u16string_view kEllipsisRhythm =
    u"Section-level rhythm note: ellipses are doing noticeable pacing work here.";

// Group 1 is the full stop just inside the closing quote, group 2 the word before the verb and
// group 3 the verb. Matching is case-sensitive, and the loop in dialogueTagAfterQuoteNotes relies
// on this numbering.
const platform::BuiltinRegex kPeriodBeforeTagPattern{
    u"[“\"][^”\"\\n]+(\\.)[”\"]\\s+([a-z][a-z'’]*|[A-Z][a-z]+)\\s+(said|whispered|replied|called|murmured|shouted|"
    u"answered)\\b"};
// The quoted text may hold no comma, full stop, question mark, exclamation mark or ellipsis
// character, so a match means nothing separates speech from tag. There is no punctuation group
// here: group 1 is the word before the verb and group 2 the verb.
const platform::BuiltinRegex kTagWithoutCommaPattern{
    u"[“\"][^”\"\\n,.\\?!…]+[”\"]\\s+([a-z][a-z'’]*|[A-Z][a-z]+)\\s+(said|asked|whispered|replied|called|murmured|"
    u"shouted)\\b"};
// The verbs that end each tag pattern's matches, spelled exactly as the pattern spells them.
const LiteralAlternatives kPeriodBeforeTagVerbs{u"said",     u"whispered", u"replied", u"called",
                                                u"murmured", u"shouted",   u"answered"};
// Keep each list in step with its pattern. A verb added to the pattern but not here would be
// missed by a screened search, because the pattern would not run on blocks where that verb is the
// only one.
const LiteralAlternatives kTagWithoutCommaVerbs{u"said",   u"asked",    u"whispered", u"replied",
                                                u"called", u"murmured", u"shouted"};
const platform::BuiltinRegex kQuoteSpanPattern{u"[“\"][^”\"\\n]{1,180}[”\"]"};
const platform::BuiltinRegex kEllipsisPattern{u"\\.\\.\\.|…"};

const platform::BuiltinRegex kSignReadingGuard{
    u"^[“\"][^”\"\\n]{1,180}[”\"]\\s+(?:the\\s+)?(?:display|screen|sign|label|sticker|receipt|note|plaque|button|"
    u"warning|file|folder)\\s+(?:read|said|displayed|printed|flashed|showed)\\b",
    {.caseInsensitive = true}};
// Covers a quoted question that breaks off in a comma, ellipsis or dash before its tag, as in
// “What are you—” she said.
const platform::BuiltinRegex kCutQuestionGuard{
    u"(?is)^[“\"]\\s*(?:what|why|where|when|how|who|which|whose|are|is|do|does|did|can|could|should|would|will|have|"
    u"has|had)\\b[^”\"\\n]{0,160}(?:,|…|\\.{3}|—|–)[”\"]\\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\\s+(?:said|started|"
    u"stopped|whispered|muttered|murmured|replied|answered|snapped|called|looked|nodded)\\b"};
// Starts at a closing quote, for a sentence whose text begins right after the quoted words: ” is
// what he wrote. would otherwise open with "is" and read as a question.
const platform::BuiltinRegex kStatementAfterQuoteGuard{
    u"(?is)^[”\"]\\s+(?:is|are|was|were|matters|matter|means|meant|became|becomes|looks|looked|reads|read)\\b"
    u"[^.?!\\n]{0,220}\\.$"};
const platform::BuiltinRegex kQuotedTitleGuard{
    u"(?is)\\b(?:called|titled|named|section\\s+called|chapter\\s+title\\s+was)\\s+[“\"][^”\"\\n]{3,140}\\?[”\"]"};
// Has no case-insensitive flag, so only a lowercase opener matches: "is stronger than before." is
// silenced, while the same words starting with "Is" are not.
const platform::BuiltinRegex kComparisonGuard{
    u"(?s)^(?:is|are|was|were)\\s+(?:stronger|weaker|better|worse|more|less|still|not)\\b[^.?!\\n]{0,220}\\.$"};
const platform::BuiltinRegex kAskedTagGuard{
    u"(?is)^[”\"]\\s+(?:the\\s+[a-z]{2,}|(?:Mr|Mrs|Ms|Dr|Prof)\\.\\s+[A-Z][A-Za-z’'-]*|[A-Z][A-Za-z’'-]*|she|he|they|"
    u"we)\\s+(?:asked|asks)\\b[^.?!\\n]{0,240}\\.$"};
// The comma inside the quote, the tag and the second comma before "which" are all required, as in
// “Fine,” she said, which was odd. What follows is narration, so a question mark at the end does
// not belong to the speech.
const platform::BuiltinRegex kNarrationWhichPattern{
    u"[“\"][^”\"\\n]{1,180},[”\"]\\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\\s+(?:said|whispered|muttered|murmured|"
    u"replied|answered|snapped|called)\\s*,\\s+which\\b",
    {.caseInsensitive = true}};
const platform::BuiltinRegex kQuotedQuestionSaidPattern{
    u"(?is)^[“\"]\\s*(?:what|why|where|when|how|who|which|whose|are|is|do|does|did|can|could|should|would|will|have|"
    u"has|had)\\b[^”\"\\n.?!]{0,140},[”\"]\\s+(?:[A-Z][A-Za-z’'-]*(?:\\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\\s+"
    u"(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\\b"};
// Looser than the pattern for "said": the comma before the closing quote is optional, full stops
// may occur inside the quote, and the speaker may also be "the waiter" or a title with a name.
const platform::BuiltinRegex kQuotedQuestionAskedPattern{
    u"(?is)^[“\"]\\s*(?:what|why|where|when|how|who|which|whose|are|is|do|does|did|can|could|should|would|will|have|"
    u"has|had)\\b[^”\"\\n?!]{0,180},?[”\"]\\s+(?:the\\s+[a-z]{2,}|(?:Mr|Mrs|Ms|Dr|Prof)\\.\\s+[A-Z][A-Za-z’'-]*|"
    u"[A-Z][A-Za-z’'-]*(?:\\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\\s+asked\\b"};

// One match is enough. The first entry handles a thought followed by its tag, as in "What did he
// want, she wondered."; the fourth handles commands such as "Do not open it.", whose first word
// would otherwise count as an auxiliary.
const platform::BuiltinRegex kReportedQuestionPatterns[] = {
    platform::BuiltinRegex{u"(?is)^(?:what|why|where|when|how|who|whose)\\b[^.?!\\n]{0,180},\\s+(?:[A-Z][A-Za-z’'-]*|"
                           u"she|he|they|we|i)\\s+(?:asked|said|wondered|whispered|muttered|murmured|replied|answered|"
                           u"called|thought)\\b"},
    platform::BuiltinRegex{u"(?is)\\b(?:asked|wondered|knew|decided|remembered|learned|saw|understood|realized|noticed|"
                           u"explained)\\s+(?:what|why|how|where|who|when|whether|if)\\b"},
    platform::BuiltinRegex{u"(?is)\\b(?:can(?:not|'t|’t)|can\\s+not|could(?:n't|n’t)|could\\s+not)\\s+tell\\s+whether\\b"},
    platform::BuiltinRegex{u"(?is)^\\s*(?:do\\s+not|don't|dont|stop|stay|hold|keep|leave|wait)\\b"},
    platform::BuiltinRegex{u"(?is)^\\s*what\\s+is\\s+is\\b"},
    platform::BuiltinRegex{u"(?is)^(?:trying|looking|holding|standing|waiting|watching|sitting|reaching|walking|"
                           u"running)\\b[^.?!\\n]{0,220}\\.$"},
};

// Gate for the direct-question note: a sentence ending in a full stop goes on only if its first
// word is listed here.
const ReviewWordSet& questionOpenerWords() {
  static const ReviewWordSet words{u"why",   u"what",  u"who",    u"where", u"when", u"how",
                                   u"did",   u"do",    u"does",   u"can",   u"could", u"would",
                                   u"should", u"is",   u"are",    u"was",   u"were"};
  return words;
}

// Wider than the opener list. readsLikeDirectQuestion accepts "will", "must" or "have" as a first
// word, but dialogueQuestionNotes never gets that far with them because its opener check comes
// first.
const ReviewWordSet& auxiliaryVerbWords() {
  static const ReviewWordSet words{u"did",  u"do",    u"does", u"can",  u"could", u"would", u"should",
                                   u"is",   u"are",   u"was",  u"were", u"will",  u"shall", u"may",
                                   u"might", u"must", u"have", u"has",  u"had"};
  return words;
}

// Only these subjects lead to a full-stop note, so "Stop." followed by "Maria said" is left alone
// even though the pattern matches it.
const ReviewWordSet& tagPronounWords() {
  static const ReviewWordSet words{u"he", u"i", u"she", u"they", u"we"};
  return words;
}

const ReviewWordSet& indefinitePronounWords() {
  static const ReviewWordSet words{u"anybody", u"anyone",  u"everybody", u"everyone",
                                   u"nobody",  u"nothing", u"somebody",  u"someone"};
  return words;
}

// The location counts from the start of the whole text, not of a block or sentence, because the
// excerpt is cut from that text. Callers must add their own offset first.
SentenceStructureNote note(std::u16string_view text, SentenceStructureCategory category,
                           SentenceStructureConfidence confidence, SentenceStructureAction action,
                           std::int64_t location, std::int64_t length, std::u16string_view explanation) {
  return {category, confidence, action, {location, length}, flowExcerpt(text, location, length),
          std::u16string(explanation)};
}

bool isDoubleQuote(char16_t c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; }

// A quoted span with at least four letters, all of them capitals.
bool isAllCapsQuoteSpan(std::u16string_view span) {
  while (!span.empty() && isDoubleQuote(span.front())) span.remove_prefix(1);
  while (!span.empty() && isDoubleQuote(span.back())) span.remove_suffix(1);
  // Characters that are not letters are skipped, and one letter that is not a capital rejects the
  // span. "STOP" passes with four letters and "EXIT 12" does too, but "NO" fails with two.
  int letters = 0;
  for (std::size_t i = 0; i < span.size();) {
    std::size_t length = 1;
    const char32_t c = platform::codePointAt(span, i, &length);
    // Steps by the full code point, so a surrogate pair is read once; the minimum of 1 guarantees
    // that the loop ends.
    i += std::max<std::size_t>(length, 1);
    if (!platform::isLetter(c)) continue;
    if (!platform::isUppercaseLetter(c)) return false;
    ++letters;
  }
  return letters >= 4;
}

// The location must lie within the text, since substr throws past the end; a length that runs over
// the end is cut short.
std::u16string_view slice(std::u16string_view text, platform::Range16 r) {
  return text.substr(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length));
}

// Indexes outside the text give false, so callers can probe the neighbours of a position without
// checking bounds.
bool isPeriodAt(std::u16string_view text, std::int64_t index) {
  return index >= 0 && index < static_cast<std::int64_t>(text.size()) && text[static_cast<std::size_t>(index)] == u'.';
}

}  // namespace

// Stops at the first quoted span in capitals; returning false from the callback ends the search.
bool containsAllCapsQuote(std::u16string_view text) {
  bool found = false;
  kQuoteSpanPattern->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& m) {
    found = isAllCapsQuoteSpan(slice(text, m.range()));
    return !found;
  });
  return found;
}

// Quoted spans include their quote marks, so a range covering just the closing mark still counts
// as inside. Spans that do not overlap the range leave the result false.
bool isInsideAllCapsQuote(platform::Range16 range, std::u16string_view block) {
  bool found = false;
  kQuoteSpanPattern->forEachMatch(block, platform::kEntireText, [&](const platform::RegexMatch& m) {
    const auto overlap = platform::intersection(m.range(), range);
    if (overlap && overlap->length > 0) found = isAllCapsQuoteSpan(slice(block, m.range()));
    return !found;
  });
  return found;
}

bool isReportedQuestionOrCommand(std::u16string_view text) {
  return std::ranges::any_of(kReportedQuestionPatterns, [&](const platform::BuiltinRegex& p) { return p->hasMatch(text); });
}

bool isDeterminerOrDemonstrative(std::u16string_view word) {
  return flow::determinerWords().contains(word) || word == u"this" || word == u"that" || word == u"these" ||
         word == u"those";
}

// Decides from the first words alone. A leading auxiliary is enough, even as the only word, and so
// is one in second place ("Why did he go"). Without one, only "who" and "what" can still qualify,
// through a finite verb in the rest; "When he left" is therefore not a question.
bool readsLikeDirectQuestion(std::u16string_view text) {
  const auto words = flowWords(text);
  if (words.empty()) return false;
  if (auxiliaryVerbWords().contains(words[0])) return true;
  if (words.size() == 1) return false;
  if (auxiliaryVerbWords().contains(words[1])) return true;
  const std::vector<std::u16string> rest(words.begin() + 1, words.end());
  if (words[0] == u"who") return hasFiniteVerb(rest, true);
  if (words[0] == u"what") {
    // "What he said" or "What the man saw" opens a clause, while "What happened" goes on to the
    // verb check.
    if (flow::subjectWords().contains(words[1]) || isDeterminerOrDemonstrative(words[1])) return false;
    // "What else he said was lost": a subject after "what else" opens a clause, not a question.
    if (words[1] == u"else" && words.size() > 2 && flow::subjectWords().contains(words[2])) return false;
    return hasFiniteVerb(rest, true);
  }
  return false;
}

bool narratesWhichAfterTag(std::u16string_view sentence, bool screened) {
  // Every match spells "which" in any case: no other character folds to one of its letters.
  constexpr std::u16string_view kWhich = u"which";
  // Setting bit 0x20 lowercases ASCII letters (W, 0x57, becomes w, 0x77). Other units are compared
  // unchanged and so cannot equal a letter of "which".
  if (screened && std::ranges::search(sentence, kWhich, [](char16_t unit, char16_t letter) {
                    return (unit < 0x80 ? static_cast<char16_t>(unit | 0x20) : unit) == letter;
                  }).empty()) {
    return false;
  }
  return kNarrationWhichPattern->hasMatch(sentence);
}

DialogueTagMatches dialogueTagMatches(std::u16string_view block, bool screened) {
  DialogueTagMatches found;
  // Every match closes a quotation with ” or " and ends with one of its pattern's verbs.
  if (screened && block.find_first_of(u"\u201D\"") == std::u16string_view::npos) return found;
  // Screening only saves regex work. With it off both patterns run, and the matches are the same
  // either way.
  if (!screened || kPeriodBeforeTagVerbs.occursIn(block)) found.periodBeforeTag = kPeriodBeforeTagPattern->matches(block);
  if (!screened || kTagWithoutCommaVerbs.occursIn(block)) found.tagWithoutComma = kTagWithoutCommaPattern->matches(block);
  return found;
}

std::vector<SentenceStructureNote> dialogueTagAfterQuoteNotes(std::u16string_view text, std::u16string_view block,
                                                              std::int64_t p) {
  std::vector<SentenceStructureNote> notes;
  const DialogueTagMatches matches = dialogueTagMatches(block);
  for (const auto& m : matches.periodBeforeTag) {
    // The groups are mandatory in the pattern, so every match sets them and the fallback value is
    // only there to satisfy the optional.
    const std::int64_t e = m.group(1).value_or(platform::Range16{}).location;
    // A full stop right before this one means the speech trails off in dots, which a comma must
    // not replace.
    if (isPeriodAt(block, e - 1) || isPeriodAt(block, e + 1)) continue;
    if (isInsideAllCapsQuote({e, 1}, block)) continue;
    const std::u16string w = platform::lowercased(slice(block, m.group(2).value_or(platform::Range16{})));
    if (indefinitePronounWords().contains(w) || !tagPronounWords().contains(w)) continue;
    const platform::Range16 verb = m.group(3).value_or(platform::Range16{});
    if (isNarrationVerbAfterFullStop(slice(block, verb), block.substr(static_cast<std::size_t>(verb.end())))) continue;
    notes.push_back(note(text, SentenceStructureCategory::dialoguePunctuation, SentenceStructureConfidence::high,
                         SentenceStructureAction::comma, p + e, 1, kTagCleanup));
  }
  for (const auto& m : matches.tagWithoutComma) {
    // The pattern accepts "asked", but a comma would be the wrong advice after a quoted question,
    // so these matches are dropped.
    if (platform::lowercased(slice(block, m.group(2).value_or(platform::Range16{}))) == u"asked") continue;
    const platform::Range16 whole = m.range();
    std::int64_t j = -1;
    // Starts one past the opening mark because a straight quote looks the same at both ends. For
    // "Fine" she said, the search passes 0 and stops at 5.
    for (std::int64_t i = whole.location + 1; i < whole.end(); ++i) {
      const char16_t c = block[static_cast<std::size_t>(i)];
      if (c == u'\u201D' || c == u'"') {
        j = i;
        break;
      }
    }
    if (j < 0 || isInsideAllCapsQuote({j, 1}, block)) continue;
    // The length is zero because nothing is replaced: the comma goes in just before the closing
    // quote.
    notes.push_back(note(text, SentenceStructureCategory::dialoguePunctuation, SentenceStructureConfidence::high,
                         SentenceStructureAction::comma, p + j, 0, kTagCleanup));
  }
  return notes;
}

namespace {

// The guards that keep a quoted sign, a cut-off quoted question, a reported question or command,
// a statement after a quote, a quoted title, a comparison or an "asked" tag from a question note.
bool isGuardedQuestionSentence(std::u16string_view t) {
  // Several guards are anchored to the start or to a final full stop, so the sentence must arrive
  // already trimmed.
  return containsAllCapsQuote(t) || kSignReadingGuard->hasMatch(t) || kCutQuestionGuard->hasMatch(t) ||
         isReportedQuestionOrCommand(t) || kStatementAfterQuoteGuard->hasMatch(t) || kQuotedTitleGuard->hasMatch(t) ||
         kComparisonGuard->hasMatch(t) || kAskedTagGuard->hasMatch(t);
}

}  // namespace

std::vector<SentenceStructureNote> dialogueQuestionNotes(std::u16string_view text, std::u16string_view s,
                                                         std::int64_t L) {
  const std::u16string_view t = platform::trimmedWhitespaceAndNewlines(s);
  // The guards only ever silence a note, so they run once a note is in sight: most sentences end
  // in neither shape and never reach the dozen patterns.
  const bool endsWithQuestion = t.ends_with(u'?');
  // Only whitespace has been trimmed, so a sentence that ends in a closing quote stops here,
  // whatever punctuation stands inside the quote.
  if (!endsWithQuestion && !t.ends_with(u'.')) return {};
  // This test comes before the split on the final mark because the narration shape settles both
  // cases: with a question mark it may earn a note, with a full stop it ends without one.
  if (narratesWhichAfterTag(t)) {
    if (!endsWithQuestion || isGuardedQuestionSentence(t)) return {};
    const std::int64_t q = static_cast<std::int64_t>(s.rfind(u'?'));
    return {note(text, SentenceStructureCategory::questionPunctuation, SentenceStructureConfidence::high,
                 SentenceStructureAction::period, L + q, 1, kNarrationQuestion)};
  }
  if (endsWithQuestion) return {};
  const auto words = flowWords(t);
  if (words.empty() || !questionOpenerWords().contains(words[0])) return {};
  if (!readsLikeDirectQuestion(t)) return {};
  // Searches the untrimmed sentence so that L + q stays correct when it has leading whitespace.
  const std::int64_t q = static_cast<std::int64_t>(s.rfind(u'.'));
  // A sentence ending in dots trails off and gets no question mark.
  if (isPeriodAt(s, q - 1) || isPeriodAt(s, q + 1)) return {};
  // In “What is it,” she said. the opening words do form a question, but the final full stop
  // closes the tag, so it must stay.
  if (kQuotedQuestionSaidPattern->hasMatch(t) || kQuotedQuestionAskedPattern->hasMatch(t)) return {};
  if (isGuardedQuestionSentence(t)) return {};
  return {note(text, SentenceStructureCategory::questionPunctuation, SentenceStructureConfidence::high,
               SentenceStructureAction::question, L + q, 1, kDirectQuestion)};
}

std::vector<SentenceStructureNote> crossParagraphDialogueNotes(std::u16string_view text, std::u16string_view block,
                                                               std::int64_t p) {
  // Counts straight and curly marks together without pairing them. An odd total means some
  // quotation is left open or closed in this block alone; an even total, zero included, gives no
  // note.
  if (std::ranges::count_if(block, isDoubleQuote) % 2 == 0) return {};
  return {note(text, SentenceStructureCategory::dialoguePunctuation, SentenceStructureConfidence::low,
               SentenceStructureAction::look, p, 0, kCrossParagraph)};
}

// Gives at most one note, placed at the first ellipsis, and only from four upwards. Three dots and
// the single character each count as one, so six dots in a row count as two.
std::vector<SentenceStructureNote> ellipsisRhythmNotes(std::u16string_view text, platform::Range16 range) {
  const platform::Range16 r = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  const std::u16string_view section = slice(text, r);
  std::optional<std::int64_t> first;
  int count = 0;
  kEllipsisPattern->forEachMatch(section, platform::kEntireText, [&](const platform::RegexMatch& m) {
    if (!first) first = m.range().location;
    // Ends the search at the fourth ellipsis, since more would not change the result.
    return ++count < 4;
  });
  if (count < 4) return {};
  const std::int64_t at = range.location + *first;
  return {note(text, SentenceStructureCategory::rhythmNote, SentenceStructureConfidence::low,
               SentenceStructureAction::period, at, 1, kEllipsisRhythm)};
}

}  // namespace wrenloft
