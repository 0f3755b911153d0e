// The inspector panel follows the store's flag: hidden on every update while off, created only
// once the flag is first seen on.

#include <gtest/gtest.h>

#include "persistence/workspace/workspace_fixture.h"
#include "ui/latency_inspector_panel_presenter.h"

namespace wrenloft {
namespace {

// Stands in for the real panel and logs each call as a word, so a test can compare the whole
// sequence, repeated calls included.
class RecordingPanel final : public LatencyInspectorPanel {
 public:
  void showPanel(WrenloftStore&) override { calls.push_back("show"); }
  void hidePanel(WrenloftStore&) override { calls.push_back("hide"); }
  void storeWillClose(WrenloftStore&) override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

class LatencyInspectorPanelPresenterTest : public testing::WorkspaceFixture {};

TEST_F(LatencyInspectorPanelPresenterTest, TheFlagShowsAndHidesThePanel) {
  auto workspace = launch();
  WrenloftStore& store = *workspace->focusedStore();
  // The panel is shared with the presenter and declared outside its scope, because the test still
  // reads the calls once the presenter is gone.
  auto panel = std::make_shared<RecordingPanel>();
  {
    LatencyInspectorPanelPresenter presenter(store, panel);
    EXPECT_EQ(panel->calls, std::vector<std::string>{"hide"}) << "off at first: hidden, though never shown";

    // Both changes reach the panel without update(). The explicit update() then adds a second
    // "hide" in a row, so a hide is repeated even when the panel is already hidden.
    store.isShowingLatencyInspector.set(true);
    store.isShowingLatencyInspector.set(false);
    presenter.update();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"hide", "show", "hide", "hide"}));
  }
  EXPECT_EQ(panel->calls.back(), "close") << "the session's end lets the panel drop its store";
  store.isShowingLatencyInspector.set(true);
  EXPECT_EQ(panel->calls.back(), "close") << "nothing is heard after the presenter went";
}

}  // namespace
}  // namespace wrenloft
