#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "editor/editor_services.h"
#include "model/handoff_sidecar.h"
#include "platform/core/main_queue.h"
#include "platform/speech/speech_synthesizer.h"
#include "platform/text/undo_manager.h"
#include "platform/ui/kit/animate.h"
#include "ui/editor_background.h"
#include "ui/store_view_refresh.h"
#include "ui/writer_surface_layout.h"

namespace wrenloft {

namespace platform {
class Dialogs;
}

class AutosaveFailureNotice;
class EditorHost;
class HandoffSyncBanner;
class NotesPane;
class PaneResizeHandle;
class WrenloftStore;

// The content of the writing window: the editor centred at its line width, one optional column
// on each side (outline reference or notes on the left; browser, writing review or preview on
// the right) with their resize handles, the editor background behind the row, the bottom bar
// under it, the zen-mode display, the draft-syncing banner and the autosave notice over it. It holds no state of its
// own: each evaluation takes every decision afresh from the store, updating the widgets in
// place; the editor and each pane persist while their case holds. The body text is read only
// by the preview, so typing wakes nothing here.
class WriterSurface final : public QWidget {
 public:
  // Makes a pane for the store, owned by `parent`; the pane keeps itself current.
  //
  // A pane never outlives its store. The root view holds the store until every widget under it
  // is gone, so a pane may keep the `WrenloftStore&` it is given for its whole life, on these
  // terms: it is a child of `parent` (never reparented out of the window's content); it observes
  // the store through StoreViewRefresh or the store's registrar, whose subscriptions end with it;
  // and nothing it hands out (a queued call, a timer, a callback kept by a service or another
  // window) reaches the store after the pane is deleted: guard such work with the pane's own
  // lifetime (a QPointer, a QObject context, an alive token) or hold a WeakStoreReference.
  using PaneFactory = std::function<QWidget*(WrenloftStore&, QWidget* parent)>;
  // The panes other parts of the application supply; an empty slot shows a placeholder (the
  // bottom bar and the zen-mode display: nothing).
  struct PaneFactories {
    PaneFactory outlineReference;
    PaneFactory writingReview;
    PaneFactory browser;
    PaneFactory preview;
    PaneFactory bottomBar;
    PaneFactory zenStatus;
  };
  struct Services {
    platform::MainQueue* queue = nullptr;
    platform::UndoManager* undoManager = nullptr;
    std::shared_ptr<EditorStylingService> styling;
    std::shared_ptr<EditorScrollService> scroll;
    platform::Dialogs* dialogs = nullptr;
    PaneFactories panes;
    // Off: no editor (tests of the panes alone).
    bool hostsEditor = true;
    // Reads the editor's text aloud; none keeps the speech commands silent.
    std::shared_ptr<platform::SpeechSynthesizer> speech;
  };

  WriterSurface(WrenloftStore& store, Services services, QWidget* parent = nullptr);
  ~WriterSurface() override;

  // The browser column's own width setter: not finite is ignored, else clamped to 280...900.
  void setBrowserWidth(double width);
  void setDarkAppearance(bool dark);

  EditorHost* editorHost() const { return editor_.get(); }
  const SurfacePlan& plan() const { return plan_; }
  QWidget* leftPane() const { return left_; }
  QWidget* rightPane() const { return right_; }
  PaneResizeHandle* leftHandle() const { return leftHandle_; }
  PaneResizeHandle* rightHandle() const { return rightHandle_; }
  EditorBackgroundView* background() const { return background_; }
  HandoffSyncBanner* banner() const { return banner_; }
  // Shown while the session's autosave fails, whatever else is hidden.
  AutosaveFailureNotice* autosaveNotice() const { return autosaveNotice_; }
  QWidget* bottomBar() const { return bottomBar_; }
  // The editor column and, inside it, the text column, in the surface's coordinates.
  QRect editorColumnRect() const { return editorColumn_; }
  QRect textColumnRect() const { return textColumn_; }
  int evaluations() const { return refresh_ ? refresh_->evaluations() : 0; }
  // Evaluates now (a test, or the first show).
  void evaluateNow();
  // The zen-mode display while it shows or is still leaving, and how far in it stands (0 gone
  // below the bottom edge and transparent, 1 in place).
  QWidget* zenStatus() const { return zenStatus_; }
  double zenStatusPresence() const { return zenPresence_ ? zenPresence_->value() : 0; }

  // How the zen-mode display comes in and goes: the usual view transition.
  static constexpr platform::AnimationSpec kZenTransition{0.2, platform::AnimationCurve::easeInOut};

  // Where Tab and Shift+Tab go from `from`, in reading order: the left column and its handle, the
  // banner, the editor, the right column's handle and the column, the bottom bar, the zen-mode
  // display, each through its own controls in their focus order, round again after the last.
  // Null when `from` lies outside them.
  QWidget* nextInReadingOrder(QWidget* from, bool forward) const;
  // Where Ctrl+Tab and Ctrl+Shift+Tab go from `from`: the first control of the next (or the
  // previous) region in reading order that has one, the resize handles left out, round again after
  // the last, so the text is always one of the stops. Null when `from` lies outside them.
  QWidget* nextPane(QWidget* from, bool forward) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Every Tab under the surface comes here (panes rebuild their controls, which Qt's own chain
  // would put last): it follows nextInReadingOrder.
  bool focusNextPrevChild(bool next) override;
  // Ctrl+Tab and Ctrl+Shift+Tab anywhere under the surface (a pane's control, a web page, the
  // text) follow nextPane, before the focused widget sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Inputs {
    SurfaceInputs surface;
    EditorBackgroundInputs background;
    std::optional<WrenloftHandoffPrompt> prompt;
    std::optional<std::u16string> autosaveFailureNotice;
    double lineWidth = 760;
    bool usesFullWidth = false;
    double horizontalPadding = 48;
  };
  // The regions in reading order, and the controls Tab stops at in one of them.
  std::vector<QWidget*> regions() const;
  static std::vector<QWidget*> stopsIn(const QWidget* region);
  void read();
  void apply();
  void layoutChildren();
  void updateZenStatus();
  void placeZenStatus();
  void zenPresenceChanged();
  // A column replaced (closed, or another in its place) while the keyboard was in it gives the
  // keyboard back to the text.
  void replaceLeft(LeftColumn column);
  void replaceRight(RightColumn column);
  void replaceLeftPane(LeftColumn column);
  void replaceRightPane(RightColumn column);
  bool holdsFocus(const QWidget* region) const;
  void focusTextIfLost(bool lost);
  QWidget* makePane(const PaneFactory& factory, const char* placeholderTitle);

  WrenloftStore& store_;
  Services services_;
  std::shared_ptr<EditorHost> editor_;
  Inputs inputs_;
  SurfacePlan plan_;
  LeftColumn leftCase_ = LeftColumn::none;
  RightColumn rightCase_ = RightColumn::none;
  EditorBackgroundView* background_ = nullptr;
  QWidget* left_ = nullptr;
  PaneResizeHandle* leftHandle_ = nullptr;
  QWidget* right_ = nullptr;
  PaneResizeHandle* rightHandle_ = nullptr;
  QWidget* divider_ = nullptr;
  QWidget* bottomBar_ = nullptr;
  QWidget* zenStatus_ = nullptr;
  std::unique_ptr<platform::AnimatedValue> zenPresence_;
  HandoffSyncBanner* banner_ = nullptr;
  AutosaveFailureNotice* autosaveNotice_ = nullptr;
  QRect editorColumn_;
  QRect textColumn_;
  bool dark_ = false;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
