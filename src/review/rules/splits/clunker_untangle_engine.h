#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/text/clunker_untangle_boundary.h"

// Untangling one long, tangled sentence: up to three splits into shorter sentences that keep
// its content words in order ("Light split", "Clear split", "Breathier split").
namespace wrenloft::ClunkerUntangleEngine {

// How far a split goes: light uses one light-safe boundary, clear up to two boundaries,
// breathier up to three.
enum class Variant { light, clear, breathier };

// The name a variant gives suggestion ids ("light", "clear", "breathier").
std::u16string_view variantName(Variant variant);

// The untangle suggestions of a target, in variant order; empty when the target is not a single,
// eligible sentence or no split passes the checks.
std::vector<ClunkerSuggestion> suggestions(std::u16string_view text, WritingReviewMode mode,
                                           const std::vector<ClaritySignal>& claritySignals);

// The text split at every ".", "!" and "?" (marks dropped), pieces trimmed, empty ones dropped.
std::vector<std::u16string> sentencePieces(std::u16string_view text);
// The matches of "[A-Za-z0-9][A-Za-z0-9'’]*", lower-cased, in order.
std::vector<std::u16string> wordTokens(std::u16string_view text);

// True when the range sits right after "like", starts " like ", or lies within 35 units of one of
// the protected similes.
bool touchesSimile(platform::Range16 range, std::u16string_view text);
// The valid split points of a text, in rule order and, within a rule, in text order.
std::vector<Boundary> boundaries(std::u16string_view text);
// The same; with `searchesNearTheirWords` false every rule's pattern is searched through the whole
// text instead of only where the words it needs occur, and every boundary is tested against the
// similes even when the text holds no " like" (the reference the shortcuts are checked against).
std::vector<Boundary> boundaries(std::u16string_view text, bool searchesNearTheirWords);
// Whether `first` followed by `second` may stand as a sentence of a split: blank, or at least four
// tokens of "[A-Za-z0-9][A-Za-z0-9'’]*" of which the first does not open a clause ("because",
// "while", "and", "but", "that", "which", "who").
bool isAcceptablePiece(std::u16string_view first, std::u16string_view second);
// White-space runs as one blank, blanks before "." and "," removed, trimmed.
std::u16string tidiedSplit(std::u16string_view text);
// The text split at its best boundaries, up to the variant's number of splits, then tidied; none
// when there is no boundary or the result equals the text.
std::optional<std::u16string> splitText(Variant variant, std::u16string_view text);
// splitText of every variant, in variant order, sharing the steps the variants have in common.
std::array<std::optional<std::u16string>, 3> splitTexts(std::u16string_view text);

// Whether the target talks about names and labels rather than telling a scene.
bool isLabelTalk(std::u16string_view text);
// Whether the target is long and tangled enough for the mode and its signals.
bool isEligible(std::u16string_view text, WritingReviewMode mode, const std::vector<ClaritySignal>& signals);
// Whether a split of the target may be offered.
bool accepts(std::u16string_view target, std::u16string_view split);

// The checks behind `accepts`.
bool hasBalancedQuotes(std::u16string_view text);
bool hasBadSentenceStart(std::u16string_view split);
bool isPastTenseForm(std::u16string_view word);
bool leavesVerblessCarryFragment(std::u16string_view target, std::u16string_view split);
bool isVerblessListFragment(std::u16string_view piece);
bool hasVerbAfterFirstWord(const std::vector<std::u16string>& tokens);
// Tokens of at least four characters that are not untangle stop words, in order.
std::vector<std::u16string> contentWords(std::u16string_view text);
bool keepsContentWords(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after);
bool keepsContentOrder(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after);
bool introducesNewWord(const std::vector<std::u16string>& before, const std::vector<std::u16string>& after);

}  // namespace wrenloft::ClunkerUntangleEngine
