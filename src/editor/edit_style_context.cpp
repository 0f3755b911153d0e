// What an edit touched, recorded before it, and the edit-local style request made after it.
#include <algorithm>

#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"
#include "platform/text/range_ops.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

bool containsLineFeed(std::u16string_view s) { return s.find(u'\n') != std::u16string_view::npos; }
bool containsFullStop(std::u16string_view s) { return s.find(u'.') != std::u16string_view::npos; }

// "^\d+\.\s?" on a trimmed line.
bool startsOrderedListMarker(std::u16string_view line) {
  while (!line.empty() && platform::isWhitespaceOrNewline(line.front())) line.remove_prefix(1);
  size_t i = 0;
  while (i < line.size() && platform::isDecimalDigit(line[i])) ++i;
  // At least one digit and a full stop directly after it are needed: "12." and "3.x" match, ".5"
  // and "12" do not. The optional blank of the pattern cannot change the answer, so it is not
  // tested.
  return i > 0 && i < line.size() && line[i] == u'.';
}

}  // namespace

bool Coordinator::textViewShouldChangeText(platform::TextView&, Range range,
                                           const std::optional<std::u16string>& replacement) {
  return shouldChangeText(range, replacement);
}

bool Coordinator::shouldChangeText(Range range, const std::optional<std::u16string>& replacement) {
  // A changed character counts as typing from the moment the view asks, so the selection change
  // that the view reports before the text change is published as a typing selection.
  if (replacement) lastTypingActivityAt = now();
  // Has to happen before the view changes its text, since the surface's string is read as the text
  // before the edit.
  recordPendingEdit(range, replacement);
  return true;
}

// Leaves a context, a range hint and the replacement for scheduleEditLocalStyle, which uses them
// once the text has changed. A missing replacement is treated as an empty inserted text.
void Coordinator::recordPendingEdit(Range range, const std::optional<std::u16string>& replacement) {
  if (!surface_) return;
  const std::u16string& text = surface_->string();
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t n = std::clamp<int64_t>(range.location, 0, length);
  const std::u16string_view r = replacement ? std::u16string_view(*replacement) : std::u16string_view();
  preEditWasNearDocumentBottom = isNearDocumentBottom(replacement.has_value());

  // Cuts the range to the text: (8, 5) in a text of 10 units covers 2, and a location past the end
  // covers 0.
  const int64_t replacedLength = std::min(length - n, std::max<int64_t>(0, range.length));
  // A view into the surface's text, valid only until the edit; the context therefore keeps flags
  // and a range, not this text.
  const std::u16string_view d = std::u16string_view(text).substr(static_cast<size_t>(n), static_cast<size_t>(replacedLength));

  PendingEditStyleContext context;
  context.preEditStyleRange = editor::editStyleRange(text, {n, replacedLength});
  context.preEditHadMarkdownSyntax = editor::rangeHasMarkdownStructure(text, context.preEditStyleRange);
  // The character tests and the range before the edit come first; the line is rebuilt only when
  // they find nothing.
  if (editor::containsMarkdownSyntaxCharacter(r) || editor::containsMarkdownSyntaxCharacter(d) ||
      context.preEditHadMarkdownSyntax) {
    context.touchedMarkdownStructure = true;
  } else if (length > 0) {
    // An edit at the end of the text looks at the line of the last unit. An empty text has no
    // line, so the flag stays as it was.
    const platform::LineBounds line = platform::lineBounds(text, {std::min(length - 1, n), 0});
    const std::u16string_view lineText =
        std::u16string_view(text).substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start));
    // The line as the edit leaves it: deleting the letter that hid a heading's marks (or undoing
    // it) gives the line its structure back, though neither side holds a syntax character.
    std::u16string edited(lineText);
    // The line's contents exclude its break, so the offset can lie past them. Clamping keeps
    // `replace` from throwing, and the deleted length is cut to the same line.
    const size_t at = static_cast<size_t>(std::clamp<int64_t>(n - line.start, 0, static_cast<int64_t>(edited.size())));
    edited.replace(at, std::min(d.size(), edited.size() - at), r);
    // Typing a full stop after "1" leaves "1.", which counts as a list marker before any item text
    // follows.
    context.touchedMarkdownStructure = editor::lineHasMarkdownStructure(lineText) ||
                                       editor::lineHasMarkdownStructure(edited) ||
                                       ((containsFullStop(r) || containsFullStop(d)) && startsOrderedListMarker(edited));
  }
  context.touchedNewline = containsLineFeed(d) || containsLineFeed(r);
  // Only a plain insertion goes without a reset: nothing deleted, some text without a line feed
  // inserted, no structure touched and no structural line near.
  context.requiresDestructiveStyleReset = !d.empty() || r.empty() || containsLineFeed(r) ||
                                          context.touchedMarkdownStructure || editor::isStructuralLineNear(text, n);
  pendingEditStyleContext = context;
  // The larger of the old and new lengths, at least 1, so the hint covers the inserted text: 4
  // units replaced by 10 give 10, a deletion of 3 gives 3. The location is not clamped until the
  // hint is consumed.
  pendingEditRangeHint = replacement ? Range{range.location, std::max<int64_t>(1, std::max(static_cast<int64_t>(r.size()), range.length))}
                                     : Range{range.location, std::max<int64_t>(1, range.length)};
  pendingEditReplacementString = replacement;
}

bool Coordinator::isNearDocumentBottom(bool hasReplacement) {
  if (!surface_ || !hasReplacement || surface_->length() < editor::kLargeTextLength) return false;
  platform::ClipView* clip = surface_->clipView();
  if (!clip) return false;
  double top = 0;
  double maxY = 0;
  if (std::optional<ReliableScrollGeometry> geometry = scroll_->reliableScrollGeometry(*surface_)) {
    top = geometry->visibleRect.y();
    maxY = geometry->maxY;
  } else {
    top = clip->documentVisibleRect().y();
    // A document shorter than the viewport cannot scroll, so its lowest position is 0, not a
    // negative number.
    maxY = std::max(0.0, clip->documentSize().height - clip->bounds().height());
  }
  const double d = maxY - top;
  // Six percent of the viewport within 24 to 96: 800 high gives 48, 200 gives 24 and 2,000 gives
  // 96. A view scrolled past the bottom has a negative distance and does not count as near.
  const double tolerance = std::clamp(0.06 * clip->bounds().height(), 24.0, 96.0);
  return d >= 0 && d <= tolerance;
}

// Judges by the recorded context first, then by the replacement, and without either by the
// character before the caret when the text grew by exactly one unit. It also stores the new
// length, so a second call for the same change would see no growth.
bool Coordinator::needsImmediateLocalStyle() {
  const int64_t length = surface_ ? surface_->length() : 0;
  bool immediate = false;
  if (pendingEditStyleContext) {
    immediate = pendingEditStyleContext->preEditHadMarkdownSyntax || pendingEditStyleContext->touchedMarkdownStructure ||
                pendingEditStyleContext->touchedNewline;
  } else if (pendingEditReplacementString && !pendingEditReplacementString->empty()) {
    immediate = editor::containsMarkdownSyntaxCharacter(*pendingEditReplacementString) ||
                containsFullStop(*pendingEditReplacementString);
  } else if (surface_ && length - lastKnownTextLength == 1) {
    const int64_t caret = surface_->selectedRange().location;
    if (caret > 0 && caret <= length) {
      const std::u16string& text = surface_->string();
      const char16_t c = text[static_cast<size_t>(caret - 1)];
      if (editor::isMarkdownSyntaxCharacter(c) || c == u'.') {
        const platform::LineBounds line = platform::lineBounds(text, {caret - 1, 0});
        immediate = editor::lineHasMarkdownStructure(
            std::u16string_view(text).substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start)));
      }
    }
  }
  lastKnownTextLength = length;
  return immediate;
}

std::optional<Range16> Coordinator::consumePendingEditStyleRange() {
  std::optional<Range16> result;
  if (pendingEditRangeHint && surface_) {
    const std::u16string& text = surface_->string();
    const int64_t length = static_cast<int64_t>(text.size());
    // The hint was recorded against the old text, which may have been longer: location 95 in a
    // text now 90 units long becomes 90.
    const int64_t f = std::min(length, pendingEditRangeHint->location);
    Range16 r = editor::editStyleRange(text, {f, std::min(length - f, std::max<int64_t>(1, pendingEditRangeHint->length))});
    bool touchedNewline = false;
    if (pendingEditStyleContext) {
      // The lines as they were before the edit are included, cut to the new length, so that
      // styling left from the old structure falls inside the range.
      r = platform::unionRange(r, platform::clampRange(pendingEditStyleContext->preEditStyleRange, length));
      touchedNewline = pendingEditStyleContext->touchedNewline;
    }
    result = editor::boundedEditStyleRange(text, r, touchedNewline);
  }
  // Cleared even when no range could be made, so the next edit never picks up this one's record.
  pendingEditRangeHint.reset();
  pendingEditReplacementString.reset();
  pendingEditStyleContext.reset();
  return result;
}

void Coordinator::scheduleEditLocalStyle() {
  if (!surface_) return;
  const int64_t length = surface_->length();
  // This, the context copy and the pasted range must be read before consumePendingEditStyleRange
  // clears the pending fields.
  const bool immediate = needsImmediateLocalStyle();
  const std::optional<PendingEditStyleContext> context = pendingEditStyleContext;
  const bool baseReset = context ? context->requiresDestructiveStyleReset : true;
  const bool skip = context && !context->preEditHadMarkdownSyntax && !context->touchedMarkdownStructure &&
                    !context->touchedNewline;

  const std::u16string& text = surface_->string();
  const std::optional<Range16> pasted =
      editor::pastedBlockStyleRange(text, pendingEditRangeHint, pendingEditReplacementString);
  const std::optional<Range16> consumed = consumePendingEditStyleRange();
  Range16 range;
  LatencyStylePassScope scope = LatencyStylePassScope::local;
  // A pasted block takes precedence and gets a full pass; the caret's paragraph serves only when
  // no edit was recorded.
  if (pasted) {
    range = *pasted;
    scope = LatencyStylePassScope::full;
  } else if (consumed) {
    range = *consumed;
  } else {
    range = editor::caretParagraphRange(text, surface_->selectedRange());
  }
  // The pending fields are already consumed here, so a skipped plain edit leaves nothing behind.
  if (skip) {
    reportSkippedStylePass();
    return;
  }
  // Done before scheduling, because a local pass without delay runs inside that call.
  styling_->invalidateStyledRanges(*this, range, u"textDidChange");
  Seconds delay = 0;
  // Without urgency, 19,999 units wait 0 s, 20,000 wait 0.025 s, 200,000 wait 0.05 s, 500,000 wait
  // 0.06 s and 1,000,000 wait 0.08 s. An immediate edit waits 0 s at any length.
  if (length < editor::kLargeTextLength) {
    delay = immediate || length < 20'000 ? 0 : 0.025;
  } else if (!immediate) {
    delay = length < 500'000 ? 0.05 : length < 1'000'000 ? 0.06 : 0.08;
  }
  // A local pass without delay runs inside the scheduling call and takes the temporary feedback
  // off its range again: the feedback waits for it and leaves what it cleared alone.
  const bool feedback = length >= editor::kLargeTextLength;
  const bool feedbackAfterPass =
      feedback && scope == LatencyStylePassScope::local && delay <= 0 && !layKeyFeedbackBeforeItsStylePass;
  if (feedback && !feedbackAfterPass) {
    styling_->scheduleTemporaryMarkdownFeedback(*this, *surface_, range, u"textDidChange");
  }
  // An edit range starting in the first 2,000 units makes the pinned initial styling out of date.
  if (!range.empty() && range.location < 2'000) {
    isPinnedInitialRangeStyled = false;
    shouldValidateFirstHeaderOnNextTopEntry = true;
  }
  // Exists only from just before the pass until the feedback has been scheduled, so clearings of
  // one key do not carry over to the next.
  if (feedbackAfterPass) keyStylePassClearings.emplace();
  styling_->schedulePersistentStylePass(*this, range, scope, baseReset, true, delay);
  if (feedbackAfterPass) {
    styling_->scheduleTemporaryMarkdownFeedback(*this, *surface_, range, u"textDidChange");
    keyStylePassClearings.reset();
  }
}

}  // namespace wrenloft
