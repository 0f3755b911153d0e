// Scrolling that folds the browser controls, through the real wheel handler: wheels sent to
// widgets go through the application's event monitor as the writer's would.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ui/event_monitor.h"
#include "web/browser/qt/browser_scroll_monitor.h"
#include "web/browser/web_browser_chrome_controller.h"

namespace wrenloft {
namespace {

// Sends synthetic wheel events past a real application-wide event filter and checks when the
// browser controls fold and come back. `send` turns a `Wheel` into a `QWheelEvent` for one of
// three widgets; `events` sees it as the application's filter, and `monitor`, attached to the
// page, decides what counts for `chrome`. The tests read the outcome from `chrome`, which carries
// a scroll sum from one wheel to the next, so the order and times of the wheels matter.
enum class Target { page, controls, otherWindow };

// Filled by position, vertical before sideways: `{Target::page, -30, 40, 1.1}` is 30 points down
// and 40 sideways at 1.1 s. A negative `dy` scrolls down.
struct Wheel {
  Target target = Target::page;
  double dy = 0;       // points; with `precise` false, wheel notches
  double dx = 0;
  double seconds = 0;  // the event clock
  bool precise = true;
};

// A window with controls above a page view whose inner widget receives the wheels (as the page
// view's render widget does), and a second window.
class ScrollMonitor : public ::testing::Test {
 protected:
  ScrollMonitor() {
    qApp->installEventFilter(&events);
    window.resize(400, 600);
    auto* column = new QVBoxLayout(&window);
    controls = new QWidget(&window);
    controls->setMinimumHeight(80);
    page = new QWidget(&window);
    auto* inside = new QVBoxLayout(page);
    inside->setContentsMargins(0, 0, 0, 0);
    inner = new QWidget(page);
    inside->addWidget(inner);
    column->addWidget(controls);
    column->addWidget(page, 1);
    window.show();
    other.resize(200, 200);
    other.show();
    monitor.attach(page);
  }
  ~ScrollMonitor() override { qApp->removeEventFilter(&events); }

  void send(const Wheel& wheel) {
    QWidget* receiver = wheel.target == Target::page ? inner : wheel.target == Target::controls ? controls : &other;
    const QPointF local(receiver->width() / 2.0, receiver->height() / 2.0);
    const QPoint pixels = wheel.precise ? QPoint(int(wheel.dx), int(wheel.dy)) : QPoint();
    // Qt counts 120 angle units to a notch, so a coarse `dy` of -1 becomes an angle of -120 with
    // no pixel delta.
    const QPoint angle = wheel.precise ? QPoint() : QPoint(int(wheel.dx * 120), int(wheel.dy * 120));
    QWheelEvent event(local, receiver->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(static_cast<quint64>(wheel.seconds * 1000));
    // Delivery is synchronous, so `chrome` already holds the outcome when `send` returns.
    QApplication::sendEvent(receiver, &event);
  }

  bool started = (testing::browserTestApplication(), true);  // before the widgets
  platform::EventMonitor events;
  QWidget window;
  QWidget other;
  QWidget* controls = nullptr;
  QWidget* page = nullptr;
  QWidget* inner = nullptr;
  WebBrowserChromeController chrome;
  // Built from `chrome` and `events`, so it has to be declared after both, and it is destroyed
  // before them.
  BrowserScrollMonitor monitor{chrome, events};
};

TEST_F(ScrollMonitor, DownwardScrollingOverThePageFoldsTheControls) {
  // The sum has to pass 20: 20 alone does not fold, 20 + 4 = 24 does. A gap of 0.75 s keeps the
  // sum and 0.8 s drops it, an upward wheel clears it, and a wheel with `dx` as large as `dy` does
  // not count.
  const struct {
    const char* name;
    std::vector<Wheel> wheels;
    bool collapsed;
  } cases[] = {
      {"30 points at once", {{Target::page, -30, 0, 1}}, true},
      {"20 points alone", {{Target::page, -20, 0, 1}}, false},
      {"20 then 5 within 0.75 s", {{Target::page, -20, 0, 1}, {Target::page, -5, 0, 1.5}}, true},
      {"20 and 20 0.75 s apart", {{Target::page, -20, 0, 1}, {Target::page, -20, 0, 1.75}}, true},
      {"20 and 20 0.8 s apart", {{Target::page, -20, 0, 1}, {Target::page, -20, 0, 1.8}}, false},
      {"one coarse notch", {{Target::page, -1, 0, 1, false}}, true},
      {"down, up, down", {{Target::page, -20, 0, 1}, {Target::page, 2, 0, 1.1}, {Target::page, -20, 0, 1.2}}, false},
      {"mostly sideways", {{Target::page, -30, 30, 1}, {Target::page, -30, 40, 1.1}}, false},
      {"sideways leaves the sum", {{Target::page, -20, 0, 1}, {Target::page, -2, 30, 1.1}, {Target::page, -4, 0, 1.2}},
       true},
      {"over the controls", {{Target::controls, -60, 0, 1}}, false},
      {"over another window", {{Target::otherWindow, -60, 0, 1}}, false},
  };
  for (const auto& row : cases) {
    // The rows share one controller. The first leaves it folded, and the second, which expects
    // unfolded controls, would fail without this.
    chrome.showControls();
    for (const Wheel& wheel : row.wheels) send(wheel);
    EXPECT_EQ(chrome.isCollapsed(), row.collapsed) << row.name;
  }
}

TEST_F(ScrollMonitor, UpwardScrollingShowsTheControlsAndTheSumStartsAfresh) {
  send({Target::page, -30, 0, 1});
  ASSERT_TRUE(chrome.isCollapsed());
  send({Target::page, 3, 0, 1.1});
  EXPECT_TRUE(chrome.isCollapsed());
  send({Target::page, 1, 0, 1.2});
  EXPECT_FALSE(chrome.isCollapsed()) << "3 + 1 points up";
  send({Target::page, -20, 0, 1.3});
  EXPECT_FALSE(chrome.isCollapsed()) << "the downward sum restarted at 0";
  // The sum counts downward points as positive, the opposite sign to `dy`.
  EXPECT_EQ(chrome.accumulated(), 20);
}

TEST_F(ScrollMonitor, EditingAControlOrTurningTheSettingOffShowsTheControlsAndStopsFolding) {
  send({Target::page, -30, 0, 1});
  chrome.setEditingControls(true);  // the address field took the focus
  EXPECT_FALSE(chrome.isCollapsed());
  // The wheels here are 1 s apart, too far to add up, but each brings the 30 points that fold the
  // controls on their own.
  send({Target::page, -30, 0, 2});
  EXPECT_FALSE(chrome.isCollapsed());
  chrome.setEditingControls(false);
  send({Target::page, -30, 0, 3});
  EXPECT_TRUE(chrome.isCollapsed());
  chrome.setEnabled(false);
  EXPECT_FALSE(chrome.isCollapsed());
  send({Target::page, -30, 0, 4});
  EXPECT_FALSE(chrome.isCollapsed());
}

TEST_F(ScrollMonitor, AttachingTheSameViewKeepsOneHandlerAndNoneRemovesIt) {
  monitor.attach(page);
  send({Target::page, -20, 0, 1});
  send({Target::page, -5, 0, 1.1});
  EXPECT_TRUE(chrome.isCollapsed()) << "each wheel counted once";
  monitor.attach(nullptr);
  EXPECT_FALSE(monitor.isInstalled());
  EXPECT_FALSE(chrome.isCollapsed());
  // 60 points would fold the controls if the page still had a handler.
  send({Target::page, -60, 0, 2});
  EXPECT_FALSE(chrome.isCollapsed());
}

}  // namespace
}  // namespace wrenloft
