#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "editor/document_sizing.h"
#include "editor/editor_coordinator.h"
#include "editor/latency_text_view.h"
#include "editor/spell_checker.h"
#include "editor/text_action_panels.h"
#include "editor/wrenloft_text_editor.h"
#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"
#include "platform/core/work_item.h"
#include "platform/speech/speech_synthesizer.h"
#include "platform/text/undo_manager.h"

namespace wrenloft {

// Places one editor into a window: makes its views and coordinator once from the first editor
// value, reconciles every later value into them, and takes them down again. The value is read
// from the model with read tracking; a change of anything it read asks for one update pass on
// the next main-queue turn, never inside another pass (a pass wanted meanwhile, or while a
// modal dialog runs its own loop, runs after).
//
// Owned by a std::shared_ptr (make()); queued passes hold it weakly.
class EditorHost final : public std::enable_shared_from_this<EditorHost> {
  struct Passkey {};

 public:
  struct Services {
    platform::MainQueue* queue = nullptr;
    platform::UndoManager* undoManager = nullptr;
    std::shared_ptr<EditorStylingService> styling;
    std::shared_ptr<EditorScrollService> scroll;
    // The alerts of the editor's commands; none answers them "Cancel".
    platform::Dialogs* dialogs = nullptr;
    // Reads text aloud for the speech commands; none keeps them silent.
    std::shared_ptr<platform::SpeechSynthesizer> speech;
    // The dictionary of the spelling commands; none: the process's checker.
    SpellingDictionary* spelling = nullptr;
  };

  // `makeValue` builds the editor value from the model observed by `registrar`.
  static std::shared_ptr<EditorHost> make(platform::ObservationRegistrar& registrar,
                                          std::function<WrenloftTextEditor()> makeValue, Services services,
                                          QWidget* parent = nullptr);
  EditorHost(Passkey, platform::ObservationRegistrar& registrar, std::function<WrenloftTextEditor()> makeValue,
             Services services);
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  EditorScrollView* scrollView() const { return scrollView_; }
  LatencyTextView* textView() const { return textView_; }
  const std::shared_ptr<WrenloftTextEditor::Coordinator>& coordinator() const { return coordinator_; }
  // The spelling and substitutions panels (each made when first shown).
  TextActionPanels* textActionPanels() const { return panels_.get(); }

  // Asks for an update pass on the next turn (once, however often it is asked).
  void setNeedsUpdate();
  // Reads the value now and reconciles it into the views.
  void updateNow();
  // Publishes typing still waiting for its publish now, as the quit does before it saves.
  void flushPendingText();
  // Takes the editor out of the window: typing not yet published is published first, the
  // coordinator is detached, and no undo step that points at the views outlives them.
  void dismantle();
  bool isDismantled() const { return dismantled_; }

 private:
  void makeViews(const WrenloftTextEditor& value, QWidget* parent);
  void update(const WrenloftTextEditor& value);
  // The update pass's text step: true when the binding's text replaced the view's.
  bool reconcileText(const WrenloftTextEditor& value, bool guardedEditApplied);
  // The update pass's style-signature and find-highlight steps. A font change returns where the
  // reader was before the new font reflowed the text.
  std::optional<WrenloftTextEditor::ScrollAnchor> reconcileStyle(
      const WrenloftTextEditor& value, bool externalTextApplied,
      const std::optional<WrenloftTextEditor::ScrollAnchor>& placeBefore);
  void reconcileSearchHighlights(const WrenloftTextEditor& value);
  // A long text that just replaced the view's: its screen gets the Markdown feedback as soon as
  // the window has laid it out, not only once the writer scrolls. Tried on the next turn, or on
  // the update pass that follows the window's first sizing when the view was not on screen yet;
  // tried again 0.3 s and 1 s later only while no try has styled anything (a try can be refused).
  void showOpenedLongTextStyled();
  // One try of the above; it styles nothing while the view is not on screen.
  void styleOpenedLongTextScreen();
  // The update pass's layout step: when the width or the font changed, sizes the document again
  // and hands the reading position to the scroll service; true when it did. `fontChangeAnchor`
  // wins over the anchors found now; `placeBefore` stands for the top of the screen when the
  // editor does not have the keyboard.
  bool reconcileLayout(const WrenloftTextEditor& value,
                       const std::optional<WrenloftTextEditor::ScrollAnchor>& fontChangeAnchor,
                       const std::optional<WrenloftTextEditor::ScrollAnchor>& placeBefore);
  // Where the writer reads, taken before a new font, size or width touches the layout: the
  // caret's line where it is on screen when it is, else the first line in view; none while the
  // launch owns the scroll or nothing is laid out yet.
  std::optional<WrenloftTextEditor::ScrollAnchor> readingPlaceBeforeReflow(const WrenloftTextEditor& previous,
                                                                          const WrenloftTextEditor& value);
  // The characters on the laid-out lines in view.
  platform::Range16 visibleCharacterRange();
  // A long text restored to a saved selection is shown from estimates until the launch restore
  // has revealed it; laying it out whole first would hold up the first frame.
  bool isFirstLayoutDeferred() const;
  // The start-up timing lines of a new editor, through the value's callbacks.
  struct StartupTimings {
    const WrenloftTextEditor& value;
    const platform::Clock& clock;
    double now() const { return clock.now(); }
    void mark(std::u16string label, std::optional<std::u16string> detail) const;
    void report(std::u16string label, double start, std::optional<std::u16string> detail) const;
  };
  // Puts the model's text in the new view: shared where the model lends it, else copied.
  void placeOpenedText(const WrenloftTextEditor& value);
  // Has the styling service ready the first key's one-off work once the view has first painted,
  // and the text around the screen laid out ahead in the idle turns after that.
  void prepareForTypingAfterFirstPaint();
  // Lays out ahead the text below the screen, then above it, a slice a turn (the layout manager
  // keeps those layouts aside, so nothing shown changes): the pages paged or scrolled to next
  // find their paragraphs shaped.
  void startLayingOutAhead();
  void scheduleLayingOutAhead(platform::Seconds delay);
  void layOutAheadSlice();
  // The first style pass, the document size and the first scroll position of a new editor.
  void finishMaking(const WrenloftTextEditor& value, const StartupTimings& timings);
  // The scroll service's height estimate of a text, for sizing the document.
  editor::TextHeightEstimate textHeightEstimate(const WrenloftTextEditor& value) const;
  editor::CaretLineHeight caretLineHeight() const;
  void installTextViewHooks();
  // Reads the value, recording which model properties it depends on.
  WrenloftTextEditor readValue();
  void readPendingCommands(const WrenloftTextEditor& value);

  platform::ObservationRegistrar& registrar_;
  std::function<WrenloftTextEditor()> makeValue_;
  Services services_;
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator_;
  EditorScrollView* scrollView_ = nullptr;
  LatencyTextView* textView_ = nullptr;
  platform::ObservationRegistrar::Subscription changes_;
  std::set<std::string_view> dependencies_;
  bool updateQueued_ = false;
  bool updating_ = false;
  bool updateWantedDuringPass_ = false;
  bool dismantled_ = false;
  std::unique_ptr<TextActionPanels> panels_;
  // The pass that retries a binding text the typing guard refused, once the guard lets it in.
  platform::WorkItemHandle refusedTextRetry_;
  // The opened long text's screen styling: its turn after the open, and whether it waits for the
  // window to put the view on screen.
  struct OpenedTextStyling {
    platform::WorkItemHandle nextTurn;
    bool waitsForScreen = false;
  };
  OpenedTextStyling openedTextStyling_;
  // The stretches of text still to lay out ahead, the next first, and the next slice's turn.
  struct LayingOutAhead {
    std::vector<platform::Range16> stretches;
    platform::WorkItemHandle slice;
  };
  LayingOutAhead layingOutAhead_;
  // The document was sized before the window showed the view, from its first paragraphs: the
  // first update pass with the view on screen lays the text out whole, if its layout step did not.
  bool awaitsWholeLayout_ = false;
};

}  // namespace wrenloft
