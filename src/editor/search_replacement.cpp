/*
 * Carries out replacements asked for by the find bar and by suggestion cards, through the text
 * view's own change sequence. Single edits go through replaceRangeAndSelect; replacing many
 * matches asks permission for all of them, edits in one undo group, then repairs selection and
 * scroll position itself. The suggestion functions check that the text still fits the command and
 * answer with a result that says whether it was applied. The search functions need a surface to be
 * set, while the suggestion functions answer with a failure when there is none.
 */
#include <algorithm>

#include "editor/command_text.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

WritingReviewApplyResult failure(std::u16string_view message) {
  return {std::u16string(message), std::nullopt, std::nullopt, false};
}

// What a guarded edit answers when the text view refused the change it had cleared: nothing
// changed, so the card must be chosen again.
constexpr std::u16string_view kSelectedTextChanged = u"Selected text changed; choose the suggestion again.";
constexpr std::u16string_view kTextChanged = u"Text changed; choose the suggestion again.";

}  // namespace

void Coordinator::replaceSearchMatch(Range16 range, const std::u16string& replacement) {
  const Range16 target = editor::clampToText(range, surface_->length());
  if (target.length == 0) return;
  replaceRangeAndSelect(target, replacement, {target.location + static_cast<int64_t>(replacement.size()), 0});
}

void Coordinator::replaceSearchMatches(std::vector<Range16> ranges, const std::u16string& replacement) {
  const int64_t length = surface_->length();
  // Selection and scroll origin are taken before any edit, since both are needed in terms of the
  // old text.
  const Range16 s = editor::clampToText(surface_->selectedRange(), length);
  std::optional<platform::Point> origin;
  if (platform::ClipView* clip = surface_->clipView()) origin = clip->bounds().origin;

  ranges = editor::replaceableRanges(std::move(ranges), length);
  if (ranges.empty()) return;
  std::reverse(ranges.begin(), ranges.end());  // last first: earlier locations stay valid
  // Every range is asked about before the first is replaced, so one refusal leaves the whole text
  // as it was. The pending edit details are then dropped, so that nothing later acts on an edit
  // that did not happen.
  for (const Range16 r : ranges) {
    if (!surface_->shouldChangeText(r, replacement)) {
      pendingEditRangeHint.reset();
      pendingEditReplacementString.reset();
      pendingEditStyleContext.reset();
      return;
    }
  }
  // After the reversal the last entry is the earliest match; no replacement comes before it, so
  // its location also holds in the new text.
  const Range16 first = ranges.back();
  platform::UndoManager* undo = surface_->editUndoManager();
  // One group makes a single undo take back all the replacements.
  if (undo) undo->beginUndoGrouping();
  for (const Range16 r : ranges) surface_->replaceCharacters(r, replacement);
  if (undo) undo->endUndoGrouping();
  surface_->didChangeText();

  const auto k = static_cast<int64_t>(replacement.size());
  const int64_t newLength = surface_->length();
  const int64_t start = std::clamp<int64_t>(editor::locationAfterReplacements(s.location, ranges, k), 0, newLength);
  const int64_t end = editor::locationAfterReplacements(s.location + s.length, ranges, k);
  // The length is limited to what follows the start: with start 40, mapped end 60 and a text of 50
  // it becomes 10, and an end before the start gives 0.
  const Range16 after{start, std::clamp<int64_t>(end - start, 0, newLength - start)};
  // At least 1 long even when the replacement is empty: replacing 3 units by nothing gives 3, by 7
  // units gives 7.
  pendingEditRangeHint = Range16{first.location, std::max<int64_t>({1, k, first.length})};
  pendingEditReplacementString = replacement;
  surface_->setSelectedRange(after);
  // A publish still waiting would carry a selection from before the replacement and could
  // overwrite the one written below.
  if (selectionPublishWorkItem) selectionPublishWorkItem->cancel();
  selectionPublishWorkItem.reset();
  // As after one replacement: the store holds the new text before the selection made in it.
  flushPendingText();
  selection.write(after);

  // The text system and the full style pass may each move the view after the replacement.
  restoreScrollOrigin(origin);
  // The queued restores hold the coordinator weakly, so they neither keep it alive nor run after
  // it is gone.
  std::weak_ptr<Coordinator> weak = weakSelf();
  auto restoreLater = [weak, origin] {
    if (auto self = weak.lock(); self && self->surface_) self->restoreScrollOrigin(origin);
  };
  queue_.post(restoreLater);
  styling_->schedulePersistentStylePass(*this, Range16{0, newLength}, LatencyStylePassScope::full, true, false, 0);
  // A second restore, later than the one posted above, catches movement that comes after the
  // first.
  queue_.postAfter(0.06, restoreLater);
}

void Coordinator::restoreScrollOrigin(std::optional<platform::Point> origin) {
  if (!origin || !surface_) return;
  platform::ClipView* clip = surface_->clipView();
  if (!clip) return;
  // The document may have become shorter, so the old origin is first constrained using the present
  // viewport size.
  const platform::Rect constrained = clip->constrainBoundsRect({*origin, clip->bounds().size});
  clip->scrollToPoint(constrained.origin);
}

WritingReviewApplyResult Coordinator::applyClunkerReplacement(const ClunkerReplacementCommand& command) {
  if (!surface_) return failure(kSelectedTextChanged);
  // Focus is taken before the selection is read, so the checks below see whatever selection that
  // leaves.
  surface_->takeKeyboardFocus();
  const std::u16string& text = surface_->string();
  const int64_t n = surface_->length();
  const Range16 target = editor::clampToText(command.selectedRange, n);
  const Range16 current = surface_->selectedRange();
  const int64_t c = std::clamp<int64_t>(current.location, 0, n);
  // Active means that at least one selected unit lies inside the text; a bare caret or a selection
  // starting at the end does not count.
  const bool active = n - c > 0 && current.length > 0;
  const int64_t cn = active ? std::min(current.length, n - c) : 0;

  if (target.length == 0) return failure(u"Select a sentence or paragraph to check.");
  if (command.requiresActiveSelection && (!active || c != target.location || cn != target.length)) {
    return failure(u"Selection changed; choose the suggestion again.");
  }
  // The location alone proves nothing after an edit elsewhere, so the units there must still equal
  // the text the suggestion was made for.
  if (std::u16string_view(text).substr(static_cast<size_t>(target.location), static_cast<size_t>(target.length)) !=
      command.selectedText) {
    return failure(kSelectedTextChanged);
  }
  const Range16 replaced{target.location, static_cast<int64_t>(command.replacement.size())};
  // A refused change must not be reported as applied: the store would commit a text the view
  // does not hold and drop the card.
  if (!replaceRangeAndSelect(target, command.replacement, replaced)) return failure(kSelectedTextChanged);
  return {u"Clunker suggestion applied.", replaced, surface_->string(), true};
}

WritingReviewApplyResult Coordinator::applyWritingReviewEdit(const WritingReviewEditCommand& command) {
  if (!surface_) return failure(kTextChanged);
  surface_->takeKeyboardFocus();
  // Worked out on the current text before the view is touched; from a successful result only the
  // message and selection are used, and the text returned is read back from the surface.
  WritingReviewApplyResult result = command.apply(surface_->string());
  if (!result.didApply || !result.selectedRange) return result;
  const Range16 target = editor::clampToText(command.targetRange, surface_->length());
  if (!replaceRangeAndSelect(target, command.replacement, *result.selectedRange)) return failure(kTextChanged);
  return {std::move(result.message), result.selectedRange, surface_->string(), true};
}

}  // namespace wrenloft
