// How the editor's text and selection reach the store, and what an edit changes at once.

#include <algorithm>
#include <cstring>

#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "store/automatic_title.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Carries the editor's text and selection into the store and starts the work that follows an edit.
// Texts shorter than kLargeTextThreshold go through commitEditorBody into the document; longer
// ones are held in liveEditorBody and stagedEditorBody, so the document's own body may lag and the
// current text has to be read through currentEditorBody(). Both paths then update the automatic
// title and schedule statistics, autosaves and sidecar work. Selections made by the store are also
// put in pendingEditorSelection, which stays set until a later call finds them carried out.
std::int64_t length(const std::u16string& text) { return static_cast<std::int64_t>(text.size()); }

// Text equality by bytes: the character-by-character comparison of std::u16string costs more
// than the rest of a keystroke in a long text.
bool sameText(std::u16string_view a, std::u16string_view b) {
  // The empty case skips memcmp, because an empty view may hold a null pointer, which memcmp must
  // not be given even for zero bytes. Equality is by code unit, so a composed and a decomposed "é"
  // differ.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// A query of nothing but spaces and line breaks counts as no query.
bool hasSearchQuery(const std::u16string& searchText) {
  return !platform::trimmedWhitespaceAndNewlines(searchText).empty();
}

}  // namespace

// Takes the text the editor showed until now. The live body is about to be replaced, so it
// is moved out: a keystroke in a long text copies nothing here.
platform::SharedText WrenloftStore::takePreviousEditorBody() {
  // The optional stays engaged after the move with whatever the move left in it, so a caller has
  // to assign liveEditorBody again, as commitEditorBody and handleEditorTextChange do.
  if (liveEditorBody) return std::move(*liveEditorBody);
  // The live body is the newest, then the staged one; the document's body comes last because it
  // can lag behind both.
  if (stagedEditorBody) return *stagedEditorBody;
  return document.peek().body;
}

void WrenloftStore::commitEditorBody(platform::SharedText text, bool registerUndo, bool raiseRevision) {
  // Both comparisons are needed. With "a" in the document and "ab" live, committing "ab" changes
  // nothing in the editor but still has to bring the document up to date.
  if (sameText(text, currentEditorBody()) && sameText(text, document.peek().body)) return;

  // Taken before liveEditorBody is overwritten: the undo step and the title check below both need
  // the old text.
  platform::SharedText previous = takePreviousEditorBody();
  stagedEditorBody.reset();
  liveEditorBody = text;
  clearProtectedMarkdownCache();

  if (registerUndo) {
    if (StoreUndoManager* manager = undoManager()) {
      WeakStoreReference weak = weakReference();
      // The step holds the store weakly, so an undo step left over after the store is gone does
      // nothing.
      manager->registerUndo(this, [weak, previous] {
        // Commits with registerUndo on, so undoing registers the opposite step in its turn.
        if (auto store = weak.lock()) store->commitEditorBody(previous, true, true);
      });
    }
    // Counted even without an undo manager. An attached one replaces this count with its own
    // grouping level when it reports an event.
    recordUndoDepth(latency_.undoDepthTracker + 1);
  }

  const bool searchNow = hasSearchQuery(searchText.peek()) && length(text) < kLargeTextThreshold;
  // Skipped when the document already holds this text, as when a large live text goes back to the
  // body the document kept, so its observers are not woken for nothing.
  if (!sameText(document.peek().body, text)) {
    document.mutate([&](WrenloftDocument& value) { value.body = text; });
  }
  // Compares against the text last shown, not the document's older body, since the current title
  // may have been derived from it.
  updateAutomaticTitle(previous, document.peek().body);
  setDocumentUpdatedAt(now());
  // Raised for undo and for replaceBodyText, whose text did not come from the editor; text the
  // editor reported itself leaves the revision alone.
  if (raiseRevision) editorTextRevision.set(editorTextRevision.peek() + 1);

  scheduleCommittedTextFollowUps(searchNow);
}

// Call this once the document holds the new text: the statistics are given document.peek().body as
// it stands here.
void WrenloftStore::scheduleCommittedTextFollowUps(bool refreshSearch) {
  if (refreshSearch) scheduleSearchRefresh(0);
  scheduleStatisticsRefresh(document.peek().body, false);
  scheduleWritingToolsRefresh(0, true);
  scheduleLocalAutosave(false);
  scheduleProjectAutosave(kProjectAutosaveDelay);
  scheduleHandoffSidecarWrite(kCommitSidecarWriteDelay);
  scheduleHandoffSidecarCheck(kSidecarCheckDelay);
}

void WrenloftStore::replaceEditorDocumentAsEdit(WrenloftDocument replacement) {
  // Includes a live or staged body the document does not hold yet; a plain copy of the document
  // would make undo bring back older text.
  WrenloftDocument previous = documentWithLiveBody();
  // Measured before the replacement is moved away on the next line.
  const bool searchNow = hasSearchQuery(searchText.peek()) && length(replacement.body) < kLargeTextThreshold;
  replaceEditorDocument(std::move(replacement));
  if (StoreUndoManager* manager = undoManager()) {
    // Registered while undoing, the same step becomes the redo.
    WeakStoreReference weak = weakReference();
    manager->registerUndo(this, [weak, previous = std::move(previous)] {
      if (auto store = weak.lock()) store->replaceEditorDocumentAsEdit(previous);
    });
  }
  recordUndoDepth(latency_.undoDepthTracker + 1);
  scheduleCommittedTextFollowUps(searchNow);
}

void WrenloftStore::replaceBodyText(Range range, std::u16string_view replacement, Range selection) {
  std::u16string text = currentEditorBody();
  // Clamped first, because std::u16string::replace throws when the start lies past the end of the
  // text.
  const Range target = platform::clampRange(range, length(text));
  text.replace(static_cast<std::size_t>(target.location), static_cast<std::size_t>(target.length), replacement);
  commitEditorBody(std::move(text), true, true);
  // The selection is meant for the text after the replacement, so it is clamped to the new length.
  // It is applied even when the commit found nothing to change.
  const Range selected = clampSelectionToText(selection, length(currentEditorBody()));
  editorSelection.set(selected);
  pendingEditorSelection.set(selected);
  pendingEditorSelectionShouldScroll.set(false);
}

void WrenloftStore::handleEditorTextChange(platform::SharedText text) {
  if (length(text) < kLargeTextThreshold) {
    autoStartWritingTimerOnEdit(text);
    // Neither an undo step nor a new revision is registered here, as the text comes from the
    // editor.
    commitEditorBody(std::move(text), false, false);
    return;
  }

  // A large text stays out of the document body: only the plain fields change, so nothing
  // that observes the document is woken on each publish.
  const platform::SharedText previous = takePreviousEditorBody();
  if (!sameText(text, previous)) autoStartWritingTimerOnEdit(text);
  liveEditorBody = text;
  stagedEditorBody = std::move(text);
  // The argument has been moved from by now, so the steps below read the staged copy.
  const std::u16string& staged = stagedEditorBody->str();
  if (hasSearchQuery(searchText.peek())) scheduleSearchRefresh(kStagedSearchRefreshDelay);
  clearProtectedMarkdownCache();
  updateAutomaticTitle(previous, staged);
  scheduleStatisticsRefresh(staged, false);
  scheduleWritingToolsRefresh(0, true);
  scheduleStagedDraftAutosave();
  scheduleProjectAutosave(kProjectAutosaveDelay);
  scheduleHandoffSidecarWrite(kStagedSidecarWriteDelay);
  scheduleHandoffSidecarCheck(kSidecarCheckDelay);
}

void WrenloftStore::editorTextAndSelectionDidChange(platform::SharedText text, Range selection) {
  // The text goes first, so that the selection is clamped to the new length and not the old one.
  handleEditorTextChange(std::move(text));
  editorSelection.set(clampSelectionToText(selection, length(currentEditorBody())));
  reviewWork_.lastClunkerReportSignature.reset();
  refreshOpenWritingReviewTools();
}

// Stores the range as given, unclamped, and without the review refreshes: editorSelectionDidChange
// returns at once while the flag is up.
void WrenloftStore::setSelectionFromTextChange(Range selection) {
  isApplyingEditorTextChangeSelection_ = true;
  editorSelection.set(selection);
  isApplyingEditorTextChangeSelection_ = false;
}

void WrenloftStore::editorSelectionDidChange(const Range& old) {
  if (isApplyingEditorTextChangeSelection_) return;
  const Range selection = editorSelection.peek();
  const bool locationMoved = selection.location != old.location;
  // Extending {5, 0} to {5, 3} changes the range but not the location, so it refreshes the clunker
  // and line edit reports and leaves the other two alone.
  const bool rangeChanged = locationMoved || selection.length != old.length;

  if (isShowingRepeatedLanguage.peek() && locationMoved) {
    review().scheduleRepeatedLanguageRefresh(*this, kSelectionReviewRefreshDelay);
  }
  if (isShowingSentenceStructure.peek() && locationMoved) {
    review().scheduleSentenceStructureRefresh(*this, kSelectionReviewRefreshDelay);
  }
  if (isShowingClunkerFixer.peek() && rangeChanged) {
    dropWritingReviewHoverHighlight();
    const Seconds delay = length(currentEditorBody()) < kLargeTextThreshold ? kSelectionProofreadRefreshDelay
                                                                            : proofreadRefreshDelaySeconds.peek();
    review().scheduleClunkerReportRefresh(*this, delay);
  }
  if (isShowingLineEditor.peek() && rangeChanged) {
    dropWritingReviewHoverHighlight();
    lineEditVariantIndex.set(0);
    // Selected text becomes the target, and dropping a selection goes back to the paragraph. A
    // caret that merely moves keeps the current choice.
    if (selection.length > 0) {
      lineEditUsesParagraphTarget.set(false);
    } else if (old.length > 0) {
      lineEditUsesParagraphTarget.set(true);
    }
    review().scheduleLineEditReportRefresh(*this, kSelectionLineEditRefreshDelay);
  }
}

void WrenloftStore::selectSentenceStructureEntry(const SentenceStructureNote& note) {
  selectEditorRange(note.targetRange.location, note.targetRange.length);
}

void WrenloftStore::selectEditorRange(std::int64_t location, std::int64_t rangeLength) {
  const Range target = clampSelectionToText({location, rangeLength}, length(currentEditorBody()));
  editorSelection.set(target);
  pendingEditorSelection.set(target);
  pendingEditorSelectionShouldScroll.set(true);
}

void WrenloftStore::commitEditorSelection(std::optional<Range> range) {
  if (!range) return;
  const std::int64_t textLength = length(currentEditorBody());
  const Range target = clampSelectionToText(*range, textLength);
  // If the selection has moved on since the range was reported, it is left as it is.
  if (clampSelectionToText(editorSelection.peek(), textLength) != target) return;
  // Collapses the selection to a caret at its start: {10, 4} becomes {10, 0}.
  editorSelection.set(Range{target.location, 0});
  const auto& pending = pendingEditorSelection.peek();
  if (pending && clampSelectionToText(*pending, textLength) == target) {
    pendingEditorSelection.set(std::nullopt);
    pendingEditorSelectionShouldScroll.set(false);
  }
}

void WrenloftStore::settlePendingEditorSelection(std::optional<Range> range) {
  if (!pendingEditorSelectionShouldScroll.peek()) return;
  const auto& pending = pendingEditorSelection.peek();
  // A scroll request without a selection has nothing to carry out, so the flag is dropped.
  if (!pending) {
    pendingEditorSelectionShouldScroll.set(false);
    return;
  }
  const std::int64_t textLength = length(currentEditorBody());
  const Range requested = clampSelectionToText(*pending, textLength);
  // Either the store's selection or the reported range may match. Both sides are clamped to the
  // current text, so a request reaching past the end can still be met after the text got shorter.
  const bool carriedOut = requested == clampSelectionToText(editorSelection.peek(), textLength) ||
                          (range && requested == clampSelectionToText(*range, textLength));
  if (carriedOut) {
    pendingEditorSelection.set(std::nullopt);
    pendingEditorSelectionShouldScroll.set(false);
  }
}

void WrenloftStore::updateNotes(std::u16string notes) {
  // Notes are kept in the document whatever their length; they have no staged copy, and no undo
  // step is registered here.
  if (sameText(notes, document.peek().notes)) return;
  autoStartWritingTimer();
  document.mutate([&](WrenloftDocument& value) { value.notes = std::move(notes); });
  setDocumentUpdatedAt(now());
  scheduleLocalAutosave(false);
  scheduleProjectAutosave(kProjectAutosaveDelay);
  scheduleHandoffSidecarWrite(kCommitSidecarWriteDelay);
  scheduleHandoffSidecarCheck(kSidecarCheckDelay);
}

void WrenloftStore::updateAutomaticTitle(const std::u16string& previousBody, const std::u16string& newBody) {
  if (documentURL.peek() || !isAutomaticTitleEnabled) return;
  const std::u16string& title = document.peek().title;
  // The title still counts as automatic if it is a placeholder or equals what the previous body
  // would have given. Anything else was set by other means and switches automatic titles off
  // below.
  bool stillAutomatic = title == u"Untitled" || title == untitledPlaceholderTitle_ || isNewNumberTitle(title);
  if (!stillAutomatic) {
    const auto previousTitle = automaticTitleFromBody(previousBody);
    stillAutomatic = previousTitle && *previousTitle == title;
  }
  if (!stillAutomatic) {
    isAutomaticTitleEnabled = false;
    return;
  }
  // A body that yields no title, such as one just emptied, falls back to the placeholder.
  std::u16string newTitle = automaticTitleFromBody(newBody).value_or(untitledPlaceholderTitle_);
  if (newTitle != title) {
    document.mutate([&](WrenloftDocument& value) { value.title = std::move(newTitle); });
  }
}

bool WrenloftStore::isEditorBodyNonBlank() const {
  // Notes count too: a blank body with text in the notes gives true.
  return !platform::isBlank(currentEditorBody()) || !platform::isBlank(document.peek().notes);
}

WrenloftDocument WrenloftStore::documentWithLiveBody() const {
  WrenloftDocument copy = document.peek();
  // With no live or staged body the stored time is kept; otherwise each call stamps the copy with
  // the current time, edit or no edit.
  if (!liveEditorBody && !stagedEditorBody) return copy;
  copy.body = currentEditorText();
  copy.updatedAt = now();
  return copy;
}

void WrenloftStore::setDocumentUpdatedAt(platform::Timestamp time) {
  if (document.peek().updatedAt == time) return;
  document.mutate([&](WrenloftDocument& value) { value.updatedAt = time; });
}

void WrenloftStore::recordUndoDepth(std::int64_t depth) {
  latency_.undoDepthTracker = std::max<std::int64_t>(depth, 0);
  telemetry().undoDepthRecorded(*this, latency_.undoDepthTracker);
}

void WrenloftStore::documentURLDidChange(const std::optional<std::string>& old) {
  const auto standardized = [](const std::optional<std::string>& path) -> std::optional<std::string> {
    if (!path) return std::nullopt;
    return platform::standardizedPath(*path);
  };
  // Two spellings of the same path compare equal, so the saved copies on display are cleared only
  // when the document really moves to another path, or gains or loses one.
  if (standardized(old) == standardized(documentURL.peek())) return;
  savedCopiesForCurrentProjectDisplay.set({});
  isLoadingSavedCopiesForCurrentProject.set(false);
}

}  // namespace wrenloft
