/*
 * Recognises two kinds of lower-cased text: lines about wording, files or the interface, and
 * lead-ins to the words of a sign or label. Each test first looks for cheap literal fragments and
 * runs its regular expression only when one occurs. The fragments may let too much through,
 * because the expression still decides, but they must never miss a text the expression would
 * match. A change to a pattern therefore needs a matching change to its fragment list.
 */
#include "review/rules/notes/name_drift_patterns.h"

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/literal_alternatives.h"

namespace wrenloft {
namespace {

// The first alternative allows up to 80 units between noun and verb, with no sentence mark, line
// feed or double quote among them, and may match anywhere. The second must end the text, so "a
// folder labeled" matches through its last word.
const platform::BuiltinRegex kSignLeadInPattern{
    uR"(\b(?:folder|file|binder|receipt|sign|label|note|screen|terminal|display|warning|sticker|button|text|box|plaque)\b[^.?!\n"“”]{0,80}\b(?:read|said|printed|displayed|was\s+(?:labeled|labelled|titled|called|named|marked|tagged))\b|\b(?:labeled|labelled|titled|called|named|marked|tagged|filed\s+under|written\s+as)\s*$)"};
// The lookahead keeps "replacement order" and "replacement label" from matching as "replacement",
// and the word boundary keeps "replace" from matching inside them.
const platform::BuiltinRegex kNameDriftMetaTextPattern{
    uR"(\b(?:typo|misspelled|proofreader|proofread|simplif(?:y|ied|ies)|replacement(?!\s+(?:order|label))|replace|replacing|fix|cleanup pass|product names?|product team|product labels?|product variants?|catalog(?: section)?|interface labels?|casual nouns?|character names?|included in the list|overwhelm the report|exactly as written|treated as|written by|listed across|names treated|names appeared|two names|help page|help footer|help section|sidebar section|writing menu|character index|scratchpad|notes window|graph view|settings? window|settings screen|interface feature|interface label|belonged to|belong in|version history|versions?|snapshots?|restored drafts?|export path|file ?names?|filename|modal verb|months?|two doctors?)\b|\.md\b|~/)"};

// Every alternative of the meta-text pattern holds one of these.
const LiteralAlternatives kMetaTextWords{
    u"typo",        u"misspelled",  u"proofread",    u"simplif",     u"replac",
    u"fix",         u"cleanup pass", u"product",     u"catalog",     u"interface",
    u"casual noun", u"character",   u"included in the list", u"overwhelm the report",
    u"exactly as written", u"treated as", u"written by", u"listed across", u"names",
    u"help ",       u"sidebar section", u"writing menu", u"scratchpad", u"notes window",
    u"graph view",  u"setting",     u"belong",       u"version",     u"snapshot",
    u"restored draft", u"export path", u"file",       u"modal verb",  u"month",
    u"two doctor",  u".md",         u"~/"};

// The first alternative of the lead-in pattern needs one of the nouns and one of the verbs; the
// second one of the closing words.
const LiteralAlternatives kSignNouns{u"folder", u"file",    u"binder",  u"receipt", u"sign",   u"label",
                                     u"note",   u"screen",  u"terminal", u"display", u"warning", u"sticker",
                                     u"button", u"text",    u"box",     u"plaque"};
// "was" stands for the whole group "was labeled", "was titled" and so on, since each of those
// forms contains it.
const LiteralAlternatives kSignVerbs{u"read", u"said", u"printed", u"displayed", u"was"};
const LiteralAlternatives kSignClosingWords{u"labeled", u"labelled", u"titled", u"called", u"named",
                                            u"marked",  u"tagged",   u"filed",  u"written"};

}  // namespace

const platform::Regex& nameDriftMetaTextPattern() { return *kNameDriftMetaTextPattern; }
const platform::Regex& signLeadInPattern() { return *kSignLeadInPattern; }

bool isNameDriftMetaText(std::u16string_view lowered) {
  return kMetaTextWords.occursIn(lowered) && kNameDriftMetaTextPattern->hasMatch(lowered);
}

// "design bread" gets past the fragments, as it holds "sign" and "read", but the word boundaries
// of the pattern then reject it.
bool isSignLeadIn(std::u16string_view lowered) {
  const bool mayMatch = (kSignNouns.occursIn(lowered) && kSignVerbs.occursIn(lowered)) ||
                        kSignClosingWords.occursIn(lowered);
  return mayMatch && kSignLeadInPattern->hasMatch(lowered);
}

}  // namespace wrenloft
