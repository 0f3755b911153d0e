/*
 * Runs named text patterns over a text at low cost, and hands out word sets in the same lazy way.
 * A row ties an expression to the literals a match needs and, for some rows, to a finder of
 * windows. A search asks mayMatch first, then runs the expression over the merged windows or, when
 * these can't be used, over the whole text. Expressions and word sets are prepared on first use
 * under a once flag, and one counter shared by both kinds of row records it. An expression, its
 * prefilter literals and its windows describe the same match, so they have to change together.
 */
#include "review/rules/patterns/proofread_pattern_table.h"

#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft {
namespace {

// Shared by pattern rows and word-set rows. It goes up once per row, on that row's first use, so
// it shows how much of the table has been needed so far.
std::atomic<std::int64_t> rowBuilds{0};

}  // namespace

// Nothing is compiled here, so a table of many rows costs little at start-up. A null windows
// finder is allowed and means the whole text is searched.
ProofreadPatternRow::ProofreadPatternRow(std::string_view name,
                                         const platform::BuiltinRegex& pattern,
                                         LiteralPrefilter prefilter, PatternWindows::Finder windows)
    : name_(name), pattern_(pattern), prefilter_(std::move(prefilter)), windows_(windows) {}

// Prepares the expression on the first call and hands back the same one later. The result of the
// call inside the lambda is dropped; what callers get is pattern_.get().
const platform::Regex& ProofreadPatternRow::regex() const {
  // Threads that arrive together wait here until one of them has finished. If the lambda throws,
  // the flag stays unset, the count is not raised, and the next call tries again.
  std::call_once(once_, [this] {
    (void)makeModelsRegularExpression(pattern_);
    // Relaxed order is enough because the number stands alone: no other data is read on the
    // strength of it.
    rowBuilds.fetch_add(1, std::memory_order_relaxed);
    // The release store comes last, so a thread that reads true with an acquire load also sees the
    // work done above.
    built_.store(true, std::memory_order_release);
  });
  return pattern_.get();
}

// Finds the matches in three steps of rising cost: the cheap test, the windows, then the
// expression. A text that fails the first step gives an empty list.
std::vector<platform::RegexMatch> ProofreadPatternRow::matches(const PrefilterText& text) const {
  // This return comes before regex() is called, so a row whose literals never turn up never has
  // its expression built.
  if (!mayMatch(text)) return {};
  // Windows are found in the folded bytes but applied to the original units, so the two must line
  // up. In “Maß. Did the go?” the D is unit 5 of the text but byte 6 of the folded “mass. did the
  // go?”, and a window from there would cut it off. Such a text is searched whole.
  if (windows_ == nullptr || !text.isOneToOne()) return regex().matches(text.text());
  std::vector<platform::RegexMatch> found;
  // The loop drops no duplicates, so a match lying in two overlapping windows would be listed
  // twice. It relies on merged to join such windows first.
  for (const platform::Range16 window : PatternWindows::merged(windows_(text))) {
    // The whole text goes in together with the window, not a cut-out piece, so no offset is added
    // to the results here.
    review_text::append(found, regex().matches(text.text(), window));
  }
  // The matches stand in the order of the windows, and the list is empty when the finder returned
  // none.
  return found;
}

// For a single search. The folded text made here is thrown away afterwards, so code that runs many
// rows over one text should fold it once and call the other overload.
std::vector<platform::RegexMatch> ProofreadPatternRow::matches(std::u16string_view text) const {
  return matches(PrefilterText(text));
}

// Takes the same gates as matches, but stops at the first window that gives a match, so later
// windows cost nothing.
std::optional<platform::RegexMatch> ProofreadPatternRow::firstMatch(
    const PrefilterText& text) const {
  // As in matches, a text turned away here does not cause the expression to be built.
  if (!mayMatch(text)) return std::nullopt;
  // The same fallback as in matches: without usable windows the first match is looked for in the
  // whole text.
  if (windows_ == nullptr || !text.isOneToOne()) return regex().firstMatch(text.text());
  // The result is the earliest match in the text just when the merged windows come in ascending
  // order, since the first hit ends the loop.
  for (const platform::Range16 window : PatternWindows::merged(windows_(text))) {
    if (std::optional<platform::RegexMatch> match = regex().firstMatch(text.text(), window)) {
      return match;
    }
  }
  // Reached when no window held a match, and also when the finder returned no windows at all.
  return std::nullopt;
}

// Folds the text for this one call, with the same cost as the matching overload of matches.
std::optional<platform::RegexMatch> ProofreadPatternRow::firstMatch(
    std::u16string_view text) const {
  return firstMatch(PrefilterText(text));
}

// Fetches the word set on the first call and keeps a pointer to it, so later calls do not go
// through source_ again.
const ReviewWordSet& ProofreadWordSetRow::words() const {
  std::call_once(once_, [this] {
    // The address is kept, so source_ must return a reference to an object that outlives the row.
    // The list functions below do so with static locals.
    words_ = &source_();
    rowBuilds.fetch_add(1, std::memory_order_relaxed);
    built_.store(true, std::memory_order_release);
  });
  // words_ is set by the time call_once returns, both for the thread that ran the lambda and for
  // those that waited.
  return *words_;
}

namespace ProofreadPatterns {
namespace {

// Group 1 is just the word “the”, as in “as soon as the got home”. The first three words must be
// parted by single spaces; \s+ applies only from there on.
const platform::BuiltinRegex kAsSoonAsTheGotRegex{uR"((?i)\bas soon as\s+(the)\s+got\b)"};
// Group 1 is “follow”. The closing \b keeps out “followed” and “following”.
const platform::BuiltinRegex kSawHimNotFollowRegex{uR"((?i)\bsaw\s+him\s+not\s+(follow)\b)"};
// In “Stop,” She said the groups are the closing quote with its blank, “She” and “said”. There is
// no (?i), so a small “she” does not match. The mark before the quote is not looked at. In these
// raw strings a ) directly followed by a straight quote would end the literal, so the classes put
// ] after the quote.
const platform::BuiltinRegex kCapitalizedPronounTagRegex{
    uR"(([”"]\s+)(She|He|They|We)\s+(said|asked|yelled|whispered|replied|called|murmured|shouted|answered|laughed|groaned|snapped|smiled|mumbled|sighed|muttered|hissed)\b)"};
// The groups are the two words and the mark, so “the gym tubby.” gives “gym”, “tubby” and the
// period.
const platform::BuiltinRegex kGymTubbyRegex{uR"((?i)\b(gym)\s+(tubby)([.!?]))"};
// Group 1 starts at the quote and includes the capital after it; the comma and blanks are in the
// match but in no group.
const platform::BuiltinRegex kCommaBeforeQuotedSentenceRegex{uR"(,\s+([“"][A-Z]))"};
const platform::BuiltinRegex kClassesNameRegex{uR"((?i)\b(classes)\s+name\b)"};
// Four groups: the stop, the closing quote, the opening quote and the small letter. “Run!”, “now”
// gives !, ”, “ and n, while the comma between the quotes is left ungrouped.
const platform::BuiltinRegex kCommaBetweenQuotedSentencesRegex{
    uR"(([.!?])([”"])\s*,\s*([“"])([a-z]))"};
const platform::BuiltinRegex kIGotToRegex{uR"(\b(I)\s+got(?=\s+to\b))"};
// At least one blank must part the words, so “star-struck” does not match.
const platform::BuiltinRegex kStarStruckRegex{uR"((?i)\bstar\s+struck\b)"};
// The leading \s means that a text opening with “Because” does not match. Group 1 begins after
// that word.
const platform::BuiltinRegex kBecauseHeWasAlreadyLateRegex{
    uR"((?i)\sbecause\s+(he\s+was\s+already\s+late\b))"};
// The opening group accepts the text start, a quote or line break, or a stop followed by a blank.
// The verb must come straight after “the”: “Where did the go?” matches with “the” in group 1,
// “Where did the dog go?” does not.
const platform::BuiltinRegex kQuestionDidTheRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)(?:where|when|why|how|what)\s+did\s+(the)\s+(?:go|arrive|leave|know|come|see|hear|find)\s*[?.])"};
// The word after “the” is optional, so both “Where are the?” and “Why were the hiding.” match.
// “Where are the keys?” does not, because “keys” is not in the list.
const platform::BuiltinRegex kQuestionAreTheRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)(?:where|why|when|how)\s+(?:are|were)\s+(the)(?:\s+(?:here|there|home|back|gone|ready|leaving|coming|hiding|waiting))?\s*[?.])"};
// Unlike the pattern above, the verb is required here: “Are the coming?” matches and “Are the?”
// does not.
const platform::BuiltinRegex kAreTheMovingRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)(?:are|were)\s+(the)\s+(?:coming|leaving|hiding|waiting)\s*[?.])"};
// One “already” may stand between the verb and the mark, as in “Did the go already?”.
const platform::BuiltinRegex kDidTheGoRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)(?:did)\s+(the)\s+(?:go|leave|arrive|come)(?:\s+already)?\s*[?.])"};
// Two alternatives, each with its own group for “the”. “Can the see us?” fills group 1 and “Will
// the come back?” fills group 2, so a caller has to look at whichever of them is set.
const platform::BuiltinRegex kModalTheSeeRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)(?:can|could|will|would|should)\s+(the)\s+(?:see|hear|find)(?:\s+(?:us|me|him|her|them|it))?\s*[?.]|(?:^|[“"\n]\s*|[.!?]\s+)(?:can|could|will|would|should)\s+(the)\s+(?:come|go|leave)(?:\s+(?:back|there|home))?\s*[?.])"};
// Nothing but blanks may stand between “the” and the question mark, so “What was the time?” does
// not match.
const platform::BuiltinRegex kWhatWasTheRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)what\s+was\s+(the)\s*\?)"};
// Built like the pattern above: “Why did the?” matches and “Why did the dog bark?” does not.
const platform::BuiltinRegex kWhyDidTheRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+)why\s+did\s+(the)\s*\?)"};
const platform::BuiltinRegex kPeriodBeforePronounTagRegex{
    uR"(\.([”"]\s+)(She|He|They|We|she|he|they|we)\s+(said|asked|yelled|whispered|replied|called|murmured|shouted|answered|laughed|groaned|smiled|sighed|muttered|hissed)\b)"};
// The period is group 1 here, which moves the other groups up by one against the pattern above. A
// match of this one is also found by that one, as its pronouns and verbs are all listed there.
const platform::BuiltinRegex kPeriodBeforeLowercaseTagRegex{
    uR"((\.)([”"]\s+)(she|he|they|we)\s+(said|asked|yelled|whispered|replied|called|murmured|shouted|answered|laughed|groaned|smiled|sighed|muttered|hissed)\b)"};
// The name needs three letters or more. “He” and “We” are too short for it, while “She” and “They”
// fit, so those tags are found by the pronoun pattern as well.
const platform::BuiltinRegex kPeriodBeforeNameTagRegex{
    uR"(\.([”"]\s+)([A-Z][a-z]{2,})\s+(said|replied|answered|whispered|muttered|murmured|hissed)\b)"};
// Matches the tag in “Go,” he said. “Now.” and ends at the period after “said”. The lookahead
// requires the next quote without consuming it.
const platform::BuiltinRegex kTagPeriodBeforeQuoteRegex{
    uR"((?i)([”"]\s+)(she|he|they|we|i)\s+(said|asked|yelled|whispered|replied|called|murmured|shouted|answered|muttered|hissed)\.(?=\s+[“"]))"};
const platform::BuiltinRegex kTagBeforeQuotedConjunctionRegex{
    uR"((?i)([”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we|i)\s+(?:said|asked|yelled|whispered|replied|called|murmured|shouted|answered|muttered|hissed))\s+([“"])(and|but|or|because|unless|if|that|so|then)\b)"};
// “Tom said wait here.” gives “Tom said”, “wait here” and the period. The limit of 60 units after
// the opening word keeps long sentences out, and the class keeps the match inside one sentence.
const platform::BuiltinRegex kSaidUnquotedLineRegex{
    uR"((?i)\b((?:[A-Z][a-z]+|her\s+sister|his\s+sister|her\s+mother|his\s+mother|her\s+father|his\s+father|the\s+clerk|the\s+woman|the\s+man)\s+said)\s+((?:that[’']s|don[’']?t|nope|no|yes|wait|stop|look|listen|move|go|come|run|careful)\b[^.?!\n\r]{0,60})([.?!]))"};
const platform::BuiltinRegex kEmergencyAnnouncementRegex{
    uR"((?i)\bsaying\s+there\s+was\s+no\s+emergency\s+please\s+move\s+calmly\s+to\s+the\s+gym\b)"};
// In He ran. Come back!” group 1 is Come back!” with its quote. No quote may stand in between,
// which is what shows that the speech was not opened. Stops are allowed inside, so the group can
// take in several sentences up to the quote.
const platform::BuiltinRegex kUnopenedQuotedSentenceRegex{
    uR"(\.\s+([A-Z][^“”"\n]{1,140}[.!?][”"]))"};
// Group 1 is the line start or break, and group 2 the line from its capital to the period after
// the verb, as in Come here,” Tom said.
const platform::BuiltinRegex kUnopenedTaggedLineRegex{
    uR"((?m)(^|[\n\r])([A-Z][^“”"\n]{1,160},[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)\.))"};
// In a box marked Keep Out” on the shelf, group 1 is “Keep Out” and group 2 the quote. The
// lookahead asks for a linking word after it and leaves that word unconsumed.
const platform::BuiltinRegex kUnopenedWrittenTextRegex{
    uR"((?im)\b(?:wrote|marked|labeled|labelled|named|says|said|texted|cites)\s+([A-Za-z][^”"\n]{2,80}?)([”"])(?=\s+(?:on|under|beside|before|after|opens|and|in)\b))"};
const platform::BuiltinRegex kQuoteWithoutTagCommaRegex{
    uR"((?im)([“"][^”"\n,.?!]{2,160})([”"])\s+((?:the\s+[a-z]{2,}|[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)\b))"};
// “Go home, she said.” with the closing quote at the very end gives six groups: the opening quote,
// “Go home”, “she”, “said”, the stop and the closing quote.
const platform::BuiltinRegex kTagInsideQuoteRegex{
    uR"((?m)([“"])([^”"\n]{1,160}),\s+([A-Z][a-z]{2,}|she|he|they|we)\s+(said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)([.!?])([”"]))"};
// The same shape without the last quote, so groups 1 to 5 keep their numbers. The lookahead needs
// the end of the line right after the stop; a closing quote there rules the match out.
const platform::BuiltinRegex kUnclosedQuoteTagAtLineEndRegex{
    uR"((?m)([“"])([^”"\n]{1,160}),\s+([A-Z][a-z]{2,}|she|he|they|we)\s+(said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)([.!?])(?=$|\n))"};
// The speech needs at least eight units before its stop. “Leave me. Tom nodded slowly.” has
// exactly eight and gives “Leave me.”, “Tom”, “nodded”, “ slowly” and the stop in groups 2 to 6,
// with the closing quote in 7. “No. Tom nodded.” is too short.
const platform::BuiltinRegex kBeatInsideQuoteRegex{
    uR"((?m)([“"])([^”"\n]{8,160}[.!?])\s+([A-Z][a-z]{2,}|She|He|They|We)\s+(backed|braced|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned)\b([^”"\n.!?]*)([.!?])([”"]))"};
// Groups 1 to 6 are numbered as in the pattern above, but a blank or an end must follow the last
// stop in place of the closing quote.
const platform::BuiltinRegex kUnclosedQuoteBeforeBeatRegex{
    uR"((?m)([“"])([^”"\n]{8,160}[.!?])\s+([A-Z][a-z]{2,}|She|He|They|We)\s+(backed|braced|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned)\b([^”"\n.!?]*)([.!?])(?=\s|$|\n))"};
// Group 1 is the tag between the two parts of the speech, so the other groups start at 2. In “No,”
// she said, “leave me. Tom walked off. the speech is group 3, “Tom” group 4 and “walked” group 5.
const platform::BuiltinRegex kResumedQuoteBeforeBeatRegex{
    uR"((?im)([”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called),\s+)([“"])([^”"\n]{8,180}[.!?])\s+([A-Z][a-z]{2,}|She|He|They|We)\s+(backed|braced|checked|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b([^”"\n.!?]*)([.!?]))"};
// Group 1 is the lead-in, which may be an object with a verb, one of a few verbs alone, or a page
// number with “said”. In The sign read “CLOSED TODAY. Tom turned away. the text is group 3 and
// “Tom” group 4. Group 3 admits only letters, digits, spaces and the listed marks.
const platform::BuiltinRegex kArtifactQuoteBeforeBeatRegex{
    uR"((?im)((?:\b(?:display|screen|sign|label|sticker|receipt|cover|folder|file|binder|box|plaque|note|ticket|button|warning)\b[^“”"\n]{0,100}\b(?:read|said|displayed|printed|changed(?:\s+to)?|flashed|showed|was\s+(?:labeled|labelled|titled|marked|called))\b|\b(?:read|said|printed|displayed|changed\s+to|flashed|showed)\b|(?:\bpage\s+(?:one|two|three|four|five|six|seven|eight|nine|ten|\d+)\b[^“”"\n]{0,60}\bsaid\b))[^“”"\n]{0,80})([“"])([A-Z0-9][A-Z0-9 ,:;'’!?().-]{3,180}[.!?])\s+([A-Z][a-z]{2,})\s+(raised|looked|checked|opened|closed|folded|took|turned|stepped|walked|waited|pointed|held|pressed|pulled|pushed|reached|grabbed|sat|stood|moved|stopped|started|leaned|backed|touched)\b([^”"\n.!?]*)([.!?]))"};
const platform::BuiltinRegex kEllipsisQuoteBeforeNarrationRegex{
    uR"((?im)([“"])([^”"\n]{1,160}(?:\.{3}|…))\s+((?:[A-Z][a-z]{2,}|She|He|They|We|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called|looked|raised|clicked|copied|read|opened|closed|checked|turned|stepped|walked|waited|pointed|held|pressed|pulled|pushed|reached|grabbed|sat|stood|moved|stopped|started|leaned|backed|touched)\b))"};
// The lead-in must name an object here; a verb alone is not enough, save for the status-line
// wording. In The label said “Keep dry. Tom opened it, group 3 is “Keep dry.” and group 4 “Tom
// opened”.
const platform::BuiltinRegex kLabelQuoteBeforeNarrationRegex{
    uR"((?im)((?:\b(?:display|screen|sign|label|sticker|receipt|cover|folder|file|binder|box|plaque|note|ticket|button|warning)\b[^“”"\n]{0,120}\b(?:read|said|displayed|printed|changed(?:\s+to)?|flashed|showed|was\s+(?:labeled|labelled|titled|marked|called))\b|\bstatus\s+line\b[^“”"\n]{0,120}\bgave\s+one\s+instruction:)[^“”"\n]{0,80})([“"])([^”"\n]{3,180}[.!?])\s+((?:[A-Z][a-z]{2,})\s+(?:raised|looked|checked|opened|closed|folded|took|turned|stepped|walked|waited|pointed|held|pressed|pulled|pushed|reached|grabbed|sat|stood|moved|stopped|started|leaned|backed|touched|clicked|copied|read|found)|The\s+(?:display|screen|sign|label|receipt|folder|file|box|button|toolbar)\s+(?:said|read|flashed|showed|displayed|printed|opened))\b)"};
// Group 3 cannot contain a comma, so it ends at the first one, and one of four linking words has
// to follow. The folder named “Receipts, which gives “Receipts” and “, which”.
const platform::BuiltinRegex kLabelQuoteBeforeClauseRegex{
    uR"((?im)((?:\b(?:folder|file|box|product|label|button|toolbar\s+button)\b[^“”"\n]{0,120}\b(?:read|said|displayed|printed|flashed|showed|was\s+(?:labeled|labelled|titled|marked|called)|called|named)\b)[^“”"\n]{0,80})([“"])([^”"\n,]{3,80})(,\s+(?:which|and|but|because)\b))"};
// The lazy group 2 ends at the first listed linking word that fits: Move the folder “Old Notes
// under gives “Old Notes” and “ under”. The leading \b keeps “remove” from matching.
const platform::BuiltinRegex kRenameMoveQuoteRegex{
    uR"((?im)\b(?:rename|move)\s+(?:the\s+)?(?:section|folder|file|label)\s+([“"])([^”"\n]{3,80}?)(\s+(?:before|under|after|beside|above|when)\b))"};
// For a quote right after “move”, with no noun between. The linking words lack “when”, which the
// pattern above accepts.
const platform::BuiltinRegex kMoveQuoteRegex{
    uR"((?im)\bmove\s+([“"])([^”"\n]{3,80}?)(\s+(?:before|under|after|beside|above)\b))"};
// In clicked “Save As and, the lazy group 2 stops at “Save As”, and group 3 is “ and”.
const platform::BuiltinRegex kClickedQuoteRegex{
    uR"((?im)\bclicked\s+([“"])([A-Z][^”"\n]{2,60}?)(\s+and\b))"};
const platform::BuiltinRegex kLabeledFolderQuoteRegex{
    uR"((?im)\blabeled\s+the\s+folder\s+([“"])([^”"\n]{2,60}?)(\s+and\b))"};
// The comma belongs to group 3, so note says “call me first, but gives “call me first” and “,
// but”.
const platform::BuiltinRegex kNoteSaysQuoteRegex{
    uR"((?im)\bnote\s+says\s+([“"])([^”"\n]{6,100}?)(,\s+but\b))"};
// Send “Final Draft to gives “Final Draft” and “ to”. With the lazy group a title that itself
// holds a listed word is cut at that word once three units have been read.
const platform::BuiltinRegex kAddChooseSendQuoteRegex{
    uR"((?im)\b(?:add|choose|send|label\s+the\s+folder|put\s+the\s+envelope\s+marked|labeled\s+the\s+envelope)\s+([“"])([^”"\n]{3,80}?)(\s+(?:to|before|after|under|beside|on|and|home)\b))"};
// The lead-ins are fixed phrases, and the optional “please use the” counts as part of the match
// when it is there.
const platform::BuiltinRegex kFieldValueQuoteRegex{
    uR"((?im)\b(?:appointment\s+type\s+should\s+be|change\s+the\s+line\s+item\s+to|error\s+says|agenda\s+item|packet\s+section|(?:please\s+use\s+the\s+)?subject|patient\s+said)\s+([“"])([^”"\n]{3,80}?)(\s+(?:unless|before|even\s+though|should|when)\b))"};
// Without (?i) both “In” and the first letter of the title must be capitals: In “The Raven the
// author gives “The Raven” and “ the author”.
const platform::BuiltinRegex kInTitleQuoteRegex{
    uR"((?m)\bIn\s+([“"])([A-Z][^”"\n]{2,80}?)(\s+the\s+(?:author|writer|essay|chapter|poem|article)\b))"};
// Group 2 has to end in an ellipsis, of three periods or the single character, as in The screen
// says “Loading... and then.
const platform::BuiltinRegex kScreenStartsWithQuoteRegex{
    uR"((?im)\b(?:copied\s+)?(?:alert|app|message|page|reminder\s+text|screen|display|warning|website\s+banner)\s+(?:starts\s+with|starts|begins\s+with|begins|says|reads|shows)\s+([“"])([^”"\n]{1,140}(?:\.{3}|…))(\s+(?:and\s+then|before)\b))"};
const platform::BuiltinRegex kTagCommaUnclosedQuoteRegex{
    uR"((?im)(\b(?:said|asked|replied|answered|whispered|muttered|murmured|called),\s*)([“"])([^”"\n]{8,160}[.!?])\s+([A-Z][a-z]{2,})\s+(?:had|was|were|did|could|would|should|refused|looked|turned)\b)"};
const platform::BuiltinRegex kEllipsisCommaBeforeTagRegex{
    uR"((?i)([“"][^”"\n]{0,120}?)(?:\.\.|\.{3}|…)\s*,([”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)\b))"};
const platform::BuiltinRegex kEllipsisBeatThenLowercaseQuoteRegex{
    uR"((?im)([“"])([^”"\n]{1,120}(?:\.{3}|…))\s+((?:he|she|they|we)\s+(?:backed|braced|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b[^”"\n]{0,120},\s+[“"][a-z][^”"\n]{1,160}))"};
// Only the stop and the quote are consumed; the rest is lookahead. One more closing quote may
// follow before the blank, so a doubled quote does not hide the match.
const platform::BuiltinRegex kCloseQuoteBeforeBeatRegex{
    uR"((?im)([.!?])([”"])(?=[”"]?\s+(?:[A-Z][a-z]{2,}|She|He|They|We|she|he|they|we)\s+(?:checked|looked|reached|stepped|grabbed|backed|turned|walked|opened|closed|held|covered|pulled|pushed|shoved|nodded|shrugged|smiled|laughed|sighed|leaned|sat|stood|slumped|pressed|rested|braced|crouched|knelt|stared|pointed|rubbed|folded|crossed|put|took)\b))"};
// In The sign said “Closed”.” the first pair of quotes is needed but not grouped. Group 1 is the
// period and group 2 the quote after it.
const platform::BuiltinRegex kArtifactExtraCloseQuoteRegex{
    uR"((?im)\b(?:receipt|sign|display|screen|label|button|note|plaque|file|folder|binder|terminal|sticker|box|clock)\b[^.?!\n]{0,140}\b(?:said|read|printed|displayed|showed|flashed|changed|marked|labeled|labelled)\b[^.?!\n]*[“"][^”"\n]+[”"][^.?!\n“”"]*([.!?])([”"])(?=\s+(?:[“"]|[A-Z])|$))"};
// Asks for no opening quote: The sign said CLOSED.” gives the period and the quote. The word
// before them needs at least three characters.
const platform::BuiltinRegex kCapsArtifactExtraCloseQuoteRegex{
    uR"((?im)\b(?:sign|display|screen|label|button|note|plaque|file|folder|binder|terminal|sticker|box)\b[^.?!\n]{0,120}\b(?:said|read|printed|displayed|showed|flashed|changed|marked|labeled|labelled|to)\b[^.?!\n]*\b[A-Z][A-Z0-9'’:-]{2,}\b[^.?!\n“”"]*([.!?])([”"])(?=\s+[A-Z]|$))"};
// In “Go,” Tom said.” group 1 runs from the opening quote to the period after the verb, and group
// 2 is the one quote left over.
const platform::BuiltinRegex kQuoteAfterCompleteTagRegex{
    uR"((?im)([“"][^”"\n]{1,160}(?:,|[.!?…])[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|replied|answered|whispered|shouted|yelled|muttered|murmured|snapped|hissed|called)\.)([”"]))"};
// Without (?m) the $ stands for the end of the text, not of each line. Elsewhere a name or another
// quote has to follow after a blank.
const platform::BuiltinRegex kDoubledCloseQuoteRegex{
    uR"(([”"])([”"])(?=\s+(?:[A-Z][a-z]{2,}|[“"])|$))"};
// A capital or digit must follow at once, so an empty pair of straight quotes before a blank does
// not match.
const platform::BuiltinRegex kDoubledOpenQuoteRegex{uR"(([“"])([“"])(?=[A-Z0-9]))"};
// The straight quote is the same character at both ends of a speech, so it is found at the opening
// end too.
const platform::BuiltinRegex kCloseQuoteCharacterRegex{uR"([”"])"};
// Group 1 may itself end in a closing quote. He left.” gives “He left.” and the quote; with two
// quotes at the end the first goes to group 1 and the last to group 2.
const platform::BuiltinRegex kParagraphEndCloseQuoteRegex{
    uR"((?im)([A-Za-z0-9)’][^“”"\n]{0,180}[.!?][”"]?)([”"])\s*$)"};
const platform::BuiltinRegex kStopAfterCloseQuoteRegex{uR"(([”"])([.!?]))"};
const platform::BuiltinRegex kCommaAfterCloseQuoteRegex{uR"(([”"])(,))"};
// Group 1 is just “but”; the quoted message before it is needed and left ungrouped.
const platform::BuiltinRegex kErrorSaysQuoteButRegex{
    uR"((?im)\b(?:error|status)\s+(?:says|said|reads|read)\s+[“"][^”"\n]{2,90}[”"]\s+(but)\b)"};
// The two quotes are parted by blanks alone, where the comma pattern further up needs a comma. A
// period before the closing quote is not accepted.
const platform::BuiltinRegex kContinuedQuoteLowercaseRegex{uR"(([,?!])([”"])\s+([“"])([a-z]))"};
// Group 2 is the single small letter after the quote: He stopped. “come in gives “c”.
const platform::BuiltinRegex kQuotedSentenceLowercaseRegex{uR"(([.!?]\s+[“"])([a-z]))"};
// In “Come here Tom. group 1 is everything before the name, with its blank, and group 2 is “Tom”.
// The class allows commas, so “Come here, Tom. matches too and group 1 then ends in a comma and a
// blank.
const platform::BuiltinRegex kQuotedTrailingNameRegex{
    uR"(([“"][^”"\n]{1,80}\s+)([A-Z][a-z]{2,})(?=[,.!?]))"};
// A small letter has to follow, so “Wait Tom come matches and “Wait Tom. does not. Group 4 keeps
// the blank after the name as it was written.
const platform::BuiltinRegex kInterjectionNameRegex{
    uR"(([“"])(No|Yes|Okay|Ok|Listen|Look|Wait|Hey)\s+([A-Z][a-z]{2,})(\s+)(?=[a-z]))"};
// “Tell me Tom why gives “Tell me , “Tom”, the blank and “why”, so joining the four groups yields
// the matched text again.
const platform::BuiltinRegex kNameBeforeQuestionWordRegex{
    uR"(([“"][^”"\n]{1,80}\s+)([A-Z][a-z]{2,})(\s+)(why|who|what|when|where|how|if|whether|because)\b)"};
// The first letter of the question word is spelled in both cases because there is no (?i); with
// that flag [A-Z] would no longer single out names.
const platform::BuiltinRegex kWhQuestionTrailingNameRegex{
    uR"(([“"](?:[Ww]ho|[Ww]hat|[Ww]hen|[Ww]here|[Ww]hy|[Hh]ow|[Ww]hich|[Ww]hose)\b[^”"\n]{1,80}\s+)([A-Z][a-z]{2,})([.?]))"};
// The final period is part of the match but not a group, unlike in the pattern above, where the
// mark is group 3.
const platform::BuiltinRegex kYesNoQuestionTrailingNameRegex{
    uR"(([“"](?:[Dd]id|[Dd]o|[Dd]oes|[Cc]an|[Cc]ould|[Ss]hould|[Ww]ill|[Ww]ould|[Ww]as|[Ww]ere|[Ii]s|[Aa]re|[Hh]ave|[Hh]as|[Hh]ad)\b[^”"\n]{1,80}\s+)([A-Z][a-z]{2,})\.)"};
// The opening quote is optional here. It has mud on the floor Tom. gives the part up to the name,
// “Tom” and the period.
const platform::BuiltinRegex kItHasTrailingNameRegex{
    uR"(([“"]?(?:It|That|This)\s+has\b[^”"\n.?!]{1,80}\b(?:on|in|with)\s+[^”"\n.?!]{1,48}\s+)([A-Z][a-z]{2,})([.?!]))"};
// The text before the name may hold no stop, so quote and name lie in one sentence. Commas are
// allowed there.
const platform::BuiltinRegex kQuotedClauseTrailingNameRegex{
    uR"(([“"][^”"\n.?!]{1,100}\s+)([A-Z][a-z]{2,})([.?!]))"};
// The comma is the first unit of the match and has no group. “Fine,” she shrugged gives the
// closing quote with its blank, “she” and “shrugged”.
const platform::BuiltinRegex kCommaQuoteBeforeBeatRegex{
    uR"(,([”"]\s+)(She|He|They|We|she|he|they|we|[A-Z][a-z]{2,})\s+(backed|blinked|braced|closed|covered|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|moved|nodded|opened|pointed|pressed|pulled|pushed|ran|reached|rested|rubbed|sat|shut|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b)"};
// The letters of the name first take in the s and then give it back, so “Toms hand” yields “Tom”
// and “hand”. The name without the s needs three letters.
const platform::BuiltinRegex kMissingPossessiveNameRegex{
    uR"(\b([A-Z][a-z]{2,})s\s+(hand|hands|coffee|laptop|phone|bag|notes|folder|schedule|keyboard)\b)"};
// “Where is he,” Tom asked gives the question, the comma as group 2, and the rest from the closing
// quote. The titles have a branch of their own because of their period.
const platform::BuiltinRegex kQuestionStopBeforeAskedRegex{
    uR"((?i)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})([.,])([”"]\s+(?:the\s+[a-z]{2,}|(?:Mr|Mrs|Ms|Dr|Prof)\.\s+[A-Z][A-Za-z’'-]*|[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+(?:asked|asks)\b))"};
// Here the tag comes first. In She asked, “Are you ready,” and the comma inside the quote is group
// 2 and the tail from the closing quote is group 3.
const platform::BuiltinRegex kAskedCommaQuestionRegex{
    uR"((?i)\b(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+asked,\s+([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})(,)([”"]\s+(?:and|but|because|while)\b))"};
// In “Is it late” Tom asked.” the groups are the question, the tag, the period and the quote after
// it. The quoted words may hold no comma or stop.
const platform::BuiltinRegex kAskedPeriodInsideQuoteRegex{
    uR"((?im)([“"][^”"\n,.?!]{1,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\.)([”"]))"};
// Needs a question word or verb first, and checks nothing after the period. The example above
// therefore matches here as well, with three groups.
const platform::BuiltinRegex kBareQuestionBeforeAskedPeriodRegex{
    uR"((?im)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n,.?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\.))"};
// For a tag that ends its line without a stop. The line end is a lookahead, so the match closes
// with the last unit of group 2.
const platform::BuiltinRegex kBareQuestionBeforeAskedLineEndRegex{
    uR"((?im)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n,.?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(?=$|\n))"};
// Group 3 is the question mark after the tag. The quoted part may hold commas and periods here,
// which the two patterns above rule out.
const platform::BuiltinRegex kQuestionMarkAfterAskedRegex{
    uR"((?i)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\?))"};
// Group 1 is the whole question with its period, without the opening before it. “Where is he.” at
// the text start gives all of itself; a question after “, but” is taken too.
const platform::BuiltinRegex kWhQuestionPeriodRegex{
    uR"((?i)(?:^|[“"\n]\s*|[.!?]\s+[“"]?\s*|[,;]\s+but\s+)((?:then\s+)?(?:who|what|when|where|why|how|whose)\b[^.?!\n]{1,80}\.))"};
// Group 1 is just the first verb, while the match runs on to the period. A question that follows
// another sentence on the same line is not taken, since only a text start, quote or line break may
// come before.
const platform::BuiltinRegex kYesNoQuestionPeriodRegex{
    uR"((?i)(?:^|[“"\n]\s*)(did|do|does|can|could|should|will|would|was|were|is|are|have|has|had)\b[^.?!\n]{1,80}\.)"};
// Four fixed questions. After the closing quote there must be a speech verb, with one word allowed
// before it, or the end of the text.
const platform::BuiltinRegex kKnownQuotedQuestionRegex{
    uR"((?i)([“"])(what\s+are\s+you\s+doing|did\s+you\s+hear\s+that|where\s+is\s+he|you\s+coming)([”"])(?=\s*(?:[A-Z][a-z]+\s+)?(?:asked|said|whispered|muttered|called|shouted|$)))"};
// A comma before the contraction is optional and, when there, is part of the match: “, didn't
// you.” gives “didn't” and “you”.
const platform::BuiltinRegex kTagQuestionPeriodRegex{
    uR"((?i)(?:,\s*)?\b(didnt|didn't|dont|don't|cant|can't|isnt|isn't|arent|aren't|wasnt|wasn't|couldnt|couldn't|shouldnt|shouldn't|wont|won't)\s+(you|he|she|they|we|it)\.)"};
// Group 2 is the question mark alone, so in “Go,” she said, which surprised me? the rest of the
// sentence is group 1.
const platform::BuiltinRegex kTagWhichClauseQuestionRegex{
    uR"((?im)([“"][^”"\n]{1,160},[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|replied|answered|whispered|shouted|yelled|muttered|murmured|snapped|hissed|called),\s+which\b[^.?!\n]{1,180})(\?))"};
// Group 1 is the question mark. The negative lookahead turns away a question word followed by
// “did”, so “We wondered why he left?” matches and “We asked why did he leave?” does not.
const platform::BuiltinRegex kReportedQuestionMarkRegex{
    uR"((?im)\b(?:I|we|you|he|she|they|the\s+customer|the\s+team|[A-Z][a-z]{2,})\s+(?:still\s+do\s+not\s+know|do\s+not\s+know|wondered|asked|knew|decided|remembered|learned|understood|realized|noticed|explained|need\s+to\s+decide|need\s+to\s+confirm)\s+(?:what|why|how|where|who|when|whether|if)\b(?!\s+did\b)[^.?!\n]{1,180}(\?))"};
const platform::BuiltinRegex kDoNotKnowWhyDidITrustItRegex{
    uR"((?i)\b(?:still\s+do\s+not\s+know|do\s+not\s+know)\s+((?:why\s+did\s+I\s+trust\s+it)\?))"};
const platform::BuiltinRegex kOkayYesNoRegex{uR"((?i)([“"]Okay)\s+(yes|no)([,.!?]))"};
// Accepts both apostrophes. “No it didn’t. gives the quote with “No”, then “it didn’t”, then the
// mark.
const platform::BuiltinRegex kNoItDidntRegex{uR"((?i)([“"]No)\s+(it\s+didn[’']t)([,.!?]))"};
const platform::BuiltinRegex kTruthOrDarePromptRegex{
    uR"((?i)\b(truth|dare),\s+((?:what|who|when|where|why|how|tell|show|name|say|do)\b))"};
// The groups are nested: for “Tom said with his voice breaking” group 1 is “Tom said”, group 2
// “Tom” and group 3 “his”.
const platform::BuiltinRegex kSaidWithVoiceBreakingRegex{
    uR"((?i)\b(((?:(?:Mr|Ms|Mrs|Dr)\.\s+)?[A-Z][a-z]+|she|he|they|we)\s+said)\s+with\s+(his|her|their)\s+voice\s+breaking\b)"};
// Seventy units or more between the quotes, on one line. It has no groups, so the match itself is
// the result.
const platform::BuiltinRegex kLongQuotedLineRegex{uR"([“"][^”"\n]{70,}[”"])"};
// The three words must come in this order in one sentence, with up to 80 units in each gap: “He
// sat there breathing hard though”.
const platform::BuiltinRegex kWaitingThoughRegex{
    uR"((?i)\b(sat|stood|waited|stayed)\b[^.?!\n]{0,80}\b(breathing|holding|carrying|wearing)\b[^.?!\n]{0,80}\bthough\b)"};
// An apostrophe may stand inside a word but not begin one, so “don’t” is one word.
const platform::BuiltinRegex kNoteASCIIWordRegex{uR"([A-Za-z][A-Za-z'’]*)"};
const platform::BuiltinRegex kTenMinutesFromNowRegex{uR"((?i)\b(ten\s+minutes)\s+from\s+now\b)"};
const platform::BuiltinRegex kGivenClassNameToHimRegex{
    uR"((?i)\bgiven\s+the\s+name\s+of\s+the\s+class\s+to\s+him\b)"};
// At least 35 units must lie between the fixed opening and the comma before the closing question,
// so a short reply does not match.
const platform::BuiltinRegex kYesSirRunOnRegex{
    uR"((?i)[“"]yes,\s+sir,\s+that\s+would\s+be\b[^”"\n]{35,},\s+is\s+that\s+what\s+you\s+are\s+here\s+for\?[”"])"};

// The set is built on the first call and lives until the program ends, which the pointer kept in
// words() depends on. The verbs in the expressions above are written out separately; a word added
// here does not reach them.
const ReviewWordSet& actionBeatVerbList() {
  static const ReviewWordSet words{
      u"blinked", u"frowned", u"gestured", u"glanced", u"grinned",  u"groaned", u"laughed",
      u"leaned",  u"looked",  u"moved",    u"nodded",  u"opened",   u"poked",   u"pointed",
      u"pressed", u"reached", u"rolled",   u"sat",     u"shrugged", u"smiled",  u"stepped",
      u"stood",   u"tapped",  u"turned",   u"walked",  u"waved",    u"went"};
  return words;
}

const ReviewWordSet& imperativeOpenerList() {
  static const ReviewWordSet words{u"move", u"hurry", u"listen", u"look",    u"stop",
                                   u"wait", u"go",    u"come",   u"run",     u"walk",
                                   u"sit",  u"stand", u"get",    u"explain", u"tell"};
  return words;
}

const ReviewWordSet& imperativeLeadInList() {
  static const ReviewWordSet words{u"then", u"please"};
  return words;
}

// The words are stored without their apostrophe, as in “dont”, so the correct spelling is not a
// member.
const ReviewWordSet& unapostrophedContractionList() {
  static const ReviewWordSet words{u"cant",   u"couldnt", u"couldve",  u"didnt",    u"dont",
                                   u"doesnt", u"isnt",    u"shouldnt", u"shouldve", u"thats",
                                   u"theres", u"wasnt",   u"wont"};
  return words;
}

}  // namespace

// The text must hold “soon” and also “got”: groups are joined by and, the literals in a group by
// or. Passing proves nothing by itself, but failing ends the search, so a new alternative in an
// expression needs its literal here. The rows stand below the expressions because objects in one
// file are initialised in order.
const ProofreadPatternRow asSoonAsTheGotRegex{
    "asSoonAsTheGotRegex", kAsSoonAsTheGotRegex, {{u"soon"}, {u"got"}}};
const ProofreadPatternRow sawHimNotFollowRegex{
    "sawHimNotFollowRegex", kSawHimNotFollowRegex, {{u"follow"}, {u"saw"}}};
// The second group repeats the verbs of the expression. A verb added there and not here would be
// missed in texts that hold none of the others.
const ProofreadPatternRow capitalizedPronounTagRegex{
    "capitalizedPronounTagRegex",
    kCapitalizedPronounTagRegex,
    {{u"”", u"\""},
     {u"said", u"asked", u"yelled", u"whispered", u"replied", u"called", u"murmured", u"shouted",
      u"answered", u"laughed", u"groaned", u"snapped", u"smiled", u"mumbled", u"sighed",
      u"muttered", u"hissed"}}};
const ProofreadPatternRow gymTubbyRegex{"gymTubbyRegex", kGymTubbyRegex, {{u"tubby"}}};
const ProofreadPatternRow commaBeforeQuotedSentenceRegex{
    "commaBeforeQuotedSentenceRegex", kCommaBeforeQuotedSentenceRegex, {{u","}, {u"“", u"\""}}};
const ProofreadPatternRow classesNameRegex{"classesNameRegex", kClassesNameRegex, {{u"classes"}}};
// The stop and the quote touch in the expression, so the literals join them: three stops by two
// quotes make six.
const ProofreadPatternRow commaBetweenQuotedSentencesRegex{
    "commaBetweenQuotedSentencesRegex",
    kCommaBetweenQuotedSentencesRegex,
    {{u","}, {u".”", u".\"", u"!”", u"!\"", u"?”", u"?\""}}};
// Literals are found inside words too, so “to” is met by “into”. That lets more texts through but
// loses no match.
const ProofreadPatternRow iGotToRegex{"iGotToRegex", kIGotToRegex, {{u"got"}, {u"to"}}};
const ProofreadPatternRow starStruckRegex{"starStruckRegex", kStarStruckRegex, {{u"struck"}}};
const ProofreadPatternRow becauseHeWasAlreadyLateRegex{
    "becauseHeWasAlreadyLateRegex", kBecauseHeWasAlreadyLateRegex, {{u"already"}, {u"because"}}};
// Has a window finder. The expression sees just the ranges it returns, so they must cover each
// possible match in full, including the opening before the question word.
const ProofreadPatternRow questionDidTheRegex{"questionDidTheRegex",
                                              kQuestionDidTheRegex,
                                              {{u"did"}, {u"the"}},
                                              PatternWindows::questionDidThe};
const ProofreadPatternRow questionAreTheRegex{"questionAreTheRegex",
                                              kQuestionAreTheRegex,
                                              {{u"are", u"were"}, {u"the"}},
                                              PatternWindows::questionAreThe};
// The verbs after “the” are tested and “are” or “were” are not; a group may be left out, as that
// just admits more texts.
const ProofreadPatternRow areTheMovingRegex{
    "areTheMovingRegex",
    kAreTheMovingRegex,
    {{u"coming", u"leaving", u"hiding", u"waiting"}, {u"the"}},
    PatternWindows::areTheMoving};
const ProofreadPatternRow didTheGoRegex{
    "didTheGoRegex", kDidTheGoRegex, {{u"did"}, {u"the"}}, PatternWindows::didTheGo};
const ProofreadPatternRow modalTheSeeRegex{
    "modalTheSeeRegex",
    kModalTheSeeRegex,
    {{u"can", u"could", u"will", u"would", u"should"}, {u"the"}},
    PatternWindows::modalTheSee};
// The expression accepts no other ending than a question mark, which makes the mark a literal of
// its own.
const ProofreadPatternRow whatWasTheRegex{
    "whatWasTheRegex", kWhatWasTheRegex, {{u"what"}, {u"?"}}, PatternWindows::whatWasThe};
const ProofreadPatternRow whyDidTheRegex{
    "whyDidTheRegex", kWhyDidTheRegex, {{u"why"}, {u"?"}}, PatternWindows::whyDidThe};
// The expression needs the period and the closing quote side by side. The two rows below start
// from the same pair.
const ProofreadPatternRow periodBeforePronounTagRegex{
    "periodBeforePronounTagRegex", kPeriodBeforePronounTagRegex, {{u".”", u".\""}}};
const ProofreadPatternRow periodBeforeLowercaseTagRegex{
    "periodBeforeLowercaseTagRegex", kPeriodBeforeLowercaseTagRegex, {{u".”", u".\""}}};
const ProofreadPatternRow periodBeforeNameTagRegex{
    "periodBeforeNameTagRegex", kPeriodBeforeNameTagRegex, {{u".”", u".\""}}};
// The verbs carry their period, because the expression allows nothing between the two. This turns
// away more texts than the bare verbs would.
const ProofreadPatternRow tagPeriodBeforeQuoteRegex{
    "tagPeriodBeforeQuoteRegex",
    kTagPeriodBeforeQuoteRegex,
    {{u"”", u"\""},
     {u"said.", u"asked.", u"yelled.", u"whispered.", u"replied.", u"called.", u"murmured.",
      u"shouted.", u"answered.", u"muttered.", u"hissed."}},
    PatternWindows::tagPeriodBeforeQuote};
// Here the verbs stand bare, since a blank and a quote follow them in the expression.
const ProofreadPatternRow tagBeforeQuotedConjunctionRegex{
    "tagBeforeQuotedConjunctionRegex",
    kTagBeforeQuotedConjunctionRegex,
    {{u"”", u"\""},
     {u"said", u"asked", u"yelled", u"whispered", u"replied", u"called", u"murmured", u"shouted",
      u"answered", u"muttered", u"hissed"}},
    PatternWindows::tagBeforeQuotedConjunction};
const ProofreadPatternRow saidUnquotedLineRegex{
    "saidUnquotedLineRegex", kSaidUnquotedLineRegex, {{u"said"}}, PatternWindows::saidUnquotedLine};
const ProofreadPatternRow emergencyAnnouncementRegex{
    "emergencyAnnouncementRegex", kEmergencyAnnouncementRegex, {{u"emergency"}}};
// The first group is for the period of the sentence before. It is not implied by the second, which
// ?” alone can meet.
const ProofreadPatternRow unopenedQuotedSentenceRegex{
    "unopenedQuotedSentenceRegex",
    kUnopenedQuotedSentenceRegex,
    {{u"."}, {u".”", u".\"", u"!”", u"!\"", u"?”", u"?\""}},
    PatternWindows::unopenedQuotedSentence};
const ProofreadPatternRow unopenedTaggedLineRegex{
    "unopenedTaggedLineRegex",
    kUnopenedTaggedLineRegex,
    {{u",”", u",\""},
     {u"said.", u"asked.", u"whispered.", u"shouted.", u"yelled.", u"muttered.", u"murmured.",
      u"replied.", u"answered.", u"snapped.", u"hissed.", u"called."}},
    PatternWindows::unopenedTaggedLine};
const ProofreadPatternRow unopenedWrittenTextRegex{
    "unopenedWrittenTextRegex",
    kUnopenedWrittenTextRegex,
    {{u"wrote", u"marked", u"labeled", u"labelled", u"named", u"says", u"said", u"texted",
      u"cites"},
     {u"”", u"\""}},
    PatternWindows::unopenedWrittenText};
const ProofreadPatternRow quoteWithoutTagCommaRegex{
    "quoteWithoutTagCommaRegex",
    kQuoteWithoutTagCommaRegex,
    {{u"“", u"\""},
     {u"said", u"whispered", u"shouted", u"yelled", u"muttered", u"murmured", u"replied",
      u"answered", u"snapped", u"hissed", u"called"}},
    PatternWindows::quoteWithoutTagComma};
// Twelve verbs with three stops each, as the expression allows no gap between verb and stop.
const ProofreadPatternRow tagInsideQuoteRegex{
    "tagInsideQuoteRegex",
    kTagInsideQuoteRegex,
    {{u"“", u"\""},
     {u"said.",      u"said!",      u"said?",      u"asked.",    u"asked!",    u"asked?",
      u"whispered.", u"whispered!", u"whispered?", u"shouted.",  u"shouted!",  u"shouted?",
      u"yelled.",    u"yelled!",    u"yelled?",    u"muttered.", u"muttered!", u"muttered?",
      u"murmured.",  u"murmured!",  u"murmured?",  u"replied.",  u"replied!",  u"replied?",
      u"answered.",  u"answered!",  u"answered?",  u"snapped.",  u"snapped!",  u"snapped?",
      u"hissed.",    u"hissed!",    u"hissed?",    u"called.",   u"called!",   u"called?"}},
    PatternWindows::tagInsideQuote};
// Uses the same finder as the row above, so a change to it has to suit a tag with and without the
// closing quote.
const ProofreadPatternRow unclosedQuoteTagAtLineEndRegex{
    "unclosedQuoteTagAtLineEndRegex",
    kUnclosedQuoteTagAtLineEndRegex,
    {{u"“", u"\""},
     {u"said.",      u"said!",      u"said?",      u"asked.",    u"asked!",    u"asked?",
      u"whispered.", u"whispered!", u"whispered?", u"shouted.",  u"shouted!",  u"shouted?",
      u"yelled.",    u"yelled!",    u"yelled?",    u"muttered.", u"muttered!", u"muttered?",
      u"murmured.",  u"murmured!",  u"murmured?",  u"replied.",  u"replied!",  u"replied?",
      u"answered.",  u"answered!",  u"answered?",  u"snapped.",  u"snapped!",  u"snapped?",
      u"hissed.",    u"hissed!",    u"hissed?",    u"called.",   u"called!",   u"called?"}},
    PatternWindows::tagInsideQuote};
const ProofreadPatternRow beatInsideQuoteRegex{
    "beatInsideQuoteRegex",
    kBeatInsideQuoteRegex,
    {{u"“", u"\""},
     {u"backed",  u"braced",  u"closed",  u"covered",  u"crossed", u"crouched", u"folded",
      u"grabbed", u"held",    u"knelt",   u"laughed",  u"leaned",  u"looked",   u"nodded",
      u"opened",  u"pointed", u"pressed", u"pulled",   u"pushed",  u"reached",  u"rested",
      u"rubbed",  u"sat",     u"shoved",  u"shrugged", u"sighed",  u"slumped",  u"smiled",
      u"stared",  u"stepped", u"stood",   u"touched",  u"turned"}},
    PatternWindows::beatInsideQuote};
// Shares its verbs and its finder with the row above; the two expressions differ in what must
// follow the last stop.
const ProofreadPatternRow unclosedQuoteBeforeBeatRegex{
    "unclosedQuoteBeforeBeatRegex",
    kUnclosedQuoteBeforeBeatRegex,
    {{u"“", u"\""},
     {u"backed",  u"braced",  u"closed",  u"covered",  u"crossed", u"crouched", u"folded",
      u"grabbed", u"held",    u"knelt",   u"laughed",  u"leaned",  u"looked",   u"nodded",
      u"opened",  u"pointed", u"pressed", u"pulled",   u"pushed",  u"reached",  u"rested",
      u"rubbed",  u"sat",     u"shoved",  u"shrugged", u"sighed",  u"slumped",  u"smiled",
      u"stared",  u"stepped", u"stood",   u"touched",  u"turned"}},
    PatternWindows::beatInsideQuote};
// The first group has the verbs with the comma that must follow them. The second has “checked” and
// “walked” besides the verbs of the two rows above.
const ProofreadPatternRow resumedQuoteBeforeBeatRegex{
    "resumedQuoteBeforeBeatRegex",
    kResumedQuoteBeforeBeatRegex,
    {{u"said,", u"asked,", u"whispered,", u"shouted,", u"yelled,", u"muttered,", u"murmured,",
      u"replied,", u"answered,", u"snapped,", u"hissed,", u"called,"},
     {u"backed",  u"braced",  u"closed",  u"covered",  u"crossed", u"crouched", u"folded",
      u"grabbed", u"held",    u"knelt",   u"laughed",  u"leaned",  u"looked",   u"nodded",
      u"opened",  u"pointed", u"pressed", u"pulled",   u"pushed",  u"reached",  u"rested",
      u"rubbed",  u"sat",     u"shoved",  u"shrugged", u"sighed",  u"slumped",  u"smiled",
      u"stared",  u"stepped", u"stood",   u"touched",  u"turned",  u"checked",  u"walked"}},
    PatternWindows::resumedQuoteBeforeBeat};
// Three groups, one for each required part: the lead-in verb, the quote and the verb after the
// name. “changed” also serves for “changed to”, and “said” for the page wording.
const ProofreadPatternRow artifactQuoteBeforeBeatRegex{
    "artifactQuoteBeforeBeatRegex",
    kArtifactQuoteBeforeBeatRegex,
    {{u"read", u"said", u"displayed", u"printed", u"changed", u"flashed", u"showed", u"labeled",
      u"labelled", u"titled", u"marked", u"called"},
     {u"“", u"\""},
     {u"raised",  u"looked",  u"checked", u"opened",  u"closed",  u"folded", u"took",
      u"turned",  u"stepped", u"walked",  u"waited",  u"pointed", u"held",   u"pressed",
      u"pulled",  u"pushed",  u"reached", u"grabbed", u"sat",     u"stood",  u"moved",
      u"stopped", u"started", u"leaned",  u"backed",  u"touched"}},
    PatternWindows::artifactQuoteBeforeBeat};
// No finder is given, so an admitted text is searched whole. Both ellipses are listed because
// folding keeps the single character apart from three periods.
const ProofreadPatternRow ellipsisQuoteBeforeNarrationRegex{"ellipsisQuoteBeforeNarrationRegex",
                                                            kEllipsisQuoteBeforeNarrationRegex,
                                                            {{u"...", u"…"}, {u"“", u"\""}}};
// “status” is there for the status-line alternative, which needs none of the object words.
const ProofreadPatternRow labelQuoteBeforeNarrationRegex{
    "labelQuoteBeforeNarrationRegex",
    kLabelQuoteBeforeNarrationRegex,
    {{u"display", u"screen", u"sign", u"label", u"sticker", u"receipt", u"cover", u"folder",
      u"file", u"binder", u"box", u"plaque", u"note", u"ticket", u"button", u"warning", u"status"},
     {u"“", u"\""}},
    PatternWindows::labelQuoteBeforeNarration};
// “button” covers “toolbar button” as well. The comma forms a group because the expression cannot
// match without one.
const ProofreadPatternRow labelQuoteBeforeClauseRegex{
    "labelQuoteBeforeClauseRegex",
    kLabelQuoteBeforeClauseRegex,
    {{u"folder", u"file", u"box", u"product", u"label", u"button"}, {u"“", u"\""}, {u","}}};
const ProofreadPatternRow renameMoveQuoteRegex{
    "renameMoveQuoteRegex",
    kRenameMoveQuoteRegex,
    {{u"rename", u"move"}, {u"“", u"\""}},
    [](const PrefilterText& text) {
      // Static, so the scanner is built once, when a text first gets this far. A finder is called
      // with the text alone, which is why the leads are bound inside a lambda without captures.
      static const LiteralScanner leads{u"rename", u"move"};
      return PatternWindows::titleQuote(text, leads);
    }};
const ProofreadPatternRow moveQuoteRegex{
    "moveQuoteRegex", kMoveQuoteRegex, {{u"move"}, {u"“", u"\""}}, [](const PrefilterText& text) {
      static const LiteralScanner leads{u"move"};
      return PatternWindows::titleQuote(text, leads);
    }};
const ProofreadPatternRow clickedQuoteRegex{"clickedQuoteRegex",
                                            kClickedQuoteRegex,
                                            {{u"clicked"}, {u"“", u"\""}},
                                            [](const PrefilterText& text) {
                                              static const LiteralScanner leads{u"clicked"};
                                              return PatternWindows::titleQuote(text, leads);
                                            }};
// The groups ask for both words of the fixed phrase and leave the quote to the expression.
const ProofreadPatternRow labeledFolderQuoteRegex{"labeledFolderQuoteRegex",
                                                  kLabeledFolderQuoteRegex,
                                                  {{u"labeled"}, {u"folder"}},
                                                  [](const PrefilterText& text) {
                                                    static const LiteralScanner leads{u"labeled"};
                                                    return PatternWindows::titleQuote(text, leads);
                                                  }};
const ProofreadPatternRow noteSaysQuoteRegex{"noteSaysQuoteRegex",
                                             kNoteSaysQuoteRegex,
                                             {{u"note"}, {u"says"}},
                                             [](const PrefilterText& text) {
                                               static const LiteralScanner leads{u"note"};
                                               return PatternWindows::titleQuote(text, leads);
                                             }};
const ProofreadPatternRow addChooseSendQuoteRegex{
    "addChooseSendQuoteRegex",
    kAddChooseSendQuoteRegex,
    {{u"add", u"choose", u"send", u"label", u"put"}, {u"“", u"\""}},
    [](const PrefilterText& text) {
      // “label” serves for both “label the folder” and “labeled the envelope”, since literals are
      // found inside longer words.
      static const LiteralScanner leads{u"add", u"choose", u"send", u"label", u"put"};
      return PatternWindows::titleQuote(text, leads);
    }};
const ProofreadPatternRow fieldValueQuoteRegex{
    "fieldValueQuoteRegex",
    kFieldValueQuoteRegex,
    {{u"appointment", u"change", u"error", u"agenda", u"packet", u"subject", u"patient"},
     {u"“", u"\""}},
    [](const PrefilterText& text) {
      // “please” is a lead though the prefilter does not list it. A match can begin with “please
      // use the subject”, and such a text meets the prefilter through “subject”.
      static const LiteralScanner leads{u"appointment", u"change", u"error",   u"agenda",
                                        u"packet",      u"please", u"subject", u"patient"};
      return PatternWindows::titleQuote(text, leads);
    }};
// “in” occurs inside many words, so the second group does most of the narrowing.
const ProofreadPatternRow inTitleQuoteRegex{
    "inTitleQuoteRegex",
    kInTitleQuoteRegex,
    {{u"in"}, {u"author", u"writer", u"essay", u"chapter", u"poem", u"article"}},
    [](const PrefilterText& text) {
      static const LiteralScanner leads{u"in"};
      return PatternWindows::titleQuote(text, leads);
    }};
// “start” and “begin” are stems that cover the forms with and without “with”.
const ProofreadPatternRow screenStartsWithQuoteRegex{
    "screenStartsWithQuoteRegex",
    kScreenStartsWithQuoteRegex,
    {{u"start", u"begin", u"says", u"reads", u"shows"}, {u"...", u"…"}},
    [](const PrefilterText& text) {
      // “copied” may open the match before the object word, so it is listed among the leads too.
      static const LiteralScanner leads{u"copied",   u"alert",  u"app",     u"message", u"page",
                                        u"reminder", u"screen", u"display", u"warning", u"website"};
      return PatternWindows::titleQuote(text, leads);
    }};
const ProofreadPatternRow tagCommaUnclosedQuoteRegex{
    "tagCommaUnclosedQuoteRegex",
    kTagCommaUnclosedQuoteRegex,
    {{u"said,", u"asked,", u"replied,", u"answered,", u"whispered,", u"muttered,", u"murmured,",
      u"called,"},
     {u"“", u"\""}},
    PatternWindows::tagCommaUnclosedQuote};
// Two dots are enough for the expression, and that literal is also found in three.
const ProofreadPatternRow ellipsisCommaBeforeTagRegex{
    "ellipsisCommaBeforeTagRegex", kEllipsisCommaBeforeTagRegex, {{u"..", u"…"}, {u","}}};
const ProofreadPatternRow ellipsisBeatThenLowercaseQuoteRegex{"ellipsisBeatThenLowercaseQuoteRegex",
                                                              kEllipsisBeatThenLowercaseQuoteRegex,
                                                              {{u"...", u"…"}, {u","}}};
const ProofreadPatternRow closeQuoteBeforeBeatRegex{
    "closeQuoteBeforeBeatRegex",
    kCloseQuoteBeforeBeatRegex,
    {{u".”", u".\"", u"!”", u"!\"", u"?”", u"?\""}},
    PatternWindows::closeQuoteBeforeBeat};
const ProofreadPatternRow artifactExtraCloseQuoteRegex{
    "artifactExtraCloseQuoteRegex",
    kArtifactExtraCloseQuoteRegex,
    {{u"receipt", u"sign", u"display", u"screen", u"label", u"button", u"note", u"plaque", u"file",
      u"folder", u"binder", u"terminal", u"sticker", u"box", u"clock"},
     {u".”", u".\"", u"!”", u"!\"", u"?”", u"?\""}},
    PatternWindows::artifactExtraCloseQuote};
// The objects lack “receipt” and “clock”, which the expression of this row does not have either.
const ProofreadPatternRow capsArtifactExtraCloseQuoteRegex{
    "capsArtifactExtraCloseQuoteRegex",
    kCapsArtifactExtraCloseQuoteRegex,
    {{u"sign", u"display", u"screen", u"label", u"button", u"note", u"plaque", u"file", u"folder",
      u"binder", u"terminal", u"sticker", u"box"},
     {u".”", u".\"", u"!”", u"!\"", u"?”", u"?\""}},
    PatternWindows::capsArtifactExtraCloseQuote};
// Verb, period and quote are adjacent in the expression, so one literal can hold all three and a
// single group is enough.
const ProofreadPatternRow quoteAfterCompleteTagRegex{
    "quoteAfterCompleteTagRegex",
    kQuoteAfterCompleteTagRegex,
    {{u"said.”",     u"said.\"",     u"asked.”",   u"asked.\"",   u"whispered.”", u"whispered.\"",
      u"shouted.”",  u"shouted.\"",  u"yelled.”",  u"yelled.\"",  u"muttered.”",  u"muttered.\"",
      u"murmured.”", u"murmured.\"", u"replied.”", u"replied.\"", u"answered.”",  u"answered.\"",
      u"snapped.”",  u"snapped.\"",  u"hissed.”",  u"hissed.\"",  u"called.”",    u"called.\""}}};
// Each of the two quotes may be curly or straight, which gives four pairs.
const ProofreadPatternRow doubledCloseQuoteRegex{
    "doubledCloseQuoteRegex", kDoubledCloseQuoteRegex, {{u"””", u"”\"", u"\"”", u"\"\""}}};
const ProofreadPatternRow doubledOpenQuoteRegex{
    "doubledOpenQuoteRegex", kDoubledOpenQuoteRegex, {{u"““", u"“\"", u"\"“", u"\"\""}}};
const ProofreadPatternRow closeQuoteCharacterRegex{
    "closeQuoteCharacterRegex", kCloseQuoteCharacterRegex, {{u"”", u"\""}}};
const ProofreadPatternRow paragraphEndCloseQuoteRegex{"paragraphEndCloseQuoteRegex",
                                                      kParagraphEndCloseQuoteRegex,
                                                      {{u"”", u"\""}},
                                                      PatternWindows::paragraphEndCloseQuote};
const ProofreadPatternRow stopAfterCloseQuoteRegex{"stopAfterCloseQuoteRegex",
                                                   kStopAfterCloseQuoteRegex,
                                                   {{u"”.", u"”!", u"”?", u"\".", u"\"!", u"\"?"}}};
const ProofreadPatternRow commaAfterCloseQuoteRegex{
    "commaAfterCloseQuoteRegex", kCommaAfterCloseQuoteRegex, {{u"”,", u"\","}}};
const ProofreadPatternRow errorSaysQuoteButRegex{
    "errorSaysQuoteButRegex", kErrorSaysQuoteButRegex, {{u"error", u"status"}, {u"but"}}};
// No pair with a period, in keeping with the marks the expression accepts before the closing
// quote.
const ProofreadPatternRow continuedQuoteLowercaseRegex{
    "continuedQuoteLowercaseRegex",
    kContinuedQuoteLowercaseRegex,
    {{u",”", u",\"", u"?”", u"?\"", u"!”", u"!\""}}};
const ProofreadPatternRow quotedSentenceLowercaseRegex{
    "quotedSentenceLowercaseRegex", kQuotedSentenceLowercaseRegex, {{u"“", u"\""}}};
const ProofreadPatternRow quotedTrailingNameRegex{
    "quotedTrailingNameRegex", kQuotedTrailingNameRegex, {{u"“", u"\""}}, PatternWindows::quotedNameBeforeMark};
const ProofreadPatternRow interjectionNameRegex{
    "interjectionNameRegex",
    kInterjectionNameRegex,
    {{u"“", u"\""}, {u"no", u"yes", u"okay", u"ok", u"listen", u"look", u"wait", u"hey"}}};
const ProofreadPatternRow nameBeforeQuestionWordRegex{
    "nameBeforeQuestionWordRegex",
    kNameBeforeQuestionWordRegex,
    {{u"“", u"\""},
     {u"why", u"who", u"what", u"when", u"where", u"how", u"if", u"whether", u"because"}},
    PatternWindows::quotedNameBeforeBlank};
// “who” is also found in “whose”, so that word needs no literal of its own.
const ProofreadPatternRow whQuestionTrailingNameRegex{
    "whQuestionTrailingNameRegex",
    kWhQuestionTrailingNameRegex,
    {{u"“", u"\""}, {u"who", u"what", u"when", u"where", u"why", u"how", u"which"}},
    PatternWindows::quotedNameBeforeQuestionStop};
// “do” covers “does” in the same way.
const ProofreadPatternRow yesNoQuestionTrailingNameRegex{
    "yesNoQuestionTrailingNameRegex",
    kYesNoQuestionTrailingNameRegex,
    {{u"“", u"\""},
     {u"did", u"do", u"can", u"could", u"should", u"will", u"would", u"was", u"were", u"is", u"are",
      u"have", u"has", u"had"}},
    PatternWindows::quotedNameBeforePeriod};
const ProofreadPatternRow itHasTrailingNameRegex{
    "itHasTrailingNameRegex", kItHasTrailingNameRegex, {{u"has"}, {u"it", u"that", u"this"}}};
const ProofreadPatternRow quotedClauseTrailingNameRegex{
    "quotedClauseTrailingNameRegex", kQuotedClauseTrailingNameRegex, {{u"“", u"\""}}, PatternWindows::quotedNameBeforeStop};
const ProofreadPatternRow commaQuoteBeforeBeatRegex{
    "commaQuoteBeforeBeatRegex", kCommaQuoteBeforeBeatRegex, {{u",”", u",\""}},
    PatternWindows::commaQuoteBeforeBeat};
// “hand” covers “hands”. The other nouns are written as in the expression.
const ProofreadPatternRow missingPossessiveNameRegex{
    "missingPossessiveNameRegex",
    kMissingPossessiveNameRegex,
    {{u"hand", u"coffee", u"laptop", u"phone", u"bag", u"notes", u"folder", u"schedule",
      u"keyboard"}}};
// The stem “ask” stands for both “asked” and “asks”.
const ProofreadPatternRow questionStopBeforeAskedRegex{
    "questionStopBeforeAskedRegex", kQuestionStopBeforeAskedRegex, {{u"ask"}, {u"“", u"\""}},
    PatternWindows::questionStopBeforeAsked};
const ProofreadPatternRow askedCommaQuestionRegex{"askedCommaQuestionRegex",
                                                  kAskedCommaQuestionRegex,
                                                  {{u"asked,"}},
                                                  PatternWindows::askedCommaQuestion};
const ProofreadPatternRow askedPeriodInsideQuoteRegex{
    "askedPeriodInsideQuoteRegex", kAskedPeriodInsideQuoteRegex, {{u"asked"}, {u"“", u"\""}},
    PatternWindows::askedPeriodInsideQuote};
// This row and two others, for a missing stop and for a question mark after the tag, share one
// finder, so its windows must reach as far as the longest of the three matches.
const ProofreadPatternRow bareQuestionBeforeAskedPeriodRegex{"bareQuestionBeforeAskedPeriodRegex",
                                                             kBareQuestionBeforeAskedPeriodRegex,
                                                             {{u"asked"}, {u"“", u"\""}},
                                                             PatternWindows::askedAfterQuestion};
const ProofreadPatternRow bareQuestionBeforeAskedLineEndRegex{"bareQuestionBeforeAskedLineEndRegex",
                                                              kBareQuestionBeforeAskedLineEndRegex,
                                                              {{u"asked"}, {u"“", u"\""}},
                                                              PatternWindows::askedAfterQuestion};
const ProofreadPatternRow questionMarkAfterAskedRegex{
    "questionMarkAfterAskedRegex", kQuestionMarkAfterAskedRegex, {{u"asked"}, {u"?"}},
    PatternWindows::askedAfterQuestion};
const ProofreadPatternRow whQuestionPeriodRegex{
    "whQuestionPeriodRegex",
    kWhQuestionPeriodRegex,
    {{u"who", u"what", u"when", u"where", u"why", u"how"}, {u"."}},
    PatternWindows::whQuestionPeriod};
const ProofreadPatternRow yesNoQuestionPeriodRegex{
    "yesNoQuestionPeriodRegex",
    kYesNoQuestionPeriodRegex,
    {{u"did", u"do", u"can", u"could", u"should", u"will", u"would", u"was", u"were", u"is", u"are",
      u"have", u"has", u"had"},
     {u"."}},
    PatternWindows::yesNoQuestionPeriod};
// One word from each of the four fixed questions, so each of them meets the group.
const ProofreadPatternRow knownQuotedQuestionRegex{"knownQuotedQuestionRegex",
                                                   kKnownQuotedQuestionRegex,
                                                   {{u"doing", u"hear", u"where", u"coming"}}};
const ProofreadPatternRow tagQuestionPeriodRegex{
    "tagQuestionPeriodRegex",
    kTagQuestionPeriodRegex,
    {{u"didnt", u"didn't", u"dont", u"don't", u"cant", u"can't", u"isnt", u"isn't", u"arent",
      u"aren't", u"wasnt", u"wasn't", u"couldnt", u"couldn't", u"shouldnt", u"shouldn't", u"wont",
      u"won't"}},
    PatternWindows::tagQuestionPeriod};
const ProofreadPatternRow tagWhichClauseQuestionRegex{
    "tagWhichClauseQuestionRegex", kTagWhichClauseQuestionRegex, {{u"which"}, {u"?"}}};
const ProofreadPatternRow reportedQuestionMarkRegex{
    "reportedQuestionMarkRegex",
    kReportedQuestionMarkRegex,
    {{u"?"},
     {u"know", u"wondered", u"asked", u"knew", u"decided", u"remembered", u"learned", u"understood",
      u"realized", u"noticed", u"explained", u"decide", u"confirm"}},
    PatternWindows::reportedQuestionMark};
const ProofreadPatternRow doNotKnowWhyDidITrustItRegex{
    "doNotKnowWhyDidITrustItRegex", kDoNotKnowWhyDidITrustItRegex, {{u"trust"}}};
const ProofreadPatternRow okayYesNoRegex{"okayYesNoRegex", kOkayYesNoRegex, {{u"okay"}}};
// The literal stops before the apostrophe, so it is found with either form of it.
const ProofreadPatternRow noItDidntRegex{"noItDidntRegex", kNoItDidntRegex, {{u"didn"}}};
const ProofreadPatternRow truthOrDarePromptRegex{
    "truthOrDarePromptRegex", kTruthOrDarePromptRegex, {{u"truth,", u"dare,"}}};
const ProofreadPatternRow saidWithVoiceBreakingRegex{
    "saidWithVoiceBreakingRegex", kSaidWithVoiceBreakingRegex, {{u"breaking"}}};
const ProofreadPatternRow longQuotedLineRegex{
    "longQuotedLineRegex", kLongQuotedLineRegex, {{u"“", u"\""}}};
const ProofreadPatternRow waitingThoughRegex{
    "waitingThoughRegex", kWaitingThoughRegex, {{u"though"}}};
// With neither literals nor a finder, the prefilter is empty and admits every text, and the
// expression runs over all of it.
const ProofreadPatternRow noteASCIIWordRegex{"noteASCIIWordRegex", kNoteASCIIWordRegex};
const ProofreadPatternRow tenMinutesFromNowRegex{
    "tenMinutesFromNowRegex", kTenMinutesFromNowRegex, {{u"minutes"}}};
const ProofreadPatternRow givenClassNameToHimRegex{
    "givenClassNameToHimRegex", kGivenClassNameToHimRegex, {{u"given"}}};
const ProofreadPatternRow yesSirRunOnRegex{"yesSirRunOnRegex", kYesSirRunOnRegex, {{u"sir"}}};

// The second argument is the function, not its result, so the set is not built until words() is
// first called.
const ProofreadWordSetRow actionBeatVerbs{"actionBeatVerbs", actionBeatVerbList};
// The one list here that comes from elsewhere; the same rule holds for it, that the set must
// outlive the row.
const ProofreadWordSetRow speechTagVerbs{"speechTagVerbs", QuoteScanning::speechTagVerbs};
const ProofreadWordSetRow imperativeOpeners{"imperativeOpeners", imperativeOpenerList};
const ProofreadWordSetRow imperativeLeadIns{"imperativeLeadIns", imperativeLeadInList};
const ProofreadWordSetRow unapostrophedContractions{"unapostrophedContractions",
                                                    unapostrophedContractionList};

// The list is kept by hand in the order of the definitions. A row left out still works when used
// by name, but code that walks this list will not see it. The array is static, so the span stays
// valid after the return.
std::span<const ProofreadPatternRow* const> allPatternRows() {
  static const ProofreadPatternRow* const rows[] = {&asSoonAsTheGotRegex,
                                                    &sawHimNotFollowRegex,
                                                    &capitalizedPronounTagRegex,
                                                    &gymTubbyRegex,
                                                    &commaBeforeQuotedSentenceRegex,
                                                    &classesNameRegex,
                                                    &commaBetweenQuotedSentencesRegex,
                                                    &iGotToRegex,
                                                    &starStruckRegex,
                                                    &becauseHeWasAlreadyLateRegex,
                                                    &questionDidTheRegex,
                                                    &questionAreTheRegex,
                                                    &areTheMovingRegex,
                                                    &didTheGoRegex,
                                                    &modalTheSeeRegex,
                                                    &whatWasTheRegex,
                                                    &whyDidTheRegex,
                                                    &periodBeforePronounTagRegex,
                                                    &periodBeforeLowercaseTagRegex,
                                                    &periodBeforeNameTagRegex,
                                                    &tagPeriodBeforeQuoteRegex,
                                                    &tagBeforeQuotedConjunctionRegex,
                                                    &saidUnquotedLineRegex,
                                                    &emergencyAnnouncementRegex,
                                                    &unopenedQuotedSentenceRegex,
                                                    &unopenedTaggedLineRegex,
                                                    &unopenedWrittenTextRegex,
                                                    &quoteWithoutTagCommaRegex,
                                                    &tagInsideQuoteRegex,
                                                    &unclosedQuoteTagAtLineEndRegex,
                                                    &beatInsideQuoteRegex,
                                                    &unclosedQuoteBeforeBeatRegex,
                                                    &resumedQuoteBeforeBeatRegex,
                                                    &artifactQuoteBeforeBeatRegex,
                                                    &ellipsisQuoteBeforeNarrationRegex,
                                                    &labelQuoteBeforeNarrationRegex,
                                                    &labelQuoteBeforeClauseRegex,
                                                    &renameMoveQuoteRegex,
                                                    &moveQuoteRegex,
                                                    &clickedQuoteRegex,
                                                    &labeledFolderQuoteRegex,
                                                    &noteSaysQuoteRegex,
                                                    &addChooseSendQuoteRegex,
                                                    &fieldValueQuoteRegex,
                                                    &inTitleQuoteRegex,
                                                    &screenStartsWithQuoteRegex,
                                                    &tagCommaUnclosedQuoteRegex,
                                                    &ellipsisCommaBeforeTagRegex,
                                                    &ellipsisBeatThenLowercaseQuoteRegex,
                                                    &closeQuoteBeforeBeatRegex,
                                                    &artifactExtraCloseQuoteRegex,
                                                    &capsArtifactExtraCloseQuoteRegex,
                                                    &quoteAfterCompleteTagRegex,
                                                    &doubledCloseQuoteRegex,
                                                    &doubledOpenQuoteRegex,
                                                    &closeQuoteCharacterRegex,
                                                    &paragraphEndCloseQuoteRegex,
                                                    &stopAfterCloseQuoteRegex,
                                                    &commaAfterCloseQuoteRegex,
                                                    &errorSaysQuoteButRegex,
                                                    &continuedQuoteLowercaseRegex,
                                                    &quotedSentenceLowercaseRegex,
                                                    &quotedTrailingNameRegex,
                                                    &interjectionNameRegex,
                                                    &nameBeforeQuestionWordRegex,
                                                    &whQuestionTrailingNameRegex,
                                                    &yesNoQuestionTrailingNameRegex,
                                                    &itHasTrailingNameRegex,
                                                    &quotedClauseTrailingNameRegex,
                                                    &commaQuoteBeforeBeatRegex,
                                                    &missingPossessiveNameRegex,
                                                    &questionStopBeforeAskedRegex,
                                                    &askedCommaQuestionRegex,
                                                    &askedPeriodInsideQuoteRegex,
                                                    &bareQuestionBeforeAskedPeriodRegex,
                                                    &bareQuestionBeforeAskedLineEndRegex,
                                                    &questionMarkAfterAskedRegex,
                                                    &whQuestionPeriodRegex,
                                                    &yesNoQuestionPeriodRegex,
                                                    &knownQuotedQuestionRegex,
                                                    &tagQuestionPeriodRegex,
                                                    &tagWhichClauseQuestionRegex,
                                                    &reportedQuestionMarkRegex,
                                                    &doNotKnowWhyDidITrustItRegex,
                                                    &okayYesNoRegex,
                                                    &noItDidntRegex,
                                                    &truthOrDarePromptRegex,
                                                    &saidWithVoiceBreakingRegex,
                                                    &longQuotedLineRegex,
                                                    &waitingThoughRegex,
                                                    &noteASCIIWordRegex,
                                                    &tenMinutesFromNowRegex,
                                                    &givenClassNameToHimRegex,
                                                    &yesSirRunOnRegex};
  return rows;
}

// Kept by hand like the pattern list; a new word-set row has to be added here as well.
std::span<const ProofreadWordSetRow* const> allWordSetRows() {
  static const ProofreadWordSetRow* const rows[] = {&actionBeatVerbs, &speechTagVerbs,
                                                    &imperativeOpeners, &imperativeLeadIns,
                                                    &unapostrophedContractions};
  return rows;
}

// Counts both kinds of row, each at most once, so it cannot exceed the number of rows. A first use
// under way on another thread may not show yet.
std::int64_t buildCount() { return rowBuilds.load(std::memory_order_relaxed); }

}  // namespace ProofreadPatterns

}  // namespace wrenloft
