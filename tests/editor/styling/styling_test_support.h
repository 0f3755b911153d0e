/*
 * Lets tests run the styling code without a window on screen. The fixture owns a surface, whose
 * edits go straight to a text storage and whose layout uses fixed metrics, and a coordinator built
 * on a manual queue and a scripted scroll service. Tests set the public flags to choose what the
 * surface and the scroll service answer, call the styling code, then read the counters and
 * records. A changed editor value reaches the coordinator through adopt().
 */
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/editor_coordinator.h"
#include "editor/editor_services.h"
#include "editor/editor_text_surface.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/text/clip_view.h"
#include "platform/text/layout_manager.h"
#include "platform/text/testing/fixed_metrics_backend.h"
#include "platform/text/text_container.h"
#include "platform/text/text_storage.h"

// A headless editor for the styling code: the text system on fixed metrics, a clip view, a
// selection and a coordinator holding the editor settings, on a manual clock and queue.
namespace wrenloft::testing {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static. Only one application object may exist, so an existing one is kept, and a new one is left
// alive until the process ends.
inline void stylingTestApplication() {
  static int argc = 1;
  static char name[] = "wl_editor_styling_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class HeadlessSurface final : public EditorTextSurface, private platform::TextStorageObserver {
 public:
  explicit HeadlessSurface(std::u16string text)
      : storage_(std::move(text)), container_(platform::Size{400, platform::kGreatestFiniteMagnitude}),
        layout_(storage_, container_, backend_) {
    storage_.addObserver(this);
  }
  ~HeadlessSurface() override { storage_.removeObserver(this); }

  platform::TextStorage& textStorage() override { return storage_; }
  platform::LayoutManager& layoutManager() override { return layout_; }
  platform::Point textContainerOrigin() const override { return {0, 0}; }
  platform::Range16 selectedRange() const override { return selection_; }
  // Counts each write, even one that sets the range already selected, so a test can see that the
  // code under test left the selection alone.
  void setSelectedRange(platform::Range16 range) override {
    selection_ = range;
    ++selectionWrites;
  }
  platform::ClipView* clipView() override { return inScrollView ? &clip : nullptr; }
  bool hasKeyboardFocus() const override { return focused; }
  bool isInKeyWindow() const override { return keyWindow; }
  // Turning off inScrollView alone makes this false and also takes away the clip view, whatever
  // scrollViewShown says.
  bool isScrollViewVisible() override { return inScrollView && scrollViewShown; }
  void takeKeyboardFocus() override {}
  bool shouldChangeText(platform::Range16, const std::optional<std::u16string>&) override { return true; }
  // Goes straight to the storage, without asking shouldChangeText or calling didChangeText.
  void replaceCharacters(platform::Range16 range, std::u16string_view text) override {
    storage_.replaceCharacters(range, text);
  }
  void didChangeText() override {}
  const platform::AttributesPtr& typingAttributes() const override { return typing_; }
  void setTypingAttributes(platform::Attributes a) override { typing_ = platform::makeAttributes(std::move(a)); }
  bool isUndoingOrRedoing() const override { return false; }
  void setNeedsDisplay() override {}
  TextCheckingSwitches textCheckingSwitches() const override { return {}; }
  void setTextCheckingSwitches(const TextCheckingSwitches&) override {}

  std::optional<platform::FontDescriptor> viewFont() const override { return font; }
  std::optional<platform::Color> viewTextColor() const override { return textColor; }

  // Sets the selection without counting it as a write by the code under test.
  void select(platform::Range16 range) { selection_ = range; }

  platform::ClipView clip;
  bool inScrollView = true;
  // What the view draws unstyled text with; none: a view without a font of its own.
  std::optional<platform::FontDescriptor> font;
  std::optional<platform::Color> textColor;
  bool focused = true;
  bool keyWindow = true;
  bool scrollViewShown = true;
  // Raised by the storage observer below. The count runs on from construction, so tests compare it
  // before and after a pass to see whether the storage was edited.
  int willProcessCount = 0;
  int selectionWrites = 0;

 private:
  void textStorageWillProcessEditing(platform::TextStorage&, const platform::TextStorageEdit&) override {
    ++willProcessCount;
  }

  platform::TextStorage storage_;
  platform::TextContainer container_;
  platform::FixedMetricsBackend backend_;
  // Built from the storage, container and backend, so it has to stay declared after them: members
  // are built in this order and destroyed in reverse.
  platform::LayoutManager layout_;
  platform::Range16 selection_;
  platform::AttributesPtr typing_ = platform::emptyAttributes();
};

// The scroll library as the styling sees it: a scripted launch owner and geometry trust, and a
// record of the gates asked and of the passes run inside the reading-position keeper.
class ScriptedStylingScroll final : public EditorScrollService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator&, platform::Seconds) override {
    return launchActive;
  }
  std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface&) override { return std::nullopt; }
  void scheduleScrollSettled(WrenloftTextEditor::Coordinator&, platform::Seconds) override {}
  void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator&, EditorTextSurface&) override {}
  bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                     const WrenloftTextEditor&) override {
    return false;
  }
  bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator&, std::u16string_view caller,
                                EditorTextSurface*) override {
    // Noted before the answer is given, so a refused caller is on record too.
    gateCallers.emplace_back(caller);
    return trusted;
  }
  void preserveVisiblePosition(WrenloftTextEditor::Coordinator&, EditorTextSurface&, bool caretAnchoring,
                               WrenloftTextEditor::ScrollOwner owner, std::u16string_view,
                               const std::function<void()>& restyle) override {
    // Noted before the restyle runs. An owner other than idle and settings is recorded as other,
    // so tests that compare Kept values can't tell those apart.
    kept.push_back({caretAnchoring, owner == WrenloftTextEditor::ScrollOwner::idle ? u"idle" : owner == WrenloftTextEditor::ScrollOwner::settings ? u"settings" : u"other"});
    // Runs the pass at once and exactly once; without this call the styling handed in would be
    // lost.
    restyle();
  }

  struct Kept {
    bool caretAnchoring = false;
    std::u16string owner;
    bool operator==(const Kept&) const = default;
  };
  bool launchActive = false;
  bool trusted = true;
  std::vector<std::u16string> gateCallers;
  std::vector<Kept> kept;
};

// A coordinator with the given editor settings, no styling service and the scripted scroll.
struct StylingFixture {
  explicit StylingFixture(std::u16string text, double fontSize = 16) : surface(std::move(text)) {
    stylingTestApplication();
    coordinator = WrenloftTextEditor::Coordinator::create({}, {}, queue, std::make_shared<NoEditorStyling>(), scroll);
    // The font size is set on value first, because the coordinator is given it by the adopt call
    // that follows.
    value.fontSize = fontSize;
    coordinator->adoptEditorValue(value);
  }
  void adopt() { coordinator->adoptEditorValue(value); }

  platform::ManualQueue queue;
  std::shared_ptr<ScriptedStylingScroll> scroll = std::make_shared<ScriptedStylingScroll>();
  HeadlessSurface surface;
  WrenloftTextEditor value;
  // Declared last, so this handle is dropped before the surface and the queue are destroyed.
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator;
};

}  // namespace wrenloft::testing
