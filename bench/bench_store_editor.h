#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/editor_host.h"
#include "editor/store_editor_value.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "store/wrenloft_store.h"
#include "text_editor_harness.h"

namespace wrenloft::bench {

// A store on manual doubles holding a text, and the editor the window places over it: host,
// coordinator and store on one manual queue, in a 1000 × 800 scroll view.
struct BenchStoreEditor {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  platform::UndoManager undo{&queue};
  std::shared_ptr<WrenloftStore> store;
  std::shared_ptr<EditorHost> host;

  explicit BenchStoreEditor(const std::u16string& text, std::optional<double> fontSize = std::nullopt) {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    if (fontSize) store->editorFontSize.set(*fontSize);
    store->commitEditorBody(text, false, true);
    queue.runUntilIdle();
  }
  BenchStoreEditor(const BenchStoreEditor&) = delete;
  BenchStoreEditor& operator=(const BenchStoreEditor&) = delete;
  ~BenchStoreEditor() {
    if (host) host->dismantle();
  }

  // Places the editor over the store's text, shown and painted; `typing` also gives it the
  // keyboard and counts its paints, as the typing benchmarks need. `windowTurn`: the main queue
  // runs what is due between showing and painting, as the application's event loop does (the
  // update pass the window's sizing asks for comes before the first paint).
  void open(std::shared_ptr<EditorStylingService> styling = nullptr, bool typing = true,
            std::shared_ptr<EditorScrollService> scroll = nullptr, bool windowTurn = false) {
    host = EditorHost::make(store->registrar(), [this] { return makeStoreEditorValue(*store); },
                            {&queue, &undo, std::move(styling), std::move(scroll)});
    host->scrollView()->resize(1000, 800);
    if (typing) countPaintsOf(host->textView());
    host->scrollView()->show();
    if (typing) host->textView()->setFocus();
    if (windowTurn) queue.runUntilIdle();
    settle();
  }
  platform::TextView& view() { return *host->textView(); }
};

}  // namespace wrenloft::bench
