#include "editor/editor_host.h"

#include "platform/ui/theme_colors.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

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
  }
  dependencies_ = std::move(read);
  return value;
}

void EditorHost::makeViews(const WrenloftTextEditor& value, QWidget* parent) {
  coordinator_ = Coordinator::create(value.text, value.selection, *services_.queue, services_.styling, services_.scroll);
  Coordinator& c = *coordinator_;
  c.adoptEditorValue(value);

  scrollView_ = new EditorScrollView(parent);
  textView_ = new LatencyTextView(services_.undoManager, &services_.queue->clock());
  scrollView_->setDocumentView(textView_);
  configureScrollView(*scrollView_, value.hasEditorBackgroundImage, textView_->isDarkAppearance());
  textView_->setTextContainerInset({0, value.editorVerticalPadding + 96});

  // New text takes the base look; the text checking starts in the mode the coordinator is in.
  textView_->setTypingAttributes(c.baseTypingAttributes());
  textView_->setString(value.text());
  c.attach(textView_);
  textView_->setDelegate(&c);
  c.lastEditorTextRevision = value.editorTextRevision;
  c.applyTextCheckingSettings(c.isTextCheckingTemporarilySuspended);
  textView_->setShowsWhitespaceMarkers(value.isShowingWhitespace);
  textView_->setWritingReviewHoverHighlight(value.writingReviewHoverHighlight());
  installTextViewHooks();
  c.styling().installHandlers(c, *textView_, value);
  c.scroll().installHandlers(c, *textView_, value);
  c.scroll().applyPendingSelectionIfNeeded(c, *textView_, value);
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

void EditorHost::update(const WrenloftTextEditor& value) {
  Coordinator& c = *coordinator_;
  const WrenloftTextEditor previous = c.editorValue();
  c.adoptEditorValue(value);
  c.text = value.text;
  c.selection = value.selection;

  std::u16string bindingText = value.text();
  const std::u16string& viewText = textView_->string();
  if (bindingText != viewText && c.shouldAcceptBindingText(bindingText, viewText, value.editorTextRevision)) {
    c.cancelPendingTextPublish();
    textView_->setString(bindingText);
    c.invalidateTypingPreparationCache(u"bindingText");
    c.lastKnownTextLength = textView_->string().size();
  }
  c.lastEditorTextRevision = value.editorTextRevision;

  if (previous.fontChoice != value.fontChoice || previous.fontSize != value.fontSize ||
      previous.editorLineHeight != value.editorLineHeight) {
    c.invalidateTypingPreparationCache(u"font");
  }
  if (previous.hasEditorBackgroundImage != value.hasEditorBackgroundImage) {
    configureScrollView(*scrollView_, value.hasEditorBackgroundImage, textView_->isDarkAppearance());
  }
  textView_->setTextContainerInset({0, value.editorVerticalPadding + 96});
  textView_->setShowsWhitespaceMarkers(value.isShowingWhitespace);
  textView_->setWritingReviewHoverHighlight(value.writingReviewHoverHighlight());
  c.applyTextCheckingIfNeeded(c.isTextCheckingTemporarilySuspended);
  c.styling().installHandlers(c, *textView_, value);
  c.scroll().installHandlers(c, *textView_, value);
  c.scroll().applyPendingSelectionIfNeeded(c, *textView_, value);
}

void EditorHost::dismantle() {
  if (dismantled_) return;
  dismantled_ = true;
  changes_.cancel();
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
  delete scrollView_;
  scrollView_ = nullptr;
  textView_ = nullptr;
  coordinator_.reset();
}

}  // namespace wrenloft
