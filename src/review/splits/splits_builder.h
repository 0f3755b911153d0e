#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/line_edit_report.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"

// The Splits report: drafts that repair, clean or untangle the sentence, paragraph or selection
// at hand, or for the line-edit action the clarity signals that say where it is hard to follow;
// a guidance message where Splits has nothing to offer. A pure function of the text, the
// selection, the Splits settings and the context. Positions are UTF-16 units of the text.
namespace wrenloft {

inline constexpr std::u16string_view kSplitsNoTargetLineEditMessage =
    u"Put the cursor in a sentence, or select text to review for splits.";
inline constexpr std::u16string_view kSplitsNoTargetMessage = u"Put the cursor in a sentence, or select text to review.";
inline constexpr std::u16string_view kSplitsProtectedMessage = u"Splits skips Markdown code. Select prose outside code.";
inline constexpr std::u16string_view kSplitsWholeDocumentMessage =
    u"Whole-document Splits is blocked. Use Proofread for broad mechanical cleanup.";
inline constexpr std::u16string_view kSplitsNearbyBeatMessage = u"Use Paragraph to check the nearby beat.";
inline constexpr std::u16string_view kSplitsQuietLineEditMessage = u"Splits stayed quiet for this target.";

LineEditReport buildLineEditReport(const ReviewContext& context, std::u16string_view text, platform::Range16 selection,
                                   LineEditAction action, bool usesParagraphTarget, std::int64_t variantIndex);

// The signals of the line-edit action for a target: at most two, strong first, no rhythm.
std::vector<ClaritySignal> lineEditClaritySignals(const ReviewContext& context, std::u16string_view targetText,
                                                  platform::Range16 targetRange, ClunkerReportSource source,
                                                  LineEditScope scope, std::u16string_view text);

// The message shown when Splits has no drafts for the target.
std::u16string splitsQuietGuidance(const ReviewContext& context, std::u16string_view targetText,
                                   platform::Range16 targetRange, ClunkerReportSource source, LineEditAction action,
                                   std::u16string_view text);

// Adds "Reduced repeated “word” pressure." to each draft that uses a chapter-echo word fewer times
// than its original, once.
std::vector<LineEditDraft> reduceChapterEchoPressure(std::vector<LineEditDraft> drafts,
                                                     const std::vector<ChapterReuseEcho>& echoes);

// The clarity kind a draft's change note speaks of.
ClaritySignalKind changeNoteSignalKind(std::u16string_view note);

// A short quoted refusal or command with a speech tag, followed by a sentence whose beat is
// already under way.
bool isShortQuotedLineBeforeBeat(std::u16string_view text, platform::Range16 range);

}  // namespace wrenloft
