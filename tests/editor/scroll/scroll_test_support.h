#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_coordinator.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/styling/styling_test_support.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/core/store_test_support.h"
#include "platform/core/testing/manual_queue.h"

// A coordinator run by the real scroll service on a manual clock and queue, counting the
// window reveals and keeping the launch-restore report lines.
namespace wrenloft::testing {

// Short paragraphs of 23 units, one 16-point line each on the fixed metrics.
inline std::u16string linesOfProse(size_t units) {
  std::u16string text;
  while (text.size() < units) text += u"A line of plain prose.\n";
  text.resize(units);
  return text;
}

// Session files that a store made by `harness` restores: `text`, saved at `selection` and
// scrolled to `fraction`.
inline void writeSavedSession(StoreHarness& harness, platform::TemporaryFolder& folder, std::u16string text,
                              platform::Range16 selection, double fraction) {
  harness.session->localPath = folder.child("autosave.json");
  WrenloftLocalStateFile local;
  const platform::Timestamp created = platform::timestampFrom(harnessStartTime() - std::chrono::hours(24));
  local.document = WrenloftDocument{platform::Uuid::random(), u"T", std::move(text), u"", created, created};
  local.editorSelectionLocation = selection.location;
  local.editorSelectionLength = selection.length;
  local.editorScrollFraction = fraction;
  platform::writeWholeFile(*harness.session->localPath, encodeWrenloftJSON(local));
}

struct ScrollFixture {
  explicit ScrollFixture(std::u16string text = u"", std::shared_ptr<EditorStylingService> styling = nullptr)
      : surface(std::move(text)) {
    if (!styling) styling = std::make_shared<NoEditorStyling>();
    coordinator = WrenloftTextEditor::Coordinator::create({}, {}, queue, std::move(styling),
                                                          std::make_shared<EditorScroll>());
    value.markWindowReadyForDisplay = [this] { ++reveals; };
    value.recordLaunchRestoreEvent = [this](std::u16string line) { events.push_back(std::move(line)); };
    coordinator->adoptEditorValue(value);
    coordinator->attach(&surface);
  }
  WrenloftTextEditor::Coordinator& c() { return *coordinator; }
  platform::Seconds now() const { return queue.clock().now(); }
  // The document as tall as its layout, as the text view keeps it.
  void fitDocumentToLayout() { surface.clip.setDocumentSize({400, surface.layoutManager().totalHeight()}); }
  // A shown window: a viewport `height` points high onto a document as tall as its layout.
  void showWindow(double height = 400) {
    coordinator->hasRootViewAppeared = true;
    surface.clip.setBoundsSize({400, height});
    fitDocumentToLayout();
  }

  platform::ManualQueue queue;
  HeadlessSurface surface;
  WrenloftTextEditor value;
  std::shared_ptr<WrenloftTextEditor::Coordinator> coordinator;
  int reveals = 0;
  std::vector<std::u16string> events;
};

}  // namespace wrenloft::testing
