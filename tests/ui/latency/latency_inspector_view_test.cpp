#include "ui/latency/latency_inspector_view.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "telemetry/telemetry_test_support.h"
#include "ui/latency/latency_inspector_panel.h"

namespace wrenloft::testing {
namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "wl_ui_latency_tests";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

// A window session's store with the latency telemetry, the inspector presenter of its window,
// and key presses typed the way the editor reports them. The store's own inspector flag handler
// is stood in for: showing turns recording on and takes a forced snapshot.
struct ApplicationFirst {
  ApplicationFirst() { app(); }
};

struct InspectorSession : ApplicationFirst {

  TelemetryHarness h{false};
  QWidget window;
  std::shared_ptr<QtLatencyInspectorPanel> panel = std::make_shared<QtLatencyInspectorPanel>(&window);
  std::optional<LatencyInspectorPanelPresenter> presenter{std::in_place, *h.store, panel};

  void showInspector() {
    h.store->isLatencyRecordingEnabled.set(true);
    h.store->isShowingLatencyInspector.set(true);
    takeInspectorSnapshot(*h.store, true, h.now());
  }
  LatencyInspectorView& view() { return *panel->window()->view(); }
  void type(std::u16string label, LatencyKeyClass keyClass, bool command = false) {
    auto sequence = h.telemetry->beginLatencyKey(*h.store, std::move(label), keyClass, h.now());
    h.advance(0.001);
    command ? h.telemetry->beginLatencyCommand(*h.store, h.now()) : h.telemetry->beginLatencyInsert(*h.store, h.now());
    h.advance(0.002);
    command ? h.telemetry->endLatencyCommand(*h.store, h.now()) : h.telemetry->endLatencyInsert(*h.store, h.now());
    h.telemetry->markLatencyTextDidChange(*h.store, h.now());
    h.advance(0.001);
    h.telemetry->endLatencyKey(*h.store, sequence, h.now());
    h.advance(0.1);
  }
  QStringList rowColumn(int column) const {
    QStringList values;
    const LatencyKeyPressModel& model = const_cast<InspectorSession*>(this)->view().keyPressModel();
    for (int row = 0; row < model.rowCount(); ++row) values << model.index(row, column).data().toString();
    return values;
  }
};

TEST(LatencyInspector, ListsTypedKeysLatestFirstThroughPauseClearAndClose) {
  InspectorSession s;
  EXPECT_EQ(s.panel->window(), nullptr) << "no panel before the first show";
  s.showInspector();
  ASSERT_NE(s.panel->window(), nullptr);
  EXPECT_TRUE(s.panel->window()->isVisible());
  EXPECT_EQ(s.panel->window()->size(), QSize(1260, 620));
  EXPECT_EQ(s.view().statusText(), "Recording");
  EXPECT_EQ(s.view().recordingButtonTitle(), "Pause");

  s.type(u"#", LatencyKeyClass::punctuation);
  s.type(u"Space", LatencyKeyClass::space);
  s.type(u"a", LatencyKeyClass::character);
  s.type(u"b", LatencyKeyClass::character);
  s.type(u"Return", LatencyKeyClass::return_, true);
  s.type(u"Delete", LatencyKeyClass::delete_, true);
  s.h.advance(0.3);
  s.h.telemetry->markLatencyPublish(*s.h.store, s.h.now());

  EXPECT_EQ(s.rowColumn(0), (QStringList{"6", "5", "4", "3", "2", "1"}));
  EXPECT_EQ(s.rowColumn(2), (QStringList{"delete", "return", "character", "character", "space", "punctuation"}));
  EXPECT_NE(s.rowColumn(6)[0], "-") << "a command time for Delete";
  EXPECT_EQ(s.rowColumn(5)[0], "-");
  EXPECT_NE(s.rowColumn(5)[2], "-") << "an insert time for b";
  EXPECT_EQ(s.view().tileValue("Samples"), "6");

  // Pause: no sample is added while paused.
  s.view().findChild<QPushButton*>("latencyRecordingButton")->click();
  EXPECT_EQ(s.view().statusText(), "Paused");
  EXPECT_EQ(s.view().recordingButtonTitle(), "Resume");
  s.type(u"c", LatencyKeyClass::character);
  EXPECT_EQ(s.h.samples().size(), 6u);

  // Clear, Resume, a key: row 1 at once, since the clear reset the snapshot time.
  s.view().findChild<QPushButton*>("latencyClearButton")->click();
  EXPECT_EQ(s.view().keyPressModel().rowCount(), 0);
  EXPECT_EQ(s.view().statusText(), "Paused");
  s.view().findChild<QPushButton*>("latencyRecordingButton")->click();
  s.type(u"d", LatencyKeyClass::character);
  EXPECT_EQ(s.rowColumn(0), QStringList{"1"});
  EXPECT_EQ(s.rowColumn(3), QStringList{"-"}) << "no gap after a clear";

  // Closing hides the panel and, on the next turn of the main queue, clears both flags.
  LatencyInspectorWindow* panel = s.panel->window();
  panel->close();
  EXPECT_TRUE(s.h.store->isShowingLatencyInspector.peek());
  s.h.base.queue.runUntilIdle();
  EXPECT_FALSE(s.h.store->isShowingLatencyInspector.peek());
  EXPECT_FALSE(s.h.store->isLatencyRecordingEnabled.peek());
  EXPECT_FALSE(panel->isVisible());
  s.type(u"e", LatencyKeyClass::character);
  EXPECT_EQ(s.h.samples().size(), 1u) << "nothing recorded while the inspector is closed";

  // Showing again reuses the same panel where the user left it.
  panel->move(40, 50);
  s.showInspector();
  EXPECT_EQ(s.panel->window(), panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->pos(), QPoint(40, 50));

  // The window session closes: the panel lets go of its store.
  s.presenter.reset();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->view(), nullptr);
}

TEST(LatencyInspector, RecentTablesAndTilesFollowScrollAndResizeSamples) {
  InspectorSession s;
  s.showInspector();
  EXPECT_EQ(s.view().recentScrollLines(),
            (QStringList{"FPS\tPos\tChars\tState\tStyle\tAnchor", "No scroll samples yet"}));
  EXPECT_EQ(s.view().recentResizeLines(),
            (QStringList{"MS\tWidth\tBefore\tAfter\tAnchor", "No resize samples yet"}));

  s.h.advance(1);
  for (int i = 0; i < 12; ++i) {
    s.h.telemetry->markLatencyScroll(*s.h.store, i / 20.0, u"<img src=x>", i, u"a&b", false, s.h.now());
    s.h.advance(0.2);
  }
  for (int i = 0; i < 3; ++i) {
    s.h.telemetry->markLatencyResize(*s.h.store, i, 640, 712.5, u"0-10", std::nullopt, std::nullopt, s.h.now());
  }
  const QStringList scroll = s.view().recentScrollLines();
  ASSERT_EQ(scroll.size(), 1 + 8);
  EXPECT_EQ(scroll[1].section('\t', 1), "55.0%\t<img src=x>\tsettled\t- -\ta&b");
  EXPECT_TRUE(scroll[8].section('\t', 1).startsWith("20.0%"));
  const QStringList resize = s.view().recentResizeLines();
  ASSERT_EQ(resize.size(), 1 + 3);
  EXPECT_EQ(resize[1], "2.0\t640.0 -> 712.5\t0-10\t-\t-");
  EXPECT_EQ(s.view().tileValue("Width"), "640.0 -> 712.5");
  EXPECT_EQ(s.view().tileValue("Resize ms"), "2.0");
  EXPECT_EQ(s.view().tileValue("Visible chars"), "<img src=x>");
  EXPECT_EQ(s.view().tileValue("Scroll %"), "55.0%");

  s.view().findChild<QPushButton*>("latencyClearButton")->click();
  EXPECT_EQ(s.view().recentScrollLines().size(), 2);
  EXPECT_EQ(s.view().tileValue("Width"), "-");
  EXPECT_EQ(s.view().tileValue("Scroll state"), "Settled");
}

TEST(LatencyInspector, CopyReportPutsTheStoresReportOnTheClipboard) {
  InspectorSession s;
  s.showInspector();
  QGuiApplication::clipboard()->setText("earlier");
  s.view().findChild<QPushButton*>("latencyCopyReportButton")->click();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Wrenloft Latency Report\nCaptured: "));
  EXPECT_EQ(copied.count('\n'), 16);
}

}  // namespace
}  // namespace wrenloft::testing
