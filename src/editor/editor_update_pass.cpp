#include <algorithm>
#include <cmath>

#include "editor/command_text.h"
#include "editor/document_sizing.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_fonts.h"
#include "editor/editor_host.h"
#include "editor/editor_update_pass.h"
#include "editor/search_highlights.h"
#include "platform/format/number_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace editor {

namespace {

std::u16string integer(int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

std::u16string styleSignature(const WrenloftTextEditor& value) {
  std::u16string s = platform::shortestDecimal(value.fontSize) + u"|" + value.fontChoice.text() + u"|" +
                     platform::shortestDecimal(value.editorLineHeight) + u"|" +
                     (value.isPlainEditorMode ? u"true" : u"false") + u"|" +
                     (value.isDebugDisableFullStylePassWhileTyping ? u"true" : u"false") + u"|";
  if (value.searchRanges.empty()) {
    s += u"none";
  } else {
    s += integer(static_cast<int64_t>(value.searchRanges.size())) + u":";
    s += value.activeSearchRange
             ? integer(value.activeSearchRange->location) + u"-" + integer(value.activeSearchRange->length)
             : u"nil";
  }
  return s;
}

std::u16string styleSignatureWithoutTail(std::u16string_view signature) {
  const size_t bar = signature.rfind(u'|');
  return bar == std::u16string_view::npos ? std::u16string() : std::u16string(signature.substr(0, bar));
}

}  // namespace editor

void EditorHost::update(const WrenloftTextEditor& value) {
  Coordinator& c = *coordinator_;
  const WrenloftTextEditor previous = c.editorValue();

  // Views and coordinator take the new value; the handlers are installed again for it.
  if (previous.hasEditorBackgroundImage != value.hasEditorBackgroundImage) {
    configureScrollView(*scrollView_, value.hasEditorBackgroundImage, textView_->isDarkAppearance());
  }
  textView_->setShowsWhitespaceMarkers(value.isShowingWhitespace);
  textView_->setWritingReviewHoverHighlight(value.writingReviewHoverHighlight());
  // Taken before the new value's font reaches the layout's estimates below.
  const std::optional<WrenloftTextEditor::ScrollAnchor> placeBefore = readingPlaceBeforeReflow(previous, value);
  c.adoptEditorValue(value);
  c.text = value.text;
  c.selection = value.selection;
  c.scroll().configureLaunchRestore(c, value.launchRestoreSource, value.launchRestoreSelection,
                                    value.launchRestoreScrollFraction);
  c.styling().installHandlers(c, *textView_, value);
  c.scroll().installHandlers(c, *textView_, value);
  c.applyTextCheckingIfNeeded(c.isTextCheckingTemporarilySuspended);
  textView_->setTextContainerInset({0, value.editorVerticalPadding + 96});
  if (previous.fontChoice != value.fontChoice || previous.fontSize != value.fontSize ||
      previous.editorLineHeight != value.editorLineHeight) {
    c.invalidateTypingPreparationCache(u"font");
    editor::applyEstimationParameters(*textView_, value);
  }

  // A guarded edit that applied left the view ahead of the binding; the store receives the new
  // text through the edit's report, so the older binding must not replace it in this pass.
  const bool guardedEditApplied = c.applyPendingCommands(value);
  const bool externalTextApplied = reconcileText(value, guardedEditApplied);
  const std::optional<WrenloftTextEditor::ScrollAnchor> fontChangeAnchor =
      reconcileStyle(value, externalTextApplied, placeBefore);
  reconcileSearchHighlights(value);
  const bool layoutRedone = reconcileLayout(value, fontChangeAnchor, externalTextApplied ? std::nullopt : placeBefore);
  if (awaitsWholeLayout_ && (layoutRedone || scrollView_->isVisible())) {
    awaitsWholeLayout_ = false;
    if (!layoutRedone) {
      editor::resizeTextViewDocument(*textView_, *scrollView_, value, textHeightEstimate(value), caretLineHeight());
    }
  }
  platform::Seconds start = c.now();
  const bool pending = c.scroll().applyPendingSelectionIfNeeded(c, *textView_, value);
  if (value.recordStartupTimingDuration) {
    value.recordStartupTimingDuration(u"selection restore", start,
                                      pending ? u"updateNSView pending=true" : u"updateNSView pending=false");
  }
  if (!pending && !layoutRedone) {
    start = c.now();
    c.scroll().restoreScrollPositionIfNeeded(c, *textView_, value.scrollFraction);
    if (value.recordStartupTimingDuration) value.recordStartupTimingDuration(u"scroll restore", start, u"updateNSView");
  }
  // Lays, refreshes or (focus just turned off) removes the ambient overlay; the handler asks the
  // geometry gate first.
  if ((c.isAmbientFocusEnabled || c.lastAmbientOverlayRange) && c.ambientFocusHandler)
    c.ambientFocusHandler(std::nullopt);
  // The window has sized and shown the view: its first screen is styled before it is painted.
  if (openedTextStyling_.waitsForScreen && scrollView_->isVisible()) styleOpenedLongTextScreen();
}

bool EditorHost::reconcileText(const WrenloftTextEditor& value, bool guardedEditApplied) {
  Coordinator& c = *coordinator_;
  const int64_t revision = value.editorTextRevision;
  const bool revisionMoved = revision != c.lastEditorTextRevision;
  // Only the store's new revision may make a long text compare its whole content (the view's
  // length is checked first: reading a binding that cannot lend its text copies it).
  if (guardedEditApplied) return false;
  if (!revisionMoved && textView_->length() >= editor::kLargeTextLength) return false;
  std::u16string copied;
  const std::u16string& bindingText = value.borrowText ? value.borrowText() : (copied = value.text());
  const int64_t bindingLength = static_cast<int64_t>(bindingText.size());
  if (!revisionMoved && bindingLength >= editor::kLargeTextLength) return false;
  const std::u16string& viewText = textView_->string();
  if (bindingText == viewText) {
    if (revisionMoved) {
      // The store's new revision carries the text the view already shows.
      c.cancelPendingTextPublish();
      c.lastEditorTextRevision = revision;
    }
    return false;
  }
  if (!c.shouldAcceptBindingText(bindingText, viewText, revision)) {
    // Nothing else may change in the store; retry once the writer's last key is 1.5 s old.
    if (c.lastTypingActivityAt > 0) {
      const platform::Seconds wait = std::max(0.0, c.lastTypingActivityAt + 1.5 - c.now());
      if (refusedTextRetry_) refusedTextRetry_->cancel();
      std::weak_ptr<EditorHost> weak = weak_from_this();
      refusedTextRetry_ = services_.queue->postAfter(wait, [weak] {
        if (auto self = weak.lock()) self->setNeedsUpdate();
      });
    }
    return false;
  }
  c.cancelPendingTextPublish();
  textView_->setString(bindingText);
  // The view's undo steps address the text it held; replayed on this one they would corrupt it.
  if (platform::UndoManager* undo = textView_->undoManager(); undo && !undo->isUndoing() && !undo->isRedoing()) {
    undo->removeAllActions(&textView_->textStorage());
  }
  if (value.recordStartupTimingDuration) {
    const std::string chars = std::to_string(bindingLength);
    value.recordStartupTimingDuration(u"textStorage set/replace", c.now(),
                                      u"updateNSView chars=" + std::u16string(chars.begin(), chars.end()));
  }
  c.lastEditorTextRevision = revision;
  c.lastKnownTextLength = bindingLength;
  c.isPinnedInitialRangeStyled = false;
  c.shouldValidateFirstHeaderOnNextTopEntry = true;
  ++c.styleGeneration;
  c.lastKnownScrollAnchor.reset();
  c.lastKnownCaretAnchor.reset();
  c.invalidateTypingPreparationCache(u"externalText");
  return true;
}

std::optional<WrenloftTextEditor::ScrollAnchor> EditorHost::readingPlaceBeforeReflow(const WrenloftTextEditor& previous,
                                                                                     const WrenloftTextEditor& value) {
  Coordinator& c = *coordinator_;
  const bool fontSettingsChanged = previous.fontChoice != value.fontChoice || previous.fontSize != value.fontSize ||
                                   previous.editorLineHeight != value.editorLineHeight;
  if (c.lastLayoutSignature.empty() || c.lastStyleSignature.empty() || c.launchOwnsScroll(c.now())) return std::nullopt;
  if (!fontSettingsChanged && editor::layoutSignature(*scrollView_, value) == c.lastLayoutSignature) return std::nullopt;
  const Range16 visible = visibleCharacterRange();
  if (visible.empty()) return std::nullopt;
  const int64_t caret = textView_->selectedRange().location;
  const bool caretVisible = caret >= visible.location && caret <= visible.location + visible.length;
  // Both are on screen, so laid out: no estimate is needed.
  return c.scroll().captureScrollAnchor(c, *textView_, caretVisible, false);
}

std::optional<WrenloftTextEditor::ScrollAnchor> EditorHost::reconcileStyle(
    const WrenloftTextEditor& value, bool externalTextApplied,
    const std::optional<WrenloftTextEditor::ScrollAnchor>& placeBefore) {
  Coordinator& c = *coordinator_;
  const std::u16string signature = editor::styleSignature(value);
  const std::u16string& old = c.lastStyleSignature;
  if (!externalTextApplied && signature == old) return std::nullopt;

  const bool fontChanged = editor::styleSignatureHead(old) != editor::styleSignatureHead(signature);
  const bool searchOnlyChanged = !externalTextApplied && !old.empty() &&
                                 editor::styleSignatureWithoutTail(old) == editor::styleSignatureWithoutTail(signature) &&
                                 editor::styleSignatureTail(old) != editor::styleSignatureTail(signature);
  // Where the reader was before the new font reflowed the text; the layout step restores it.
  std::optional<WrenloftTextEditor::ScrollAnchor> fontChangeAnchor;
  if (!externalTextApplied && fontChanged && !old.empty() && !c.launchOwnsScroll(c.now())) fontChangeAnchor = placeBefore;
  if (externalTextApplied || fontChanged) {
    c.invalidateTypingPreparationCache(externalTextApplied ? u"externalText" : u"fontStyleChange");
    const platform::FontDescriptor font = resolveFont(value.fontChoice, value.fontSize);
    const platform::FontDescriptor shown = textView_->font();
    if (shown.family != font.family || std::abs(shown.pixelSize - font.pixelSize) > 0.1) {
      // Setting the font resets the layout estimates; they follow it.
      editor::applyEditorFont(*textView_, value);
    }
    textView_->setTypingAttributes(c.baseTypingAttributes());
  }
  c.isPinnedInitialRangeStyled = false;
  c.shouldValidateFirstHeaderOnNextTopEntry = true;
  ++c.styleGeneration;

  const std::u16string& text = textView_->string();
  const auto n = static_cast<int64_t>(text.size());
  const Range16 selected = textView_->selectedRange();
  const bool signatureChanged = signature != old;
  if (signatureChanged && !searchOnlyChanged) {
    c.clearStyledRangeRecords();
    std::optional<Range16> focus = value.activeSearchRange;
    if (!focus && selected.length > 0) focus = selected;
    if (focus) {
      const Range16 inText = editor::clampToText(*focus, n);
      if (inText.length > 0) {
        c.styling().schedulePersistentStylePass(
            c, editor::limitedRestyleRange(inText, selected.location, {0, n}, 3000), LatencyStylePassScope::local, true,
            false, 0);
      }
    }
  } else if (searchOnlyChanged) {
    // The previous matches are still the coordinator's: the highlights are repainted after this.
    std::optional<Range16> range;
    if (c.scroll().isVisibleGeometryTrusted(c, u"searchHighlightRefreshRange", textView_)) {
      range = c.styling().immediateRestyleRange(c, *textView_, c.lastSearchRanges, c.lastActiveSearchRange, selected);
    } else {
      range = editor::limitedRestyleRange(editor::paragraphRangeAt(text, selected.location), selected.location, {0, n},
                                          3000);
    }
    if (range && range->length > 0) {
      c.styling().schedulePersistentStylePass(c, *range, LatencyStylePassScope::visible, true, false, 0);
    }
    c.lastStyleSignature = signature;
    return fontChangeAnchor;
  }

  if (n > editor::kLargeTextLength - 1 || c.isDebugDisableFullStylePassWhileTyping) {
    if (externalTextApplied) showOpenedLongTextStyled();
    // A long text is never restyled whole here; while the writer types, not even near the caret.
    if (c.lastTypingActivityAt > 0 && c.now() - c.lastTypingActivityAt < 2.0) {
      c.reportSkippedStylePass(u"recent-typing-style-signature-visible-denied");
    } else {
      c.styling().scheduleTemporaryMarkdownFeedback(c, *textView_, editor::paragraphRangeAt(text, selected.location),
                                                    u"styleSignatureChanged");
      c.reportSkippedStylePass(u"large-doc-style-signature-temporary-feedback");
    }
  } else {
    if (signatureChanged && !old.empty()) {
      // The screen gets its new look in this pass, where the writer is reading; the rest follows.
      c.scroll().preserveVisiblePosition(c, *textView_, true, WrenloftTextEditor::ScrollOwner::settings, u"styleSignatureChangedFullStyle",
                                         [&] { c.styling().restyleAfterSignatureChange(c, *textView_, selected); });
    }
    c.styling().schedulePersistentStylePass(c, std::nullopt, LatencyStylePassScope::full, true, false, 0.04);
  }
  c.lastStyleSignature = signature;
  return fontChangeAnchor;
}

void EditorHost::showOpenedLongTextStyled() {
  if (openedTextStyling_.nextTurn) openedTextStyling_.nextTurn->cancel();
  openedTextStyling_ = {};
  std::weak_ptr<EditorHost> weak = weak_from_this();
  openedTextStyling_.nextTurn = services_.queue->postAfter(0, [weak] {
    const std::shared_ptr<EditorHost> self = weak.lock();
    if (self && !self->dismantled_) self->styleOpenedLongTextScreen();
  });
}

void EditorHost::styleOpenedLongTextScreen() {
  // A view the window has not shown yet has no screen to style: the window's first sizing of it
  // on screen (the moment a launch restore lets it go) asks again.
  openedTextStyling_ = {};
  openedTextStyling_.waitsForScreen = !scrollView_->isVisible();
  if (openedTextStyling_.waitsForScreen) return;
  Coordinator& c = *coordinator_;
  c.styling().scheduleTemporaryMarkdownFeedback(c, *textView_, Range16{0, 0}, u"launchVisible");
}

void EditorHost::reconcileSearchHighlights(const WrenloftTextEditor& value) {
  Coordinator& c = *coordinator_;
  if (!value.isPlainEditorMode &&
      (value.searchRanges != c.lastSearchRanges || value.activeSearchRange != c.lastActiveSearchRange)) {
    platform::TextStorage& storage = textView_->textStorage();
    applySearchHighlights(storage, value.searchRanges, value.activeSearchRange, {0, storage.length()},
                          platform::editorTextColor());
  }
  c.lastSearchRanges = value.searchRanges;
  c.lastActiveSearchRange = value.activeSearchRange;
}

}  // namespace wrenloft
