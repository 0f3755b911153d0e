#include "editor/editor_host.h"

#include "editor/command_text.h"
#include "editor/diagnostic_text.h"
#include "editor/document_sizing.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_update_pass.h"
#include "editor/search_highlights.h"
#include "platform/fonts/font_resolver.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

void EditorHost::StartupTimings::mark(std::u16string label, std::optional<std::u16string> detail) const {
  if (value.markStartupTiming) value.markStartupTiming(std::move(label), std::move(detail));
}

void EditorHost::StartupTimings::report(std::u16string label, double start, std::optional<std::u16string> detail) const {
  if (value.recordStartupTimingDuration) value.recordStartupTimingDuration(std::move(label), start, std::move(detail));
}

editor::TextHeightEstimate EditorHost::textHeightEstimate(const WrenloftTextEditor& value) const {
  // Used while the document is sized, never kept.
  Coordinator* c = coordinator_.get();
  return [c, &value](std::u16string_view text, int64_t location, int64_t length, double width) {
    return c->scroll().estimatedLineHeight(value, text, location, length, width);
  };
}

editor::CaretLineHeight EditorHost::caretLineHeight() const {
  // Used while the document is sized, never kept.
  Coordinator* c = coordinator_.get();
  EditorTextSurface* surface = textView_;
  return [c, surface](double contentHeight) { return c->scroll().selectedLineRect(*c, *surface, contentHeight); };
}

std::shared_ptr<EditorHost> EditorHost::make(platform::ObservationRegistrar& registrar,
                                             std::function<WrenloftTextEditor()> makeValue, Services services,
                                             QWidget* parent) {
  auto host = std::make_shared<EditorHost>(Passkey{}, registrar, std::move(makeValue), std::move(services));
  std::weak_ptr<EditorHost> weak = host;
  host->changes_ = registrar.observeChanges([weak](platform::ObservationPhase phase, platform::PropertyId id) {
    auto self = weak.lock();
    if (!self || phase != platform::ObservationPhase::didChange || !self->dependencies_.contains(id)) return;
    self->setNeedsUpdate();
  });
  host->makeViews(host->readValue(), parent);
  return host;
}

EditorHost::EditorHost(Passkey, platform::ObservationRegistrar& registrar, std::function<WrenloftTextEditor()> makeValue,
                       Services services)
    : registrar_(registrar), makeValue_(std::move(makeValue)), services_(std::move(services)) {}

EditorHost::~EditorHost() { dismantle(); }

WrenloftTextEditor EditorHost::readValue() {
  std::set<std::string_view> read;
  WrenloftTextEditor value;
  {
    platform::ObservationRegistrar::Subscription tracking =
        registrar_.trackAccess([&read](platform::PropertyId id) { read.insert(id); });
    value = makeValue_();
    readPendingCommands(value);
  }
  dependencies_ = std::move(read);
  return value;
}

void EditorHost::readPendingCommands(const WrenloftTextEditor& value) {
  // The channels are bindings, read lazily; reading them here makes a new post wake the editor.
  // A command is read only while its counter is unhandled, so a pass copies no stale command.
  const auto* c = coordinator_.get();
  auto read = [](int64_t counter, int64_t handled, const auto& command) {
    if (counter != handled) (void)command();
  };
  read(value.pendingMarkdownCommandID(), c ? c->lastHandledMarkdownCommandID : -1, value.pendingMarkdownCommand);
  (void)value.pendingCopyChunkCommandID();
  read(value.pendingEditorTextCommandID(), c ? c->lastHandledEditorTextCommandID : -1, value.pendingEditorTextCommand);
  read(value.pendingClunkerReplacementID(), c ? c->lastHandledClunkerReplacementID : -1, value.pendingClunkerReplacement);
  read(value.pendingWritingReviewEditID(), c ? c->lastHandledWritingReviewEditID : -1, value.pendingWritingReviewEdit);
  // A selection the store asks for (a review pane's step, a search) selects and shows it at
  // once, whatever else changes meanwhile.
  if (value.pendingSelection()) (void)value.pendingSelectionShouldScroll();
}

void EditorHost::makeViews(const WrenloftTextEditor& value, QWidget* parent) {
  const StartupTimings timings{value, services_.queue->clock()};
  const double t0 = timings.now();
  timings.mark(u"textView creation started", u"makeNSView");
  coordinator_ = Coordinator::create(value.text, value.selection, *services_.queue, services_.styling, services_.scroll);
  Coordinator& c = *coordinator_;
  c.adoptEditorValue(value);
  c.dialogs = services_.dialogs;
  c.speech = services_.speech.get();
  c.spelling = services_.spelling;
  // Commands posted before this editor existed were meant for an earlier one.
  c.adoptCommandCountersAsHandled(value);
  // The model's readers take the typing first; an editor taken down hands over nothing.
  if (value.registerPendingTextHandOver) {
    std::weak_ptr<Coordinator> weak = coordinator_;
    value.registerPendingTextHandOver([weak] {
      if (auto coordinator = weak.lock()) coordinator->handOverPendingText();
    });
  }

  double start = timings.now();
  scrollView_ = new EditorScrollView(parent);
  timings.report(u"scrollView creation", start, u"makeNSView");
  start = timings.now();
  textView_ = new LatencyTextView(services_.undoManager, &services_.queue->clock());
  timings.report(u"textView creation", start, u"LatencyTextView");

  // New text takes the base look.
  start = timings.now();
  scrollView_->setDocumentView(textView_);
  editor::applyEditorFont(*textView_, value);
  textView_->setTypingAttributes(c.baseTypingAttributes());
  timings.report(u"font/application setup", start,
                 u"font=" + platform::utf8ToUtf16Lossy(platform::FontResolver::displayName(textView_->font())) +
                     u" size=" + editor::decimalText(static_cast<int64_t>(value.fontSize)));
  start = timings.now();
  configureScrollView(*scrollView_, value.hasEditorBackgroundImage, textView_->isDarkAppearance());
  textView_->setShowsWhitespaceMarkers(value.isShowingWhitespace);
  textView_->setWritingReviewHoverHighlight(value.writingReviewHoverHighlight());
  timings.report(u"font/application setup", start, u"background/richtext/undo/whitespace");
  start = timings.now();
  textView_->setMinimumDocumentHeight(scrollView_->contentSize().height);
  timings.report(u"font/application setup", start, u"resize flags");
  start = timings.now();
  textView_->setTextContainerInset({0, value.editorVerticalPadding + 96});
  timings.report(u"font/application setup", start, u"text inset");
  start = timings.now();
  updateTextContainerGeometry(*textView_, *scrollView_);
  timings.report(u"font/application setup", start, u"text container");

  start = timings.now();
  placeOpenedText(value);
  prepareForTypingAfterFirstPaint();
  const int64_t n = textView_->length();
  timings.report(u"textStorage set/replace", start, u"chars=" + editor::decimalText(n));
  // Checked once the text is in, in the mode the coordinator is in: the spelling marks are found
  // for the text the view shows.
  start = timings.now();
  c.attach(textView_);
  c.applyTextCheckingSettings(c.isTextCheckingTemporarilySuspended);
  timings.report(u"font/application setup", start, u"text checking");
  if (value.launchRestoreSource == u"selection" && value.launchRestoreSelection &&
      n >= editor::kDeferredFirstLayoutLength) {
    // The launch restore puts the selection in place itself, from estimates.
    timings.report(u"selection restore", timings.now(),
                   u"preflight selection skipped before fast launch restore selection=" +
                       editor::rangeText(editor::clampToText(*value.launchRestoreSelection, n)));
  }

  start = timings.now();
  textView_->setDelegate(&c);
  timings.report(u"textView delegate assignment", start, std::nullopt);
  start = timings.now();
  installTextViewHooks();
  panels_ = std::make_unique<TextActionPanels>(coordinator_, scrollView_);
  c.textActionPanels = panels_.get();
  timings.report(u"textView closure wiring", start, std::nullopt);

  c.lastEditorTextRevision = value.editorTextRevision;
  c.lastKnownTextLength = n;
  // What the view shows now; the first update pass restyles nothing unless one of these changed.
  c.lastStyleSignature = editor::styleSignature(value);
  c.lastSearchRanges = value.searchRanges;
  c.lastActiveSearchRange = value.activeSearchRange;
  if (!value.isPlainEditorMode && (!value.searchRanges.empty() || value.activeSearchRange)) {
    applySearchHighlights(textView_->textStorage(), value.searchRanges, value.activeSearchRange,
                          {0, textView_->length()}, platform::editorTextColor());
  }
  c.styling().installHandlers(c, *textView_, value);
  c.scroll().installHandlers(c, *textView_, value);
  finishMaking(value, timings);
  timings.report(u"makeNSView", t0, u"chars=" + editor::decimalText(n));
}

void EditorHost::placeOpenedText(const WrenloftTextEditor& value) {
  std::optional<platform::SharedText> shared = value.shareText ? value.shareText() : std::nullopt;
  if (!shared) {
    textView_->takeString(value.text());
    return;
  }
  if (static_cast<int64_t>(shared->size()) < editor::kLargeTextLength) {
    textView_->setString(shared->str());
    return;
  }
  // The first paint does not wait for the view's own copy of a long text (fresh memory this
  // size costs its page faults too): it shows the model's text, and the copy typing edits in
  // place is taken on the turn after that paint, or by an edit that comes first.
  textView_->shareString(std::move(*shared));
  std::weak_ptr<EditorHost> weak = weak_from_this();
  platform::MainQueue* queue = services_.queue;
  textView_->didFinishFirstPaint = [weak, queue] {
    queue->post([weak] {
      auto self = weak.lock();
      if (self && self->textView_) self->textView_->textStorage().takeOwnershipOfText();
    });
  };
}

void EditorHost::prepareForTypingAfterFirstPaint() {
  // Work the writer's first key would otherwise pay once is done on the queue's turn after the
  // first paint, never before it.
  std::function<void()> afterFirstPaint = std::move(textView_->didFinishFirstPaint);
  std::weak_ptr<EditorHost> weak = weak_from_this();
  platform::MainQueue* queue = services_.queue;
  textView_->didFinishFirstPaint = [weak, queue, afterFirstPaint = std::move(afterFirstPaint)] {
    if (afterFirstPaint) afterFirstPaint();
    queue->post([weak] {
      auto self = weak.lock();
      if (self && !self->dismantled_ && self->services_.styling) self->services_.styling->prepareForTyping();
    });
    if (auto self = weak.lock()) self->startLayingOutAhead();
  };
}

bool EditorHost::isFirstLayoutDeferred() const {
  const Coordinator& c = *coordinator_;
  return c.launchRestoreSource == u"selection" && c.launchRestoreSelection && !c.didRevealApproximateLaunchRestore &&
         !c.launchRestoreCompleted && textView_->length() >= editor::kDeferredFirstLayoutLength;
}

void EditorHost::finishMaking(const WrenloftTextEditor& value, const StartupTimings& timings) {
  Coordinator& c = *coordinator_;
  const auto mark = [&timings](std::u16string label, std::optional<std::u16string> detail) {
    timings.mark(std::move(label), std::move(detail));
  };
  const auto report = [&timings](std::u16string label, double start, std::optional<std::u16string> detail) {
    timings.report(std::move(label), start, std::move(detail));
  };
  c.scroll().configureLaunchRestore(c, value.launchRestoreSource, value.launchRestoreSelection,
                                    value.launchRestoreScrollFraction);
  const int64_t n = textView_->length();
  // A long text restored to a saved selection is shown there first from estimates; styling and
  // laying it out whole would hold up the first frame for text the writer may never scroll to.
  const bool deferred = isFirstLayoutDeferred();
  double start = c.now();
  if (deferred) {
    mark(u"startup full style deferred", u"selection restore pending");
    mark(u"startup ambient overlay deferred", std::nullopt);
  } else if (n < editor::kLargeTextLength) {
    if (const std::optional<platform::Range16> styled = c.styling().runInitialStylePass(c, *textView_, 3000)) {
      report(u"initial style pass", start, u"scope=full range=" + editor::rangeText(*styled));
    }
  } else {
    // A long text opened at the top: its first screen is styled once the window lays it out.
    showOpenedLongTextStyled();
  }

  if (!deferred && (c.isAmbientFocusEnabled || c.lastAmbientOverlayRange) && c.ambientFocusHandler) {
    c.ambientFocusHandler(std::nullopt);
  }

  start = c.now();
  updateTextContainerGeometry(*textView_, *scrollView_);
  if (deferred) {
    const double height = applyApproximateStartupDocumentFrame(*textView_, *scrollView_, value.editorLineHeight);
    mark(u"startup approximate document frame",
         u"height=" + editor::oneDecimalText(height) + u" chars=" + editor::decimalText(n));
    report(u"layoutManager ensureLayout calls", start, u"approximate startup frame no ensureLayout");
  } else {
    // A view the window has not shown yet is sized again at the window's width before it is
    // painted; laying a short text out whole at this width would be thrown away. Only where the
    // text opens at its start: nothing placed now may depend on the lines below the first screen.
    const platform::Range16 selection = textView_->selectedRange();
    awaitsWholeLayout_ = !scrollView_->isVisible() && selection.location == 0 && value.scrollFraction <= 0 &&
                         value.launchRestoreScrollFraction <= 0 &&
                         (!value.launchRestoreSelection || value.launchRestoreSelection->location == 0);
    editor::resizeTextViewDocument(*textView_, *scrollView_, value, textHeightEstimate(value), caretLineHeight(),
                                   awaitsWholeLayout_ ? editor::ShortTextLayout::selectionOnly
                                                      : editor::ShortTextLayout::whole);
    report(u"layoutManager ensureLayout calls", start, u"resizeTextViewDocument");
  }
  c.lastLayoutSignature = editor::layoutSignature(*scrollView_, value);

  start = c.now();
  const bool pending = c.scroll().applyPendingSelectionIfNeeded(c, *textView_, value);
  report(u"selection restore", start, pending ? u"pending=true" : u"pending=false");
  if (!pending) {
    start = c.now();
    c.scroll().restoreScrollPositionIfNeeded(c, *textView_, value.scrollFraction);
    report(u"scroll restore", start, u"makeNSView");
  }

  if (n >= editor::kLargeTextLength) {
    if (deferred) {
      mark(u"startup visible style deferred", u"waiting for first paint");
    } else {
      // The styling refuses whole-view passes this long that are not edit-local; it records the
      // refusal, which is what a reader of the diagnostics needs to see.
      c.styling().schedulePersistentStylePass(c, std::nullopt, LatencyStylePassScope::visible, true, false, 0.04);
    }
  }
}

void EditorHost::installTextViewHooks() {
  // The hooks reach the value's callbacks through the coordinator, which holds the latest value,
  // so an update pass has nothing to reinstall.
  std::weak_ptr<Coordinator> weak = coordinator_;
  LatencyTextView& view = *textView_;
  view.beginLatencyKey = [weak](std::u16string label, LatencyKeyClass keyClass) -> std::optional<int64_t> {
    auto c = weak.lock();
    if (!c || !c->editorValue().beginLatencyKey) return std::nullopt;
    return c->editorValue().beginLatencyKey(std::move(label), keyClass);
  };
  view.endLatencyKey = [weak](std::optional<int64_t> sequence) {
    if (auto c = weak.lock(); c && c->editorValue().endLatencyKey) c->editorValue().endLatencyKey(sequence);
  };
  view.markLatencyPrepareTyping = [weak](double start, double end) {
    if (auto c = weak.lock(); c && c->editorValue().markLatencyPrepareTyping) c->editorValue().markLatencyPrepareTyping(start, end);
  };
  view.beginLatencyInsert = [weak] {
    if (auto c = weak.lock(); c && c->editorValue().beginLatencyInsert) c->editorValue().beginLatencyInsert();
  };
  view.endLatencyInsert = [weak] {
    if (auto c = weak.lock(); c && c->editorValue().endLatencyInsert) c->editorValue().endLatencyInsert();
  };
  view.cancelPendingStyleRefresh = [weak] {
    if (auto c = weak.lock()) c->styling().cancelPendingStyleWork(*c);
  };
  view.prepareForTypingInput = [weak] {
    auto c = weak.lock();
    if (!c) return;
    const Coordinator::TextEngineState state = c->prepareTypingAttributes();
    if (c->editorValue().markLatencyTextEngineState) {
      c->editorValue().markLatencyTextEngineState(state.spellCheckingSuppressed, state.substitutionsDisabled);
    }
  };
  view.normalizeBlankCodeLineInsertion = [weak] {
    if (auto c = weak.lock()) c->normalizeCodeLineSelection();
  };
  view.captureWritingToolsFeedback = [weak](WritingToolsFeedbackKind kind, platform::Range16 range, std::u16string text) {
    if (auto c = weak.lock(); c && c->editorValue().captureWritingToolsFeedback) {
      c->editorValue().captureWritingToolsFeedback(kind, range, std::move(text));
    }
  };
  view.openWritingToolsFeedbackLog = [weak] {
    if (auto c = weak.lock(); c && c->editorValue().openWritingToolsFeedbackLog) c->editorValue().openWritingToolsFeedbackLog();
  };
  std::weak_ptr<EditorHost> host = weak_from_this();
  scrollView_->didResizeContent = [host] {
    if (auto self = host.lock()) self->setNeedsUpdate();
  };
  LatencyTextView* text = textView_;
  scrollView_->prepareForScrollInput = [weak, text] {
    auto c = weak.lock();
    if (!c) return;
    c->lastUserScrollInputAt = c->now();
    c->styling().cancelPendingStyleWork(*c);
    if (!text->hasFocus()) text->setFocus(Qt::OtherFocusReason);
  };
}

void EditorHost::setNeedsUpdate() {
  if (dismantled_) return;
  if (updating_) {
    updateWantedDuringPass_ = true;
    return;
  }
  if (updateQueued_) return;
  updateQueued_ = true;
  std::weak_ptr<EditorHost> weak = weak_from_this();
  services_.queue->post([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->updateQueued_ = false;
    self->updateNow();
  });
}

void EditorHost::updateNow() {
  if (dismantled_) return;
  if (updating_) {
    // A nested loop (a modal dialog) reached us inside a pass: run again once it is over.
    updateWantedDuringPass_ = true;
    return;
  }
  updating_ = true;
  update(readValue());
  updating_ = false;
  if (updateWantedDuringPass_) {
    updateWantedDuringPass_ = false;
    setNeedsUpdate();
  }
}

void EditorHost::flushPendingText() {
  if (!dismantled_ && coordinator_) coordinator_->flushPendingText();
}

void EditorHost::dismantle() {
  if (dismantled_) return;
  dismantled_ = true;
  changes_.cancel();
  if (layingOutAhead_.slice) layingOutAhead_.slice->cancel();
  if (!coordinator_) return;
  // Typing still waiting for its publish reaches the store before the views go.
  coordinator_->flushPendingText();
  if (textView_) {
    // The toolkit may report a focus change while the widgets are destroyed.
    textView_->setDelegate(nullptr);
    if (platform::UndoManager* undo = textView_->undoManager()) {
      undo->removeAllActions(&textView_->textStorage());
      undo->removeAllActions(textView_);
    }
  }
  coordinator_->attach(nullptr);
  coordinator_->textActionPanels = nullptr;
  panels_.reset();
  delete scrollView_;
  scrollView_ = nullptr;
  textView_ = nullptr;
  coordinator_.reset();
}

}  // namespace wrenloft
