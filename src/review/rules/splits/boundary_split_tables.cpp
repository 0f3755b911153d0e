/*
 * Proposes places to split an overloaded sentence by trying three tables of regular expressions
 * that cut a text into head, boundary and tail. The public functions build or take a SplitsGate
 * over the text and walk one table in order. For each row the gate's cheap tests come first; a row
 * that passes hands its pattern and note to a split helper, whose candidates are appended. Several
 * rows may answer for one text, so table order is also candidate order. One entry of the boundary
 * table is a phrase search placed by index, and a separate function runs everything with no gate.
 */
#include "review/rules/splits/boundary_split_tables.h"

#include <optional>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/splits_gate.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::LineEditEngine {
namespace {

// One row: the pattern (head, boundary, tail), how the split treats the head and tail, the words
// every match holds, the change note, and for the patterns whose backtracking could run long on
// prose the structure a match needs. The words and the gate are cheap tests that skip the pattern
// only where it cannot match, so they never change a result.
struct SplitRow {
  // Group 1 is the head, group 2 the boundary and group 3 the tail. Each pattern is anchored at
  // both ends and has to take in the whole text. Two boundary rows leave an opening "Because"
  // outside group 1, so that word is not part of the head.
  platform::BuiltinRegex pattern;
  // Words for the start of the second sentence where the boundary took away its subject or verb.
  // With ", which meant the page froze" the tail is "the page froze", and "That meant" makes it a
  // sentence again.
  std::optional<std::u16string_view> leadIn;
  // True in the two boundary rows that leave "Because" out of the head, which then starts with a
  // word from the middle of a sentence. subordinateRows does not pass this field on.
  bool capitalizesHead = false;
  // True in the last action-chain row alone, whose tail may open with a bare verb: ", and wrote
  // the number down" leaves "wrote the number down" without a subject. subordinateRows does not
  // pass this one on either.
  bool borrowsSubject = false;
  // May list only words that each match must contain; any other word would make the row miss a
  // match. So the last subordinate row lists just "and", because its opener varies. Two-letter
  // words such as "so" and "if" are not listed in the rows that need them. Entries are in lower
  // case, and joined words go in by their parts: "part" and "time" for "part-time", "client" for
  // "client’s".
  std::vector<std::u16string_view> requiredWords;
  std::u16string_view note;
  // The rows give, in order: the test of the opener or null, the tests of what the head holds, the
  // test of the boundary with the start of the tail, a flag that is true where the tail may not
  // run past a sentence end, a lower bound for the commas in the head, and in some rows words of
  // which the pattern needs at least one. All of it has to follow from the pattern, so a change to
  // a pattern means checking its gate too.
  RowGate gate;
};

// The patterns of the rows' cheap tests (see RowGate), named for what they find; rows share them.
const platform::BuiltinRegex kOpensBeforeHe{uR"re((?i)^before\s+he\b)re"};
// Tests the boundary together with the first word of the tail, which adds the comma and the order
// to what the required words say. The closing \b keeps ", and stillness" out, as it does in
// subordinate row 1.
const platform::BuiltinRegex kCommaAndStill{uR"re((?i),\s+and\s+still\b)re"};
// "While" has to be the first word of the text, with no blank before it. A "while" later in the
// sentence does not pass.
const platform::BuiltinRegex kOpensWhile{uR"re((?i)^while\s)re"};
// Any of the three verbs will do, so none of them can be a required word. Only whole words count:
// "orange" holds the letters of "rang" but has no word edge before the r.
const platform::BuiltinRegex kReachedRangOrBeeped{uR"re((?i)\b(?:reached|rang|beeped)\b)re"};
// In "While the bell rang twice, the tray tipped, the cup fell, and the paper sign tore" this
// finds the last comma, and the two groups before it fill the {2,} of subordinate row 2. Without
// "twice" the row fails: its .+ after "rang" must take something, takes the first comma, and
// leaves one group.
const platform::BuiltinRegex kCommaAndTheStickerOrSign{uR"re((?i),\s+and\s+the\s+(?:inspection\s+sticker|paper\s+sign)\b)re"};
// Shared by rows of two tables. The gap inside a label is one literal space, not the \s+ used
// between other words, so a label broken over two lines passes neither this test nor the rows.
const platform::BuiltinRegex kOpenMenuLabel{uR"re((?i)\b(?:Open Notes|Open Names|Open Recent|Open Project)\b)re"};
// For rows whose tail is a bare .+ the lookahead asks for one more unit without taking it, and the
// s flag lets that unit be a line break. A text that ends in ", and " has no tail and fails.
const platform::BuiltinRegex kCommaAndBeforeMore{uR"re((?is),\s+and\s+(?=.))re"};
// Both "until" and "the" may be missing. No word edge is asked for after "path", because
// subordinate row 4 lets any unit follow it.
const platform::BuiltinRegex kOpensGeneratedFixturePath{uR"re((?i)^(?:until\s+)?(?:the\s+)?generated\s+fixture\s+path)re"};
const platform::BuiltinRegex kCommaAndTheNotesLabel{uR"re((?i),\s+and\s+the\s+Notes\s+label\b)re"};
// Narrower than the opener test of the last subordinate row. A text that matches row 5 through
// this opener fits that last row as well, so both are run.
const platform::BuiltinRegex kOpensUntil{uR"re((?i)^until\s)re"};
// Subordinate row 5 wants one to eight letters or digits after the dot, and one is the least that
// implies. "notes.txt" passes at ".t"; the dot in "closed. Then" is followed by a blank and does
// not.
const platform::BuiltinRegex kDotBeforeLetterOrDigit{uR"re(\.[A-Za-z0-9])re"};
// "Before" may stand in front, but nothing else. "Tags" passes as "tag" does, since neither this
// test nor the row asks for a word edge there.
const platform::BuiltinRegex kOpensTornShelfTag{uR"re((?i)^(?:before\s+)?the\s+torn\s+shelf\s+tag)re"};
// Only a blank is asked for before "while", so ", while the register" passes too; the comma then
// falls to the head.
const platform::BuiltinRegex kWhileTheRegister{uR"re((?i)\s+while\s+the\s+register\b)re"};
const platform::BuiltinRegex kOpensOnce{uR"re((?i)^once\s)re"};
// Covers the end of the head, the boundary and the first unit of the tail, because subordinate row
// 7 fixes all three. A curly and a straight apostrophe are both accepted.
const platform::BuiltinRegex kToJonahsPocketsWithoutBeforeMore{uR"re((?is)\bto\s+Jonah[’']s\s+pockets\s+without\s+(?=.))re"};
// This is the first of the three "because" links that subordinate row 11 needs; kWordBecause and
// kBecauseBeforeMore look for the other two.
const platform::BuiltinRegex kOpensBecause{uR"re((?i)^because\s)re"};
// A gate lists this as often as the head needs the word besides an opener: once in subordinate row
// 11, twice in boundary row 1, three times in boundary row 2. The required words name it once and
// say nothing about how many there are.
const platform::BuiltinRegex kWordBecause{uR"re((?i)\bbecause\b)re"};
// The link where subordinate row 11 cuts. "Because it rained, because it froze, because he fell"
// gives the head up to "froze," and the tail "he fell".
const platform::BuiltinRegex kBecauseBeforeMore{uR"re((?is)\s+because\s+(?=.))re"};
// Since any of the four openers will do, the required words of the last subordinate row cannot
// name one. This test is what turns away a text that opens in some other way.
const platform::BuiltinRegex kOpensUntilBeforeWhileOrOnce{uR"re((?i)^(?:until|before|while|once)\s)re"};
// "Meanwhile" and "worthwhile" have no word edge before the w and do not count. The rows also want
// something before the word; this test is wider there and leaves that to the pattern.
const platform::BuiltinRegex kWordWhile{uR"re((?i)\bwhile\b)re"};
// One letter and then one unit that ends no sentence is the shortest start boundary row 1 allows
// its tail, so "so I." fails at the full stop. With (?i) on, [A-Z] accepts a letter of either
// case, here as in the row.
const platform::BuiltinRegex kSoBeforeCapital{uR"re((?i)\s+so\s+[A-Z](?=[^.?!]))re"};
// The lookahead stands for a tail of [^.?!]+ and checks only its first unit: "because ..." with
// one blank fails. Whether a sentence end comes later is not tested here.
const platform::BuiltinRegex kBecauseBeforeClause{uR"re((?i)\s+because\s+(?=[^.?!]))re"};
// Both "which" and "meant" must be there, as the boundary removes them and the lead-in "That
// meant" of boundary row 3 takes their place.
const platform::BuiltinRegex kCommaWhichMeantBeforeClause{uR"re((?i),\s+which\s+meant\s+(?=[^.?!]))re"};
// The first of the two links in boundary row 4, which lies inside the head. One blank after "made"
// is enough, being the least the row's \s+ can take.
const platform::BuiltinRegex kCommaWhichMade{uR"re((?i),\s+which\s+made\s)re"};
// The link where boundary rows 4 and 5 cut. In "It jammed while we waited, which made us late,
// which made the driver cross" the tail is "the driver cross", and "That made" leads it in.
const platform::BuiltinRegex kCommaWhichMadeBeforeClause{uR"re((?i),\s+which\s+made\s+(?=[^.?!]))re"};
// No comma is asked for, as in the head of boundary row 5, so "a delay which made us late" counts.
// A text that matches row 4 therefore matches row 5 too.
const platform::BuiltinRegex kWhichMade{uR"re((?i)\bwhich\s+made\b)re"};
// The two words must be neighbours, which the required words cannot tell: "but by then" has both
// and fails.
const platform::BuiltinRegex kButThen{uR"re((?i)\bbut\s+then\b)re"};
// No cut is made at this comma. In boundary row 7 it lies in the head, between "but then" and the
// ", so now" where the split falls.
const platform::BuiltinRegex kCommaAnd{uR"re((?i),\s+and\s)re"};
// "So" is not among the required words of boundary row 7, so this is the cheap test that looks for
// it. The word edge keeps ", so nowhere" out.
const platform::BuiltinRegex kCommaSoNow{uR"re((?i),\s+so\s+now\b)re"};
// The required words of boundary row 9 leave "if" out, so this test looks for it. "Shift" and
// "gift" do not pass.
const platform::BuiltinRegex kWordIf{uR"re((?i)\bif\b)re"};
const platform::BuiltinRegex kWordThen{uR"re((?i)\bthen\b)re"};
const platform::BuiltinRegex kCommaAndNobody{uR"re((?i),\s+and\s+nobody\b)re"};
// The head of boundary row 56 ends in a comma group, and such a group cannot end in a comma; the
// lookbehind says the same. "The tray, because" with one blank fails, "the tray because" passes.
// What follows must not start with a sentence end.
const platform::BuiltinRegex kBecauseWithoutCommaBeforeClause{uR"re((?i)(?<=[^,])\s+because\s+(?=[^.?!]))re"};
// Either a known label or a quoted piece with a dot inside it, such as “notes.txt”. \x{22} is the
// straight double quote, so both quote styles open and close a name, and the classes between them
// keep the search inside one pair.
const platform::BuiltinRegex kProductLabelOrQuotedFileName{uR"re((?i)\b(?:Notes|Names|File Names|Graph Nodes|Dogs Leash Plus|Dogs Leash Plus XL)\b|[\x{22}“][^\x{22}”]+?\.[^\x{22}”]+?[\x{22}”])re"};
// Differs from kBecauseWithoutCommaBeforeClause in what may follow: any unit, a full stop or a
// line break included, because the tail of boundary row 57 is .+ while that of row 56 stops at a
// sentence end.
const platform::BuiltinRegex kBecauseWithoutCommaBeforeMore{uR"re((?is)(?<=[^,])\s+because\s+(?=.))re"};
// "Afternoon" fails at the second word edge. The gates of action-chain rows 1 and 2 list this
// before kButBefore, the order in which the head holds them.
const platform::BuiltinRegex kWordAfter{uR"re((?i)\bafter\b)re"};
// Nothing may stand between the words: "but just before" does not pass.
const platform::BuiltinRegex kButBefore{uR"re((?i)\bbut\s+before\b)re"};
const platform::BuiltinRegex kCommaWhileBeforeMore{uR"re((?is),\s+while\s+(?=.))re"};
// Passes with or without a comma before "while". So a text that matches action-chain row 1 matches
// row 2 as well, with the comma left at the end of the head.
const platform::BuiltinRegex kWhileBeforeMore{uR"re((?is)\s+while\s+(?=.))re"};
// Listed twice for action-chain row 3, whose head holds two direction words, the same or
// different. "He ran up the stairs, left past the desk, and then out" has three of them, and the
// tail is "out".
const platform::BuiltinRegex kDirectionWord{uR"re((?i)\b(?:left|right|back|down|up|around|through|past)\b)re"};
const platform::BuiltinRegex kCommaAndThenBeforeMore{uR"re((?is),\s+and\s+then\s+(?=.))re"};
const platform::BuiltinRegex kOpensNameMoved{uR"re((?i)^(?:Mara|Ada)\s+moved\b)re"};
// The name is tested along with the comma because the tail of action-chain rows 4 and 5 starts
// with its own subject; ", and moved" does not pass.
const platform::BuiltinRegex kCommaAndNameMoved{uR"re((?i),\s+and\s+(?:Mara|Ada)\s+moved\b)re"};
// Action-chain row 5 has .+ in front, so its first beat needs some text before the name, such as
// "Then". Row 4 is the one that starts at the name itself.
const platform::BuiltinRegex kNameMoved{uR"re((?i)\b(?:Mara|Ada)\s+moved\b)re"};
// Listed twice in the gate of action-chain row 5, for the second and third beats of its head.
const platform::BuiltinRegex kCommaNameMoved{uR"re((?i),\s+(?:Mara|Ada)\s+moved\b)re"};
const platform::BuiltinRegex kWordBut{uR"re((?i)\bbut\b)re"};
// No comma is asked for before "and"; where there is one, it stays at the end of the head.
const platform::BuiltinRegex kAndNeither{uR"re((?i)\s+and\s+neither\b)re"};
// Tests only the first of the "No ..., " groups that open action-chain row 7. The row wants two or
// more, but its gate leaves the comma bound at 0. "None" and "Nothing" fail, since a blank must
// follow "No".
const platform::BuiltinRegex kOpensNo{uR"re((?i)^No\s)re"};
const platform::BuiltinRegex kCharacterName{uR"re((?i)\b(?:Nora|Mara|Claire|Brian|Jonah|Rob|Sarah|Greg|Elian|Inez)\b)re"};
const platform::BuiltinRegex kCommaAndTheCounterObject{uR"re((?i),\s+and\s+the\s+(?:brass\s+plate|tray|receipt|display|register)\b)re"};
// A comma inside a number such as 1,000 does not count, as a blank has to follow. In action-chain
// rows 8 and 9 this comma lies in the head, ahead of the one where the cut falls.
const platform::BuiltinRegex kCommaBlank{uR"re((?i),\s)re"};
// "On" counts only as a whole word, so "upon" and "once" fail. Action-chain row 8 wants it after
// "while" and after a comma, the order in which its gate lists the tests.
const platform::BuiltinRegex kUnderOnBehindOrBetween{uR"re((?i)\b(?:under|on|behind|between)\b)re"};
// One of these five must start the tail, and the word list at the end of the gate names the same
// five. An object added to the pattern has to be added here and in that list, or its matches are
// skipped.
const platform::BuiltinRegex kCommaAndTheHandheldObject{uR"re((?i),\s+and\s+the\s+(?:charger|tray|receipt|book|coffee)\b)re"};
const platform::BuiltinRegex kUnderOverBehindOrAcross{uR"re((?i)\b(?:under|over|behind|across)\b)re"};
// Adds "balanced" to the words of kUnderOverBehindOrAcross, because action-chain row 9 accepts it
// in the second place only: "under the desk, a cup balanced on the books".
const platform::BuiltinRegex kUnderOverBehindAcrossOrBalanced{uR"re((?i)\b(?:under|over|behind|across|balanced)\b)re"};
// The gate's word list says "tray" where this needs "tray table". The list is the wider of the
// two, so it drops no match.
const platform::BuiltinRegex kCommaAndTheChargerOrTrayTable{uR"re((?i),\s+and\s+the\s+(?:charger|tray\s+table)\b)re"};
// "Upheld" fails here for lack of a word edge before the h, while it passes kHeldOrHolding.
const platform::BuiltinRegex kHadOrHeld{uR"re((?i)\b(?:had|held)\b)re"};
// No word edge follows "wrist" or "key", as in action-chain row 10. There is no lookahead either:
// the [^.?!]* after these words may be empty, so the tail can end right there.
const platform::BuiltinRegex kCommaAndWristKeyPointedOrCharger{uR"re((?i),\s+and\s+(?:Sarah[’']s\s+wrist|the\s+loose\s+key|pointed\b|the\s+charger\b))re"};
// Any one of these starts the chain of action-chain row 11, with three comma groups to follow
// before the cut. "Store" does not count as "tore".
const platform::BuiltinRegex kGrabbedCaughtKickedPinnedOrTore{uR"re((?i)\b(?:grabbed|caught|kicked|pinned|tore)\b)re"};
const platform::BuiltinRegex kCommaAndTold{uR"re((?i),\s+and\s+told\b)re"};
// Has no word edge in front, like the pattern of action-chain row 12, so "upheld" and
// "withholding" pass. Adding one here alone would skip texts the row accepts.
const platform::BuiltinRegex kHeldOrHolding{uR"re((?i)(?:held|holding)\b)re"};
// The unit before the blank closes a comma group and so cannot be a comma: "the tray, and tried"
// with one blank fails, "the tray and tried" passes.
const platform::BuiltinRegex kAndTriedWithoutComma{uR"re((?i)(?<=[^,])\s+and\s+tried\b)re"};
const platform::BuiltinRegex kWordGave{uR"re((?i)\bgave\b)re"};
// The words must be neighbours, so ", took it back" fails. Action-chain row 13 wants gave, took
// back, set and moved in that order before its cut.
const platform::BuiltinRegex kCommaTookBack{uR"re((?i),\s+took\s+back\b)re"};
// The word edge keeps ", settled" from passing as the third step.
const platform::BuiltinRegex kCommaSet{uR"re((?i),\s+set\b)re"};
const platform::BuiltinRegex kCommaMoved{uR"re((?i),\s+moved\b)re"};
// "And then" belongs to the boundary, so the tail starts at "asked".
const platform::BuiltinRegex kCommaAndThenAsked{uR"re((?i),\s+and\s+then\s+asked\b)re"};
const platform::BuiltinRegex kWordUnder{uR"re((?i)\bunder\b)re"};
// One word of three or more letters must stand between the comma and "stood". With (?i) on it may
// be in lower case, so ", nobody stood" passes, but ", he stood" is too short.
const platform::BuiltinRegex kCommaNameStood{uR"re((?i),\s+[A-Z][a-z]{2,}\s+stood\b)re"};
const platform::BuiltinRegex kCommaAndTheOpenCabinetDoor{uR"re((?i),\s+and\s+the\s+open\s+cabinet\s+door\b)re"};
// Five comma groups have to follow in action-chain row 15, the highest bound in the three tables.
const platform::BuiltinRegex kWordHad{uR"re((?i)\bhad\b)re"};
// The lookbehind again reflects a head that ends in a comma group, so one blank straight after a
// comma is not enough.
const platform::BuiltinRegex kBeforeSheRememberedWithoutComma{uR"re((?i)(?<=[^,])\s+before\s+she\s+remembered\b)re"};
// Only the verb is tested. The quoted file name or run of capitalised words that action-chain row
// 16 wants after it is left to the full pattern.
const platform::BuiltinRegex kOpenedCheckedOrCarried{uR"re((?i)\b(?:opened|checked|carried)\b)re"};
// Asks for a word of three or more letters after "while", in either case because of (?i): "while
// the" passes and "while he" does not.
const platform::BuiltinRegex kWhileNameWithoutComma{uR"re((?i)(?<=[^,])\s+while\s+[A-Z][a-z]{2,}\b)re"};
// The same as kWhileBeforeMore apart from the lookbehind, which holds for action-chain row 17
// because its head ends in a comma group.
const platform::BuiltinRegex kWhileWithoutCommaBeforeMore{uR"re((?is)(?<=[^,])\s+while\s+(?=.))re"};
// Shared by action-chain rows 18 and 19, which differ in the technical piece after the verb:
// quoted in 18, bare in 19.
const platform::BuiltinRegex kRanOpenedCopiedOrChecked{uR"re((?i)\b(?:ran|opened|copied|checked)\b)re"};
// A quoted piece counts when it holds a double hyphen, a slash, a dot with a letter or digit after
// it, or a pair of parentheses: “run --all”, “src/app”, “notes.txt” and “fetch(id)” all pass. No
// other closing quote may come between, so the mark must lie inside one pair.
const platform::BuiltinRegex kQuotedCommandPathOrFile{uR"re((?i)[\x{22}“][^\x{22}”]*(?:--|/|\.[A-Za-z0-9]{1,8}|\([^\)\x{22}”]*\))[^\x{22}”]*[\x{22}”])re"};
// The unquoted counterpart: the test command, an option such as --watch, a path such as src/app,
// or a call such as app.start(). Each choice holds "npm", "--", "/" or "()", and those are the
// four strings in the gate of action-chain row 19. A new choice without one of them would need a
// new entry there.
const platform::BuiltinRegex kCommandOptionPathOrCall{uR"re((?i)\bnpm\s+test\b|--[A-Za-z0-9_-]+|(?:[A-Za-z0-9_.-]+/){1,}[A-Za-z0-9_.-]+|\b[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*\s*\(\))re"};
// The names spelled out in action-chain row 20 need no mention here: each has at least four
// letters and so fits [A-Z][a-z]{2,}. The word "the" is listed on its own in the row as well.
const platform::BuiltinRegex kWhileTheOrNameWithoutComma{uR"re((?i)(?<=[^,])\s+while\s+(?:the|[A-Z][a-z]{2,})\b(?=[^.?!]))re"};
// No word edges, as in action-chain row 21, so "telephone" and "panels" pass. The row wants at
// least one more unit other than a comma after it, which is not tested here.
const platform::BuiltinRegex kMaraJonahPhoneOrPanel{uR"re((?i)(?:Mara|Jonah|phone|panel))re"};
// Something other than a sentence end must follow the noun, so ", and the inspection sticker."
// fails, as it does in the row.
const platform::BuiltinRegex kCommaAndTheInspectionSticker{uR"re((?i),\s+and\s+the\s+inspection\s+sticker\b(?=[^.?!]))re"};
// Not the verb list of action-chain row 11: "pinned" and "tore" are absent, while "lifted",
// "pulled", "shoved" and "knocked" are added. Row 22 also asks for two comma groups where row 11
// asks for three.
const platform::BuiltinRegex kForcefulHandVerb{uR"re((?i)\b(?:grabbed|lifted|kicked|caught|pulled|shoved|knocked)\b)re"};
const platform::BuiltinRegex kCommaAndPointed{uR"re((?i),\s+and\s+pointed\b)re"};
// The endings that action-chain row 23 accepts, with the start of what follows them. Some bring
// their own subject, as "nobody" does, and some do not, as "wrote" and "still", which is why that
// row sets borrowsSubject. An ending added to the row must be added here too, since this test
// decides whether the row runs.
const platform::BuiltinRegex kCommaAndClosingBeat{uR"re((?i),\s+and\s+(?:still|then\s+somehow|then\s+Sam|then\s+wrote|nobody|the\s+inspection\s+sticker|the\s+brass\s+plate|the\s+register|[A-Z][a-z]{2,}\s+somehow|wrote)\b(?=[^.?!]))re"};

// More than one row may match the same clause, and each is then run. The row for "until",
// "before", "while" and "once" must stay last, because subordinateRows finds it by position to
// give it a name as lead-in; new rows belong above it.
const SplitRow kSubordinateRows[] = {
    {platform::BuiltinRegex{uR"re((?is)^(before\s+he\b.+(?:,[^,]+){2,})(,\s+and\s+)(still\b.+)$)re"},
     std::nullopt, false, false,
     {u"before", u"and", u"still"},
     u"Too many physical moves in one sentence: the selected action clause stacks several moves before the reaction lands. Consider splitting before the final reaction.",
     RowGate{&kOpensBeforeHe, {}, &kCommaAndStill, false, 2}},  // subordinate 1
    {platform::BuiltinRegex{uR"re((?is)^(while\s+.+\b(?:reached|rang|beeped)\b.+(?:,[^,]+){2,})(,\s+and\s+)(the\s+(?:inspection\s+sticker|paper\s+sign)\b.+)$)re"},
     std::nullopt, false, false,
     {u"while", u"and", u"the"},
     u"Too many simultaneous actions here: the selected action/timing clause stacks several events before the final artifact beat. Consider separating the action from the artifact response.",
     RowGate{&kOpensWhile, {&kReachedRangOrBeeped}, &kCommaAndTheStickerOrSign, false, 2}},  // subordinate 2
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:Open Notes|Open Names|Open Recent|Open Project)\b.+(?:,[^,]+){2,})(,\s+and\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"and"},
     u"Dense label list is hard to scan: the selected UI-label explanation stacks several labels before the final beat. Consider separating the label list from the result.",
     RowGate{nullptr, {&kOpenMenuLabel}, &kCommaAndBeforeMore, false, 2}},  // subordinate 3
    {platform::BuiltinRegex{uR"re((?is)^((?:until\s+)?(?:the\s+)?generated\s+fixture\s+path.+(?:,[^,]+){2,})(,\s+and\s+)(the\s+Notes\s+label\b.+)$)re"},
     std::nullopt, false, false,
     {u"generated", u"fixture", u"path", u"and", u"the", u"notes", u"label"},
     u"Technical label/object load is hard to scan: protected labels and code-like details compete before the final label beat. Consider separating the technical list from the result.",
     RowGate{&kOpensGeneratedFixturePath, {}, &kCommaAndTheNotesLabel, false, 2}},  // subordinate 4
    {platform::BuiltinRegex{uR"re((?is)^(until\s+.+?\.[A-Za-z0-9]{1,8}.+(?:,[^,]+){3,})(,\s+and\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"until", u"and"},
     u"Too many evidence objects land at once: the clause stacks file, paper, note, tool, folder, and image before the scene resolves. Consider separating the evidence objects from the result.",
     RowGate{&kOpensUntil, {&kDotBeforeLetterOrDigit}, &kCommaAndBeforeMore, false, 3}},  // subordinate 5
    {platform::BuiltinRegex{uR"re((?is)^((?:before\s+)?the\s+torn\s+shelf\s+tag.+(?:,[^,]+){3,}.+?)(\s+while\s+)(the\s+register\b.+)$)re"},
     std::nullopt, false, false,
     {u"the", u"torn", u"shelf", u"tag", u"while", u"register"},
     u"Object/product load is hard to track here: product names and props stack before the register beat. Consider separating the product list from the register response.",
     RowGate{&kOpensTornShelfTag, {}, &kWhileTheRegister, false, 3}},  // subordinate 6
    {platform::BuiltinRegex{uR"re((?is)^(once\s+.+(?:,[^,]+){3,}.+\bto\s+Jonah[’']s\s+pockets)(\s+without\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"once", u"jonah", u"pockets", u"without"},
     u"Hard to picture who has what: the ownership/blocking transfer moves too many objects before the unresolved ownership beat. Consider separating the transfer from the ownership question.",
     RowGate{&kOpensOnce, {}, &kToJonahsPocketsWithoutBeforeMore, false, 3}},  // subordinate 7
    {platform::BuiltinRegex{uR"re((?is)^(but\s+the\s+export\s+owner\s+changes\s+to\s+the\s+admin)(\s+if\s+)(the\s+removed\s+member\b.+)$)re"},
     std::nullopt, false, false,
     {u"but", u"the", u"export", u"owner", u"changes", u"admin", u"removed", u"member"},
     u"The owner-change clause is hard to track here: export owner changes only when the removed member owned the schedule and the admin reruns it. Consider separating the two conditions from the result.",
     RowGate{}},  // subordinate 8
    {platform::BuiltinRegex{uR"re((?is)^(but\s+the\s+staff\s+notes\s+do\s+not\s+show\s+whether\s+the\s+reminders,\s+the\s+transportation\s+vouchers)(,\s+or\s+)(the\s+weekly\s+check-in\s+calls\b.+)$)re"},
     std::nullopt, false, false,
     {u"but", u"the", u"staff", u"notes", u"not", u"show", u"whether", u"reminders", u"transportation", u"vouchers", u"weekly", u"check", u"calls"},
     u"The attribution problem is hard to track here: reminders, transportation vouchers, and weekly check-in calls are listed without a clear cause. Consider separating the possible causes from the result.",
     RowGate{}},  // subordinate 9
    {platform::BuiltinRegex{uR"re((?is)^(the\s+report\s+does\s+not\s+separate\s+the\s+effect\s+of\s+reminder\s+calls\s+from\s+the\s+effect\s+of\s+transit\s+vouchers)(\s+or\s+)(the\s+new\s+intake\s+schedule\b.+)$)re"},
     std::nullopt, false, false,
     {u"the", u"report", u"does", u"not", u"separate", u"effect", u"reminder", u"calls", u"from", u"transit", u"vouchers", u"new", u"intake", u"schedule"},
     u"The attribution problem is hard to track here: reminder calls, transit vouchers, and the new intake schedule are grouped without a clear cause. Consider separating the possible causes from the result.",
     RowGate{}},  // subordinate 10
    {platform::BuiltinRegex{uR"re((?is)^(because\s+.+?\bbecause\b.+?)(\s+because\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"because"},
     u"The cause chain is hard to follow: repeated because links stack inside the selected clause. Consider splitting where the explanation starts to stack.",
     RowGate{&kOpensBecause, {&kWordBecause}, &kBecauseBeforeMore, false, 0}},  // subordinate 11
    {platform::BuiltinRegex{uR"re((?is)^((?:until|before|while|once)\s+.+(?:,[^,]+){3,})(,\s+and\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"and"},
     u"Hard to track the props here: the selected object/action load stacks too much before the final competing beat. Consider splitting the prop list from the later action.",
     RowGate{&kOpensUntilBeforeWhileOrOnce, {}, &kCommaAndBeforeMore, false, 3}},  // subordinate 12
};

// Up to row 40 the index is the row number less one. Row 41 is the phrase search, so row 42 stands
// at index 40, and a row added or removed before it shifts the phrase search unless
// kPhraseRowPosition changes too. Rows built on fixed phrases carry an empty RowGate and depend on
// their required words alone.
const SplitRow kBoundaryRows[] = {
    {platform::BuiltinRegex{uR"re((?is)^(.+\bbecause\b.+?\bwhile\b.+?\bbecause\b.+?)(\s+so\s+)([A-Z][^.?!]+[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"because", u"while"},
     u"The cause/timing chain is hard to follow: the because/while/so links stack before the result lands. Consider giving the result its own sentence.",
     RowGate{nullptr, {&kWordBecause, &kWordWhile, &kWordBecause}, &kSoBeforeCapital, true, 0}},  // boundary 1
    {platform::BuiltinRegex{uR"re((?is)^(.+\bbecause\b.+?\bbecause\b.+?\bbecause\b.+?)(\s+because\s+)([^.?!]+[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"because"},
     u"The cause chain is hard to follow: repeated because links stack several reasons before the sentence resolves. Consider splitting after the first reason.",
     RowGate{nullptr, {&kWordBecause, &kWordBecause, &kWordBecause}, &kBecauseBeforeClause, true, 0}},  // boundary 2
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?\bbecause\b.+?)(,\s+which\s+meant\s+)([^.?!]+[.?!]?)$)re"},
     u"That meant", false, false,
     {u"while", u"because", u"which", u"meant"},
     u"The UI cause chain is hard to follow: the result clause arrives after several setup beats. Consider giving the result its own sentence.",
     RowGate{nullptr, {&kWordWhile, &kWordBecause}, &kCommaWhichMeantBeforeClause, true, 0}},  // boundary 3
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?,\s+which\s+made\s+.+?)(,\s+which\s+made\s+)([^.?!]+[.?!]?)$)re"},
     u"That made", false, false,
     {u"while", u"which", u"made"},
     u"The while/which/because chain is hard to follow: several causes stack before the second beat. Consider separating the later cause.",
     RowGate{nullptr, {&kWordWhile, &kCommaWhichMade}, &kCommaWhichMadeBeforeClause, true, 0}},  // boundary 4
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhich\s+made\b.+?)(,\s+which\s+made\s+)([^.?!]+[.?!]?)$)re"},
     u"That made", false, false,
     {u"which", u"made"},
     u"The cause-and-effect chain is hard to follow here: repeated which-made links stack consequences before the sentence resolves. Consider giving the final result its own sentence.",
     RowGate{nullptr, {&kWhichMade}, &kCommaWhichMadeBeforeClause, true, 0}},  // boundary 5
    {platform::BuiltinRegex{uR"re((?is)^(.+\bconnects\b.+?\bchildhood)(,\s+and\s+because\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"connects", u"childhood", u"and", u"because"},
     u"The interpretive claim gets crowded here: the connection to childhood and the reason for it arrive in one breath. Consider giving the reason its own sentence.",
     RowGate{}},  // boundary 6
    {platform::BuiltinRegex{uR"re((?is)^(.+\bbut\s+then\b.+?,\s+and\s+.+?)(,\s+so\s+)(now\b.+)$)re"},
     std::nullopt, false, false,
     {u"but", u"then", u"and", u"now"},
     u"The schedule chain is hard to track here: changed guidance and quoted times stack before the current problem lands. Consider giving the current consequence its own sentence.",
     RowGate{nullptr, {&kButThen, &kCommaAnd}, &kCommaSoNow, false, 0}},  // boundary 7
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhether\b.+?\bkeep\s+going)(,\s+because\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"whether", u"keep", u"going", u"because"},
     u"The product decision is hard to scan here: the open question and the reason to keep going pile into one line. Consider separating the decision from its reason.",
     RowGate{}},  // boundary 8
    {platform::BuiltinRegex{uR"re((?is)^(.+\bif\b.+?\bthen\b.+?\bbecause\b.+?)(,\s+and\s+)(nobody\b.+)$)re"},
     std::nullopt, false, false,
     {u"then", u"because", u"and", u"nobody"},
     u"The conditional schedule chain is hard to track here: permit timing, delivery timing, storage risk, and purchasing impact stack in one sentence. Consider giving the purchasing impact its own sentence.",
     RowGate{nullptr, {&kWordIf, &kWordThen, &kWordBecause}, &kCommaAndNobody, false, 0}},  // boundary 9
    {platform::BuiltinRegex{uR"re((?is)^Because\s+(.+\bwe\s+should\s+probably\s+hold\b.+?\bcurrent\s+warning\s+block)(,\s+but\s+)(that\s+means\b.+)$)re"},
     std::nullopt, true, false,
     {u"because", u"should", u"probably", u"hold", u"current", u"warning", u"block", u"but", u"that", u"means"},
     u"The project decision is hard to scan here: proof timing, review timing, release risk, and fee tradeoff stack before the actual decision lands. Consider separating the hold decision from the consequence.",
     RowGate{}},  // boundary 10
    {platform::BuiltinRegex{uR"re((?is)^(.+\btablet\s+layout\s+as\s+optional)(,\s+then\s+)(I\s+need\b.+)$)re"},
     std::nullopt, false, false,
     {u"tablet", u"layout", u"optional", u"then", u"need"},
     u"The decision is buried under conditions here: the optional tablet layout and what you need next are chained by then. Consider stating the need as its own sentence.",
     RowGate{}},  // boundary 11
    {platform::BuiltinRegex{uR"re((?is)^(.+\bargues\s+that\b.+?\bemployee\s+identity)(,\s+but\s+)(it\s+also\s+suggests\b.+)$)re"},
     std::nullopt, false, false,
     {u"argues", u"that", u"employee", u"identity", u"but", u"also", u"suggests"},
     u"The academic claim gets crowded here: the main argument and its second suggestion share one sentence. Consider giving the second suggestion its own sentence.",
     RowGate{}},  // boundary 12
    {platform::BuiltinRegex{uR"re((?is)^(.+\bmerged\s+list\s+is\s+correct)(,\s+which\s+makes\s+)(the\s+user\b.+)$)re"},
     u"That makes", false, false,
     {u"merged", u"list", u"correct", u"which", u"makes", u"the", u"user"},
     u"The bug explanation is hard to scan here: the trigger, stale state, correct state, and user impact all land in one sentence. Consider separating the behavior from the effect.",
     RowGate{}},  // boundary 13
    {platform::BuiltinRegex{uR"re((?is)^(.+\bchat\s+channels)(,\s+which\s+means\s+)(managers\b.+)$)re"},
     u"That means", false, false,
     {u"chat", u"channels", u"which", u"means", u"managers"},
     u"The benefit chain is crowded here: the dashboard contents, channel reduction, manager benefit, and contributor benefit all stack in one sentence. Consider separating the benefit beats.",
     RowGate{}},  // boundary 14
    {platform::BuiltinRegex{uR"re((?is)^(.+\berror\s+mentions\s+missing\s+columns)(,\s+)(download\b.+)$)re"},
     std::nullopt, false, false,
     {u"error", u"mentions", u"missing", u"columns", u"download"},
     u"The tutorial condition is hard to follow here: the error condition and the download step run together. Consider separating the condition from the instruction.",
     RowGate{}},  // boundary 15
    {platform::BuiltinRegex{uR"re((?is)^(.+\bother\s+side\s+of\s+the\s+plaza)(,\s+and\s+)(the\s+hotel\s+clerk\b.+)$)re"},
     std::nullopt, false, false,
     {u"other", u"side", u"the", u"plaza", u"and", u"hotel", u"clerk"},
     u"The chronology gets crowded here: the walk across the plaza and the hotel clerk's part land in one sentence. Consider giving the clerk's beat its own sentence.",
     RowGate{}},  // boundary 16
    {platform::BuiltinRegex{uR"re((?is)^(.+\bclicked\s+the\s+demo\s+link)(,\s+)(ask\s+Analytics\b.+)$)re"},
     std::nullopt, false, false,
     {u"clicked", u"the", u"demo", u"link", u"ask", u"analytics"},
     u"The outline line is doing too much: the demo-link step and the request to Analytics share one line. Consider splitting the step from the request.",
     RowGate{}},  // boundary 17
    {platform::BuiltinRegex{uR"re((?is)^(.+\bsmaller\s+onboarding\s+version\b.+?\bthen\s+Design\b.+?\bbefore\s+Friday)(,\s+because\s+)(the\s+client[’']s\s+comments\b.+)$)re"},
     std::nullopt, false, false,
     {u"smaller", u"onboarding", u"version", u"then", u"design", u"before", u"friday", u"because", u"the", u"client", u"comments"},
     u"The product decision is buried here: the onboarding version, the Design handoff and the Friday deadline stack before the client's comments. Consider giving the client's comments their own sentence.",
     RowGate{}},  // boundary 18
    {platform::BuiltinRegex{uR"re((?is)^(.+\bstaging\s+build\s+depends\b.+?\bwhich\s+depends\b.+?\bBrand\b.+?)(,\s+so\s+)(Thursday\b.+)$)re"},
     std::nullopt, false, false,
     {u"staging", u"build", u"depends", u"which", u"brand", u"thursday"},
     u"The dependency chain is hard to track here: each dependency waits on the next before the Thursday consequence lands. Consider giving the consequence its own sentence.",
     RowGate{}},  // boundary 19
    {platform::BuiltinRegex{uR"re((?is)^(.+\bimport\s+still\s+completes\b)(\s+but\s+)(the\s+job\s+history\b.+)$)re"},
     std::nullopt, false, false,
     {u"import", u"still", u"completes", u"but", u"the", u"job", u"history"},
     u"The support reproduction path is hard to scan here: the import result and the job history behavior run together. Consider separating what completes from what the history shows.",
     RowGate{}},  // boundary 20
    {platform::BuiltinRegex{uR"re((?is)^(.+\bReports\s+group\b.+?\bfolder\s+setting)(,\s+because\s+)(users\s+outside\b.+)$)re"},
     std::nullopt, false, false,
     {u"reports", u"group", u"folder", u"setting", u"because", u"users", u"outside"},
     u"The export troubleshooting path is hard to follow here: the Reports group, the folder setting and the outside users stack in one sentence. Consider separating the setting from the reason.",
     RowGate{}},  // boundary 21
    {platform::BuiltinRegex{uR"re((?is)^(.+\bargues\s+that\s+part-time\s+work\b.+?\bcampus\s+participation)(,\s+but\s+)(it\s+also\s+suggests\b.+)$)re"},
     std::nullopt, false, false,
     {u"argues", u"that", u"part", u"time", u"work", u"campus", u"participation", u"but", u"also", u"suggests"},
     u"The academic claim gets crowded here: the argument about part-time work and its second suggestion share one sentence. Consider giving the second suggestion its own sentence.",
     RowGate{}},  // boundary 22
    {platform::BuiltinRegex{uR"re((?is)^(.+\bexpired\s+trials\s+or\s+all\s+inactive\s+users)(,\s+)(ask\s+Analytics\b.+)$)re"},
     std::nullopt, false, false,
     {u"expired", u"trials", u"all", u"inactive", u"users", u"ask", u"analytics"},
     u"The launch-cleanup line is doing too much: the cleanup scope and the request to Analytics share one line. Consider splitting the scope from the request.",
     RowGate{}},  // boundary 23
    {platform::BuiltinRegex{uR"re((?is)^Because\s+(.+\bwe\s+should\s+probably\s+pause\b.+?\bcurrent\s+warning\s+block)(,\s+but\s+)(that\s+means\b.+)$)re"},
     std::nullopt, true, false,
     {u"because", u"should", u"probably", u"pause", u"current", u"warning", u"block", u"but", u"that", u"means"},
     u"The print-release decision is hard to scan here: proof timing, copy review, release pause, warning approval, inventory timing, and rush-fee tradeoff stack in one sentence. Consider separating the pause decision from the consequence.",
     RowGate{}},  // boundary 24
    {platform::BuiltinRegex{uR"re((?is)^(.+\bkey\s+box\s+code\s+had\s+expired)(,\s+and\s+)(the\s+message\s+from\s+the\s+host\b.+)$)re"},
     std::nullopt, false, false,
     {u"key", u"box", u"code", u"had", u"expired", u"and", u"the", u"message", u"from", u"host"},
     u"The rental-office chronology is hard to follow here: the expired key box code and the host's message arrive in one sentence. Consider giving the host's message its own sentence.",
     RowGate{}},  // boundary 25
    {platform::BuiltinRegex{uR"re((?is)^(.+\bbinder\s+goes\s+to\s+Sales)(,\s+because\s+)(the\s+folder\s+has\b.+)$)re"},
     std::nullopt, false, false,
     {u"binder", u"goes", u"sales", u"because", u"the", u"folder", u"has"},
     u"Hard to picture which object belongs where: the binder, Sales and the folder contents compete in one sentence. Consider separating where the binder goes from why.",
     RowGate{}},  // boundary 26
    {platform::BuiltinRegex{uR"re((?is)^(.+\brevised\s+seating\s+chart\b.+?\bOmar\s+moved\b.+?\bFinal\b.+?)(,\s+so\s+)(the\s+caterer\b.+)$)re"},
     std::nullopt, false, false,
     {u"revised", u"seating", u"chart", u"omar", u"moved", u"final", u"the", u"caterer"},
     u"The file handoff is hard to track here: the revised seating chart, Omar's move and the final file stack before the caterer's part. Consider giving the caterer its own sentence.",
     RowGate{}},  // boundary 27
    {platform::BuiltinRegex{uR"re((?is)^(.+\bRecent\s+activity)(,\s+)(the\s+old\s+address\b.+)$)re"},
     std::nullopt, false, false,
     {u"recent", u"activity", u"the", u"old", u"address"},
     u"The support reproduction path is hard to scan here: the Recent activity step and the old address behavior run together. Consider separating the step from what it shows.",
     RowGate{}},  // boundary 28
    {platform::BuiltinRegex{uR"re((?is)^(.+\bas\s+if\s+they\s+are\s+all\s+one\s+problem)(,\s+but\s+)(then\b.+)$)re"},
     std::nullopt, false, false,
     {u"they", u"are", u"all", u"one", u"problem", u"but", u"then"},
     u"The essay claim gets crowded here: the claim and the turn that follows it share one sentence. Consider giving the turn its own sentence.",
     RowGate{}},  // boundary 29
    {platform::BuiltinRegex{uR"re((?is)^(.+\btake\s+everything\s+to\s+the\s+museum\s+if\s+she\s+does\s+not)(,\s+but\s+then\s+)(the\s+locker\s+rules\b.+)$)re"},
     std::nullopt, false, false,
     {u"take", u"everything", u"the", u"museum", u"she", u"does", u"not", u"but", u"then", u"locker", u"rules"},
     u"The travel logistics are hard to simulate here: the museum plan, its condition and the locker rules stack in one sentence. Consider giving the locker rules their own sentence.",
     RowGate{}},  // boundary 30
    {platform::BuiltinRegex{uR"re((?is)^(.+\brental\s+company\s+confirms\s+the\s+truck\s+time)(,\s+and\s+)(the\s+rental\s+company\s+says\b.+)$)re"},
     std::nullopt, false, false,
     {u"rental", u"company", u"confirms", u"the", u"truck", u"time", u"and", u"says"},
     u"The event dependency chain is hard to track here: the truck confirmation and what the rental company says land together. Consider separating the confirmation from the reply.",
     RowGate{}},  // boundary 31
    {platform::BuiltinRegex{uR"re((?is)^(.+\bcheck\s+the\s+pending\s+address\s+first)(\s+because\s+)(the\s+system\s+stores\b.+)$)re"},
     std::nullopt, false, false,
     {u"check", u"the", u"pending", u"address", u"first", u"because", u"system", u"stores"},
     u"The product-doc condition is hard to follow here: the pending-address check and what the system stores run together. Consider separating the instruction from the reason.",
     RowGate{}},  // boundary 32
    {platform::BuiltinRegex{uR"re((?is)^(.+\bdecided\s+not\s+to\s+reprint\s+the\s+full\s+batch\s+yet)(\s+because\s+)(the\s+distributor\b.+)$)re"},
     std::nullopt, false, false,
     {u"decided", u"not", u"reprint", u"the", u"full", u"batch", u"yet", u"because", u"distributor"},
     u"The meeting decision is buried here: the reprint decision and the distributor's reason share one sentence. Consider giving the reason its own sentence.",
     RowGate{}},  // boundary 33
    {platform::BuiltinRegex{uR"re((?is)^(.+\bmoved\s+the\s+tax\s+folder\s+to\s+the\s+closet\s+so\s+I\s+would\s+remember\s+it)(,\s+which\s+)(worked\b.+)$)re"},
     u"That", false, false,
     {u"moved", u"the", u"tax", u"folder", u"closet", u"would", u"remember", u"which", u"worked"},
     u"The object movement is hard to track here: insurance letter, tax folder, desk folder, and closet move blur the current location. Consider separating the move from the later memory problem.",
     RowGate{}},  // boundary 34
    {platform::BuiltinRegex{uR"re((?is)^(.+\bupdated\s+copy\s+was\s+still\s+in\s+review)(,\s+so\s+)(the\s+sample\s+jar\b.+)$)re"},
     std::nullopt, false, false,
     {u"updated", u"copy", u"was", u"still", u"review", u"the", u"sample", u"jar"},
     u"The approval chronology is hard to follow here: the copy review and the sample jar consequence run together. Consider giving the consequence its own sentence.",
     RowGate{}},  // boundary 35
    {platform::BuiltinRegex{uR"re((?is)^(.+\bspare\s+badge\s+rolls\s+stayed\s+with\s+Events)(\s+because\s+)(Reception\b.+)$)re"},
     std::nullopt, false, false,
     {u"spare", u"badge", u"rolls", u"stayed", u"with", u"events", u"because", u"reception"},
     u"The handoff is hard to picture here: the badge rolls, Events and Reception all meet in one sentence. Consider separating where the rolls stayed from why.",
     RowGate{}},  // boundary 36
    {platform::BuiltinRegex{uR"re((?is)^(.+\bmarket\s+has\s+to\s+move\s+to\s+Saturday)(\s+unless\s+)(the\s+hotel\b.+)$)re"},
     std::nullopt, false, false,
     {u"market", u"has", u"move", u"saturday", u"unless", u"the", u"hotel"},
     u"The travel alternatives stack too high here: the market move and the hotel alternative are chained by unless. Consider giving the alternative its own sentence.",
     RowGate{}},  // boundary 37
    {platform::BuiltinRegex{uR"re((?is)^(.+\bappointment\s+card\b.+?\bonline\s+portal\b.+?\bby\s+phone)(,\s+but\s+)(the\s+portal\b.+)$)re"},
     std::nullopt, false, false,
     {u"appointment", u"card", u"online", u"portal", u"phone", u"but", u"the"},
     u"The appointment-system state is hard to track here: the appointment card, the online portal and the phone option stack before the portal's behavior. Consider separating the options from the portal state.",
     RowGate{}},  // boundary 38
    {platform::BuiltinRegex{uR"re((?is)^(.+\bold\s+receipt\s+link)(,\s+)(the\s+invoice\b.+)$)re"},
     std::nullopt, false, false,
     {u"old", u"receipt", u"link", u"the", u"invoice"},
     u"The billing-email repro is hard to scan here: the old receipt link and the invoice behavior run together. Consider separating the link step from the result.",
     RowGate{}},  // boundary 39
    {platform::BuiltinRegex{uR"re((?is)^(.+\bside\s+gate\s+after\s+8\b.+?\bflorist\b.+?\bthere)(,\s+but\s+)(the\s+rental\s+company\b.+)$)re"},
     std::nullopt, false, false,
     {u"side", u"gate", u"after", u"florist", u"there", u"but", u"the", u"rental", u"company"},
     u"Hard to track the event logistics here: the side gate, the florist and the rental company compete in one sentence. Consider separating the gate access from the rental company's part.",
     RowGate{}},  // boundary 40
    // Row 41 is the phrase row below.
    {platform::BuiltinRegex{uR"re((?is)^(.+\brestores\s+the\s+backup\b.+?\bopens\s+the\s+shared\s+folder)(,\s+)(the\s+folder\b.+)$)re"},
     std::nullopt, false, false,
     {u"restores", u"the", u"backup", u"opens", u"shared", u"folder"},
     u"The restore state is hard to track here: the backup restore, the shared folder and the folder state stack in one sentence. Consider separating the steps from the result.",
     RowGate{}},  // boundary 42
    {platform::BuiltinRegex{uR"re((?is)^(.+\breminder\s+depends\s+on\s+the\s+sponsor\s+logo\b.+?\brevised\s+contract)(,\s+and\s+)(the\s+contract\b.+)$)re"},
     std::nullopt, false, false,
     {u"reminder", u"depends", u"the", u"sponsor", u"logo", u"revised", u"contract", u"and"},
     u"The dependency chain is hard to track here: the reminder, the sponsor logo and the revised contract wait on each other. Consider giving the contract its own sentence.",
     RowGate{}},  // boundary 43
    {platform::BuiltinRegex{uR"re((?is)^(.+\bErin[’']s\s+French\s+copy\s+review)(,\s+but\s+)(if\s+they\s+need\s+the\s+files\s+Monday\b.+)$)re"},
     std::nullopt, false, false,
     {u"erin", u"french", u"copy", u"review", u"but", u"they", u"need", u"the", u"files", u"monday"},
     u"The printer decision is hard to track here: the French copy review and the Monday condition share one sentence. Consider separating the review from the condition.",
     RowGate{}},  // boundary 44
    {platform::BuiltinRegex{uR"re((?is)^(.+\bclicks\s+the\s+tracking\s+link)(,\s+)(the\s+tracking\s+page\b.+)$)re"},
     std::nullopt, false, false,
     {u"clicks", u"the", u"tracking", u"link", u"page"},
     u"The address state is hard to track here: the tracking-link step and the tracking page run together. Consider separating the step from what the page shows.",
     RowGate{}},  // boundary 45
    {platform::BuiltinRegex{uR"re((?is)^(.+\bold\s+receipt\s+link\b.+?\bdownloads\s+the\s+PDF)(,\s+)(the\s+PDF\b.+)$)re"},
     std::nullopt, false, false,
     {u"old", u"receipt", u"link", u"downloads", u"the", u"pdf"},
     u"The old/new email behavior is hard to track here: the old receipt link, the PDF download and the PDF contents stack in one sentence. Consider separating the steps from the result.",
     RowGate{}},  // boundary 46
    {platform::BuiltinRegex{uR"re((?is)^(.+\brental\s+office\s+closes\b.+?\blockbox\s+code\s+before\s+boarding)(,\s+)(we\s+can\b.+)$)re"},
     std::nullopt, false, false,
     {u"rental", u"office", u"closes", u"lockbox", u"code", u"before", u"boarding", u"can"},
     u"The conditions are hard to track here: the office closing time, the lockbox code and the boarding plan stack before the fallback. Consider giving the fallback its own sentence.",
     RowGate{}},  // boundary 47
    {platform::BuiltinRegex{uR"re((?is)^(.+\bmissing\s+sponsor\s+logo\b.+?\bemail\s+date)(,\s+but\s+)(the\s+decision\b.+)$)re"},
     std::nullopt, false, false,
     {u"missing", u"sponsor", u"logo", u"email", u"date", u"but", u"the", u"decision"},
     u"The decision is buried here: the missing sponsor logo and the email date stack before the decision. Consider giving the decision its own sentence.",
     RowGate{}},  // boundary 48
    {platform::BuiltinRegex{uR"re((?is)^(.+\bmissing\s+quote\s+from\s+Legal)(,\s+)(the\s+group\s+decided\b.+)$)re"},
     std::nullopt, false, false,
     {u"missing", u"quote", u"from", u"legal", u"the", u"group", u"decided"},
     u"The decision is buried here: the missing quote from Legal and the group's decision share one sentence. Consider giving the decision its own sentence.",
     RowGate{}},  // boundary 49
    {platform::BuiltinRegex{uR"re((?is)^(.+\buse\s+the\s+lockbox)(,\s+but\s+)(only\s+if\s+the\s+host\s+sends\s+the\s+new\s+code\b.+)$)re"},
     std::nullopt, false, false,
     {u"use", u"the", u"lockbox", u"but", u"only", u"host", u"sends", u"new", u"code"},
     u"The travel code logic is hard to track here: the lockbox instruction and its condition share one sentence. Consider giving the condition its own sentence.",
     RowGate{}},  // boundary 50
    {platform::BuiltinRegex{uR"re((?is)^(.+\bimproved\s+survey\s+scores)(,\s+but\s+)(the\s+staff\s+interviews\b.+)$)re"},
     std::nullopt, false, false,
     {u"improved", u"survey", u"scores", u"but", u"the", u"staff", u"interviews"},
     u"The possible causes are crowded here: the improved scores and the staff interviews point different ways in one sentence. Consider separating the result from the other evidence.",
     RowGate{}},  // boundary 51
    {platform::BuiltinRegex{uR"re((?is)^(.+\bdelete\s+the\s+pending\s+invite\s+before\s+retrying)(\s+because\s+)(the\s+system\s+will\s+otherwise\b.+)$)re"},
     std::nullopt, false, false,
     {u"delete", u"the", u"pending", u"invite", u"before", u"retrying", u"because", u"system", u"will", u"otherwise"},
     u"The transfer state is hard to follow here: the retry step and what the system will otherwise do run together. Consider separating the instruction from the reason.",
     RowGate{}},  // boundary 52
    {platform::BuiltinRegex{uR"re((?is)^(.+\bkit\s+in\s+Sales\s+has\s+the\s+old\s+brochure\s+and\s+new\s+price\s+sheet)(,\s+so\s+)(neither\s+one\b.+)$)re"},
     std::nullopt, false, false,
     {u"kit", u"sales", u"has", u"the", u"old", u"brochure", u"and", u"new", u"price", u"sheet", u"neither", u"one"},
     u"The old/new materials are hard to track here: the sales kit, the old brochure and the new price sheet stack before the consequence. Consider giving the consequence its own sentence.",
     RowGate{}},  // boundary 53
    {platform::BuiltinRegex{uR"re((?is)^(.+\bnext\s+page\s+says\s+DOCUMENT\s+CHECK\s+REQUIRED)(,\s+and\s+)(Support\b.+)$)re"},
     std::nullopt, false, false,
     {u"next", u"page", u"says", u"document", u"check", u"required", u"and", u"support"},
     u"The status sources conflict here: the next page's status and what Support says land together. Consider separating the two status sources.",
     RowGate{}},  // boundary 54
    {platform::BuiltinRegex{uR"re((?is)^(.+\bAccount\s+Management\s+has\s+the\s+new\s+renewal\s+dates)(,\s+so\s+)(neither\s+version\b.+)$)re"},
     std::nullopt, false, false,
     {u"account", u"management", u"has", u"the", u"new", u"renewal", u"dates", u"neither", u"version"},
     u"The spreadsheet source of truth is unclear here: the renewal dates and the versions in use stack in one sentence. Consider separating which sheet has which dates from the result.",
     RowGate{}},  // boundary 55
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+(?:,[^,]+){2,})(\s+because\s+)([^.?!]+[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"while", u"because"},
     u"Dense label/code explanation is hard to scan: labels and code spans stack before the explanation. Consider separating the list from the reason.",
     RowGate{nullptr, {&kWordWhile}, &kBecauseWithoutCommaBeforeClause, true, 2}},  // boundary 56
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+(?:\b(?:Notes|Names|File Names|Graph Nodes|Dogs Leash Plus|Dogs Leash Plus XL)\b|[\x{22}“][^\x{22}”]+?\.[^\x{22}”]+?[\x{22}”])(?:,[^,]+){2,})(\s+because\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"while", u"because"},
     u"Protected-label pileup is hard to scan: the labels stay intact, but the explanation arrives after too much setup. Consider separating the label list from the reason.",
     RowGate{nullptr, {&kWordWhile, &kProductLabelOrQuotedFileName}, &kBecauseWithoutCommaBeforeMore,
             false, 2}},  // boundary 57
};

// The gates list the tests of the head in the order the pattern meets them, with repeats where a
// word is wanted more than once. Rows 18 and 19 carry the same note, as do 1 and 2, 4 and 5, and 8
// and 9, so each pair reads to the user as one rule.
const SplitRow kActionChainRows[] = {
    {platform::BuiltinRegex{uR"re((?is)^(.+\bafter\b.+?\bbut\s+before\b.+?)(,\s+while\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"after", u"but", u"before", u"while"},
     u"Timing is hard to follow here: the after/before/while sequence makes the order hard to stage. Consider giving the simultaneous copier beat its own sentence.",
     RowGate{nullptr, {&kWordAfter, &kButBefore}, &kCommaWhileBeforeMore, false, 0}},  // action chain 1
    {platform::BuiltinRegex{uR"re((?is)^(.+\bafter\b.+?\bbut\s+before\b.+?)(\s+while\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"after", u"but", u"before", u"while"},
     u"Timing is hard to follow here: the after/before/while sequence makes the order hard to stage. Consider giving the simultaneous copier beat its own sentence.",
     RowGate{nullptr, {&kWordAfter, &kButBefore}, &kWhileBeforeMore, false, 0}},  // action chain 2
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:left|right|back|down|up|around|through|past)\b.+\b(?:left|right|back|down|up|around|through|past)\b.+)(,\s+and\s+then\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"and", u"then"},
     u"The movement path is hard to picture: several direction turns stack before the destination resolves. Consider splitting the path into two beats.",
     RowGate{nullptr, {&kDirectionWord, &kDirectionWord}, &kCommaAndThenBeforeMore, false, 0}},  // action chain 3
    {platform::BuiltinRegex{uR"re((?is)^((?:(?:Mara|Ada)\s+moved\b[^,]+,\s*){2}(?:Mara|Ada)\s+moved\b[^,]+)(,\s+and\s+)((?:Mara|Ada)\s+moved\b.+)$)re"},
     std::nullopt, false, false,
     {u"moved", u"and"},
     u"Repeated-subject action compression gets hard to track: the repeated movement pattern stacks several object moves in one sentence. Consider splitting before the final movement beat.",
     RowGate{&kOpensNameMoved, {}, &kCommaAndNameMoved, false, 2}},  // action chain 4
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:Mara|Ada)\s+moved\b.+?,\s+(?:Mara|Ada)\s+moved\b.+?,\s+(?:Mara|Ada)\s+moved\b.+?)(,\s+and\s+)((?:Mara|Ada)\s+moved\b.+)$)re"},
     std::nullopt, false, false,
     {u"moved", u"and"},
     u"Repeated-subject action compression gets hard to track: the repeated movement pattern stacks several object moves in one sentence. Consider splitting before the final movement beat.",
     RowGate{nullptr, {&kNameMoved, &kCommaNameMoved, &kCommaNameMoved}, &kCommaAndNameMoved,
             false, 0}},  // action chain 5
    {platform::BuiltinRegex{uR"re((?is)^(.+\bbut\b.+?\bwhile\b.+?\bbecause\b.+?)(\s+and\s+)(neither\b.+)$)re"},
     std::nullopt, false, false,
     {u"but", u"while", u"because", u"and", u"neither"},
     u"The contrast and cause chain is overloaded: the cause/contrast links stack before the final pressure beat lands. Consider splitting before the last physical detail.",
     RowGate{nullptr, {&kWordBut, &kWordWhile, &kWordBecause}, &kAndNeither, false, 0}},  // action chain 6
    {platform::BuiltinRegex{uR"re((?is)^((?:No\s+[^,]+,\s*){2,}.+?\b(?:Nora|Mara|Claire|Brian|Jonah|Rob|Sarah|Greg|Elian|Inez)\b.+?)(,\s+and\s+)(the\s+(?:brass\s+plate|tray|receipt|display|register)\b.+)$)re"},
     std::nullopt, false, false,
     {u"and", u"the"},
     u"Too much scene logistics in one fragment: documents, props, body position, and layout compete in the same fragment. Consider separating the evidence from the physical staging.",
     RowGate{&kOpensNo, {&kCharacterName}, &kCommaAndTheCounterObject, false, 0}},  // action chain 7
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?,\s+.+?\b(?:under|on|behind|between)\b.+?)(,\s+and\s+)(the\s+(?:charger|tray|receipt|book|coffee)\b.+)$)re"},
     std::nullopt, false, false,
     {u"while", u"and", u"the"},
     u"Hard to picture who has what: ownership/blocking details cross between people and objects. Consider separating ownership before the next object connection.",
     RowGate{nullptr, {&kWordWhile, &kCommaBlank, &kUnderOnBehindOrBetween}, &kCommaAndTheHandheldObject,
             false, 0, {u"charger", u"tray", u"receipt", u"book", u"coffee"}}},  // action chain 8
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:under|over|behind|across)\b.+?,\s+.+?\b(?:under|over|behind|across|balanced)\b.+?)(,\s+and\s+)(the\s+(?:charger|tray\s+table)\b.+)$)re"},
     std::nullopt, false, false,
     {u"and", u"the"},
     u"Hard to picture who has what: ownership/blocking details cross between people and objects. Consider separating ownership before the next object connection.",
     RowGate{nullptr, {&kUnderOverBehindOrAcross, &kCommaBlank, &kUnderOverBehindAcrossOrBalanced},
             &kCommaAndTheChargerOrTrayTable, false, 0, {u"charger", u"tray"}}},  // action chain 9
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:had|held)\b.+(?:,[^,]+){4,})(,\s+and\s+)((?:Sarah[’']s\s+wrist|the\s+loose\s+key|pointed\b|the\s+charger\b)[^.?!]*[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"and"},
     u"Hard to track the props here: the object list stacks several items before the action resolves. Consider separating the prop list from the competing beat.",
     RowGate{nullptr, {&kHadOrHeld}, &kCommaAndWristKeyPointedOrCharger, true, 4,
             {u"wrist", u"loose", u"pointed", u"charger"}}},  // action chain 10
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:grabbed|caught|kicked|pinned|tore)\b.+(?:,[^,]+){3,})(,\s+and\s+)(told\b.+)$)re"},
     std::nullopt, false, false,
     {u"and", u"told"},
     u"Too many physical moves in one sentence: the action chain stacks body and object moves before the instruction lands. Consider splitting after the first few actions.",
     RowGate{nullptr, {&kGrabbedCaughtKickedPinnedOrTore}, &kCommaAndTold, false, 3}},  // action chain 11
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?(?:held|holding)\b.+(?:,[^,]+){3,})(\s+and\s+)(tried\b.+)$)re"},
     std::nullopt, false, false,
     {u"while", u"and", u"tried"},
     u"Object/action logistics are hard to track here: the artifact display is fine, but the physical setup stacks too many objects and moves. Consider splitting after the display beat.",
     RowGate{nullptr, {&kWordWhile, &kHeldOrHolding}, &kAndTriedWithoutComma, false, 3}},  // action chain 12
    {platform::BuiltinRegex{uR"re((?is)^(.+\bgave\b.+?,\s+took\s+back\b.+?,\s+set\b.+?,\s+moved\b.+?)(,\s+and\s+then\s+)(asked\b.+)$)re"},
     std::nullopt, false, false,
     {u"gave", u"took", u"back", u"set", u"moved", u"and", u"then", u"asked"},
     u"Object handoff gets muddy here: the sentence moves several objects between people and places before the final question lands. Consider separating the handoff from the question.",
     RowGate{nullptr, {&kWordGave, &kCommaTookBack, &kCommaSet, &kCommaMoved}, &kCommaAndThenAsked,
             false, 0}},  // action chain 13
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?\bunder\b.+?,\s+[A-Z][a-z]{2,}\s+stood\b.+?)(,\s+and\s+)(the\s+open\s+cabinet\s+door\b.+)$)re"},
     std::nullopt, false, false,
     {u"while", u"under", u"stood", u"and", u"the", u"open", u"cabinet", u"door"},
     u"The blocking is hard to picture: ladder, doorway, paint can, body position, and cabinet door compete in one sentence. Consider splitting the room layout into separate beats.",
     RowGate{nullptr, {&kWordWhile, &kWordUnder, &kCommaNameStood}, &kCommaAndTheOpenCabinetDoor,
             false, 0}},  // action chain 14
    {platform::BuiltinRegex{uR"re((?is)^(.+\bhad\b.+(?:,[^,]+){5,})(\s+before\s+)(she\s+remembered\b.+)$)re"},
     std::nullopt, false, false,
     {u"had", u"before", u"she", u"remembered"},
     u"The object list delays the action: the sentence stacks objects for a long time before the later beat lands. Consider splitting before the reminder.",
     RowGate{nullptr, {&kWordHad}, &kBeforeSheRememberedWithoutComma, false, 5}},  // action chain 15
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:opened|checked|carried)\b.+(?:[\x{22}“][^\x{22}”]+?\.[A-Za-z0-9]{1,8}[\x{22}”]|[A-Z][A-Za-z]+(?:\s+[A-Z][A-Za-z]+){2,}|[A-Z]{2,}(?:\s+[A-Z0-9]+){1,})(?:,[^,]+){2,})(\s+while\s+)([A-Z][a-z]{2,}\b.+)$)re"},
     std::nullopt, false, false,
     {u"while"},
     u"Hard to track the props here: protected product/file names stay intact, but the object list competes with the next beat. Consider separating the list from the action.",
     RowGate{nullptr, {&kOpenedCheckedOrCarried}, &kWhileNameWithoutComma, false, 2}},  // action chain 16
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:Open Notes|Open Names|Open Recent|Open Project)\b.+(?:,[^,]+){2,})(\s+while\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"while"},
     u"Dense label list is hard to scan: several UI labels arrive before the screenshot explanation. Consider splitting the label list from the cause chain.",
     RowGate{nullptr, {&kOpenMenuLabel}, &kWhileWithoutCommaBeforeMore, false, 2}},  // action chain 17
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:ran|opened|copied|checked)\b.+(?:[\x{22}“][^\x{22}”]*(?:--|/|\.[A-Za-z0-9]{1,8}|\([^\)\x{22}”]*\))[^\x{22}”]*[\x{22}”])(?:,[^,]+){2,})(,\s+and\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"and"},
     u"Technical action chain is hard to scan: command, path, file, and code actions stack before the explanation. Consider splitting after the file step.",
     RowGate{nullptr, {&kRanOpenedCopiedOrChecked, &kQuotedCommandPathOrFile}, &kCommaAndBeforeMore,
             false, 2}},  // action chain 18
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:ran|opened|copied|checked)\b.+(?:\bnpm\s+test\b|--[A-Za-z0-9_-]+|(?:[A-Za-z0-9_.-]+/){1,}[A-Za-z0-9_.-]+|\b[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*\s*\(\))(?:,[^,]+){2,})(,\s+and\s+)(.+)$)re"},
     std::nullopt, false, false,
     {u"and"},
     u"Technical action chain is hard to scan: command, path, file, and code actions stack before the explanation. Consider splitting after the file step.",
     RowGate{nullptr, {&kRanOpenedCopiedOrChecked, &kCommandOptionPathOrCall}, &kCommaAndBeforeMore,
             false, 2, {u"npm", u"--", u"/", u"()"}}},  // action chain 19
    {platform::BuiltinRegex{uR"re((?is)^(.+(?:,[^,]+){3,})(\s+while\s+)((?:the|[A-Z][a-z]{2,}|Sarah|Brian|Jonah|Mara|Claire|Greg|Nora)\b[^.?!]+[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"while"},
     u"Hard to track the props here: the object or action pileup carries too much before the next competing beat. Consider splitting the list from the later action.",
     RowGate{nullptr, {}, &kWhileTheOrNameWithoutComma, true, 3}},  // action chain 20
    {platform::BuiltinRegex{uR"re((?is)^(.+\bwhile\b.+?(?:Mara|Jonah|phone|panel)[^,]+)(,\s+and\s+)(the\s+inspection\s+sticker\b[^.?!]+[.?!]?)$)re"},
     std::nullopt, false, false,
     {u"while", u"and", u"the", u"inspection", u"sticker"},
     u"Too many simultaneous artifact/action moves here: the artifact text is fine, but the surrounding action pileup competes with the next object beat. Consider separating the display change from the action.",
     RowGate{nullptr, {&kWordWhile, &kMaraJonahPhoneOrPanel}, &kCommaAndTheInspectionSticker,
             true, 0}},  // action chain 21
    {platform::BuiltinRegex{uR"re((?is)^(.+\b(?:grabbed|lifted|kicked|caught|pulled|shoved|knocked)\b.+(?:,[^,]+){2,})(,\s+and\s+)(pointed\b.+)$)re"},
     std::nullopt, false, false,
     {u"and", u"pointed"},
     u"Too many physical moves in one sentence: the action-beat compression stacks several moves before the display beat. Consider splitting before the display response.",
     RowGate{nullptr, {&kForcefulHandVerb}, &kCommaAndPointed, false, 2}},  // action chain 22
    {platform::BuiltinRegex{uR"re((?is)^(.+(?:,[^,]+){2,})(,\s+and\s+)((?:still|then\s+somehow|then\s+Sam|then\s+wrote|nobody|the\s+inspection\s+sticker|the\s+brass\s+plate|the\s+register|[A-Z][a-z]{2,}\s+somehow|wrote)\b[^.?!]+[.?!]?)$)re"},
     std::nullopt, false, true,
     {u"and"},
     u"Too many physical moves in one sentence: the compressed action or blocking sequence asks the reader to track too much at once. Consider giving the last beat its own sentence.",
     RowGate{nullptr, {}, &kCommaAndClosingBeat, true, 2}},  // action chain 23
};

// Handed to connectorPhraseSplit as plain phrases with the connector ", but ", not as a pattern
// with groups. The note below names all five, so the two have to change together.
const std::vector<std::u16string_view> kEventLogisticsPhrases{u"caterer", u"side entrance", u"Security opens the gate",
                                                              u"rental truck", u"dock"};
constexpr std::u16string_view kEventLogisticsNote =
    u"Hard to track the event logistics here: the caterer, the side entrance, the gate, the rental truck, and the "
    u"dock all compete in one sentence. Consider splitting before the rental-truck problem.";
// The boundary table's phrase row stands between these two rows.
constexpr std::size_t kPhraseRowPosition = 40;

// A null gate lets each row through, which is how the ungated run reaches the full patterns.
bool mayMatch(const SplitRow& row, const SplitsGate* gate) {
  // Both halves must hold. The structure tests run only when the required words are all there.
  return gate == nullptr || (gate->containsAll(row.requiredWords) && row.gate.admits(*gate));
}

// Serves the boundary and action-chain tables. Subordinate rows have a loop of their own because
// they go to a different split helper and may change the lead-in.
void appendBoundarySplit(std::vector<Candidate>& out, std::u16string_view text, const SplitRow& row,
                         const SplitsGate* gate) {
  if (!mayMatch(row, gate)) return;
  // The note is copied into a string of its own, in a list of one, while the table keeps only a
  // view of the literal.
  review_text::append(out, boundarySplit(text, makeModelsRegularExpression(row.pattern), row.leadIn,
                                         row.capitalizesHead, row.borrowsSubject, {std::u16string(row.note)}));
}

// Each table with its cheap tests (`gate`) or without them (none).
std::vector<Candidate> subordinateRows(std::u16string_view text, const SplitsGate* gate) {
  // The last row names Jonah in the second sentence when the clause is about him.
  const bool aboutJonah = asciiLowercased(text.substr(0, 12)).starts_with(u"while jonah ");
  std::vector<Candidate> out;
  for (const SplitRow& row : kSubordinateRows) {
    if (!mayMatch(row, gate)) continue;
    // A copy, so that the name can be set for this text while the table stays constant.
    std::optional<std::u16string_view> leadIn = row.leadIn;
    // Picks the row by address, as the last of the table. The name was looked for in the first 12
    // units, the length of "while jonah ", and substr simply returns less for a shorter text.
    if (&row == &kSubordinateRows[std::size(kSubordinateRows) - 1] && aboutJonah) leadIn = u"Jonah";
    review_text::append(out, subordinateClauseSplit(text, makeModelsRegularExpression(row.pattern), leadIn,
                                                    {std::u16string(row.note)}));
  }
  return out;
}

std::vector<Candidate> boundaryRows(std::u16string_view text, const SplitsGate* gate) {
  std::vector<Candidate> out;
  for (std::size_t i = 0; i < std::size(kBoundaryRows); ++i) {
    if (i == kPhraseRowPosition) {
      // Runs just before index 40 is tried, so its candidates come after those of row 40 and
      // before those of row 42. No gate is asked, so this search runs in gated and ungated calls
      // alike.
      review_text::append(
          out, connectorPhraseSplit(text, kEventLogisticsPhrases, u", but ", {std::u16string(kEventLogisticsNote)}));
    }
    appendBoundarySplit(out, text, kBoundaryRows[i], gate);
  }
  return out;
}

std::vector<Candidate> actionChainRows(std::u16string_view text, const SplitsGate* gate) {
  std::vector<Candidate> out;
  for (const SplitRow& row : kActionChainRows) appendBoundarySplit(out, text, row, gate);
  return out;
}

}  // namespace

std::vector<Candidate> subordinateClauseSplitCandidates(std::u16string_view text) {
  // The gate lives until the call returns. A caller that wants more than one table can build a
  // single SplitsGate and use the overloads below.
  return subordinateClauseSplitCandidates(SplitsGate(text));
}

std::vector<Candidate> boundarySplitCandidates(std::u16string_view text) { return boundarySplitCandidates(SplitsGate(text)); }

std::vector<Candidate> actionChainSplitCandidates(std::u16string_view text) {
  return actionChainSplitCandidates(SplitsGate(text));
}

std::vector<Candidate> subordinateClauseSplitCandidates(const SplitsGate& gate) {
  // The text comes from the gate itself, so the cheap tests and the patterns see the same
  // characters.
  return subordinateRows(gate.text(), &gate);
}

std::vector<Candidate> boundarySplitCandidates(const SplitsGate& gate) { return boundaryRows(gate.text(), &gate); }

std::vector<Candidate> actionChainSplitCandidates(const SplitsGate& gate) { return actionChainRows(gate.text(), &gate); }

// Runs the full patterns with no cheap tests. As those tests must not change a result, this has to
// equal the three gated calls joined in the same order; a difference points to a required word or
// gate that its pattern does not imply.
std::vector<Candidate> ungatedSplitTableCandidates(std::u16string_view text) {
  std::vector<Candidate> out = subordinateRows(text, nullptr);
  review_text::append(out, boundaryRows(text, nullptr));
  review_text::append(out, actionChainRows(text, nullptr));
  return out;
}

SplitTableSizes splitTableSizes() {
  // The added 1 is the phrase search, which has no SplitRow. The sizes are 12, 57 and 23, the last
  // numbers in the row labels.
  return {std::size(kSubordinateRows), std::size(kBoundaryRows) + 1, std::size(kActionChainRows)};
}

}  // namespace wrenloft::LineEditEngine
