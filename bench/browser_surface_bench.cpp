// The browser's wheel handler sees every wheel of the application: its cost per wheel off the page
// and over it, beside the wheel's own delivery to a widget without the handler. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/<dir>/bench/wl_browser_surface_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ui/event_monitor.h"
#include "web/browser/qt/browser_scroll_monitor.h"
#include "web/browser/web_browser_chrome_controller.h"

namespace wrenloft {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_browser_surface_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A window with controls above a page view whose inner widget takes the wheels, and another window.
struct Surface {
  Surface() {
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

  // Where a wheel over the middle of `receiver` is, and its delta: small and alternating, so the
  // controls fold now and then.
  struct Wheel {
    QPointF local, global;
    QPoint pixels;
    quint64 timestamp;
  };
  static Wheel wheel(QWidget* receiver, int step) {
    const QPointF local(receiver->width() / 2.0, receiver->height() / 2.0);
    return {local, receiver->mapToGlobal(local), QPoint(0, (step % 8) < 4 ? -10 : 10), static_cast<quint64>(step) * 16};
  }

  bool started = (application(), true);  // before the widgets
  platform::EventMonitor events;
  QWidget window;
  QWidget other;
  QWidget* controls = nullptr;
  QWidget* page = nullptr;
  QWidget* inner = nullptr;
  WebBrowserChromeController chrome;
  BrowserScrollMonitor monitor{chrome, events};
};

Surface& surface() {
  static Surface* made = new Surface;
  return *made;
}

// Makes one wheel over `receiver` per iteration and hands it to `use`.
template <class Use>
void eachWheel(benchmark::State& state, QWidget* receiver, Use&& use) {
  int step = 0;
  for (auto _ : state) {
    const Surface::Wheel w = Surface::wheel(receiver, ++step);
    QWheelEvent event(w.local, w.global, w.pixels, QPoint(), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(w.timestamp);
    use(event);
  }
}

// What the handler figures below include besides the handler: making the wheel.
void wheelConstructionOnly(benchmark::State& state) {
  eachWheel(state, surface().inner, [](QWheelEvent& event) { benchmark::DoNotOptimize(&event); });
}

void handlerOffThePage(benchmark::State& state) {
  Surface& s = surface();
  eachWheel(state, &s.other, [&](QWheelEvent& event) { s.monitor.handleWheel(s.other, event); });
}

void handlerOverTheControls(benchmark::State& state) {
  Surface& s = surface();
  eachWheel(state, s.controls, [&](QWheelEvent& event) { s.monitor.handleWheel(*s.controls, event); });
}

void handlerOverThePage(benchmark::State& state) {
  Surface& s = surface();
  eachWheel(state, s.inner, [&](QWheelEvent& event) { s.monitor.handleWheel(*s.inner, event); });
  benchmark::DoNotOptimize(s.chrome.isCollapsed());
}

// The peer: the same wheel delivered to the page's inner widget (which passes it on to its
// parents), without and with the application-wide monitor and its handler.
void deliveryWithoutMonitor(benchmark::State& state) {
  Surface& s = surface();
  eachWheel(state, s.inner, [&](QWheelEvent& event) { QApplication::sendEvent(s.inner, &event); });
}

void deliveryWithMonitor(benchmark::State& state) {
  Surface& s = surface();
  qApp->installEventFilter(&s.events);
  eachWheel(state, s.inner, [&](QWheelEvent& event) { QApplication::sendEvent(s.inner, &event); });
  qApp->removeEventFilter(&s.events);
}

BENCHMARK(wheelConstructionOnly);
BENCHMARK(handlerOffThePage);
BENCHMARK(handlerOverTheControls);
BENCHMARK(handlerOverThePage);
BENCHMARK(deliveryWithoutMonitor);
BENCHMARK(deliveryWithMonitor);

}  // namespace
}  // namespace wrenloft
