// The coordinator's small routines that the update pass, the styling and the scroll code call
// at fixed points: binding guards, caches, the bodies of the style work items.
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// A guard that refuses returns `same` rather than false, so equal texts pass and only a differing
// binding text is held back. With the last key at 10.0 s, a differing text is refused at 11.4 s
// and reaches the later checks from 11.5 s on. A changed revision is accepted before the size and
// the waiting publish are looked at.
bool Coordinator::shouldAcceptBindingText(const std::u16string& bindingText, const std::u16string& viewText,
                                          int64_t revision) {
  const bool same = bindingText == viewText;
  // Within 1.5 s of a key, and while typed text waits for its publish, the view's text wins.
  if (lastTypingActivityAt > 0 && now() - lastTypingActivityAt < 1.5) return same;
  // (A waiting typed text is always the view's own, so it never differs from the view's text.)
  if (revision != lastEditorTextRevision) return true;
  // The longer of the two texts decides, so a short binding text cannot replace a 200,000 unit
  // view text while the revision is unchanged.
  if (static_cast<int64_t>(std::max(bindingText.size(), viewText.size())) > editor::kLargeTextLength - 1) return same;
  if (hasPendingTextValue) return same;
  return true;
}

// The work item, the flag and the edit time are dropped together. A flag left set would make
// shouldAcceptBindingText keep refusing differing texts for a publish that no longer comes.
void Coordinator::cancelPendingTextPublish() {
  if (textPublishWorkItem) textPublishWorkItem->cancel();
  textPublishWorkItem.reset();
  hasPendingTextValue = false;
  firstUnpublishedEditAt.reset();
}

void Coordinator::invalidateTypingPreparationCache(std::u16string_view) {
  lastTextCheckingSignature.clear();
  lastTypingAttributesSignature.clear();
}

void Coordinator::clearStyledRangeRecords() {
  styledRangeRecords.clear();
  scrollSoftStyledRangeRecords.clear();
  lastViewportStyledRange.reset();
}

// Without the scroll library nothing restores at launch: the source and selection are only noted.
void EditorScrollService::configureLaunchRestore(Coordinator& c, const std::u16string& source,
                                                 const std::optional<Range16>& selection, double) {
  // The first call wins: a later one leaves the noted source and selection as they are, even with
  // other values.
  if (c.didConfigureLaunchRestore) return;
  c.didConfigureLaunchRestore = true;
  c.launchRestoreSource = source;
  c.launchRestoreSelection = selection;
}

// Any one launch condition overrides the explicit owner. The lock ends exactly at its time: with a
// lock until 5.0, t = 4.9 still belongs to launch and t = 5.0 does not.
Coordinator::ScrollOwner Coordinator::effectiveScrollOwner(Seconds t) {
  if (scroll_->isLaunchRestoreActive(*this, t) || t < launchRestoreLockUntil || postLaunchRequiresSaneGeometryPass) {
    return ScrollOwner::launch;
  }
  return explicitScrollOwner;
}

bool Coordinator::launchOwnsScroll(Seconds t) {
  return effectiveScrollOwner(t) == ScrollOwner::launch || explicitScrollOwner == ScrollOwner::launch;
}

bool EditorScrollService::isVisibleGeometryTrusted(Coordinator& coordinator, std::u16string_view,
                                                   EditorTextSurface* surface) {
  return surface != nullptr && surface->clipView() != nullptr && !coordinator.launchOwnsScroll(coordinator.now());
}

// Pending ranges merge into one that also covers the gap: (10, 5) and (40, 10) become (10, 40).
// Without a range nothing is recorded, not even the base reset.
void Coordinator::mergePendingStyleRange(std::optional<Range16> range, LatencyStylePassScope scope,
                                         bool requiresBaseReset) {
  if (!range) return;
  auto merged = [&](const std::optional<Range16>& pending) {
    return pending ? platform::unionRange(*pending, *range) : *range;
  };
  switch (scope) {
    case LatencyStylePassScope::local:
      // Only ever set here, so a reset asked for by one edit survives later merges that do not
      // need it.
      if (requiresBaseReset) pendingLocalStyleRequiresBaseReset = true;
      pendingLocalStyleRange = merged(pendingLocalStyleRange);
      break;
    case LatencyStylePassScope::full:
    case LatencyStylePassScope::visible: pendingFullStyleRange = merged(pendingFullStyleRange); break;
    case LatencyStylePassScope::skipped: break;
  }
}

void Coordinator::runLocalStylePass(const std::weak_ptr<Coordinator>& weak, bool editLocal) {
  auto self = weak.lock();
  if (!self) return;
  // Dropped before the handler runs, so a new item that the handler schedules is not cleared
  // afterwards.
  self->localStyleWorkItem.reset();
  // Taken out before the handler is called: a range merged during the pass stays pending for the
  // next one.
  const std::optional<Range16> range = std::exchange(self->pendingLocalStyleRange, std::nullopt);
  self->isExecutingEditLocalPersistentStylePass = editLocal;
  if (self->styleHandler) self->styleHandler(range, LatencyStylePassScope::local);
  self->isExecutingEditLocalPersistentStylePass = false;
}

void Coordinator::runScheduledStylePass(const std::weak_ptr<Coordinator>& weak, LatencyStylePassScope scope,
                                        bool editLocal) {
  auto self = weak.lock();
  if (!self) return;
  self->fullStyleWorkItem.reset();
  std::optional<Range16> range;
  // Full and visible passes share one pending range, as in mergePendingStyleRange; a skipped scope
  // takes neither range and hands the handler none.
  if (scope == LatencyStylePassScope::full || scope == LatencyStylePassScope::visible) {
    range = std::exchange(self->pendingFullStyleRange, std::nullopt);
  } else if (scope == LatencyStylePassScope::local) {
    range = std::exchange(self->pendingLocalStyleRange, std::nullopt);
  }
  self->isExecutingEditLocalPersistentStylePass = editLocal;
  if (self->styleHandler) self->styleHandler(range, scope);
  self->isExecutingEditLocalPersistentStylePass = false;
}

// Passes no range and leaves the pending ranges for their own passes.
void Coordinator::visibleViewportStyleRefresh(const std::weak_ptr<Coordinator>& weak) {
  auto self = weak.lock();
  if (self && self->surface_ && self->styleHandler) self->styleHandler(std::nullopt, LatencyStylePassScope::visible);
}

}  // namespace wrenloft
