#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/raw_value.h"

// The vocabulary shared by the four writing-review tools. Raw values are the case names.
namespace wrenloft {

// The tools shown as Repeats, Flow, Proofread and Splits.
enum class WritingReviewTool { repeats, punctuation, fix, lineEdit };
inline constexpr RawValueTable<WritingReviewTool, 4> kWritingReviewToolRaw{
    {"repeats", "punctuation", "fix", "lineEdit"}};
constexpr std::string_view toRaw(WritingReviewTool v) { return kWritingReviewToolRaw.toRaw(v); }
constexpr std::optional<WritingReviewTool> writingReviewToolFromRaw(std::string_view raw) {
  return kWritingReviewToolRaw.fromRaw(raw);
}
inline constexpr auto kAllWritingReviewTools = kWritingReviewToolRaw.allCases();

// The review style the engines honour.
enum class WritingReviewMode { strict, naturalistic, voicePreservation };
inline constexpr RawValueTable<WritingReviewMode, 3> kWritingReviewModeRaw{
    {"strict", "naturalistic", "voicePreservation"}};
constexpr std::string_view toRaw(WritingReviewMode v) { return kWritingReviewModeRaw.toRaw(v); }
constexpr std::optional<WritingReviewMode> writingReviewModeFromRaw(std::string_view raw) {
  return kWritingReviewModeRaw.fromRaw(raw);
}
inline constexpr auto kAllWritingReviewModes = kWritingReviewModeRaw.allCases();

// Weight of a suggestion or note.
enum class ReviewImportance { important, worthALook, minor };
inline constexpr RawValueTable<ReviewImportance, 3> kReviewImportanceRaw{{"important", "worthALook", "minor"}};
constexpr std::string_view toRaw(ReviewImportance v) { return kReviewImportanceRaw.toRaw(v); }
constexpr std::optional<ReviewImportance> reviewImportanceFromRaw(std::string_view raw) {
  return kReviewImportanceRaw.fromRaw(raw);
}

// Confidence of a fix option or of a Flow note.
enum class SentenceStructureConfidence { high, medium, low };
inline constexpr RawValueTable<SentenceStructureConfidence, 3> kSentenceStructureConfidenceRaw{
    {"high", "medium", "low"}};
constexpr std::string_view toRaw(SentenceStructureConfidence v) { return kSentenceStructureConfidenceRaw.toRaw(v); }
constexpr std::optional<SentenceStructureConfidence> sentenceStructureConfidenceFromRaw(std::string_view raw) {
  return kSentenceStructureConfidenceRaw.fromRaw(raw);
}

// Kind of a feedback entry about the tools.
enum class WritingToolsFeedbackKind { missedIssue, falseAlarm, badFix };
inline constexpr RawValueTable<WritingToolsFeedbackKind, 3> kWritingToolsFeedbackKindRaw{
    {"missedIssue", "falseAlarm", "badFix"}};
constexpr std::string_view toRaw(WritingToolsFeedbackKind v) { return kWritingToolsFeedbackKindRaw.toRaw(v); }
constexpr std::optional<WritingToolsFeedbackKind> writingToolsFeedbackKindFromRaw(std::string_view raw) {
  return kWritingToolsFeedbackKindRaw.fromRaw(raw);
}

// Whether a Proofread card comes from a punctuation rule or from word cleanup.
enum class WritingReviewSuggestionCategory { punctuation, wordCleanup };
inline constexpr RawValueTable<WritingReviewSuggestionCategory, 2> kWritingReviewSuggestionCategoryRaw{
    {"punctuation", "wordCleanup"}};
constexpr std::string_view toRaw(WritingReviewSuggestionCategory v) {
  return kWritingReviewSuggestionCategoryRaw.toRaw(v);
}
constexpr std::optional<WritingReviewSuggestionCategory> writingReviewSuggestionCategoryFromRaw(std::string_view raw) {
  return kWritingReviewSuggestionCategoryRaw.fromRaw(raw);
}

// The kinds of passage a clarity signal flags.
enum class ClaritySignalKind {
  physicalBlocking,
  actionChain,
  objectOverload,
  subjectDrift,
  timelineLoad,
  realityAnchorShift,
  escalationStack,
  scenePileup,
  countLogic,
  identityLoad,
  inventoryCompression,
  dialogueObjectMismatch,
  perspectiveLoop,
  pronounBlur,
  attachmentDrift,
  pressureCompression,
  directionDrift,
  modifierStack,
  fillerStack,
  repeatedConcept,
  tenseShift,
  chapterEcho,
};
inline constexpr RawValueTable<ClaritySignalKind, 22> kClaritySignalKindRaw{{
    "physicalBlocking", "actionChain",   "objectOverload",      "subjectDrift",   "timelineLoad",
    "realityAnchorShift", "escalationStack", "scenePileup",     "countLogic",     "identityLoad",
    "inventoryCompression", "dialogueObjectMismatch", "perspectiveLoop", "pronounBlur",
    "attachmentDrift", "pressureCompression", "directionDrift", "modifierStack", "fillerStack",
    "repeatedConcept", "tenseShift", "chapterEcho",
}};
constexpr std::string_view toRaw(ClaritySignalKind v) { return kClaritySignalKindRaw.toRaw(v); }
constexpr std::optional<ClaritySignalKind> claritySignalKindFromRaw(std::string_view raw) {
  return kClaritySignalKindRaw.fromRaw(raw);
}
inline constexpr auto kAllClaritySignalKinds = kClaritySignalKindRaw.allCases();
// The display title of each kind ("Hard to Picture", "Many Actions", ...).
std::u16string_view title(ClaritySignalKind kind);

enum class ClaritySignalSeverity { strong, worthALook, rhythm };
inline constexpr RawValueTable<ClaritySignalSeverity, 3> kClaritySignalSeverityRaw{{"strong", "worthALook", "rhythm"}};
constexpr std::string_view toRaw(ClaritySignalSeverity v) { return kClaritySignalSeverityRaw.toRaw(v); }
constexpr std::optional<ClaritySignalSeverity> claritySignalSeverityFromRaw(std::string_view raw) {
  return kClaritySignalSeverityRaw.fromRaw(raw);
}

// What a Proofread or Splits report covers. No raw values.
enum class ClunkerReportSource { none, selection, currentSentence, currentParagraph };

// The kind of Splits draft.
enum class LineEditAction { repair, clean, untangle, lineEdit };
inline constexpr RawValueTable<LineEditAction, 4> kLineEditActionRaw{{"repair", "clean", "untangle", "lineEdit"}};
constexpr std::string_view toRaw(LineEditAction v) { return kLineEditActionRaw.toRaw(v); }
constexpr std::optional<LineEditAction> lineEditActionFromRaw(std::string_view raw) {
  return kLineEditActionRaw.fromRaw(raw);
}
inline constexpr auto kAllLineEditActions = kLineEditActionRaw.allCases();

// What a Splits draft covers.
enum class LineEditScope { sentence, paragraph, selection };
inline constexpr RawValueTable<LineEditScope, 3> kLineEditScopeRaw{{"sentence", "paragraph", "selection"}};
constexpr std::string_view toRaw(LineEditScope v) { return kLineEditScopeRaw.toRaw(v); }
constexpr std::optional<LineEditScope> lineEditScopeFromRaw(std::string_view raw) {
  return kLineEditScopeRaw.fromRaw(raw);
}

// Styling family and button action of a card pointing to another tool. No raw values.
enum class WritingReviewPathTone { proofread, lineEdit, scope };
enum class WritingReviewPathAction { openProofread, openLineEdit, useParagraph };

}  // namespace wrenloft
