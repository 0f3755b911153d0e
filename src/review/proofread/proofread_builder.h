#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"
#include "review/shared/review_context.h"
#include "review/shared/review_targets.h"

// The Proofread report: the target at the cursor or selection, refused with a one-line guidance
// where Proofread cannot help, otherwise every pass run in a fixed order under fixed gates, and
// the cards screened, merged and ordered. A pure function of the text, the selection and the
// context. Positions are UTF-16 units of the body.
namespace wrenloft {

inline constexpr std::u16string_view kProofreadNoTargetGuidance =
    u"Put the cursor in a sentence, or select a sentence or paragraph.";
inline constexpr std::u16string_view kProofreadTooLongGuidance = u"Select one sentence or paragraph to check.";
inline constexpr std::u16string_view kProofreadBroadGuidance =
    u"Broad selections show exact fixes only. Select one sentence or paragraph for optional review cards.";
inline constexpr std::u16string_view kNameConsistencyTitle = u"Name consistency";
// The editor's callers ask for name consistency only in bodies of at least this many words.
inline constexpr std::int64_t kMinimumNameConsistencyWords = 3'000;

ClunkerReport buildClunkerReport(const ReviewContext& context, std::u16string_view body, std::int64_t selectionLocation,
                                 std::int64_t selectionLength, std::int64_t minimumNameConsistencyWords);

// The whole paragraphs around a range and their sign, capitals and code-like ranges, found once
// so that every card of one build is tested against them. The false-alarm screening reads the
// same paragraphs: each of its tests looks a few hundred units around a card at most, so the rest
// of a long document is never scanned.
struct ProofreadGuardRanges {
  ProofreadGuardRanges(std::u16string_view body, platform::Range16 around);
  bool touches(platform::Range16 range) const;
  // The context under which the window's text is read: the window stands for the editor text, so
  // its protected ranges fill (and are served from) `windowProtection`.
  ReviewContext windowContext(const ReviewContext& context) const;

  ParagraphWindow window;
  std::vector<platform::Range16> ranges;
  // The window's protected Markdown once worked out, for every list and note pass of one build.
  mutable ProtectedMarkdownCache windowProtection;
};

// rangeTouchesProtectedMarkdown(context, target, body) for the target the guards were built
// around. A long body is read in the paragraphs within 12,000 units of the target, which are the
// guards' window: its protected ranges are then worked out once for the whole build.
bool targetTouchesProtectedMarkdown(const ReviewContext& context, std::u16string_view body, platform::Range16 target,
                                    const ProofreadGuardRanges& guards);

// Screening, option filtering, merging and ordering of one list of cards. Equal cards (same
// location, length and first replacement) merge; the input order decides which one survives.
std::vector<WritingReviewSuggestion> consolidateProofreadSuggestions(const ReviewContext& context,
                                                                     std::vector<WritingReviewSuggestion> suggestions,
                                                                     std::u16string_view body,
                                                                     const ProofreadGuardRanges& guards);
// As above, with the guard ranges of the whole body.
std::vector<WritingReviewSuggestion> consolidateProofreadSuggestions(const ReviewContext& context,
                                                                     std::vector<WritingReviewSuggestion> suggestions,
                                                                     std::u16string_view body);

// At most one signal for a target of several sentences: the strongest scene-level signal of the
// block, else the first sentence-level signal of its sentences. The block may be absent.
std::vector<ClaritySignal> paragraphClaritySignal(const ReviewContext& context, const ProseBlock* block,
                                                  const std::vector<ProseSentence>& sentences);

// Trimmed, with every run of white space made one blank: how rewrites are compared.
std::u16string normalizedRewriteText(std::u16string_view text);

// The rewrites that change the source, are not one of the excluded texts (normalised) and are not
// repeats of an earlier rewrite.
std::vector<ClunkerSuggestion> filterRewriteSuggestions(const std::vector<ClunkerSuggestion>& suggestions,
                                                        std::u16string_view sourceText,
                                                        const std::unordered_set<std::u16string>& excludedTexts);

std::vector<ProofreadSelectionNote> chapterEchoProofreadNotes(const std::vector<ChapterReuseEcho>& echoes);
std::vector<ClaritySignal> chapterEchoClaritySignals(const std::vector<ChapterReuseEcho>& echoes);

// Whether a clarity signal may be shown in the Proofread or Splits report: a real range, some
// text to show, not a kind those reports leave out, and an object-load signal only with a cue.
bool passesClaritySignalDisplayFilter(const ClaritySignal& signal);

}  // namespace wrenloft
