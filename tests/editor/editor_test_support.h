#pragma once

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_host.h"
#include "editor/spell_checker.h"
#include "editor/store_editor_value.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "store/core/store_test_support.h"

// An editor on a real store: manual clock and queue, the window's undo manager, recording doubles
// of the styling and scroll services, and keys sent as the toolkit sends them.
namespace wrenloft::testing {

inline QApplication& editorTestApplication() {
  static int argc = 1;
  static char name[] = "wl_editor_tests";
  static char* argv[] = {name, nullptr};
  // Another test support in the same program may have made it already.
  static QApplication* instance = qobject_cast<QApplication*>(QCoreApplication::instance())
                                      ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                      : new QApplication(argc, argv);
  return *instance;
}

// One style request the coordinator made.
struct StyleRequest {
  std::optional<platform::Range16> range;
  LatencyStylePassScope scope = LatencyStylePassScope::local;
  bool requiresBaseReset = false;
  bool isEditLocal = false;
  double delay = 0;
};

class RecordingStyling final : public EditorStylingService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator&, std::optional<platform::Range16> range,
                                   LatencyStylePassScope scope, bool baseReset, bool editLocal,
                                   platform::Seconds delay) override {
    requests.push_back({range, scope, baseReset, editLocal, delay});
  }
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator&) override {
    ++cancellations;
    if (events) events->push_back("cancelStyleWork");
  }
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator&, platform::Range16 range, std::u16string_view) override {
    invalidated.push_back(range);
  }
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16 range,
                                         std::u16string_view reason) override {
    feedback.emplace_back(range, std::u16string(reason));
  }
  std::optional<platform::Range16> runInitialStylePass(WrenloftTextEditor::Coordinator&, EditorTextSurface& surface,
                                                        int64_t) override {
    ++initialPasses;
    return platform::Range16{0, surface.length()};
  }
  int initialPasses = 0;
  void prepareForTyping() override { ++preparations; }
  int preparations = 0;

  std::vector<StyleRequest> requests;
  std::vector<platform::Range16> invalidated;
  std::vector<std::pair<platform::Range16, std::u16string>> feedback;
  int cancellations = 0;
  std::vector<std::string>* events = nullptr;
};

// One anchor restore the layout step asked for, as the scroll service saw it when it ran.
struct AnchorRestore {
  int64_t generation = 0;
  WrenloftTextEditor::ScrollAnchor anchor;
  std::u16string reason;
  bool isSelectionAnchor = false;
  double delay = 0;
  double ranAt = 0;
  // The generation was still the coordinator's (a later width change makes it stale).
  bool current = false;
};

class RecordingScroll final : public EditorScrollService {
 public:
  void installHandlers(WrenloftTextEditor::Coordinator&, EditorTextSurface&, const WrenloftTextEditor&) override {}
  bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator&, platform::Seconds) override {
    return launchActive;
  }
  std::optional<WrenloftTextEditor::ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator&,
                                                                      EditorTextSurface&, bool preferCaret) override {
    return preferCaret ? caretAnchor : topAnchor;
  }
  bool canWriteResizeScroll(WrenloftTextEditor::Coordinator&, std::u16string_view caller) override {
    resizeScrollQuestions.emplace_back(caller);
    return !launchActive;
  }
  void performLayoutResizeAnchorRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface&, int64_t generation,
                                        const WrenloftTextEditor::ScrollAnchor& anchor, std::u16string_view reason,
                                        bool isSelectionAnchor, platform::Seconds delay) override {
    restores.push_back({generation, anchor, std::u16string(reason), isSelectionAnchor, delay, c.now(),
                        generation == c.resizeRestoreGeneration});
  }
  double estimatedLineHeight(const WrenloftTextEditor&, std::u16string_view text, int64_t location, int64_t length,
                             double width) override {
    estimates.push_back({static_cast<int64_t>(text.size()), location, length, width});
    return estimatedHeight;
  }
  struct EstimateQuestion {
    int64_t textLength = 0;
    int64_t location = 0;
    int64_t length = 0;
    double width = 0;
  };
  double estimatedHeight = 0;
  std::vector<EstimateQuestion> estimates;
  bool launchActive = false;
  std::optional<WrenloftTextEditor::ScrollAnchor> caretAnchor;
  std::optional<WrenloftTextEditor::ScrollAnchor> topAnchor;
  std::vector<AnchorRestore> restores;
  std::vector<std::u16string> resizeScrollQuestions;
  std::optional<ReliableScrollGeometry> reliableScrollGeometry(EditorTextSurface&) override { return std::nullopt; }
  void scheduleScrollSettled(WrenloftTextEditor::Coordinator&, platform::Seconds) override {}
  void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator&, EditorTextSurface&) override {
    ++bottomAnchors;
  }
  bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator&, EditorTextSurface&,
                                     const WrenloftTextEditor& value) override {
    if (const std::optional<platform::Range16> pending = value.pendingSelection()) {
      pendingSelections.push_back({*pending, value.pendingSelectionShouldScroll()});
    }
    return answersPendingSelection;
  }
  // The readings of the characters on screen, in the order they are asked for (the last one
  // stays); none reads nothing.
  VisibleRangeReading visibleCharacterRange(WrenloftTextEditor::Coordinator&, EditorTextSurface&, bool) override {
    if (visibleReadings.empty()) return {};
    VisibleRangeReading reading = visibleReadings.front();
    if (visibleReadings.size() > 1) visibleReadings.erase(visibleReadings.begin());
    return reading;
  }
  std::vector<VisibleRangeReading> visibleReadings;
  // Whether the pass is told that a pending selection was applied.
  bool answersPendingSelection = false;
  int bottomAnchors = 0;
  // The selections the store asked for, as the update passes saw them, with their scroll requests.
  std::vector<std::pair<platform::Range16, bool>> pendingSelections;
};

// Prose of exactly `units` UTF-16 units in short paragraphs (one giant paragraph would measure
// the layout, not the editor).
inline std::u16string proseOfLength(size_t units) {
  std::u16string text;
  while (text.size() < units) text += u"A line of plain prose.\n";
  text.resize(units);
  return text;
}

// A store with an editor placed over it. `decorate` may add callbacks to each editor value.
struct EditorFixture {
  // `stylingService` replaces the recording styling double (which then records nothing).
  explicit EditorFixture(std::u16string initialText = {}, std::function<void(WrenloftTextEditor&)> decorate = nullptr,
                         std::shared_ptr<EditorStylingService> stylingService = nullptr)
      : decorate(std::move(decorate)), stylingService(std::move(stylingService)) {
    editorTestApplication();
    // The dictionary loads on a thread of its own; a view painted before it is in draws its marks
    // once it is, on the wall clock, which would make what a test compares depend on the machine's load.
    (void)SpellChecker::shared().isAvailable();
    store = harness.make();
    store->attachUndoManager(nullptr);
    if (!initialText.empty()) {
      store->commitEditorBody(std::move(initialText), false, true);
      harness.queue.runUntilIdle();
    }
    make();
  }
  ~EditorFixture() {
    if (host) host->dismantle();
  }

  // Places a new editor over the same store (the old one is taken down first).
  void make() {
    if (host) host->dismantle();
    EditorHost::Services services{&harness.queue, &undo, stylingService ? stylingService : styling, scroll, &dialogs};
    host = EditorHost::make(
        store->registrar(),
        [this] {
          WrenloftTextEditor value = makeStoreEditorValue(*store);
          if (this->decorate) this->decorate(value);
          return value;
        },
        services);
    host->scrollView()->resize(600, 400);
    host->scrollView()->show();
    view().setFocus();
  }

  LatencyTextView& view() { return *host->textView(); }
  WrenloftTextEditor::Coordinator& coordinator() { return *host->coordinator(); }

  // A key press and release, as the toolkit delivers them, then the rest of that turn.
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&view(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&view(), &release);
    harness.queue.runOneTurn();
  }
  void type(char16_t c) { key(c == u' ' ? Qt::Key_Space : Qt::Key_X, Qt::NoModifier, QString(QChar(c))); }

  StoreHarness harness;
  platform::UndoManager undo{&harness.queue};
  std::shared_ptr<RecordingStyling> styling = std::make_shared<RecordingStyling>();
  std::shared_ptr<RecordingScroll> scroll = std::make_shared<RecordingScroll>();
  platform::FakeDialogs dialogs;
  std::function<void(WrenloftTextEditor&)> decorate;
  std::shared_ptr<EditorStylingService> stylingService;
  std::shared_ptr<WrenloftStore> store;
  std::shared_ptr<EditorHost> host;
};

}  // namespace wrenloft::testing
