#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/editor_commands.h"
#include "platform/core/shared_text.h"
#include "model/editor_font_choice.h"
#include "model/latency_records.h"
#include "model/writing_review_types.h"
#include "platform/ui/binding.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

template <class T>
using Binding = platform::Binding<T>;

// The editor as the window describes it on every render: two-way bindings into the store,
// plain values copied from it, and the callbacks through which the editor reports edits,
// selections, scroll positions, command results and timings. The editor reads nothing else of
// the store and tells it nothing else. Callbacks may be left empty; the editor then skips them.
struct WrenloftTextEditor {
  using Range = platform::Range16;
  class Coordinator;

  // Who may move the scroll position: one explicit owner at a time, the launch restore taking
  // precedence while it holds the view.
  enum class ScrollOwner { none, launch, resize, typing, search, settings, idle };

  // A reading position kept across width changes and text replacement.
  struct ScrollAnchor {
    int64_t characterLocation = 0;
    double offsetFromVisibleTop = 0;
    double viewportRatio = 0;
    bool operator==(const ScrollAnchor&) const = default;
  };

  // ---- Bindings ----
  Binding<std::u16string> text;
  // The binding's text lent without a copy, where the model can (valid until the model next
  // changes); none: the update pass reads `text`, which copies it.
  std::function<const std::u16string&()> borrowText;
  // The binding's text shared without a copy, where the model holds it shared (none otherwise,
  // or when left empty): a new view shows it and copies it after its first paint, instead of
  // waiting for a copy of `text`.
  std::function<std::optional<platform::SharedText>()> shareText;
  // Writes the view's text to the model shared with the view, not copied; none: `text` is
  // written with a copy.
  std::function<void(platform::SharedText)> publishSharedText;
  Binding<Range> selection;
  Binding<std::optional<Range>> pendingSelection;
  Binding<bool> pendingSelectionShouldScroll;
  Binding<std::optional<MarkdownCommand>> pendingMarkdownCommand;
  Binding<int64_t> pendingMarkdownCommandID;
  Binding<int64_t> pendingCopyChunkCommandID;
  Binding<std::optional<EditorTextCommand>> pendingEditorTextCommand;
  Binding<int64_t> pendingEditorTextCommandID;
  Binding<std::optional<ClunkerReplacementCommand>> pendingClunkerReplacement;
  Binding<int64_t> pendingClunkerReplacementID;
  Binding<std::optional<WritingReviewEditCommand>> pendingWritingReviewEdit;
  Binding<int64_t> pendingWritingReviewEditID;
  Binding<std::optional<WritingReviewHoverHighlight>> writingReviewHoverHighlight;

  // ---- Plain values ----
  int64_t editorTextRevision = 0;
  double scrollFraction = 0;
  std::u16string launchRestoreSource = u"fallback";
  std::optional<Range> launchRestoreSelection;
  double launchRestoreScrollFraction = 0;
  bool hasRootViewAppeared = false;
  double editorVerticalPadding = 0;
  double editorLineHeight = 5;
  std::vector<Range> searchRanges;
  std::optional<Range> activeSearchRange;
  bool isAmbientFocusEnabled = false;
  bool isPlainEditorMode = false;
  bool isShowingPreview = false;
  // A diagnostic switch that limits full style passes; always false in use.
  bool isDebugDisableFullStylePassWhileTyping = false;
  double fontSize = 18;
  EditorFontChoice fontChoice;
  bool isSpellCheckingEnabled = true;
  bool isGrammarCheckingEnabled = false;
  bool isAutomaticSpellingCorrectionEnabled = false;
  bool isSmartInsertDeleteEnabled = false;
  bool isAutomaticQuoteSubstitutionEnabled = false;
  bool isAutomaticDashSubstitutionEnabled = false;
  bool isAutomaticLinkDetectionEnabled = false;
  bool isAutomaticDataDetectionEnabled = false;
  bool isAutomaticTextReplacementEnabled = false;
  bool isShowingWhitespace = false;
  bool hasEditorBackgroundImage = false;

  // ---- Callbacks ----
  std::function<void(double)> onScrollFractionChange;
  std::function<void(double, std::optional<std::u16string>)> onLiveViewportProgressChange;
  std::function<std::optional<int64_t>(std::u16string, LatencyKeyClass)> beginLatencyKey;
  std::function<void(std::optional<int64_t>)> endLatencyKey;
  std::function<void(double, double)> markLatencyPrepareTyping;
  std::function<void()> beginLatencyInsert;
  std::function<void()> endLatencyInsert;
  std::function<void()> beginLatencyCommand;
  std::function<void()> endLatencyCommand;
  std::function<void()> markLatencyTextDidChange;
  std::function<void(platform::SharedText)> stageEditorBodyDraft;
  std::function<void(Range)> publishEditorSelectionFromTextChange;
  std::function<void(std::u16string, Range)> refreshWritingReviewAfterImmediateEditorMutation;
  std::function<void(std::u16string)> reportCopyChunkStatus;
  std::function<void(std::u16string, std::optional<Range>, std::optional<std::u16string>)> reportClunkerReplacementStatus;
  std::function<void(std::u16string, std::optional<Range>, std::optional<std::u16string>)> reportWritingReviewEditStatus;
  std::function<void(std::u16string)> recordScrollMutationEvent;
  std::function<void()> markLatencyPublish;
  std::function<void(bool, bool)> markLatencyTextEngineState;
  std::function<void()> markLatencyLayoutWidthChanged;
  std::function<void(bool)> markLatencySelectionScrollRequested;
  std::function<void(double, std::optional<std::u16string>, std::optional<int64_t>, std::optional<std::u16string>, bool)>
      markLatencyScroll;
  std::function<void(double, double, double, std::optional<std::u16string>, std::optional<std::u16string>,
                     std::optional<std::u16string>)>
      markLatencyResize;
  std::function<void(LatencyStylePassScope, double, std::optional<double>, std::optional<double>,
                     std::optional<std::u16string>)>
      markLatencyStylePass;
  std::function<void(std::u16string)> recordLaunchRestoreEvent;
  std::function<void(std::u16string)> recordResizeRestoreEvent;
  std::function<void()> markWindowReadyForDisplay;
  std::function<void(std::u16string, std::optional<std::u16string>)> markStartupTiming;
  std::function<void(std::u16string, double, std::optional<std::u16string>)> recordStartupTimingDuration;
  // The one optional callback: without it the editor registers no styling report provider.
  std::optional<std::function<void(std::function<std::u16string()>)>> registerMarkdownStylingReportProvider;
  std::function<void(WritingToolsFeedbackKind, Range, std::u16string)> captureWritingToolsFeedback;
  std::function<void()> openWritingToolsFeedbackLog;
  // Gives the model, once per editor, what hands it the editor's typing still waiting for its
  // publish, so that whatever reads the document reads what the window shows.
  std::function<void(std::function<void()>)> registerPendingTextHandOver;
};

}  // namespace wrenloft
