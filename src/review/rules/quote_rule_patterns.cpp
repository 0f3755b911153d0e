/*
 * Keeps the regular expressions and word lists for quotation rules in one place and hands them out
 * through small accessors. The patterns are constants private to this file, while the word sets
 * are built inside their accessors on first use. Rules that read capture groups by number depend
 * on the order of the brackets, so adding a capturing group shifts the numbers after it; helper
 * groups are written (?:...) for that reason. A straight quote appears in both the opening and
 * closing classes, so the character alone does not tell which side it is on. Length limits and the
 * ban on newlines keep most matches local.
 */
#include "review/rules/quote_rule_patterns.h"

namespace wrenloft::QuoteRulePatterns {
namespace {

using platform::BuiltinRegex;

// Stray quotes.
const BuiltinRegex kCloseQuoteBeforeBeat{
    uR"re((?im)([.!?])([”"])(?=[”"]?\s+(?:[A-Z][a-z]{2,}|She|He|They|We|she|he|they|we)\s+(?:checked|looked|reached|stepped|grabbed|backed|turned|walked|opened|closed|held|covered|pulled|pushed|shoved|nodded|shrugged|smiled|laughed|sighed|leaned|sat|stood|slumped|pressed|rested|braced|crouched|knelt|stared|pointed|rubbed|folded|crossed|put|took)\b))re"};
// Needs a complete quoted span earlier in the sentence, then a stop and one more closing mark. In:
// The sign said “Closed” today.” He left, group 1 is the period after today and group 2 the mark
// after it.
const BuiltinRegex kArtifactExtraCloseQuote{
    uR"re((?im)\b(?:receipt|sign|display|screen|label|button|note|plaque|file|folder|binder|terminal|sticker|box|clock)\b[^.?!\n]{0,140}\b(?:said|read|printed|displayed|showed|flashed|changed|marked|labeled|labelled)\b[^.?!\n]*[“"][^”"\n]+[”"][^.?!\n“”"]*([.!?])([”"])(?=\s+(?:[“"]|[A-Z])|$))re"};
// Covers wording shown without quotes: a run of three or more letters, digits, apostrophes, colons
// or hyphens that begins with a letter. In: The sign read CLOSED.” He left, group 1 is the period
// and group 2 the mark.
const BuiltinRegex kCapsArtifactExtraCloseQuote{
    uR"re((?im)\b(?:sign|display|screen|label|button|note|plaque|file|folder|binder|terminal|sticker|box)\b[^.?!\n]{0,120}\b(?:said|read|printed|displayed|showed|flashed|changed|marked|labeled|labelled|to)\b[^.?!\n]*\b[A-Z][A-Z0-9'’:-]{2,}\b[^.?!\n“”"]*([.!?])([”"])(?=\s+[A-Z]|$))re"};
// The lookahead wants a capitalised word of at least three letters, another quote or the end of
// the text. It consumes nothing, so the match covers just the two marks.
const BuiltinRegex kDoubledCloseQuote{uR"re(([”"])([”"])(?=\s+(?:[A-Z][a-z]{2,}|[“"])|$))re"};
const BuiltinRegex kDoubledOpenQuote{uR"re(([“"])([“"])(?=[A-Z0-9]))re"};
const BuiltinRegex kCloseQuoteCharacter{uR"re([”"])re"};
// Group 1 may end with an earlier closing mark, so group 2 is the last one on the line. A properly
// closed “Go home.” matches as well, starting at the G, so a match alone does not prove the mark
// is stray.
const BuiltinRegex kParagraphEndCloseQuote{
    uR"re((?im)([A-Za-z0-9)’][^“”"\n]{0,180}[.!?][”"]?)([”"])\s*$)re"};
// Group 1 holds the finished quote and its tag, period included, and group 2 the mark right behind
// it. For “Go,” she said.” that is the final mark alone.
const BuiltinRegex kQuoteAfterCompleteTag{
    uR"re((?im)([“"][^”"\n]{1,160}(?:,|[.!?…])[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|replied|answered|whispered|shouted|yelled|muttered|murmured|snapped|hissed|called)\.)([”"]))re"};

// Shapes the quoting rules repair themselves.
const BuiltinRegex kUnclosedQuoteTagAtLineEnd{
    uR"re((?m)([“"])([^”"\n]{1,160}),\s+([A-Z][a-z]{2,}|she|he|they|we)\s+(said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)([.!?])(?=$|\n))re"};
const BuiltinRegex kUnclosedQuoteBeforeBeat{
    uR"re((?m)([“"])([^”"\n]{8,160}[.!?])\s+([A-Z][a-z]{2,}|She|He|They|We)\s+(backed|braced|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned)\b([^”"\n.!?]*)([.!?])(?=\s|$|\n))re"};
// Group 1 is the earlier closing mark with its tag, as in ” she said, and the reopened quote
// starts at group 2. The later groups therefore sit one number higher than in the pattern above.
const BuiltinRegex kResumedQuoteBeforeBeat{
    uR"re((?im)([”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called),\s+)([“"])([^”"\n]{8,180}[.!?])\s+([A-Z][a-z]{2,}|She|He|They|We)\s+(backed|braced|checked|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b([^”"\n.!?]*)([.!?]))re"};
// Group 1 takes the whole lead-in, which can be a noun with a verb, a verb alone, or a page number
// with said. Its inner alternatives do not capture, so groups 2 to 7 line up with those of the
// resumed-quote pattern.
const BuiltinRegex kArtifactQuoteBeforeBeat{
    uR"re((?im)((?:\b(?:display|screen|sign|label|sticker|receipt|cover|folder|file|binder|box|plaque|note|ticket|button|warning)\b[^“”"\n]{0,100}\b(?:read|said|displayed|printed|changed(?:\s+to)?|flashed|showed|was\s+(?:labeled|labelled|titled|marked|called))\b|\b(?:read|said|printed|displayed|changed\s+to|flashed|showed)\b|(?:\bpage\s+(?:one|two|three|four|five|six|seven|eight|nine|ten|\d+)\b[^“”"\n]{0,60}\bsaid\b))[^“”"\n]{0,80})([“"])([A-Z0-9][A-Z0-9 ,:;'’!?().-]{3,180}[.!?])\s+([A-Z][a-z]{2,})\s+(raised|looked|checked|opened|closed|folded|took|turned|stepped|walked|waited|pointed|held|pressed|pulled|pushed|reached|grabbed|sat|stood|moved|stopped|started|leaned|backed|touched)\b([^”"\n.!?]*)([.!?]))re"};
const BuiltinRegex kEllipsisQuoteBeforeNarration{
    uR"re((?im)([“"])([^”"\n]{1,160}(?:\.{3}|…))\s+((?:[A-Z][a-z]{2,}|She|He|They|We|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called|looked|raised|clicked|copied|read|opened|closed|checked|turned|stepped|walked|waited|pointed|held|pressed|pulled|pushed|reached|grabbed|sat|stood|moved|stopped|started|leaned|backed|touched)\b))re"};

// Ellipses at closing quotes.
const BuiltinRegex kEllipsisCommaBeforeTag{
    uR"re((?i)([“"][^”"\n]{0,120}?)(?:\.\.|\.{3}|…)\s*,([”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|whispered|shouted|yelled|muttered|murmured|replied|answered|snapped|hissed|called)\b))re"};
const BuiltinRegex kEllipsisBeatThenLowercaseQuote{
    uR"re((?im)([“"])([^”"\n]{1,120}(?:\.{3}|…))\s+((?:he|she|they|we)\s+(?:backed|braced|closed|covered|crossed|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|nodded|opened|pointed|pressed|pulled|pushed|reached|rested|rubbed|sat|shoved|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b[^”"\n]{0,120},\s+[“"][a-z][^”"\n]{1,160}))re"};

// Punctuation and capitals at quotes.
const BuiltinRegex kStopAfterCloseQuote{uR"re(([”"])([.!?]))re"};
// The two characters are captured apart, so writing group 2 before group 1 turns ”, into ,”
// without touching the text around them.
const BuiltinRegex kCommaAfterCloseQuote{uR"re(([”"])(,))re"};
// Captures only the word but, so the start of group 1 marks the place just after the quoted
// message and its space.
const BuiltinRegex kErrorSaysQuoteBut{
    uR"re((?im)\b(?:error|status)\s+(?:says|said|reads|read)\s+[“"][^”"\n]{2,90}[”"]\s+(but)\b)re"};
// A period is left out of group 1, since it ends the sentence and a capital may rightly follow.
// There is no i flag, so group 4 is a lowercase letter.
const BuiltinRegex kContinuedQuoteLowercase{uR"re(([,?!])([”"])\s+([“"])([a-z]))re"};
const BuiltinRegex kQuotedSentenceLowercase{uR"re(([.!?]\s+[“"])([a-z]))re"};

// Direct address, action beats and possessives.
const BuiltinRegex kQuotedTrailingName{uR"re(([“"][^”"\n]{1,80}\s+)([A-Z][a-z]{2,})(?=[,.!?]))re"};
// The name must be followed by a lowercase word, as in “Wait Mara that. Group 4 keeps the original
// space, so a replacement can put it back unchanged.
const BuiltinRegex kInterjectionName{
    uR"re(([“"])(No|Yes|Okay|Ok|Listen|Look|Wait|Hey)\s+([A-Z][a-z]{2,})(\s+)(?=[a-z]))re"};
// Group 1 runs from the opening mark through the space before the name. In: “Tell me Mara why, it
// ends right where Mara begins.
const BuiltinRegex kNameBeforeQuestionWord{
    uR"re(([“"][^”"\n]{1,80}\s+)([A-Z][a-z]{2,})(\s+)(why|who|what|when|where|how|if|whether|because)\b)re"};
// Both cases of the first letter are spelled out, as in [Ww]ho, because an i flag would also drop
// the capital that marks the name.
const BuiltinRegex kWhQuestionTrailingName{
    uR"re(([“"](?:[Ww]ho|[Ww]hat|[Ww]hen|[Ww]here|[Ww]hy|[Hh]ow|[Ww]hich|[Ww]hose)\b[^”"\n]{1,80}\s+)([A-Z][a-z]{2,})([.?]))re"};
// The period lies outside the groups, so it is found at the end of group 2 or as the last
// character of the match.
const BuiltinRegex kYesNoQuestionTrailingName{
    uR"re(([“"](?:[Dd]id|[Dd]o|[Dd]oes|[Cc]an|[Cc]ould|[Ss]hould|[Ww]ill|[Ww]ould|[Ww]as|[Ww]ere|[Ii]s|[Aa]re|[Hh]ave|[Hh]as|[Hh]ad)\b[^”"\n]{1,80}\s+)([A-Z][a-z]{2,})\.)re"};
// The opening mark is optional, so narration can match too. In: It has blood on the handle Mara.
// group 1 stops before Mara, and the on, in or with phrase is required ahead of it.
const BuiltinRegex kItHasTrailingName{
    uR"re(([“"]?(?:It|That|This)\s+has\b[^”"\n.?!]{1,80}\b(?:on|in|with)\s+[^”"\n.?!]{1,48}\s+)([A-Z][a-z]{2,})([.?!]))re"};
const BuiltinRegex kQuotedClauseTrailingName{
    uR"re(([“"][^”"\n.?!]{1,100}\s+)([A-Z][a-z]{2,})([.?!]))re"};
// The comma is the first character of the match but belongs to no group, so the start of the match
// is the comma's own position.
const BuiltinRegex kCommaQuoteBeforeBeat{
    uR"re(,([”"]\s+)(She|He|They|We|she|he|they|we|[A-Z][a-z]{2,})\s+(backed|blinked|braced|closed|covered|crouched|folded|grabbed|held|knelt|laughed|leaned|looked|moved|nodded|opened|pointed|pressed|pulled|pushed|ran|reached|rested|rubbed|sat|shut|shrugged|sighed|slumped|smiled|stared|stepped|stood|touched|turned|walked)\b)re"};
// The s stays outside group 1: for Maras hand the engine gives back one letter and captures Mara.
// The list of nouns holds off plain plurals, such as Cars stop.
const BuiltinRegex kMissingPossessiveName{
    uR"re(\b([A-Z][a-z]{2,})s\s+(hand|hands|coffee|laptop|phone|bag|notes|folder|schedule|keyboard)\b)re"};

// Questions, reported questions and tags.
const BuiltinRegex kQuestionStopBeforeAsked{
    uR"re((?i)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})([.,])([”"]\s+(?:the\s+[a-z]{2,}|(?:Mr|Mrs|Ms|Dr|Prof)\.\s+[A-Z][A-Za-z’'-]*|[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+(?:asked|asks)\b))re"};
// The comma is group 2 by itself. In: she asked, “are you here,” but, it can be exchanged while
// the conjunction in group 3 shows that the sentence goes on.
const BuiltinRegex kAskedCommaQuestion{
    uR"re((?i)\b(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+asked,\s+([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})(,)([”"]\s+(?:and|but|because|while)\b))re"};
// No question word is required, only a quote without punctuation. In: “Where is he” she asked.”
// group 3 is the period and group 4 the extra mark after it.
const BuiltinRegex kAskedPeriodInsideQuote{
    uR"re((?im)([“"][^”"\n,.?!]{1,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\.)([”"]))re"};
const BuiltinRegex kBareQuestionBeforeAskedPeriod{
    uR"re((?im)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n,.?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\.))re"};
// The tag may not contain a stop, so a tag ending in a period goes to the pattern above and not
// here. The line end is only looked at, which leaves two groups instead of three.
const BuiltinRegex kBareQuestionBeforeAskedLineEnd{
    uR"re((?im)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n,.?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(?=$|\n))re"};
// Unlike the two bare-question patterns, the speech may hold a comma or period, so “Where is he,”
// she asked? matches with the comma inside group 1 and the misplaced mark in group 3.
const BuiltinRegex kQuestionMarkAfterAsked{
    uR"re((?i)([“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110})([”"]\s+(?:[A-Z][A-Za-z’'-]*(?:\s+[A-Z][A-Za-z’'-]*)?|she|he|they|we)\s+asked\b[^.?!\n]{0,120})(\?))re"};
// Without the m flag ^ means the start of the text, so the newline in the class covers later
// lines. Group 1 includes the period as its last character.
const BuiltinRegex kWhQuestionPeriod{
    uR"re((?i)(?:^|[“"\n]\s*|[.!?]\s+[“"]?\s*|[,;]\s+but\s+)((?:then\s+)?(?:who|what|when|where|why|how|whose)\b[^.?!\n]{1,80}\.))re"};
// Group 1 is only the opening verb, so the period has to be taken from the end of the whole match.
const BuiltinRegex kYesNoQuestionPeriod{
    uR"re((?i)(?:^|[“"\n]\s*)(did|do|does|can|could|should|will|would|was|were|is|are|have|has|had)\b[^.?!\n]{1,80}\.)re"};
const BuiltinRegex kKnownQuotedQuestion{
    uR"re((?i)([“"])(what\s+are\s+you\s+doing|did\s+you\s+hear\s+that|where\s+is\s+he|you\s+coming)([”"])(?=\s*(?:[A-Z][a-z]+\s+)?(?:asked|said|whispered|muttered|called|shouted|$)))re"};
const BuiltinRegex kTagQuestionPeriod{
    uR"re((?i)(?:,\s*)?\b(didnt|didn't|dont|don't|cant|can't|isnt|isn't|arent|aren't|wasnt|wasn't|couldnt|couldn't|shouldnt|shouldn't|wont|won't)\s+(you|he|she|they|we|it)\.)re"};
const BuiltinRegex kTagWhichClauseQuestion{
    uR"re((?im)([“"][^”"\n]{1,160},[”"]\s+(?:[A-Z][a-z]{2,}|she|he|they|we)\s+(?:said|asked|replied|answered|whispered|shouted|yelled|muttered|murmured|snapped|hissed|called),\s+which\b[^.?!\n]{1,180})(\?))re"};
// The one group is the question mark, as in: She wondered why he left? The (?!\s+did\b) check
// skips wording such as why did he, which keeps the word order of a direct question.
const BuiltinRegex kReportedQuestionMark{
    uR"re((?im)\b(?:I|we|you|he|she|they|the\s+customer|the\s+team|[A-Z][a-z]{2,})\s+(?:still\s+do\s+not\s+know|do\s+not\s+know|wondered|asked|knew|decided|remembered|learned|understood|realized|noticed|explained|need\s+to\s+decide|need\s+to\s+confirm)\s+(?:what|why|how|where|who|when|whether|if)\b(?!\s+did\b)[^.?!\n]{1,180}(\?))re"};
// Picks up one phrase that the did check above turns away. Group 1 leaves out its question mark.
const BuiltinRegex kDoNotKnowWhyDidITrustIt{
    uR"re((?i)\b(?:still\s+do\s+not\s+know|do\s+not\s+know)\s+((?:why\s+did\s+I\s+trust\s+it)\?))re"};

// Small commas and beats.
const BuiltinRegex kOkayYesNo{uR"re((?i)([“"]Okay)\s+(yes|no)([,.!?]))re"};
const BuiltinRegex kNoItDidnt{uR"re((?i)([“"]No)\s+(it\s+didn[’']t)([,.!?]))re"};
const BuiltinRegex kTruthOrDarePrompt{
    uR"re((?i)\b(truth|dare),\s+((?:what|who|when|where|why|how|tell|show|name|say|do)\b))re"};
// Groups count by opening bracket: in: Mara said with her voice breaking, group 1 is Mara said,
// group 2 is Mara and group 3 is her.
const BuiltinRegex kSaidWithVoiceBreaking{
    uR"re((?i)\b(((?:(?:Mr|Ms|Mrs|Dr)\.\s+)?[A-Z][a-z]+|she|he|they|we)\s+said)\s+with\s+(his|her|their)\s+voice\s+breaking\b)re"};

// This list is separate from the verbs written inside the patterns, so a verb added here changes
// no regular expression, and the reverse holds too.
constexpr std::u16string_view kActionBeatVerbs[] = {
    u"blinked", u"frowned", u"gestured", u"glanced", u"grinned",  u"groaned", u"laughed",
    u"leaned",  u"looked",  u"moved",    u"nodded",  u"opened",   u"poked",   u"pointed",
    u"pressed", u"reached", u"rolled",   u"sat",     u"shrugged", u"smiled",  u"stepped",
    u"stood",   u"tapped",  u"turned",   u"walked",  u"waved",    u"went"};
constexpr std::u16string_view kImperativeOpeners[] = {
    u"move", u"hurry", u"listen", u"look", u"stop",  u"wait",    u"go",  u"come",
    u"run",  u"walk",  u"sit",    u"stand", u"get", u"explain", u"tell"};
constexpr std::u16string_view kImperativeLeadIns[] = {u"then", u"please"};
constexpr std::u16string_view kUnapostrophedContractions[] = {
    u"cant",  u"couldnt", u"couldve", u"didnt",  u"dont",   u"doesnt", u"isnt",
    u"shouldnt", u"shouldve", u"thats", u"theres", u"wasnt", u"wont"};

}  // namespace

// These accessors return references to constants that last for the whole run, so callers can keep
// the reference.
const BuiltinRegex& closeQuoteBeforeBeatRegex() { return kCloseQuoteBeforeBeat; }
const BuiltinRegex& artifactExtraCloseQuoteRegex() { return kArtifactExtraCloseQuote; }
const BuiltinRegex& capsArtifactExtraCloseQuoteRegex() { return kCapsArtifactExtraCloseQuote; }
const BuiltinRegex& doubledCloseQuoteRegex() { return kDoubledCloseQuote; }
const BuiltinRegex& doubledOpenQuoteRegex() { return kDoubledOpenQuote; }
const BuiltinRegex& closeQuoteCharacterRegex() { return kCloseQuoteCharacter; }
const BuiltinRegex& paragraphEndCloseQuoteRegex() { return kParagraphEndCloseQuote; }
const BuiltinRegex& quoteAfterCompleteTagRegex() { return kQuoteAfterCompleteTag; }

// For “Go home, she said. the groups are the opening mark, Go home, she, said and the period. The
// comma falls between groups 2 and 3.
const BuiltinRegex& unclosedQuoteTagAtLineEndRegex() { return kUnclosedQuoteTagAtLineEnd; }
const BuiltinRegex& unclosedQuoteBeforeBeatRegex() { return kUnclosedQuoteBeforeBeat; }
const BuiltinRegex& resumedQuoteBeforeBeatRegex() { return kResumedQuoteBeforeBeat; }
const BuiltinRegex& artifactQuoteBeforeBeatRegex() { return kArtifactQuoteBeforeBeat; }
const BuiltinRegex& ellipsisQuoteBeforeNarrationRegex() { return kEllipsisQuoteBeforeNarration; }

// The text before the dots is matched lazily, so for “Wait...,” she said group 1 is “Wait. A
// greedy match would leave the first dot in it.
const BuiltinRegex& ellipsisCommaBeforeTagRegex() { return kEllipsisCommaBeforeTag; }
const BuiltinRegex& ellipsisBeatThenLowercaseQuoteRegex() { return kEllipsisBeatThenLowercaseQuote; }

const BuiltinRegex& stopAfterCloseQuoteRegex() { return kStopAfterCloseQuote; }
const BuiltinRegex& commaAfterCloseQuoteRegex() { return kCommaAfterCloseQuote; }
const BuiltinRegex& errorSaysQuoteButRegex() { return kErrorSaysQuoteBut; }
const BuiltinRegex& continuedQuoteLowercaseRegex() { return kContinuedQuoteLowercase; }
const BuiltinRegex& quotedSentenceLowercaseRegex() { return kQuotedSentenceLowercase; }

const BuiltinRegex& quotedTrailingNameRegex() { return kQuotedTrailingName; }
const BuiltinRegex& interjectionNameRegex() { return kInterjectionName; }
const BuiltinRegex& nameBeforeQuestionWordRegex() { return kNameBeforeQuestionWord; }
const BuiltinRegex& whQuestionTrailingNameRegex() { return kWhQuestionTrailingName; }
const BuiltinRegex& yesNoQuestionTrailingNameRegex() { return kYesNoQuestionTrailingName; }
const BuiltinRegex& itHasTrailingNameRegex() { return kItHasTrailingName; }
const BuiltinRegex& quotedClauseTrailingNameRegex() { return kQuotedClauseTrailingName; }
const BuiltinRegex& commaQuoteBeforeBeatRegex() { return kCommaQuoteBeforeBeat; }
const BuiltinRegex& missingPossessiveNameRegex() { return kMissingPossessiveName; }

// Group 2 is the single period or comma before the closing mark, as in “Where is he,” she asked.
const BuiltinRegex& questionStopBeforeAskedRegex() { return kQuestionStopBeforeAsked; }
const BuiltinRegex& askedCommaQuestionRegex() { return kAskedCommaQuestion; }
const BuiltinRegex& askedPeriodInsideQuoteRegex() { return kAskedPeriodInsideQuote; }
const BuiltinRegex& bareQuestionBeforeAskedPeriodRegex() { return kBareQuestionBeforeAskedPeriod; }
const BuiltinRegex& bareQuestionBeforeAskedLineEndRegex() { return kBareQuestionBeforeAskedLineEnd; }
const BuiltinRegex& questionMarkAfterAskedRegex() { return kQuestionMarkAfterAsked; }
const BuiltinRegex& whQuestionPeriodRegex() { return kWhQuestionPeriod; }
const BuiltinRegex& yesNoQuestionPeriodRegex() { return kYesNoQuestionPeriod; }
const BuiltinRegex& knownQuotedQuestionRegex() { return kKnownQuotedQuestion; }
const BuiltinRegex& tagQuestionPeriodRegex() { return kTagQuestionPeriod; }
const BuiltinRegex& tagWhichClauseQuestionRegex() { return kTagWhichClauseQuestion; }
const BuiltinRegex& reportedQuestionMarkRegex() { return kReportedQuestionMark; }
const BuiltinRegex& doNotKnowWhyDidITrustItRegex() { return kDoNotKnowWhyDidITrustIt; }

const BuiltinRegex& okayYesNoRegex() { return kOkayYesNo; }
const BuiltinRegex& noItDidntRegex() { return kNoItDidnt; }
const BuiltinRegex& truthOrDarePromptRegex() { return kTruthOrDarePrompt; }
const BuiltinRegex& saidWithVoiceBreakingRegex() { return kSaidWithVoiceBreaking; }

// Built on the first call and shared afterwards; the language makes that first construction safe
// across threads.
const ReviewWordSet& actionBeatVerbs() {
  static const ReviewWordSet words{kActionBeatVerbs};
  return words;
}

const ReviewWordSet& imperativeOpeners() {
  static const ReviewWordSet words{kImperativeOpeners};
  return words;
}

const ReviewWordSet& imperativeLeadIns() {
  static const ReviewWordSet words{kImperativeLeadIns};
  return words;
}

const ReviewWordSet& unapostrophedContractions() {
  static const ReviewWordSet words{kUnapostrophedContractions};
  return words;
}

}  // namespace wrenloft::QuoteRulePatterns
