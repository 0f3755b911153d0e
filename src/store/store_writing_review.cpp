// The store's side of the writing-review pane: which tool is shown, the keys that remember
// it, and the observers of the review settings. The reports come from the review coordination.

#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kRepeatsShown = u"Repeats shown.";
constexpr std::u16string_view kFlowShown = u"Flow shown.";
constexpr std::u16string_view kProofreadShown = u"Proofread shown.";
constexpr std::u16string_view kSplitsShown = u"Splits shown.";

// Only Repeats is offered: every tool the writer asks for resolves to it.
WritingReviewTool availableTool(WritingReviewTool) { return WritingReviewTool::repeats; }

}  // namespace

// Settles which tool is really shown, then brings the pane flags, the report and the status line
// in step with it. userInitiated decides how the tool is resolved and whether the stored review
// flag is written here; construct() passes false and writes that flag itself.
void WrenloftStore::showWritingReviewTool(WritingReviewTool tool, bool userInitiated) {
  if (isInterfaceHidden.peek() || isPlainEditorMode.peek()) return;
  isShowingWeb.set(false);
  rightPaneBeforeWeb.set(std::nullopt);

  WritingReviewTool resolved = tool;
  if (userInitiated) {
    // A tool the writer asks for goes through availableTool(), so asking for fix opens Repeats.
    // Without userInitiated, just lineEdit is replaced, and that while its testing is off; fix or
    // punctuation would open as given.
    resolved = availableTool(tool);
  } else if (tool == WritingReviewTool::lineEdit && !isSplitsToolTestingEnabled.peek()) {
    resolved = WritingReviewTool::repeats;
  }
  lastWritingReviewTool.set(resolved);

  // A pane kept for the moment the preview closes is out of date once another tool takes the
  // preview's place; left behind, it could be reopened by a later togglePreview().
  if (isShowingPreview.peek() && restorableRightSidePane.peek()) restorableRightSidePane.set(std::nullopt);
  isShowingPreview.set(false);

  // All four flags come from the one resolved value, so two review panes cannot stay open
  // together.
  isShowingRepeatedLanguage.set(resolved == WritingReviewTool::repeats);
  isShowingSentenceStructure.set(resolved == WritingReviewTool::punctuation);
  isShowingClunkerFixer.set(resolved == WritingReviewTool::fix);
  isShowingLineEditor.set(resolved == WritingReviewTool::lineEdit);
  if (userInitiated) writeFlag(store_keys::kIsShowingWritingReview, true);

  std::u16string_view status;
  switch (resolved) {
    case WritingReviewTool::repeats:
      review().refreshRepeatedLanguageReport(*this);
      // Repeats and Flow drop the counts and the path prompt on opening; the other two cases leave
      // them as they are.
      writingToolActionableCounts.set({});
      writingReviewPathPrompt.set(std::nullopt);
      status = kRepeatsShown;
      break;
    case WritingReviewTool::punctuation:
      review().refreshSentenceStructureReport(*this);
      writingToolActionableCounts.set({});
      writingReviewPathPrompt.set(std::nullopt);
      status = kFlowShown;
      break;
    case WritingReviewTool::fix:
      review().refreshClunkerReport(*this, false);
      status = kProofreadShown;
      break;
    case WritingReviewTool::lineEdit:
      // When the action is already lineEdit, the report is requested directly. Otherwise this
      // branch changes the action and makes no refresh call of its own.
      if (selectedLineEditAction.peek() == LineEditAction::lineEdit) {
        review().refreshLineEditReport(*this);
      } else {
        selectedLineEditAction.set(LineEditAction::lineEdit);
      }
      status = kSplitsShown;
      break;
  }
  statusMessage.set(std::u16string(status));
}

// persist decides whether the stored flag follows the panes: togglePreview() passes true,
// toggleWebCompanion() passes false. lastWritingReviewTool keeps its value either way.
void WrenloftStore::closeWritingReviewPanes(bool persist) {
  isShowingRepeatedLanguage.set(false);
  isShowingSentenceStructure.set(false);
  isShowingClunkerFixer.set(false);
  isShowingLineEditor.set(false);
  if (persist) writeFlag(store_keys::kIsShowingWritingReview, false);
}

void WrenloftStore::refreshOpenWritingReviewTools() {
  if (isShowingRepeatedLanguage.peek()) review().refreshRepeatedLanguageReport(*this);
  if (isShowingSentenceStructure.peek()) review().refreshSentenceStructureReport(*this);
  if (isShowingClunkerFixer.peek()) review().refreshClunkerReport(*this, true);
  if (isShowingLineEditor.peek()) review().refreshLineEditReport(*this);
}

// The coordination gets this store as an argument; without one in the environment, review()
// supplies a service that does nothing.
void WrenloftStore::closeWritingReview() { review().closeWritingReview(*this); }
void WrenloftStore::closeRepeats() { review().closeRepeats(*this); }
void WrenloftStore::closeFlow() { review().closeFlow(*this); }
void WrenloftStore::closeProofread() { review().closeProofread(*this); }

void WrenloftStore::applyWritingReviewSuggestion(const WritingReviewSuggestion& suggestion,
                                                 const WritingReviewSuggestionOption& option) {
  review().applyWritingReviewSuggestion(*this, suggestion, option);
}

void WrenloftStore::finishWritingReviewEdit(const std::u16string& message, std::optional<Range> selectedRange,
                                            std::optional<std::u16string> updatedText) {
  review().finishWritingReviewEdit(*this, message, selectedRange, std::move(updatedText));
}

void WrenloftStore::finishClunkerReplacement(const std::u16string& message, std::optional<Range> selectedRange,
                                             std::optional<std::u16string> updatedText) {
  review().finishClunkerReplacement(*this, message, selectedRange, std::move(updatedText));
}

void WrenloftStore::captureWritingToolsFeedback(WritingToolsFeedbackKind kind, std::int64_t location,
                                                std::int64_t length, const std::u16string& selectedText) {
  review().captureWritingToolsFeedback(*this, kind, location, length, selectedText);
}

void WrenloftStore::revealWritingToolsFeedbackLog() { review().revealWritingToolsFeedbackLog(*this); }

void WrenloftStore::dropWritingReviewHoverHighlight() { writingReviewHoverHighlight.set(std::nullopt); }

void WrenloftStore::clearWritingReviewHoverHighlight(std::optional<WritingReviewHoverHighlight> matching) {
  // A late request to clear one highlight must not remove a newer one: if A was left and B is now
  // shown, a call matching A returns here. Without an argument the highlight is cleared whatever
  // it is.
  if (matching && writingReviewHoverHighlight.peek() != matching) return;
  writingReviewHoverHighlight.set(std::nullopt);
}

void WrenloftStore::lastWritingReviewToolDidChange() {
  defaults().setString(store_keys::kWritingReviewTool, std::string(toRaw(lastWritingReviewTool.peek())));
}

void WrenloftStore::writingReviewModeDidChange() {
  defaults().setString(store_keys::kWritingReviewMode, std::string(toRaw(writingReviewMode.peek())));
  refreshOpenWritingReviewTools();
}

void WrenloftStore::showsNamesInRepeatedLanguageDidChange() { review().refreshRepeatedLanguageReport(*this); }

void WrenloftStore::lineEditTargetDidChange(bool changed) {
  if (!changed) return;
  // Goes back to the first variant before the new report is requested, so an index chosen for the
  // previous target is not carried over.
  lineEditVariantIndex.set(0);
  review().refreshLineEditReport(*this);
}

void WrenloftStore::splitsToolTestingDidChange() {
  if (lastWritingReviewTool.peek() != WritingReviewTool::repeats) lastWritingReviewTool.set(WritingReviewTool::repeats);
  // Runs the same way whether testing was switched on or off: an open pane other than Repeats is
  // replaced by it.
  if (isShowingLineEditor.peek() || isShowingClunkerFixer.peek() || isShowingSentenceStructure.peek()) {
    showWritingReviewTool(WritingReviewTool::repeats, true);
  }
  // Needed besides the switch above, which is skipped when no such pane is open and so may leave
  // old counts behind.
  writingToolActionableCounts.mutate([](auto& counts) { counts.erase(WritingReviewTool::lineEdit); });
  writingToolActionableCounts.mutate([](auto& counts) { counts.erase(WritingReviewTool::fix); });
  writingReviewPathPrompt.set(std::nullopt);
}

}  // namespace wrenloft
