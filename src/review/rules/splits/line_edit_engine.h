#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/line_edit_report.h"
#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/splits/line_edit_producers.h"
#include "review/rules/text/rule_patterns.h"

// The engine behind Splits: at most four whole-text rewrites (drafts) of one review target for
// the action the writer picked, each having passed the change-profile acceptance and the sanity
// guards. Pure functions; the only state is the patterns compiled once.
namespace wrenloft::LineEditEngine {

// The drafts of one target. `sourceRange.location` is the base offset the Proofread passes get;
// the range, `source` and `scope` are copied into every draft. Untangling always runs in strict
// mode. Targets that are blank or over 12,000 units give none.
std::vector<LineEditDraft> drafts(std::u16string_view text, platform::Range16 sourceRange,
                                  ClunkerReportSource source, LineEditScope scope, LineEditAction action,
                                  WritingReviewMode mode, const std::vector<ClaritySignal>& claritySignals,
                                  const LineEditProducers& producers = makeLineEditProducers());

// The one-sentence guidance for a target without drafts.
std::u16string emptyResultGuidance(std::u16string_view text, LineEditAction action);

// The candidates of each action, before acceptance.
std::vector<Candidate> repairCandidates(std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                        const LineEditProducers& producers);
// Applies up to `limit` fixes, nearest the end first, skipping stale, overlapping or outside ones;
// none when nothing changed.
std::vector<Candidate> applyRepairSuggestions(const std::vector<WritingReviewSuggestion>& suggestions,
                                              std::u16string_view text, std::int64_t base, std::size_t limit);
std::vector<Candidate> cleanCandidates(std::u16string_view text, std::int64_t base, WritingReviewMode mode,
                                       const std::vector<ClaritySignal>& claritySignals,
                                       const LineEditProducers& producers);
std::vector<Candidate> untangleCandidates(std::u16string_view text, WritingReviewMode mode,
                                          const std::vector<ClaritySignal>& claritySignals);
// True for the one sample passage the lineEdit action leaves alone.
bool isLineEditBlocked(std::u16string_view text);
// The clause-move, boundary-split and fixed-rewrite candidates, producer by producer.
std::vector<Candidate> lineEditCandidates(std::u16string_view text);
// "which meant that" and "in order to" tightened, runs of blanks collapsed, trimmed.
std::u16string normalizedCandidateText(std::u16string_view text);

}  // namespace wrenloft::LineEditEngine
