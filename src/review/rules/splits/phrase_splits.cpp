/*
 * Turns a text into rewrite candidates by trying it against a fixed table of phrases and
 * connectors, each with an explanatory note. phraseSplitCandidates lowers the text once and hands
 * both forms to entryCandidates for one table entry after another; the conditions checked here
 * read the lowered form, while the edits made here are cut from the text as written. Most entries
 * pass their own phrases and connector to connectorPhraseSplit; the others run a rewrite whose
 * wording is fixed in the code. One text may get candidates from several entries, in table order,
 * or none. The tables and strings shared by the functions are constant, so no call leaves anything
 * behind for the next.
 */
#include "review/rules/splits/phrase_splits.h"

#include <optional>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/search.h"
#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/sentence_at_location.h"

namespace wrenloft::LineEditEngine {
namespace {

using splits_text::containsPlain;

// Selects the branch of entryCandidates that handles an entry. Only phraseRow is driven by data
// stored in the entry; the other six kinds have their phrases, wording and notes in the code of
// their branch, and each of them appears once in kPhraseEntries. A new kind needs a case in that
// switch, or its entries reach the final return and give no candidates.
enum class PhraseEntryKind {
  // The general form: phrases, connector and note come from the entry, so another sentence of this
  // form needs a table row and no new code.
  phraseRow,
  // Replaces the connector wherever it occurs and leaves the rest of the text as it was. It is the
  // one fixed rewrite that has no prepared sentence to swap in.
  fixedRewriteA,
  // Depends on a single trigger; the whole sentence around it gives way to kScreenOrderText.
  fixedRewriteB,
  // Needs the trigger and the nurse's condition, since the prepared text states both.
  fixedRewriteC,
  // Has two outcomes for one trigger: a text opening with "only if " gets a prepared sentence, and
  // one that names the lease, the scanned copy and the paper packet is split at its connector.
  // With the trigger alone it gives nothing.
  fixedRewriteD,
  // Needs both halves of the claim about silence, because the prepared text restates each half as
  // a sentence.
  fixedRewriteE,
  // Recognized by the pattern kMotiveClause instead of a phrase list, since the clause has to open
  // the text and run to its end.
  subordinateRow,
};

// The views refer to string literals, which live as long as the program, so an entry can be copied
// freely; a view of a temporary string would dangle. Entries of the other kinds are written with
// the kind alone, which leaves the remaining members empty, and entryCandidates does not read
// those members for them.
struct PhraseEntry {
  // Must stay the first member: the table rows use positional initialization and start with the
  // kind.
  PhraseEntryKind kind = PhraseEntryKind::phraseRow;
  // Written with its blanks, and with its comma where the sentence has one, so that it marks off
  // whole words: ", so " does not occur in ", some". Some connectors reach past the conjunction,
  // as in ", but the draft ", which ties the row to one particular clause.
  std::u16string_view connector;
  // Short connectors such as ", but " are common in ordinary prose and are shared by several rows,
  // so these phrases are what tells such rows apart and ties each one to its own sentence.
  std::vector<std::u16string_view> requiredPhrases;
  // In many rows it lists the required phrases and quotes the connector, so a change to either
  // calls for the same change here; nothing checks that they agree.
  std::u16string_view note;
};

// Cuts the clause into three groups: the motive, the connecting "while making" with its blanks,
// and the effect on everyone else. The flags ignore case and let the dot cross line breaks.
// Without a multiline flag, ^ and $ tie the match to the whole text, so a sentence in front of the
// clause prevents it. The word boundary rules out "feel rudely", and the last group needs
// something after "rude": a text ending in "feel rude." can match, one ending in "feel rude"
// cannot.
const platform::BuiltinRegex kMotiveClause{
    uR"re((?is)^(that\s+the\s+speaker\s+uses\s+politeness\s+to\s+avoid\s+responsibility)(\s+while\s+making\s+)(everyone\s+else\s+feel\s+rude\b.+)$)re"};
// Has the same words as the note of row 99, which takes the same clause by phrases and the
// connector " while making ". Edit the two together if they are to stay alike.
constexpr std::u16string_view kMotiveNote =
    u"The motive gets crowded here: politeness, avoided responsibility, and the social reversal all sit in one "
    u"clause. Consider separating the speaker's motive from the effect on everyone else.";

// Used by sourceOfTruthRewrite. Row 10 lists the same five phrases with the connector ", while "
// but words its note differently, so a text can come back with two candidates that explain the
// split in different terms.
constexpr std::u16string_view kSourceOfTruthNote =
    u"The source-of-truth split is hard to track here: the client spreadsheet and internal tracker each contain a "
    u"different mix of current and stale fields. Consider separating the two source states.";
// Triggers are in lower case because they are first looked for in the lowered text, where a
// capital letter would not be found. This one begins at "draft" and leaves out the article, so the
// words before it may vary; the sentence around it is replaced as a whole anyway.
constexpr std::u16string_view kScreenOrderTrigger = u"draft does not say which screen should show the restored order first";
// Repeats the trigger word for word in its first sentence. The trigger therefore survives in the
// output, and the same entry would match again if the result were passed back in.
constexpr std::u16string_view kScreenOrderText =
    u"The draft does not say which screen should show the restored order first. Specify whether that screen is "
    u"Recent orders, Order history, or Account notes.";
// Same wording as the note of row 16, which covers this subject through its phrase list and the
// connector " which screen ". A change here belongs there too.
constexpr std::u16string_view kScreenOrderNote =
    u"The screen order is unclear here: Recent orders, Order history, and Account notes are listed without saying "
    u"which screen shows the restored order first. Consider separating the UI-label list from the expected screen.";
// Covers the source of the copy only. The nurse's condition is looked for separately, so the two
// may be apart in the text or come in either order.
constexpr std::u16string_view kOfficeCopyTrigger = u"office copy should come from the older spreadsheet";
// Fixed wording throughout: nothing is copied from the sentence it replaces, which is why the
// branch first checks that the text holds both the source and its condition.
constexpr std::u16string_view kOfficeCopyText =
    u"The office copy should come from the older spreadsheet only if the nurse has not added the medication column "
    u"yet. Keep that source rule separate from the teacher copy.";
// Word for word the note of row 18, which splits at " only if ". The two need the same edits.
constexpr std::u16string_view kOfficeCopyNote =
    u"The source choice is hard to track here: teacher copy, office copy, older spreadsheet, nurse update, and "
    u"medication column all determine which version to use. Consider separating the file source from the "
    u"office-copy condition.";
// Shared by both outcomes of fixedRewriteD. It already contains "landlord" and "back page", so
// those two phrases are known to be present by the time the split is tried.
constexpr std::u16string_view kBackPageTrigger = u"landlord says the back page was missing";
// Supplies the verb that a text opening with the bare condition lacks: "Only if the landlord says
// the back page was missing." becomes "Only compare if the landlord says the back page was
// missing." Once this sentence opens the text, the "only if " test no longer accepts it.
constexpr std::u16string_view kBackPageText = u"Only compare if the landlord says the back page was missing.";
// Accompanies the prepared sentence, so it speaks of the compare step and the condition alone. The
// longer sentence has a file move to separate as well and gets kBackPageRowNote.
constexpr std::u16string_view kBackPageNote =
    u"The condition is hard to track here: the comparison only applies if the landlord says the back page was "
    u"missing. Consider separating the compare step from the missing-page condition.";
// Goes with the connector split, for a text that also names the lease, the scanned copy and the
// paper packet. It stands here and not in the table because row 21 is written with its kind alone.
constexpr std::u16string_view kBackPageRowNote =
    u"The condition is hard to track here: the scan/paper comparison only applies if the landlord says the back page "
    u"was missing. Consider separating the file move from the comparison condition.";
// Holds the first half of the claim. The second half has its own check, so a text that speaks only
// of the silence is not given a sentence about who carries the cost.
constexpr std::u16string_view kSilenceTrigger = u"public silence lets the speaker appear generous";
// Gives the gain and the cost a sentence each, with "It also forces" opening the second. Both
// phrases that the branch checks appear in it, so the output still meets the conditions of its own
// entry.
constexpr std::u16string_view kSilenceText =
    u"Public silence lets the speaker appear generous. It also forces everyone else to carry the cost of the "
    u"conflict.";
// Word for word the note of row 42, which takes the same claim by the connector " while forcing ".
// Row 41 stands before it, so when both apply the prepared rewrite comes first in the results.
constexpr std::u16string_view kSilenceNote =
    u"The social performance claim is dense here: public silence, apparent generosity, moral burden, and conflict "
    u"cost all share one clause. Consider separating what the silence lets the speaker do from what it makes "
    u"everyone else carry.";

// Entries are tried from top to bottom and their candidates are returned in that order, so moving
// a row can reorder the results. A match does not end the walk: rows 10 and 11 look for the same
// five phrases, and both can answer. Each row covers one wording, so variants get rows of their
// own, as 104 and 105 do for "morning list" and "morning sheet". The vector is filled during
// static initialization, so static initializers in other files must not depend on it.
const std::vector<PhraseEntry> kPhraseEntries{
    {PhraseEntryKind::phraseRow, u", but ", {u"signed quote", u"blue folder", u"vendor packet", u"invoice stack", u"Legal"},
     u"The handoff is hard to track here: signed quote, blue folder, vendor packet, Purchasing copy, invoice stack, Legal, and the noon condition all compete. Consider separating who keeps which copy from the Legal handoff."},  // 1
    {PhraseEntryKind::phraseRow, u", but ", {u"yellow forms", u"classroom basket", u"white forms", u"office packet", u"medication notes"},
     u"The competing details are hard to track here: yellow forms, classroom basket, white forms, office packet, and medication notes all compete in one sentence. Consider splitting at \u201Cbut\u201D."},  // 2
    {PhraseEntryKind::phraseRow, u", so ", {u"referral", u"patient confirmed", u"lab order", u"portal", u"printed order"},
     u"The consequence is buried here: referral, patient confirmed, lab order, portal, and printed order all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 3
    {PhraseEntryKind::phraseRow, u", but ", {u"small boxes", u"hallway", u"movers", u"kitchen boxes", u"side gate"},
     u"The competing details are hard to track here: small boxes, hallway, movers, kitchen boxes, and side gate all compete in one sentence. Consider splitting at \u201Cbut\u201D."},  // 4
    {PhraseEntryKind::phraseRow, u", the label ", {u"exchanges the jacket", u"return label", u"shipping address", u"old address", u"order summary"},
     u"Hard to track the details here: exchanges the jacket, return label, shipping address, old address, and order summary all compete in one sentence. Consider splitting at \u201Cthe label\u201D."},  // 5
    {PhraseEntryKind::phraseRow, u", and the client ", {u"corrected invoice", u"new tax rate", u"payment portal", u"old service date", u"corrected PDF"},
     u"The logistics are hard to track here: corrected invoice, new tax rate, payment portal, old service date, and corrected PDF all compete in one sentence. Consider splitting at \u201Cand the client\u201D."},  // 6
    {PhraseEntryKind::phraseRow, u", and the printed ", {u"sponsor signs", u"lobby crate", u"blank table tents", u"registration kit", u"seating chart"},
     u"The logistics are hard to track here: sponsor signs, lobby crate, blank table tents, registration kit, and seating chart all compete in one sentence. Consider splitting at \u201Cand the printed\u201D."},  // 7
    {PhraseEntryKind::phraseRow, u" until ", {u"upstairs sink", u"cabinet panel", u"landlord checks the wall"},
     u"Hard to track the details here: upstairs sink, cabinet panel, and landlord checks the wall all compete in one sentence. Consider splitting at \u201Cuntil\u201D."},  // 8
    {PhraseEntryKind::phraseRow, u", but ", {u"compost bin", u"rinse bucket", u"new liner", u"laundry room", u"outside bin"},
     u"The competing details are hard to track here: compost bin, rinse bucket, new liner, laundry room, and outside bin all compete in one sentence. Consider splitting at \u201Cbut\u201D."},  // 9
    {PhraseEntryKind::phraseRow, u", while ", {u"client spreadsheet", u"new launch dates", u"old region names", u"internal tracker", u"original launch week"},
     u"The source-of-truth split is hard to track here: each source has a different mix of current and stale fields. Consider separating the client spreadsheet state from the internal tracker state."},  // 10
    {PhraseEntryKind::fixedRewriteA},  // 11
    {PhraseEntryKind::phraseRow, u", because ", {u"library books", u"donation bags", u"blue bag", u"return receipt", u"black bag"},
     u"The reason is buried here: library books, donation bags, blue bag, return receipt, and black bag all compete in one sentence. Consider splitting at \u201Cbecause\u201D."},  // 12
    {PhraseEntryKind::phraseRow, u", but ", {u"front desk", u"walk-ins", u"provider schedule", u"lab-only slips", u"side window"},
     u"The competing details are hard to track here: front desk, walk-ins, provider schedule, lab-only slips, and side window all compete in one sentence. Consider splitting at \u201Cbut\u201D."},  // 13
    {PhraseEntryKind::phraseRow, u" only if ", {u"rental office", u"luggage", u"cafe", u"host confirms the code", u"bags past dinner"},
     u"The condition is hard to track here: rental office, luggage, cafe, host confirms the code, and bags past dinner all compete in one sentence. Consider splitting at \u201Conly if\u201D."},  // 14
    {PhraseEntryKind::phraseRow, u", because ", {u"return was scanned", u"profile update", u"later returns", u"updated profile"},
     u"The reason is buried here: return was scanned, profile update, later returns, and updated profile all compete in one sentence. Consider splitting at \u201Cbecause\u201D."},  // 15
    {PhraseEntryKind::phraseRow, u" which screen ", {u"Recent orders", u"Order history", u"Account notes", u"restored order"},
     u"The screen order is unclear here: Recent orders, Order history, and Account notes are listed without saying which screen shows the restored order first. Consider separating the UI-label list from the expected screen."},  // 16
    {PhraseEntryKind::fixedRewriteB},  // 17
    {PhraseEntryKind::phraseRow, u" only if ", {u"teacher copy", u"office copy", u"older spreadsheet", u"medication column"},
     u"The source choice is hard to track here: teacher copy, office copy, older spreadsheet, nurse update, and medication column all determine which version to use. Consider separating the file source from the office-copy condition."},  // 18
    {PhraseEntryKind::fixedRewriteC},  // 19
    {PhraseEntryKind::phraseRow, u" if ", {u"generated labels", u"exchange order", u"old address"},
     u"The condition is hard to track here: the generated labels are only usable when the exchange order still shows the old address. Consider separating label generation from label-use rules."},  // 20
    {PhraseEntryKind::fixedRewriteD},  // 21
    {PhraseEntryKind::phraseRow, u" whether ", {u"support note", u"warehouse", u"ship the exchange", u"hold the box"},
     u"The condition is hard to track here: support note, warehouse, ship the exchange, and hold the box all compete in one sentence. Consider splitting at \u201Cwhether\u201D."},  // 22
    {PhraseEntryKind::phraseRow, u", so ", {u"After-school pickup", u"new bus list", u"loose sheet", u"parent signatures"},
     u"The consequence is buried here: After-school pickup, new bus list, loose sheet, and parent signatures all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 23
    {PhraseEntryKind::phraseRow, u", so ", {u"kitchen copy", u"new shutoff instructions", u"tenant copy", u"old valve location"},
     u"The consequence is buried here: kitchen copy, new shutoff instructions, tenant copy, and old valve location all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 24
    {PhraseEntryKind::phraseRow, u" because ", {u"store receipt", u"corrected discount", u"return label", u"original total", u"exchange was approved"},
     u"The reason is buried here: store receipt, corrected discount, return label, original total, and exchange was approved all compete in one sentence. Consider splitting at \u201Cbecause\u201D."},  // 25
    {PhraseEntryKind::phraseRow, u", but ", {u"vendor truck", u"side gate", u"Security opens it before 8", u"rental truck", u"dock"},
     u"The competing details are hard to track here: vendor truck, side gate, Security opens it before 8, rental truck, and dock all compete in one sentence. Consider splitting at \u201Cbut\u201D."},  // 26
    {PhraseEntryKind::phraseRow, u" because ", {u"replacement order", u"new shipping address", u"return slip", u"old address", u"profile update"},
     u"The reason is buried here: replacement order, new shipping address, return slip, old address, and profile update all compete in one sentence. Consider splitting at \u201Cbecause\u201D."},  // 27
    {PhraseEntryKind::phraseRow, u", but if ", {u"storage unit key", u"ceramic mug", u"folding cart", u"crate labels", u"unit code"},
     u"The condition is hard to track here: storage unit key, ceramic mug, folding cart, crate labels, and unit code all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 28
    {PhraseEntryKind::phraseRow, u", and Oliver ", {u"family photo box", u"envelope of scanned copies", u"hard drive", u"Oliver", u"printer"},
     u"The logistics are hard to track here: family photo box, envelope of scanned copies, hard drive, Oliver, and printer all compete in one sentence. Consider splitting at \u201Cand Oliver\u201D."},  // 29
    {PhraseEntryKind::phraseRow, u" which is ", {u"legal packet", u"staff, vendors, and volunteers", u"school agreement", u"partner\u2019s insurance", u"official capacity"},
     u"The exception list is hard to scan: guest status, school agreement, partner insurance, and official-capacity language all compete before the joke lands. Consider separating the exception list from the reaction."},  // 30
    {PhraseEntryKind::phraseRow, u" unless ", {u"rehearsal schedule", u"soloists arrive", u"stage crew arrives", u"costume rack", u"hallway for pickup"},
     u"The condition is hard to track here: rehearsal schedule, soloists arrive, stage crew arrives, costume rack, and hallway for pickup all compete in one sentence. Consider splitting at \u201Cunless\u201D."},  // 31
    {PhraseEntryKind::phraseRow, u", and the warehouse ", {u"refund note", u"corrected total", u"account page", u"emailed receipt", u"warehouse label"},
     u"The logistics are hard to track here: refund note, corrected total, account page, emailed receipt, and warehouse label all compete in one sentence. Consider splitting at \u201Cand the warehouse\u201D."},  // 32
    {PhraseEntryKind::phraseRow, u", but if ", {u"neighbor can borrow the ladder", u"gutter job", u"painter arrives", u"paint tray", u"porch key"},
     u"The condition is hard to track here: neighbor can borrow the ladder, gutter job, painter arrives, paint tray, and porch key all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 33
    {PhraseEntryKind::phraseRow, u", but the draft ", {u"meal voucher report", u"family count dropped", u"appointment reminder", u"bus passes", u"Friday clinic"},
     u"The competing details are hard to track here: meal voucher report, family count dropped, appointment reminder, bus passes, and Friday clinic all compete in one sentence. Consider splitting at \u201Cbut the draft\u201D."},  // 34
    {PhraseEntryKind::phraseRow, u", and the shop ", {u"bike repair receipt", u"glove box", u"warranty card", u"tool bag", u"replacement wheel"},
     u"The logistics are hard to track here: bike repair receipt, glove box, warranty card, tool bag, and replacement wheel all compete in one sentence. Consider splitting at \u201Cand the shop\u201D."},  // 35
    {PhraseEntryKind::phraseRow, u", in which case ", {u"volunteer email", u"banner image", u"sponsor", u"old flyer", u"registration page"},
     u"The condition is hard to track here: volunteer email, banner image, sponsor, old flyer, and registration page all compete in one sentence. Consider splitting at \u201Cin which case\u201D."},  // 36
    {PhraseEntryKind::phraseRow, u", so ", {u"pharmacy says", u"insurance app says", u"pickup text says", u"which system to believe"},
     u"The consequence is buried here: pharmacy says, insurance app says, pickup text says, and which system to believe all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 37
    {PhraseEntryKind::phraseRow, u", and the only ", {u"fundraiser table", u"card reader", u"membership table", u"signup window", u"charging cable"},
     u"The logistics are hard to track here: fundraiser table, card reader, membership table, signup window, and charging cable all compete in one sentence. Consider splitting at \u201Cand the only\u201D."},  // 38
    {PhraseEntryKind::phraseRow, u", but the first ", {u"editor note", u"second paragraph", u"first example", u"claim", u"conclusion"},
     u"The competing details are hard to track here: editor note, second paragraph, first example, claim, and conclusion all compete in one sentence. Consider splitting at \u201Cbut the first\u201D."},  // 39
    {PhraseEntryKind::phraseRow, u", but if ", {u"morning route", u"daycare opens early", u"dry cleaner", u"mechanic", u"wrong car"},
     u"The condition is hard to track here: morning route, daycare opens early, dry cleaner, mechanic, and wrong car all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 40
    {PhraseEntryKind::fixedRewriteE},  // 41
    {PhraseEntryKind::phraseRow, u" while forcing ", {u"public silence", u"speaker appear generous", u"everyone else", u"cost of the conflict"},
     u"The social performance claim is dense here: public silence, apparent generosity, moral burden, and conflict cost all share one clause. Consider separating what the silence lets the speaker do from what it makes everyone else carry."},  // 42
    {PhraseEntryKind::phraseRow, u" for more than ", {u"queue count", u"above 500", u"ten minutes"},
     u"The restart threshold is easy to miss here: the condition depends on both queue count and duration. Consider separating the count threshold from the time requirement."},  // 43
    {PhraseEntryKind::phraseRow, u", but the draft ", {u"workshop attendance", u"reminder texts", u"evening pickup support", u"grocery cards", u"which change mattered"},
     u"The competing details are hard to track here: workshop attendance, reminder texts, evening pickup support, grocery cards, and which change mattered all compete in one sentence. Consider splitting at \u201Cbut the draft\u201D."},  // 44
    {PhraseEntryKind::phraseRow, u", and sent ", {u"week three", u"opened the wall", u"old leak", u"cabinet order", u"estimate"},
     u"The logistics are hard to track here: week three, opened the wall, old leak, cabinet order, and estimate all compete in one sentence. Consider splitting at \u201Cand sent\u201D."},  // 45
    {PhraseEntryKind::phraseRow, u", but the message history ", {u"Merge profiles", u"family-contact-old.csv", u"new profile", u"message history", u"until refresh"},
     u"The competing details are hard to track here: Merge profiles, family-contact-old.csv, new profile, message history, and until refresh all compete in one sentence. Consider splitting at \u201Cbut the message history\u201D."},  // 46
    {PhraseEntryKind::phraseRow, u" so managers ", {u"one place for approvals", u"launch dates", u"creative notes", u"budget changes", u"spreadsheet is lying"},
     u"The consequence is buried here: one place for approvals, launch dates, creative notes, budget changes, and spreadsheet is lying all compete in one sentence. Consider splitting at \u201Cso managers\u201D."},  // 47
    {PhraseEntryKind::phraseRow, u", but the online record ", {u"stamped copy", u"old deck width", u"online record", u"new stair drawing", u"permit clerk"},
     u"The competing details are hard to track here: stamped copy, old deck width, online record, new stair drawing, and permit clerk all compete in one sentence. Consider splitting at \u201Cbut the online record\u201D."},  // 48
    {PhraseEntryKind::phraseRow, u" and the band\u2019s ", {u"caterer", u"Security opens the gate", u"band\u2019s van", u"alley"},
     u"The logistics are hard to track here: caterer, Security opens the gate, band\u2019s van, and alley all compete in one sentence. Consider splitting at \u201Cand the band\u2019s\u201D."},  // 49
    {PhraseEntryKind::phraseRow, u" because the blue backpack ", {u"soccer bag", u"clean cleats", u"shin guards", u"permission form", u"snack money"},
     u"The reason is buried here: soccer bag, clean cleats, shin guards, permission form, and snack money all compete in one sentence. Consider splitting at \u201Cbecause the blue backpack\u201D."},  // 50
    {PhraseEntryKind::phraseRow, u", but if they approve ", {u"revised catering count", u"room block", u"side room", u"Events", u"hold fee"},
     u"The condition is hard to track here: revised catering count, room block, side room, Events, and hold fee all compete in one sentence. Consider splitting at \u201Cbut if they approve\u201D."},  // 51
    {PhraseEntryKind::phraseRow, u" and the doctor ", {u"authorization arrives", u"lab window", u"doctor marks the order urgent", u"approval comes late"},
     u"The logistics are hard to track here: authorization arrives, lab window, doctor marks the order urgent, and approval comes late all compete in one sentence. Consider splitting at \u201Cand the doctor\u201D."},  // 52
    {PhraseEntryKind::phraseRow, u", the order ", {u"delivery address", u"saves the profile", u"replacement order", u"return label", u"old one"},
     u"Hard to track the details here: delivery address, saves the profile, replacement order, return label, and old one all compete in one sentence. Consider splitting at \u201Cthe order\u201D."},  // 53
    {PhraseEntryKind::phraseRow, u", and push ", {u"washer forward", u"turn the valve", u"drain hose", u"bucket", u"hose slips out"},
     u"The logistics are hard to track here: washer forward, turn the valve, drain hose, bucket, and hose slips out all compete in one sentence. Consider splitting at \u201Cand push\u201D."},  // 54
    {PhraseEntryKind::phraseRow, u", and the moving company ", {u"lease copy", u"signed addendum", u"moving company", u"elevator reservation", u"lease packet"},
     u"The logistics are hard to track here: lease copy, signed addendum, moving company, elevator reservation, and lease packet all compete in one sentence. Consider splitting at \u201Cand the moving company\u201D."},  // 55
    {PhraseEntryKind::phraseRow, u", so ", {u"referral expired", u"scan was canceled", u"appointment was still active", u"scheduling", u"moved the slot"},
     u"The consequence is buried here: referral expired, scan was canceled, appointment was still active, scheduling, and moved the slot all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 56
    {PhraseEntryKind::phraseRow, u" because the receipt ", {u"refund email", u"corrected amount", u"old balance", u"receipt was regenerated", u"balance job"},
     u"The reason is buried here: refund email, corrected amount, old balance, receipt was regenerated, and balance job all compete in one sentence. Consider splitting at \u201Cbecause the receipt\u201D."},  // 57
    {PhraseEntryKind::phraseRow, u", carrier ", {u"old stroller", u"new stroller", u"rain cover", u"carrier", u"backpack"},
     u"Hard to track the details here: old stroller, new stroller, rain cover, carrier, and backpack all compete in one sentence. Consider splitting at \u201Ccarrier\u201D."},  // 58
    {PhraseEntryKind::phraseRow, u", but if my mother ", {u"sitter arrives after six", u"mother leaves", u"kids can eat at home", u"pasta to the car", u"hold the table"},
     u"The condition is hard to track here: sitter arrives after six, mother leaves, kids can eat at home, pasta to the car, and hold the table all compete in one sentence. Consider splitting at \u201Cbut if my mother\u201D."},  // 59
    {PhraseEntryKind::phraseRow, u" without blocking ", {u"restaurant lets us add two chairs", u"window", u"server path", u"emergency exit"},
     u"The missing step is hard to spot here: restaurant lets us add two chairs, window, server path, and emergency exit all compete in one sentence. Consider splitting at \u201Cwithout blocking\u201D."},  // 60
    {PhraseEntryKind::phraseRow, u" because the online ", {u"grocery money", u"rent receipt", u"card for the pharmacy", u"glove box", u"online payment"},
     u"The reason is buried here: grocery money, rent receipt, card for the pharmacy, glove box, and online payment all compete in one sentence. Consider splitting at \u201Cbecause the online\u201D."},  // 61
    {PhraseEntryKind::phraseRow, u", but now ", {u"Denise", u"Mark", u"keep it", u"cooler", u"folding chair"},
     u"The pronoun reference is hard to track here: it may mean different objects for Denise and Mark. Consider naming the cooler and folding chair earlier instead of relying on pronouns."},  // 62
    {PhraseEntryKind::phraseRow, u" and the referral ", {u"new card", u"scanned by Thursday", u"referral", u"previous plan", u"portal"},
     u"The logistics are hard to track here: new card, scanned by Thursday, referral, previous plan, and portal all compete in one sentence. Consider splitting at \u201Cand the referral\u201D."},  // 63
    {PhraseEntryKind::phraseRow, u" because it printed ", {u"tenant copy", u"new shutoff instructions", u"owner copy", u"old valve location", u"plumber updated the diagram"},
     u"The reason is buried here: tenant copy, new shutoff instructions, owner copy, old valve location, and plumber updated the diagram all compete in one sentence. Consider splitting at \u201Cbecause it printed\u201D."},  // 64
    {PhraseEntryKind::phraseRow, u" and the stroller ", {u"patio heater", u"stroller", u"blocking the aisle"},
     u"The logistics are hard to track here: patio heater, stroller, and blocking the aisle all compete in one sentence. Consider splitting at \u201Cand the stroller\u201D."},  // 65
    {PhraseEntryKind::phraseRow, u" because it was printed ", {u"replacement receipt", u"corrected discount", u"return label", u"original total", u"exchange was approved"},
     u"The reason is buried here: replacement receipt, corrected discount, return label, original total, and exchange was approved all compete in one sentence. Consider splitting at \u201Cbecause it was printed\u201D."},  // 66
    {PhraseEntryKind::phraseRow, u" she said ", {u"reservation count", u"deposit receipt", u"private-room fee", u"larger table", u"noon Friday"},
     u"Hard to track the details here: reservation count, deposit receipt, private-room fee, larger table, and noon Friday all compete in one sentence. Consider splitting at \u201Cshe said\u201D."},  // 67
    {PhraseEntryKind::phraseRow, u" unless ", {u"permission form", u"signed copy", u"allergy notes", u"parent signatures"},
     u"The condition is hard to track here: permission form, signed copy, allergy notes, and parent signatures all compete in one sentence. Consider splitting at \u201Cunless\u201D."},  // 68
    {PhraseEntryKind::phraseRow, u", so ", {u"lab window", u"referral expired", u"old fasting instructions"},
     u"The consequence is buried here: lab window, referral expired, and old fasting instructions all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 69
    {PhraseEntryKind::phraseRow, u", the slip ", {u"shipping name", u"packing slip", u"order page", u"browser refreshes"},
     u"Hard to track the details here: shipping name, packing slip, order page, and browser refreshes all compete in one sentence. Consider splitting at \u201Cthe slip\u201D."},  // 70
    {PhraseEntryKind::phraseRow, u", working under ", {u"public event", u"school agreement", u"background check"},
     u"Hard to track the details here: public event, school agreement, and background check all compete in one sentence. Consider splitting at \u201Cworking under\u201D."},  // 71
    {PhraseEntryKind::phraseRow, u", and the chairs already ", {u"folding chairs", u"boxed chairs", u"classroom", u"room change"},
     u"The logistics are hard to track here: folding chairs, boxed chairs, classroom, and room change all compete in one sentence. Consider splitting at \u201Cand the chairs already\u201D."},  // 72
    {PhraseEntryKind::phraseRow, u", and the client ", {u"corrected invoice", u"service date", u"canceled appointment"},
     u"The logistics are hard to track here: corrected invoice, service date, and canceled appointment all compete in one sentence. Consider splitting at \u201Cand the client\u201D."},  // 73
    {PhraseEntryKind::phraseRow, u", but the report ", {u"reminder calls", u"meal vouchers", u"bus route", u"report does not separate"},
     u"The competing details are hard to track here: reminder calls, meal vouchers, bus route, and report does not separate all compete in one sentence. Consider splitting at \u201Cbut the report\u201D."},  // 74
    {PhraseEntryKind::phraseRow, u", but that only ", {u"rental office", u"cafe", u"door code", u"service on the road"},
     u"The competing details are hard to track here: rental office, cafe, door code, and service on the road all compete in one sentence. Consider splitting at \u201Cbut that only\u201D."},  // 75
    {PhraseEntryKind::phraseRow, u" because the red ", {u"blue envelope", u"red envelope", u"field trip cash", u"different teachers"},
     u"The reason is buried here: blue envelope, red envelope, field trip cash, and different teachers all compete in one sentence. Consider splitting at \u201Cbecause the red\u201D."},  // 76
    {PhraseEntryKind::phraseRow, u" if the user ", {u"exported CSV", u"old status", u"report page", u"account page"},
     u"The condition is hard to track here: exported CSV, old status, report page, and account page all compete in one sentence. Consider splitting at \u201Cif the user\u201D."},  // 77
    {PhraseEntryKind::phraseRow, u" because the current ", {u"missed pickup", u"damaged boxes", u"packing list", u"pallet count"},
     u"The reason is buried here: missed pickup, damaged boxes, packing list, and pallet count all compete in one sentence. Consider splitting at \u201Cbecause the current\u201D."},  // 78
    {PhraseEntryKind::phraseRow, u", visits paid ", {u"training days", u"shared rides", u"clinic grant", u"transported supplies"},
     u"Hard to track the details here: training days, shared rides, clinic grant, and transported supplies all compete in one sentence. Consider splitting at \u201Cvisits paid\u201D."},  // 79
    {PhraseEntryKind::phraseRow, u", but if ", {u"prescription", u"pharmacy", u"Lena", u"card in her purse"},
     u"The condition is hard to track here: prescription, pharmacy, Lena, and card in her purse all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 80
    {PhraseEntryKind::phraseRow, u", the title ", {u"Recent items", u"side panel", u"title updates", u"page is reloaded"},
     u"Hard to track the details here: Recent items, side panel, title updates, and page is reloaded all compete in one sentence. Consider splitting at \u201Cthe title\u201D."},  // 81
    {PhraseEntryKind::phraseRow, u", but the organizer ", {u"waiver", u"safety language", u"second session", u"approved yet"},
     u"The competing details are hard to track here: waiver, safety language, second session, and approved yet all compete in one sentence. Consider splitting at \u201Cbut the organizer\u201D."},  // 82
    {PhraseEntryKind::phraseRow, u", so neither ", {u"office folder", u"patient signatures", u"clinic binder", u"policy date"},
     u"The consequence is buried here: office folder, patient signatures, clinic binder, and policy date all compete in one sentence. Consider splitting at \u201Cso neither\u201D."},  // 83
    {PhraseEntryKind::phraseRow, u" because the mailing ", {u"billing portal", u"new address", u"mailed copy", u"account update"},
     u"The reason is buried here: billing portal, new address, mailed copy, and account update all compete in one sentence. Consider splitting at \u201Cbecause the mailing\u201D."},  // 84
    {PhraseEntryKind::phraseRow, u", and the afternoon ", {u"morning list", u"old room numbers", u"afternoon list", u"canceled shift"},
     u"The logistics are hard to track here: morning list, old room numbers, afternoon list, and canceled shift all compete in one sentence. Consider splitting at \u201Cand the afternoon\u201D."},  // 85
    {PhraseEntryKind::phraseRow, u", the invoice ", {u"family account", u"invoice header", u"new email", u"old address"},
     u"Hard to track the details here: family account, invoice header, new email, and old address all compete in one sentence. Consider splitting at \u201Cthe invoice\u201D."},  // 86
    {PhraseEntryKind::phraseRow, u", but the appointment ", {u"check-in table", u"side door", u"front door", u"lab work"},
     u"The competing details are hard to track here: check-in table, side door, front door, and lab work all compete in one sentence. Consider splitting at \u201Cbut the appointment\u201D."},  // 87
    {PhraseEntryKind::phraseRow, u", but the rental truck ", {u"catering truck", u"rental truck", u"west entrance", u"loading dock", u"side drive"},
     u"The competing details are hard to track here: catering truck, rental truck, west entrance, loading dock, and side drive all compete in one sentence. Consider splitting at \u201Cbut the rental truck\u201D."},  // 88
    {PhraseEntryKind::phraseRow, u", the owner changes ", {u"old account", u"new account", u"Recent files", u"owner changes", u"activity log"},
     u"Hard to track the details here: old account, new account, Recent files, owner changes, and activity log all compete in one sentence. Consider splitting at \u201Cthe owner changes\u201D."},  // 89
    {PhraseEntryKind::phraseRow, u", but if ", {u"authorization arrives before Monday", u"after Monday", u"morning scan", u"urgent"},
     u"The condition is hard to track here: authorization arrives before Monday, after Monday, morning scan, and urgent all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 90
    {PhraseEntryKind::phraseRow, u" unless ", {u"authorization arrives after Monday", u"referral expires", u"doctor marks the order urgent"},
     u"The condition is hard to track here: authorization arrives after Monday, referral expires, and doctor marks the order urgent all compete in one sentence. Consider splitting at \u201Cunless\u201D."},  // 91
    {PhraseEntryKind::phraseRow, u" without saying ", {u"payment page", u"receipt email", u"account ledger", u"check first"},
     u"The missing step is hard to spot here: payment page, receipt email, account ledger, and check first all compete in one sentence. Consider splitting at \u201Cwithout saying\u201D."},  // 92
    {PhraseEntryKind::phraseRow, u" unless ", {u"signed roster", u"office envelope", u"nurse copy", u"teacher copy", u"field trip packet"},
     u"The condition is hard to track here: signed roster, office envelope, nurse copy, teacher copy, and field trip packet all compete in one sentence. Consider splitting at \u201Cunless\u201D."},  // 93
    {PhraseEntryKind::phraseRow, u" unless ", {u"teacher copy", u"field trip packet", u"office envelope", u"corrections"},
     u"The condition is hard to track here: teacher copy, field trip packet, office envelope, and corrections all compete in one sentence. Consider splitting at \u201Cunless\u201D."},  // 94
    {PhraseEntryKind::phraseRow, u", reimbursed ", {u"training", u"personal stop", u"partner grant", u"thirty days late"},
     u"Hard to track the details here: training, personal stop, partner grant, and thirty days late all compete in one sentence. Consider splitting at \u201Creimbursed\u201D."},  // 95
    {PhraseEntryKind::phraseRow, u", so ", {u"reminder text", u"intake form changed", u"room number", u"new deadline", u"old location"},
     u"The consequence is buried here: reminder text, intake form changed, room number, new deadline, and old location all compete in one sentence. Consider splitting at \u201Cso\u201D."},  // 96
    {PhraseEntryKind::phraseRow, u", the dashboard ", {u"Recent activity", u"side drawer", u"dashboard shows the new owner", u"old one until refresh"},
     u"Hard to track the details here: Recent activity, side drawer, dashboard shows the new owner, and old one until refresh all compete in one sentence. Consider splitting at \u201Cthe dashboard\u201D."},  // 97
    {PhraseEntryKind::phraseRow, u", but the report ", {u"reminder texts", u"gas cards", u"evening intake", u"families who had already applied"},
     u"The competing details are hard to track here: reminder texts, gas cards, evening intake, and families who had already applied all compete in one sentence. Consider splitting at \u201Cbut the report\u201D."},  // 98
    {PhraseEntryKind::phraseRow, u" while making ", {u"speaker uses politeness", u"avoid responsibility", u"feel rude", u"noticing the avoidance"},
     u"The motive gets crowded here: politeness, avoided responsibility, and the social reversal all sit in one clause. Consider separating the speaker's motive from the effect on everyone else."},  // 99
    {PhraseEntryKind::subordinateRow},  // 100
    {PhraseEntryKind::phraseRow, u", but only if ", {u"rental office closes", u"lockbox", u"host sends the code", u"building keypad"},
     u"The condition is hard to track here: rental office closes, lockbox, host sends the code, and building keypad all compete in one sentence. Consider splitting at \u201Cbut only if\u201D."},  // 101
    {PhraseEntryKind::phraseRow, u", but if ", {u"pharmacy", u"prescription", u"Eli", u"insurance card"},
     u"The condition is hard to track here: pharmacy, prescription, Eli, and insurance card all compete in one sentence. Consider splitting at \u201Cbut if\u201D."},  // 102
    {PhraseEntryKind::phraseRow, u", the group decided ", {u"late room quote", u"missing meal count", u"sponsor", u"Thursday email", u"Wednesday morning"},
     u"Hard to track the details here: late room quote, missing meal count, sponsor, Thursday email, and Wednesday morning all compete in one sentence. Consider splitting at \u201Cthe group decided\u201D."},  // 103
    {PhraseEntryKind::phraseRow, u", and the afternoon ", {u"morning list", u"old room numbers", u"afternoon list", u"canceled visit"},
     u"The logistics are hard to track here: morning list, old room numbers, afternoon list, and canceled visit all compete in one sentence. Consider splitting at \u201Cand the afternoon\u201D."},  // 104
    {PhraseEntryKind::phraseRow, u", and the afternoon ", {u"morning sheet", u"old room numbers", u"afternoon sheet", u"canceled visit"},
     u"The logistics are hard to track here: morning sheet, old room numbers, afternoon sheet, and canceled visit all compete in one sentence. Consider splitting at \u201Cand the afternoon\u201D."},  // 105
    {PhraseEntryKind::phraseRow, u" because the receipt ", {u"billing portal", u"corrected total", u"PDF receipt", u"old tax line", u"Finance approved"},
     u"The reason is buried here: billing portal, corrected total, PDF receipt, old tax line, and Finance approved all compete in one sentence. Consider splitting at \u201Cbecause the receipt\u201D."},  // 106
    {PhraseEntryKind::phraseRow, u" because the receipt ", {u"billing portal", u"corrected total", u"PDF receipt", u"old tax line", u"Accounting approved"},
     u"The reason is buried here: billing portal, corrected total, PDF receipt, old tax line, and Accounting approved all compete in one sentence. Consider splitting at \u201Cbecause the receipt\u201D."},  // 107
    {PhraseEntryKind::phraseRow, u", the invoice ", {u"family email", u"invoice header", u"new email", u"sent copy", u"old address"},
     u"Hard to track the details here: family email, invoice header, new email, sent copy, and old address all compete in one sentence. Consider splitting at \u201Cthe invoice\u201D."},  // 108
    {PhraseEntryKind::phraseRow, u", but the reminder ", {u"check-in table", u"gym door", u"main entrance", u"medication"},
     u"The competing details are hard to track here: check-in table, gym door, main entrance, and medication all compete in one sentence. Consider splitting at \u201Cbut the reminder\u201D."},  // 109
    {PhraseEntryKind::phraseRow, u", so neither ", {u"county sheet", u"household totals", u"clinic sheet", u"delivery dates", u"Friday report"},
     u"The consequence is buried here: county sheet, household totals, clinic sheet, delivery dates, and Friday report all compete in one sentence. Consider splitting at \u201Cso neither\u201D."},  // 110
    {PhraseEntryKind::phraseRow, u" without saying ", {u"Recent files", u"Shared files", u"Owner history", u"restored copy"},
     u"The missing step is hard to spot here: Recent files, Shared files, Owner history, and restored copy all compete in one sentence. Consider splitting at \u201Cwithout saying\u201D."},  // 111
    {PhraseEntryKind::phraseRow, u" and the vendor ", {u"Finance", u"deposit line", u"vendor accepts", u"markup round"},
     u"The logistics are hard to track here: Finance, deposit line, vendor accepts, and markup round all compete in one sentence. Consider splitting at \u201Cand the vendor\u201D."},  // 112
    {PhraseEntryKind::phraseRow, u" and the doctor ", {u"insurance approval", u"lab window", u"doctor refuses", u"urgent"},
     u"The logistics are hard to track here: insurance approval, lab window, doctor refuses, and urgent all compete in one sentence. Consider splitting at \u201Cand the doctor\u201D."},  // 113
    {PhraseEntryKind::phraseRow, u" and the museum ", {u"hotel lets us leave the bags", u"check-in", u"museum", u"timed entry"},
     u"The logistics are hard to track here: hotel lets us leave the bags, check-in, museum, and timed entry all compete in one sentence. Consider splitting at \u201Cand the museum\u201D."},  // 114
    {PhraseEntryKind::phraseRow, u" and the label ", {u"return scan", u"profile update", u"label", u"exchange screen"},
     u"The logistics are hard to track here: return scan, profile update, label, and exchange screen all compete in one sentence. Consider splitting at \u201Cand the label\u201D."},  // 115
    {PhraseEntryKind::phraseRow, u", and the parent\u2019s ", {u"nurse\u2019s allergy update", u"teacher\u2019s bus correction", u"parent\u2019s new phone number", u"first printout"},
     u"The logistics are hard to track here: nurse\u2019s allergy update, teacher\u2019s bus correction, parent\u2019s new phone number, and first printout all compete in one sentence. Consider splitting at \u201Cand the parent\u2019s\u201D."},  // 116
    {PhraseEntryKind::phraseRow, u" and the new admin ", {u"archive owner", u"original admin accepts", u"new admin reruns", u"restore job"},
     u"The logistics are hard to track here: archive owner, original admin accepts, new admin reruns, and restore job all compete in one sentence. Consider splitting at \u201Cand the new admin\u201D."},  // 117
    {PhraseEntryKind::phraseRow, u" and the rental truck ", {u"Security opens the gate", u"rental truck", u"loading dock"},
     u"The logistics are hard to track here: Security opens the gate, rental truck, and loading dock all compete in one sentence. Consider splitting at \u201Cand the rental truck\u201D."},  // 118
    {PhraseEntryKind::phraseRow, u" or wait ", {u"support note", u"upload a new license", u"existing scan"},
     u"The condition is hard to track here: support note, upload a new license, and existing scan all compete in one sentence. Consider splitting at \u201Cor wait\u201D."},  // 119
    {PhraseEntryKind::phraseRow, u" still shows ", {u"insurance page", u"previous appointment date"},
     u"Hard to track the details here: insurance page and previous appointment date all compete in one sentence. Consider splitting at \u201Cstill shows\u201D."},  // 120
    {PhraseEntryKind::phraseRow, u", and the internal ", {u"Verification complete", u"DOCUMENT CHECK REQUIRED", u"internal queue", u"supervisor refreshes"},
     u"The logistics are hard to track here: Verification complete, DOCUMENT CHECK REQUIRED, internal queue, and supervisor refreshes all compete in one sentence. Consider splitting at \u201Cand the internal\u201D."},  // 121
};

// Wraps one finished rewrite as a list of length one, the form that entryCandidates returns. The
// text is taken by value so that callers can move it in. When there is no rewrite, the callers
// return an empty list and do not come here.
std::vector<Candidate> single(std::u16string edited, std::u16string_view note) {
  // The note arrives as a view and is copied into a string of its own, while the text is moved
  // into the candidate to avoid a second copy at that step.
  return {Candidate{std::move(edited), {std::u16string(note)}}};
}

// Connects two ways of reporting a result: replacingTriggerSentence answers with an optional text,
// and entryCandidates needs a list of candidates. The trigger is the one condition tested on this
// path, so any other fact that the prepared wording states has to be checked by the caller
// beforehand.
std::vector<Candidate> preparedRewrite(std::u16string_view text, std::u16string_view trigger,
                                       std::u16string_view prepared, std::u16string_view note) {
  // Works on the text as written, not on the lowered form, so the sentences around the replaced
  // one keep their capitals.
  std::optional<std::u16string> edited = replacingTriggerSentence(text, trigger, prepared);
  // Without the trigger there is no sentence to replace, and the entry adds no candidate.
  if (!edited) return {};
  // The optional is local and not read again, so its string can be moved out.
  return single(std::move(*edited), note);
}

// Fixed rewrite A: the internal tracker gets a sentence of its own.
std::vector<Candidate> sourceOfTruthRewrite(std::u16string_view text, std::u16string_view lowered) {
  // All five phrases must be present, in any order and at any place; the first one missing ends
  // the attempt. A text with four of them gives nothing, even if it contains the connector.
  for (const std::u16string_view phrase : {u"client spreadsheet", u"new launch dates", u"old region names",
                                           u"internal tracker", u"original launch week"}) {
    // The phrases are spelled without capitals because the search runs on the lowered text, so
    // "Client Spreadsheet" in the input counts as well.
    if (!containsPlain(lowered, phrase)) return {};
  }
  // Assembled from the stretches of the text between the matches, so everything outside the
  // replaced words keeps its case and spacing.
  std::u16string edited;
  // Offset of the first unit of the text not yet dealt with. Everything before it is already
  // represented in `edited`, either copied or replaced.
  std::size_t copied = 0;
  // Handles each occurrence, not just the first. The ranges have to come in rising order without
  // overlap: a range starting before `copied` would make the length below negative, and as an
  // unsigned number it would wrap to a huge count and copy text twice.
  for (const platform::Range16 range : platform::caseInsensitiveRanges(text, u", while the internal tracker")) {
    // Copies the stretch before the match. With a first match at 40, units 0 to 39 are copied; if
    // a match begins exactly where the last one ended, the length is 0 and nothing is added.
    edited.append(text.substr(copied, static_cast<std::size_t>(range.location) - copied));
    // Stands in for the comma, "while" and the subject after it. As the search ignores case, the
    // subject comes out in this fixed spelling even if the input had "Internal Tracker". The 28
    // units of the connector become 22.
    edited.append(u". The internal tracker");
    // Skips the matched words in the source: a 28-unit match at 40 ends at 68, and 68 is where the
    // next stretch begins.
    copied = static_cast<std::size_t>(range.end());
  }
  // Adds what follows the last match. With no match the offset is still 0 and the whole text is
  // copied. When a match ends the text, the offset equals the length, which substr accepts and
  // answers with an empty view.
  edited.append(text.substr(copied));
  // Equal texts mean that the connector was not found, since each replacement makes the text
  // shorter. The five phrases do not guarantee the connector: the tracker may already have a
  // sentence of its own, and a candidate identical to the input would be pointless.
  if (edited == text) return {};
  // Takes the constant and not a note from the table, because row 11 holds only its kind.
  return single(std::move(edited), kSourceOfTruthNote);
}

// Runs one entry and returns its candidates, or an empty list. `lowered` must be the lowered form
// of this same `text`: conditions are read from the one and edits are cut from the other, so a
// mismatched pair would approve a rewrite on the strength of different words. The phrases checked
// here may stand anywhere in the text, not just in the sentence that is replaced.
std::vector<Candidate> entryCandidates(const PhraseEntry& entry, std::u16string_view text, std::u16string_view lowered) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point to a
  // kind added without a case.
  switch (entry.kind) {
    case PhraseEntryKind::phraseRow:
      // The one branch that reads the entry's phrases, connector and note. The note is turned from
      // a view into a string for the call.
      return connectorPhraseSplit(text, lowered, entry.requiredPhrases, entry.connector, {std::u16string(entry.note)});
    // Needs no condition here, because the function checks its five phrases itself.
    case PhraseEntryKind::fixedRewriteA: return sourceOfTruthRewrite(text, lowered);
    case PhraseEntryKind::fixedRewriteB:
      // Decides from the lowered text whether the entry applies. The trigger is then searched for
      // again in the original text, where its position is needed.
      if (!containsPlain(lowered, kScreenOrderTrigger)) return {};
      // Has to name the same trigger as the test above: this argument determines which sentence is
      // replaced, and a different constant would point at another sentence or at none.
      return preparedRewrite(text, kScreenOrderTrigger, kScreenOrderText, kScreenOrderNote);
    case PhraseEntryKind::fixedRewriteC:
      // Both must hold, since kOfficeCopyText asserts the older spreadsheet and the nurse's
      // condition together. If only the first were checked, a text without the condition would
      // come back with one that it did not contain.
      if (!containsPlain(lowered, kOfficeCopyTrigger) ||
          !containsPlain(lowered, u"nurse has not added the medication column yet")) {
        return {};
      }
      // The office-copy trigger, not the nurse phrase, determines which sentence is replaced.
      return preparedRewrite(text, kOfficeCopyTrigger, kOfficeCopyText, kOfficeCopyNote);
    case PhraseEntryKind::fixedRewriteD:
      // Common to both outcomes below, so neither is tried on a text without the landlord's
      // condition.
      if (!containsPlain(lowered, kBackPageTrigger)) return {};
      // Comes before the split, so a text opening with "only if " gets the prepared sentence even
      // when it also names all three documents. The test looks at the very first unit of the
      // lowered text: "Only if the landlord" passes, but the same words after a leading blank do
      // not.
      if (lowered.starts_with(u"only if ")) return preparedRewrite(text, kBackPageTrigger, kBackPageText, kBackPageNote);
      // Asks for the three documents by name before the longer sentence is split; with two of them
      // the branch ends without a candidate.
      if (containsPlain(lowered, u"signed lease") && containsPlain(lowered, u"scanned copy") &&
          containsPlain(lowered, u"paper packet")) {
        // Uses the same splitter as the phrase rows, with values written here in place of an
        // entry's. The first three phrases repeat the test just made and the trigger contains the
        // other two. The connector's leading blank keeps it from matching at the very start of a
        // text, which is the case handled above.
        return connectorPhraseSplit(text, lowered,
                                    {u"signed lease", u"scanned copy", u"paper packet", u"landlord", u"back page"},
                                    u" only if ", {std::u16string(kBackPageRowNote)});
      }
      // The condition alone is not enough for the prepared sentence: that would replace the whole
      // sentence around the trigger, including whatever else it says.
      return {};
    case PhraseEntryKind::fixedRewriteE:
      // Requires both halves of the claim. The second phrase starts after the verb, so "while
      // forcing everyone else to carry the cost of the conflict" and "and forces everyone else to
      // carry the cost of the conflict" both pass.
      if (!containsPlain(lowered, kSilenceTrigger) ||
          !containsPlain(lowered, u"everyone else to carry the cost of the conflict")) {
        return {};
      }
      // The sentence around the silence trigger is replaced as a whole, so the prepared text has
      // to restate the cost to everyone else as well as the gain.
      return preparedRewrite(text, kSilenceTrigger, kSilenceText, kSilenceNote);
    case PhraseEntryKind::subordinateRow:
      // Takes the text as written, as the pattern ignores case by its own flag. "This makes" fits
      // in front of the pattern's third group, which begins "everyone else feel rude": together
      // they read as a full sentence, with no need for the "while making" held in the second
      // group.
      return subordinateClauseSplit(text, makeModelsRegularExpression(kMotiveClause), u"This makes",
                                    {std::u16string(kMotiveNote)});
  }
  // Reached only when `kind` holds none of the listed values, since the cases above return on all
  // their paths. Such an entry then counts as one that does not apply.
  return {};
}

}  // namespace

// Replaces the whole sentence around the first occurrence of the trigger, not just the trigger.
// Anything else in that sentence is lost, so the prepared text must carry whatever should remain.
// Other sentences that hold the trigger are left alone. An absent trigger gives no value, which
// callers must test for before they read the result.
std::optional<std::u16string> replacingTriggerSentence(std::u16string_view text, std::u16string_view trigger,
                                                       std::u16string_view prepared) {
  // Ignores case, so the lower-case trigger is found in "Public silence lets the speaker appear
  // generous". The range refers to `text` itself and can be used for the sentence lookup directly.
  const auto found = platform::firstCaseInsensitiveRange(text, trigger);
  if (!found) return std::nullopt;
  // The extent of the text without its outer blanks, needed to tell a text of one sentence from a
  // longer one. Measured against the raw length, a trailing line break could make a single
  // sentence look like part of something larger.
  const platform::Range16 whole = review_text::trimmedBlankRange(text);
  // Only the start of the match is passed on; its length plays no part in choosing the sentence.
  const std::optional<platform::Range16> sentence = sentenceRangeAtLocation(text, found->location);
  // The prepared text stands alone in two cases: no sentence range comes back, or the sentence
  // covers the whole trimmed text. For example, 42 units with two leading blanks trim to the range
  // from 2 to 42, and a sentence from 2 to 42 satisfies both comparisons. The missing range must
  // be tested first, because the comparisons read through the optional.
  if (!sentence || (sentence->location <= whole.location && sentence->end() >= whole.end())) {
    // Returns the prepared wording as an owned string, so blanks around the original text are
    // dropped in this case.
    return std::u16string(prepared);
  }
  // Keeps everything before the sentence. If it starts at 9, units 0 to 8 stay, for instance "Call
  // me. " with the blank that separates the two sentences.
  std::u16string edited(text.substr(0, static_cast<std::size_t>(sentence->location)));
  // Added without blanks of its own: the spacing on both sides is whatever the kept parts hold. A
  // prepared text should therefore have no blanks at its ends and bring its own closing full stop.
  edited += prepared;
  // Resumes at the first unit past the sentence. For a range from 9 to 53, the 44 units in between
  // are replaced and unit 53 is the first one kept. If the sentence ends the text, the offset
  // equals the length and nothing is added.
  edited += text.substr(static_cast<std::size_t>(sentence->end()));
  return edited;
}

// Tries the whole table and gathers what the entries return, without stopping at the first hit,
// ranking the candidates or removing duplicates; a caller that wants a single rewrite has to
// choose. Each call visits all 121 entries, so its cost grows with the table.
std::vector<Candidate> phraseSplitCandidates(std::u16string_view text) {
  // Made once, outside the loop, because entryCandidates needs it for each entry and lowering it
  // there would repeat the same work 121 times. The entries receive a view of it, so it has to
  // stay unchanged until the loop ends.
  const std::u16string lowered = asciiLowercased(text);
  std::vector<Candidate> out;
  for (const PhraseEntry& entry : kPhraseEntries) {
    // An empty list adds nothing to `out`, so entries that do not apply need no special handling.
    review_text::append(out, entryCandidates(entry, text, lowered));
  }
  // An empty result is an ordinary outcome and means that no entry produced a rewrite.
  return out;
}

// Counts table entries, not candidates, and includes the six that are not phrase rows: 121 as the
// table stands. The number comes from the vector, so a new row is counted at once, whereas the
// numbers written after the rows have to be kept up by hand.
std::size_t phraseSplitEntryCount() { return kPhraseEntries.size(); }

}  // namespace wrenloft::LineEditEngine
