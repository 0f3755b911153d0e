/*
 * Builds the value through which the editor reads and writes a store. It mixes three kinds of
 * members: bindings and closures that reach into the store each time they are called, plain
 * settings copied once while the value is built, and callbacks that carry the editor's news back.
 * Edited text arrives by several routes, most of them ending in handleEditorTextChange. The copied
 * settings are as old as the value itself, so a changed setting shows only in a newly built one.
 */
#include "editor/store_editor_value.h"

#include "platform/text/editable_text.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

WrenloftTextEditor makeStoreEditorValue(WrenloftStore& store) {
  using Range = platform::Range16;
  // The closures copy this pointer and use it long after this function has returned, so it must
  // stay valid for as long as any copy of the value can be called.
  WrenloftStore* s = &store;
  WrenloftTextEditor v;

  // Reading the document registers the read, so a new body from outside wakes the editor.
  v.text = {[s] {
              (void)s->document.get();
              return platform::editableTextCopy(s->currentEditorBody());
            },
            // Below the large mark the store commits the text without an undo step of its own
            // (the text view's typing undo is the only one); from it on it stages the text.
            [s](std::u16string text) { s->handleEditorTextChange(std::move(text)); }};
  // Hands over text that is already shared, through the same store method as the setter above.
  v.publishSharedText = [s](platform::SharedText text) { s->handleEditorTextChange(std::move(text)); };
  v.shareText = [s]() -> std::optional<platform::SharedText> {
    (void)s->document.get();
    return s->currentEditorText();
  };
  // The return type is spelled out to keep this a reference; a deduced one would copy the whole
  // body on each call. The document is read first for the same reason as in the getter above.
  v.borrowText = [s]() -> const std::u16string& {
    (void)s->document.get();
    return s->currentEditorBody();
  };
  v.selection = {[s] { return s->editorSelection.get(); }, [s](Range r) { s->editorSelection.set(r); }};
  // The setter takes an optional, so the editor can also clear the request by writing an empty
  // one.
  v.pendingSelection = {[s] { return s->pendingEditorSelection.get(); },
                        [s](std::optional<Range> r) { s->pendingEditorSelection.set(r); }};
  v.pendingSelectionShouldScroll = {[s] { return s->pendingEditorSelectionShouldScroll.get(); },
                                    [s](bool on) { s->pendingEditorSelectionShouldScroll.set(on); }};
  // This binding and the pending ones after it have an empty setter: the editor can read the
  // request and its ID but can't write either back through here. Both are fetched at the time of
  // the call, not when the value is built.
  v.pendingMarkdownCommand = {[s] { return s->pendingMarkdownCommand.get(); }, {}};
  v.pendingMarkdownCommandID = {[s] { return s->pendingMarkdownCommandID.get(); }, {}};
  v.pendingCopyChunkCommandID = {[s] { return s->pendingCopyChunkCommandID.get(); }, {}};
  v.pendingEditorTextCommand = {[s] { return s->pendingEditorTextCommand.get(); }, {}};
  v.pendingEditorTextCommandID = {[s] { return s->pendingEditorTextCommandID.get(); }, {}};
  v.pendingClunkerReplacement = {[s] { return s->pendingClunkerReplacement.get(); }, {}};
  v.pendingClunkerReplacementID = {[s] { return s->pendingClunkerReplacementID.get(); }, {}};
  v.pendingWritingReviewEdit = {[s] { return s->pendingWritingReviewEdit.get(); }, {}};
  v.pendingWritingReviewEditID = {[s] { return s->pendingWritingReviewEditID.get(); }, {}};
  // Unlike the pending requests above, this one can be written by the editor, and cleared with an
  // empty optional.
  v.writingReviewHoverHighlight = {[s] { return s->writingReviewHoverHighlight.get(); },
                                   [s](std::optional<WritingReviewHoverHighlight> h) { s->writingReviewHoverHighlight.set(h); }};

  // From here on the values are copied now, so later changes in the store don't reach this value.
  v.editorTextRevision = store.editorTextRevision.get();
  v.scrollFraction = store.editorScrollFraction.get();
  v.launchRestoreSource = store.launchRestoreSource.get();
  v.launchRestoreSelection = store.launchRestoreSelection.get();
  v.launchRestoreScrollFraction = store.launchRestoreScrollFraction.get();
  v.hasRootViewAppeared = store.hasRootViewAppeared.get();
  v.editorVerticalPadding = store.editorVerticalPadding.get();
  v.editorLineHeight = store.editorLineHeight.get();
  v.searchRanges = store.searchMatchRanges.get();
  // The index is checked against the ranges just copied, so they must be set first. With three
  // ranges, index 2 picks the last, while -1 or 3 leaves activeSearchRange as it was constructed.
  // Casting the size to a signed type keeps the comparison signed.
  const std::int64_t active = store.activeSearchMatchIndex.get();
  if (active >= 0 && active < static_cast<std::int64_t>(v.searchRanges.size())) {
    v.activeSearchRange = v.searchRanges[static_cast<size_t>(active)];
  }
  v.isAmbientFocusEnabled = store.isAmbientFocusEnabled.get();
  v.isPlainEditorMode = store.isPlainEditorMode.get();
  v.isShowingPreview = store.isShowingPreview.get();
  // Fixed here rather than read from the store.
  v.isDebugDisableFullStylePassWhileTyping = false;
  v.fontSize = store.editorFontSize.get();
  v.fontChoice = store.editorFontChoice.get();
  v.isSpellCheckingEnabled = store.isSpellCheckingEnabled.get();
  v.isGrammarCheckingEnabled = store.isGrammarCheckingEnabled.get();
  v.isAutomaticSpellingCorrectionEnabled = store.isAutomaticSpellingCorrectionEnabled.get();
  v.isSmartInsertDeleteEnabled = store.isSmartInsertDeleteEnabled.get();
  v.isAutomaticQuoteSubstitutionEnabled = store.isAutomaticQuoteSubstitutionEnabled.get();
  v.isAutomaticDashSubstitutionEnabled = store.isAutomaticDashSubstitutionEnabled.get();
  v.isAutomaticLinkDetectionEnabled = store.isAutomaticLinkDetectionEnabled.get();
  v.isAutomaticDataDetectionEnabled = store.isAutomaticDataDetectionEnabled.get();
  v.isAutomaticTextReplacementEnabled = store.isAutomaticTextReplacementEnabled.get();
  v.isShowingWhitespace = store.isShowingWhitespace.get();
  // Only whether a path is set is passed on, not the path itself.
  v.hasEditorBackgroundImage = store.editorBackgroundImagePath.get().has_value();

  v.stageEditorBodyDraft = [s](platform::SharedText text) { s->handleEditorTextChange(std::move(text)); };
  // Goes through its own store method, not the plain set of the selection binding, so the store
  // can tell the two apart.
  v.publishEditorSelectionFromTextChange = [s](Range r) { s->setSelectionFromTextChange(r); };
  // Text and selection travel in one call, so the store gets a matching pair.
  v.refreshWritingReviewAfterImmediateEditorMutation = [s](std::u16string text, Range r) {
    s->editorTextAndSelectionDidChange(std::move(text), r);
  };
  v.reportCopyChunkStatus = [s](std::u16string message) { s->statusMessage.set(std::move(message)); };
  v.markWindowReadyForDisplay = [s] { s->markWindowReadyForDisplay(); };
  // Here the editor gives the store a function to call, the reverse of the callbacks above.
  v.registerPendingTextHandOver = [s](std::function<void()> handOver) { s->setEditorTextHandOver(std::move(handOver)); };
  return v;
}

}  // namespace wrenloft
