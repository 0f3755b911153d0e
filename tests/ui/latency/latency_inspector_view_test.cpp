/*
 * Drives an inspector window with latency data and checks what it shows. InspectorSession joins a
 * test store and telemetry to a panel and its presenter; the tests report keys, scrolls and
 * resizes under a clock moved by hand, then read rows, tiles and labels back from the view. Two
 * store flags, one for recording and one for showing, steer it. The view exists from the first
 * show until the presenter goes, so its use has to fall between the two. Layout, colours, cut text
 * and the clipboard are checked on the same window.
 */
#include "ui/latency/latency_inspector_view.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

#include "telemetry/telemetry_test_support.h"
#include "platform/text/gui/qt_text.h"
#include "ui/bar_views.h"
#include "ui/latency/latency_inspector_panel.h"

namespace wrenloft::testing {
namespace {

// One application serves the whole process, made on the first call and not deleted. QApplication
// keeps referring to argc and argv, so both are static rather than locals that would end with the
// call.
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
  // A base class is built before the members of the class derived from it, so the application
  // exists by the time InspectorSession makes its widgets. A call in that class's own constructor
  // body would come too late.
  ApplicationFirst() { app(); }
};

struct InspectorSession : ApplicationFirst {

  // The order of these members matters: the panel needs the window, and the presenter needs the
  // store and the panel. They are destroyed in reverse, so the presenter goes while those still
  // exist.
  TelemetryHarness h{false};
  QWidget window;
  std::shared_ptr<QtLatencyInspectorPanel> panel = std::make_shared<QtLatencyInspectorPanel>(&window);
  std::optional<LatencyInspectorPanelPresenter> presenter{std::in_place, *h.store, panel};

  void showInspector() {
    h.store->isLatencyRecordingEnabled.set(true);
    h.store->isShowingLatencyInspector.set(true);
    takeInspectorSnapshot(*h.store, true, h.now());
  }
  // Needs an inspector that has been shown: window() is null before the first show and its view()
  // is null once the presenter is gone, and neither is checked.
  LatencyInspectorView& view() { return *panel->window()->view(); }
  // Reports one key press in the order begin key, begin and end of the insert or command, text
  // changed, end key. The clock moves 1, 2 and 1 ms in between and 100 ms after, so keys typed in
  // a row start 104 ms apart. The sequence from the first call ties the end to the same press.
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
  // The snapshot behind the table is held back by time, as the step after the clear shows, so the
  // clock moves on before the publish mark brings in the last keys.
  s.h.advance(0.3);
  s.h.telemetry->markLatencyPublish(*s.h.store, s.h.now());

  EXPECT_EQ(s.rowColumn(0), (QStringList{"6", "5", "4", "3", "2", "1"}));
  EXPECT_EQ(s.rowColumn(2), (QStringList{"delete", "return", "character", "character", "space", "punctuation"}));
  // Row 0 is Delete, typed as a command, so it has a time in column 6 and a dash in the insert
  // column 5. Row 2 is b, which came as an insert.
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
  // Clearing empties the rows but does not resume recording, hence the separate click on the
  // recording button below.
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
  // The window outlives the presenter, because the session still holds the panel, so it can be
  // asked for its view here.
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
  // Fractions run from 0 to 11 / 20. The table keeps the newest eight, i = 11 down to 4, so its
  // first row reads 55.0% and its last 4 / 20 = 20.0%.
  for (int i = 0; i < 12; ++i) {
    s.h.telemetry->markLatencyScroll(*s.h.store, i / 20.0, u"<img src=x>", i, u"a&b", false, s.h.now());
    s.h.advance(0.2);
  }
  for (int i = 0; i < 3; ++i) {
    s.h.telemetry->markLatencyResize(*s.h.store, i, 640, 712.5, u"0-10", std::nullopt, std::nullopt, s.h.now());
  }
  const QStringList scroll = s.view().recentScrollLines();
  ASSERT_EQ(scroll.size(), 1 + 8);
  // section('\t', 1) drops the first column, the frame rate, and compares the rest.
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

// The fonts and colours of a label, for comparison.
struct Look {
  // pixelSize() is -1 for a font set in points, so a match with a positive size also means that
  // the font was sized in pixels.
  int pixelSize;
  int weight;
  QColor color;
  bool operator==(const Look&) const = default;
};
Look lookOf(const QLabel& label) {
  return {label.font().pixelSize(), label.font().weight(), label.palette().color(QPalette::WindowText)};
}
QColor rgb(double r, double g, double b, double a = 1) {
  return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

TEST(LatencyInspector, TitleHeaderAndPanelsStandWhereAndHowTheyAreDrawn) {
  InspectorSession s;
  s.showInspector();
  s.type(u"a", LatencyKeyClass::character);
  s.type(u"b", LatencyKeyClass::character);
  s.h.advance(0.3);
  s.h.telemetry->markLatencyPublish(*s.h.store, s.h.now());
  LatencyInspectorView& view = s.view();
  // Positions and sizes are read below, so the layout is made to run now instead of at a later
  // turn of the event loop.
  view.layout()->activate();
  const QColor ink = rgb(11 / 255.0, 13 / 255.0, 11 / 255.0);
  const QColor secondary = platform::toQColor(secondaryLabelColor(), false);

  // The title: the speedometer symbol before the text, in the primary colour.
  auto* symbol = view.findChild<QLabel*>("latencyInspectorTitleSymbol");
  ASSERT_NE(symbol, nullptr);
  EXPECT_FALSE(symbol->pixmap().isNull()) << "the speedometer symbol is drawn";
  EXPECT_EQ(symbol->pixmap().deviceIndependentSize().toSize(), QSize(18, 18));
  QList<QLabel*> title = view.findChild<QWidget*>("latencyInspectorTitle")->findChildren<QLabel*>();
  ASSERT_EQ(title.size(), 2);
  EXPECT_EQ(title[0], symbol);
  EXPECT_EQ(title[1]->text(), "Latency Inspector");
  EXPECT_EQ(lookOf(*title[1]), (Look{18, QFont::DemiBold, ink}));

  // Copy Report is the prominent button: white on the accent.
  auto* copy = view.findChild<QPushButton*>("latencyCopyReportButton");
  EXPECT_EQ(copy->palette().color(QPalette::Button), rgb(0.32, 0.54, 0.88));
  EXPECT_EQ(copy->palette().color(QPalette::ButtonText), QColor(Qt::white));

  // The summary grid keeps its own width at the leading edge.
  auto* summary = view.findChild<QWidget*>("latencySummaryPanel");
  EXPECT_EQ(summary->x(), 16);
  EXPECT_EQ(summary->width(), summary->sizeHint().width());
  // Taking 16 off each side leaves width - 32; staying below that shows that the grid is not
  // stretched across the window.
  EXPECT_LT(summary->width(), view.width() - 32);

  // The key-press header stands 12 pt above the bordered rows, outside them, in its own look.
  auto* table = view.findChild<QTableView*>("latencyKeyPressTable");
  auto* header = view.findChild<QWidget*>("latencyKeyPressHeader");
  EXPECT_TRUE(table->horizontalHeader()->isHidden());
  EXPECT_FALSE(table->isAncestorOf(header));
  // y() is relative to a widget's parent, so this sum works only as long as header and table share
  // one.
  EXPECT_EQ(table->y() - (header->y() + header->height()), 12);
  QStringList labels;
  for (QLabel* label : header->findChildren<QLabel*>()) {
    labels << label->text();
    EXPECT_EQ(lookOf(*label), (Look{11, QFont::DemiBold, secondary})) << label->text().toStdString();
  }
  EXPECT_EQ(labels,
            (QStringList{"#",       "Key",    "Class", "Gap",       "KeyDown", "Insert",  "Command",    "To Change",
                         "Publish", "Render", "Scope", "RC",        "Syntax",  "Parse",   "Line Range", "Mem MB",
                         "Undo",    "Mut/s",  "FPS",   "Key Stall", "Flags",   "Save ms", "Total",      "Warn"}));

  // Rows in the primary colour, the even key presses striped with it at 3.5 %.
  const LatencyKeyPressModel& rows = view.keyPressModel();
  ASSERT_EQ(rows.rowCount(), 2);
  // Two keys were typed, so row 0 is number 2, which gets the stripe, and row 1 is number 1, which
  // has no background at all.
  EXPECT_EQ(rows.index(0, 0).data().toString(), "2");
  EXPECT_EQ(rows.index(0, 5).data(Qt::ForegroundRole).value<QColor>(), ink);
  QColor stripe = ink;
  stripe.setAlphaF(0.035f);
  EXPECT_EQ(rows.index(0, 5).data(Qt::BackgroundRole).value<QColor>(), stripe);
  EXPECT_FALSE(rows.index(1, 5).data(Qt::BackgroundRole).isValid());

  // The dark look, from the panel: the paper, the text and the rows follow at once.
  s.panel->setDarkAppearance(true);
  EXPECT_EQ(view.palette().color(QPalette::Window), rgb(24 / 255.0, 24 / 255.0, 24 / 255.0));
  // The label pointers were taken before the switch, so this also shows that the same labels are
  // recoloured, not replaced.
  EXPECT_EQ(title[1]->palette().color(QPalette::WindowText), rgb(223 / 255.0, 223 / 255.0, 223 / 255.0));
  EXPECT_EQ(header->findChild<QLabel*>()->palette().color(QPalette::WindowText), platform::toQColor(secondaryLabelColor(), true));
  EXPECT_EQ(rows.index(0, 5).data(Qt::ForegroundRole).value<QColor>(), rgb(223 / 255.0, 223 / 255.0, 223 / 255.0));
  const QStringList empty = view.recentScrollLines();
  EXPECT_EQ(empty.last(), "No scroll samples yet");
}

TEST(LatencyInspector, AWindowMadeInTheDarkLookStartsDark) {
  InspectorSession s;
  // No window exists yet, so the panel has to keep the setting and apply it when it makes one.
  s.panel->setDarkAppearance(true);
  s.showInspector();
  EXPECT_EQ(s.view().palette().color(QPalette::Window), rgb(24 / 255.0, 24 / 255.0, 24 / 255.0));
}

TEST(LatencyInspector, ARecentCellTooNarrowForItsTextIsCutAtItsEnd) {
  InspectorSession s;
  s.showInspector();
  s.h.advance(1);
  const QString range = "120034-120890(len:856)";
  s.h.telemetry->markLatencyScroll(*s.h.store, 0.5, range.toStdU16String(), 3, u"a", false, s.h.now());
  QApplication::processEvents();
  QLabel* cell = nullptr;
  // text() still gives the full range even though the cell draws it cut, which is why the cell can
  // be found by it.
  for (QLabel* label : s.view().findChild<QWidget*>("latencyRecentScroll")->findChildren<QLabel*>()) {
    if (label->text() == range) cell = label;
  }
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->width(), 104);
  const QString elided = cell->fontMetrics().elidedText(range, Qt::ElideRight, 104);
  // Without this the comparison below could pass on a text that fits and needs no cut.
  ASSERT_TRUE(elided.endsWith(QChar(0x2026))) << "the range is wider than its cell";
  // Drawn as a label showing the elided text would draw.
  QWidget holder;
  QLabel expected(&holder);
  expected.setFont(cell->font());
  expected.setPalette(cell->palette());
  expected.setAlignment(cell->alignment());
  expected.setText(elided);
  expected.setFixedSize(cell->size());
  const auto drawn = [](QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so the transparent fill stays and the
    // images compare by what the labels themselves draw.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
  };
  EXPECT_EQ(drawn(*cell), drawn(expected));
}

TEST(LatencyInspector, CopyReportPutsTheStoresReportOnTheClipboard) {
  InspectorSession s;
  s.showInspector();
  // A known text goes on first, so that a report already on the clipboard cannot pass for this
  // copy.
  QGuiApplication::clipboard()->setText("earlier");
  s.view().findChild<QPushButton*>("latencyCopyReportButton")->click();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Wrenloft Latency Report\nCaptured: "));
  EXPECT_EQ(copied.count('\n'), 16);
}

}  // namespace
}  // namespace wrenloft::testing
