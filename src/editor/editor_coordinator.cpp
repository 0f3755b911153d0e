// The coordinator's state and the path of typing to the store: text and selection publishing,
// the end-of-editing flush and the bottom typing anchor.
#include "editor/editor_coordinator.h"

#include <algorithm>

#include "editor/edit_style_ranges.h"

namespace wrenloft {
namespace {

// From this many UTF-16 units on, the published text is a copy taken at the publish. Sharing it
// would move the copy into the next key (the view's first edit copies a text someone else
// holds), and a fresh buffer this long costs the key its page faults (about 5 ms for 2 MB) before
// the paint. The copy goes into a buffer an earlier publish used, once the store has let it go,
// so the publish does not fault fresh pages either. Shorter texts are shared: their copy in the
// key is a few microseconds.
constexpr int64_t kSharedPublishLimit = 100'000;
// From this many units on, the store is handed the view's own buffer and the view goes on in a
// copy written into the buffer handed over before, once the store has let that go: the text is
// then in memory as often as the store's staging needs and never once more for a spare buffer.
constexpr int64_t kHandedOverPublishLimit = 4'000'000;

}  // namespace

using Coordinator = WrenloftTextEditor::Coordinator;

void Coordinator::publishText(const std::function<void(platform::SharedText)>& deliver) {
  platform::TextStorage& storage = surface_->textStorage();
  const int64_t length = storage.length();
  if (length < kSharedPublishLimit) {
    deliver(storage.sharedString());
  } else if (length < kHandedOverPublishLimit) {
    deliver(publishedCopies_.copyOf(storage.string()));
  } else {
    publishedCopies_.clear();
    deliver(storage.handOverText());
    storage.takeOwnershipOfText();
  }
}

std::shared_ptr<Coordinator> Coordinator::create(Binding<std::u16string> text, Binding<Range> selection,
                                                 platform::MainQueue& queue,
                                                 std::shared_ptr<EditorStylingService> styling,
                                                 std::shared_ptr<EditorScrollService> scroll) {
  return std::make_shared<Coordinator>(Passkey{}, std::move(text), std::move(selection), queue, std::move(styling),
                                       std::move(scroll));
}

Coordinator::Coordinator(Passkey, Binding<std::u16string> textBinding, Binding<Range> selectionBinding,
                         platform::MainQueue& queue, std::shared_ptr<EditorStylingService> styling,
                         std::shared_ptr<EditorScrollService> scroll)
    : text(std::move(textBinding)),
      selection(std::move(selectionBinding)),
      queue_(queue),
      styling_(styling ? std::move(styling) : std::make_shared<NoEditorStyling>()),
      scroll_(scroll ? std::move(scroll) : std::make_shared<NoEditorScroll>()) {
  lastEditorActivityAt = now();
  topWorkRateWindowStartedAt = lastEditorActivityAt;
}

Coordinator::~Coordinator() {
  if (trackedClipView && trackedClipViewObserverId != 0) trackedClipView->removeBoundsObserver(trackedClipViewObserverId);
  for (platform::WorkItemHandle* item :
       {&textPublishWorkItem, &selectionPublishWorkItem, &scrollFractionPublishWorkItem, &textCheckingRestoreWorkItem,
        &localStyleWorkItem, &fullStyleWorkItem, &idleStyleCleanupWorkItem, &temporaryMarkdownFeedbackWorkItem,
        &lazyLocalRepairWorkItem, &pinnedInitialStyleRepairWorkItem, &ambientScrollOverlayWorkItem,
        &scrollSettledWorkItem, &bottomTypingAnchorWorkItem, &viewportResizeWorkItem}) {
    if (*item) (*item)->cancel();
  }
}

void Coordinator::attach(EditorTextSurface* surface) {
  // The clip view observed belongs to the views being left (they may go before this object).
  if (surface != surface_ && trackedClipView) {
    if (trackedClipViewObserverId != 0) trackedClipView->removeBoundsObserver(trackedClipViewObserverId);
    trackedClipView = nullptr;
    trackedClipViewObserverId = 0;
  }
  surface_ = surface;
  fenceStateCache.attach(surface ? &surface->textStorage() : nullptr);
  if (surface) lastKnownTextLength = surface->length();
}

void Coordinator::adoptEditorValue(const WrenloftTextEditor& value) {
  editorValue_ = value;
  isAmbientFocusEnabled = value.isAmbientFocusEnabled;
  isPlainEditorMode = value.isPlainEditorMode;
  isPreviewOpen = value.isShowingPreview;
  hasRootViewAppeared = value.hasRootViewAppeared;
  isDebugDisableFullStylePassWhileTyping = value.isDebugDisableFullStylePassWhileTyping;
}

Coordinator::Seconds Coordinator::textPublishDelay(int64_t length) {
  if (length < editor::kLargeTextLength) return kSmallTextPublishDelay;
  if (length < 500'000) return kLargeTextPublishDelay;
  if (length < 1'000'000) return kHugeTextPublishDelay;
  return kGiantTextPublishDelay;
}

void Coordinator::noteEditorActivity(std::u16string_view reason) {
  lastEditorActivityAt = now();
  if (reason == u"textDidChange") lastTypingActivityAt = lastEditorActivityAt;
  if (idleStyleCleanupWorkItem) {
    idleStyleCleanupWorkItem->cancel();
    idleStyleCleanupWorkItem.reset();
  }
  if ((reason == u"scroll" || reason == u"textDidChange") && lazyLocalRepairWorkItem) {
    lazyLocalRepairWorkItem->cancel();
    lazyLocalRepairWorkItem.reset();
  }
  if (reason == u"scroll") scroll_->scheduleScrollSettled(*this, 0.55);
}

void Coordinator::textDidChange() {
  if (!surface_) return;
  noteEditorActivity(u"textDidChange");
  if (editorValue_.markLatencyTextDidChange) editorValue_.markLatencyTextDidChange();
  const std::u16string& current = surface_->string();
  scheduleTextPublish();

  const int64_t length = surface_->length();
  const Range selected = surface_->selectedRange();
  if (selectionPublishWorkItem) selectionPublishWorkItem->cancel();
  selectionPublishWorkItem.reset();
  if (length >= editor::kLargeTextLength) {
    std::weak_ptr<Coordinator> weak = weakSelf();
    selectionPublishWorkItem = queue_.postAfter(kLargeTextSelectionPublishDelay, [weak, selected] {
      auto self = weak.lock();
      if (!self) return;
      self->selectionPublishWorkItem.reset();
      if (self->editorValue_.publishEditorSelectionFromTextChange) self->editorValue_.publishEditorSelectionFromTextChange(selected);
    });
  } else if (editorValue_.publishEditorSelectionFromTextChange) {
    editorValue_.publishEditorSelectionFromTextChange(selected);
  }

  if (surface_->isUndoingOrRedoing() && editorValue_.refreshWritingReviewAfterImmediateEditorMutation) {
    editorValue_.refreshWritingReviewAfterImmediateEditorMutation(current, selected);
  }
  scheduleBottomTypingAnchorIfNeeded();

  if (isPlainEditorMode) {
    styling_->cancelPendingStyleWork(*this);
    lastKnownTextLength = length;
    pendingEditRangeHint.reset();
    pendingEditReplacementString.reset();
    pendingEditStyleContext.reset();
    reportSkippedStylePass();
    return;
  }
  scheduleEditLocalStyle();
}

void Coordinator::scheduleTextPublish() {
  if (!surface_) return;
  const Seconds t = now();
  if (!firstUnpublishedEditAt) firstUnpublishedEditAt = t;
  // The debounce moves with every key, but never past the longest wait of the first edit.
  const Seconds delay =
      std::clamp(*firstUnpublishedEditAt + kTextPublishMaxWait - t, Seconds(0), textPublishDelay(surface_->length()));
  if (textPublishWorkItem) textPublishWorkItem->cancel();
  hasPendingTextValue = true;
  // The item names the edit it was made for, so a stale one does nothing.
  const uint64_t generation = ++textPublishGeneration_;
  std::weak_ptr<Coordinator> weak = weakSelf();
  textPublishWorkItem = queue_.postAfter(delay, [weak, generation] {
    if (auto self = weak.lock()) self->publishPendingText(generation);
  });
}

void Coordinator::publishPendingText(uint64_t generation) {
  if (!hasPendingTextValue || generation != textPublishGeneration_ || !surface_) return;
  hasPendingTextValue = false;
  firstUnpublishedEditAt.reset();
  textPublishWorkItem.reset();
  if (surface_->length() < editor::kLargeTextLength) {
    publishText([this](platform::SharedText value) { writeText(std::move(value)); });
  } else if (editorValue_.stageEditorBodyDraft) {
    publishText(editorValue_.stageEditorBodyDraft);
  }
  if (editorValue_.markLatencyPublish) editorValue_.markLatencyPublish();
}

void Coordinator::writeText(platform::SharedText value) {
  if (editorValue_.publishSharedText) {
    editorValue_.publishSharedText(std::move(value));
  } else {
    text.write(value.str());
  }
}

void Coordinator::flushPendingText() {
  if (!hasPendingTextValue || !surface_) return;
  if (textPublishWorkItem) textPublishWorkItem->cancel();
  textPublishWorkItem.reset();
  firstUnpublishedEditAt.reset();
  if (surface_->length() >= editor::kLargeTextLength) {
    // Staged at once; the text stays waiting, so a later flush stages it again.
    if (editorValue_.stageEditorBodyDraft) publishText(editorValue_.stageEditorBodyDraft);
    return;
  }
  hasPendingTextValue = false;
  publishText([this](platform::SharedText value) { writeText(std::move(value)); });
  if (editorValue_.markLatencyPublish) editorValue_.markLatencyPublish();
}

void Coordinator::handOverPendingText() {
  // Without a publish waiting, the store was handed the view's text last (a long text flushed
  // at the end of editing stays waiting, but staged).
  if (textPublishWorkItem) flushPendingText();
}

void Coordinator::publishSelection(Range range, int64_t textLength, bool immediate, bool fromTextChange) {
  if (selectionPublishWorkItem) selectionPublishWorkItem->cancel();
  selectionPublishWorkItem.reset();
  auto publish = [](Coordinator& self, Range r, bool typing) {
    if (typing) {
      if (self.editorValue_.publishEditorSelectionFromTextChange) self.editorValue_.publishEditorSelectionFromTextChange(r);
    } else {
      self.selection.write(r);
    }
  };
  if (textLength < editor::kLargeTextLength || immediate) {
    publish(*this, range, fromTextChange);
    return;
  }
  std::weak_ptr<Coordinator> weak = weakSelf();
  selectionPublishWorkItem = queue_.postAfter(kLargeTextSelectionPublishDelay, [weak, range, fromTextChange, publish] {
    auto self = weak.lock();
    if (!self) return;
    self->selectionPublishWorkItem.reset();
    publish(*self, range, fromTextChange);
  });
}

void Coordinator::textViewDidChangeSelection() {
  if (!surface_) return;
  noteEditorActivity(u"selectionChanged");
  const int64_t length = surface_->length();
  const bool large = length >= editor::kLargeTextLength;
  const Seconds t = now();
  const bool recentTyping = lastTypingActivityAt > 0 && t - lastTypingActivityAt < 0.15;
  if (!(large && lastTypingActivityAt > 0 && t - lastTypingActivityAt < 0.2) && caretAnchorCaptureHandler) {
    if (std::optional<ScrollAnchor> anchor = caretAnchorCaptureHandler()) lastKnownCaretAnchor = anchor;
  }
  const bool normalized = normalizeCodeLineSelection();
  publishSelection(surface_->selectedRange(), length, length < editor::kLargeTextLength, recentTyping);
  if (normalized || isPlainEditorMode) return;

  const bool overlay = isAmbientFocusEnabled || lastAmbientOverlayRange.has_value();
  if (large) {
    Range paragraph = editor::caretParagraphRange(surface_->string(), surface_->selectedRange());
    if (overlay && ambientFocusHandler) {
      Range widened = lastAmbientActiveParagraphRange ? platform::unionRange(paragraph, *lastAmbientActiveParagraphRange)
                                                      : paragraph;
      ambientFocusHandler(widened);
    }
    styling_->scheduleTemporaryMarkdownFeedback(*this, *surface_, paragraph, u"selectionJump");
  } else if (overlay && ambientFocusHandler) {
    ambientFocusHandler(std::nullopt);
  }
}

void Coordinator::scheduleBottomTypingAnchorIfNeeded() {
  if (!preEditWasNearDocumentBottom) return;
  preEditWasNearDocumentBottom = false;
  if (bottomTypingAnchorWorkItem) bottomTypingAnchorWorkItem->cancel();
  std::weak_ptr<Coordinator> weak = weakSelf();
  bottomTypingAnchorWorkItem = queue_.postAfter(0, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->bottomTypingAnchorWorkItem.reset();
    if (self->surface_) self->scroll_->scrollToDocumentBottomIfStillEditingNearEnd(*self, *self->surface_);
  });
}

void Coordinator::reportSkippedStylePass(std::optional<std::u16string> detail) {
  if (editorValue_.markLatencyStylePass) {
    editorValue_.markLatencyStylePass(LatencyStylePassScope::skipped, now(), std::nullopt, std::nullopt, std::move(detail));
  }
}

}  // namespace wrenloft
