#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_services.h"
#include "editor/editor_text_surface.h"
#include "editor/fence_state_cache.h"
#include "editor/wrenloft_text_editor.h"
#include "platform/core/main_queue.h"
#include "platform/core/work_item.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/recycled_text_copies.h"
#include "platform/text/qt/text_view_delegate.h"

namespace wrenloft {

namespace platform {
class SpeechSynthesizer;
}
class EditorTextActionPanels;
class SpellingDictionary;

// The one object per editor the text view talks to: its delegate, the holder of the text and
// selection bindings and the callbacks of the latest editor value, and of every piece of
// per-editor state, the styling's and the scroll code's included (plain fields they own).
//
// Owned by a std::shared_ptr (create()); every work item it schedules holds it weakly, so work
// left pending when it goes away does nothing. Main thread only.
class WrenloftTextEditor::Coordinator final : public platform::TextViewDelegate,
                                              public std::enable_shared_from_this<WrenloftTextEditor::Coordinator> {
  struct Passkey {};

 public:
  using Range = platform::Range16;
  using Seconds = platform::Seconds;

  // Delays of the text and selection publish, by the text's UTF-16 length.
  static constexpr Seconds kSmallTextPublishDelay = 0.03;
  static constexpr Seconds kLargeTextPublishDelay = 0.22;
  static constexpr Seconds kHugeTextPublishDelay = 0.4;
  static constexpr Seconds kGiantTextPublishDelay = 0.6;
  // However fast the keys come, the text waiting for its publish goes out at the latest this
  // long after the first edit it holds, at every length: the delay above restarts with each key.
  // Never shorter than the longest delay, so a single key still waits its own delay.
  static constexpr Seconds kTextPublishMaxWait = 0.6;
  static constexpr Seconds kLargeTextSelectionPublishDelay = 0.08;
  static constexpr Seconds kTextCheckingRestoreDelay = 1.4;
  static constexpr Seconds kStructuralCommandStyleDelay = 0.02;
  static Seconds textPublishDelay(int64_t length);

  // What an edit touched, recorded before it and consumed by the edit-local styling after it.
  struct PendingEditStyleContext {
    Range preEditStyleRange;
    bool preEditHadMarkdownSyntax = false;
    bool touchedMarkdownStructure = false;
    bool touchedNewline = false;
    bool requiresDestructiveStyleReset = false;
    bool operator==(const PendingEditStyleContext&) const = default;
  };

  // A range the styling has brought up to date, in one style generation.
  struct StyledRangeRecord {
    Range range;
    int64_t generation = 0;
    bool operator==(const StyledRangeRecord&) const = default;
  };

  using ScrollOwner = WrenloftTextEditor::ScrollOwner;

  // The text-engine state a typing preparation reports.
  struct TextEngineState {
    bool spellCheckingSuppressed = false;
    bool substitutionsDisabled = false;
    bool operator==(const TextEngineState&) const = default;
  };

  static std::shared_ptr<Coordinator> create(Binding<std::u16string> text, Binding<Range> selection,
                                             platform::MainQueue& queue, std::shared_ptr<EditorStylingService> styling,
                                             std::shared_ptr<EditorScrollService> scroll);
  Coordinator(Passkey, Binding<std::u16string> text, Binding<Range> selection, platform::MainQueue& queue,
              std::shared_ptr<EditorStylingService> styling, std::shared_ptr<EditorScrollService> scroll);
  ~Coordinator() override;
  Coordinator(const Coordinator&) = delete;
  Coordinator& operator=(const Coordinator&) = delete;

  // The views: the surface the coordinator edits and reads (null once detached).
  void attach(EditorTextSurface* surface);
  EditorTextSurface* surface() const { return surface_; }
  platform::MainQueue& queue() const { return queue_; }
  Seconds now() const { return queue_.clock().now(); }
  EditorStylingService& styling() const { return *styling_; }
  EditorScrollService& scroll() const { return *scroll_; }

  // Copies the mode mirrors and callbacks of a new editor value (make and update passes).
  void adoptEditorValue(const WrenloftTextEditor& value);
  const WrenloftTextEditor& editorValue() const { return editorValue_; }

  // ---- TextViewDelegate ----
  bool textViewShouldChangeText(platform::TextView&, Range range, const std::optional<std::u16string>& replacement) override;
  void textViewDidChangeText(platform::TextView&) override { textDidChange(); }
  void textViewDidChangeSelection(platform::TextView&, Range) override { textViewDidChangeSelection(); }
  bool textViewDoCommand(platform::TextView&, platform::TextViewCommand command) override;
  void textViewDidEndEditing(platform::TextView&) override { flushPendingText(); }

  // ---- Typing and publishing ----
  void textDidChange();
  void textViewDidChangeSelection();
  // The end of editing: the waiting text reaches the store at once (a long text is staged, and
  // stays waiting, so a later flush stages it again).
  void flushPendingText();
  // What a store command that reads the document asks for first: the waiting text reaches the
  // store now, as at the end of editing; nothing when the store holds the view's text already.
  void handOverPendingText();
  void noteEditorActivity(std::u16string_view reason);
  // Marks the view's text as waiting for its publish. The text itself is read from the view when
  // it is published: every change of the view's text passes here or through
  // cancelPendingTextPublish(), so the waiting text is always the view's, and a key in a long
  // text copies nothing.
  void scheduleTextPublish();
  // The publish work item's body: does nothing unless the edit it was made for is still the
  // latest unpublished one (a newer edit or the end-of-editing flush took over).
  void publishPendingText(uint64_t generation);
  // Writes the view's text to the model, through the shared path where the model has one.
  void writeText(platform::SharedText value);
  void publishSelection(Range range, int64_t textLength, bool immediate, bool fromTextChange);
  void scheduleBottomTypingAnchorIfNeeded();

  // ---- Edit style context ----
  bool shouldChangeText(Range range, const std::optional<std::u16string>& replacement);
  void recordPendingEdit(Range range, const std::optional<std::u16string>& replacement);
  bool needsImmediateLocalStyle();
  std::optional<Range> consumePendingEditStyleRange();
  bool isNearDocumentBottom(bool hasReplacement);
  // The edit-local style request after a change (outside plain-editor mode).
  void scheduleEditLocalStyle();

  // ---- Structural typing ----
  bool handleStructuralCommand(platform::TextViewCommand command);
  void indentSelectedLines();
  void outdentSelectedLines();
  bool continueCodeLine();
  bool deleteIndentUnit();
  bool normalizeCodeLineSelection();

  // ---- Typing attributes and text checking ----
  TextEngineState prepareTypingAttributes();
  TextEngineState applyTextCheckingIfNeeded(bool typing);
  TextEngineState applyTextCheckingSettings(bool suspended);
  std::u16string textCheckingSignature(bool typing, int64_t length) const;
  std::u16string typingAttributesSignature(bool code) const;
  void scheduleTextCheckingRestore();
  platform::Attributes baseTypingAttributes() const;
  platform::Attributes codeTypingAttributes(std::optional<platform::FontDescriptor> font,
                                            std::optional<platform::Color> color, bool indented) const;
  platform::ParagraphStyle indentedCodeParagraphStyle(const platform::FontDescriptor& font) const;
  // The content start of the indented code line at the caret and whether the caret is past it.
  std::optional<std::pair<int64_t, bool>> caretCodeLineContentStart();

  // ---- Support routines ----
  bool shouldAcceptBindingText(const std::u16string& bindingText, const std::u16string& viewText, int64_t revision);
  void cancelPendingTextPublish();
  void invalidateTypingPreparationCache(std::u16string_view reason);
  void clearStyledRangeRecords();
  // The owner in effect: `launch` while the launch restore is active, its lock lies ahead or
  // the first sane geometry after it is still awaited; else the explicit owner. Asking may
  // complete an overdue launch restore.
  ScrollOwner effectiveScrollOwner(Seconds now);
  // Whether the launch restore holds the view (its conditions, or an explicit `launch` claim).
  bool launchOwnsScroll(Seconds now);
  void mergePendingStyleRange(std::optional<Range> range, LatencyStylePassScope scope, bool requiresBaseReset);
  static void runLocalStylePass(const std::weak_ptr<Coordinator>& weak, bool editLocal);
  static void runScheduledStylePass(const std::weak_ptr<Coordinator>& weak, LatencyStylePassScope scope, bool editLocal);
  static void visibleViewportStyleRefresh(const std::weak_ptr<Coordinator>& weak);
  void resetFenceStateCache() { fenceStateCache.reset(); }
  // Reports a style pass that did not run.
  void reportSkippedStylePass(std::optional<std::u16string> detail = std::nullopt);

  // ---- Pending commands ----
  // A marker of a chunk of text: "%%" at the start of a line after blanks and tabs.
  struct ChunkMarkerOccurrence {
    Range markerRange;
    Range lineRange;
    bool isStandaloneLine = false;
    bool operator==(const ChunkMarkerOccurrence&) const = default;
  };
  // Applies each command channel whose counter moved since it was last handled, in channel
  // order; true when a guarded edit of this pass applied (the text view then holds newer text
  // than the binding).
  bool applyPendingCommands(const WrenloftTextEditor& value);
  // Takes the value's counters as handled, so a new editor replays nothing posted before it.
  void adoptCommandCountersAsHandled(const WrenloftTextEditor& value);
  void applyMarkdownCommand(const MarkdownCommand& command);
  void applyEditorTextCommand(const EditorTextCommand& command);
  std::u16string copyTextFromMarker();
  WritingReviewApplyResult applyClunkerReplacement(const ClunkerReplacementCommand& command);
  WritingReviewApplyResult applyWritingReviewEdit(const WritingReviewEditCommand& command);
  // One command edit: records the edit, asks, replaces, tells, selects `selectionAfter` (clamped
  // to the new text, also on the binding) and restyles the paragraphs it touched; false when the
  // view refused.
  bool replaceRangeAndSelect(Range range, const std::u16string& replacement, Range selectionAfter);
  void prefixSelectedLines(const std::u16string& prefix, const std::u16string& placeholder, bool stripsHeadingMarkers);
  void numberSelectedLines();
  void convertLinesToParagraph();
  void insertMarker();
  void goToMarker(bool forward);
  void clearAllMarkers();
  void replaceSearchMatch(Range range, const std::u16string& replacement);
  void replaceSearchMatches(std::vector<Range> ranges, const std::u16string& replacement);
  // Puts the clip view back at `origin` (none: nothing).
  void restoreScrollOrigin(std::optional<platform::Point> origin);
  void performTextAction(EditorTextCommand::Kind kind);

  // ---- Spelling and speech (the text actions beside the editing commands) ----
  // Selects the first misspelled word after the selection, going on from the start of the text
  // past its end, and brings it into view; none when the text has none.
  std::optional<Range> checkSpelling();
  // Replaces the selection, while it still holds `word`, with `correction` as one undoable
  // edit; false when it does not (the writer moved on) or the view refused.
  bool correctSelectedMisspelling(const std::u16string& word, const std::u16string& correction);
  // The dictionary accepts `word` from now on (`learn`: in later sessions too).
  void acceptSpelling(const std::u16string& word, bool learn);
  // Reads the selection aloud, or the whole text without one.
  void startSpeaking();
  SpellingDictionary& spellingDictionary() const;

  // Where the spelling commands look words up; null: the process's checker.
  SpellingDictionary* spelling = nullptr;
  // Null: the speech commands do nothing.
  platform::SpeechSynthesizer* speech = nullptr;
  // Null: the commands that show a panel do nothing.
  EditorTextActionPanels* textActionPanels = nullptr;

  // Where the copy command puts text; true when it took it. Defaults to the system clipboard.
  std::function<bool(const std::u16string&)> copyToPasteboard;
  // The alerts of the commands (clear all markers); without it they are answered "Cancel".
  platform::Dialogs* dialogs = nullptr;

  // ---- Bindings ----
  Binding<std::u16string> text;
  Binding<Range> selection;

  // ---- Mode mirrors ----
  bool isAmbientFocusEnabled = false;
  bool isPlainEditorMode = false;
  bool isPreviewOpen = false;
  bool hasRootViewAppeared = false;
  bool isDebugDisableFullStylePassWhileTyping = false;
  bool isExecutingEditLocalPersistentStylePass = false;

  // ---- Handlers installed by the styling and scroll code ----
  std::function<void(std::optional<Range>, LatencyStylePassScope)> styleHandler;
  std::function<void(Range)> idleStyleCleanupHandler;
  std::function<void(Range, std::u16string)> temporaryMarkdownFeedbackHandler;
  std::function<void(Range, Range, std::u16string)> lazyLocalRepairHandler;
  std::function<void(std::optional<Range>)> ambientFocusHandler;
  std::function<std::optional<ScrollAnchor>()> caretAnchorCaptureHandler;
  std::function<void(std::u16string)> viewportResizeRestoreHandler;
  std::function<void()> textCheckingRestoreHandler;

  // ---- Publishing ----
  // Whether a typed text waits for its publish (the latest text not yet published is the view's).
  bool hasPendingTextValue = false;
  // When the first edit the store has not been handed yet was made (none: nothing waits).
  std::optional<Seconds> firstUnpublishedEditAt;
  platform::WorkItemHandle textPublishWorkItem;
  platform::WorkItemHandle selectionPublishWorkItem;
  platform::WorkItemHandle scrollFractionPublishWorkItem;
  std::optional<double> pendingScrollFraction;
  double lastPublishedScrollFraction = 0;

  // ---- Activity stamps (media-clock seconds; 0 means never) ----
  Seconds lastEditorActivityAt = 0;
  Seconds lastTypingActivityAt = 0;
  Seconds lastUserScrollInputAt = 0;
  Seconds lastViewportWidthChangeAt = 0;
  Seconds lastApprovedScrollWriteAt = 0;
  std::u16string lastApprovedScrollWriteCaller = u"-";
  Seconds lastLaunchCompletionAt = 0;
  Seconds lastScrollSettledAt = 0;
  Seconds lastVisibleViewportStyleRefreshAt = 0;
  Seconds lastTemporaryMarkdownFeedbackAt = 0;
  Seconds lastAmbientScrollOverlayRefreshAt = 0;
  Seconds lastFirstHeaderValidationAt = 0;
  Seconds lastLaunchScrollSuppressionLogAt = 0;
  Seconds suppressStoredScrollRestoreUntil = 0;
  Seconds resizeRestoreActiveUntil = 0;
  Seconds launchRestoreStartedAt = 0;
  Seconds launchRestoreLockUntil = 0;

  // ---- Edit context ----
  std::optional<Range> pendingEditRangeHint;
  std::optional<std::u16string> pendingEditReplacementString;
  std::optional<PendingEditStyleContext> pendingEditStyleContext;
  bool preEditWasNearDocumentBottom = false;
  int64_t lastKnownTextLength = 0;

  // ---- Text engine ----
  std::u16string lastTextCheckingSignature;
  std::u16string lastTypingAttributesSignature;
  platform::WorkItemHandle textCheckingRestoreWorkItem;
  bool isTextCheckingTemporarilySuspended = false;
  bool isNormalizingCodeLineSelection = false;

  // ---- Styling state ----
  std::u16string lastStyleSignature;
  std::u16string lastLayoutSignature;
  std::vector<Range> lastSearchRanges;
  std::optional<Range> lastActiveSearchRange;
  std::optional<Range> lastAmbientOverlayRange;
  std::optional<Range> lastAmbientActiveParagraphRange;
  std::optional<Range> lastViewportStyledRange;
  std::optional<Range> lastTemporaryMarkdownFeedbackRange;
  // While a key's own feedback waits for the key's immediate style pass: the ranges that pass took
  // the temporary Markdown feedback off (set only between the two).
  std::optional<std::vector<Range>> keyStylePassClearings;
  // Lays a key's feedback before its immediate style pass rather than after it: the general order,
  // whose result the later one must equal.
  bool layKeyFeedbackBeforeItsStylePass = false;
  std::optional<Range> pendingLocalStyleRange;
  std::optional<Range> pendingFullStyleRange;
  bool pendingLocalStyleRequiresBaseReset = false;
  int64_t styleGeneration = 0;
  std::vector<StyledRangeRecord> styledRangeRecords;
  std::vector<StyledRangeRecord> scrollSoftStyledRangeRecords;
  WrenloftFenceStateCache fenceStateCache;
  bool isPinnedInitialRangeStyled = false;
  int64_t idleStyleCleanupLocation = 0;
  bool shouldValidateFirstHeaderOnNextTopEntry = true;
  Seconds topWorkRateWindowStartedAt = 0;
  std::map<std::u16string, int64_t> topWorkRateCounts;
  std::vector<std::u16string> markdownFeedbackTraceEvents;
  platform::WorkItemHandle localStyleWorkItem;
  platform::WorkItemHandle fullStyleWorkItem;
  platform::WorkItemHandle idleStyleCleanupWorkItem;
  platform::WorkItemHandle temporaryMarkdownFeedbackWorkItem;
  platform::WorkItemHandle lazyLocalRepairWorkItem;
  platform::WorkItemHandle pinnedInitialStyleRepairWorkItem;
  platform::WorkItemHandle ambientScrollOverlayWorkItem;

  // ---- Scroll and launch-restore state ----
  bool isActivelyScrolling = false;
  platform::WorkItemHandle scrollSettledWorkItem;
  platform::WorkItemHandle bottomTypingAnchorWorkItem;
  platform::WorkItemHandle viewportResizeWorkItem;
  platform::Size lastObservedViewportSize{0, 0};
  int64_t resizeRestoreGeneration = 0;
  std::optional<ScrollAnchor> lastKnownScrollAnchor;
  std::optional<ScrollAnchor> lastKnownCaretAnchor;
  std::vector<std::u16string> scrollDebugEvents;
  platform::ClipView* trackedClipView = nullptr;
  int trackedClipViewObserverId = 0;
  bool hasRestoredScrollPosition = false;
  bool isApplyingStoredScrollPosition = false;
  bool didConfigureLaunchRestore = false;
  bool launchRestoreFinalScheduled = false;
  bool launchRestoreCompleted = false;
  bool didRevealApproximateLaunchRestore = false;
  bool postLaunchRequiresSaneGeometryPass = false;
  std::u16string launchRestoreSource = u"fallback";
  std::optional<Range> launchRestoreSelection;
  std::optional<ScrollAnchor> launchRestoreAnchor;
  int64_t launchRestoreFinalGeneration = 0;
  ScrollOwner explicitScrollOwner = ScrollOwner::none;

  // ---- Command bookkeeping ----
  int64_t lastEditorTextRevision = 0;
  int64_t lastHandledMarkdownCommandID = 0;
  int64_t lastHandledCopyChunkCommandID = 0;
  int64_t lastHandledEditorTextCommandID = 0;
  int64_t lastHandledClunkerReplacementID = 0;
  int64_t lastHandledWritingReviewEditID = 0;

 private:
  std::weak_ptr<Coordinator> weakSelf() { return weak_from_this(); }
  // Replaces `range` through the change protocol and selects `selectionAfter`; false when refused.
  bool replaceThroughChangeProtocol(Range range, const std::u16string& replacement, Range selectionAfter);
  void requestStructuralStylePass(Range range);
  // Hands the view's text to `deliver` as the store is to keep it (shared, a copy, or the view's
  // own buffer, which the view then leaves for a copy of its own).
  void publishText(const std::function<void(platform::SharedText)>& deliver);

  platform::MainQueue& queue_;
  uint64_t textPublishGeneration_ = 0;
  // The buffers of the long texts published before, written again once the store lets them go.
  platform::RecycledTextCopies publishedCopies_;
  std::shared_ptr<EditorStylingService> styling_;
  std::shared_ptr<EditorScrollService> scroll_;
  EditorTextSurface* surface_ = nullptr;
  WrenloftTextEditor editorValue_;
};

}  // namespace wrenloft
