#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/latency_text_view.h"
#include "editor/wrenloft_text_editor.h"
#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"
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

  // Asks for an update pass on the next turn (once, however often it is asked).
  void setNeedsUpdate();
  // Reads the value now and reconciles it into the views.
  void updateNow();
  // Takes the editor out of the window: typing not yet published is published first, the
  // coordinator is detached, and no undo step that points at the views outlives them.
  void dismantle();
  bool isDismantled() const { return dismantled_; }

 private:
  void makeViews(const WrenloftTextEditor& value, QWidget* parent);
  void update(const WrenloftTextEditor& value);
  void installTextViewHooks();
  // Reads the value, recording which model properties it depends on.
  WrenloftTextEditor readValue();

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
};

}  // namespace wrenloft
