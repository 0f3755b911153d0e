#include "editor/command_text.h"
#include "editor/diagnostic_text.h"
#include "editor/document_sizing.h"
#include "editor/editor_host.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

std::u16string flag(bool on) { return on ? u"true" : u"false"; }

std::u16string visibleAndAnchor(const VisibleRangeReading& reading) {
  return u" visible=" + reading.rangeDescription.value_or(u"nil") + u" anchor=" + reading.anchorText.value_or(u"-");
}

}  // namespace

Range16 EditorHost::visibleCharacterRange() {
  const platform::Rect visible = textView_->visibleDocumentRect();
  const platform::Point origin = textView_->textContainerOrigin();
  return textView_->layoutManager().glyphRangeForBoundingRect(
      {{visible.origin.x - origin.x, visible.origin.y - origin.y}, visible.size});
}

bool EditorHost::reconcileLayout(const WrenloftTextEditor& value,
                                 const std::optional<WrenloftTextEditor::ScrollAnchor>& fontChangeAnchor,
                                 const std::optional<WrenloftTextEditor::ScrollAnchor>& placeBefore) {
  Coordinator& c = *coordinator_;
  std::u16string signature = editor::layoutSignature(*scrollView_, value);
  if (signature == c.lastLayoutSignature) return false;

  const platform::Seconds t0 = c.now();
  const double widthBefore = textView_->documentFrameSize().width;
  const Range16 visibleBefore = visibleCharacterRange();
  // The scroll library's reading describes what the reader saw, with the line at its top.
  const VisibleRangeReading readingBefore = c.scroll().visibleCharacterRange(c, *textView_, false);
  const bool focused = textView_->hasFocus();
  const bool keyWindow = textView_->window() && textView_->isActiveWindow();
  const bool launchOwned = c.launchOwnsScroll(t0);

  const auto n = textView_->length();
  // The view's selection: the binding may still wait for the typing to be published.
  const Range16 selection = editor::clampToText(textView_->selectedRange(), n);
  const bool usefulSelection = n > 0 && selection.location <= n;
  const bool selectionVisible = usefulSelection && selection.location >= visibleBefore.location &&
                                selection.location <= visibleBefore.location + visibleBefore.length;
  const bool selectionAnchor = usefulSelection && !launchOwned && (focused || keyWindow);
  const bool centerEligible = selectionAnchor && selectionVisible;
  const std::u16string label = launchOwned ? u"[launch-owned] " : u"[user-resize] ";
  const auto resizeEvent = [&value](const std::u16string& line) {
    if (value.recordResizeRestoreEvent) value.recordResizeRestoreEvent(line);
  };
  resizeEvent(label + u"layout change start widthBefore=" + editor::oneDecimalText(widthBefore) +
              u" contentWidth=" + editor::oneDecimalText(scrollView_->contentSize().width) + u" focused=" + flag(focused) +
              u" keyWindow=" + flag(keyWindow) + u" usefulSelection=" + flag(usefulSelection) +
              u" selectionVisible=" + flag(selectionVisible) + u" selectionAnchor=" + flag(selectionAnchor) +
              u" launchOwnsScroll=" + flag(launchOwned) + u" selection=" + editor::rangeText(selection) +
              visibleAndAnchor(readingBefore));

  std::optional<WrenloftTextEditor::ScrollAnchor> caretAnchor;
  if (selectionAnchor) {
    if (auto captured = c.scroll().captureScrollAnchor(c, *textView_, true)) {
      // The caret's line goes a little above the middle, where the eye finds it after a reflow.
      caretAnchor = WrenloftTextEditor::ScrollAnchor{captured->characterLocation, 0, 0.45};
    }
  }
  const std::optional<WrenloftTextEditor::ScrollAnchor> topAnchor = c.scroll().captureScrollAnchor(c, *textView_, false);
  std::optional<WrenloftTextEditor::ScrollAnchor> anchor;
  if (!launchOwned) {
    if (fontChangeAnchor) {
      anchor = fontChangeAnchor;
    } else if (selectionAnchor) {
      anchor = caretAnchor ? caretAnchor : c.lastKnownCaretAnchor ? c.lastKnownCaretAnchor : c.lastKnownScrollAnchor;
    } else {
      // Taken before the new value reached the layout, the place needs no estimate; the top
      // found now is, in a long text, only the scroll offset's share of a height just changed.
      anchor = placeBefore ? placeBefore : topAnchor ? topAnchor : c.lastKnownScrollAnchor;
    }
  }

  // The window takes its size after the editor is made: that first width change must not lay
  // out the text whose layout the launch deferred.
  if (isFirstLayoutDeferred()) {
    applyApproximateStartupDocumentFrame(*textView_, *scrollView_, value.editorLineHeight);
  } else {
    editor::resizeTextViewDocument(*textView_, *scrollView_, value, textHeightEstimate(value), caretLineHeight());
  }
  c.resizeRestoreActiveUntil = t0 + 0.35;
  c.suppressStoredScrollRestoreUntil = t0 + 0.6;
  // The stored scroll fraction described the old width; it is never applied after a reflow.
  c.hasRestoredScrollPosition = true;
  const int64_t generation = ++c.resizeRestoreGeneration;
  const std::u16string g = editor::decimalText(generation);

  if (launchOwned) {
    (void)c.scroll().canWriteResizeScroll(c, u"layoutResizeRestore(updateNSView)");
    if (value.recordLaunchRestoreEvent) value.recordLaunchRestoreEvent(u"layout resize skipped scroll restore during launch");
    resizeEvent(u"[launch-owned] layout resize skipped scroll restore because launch owns scroll generation=" + g);
  } else if (anchor) {
    const std::u16string reason = selectionAnchor ? u"focused selection anchor" : u"scroll anchor";
    resizeEvent(u"[user-resize] " + reason + u" restore scheduled generation=" + g + u" anchor=" +
                editor::decimalText(anchor->characterLocation) + u" selectionVisible=" + flag(selectionVisible) +
                u" centerEligible=" + flag(centerEligible));
    // Once when the new layout is in place and once after the window settles; a later width
    // change makes both stale through the generation.
    std::weak_ptr<EditorHost> weak = weak_from_this();
    for (const platform::Seconds delay : {0.0, 0.08}) {
      auto restore = [weak, generation, anchor = *anchor, reason, selectionAnchor, delay] {
        auto self = weak.lock();
        if (!self || !self->coordinator_ || !self->textView_) return;
        Coordinator& coordinator = *self->coordinator_;
        coordinator.scroll().performLayoutResizeAnchorRestore(coordinator, *self->textView_, generation, anchor,
                                                              reason, selectionAnchor, delay);
      };
      if (delay == 0) {
        services_.queue->post(std::move(restore));
      } else {
        services_.queue->postAfter(delay, std::move(restore));
      }
    }
  }

  const VisibleRangeReading readingAfter = c.scroll().visibleCharacterRange(c, *textView_, false);
  const double widthAfter = textView_->documentFrameSize().width;
  resizeEvent(label + u"layout change end generation=" + g + u" widthAfter=" + editor::oneDecimalText(widthAfter) +
              visibleAndAnchor(readingAfter));
  if (value.markLatencyResize) {
    value.markLatencyResize((c.now() - t0) * 1000, widthBefore, widthAfter, readingBefore.rangeDescription,
                            readingAfter.rangeDescription,
                            readingAfter.anchorText ? readingAfter.anchorText : readingBefore.anchorText);
  }
  c.lastLayoutSignature = std::move(signature);
  c.lastKnownScrollAnchor = c.scroll().captureScrollAnchor(c, *textView_, false);
  return true;
}

}  // namespace wrenloft
