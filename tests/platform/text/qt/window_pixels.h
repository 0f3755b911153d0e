#pragma once

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QWidget>

namespace wrenloft::platform {

// Pixels of the window over `view` left of `columns`, as the paints left them, that differ from
// the view painted whole; -1 when the two do not even have one size.
inline int pixelsDifferingFromTheWholePaint(QWidget& view, int columns) {
  // The paints still due first. Qt asks for a window's repaint on a timer of the wall clock (one
  // frame of the screen's rate), which a busy machine may not have run yet: the update request
  // sent here paints only the regions marked dirty, as that timer would.
  QEvent update(QEvent::UpdateRequest);
  QApplication::sendEvent(view.window(), &update);
  const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
  const QImage shown =
      view.window()->screen()->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height()).toImage();
  const QImage whole = view.grab().toImage().convertToFormat(shown.format());
  if (shown.size() != whole.size()) return -1;
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < std::min(columns, shown.width()); ++x) differing += shown.pixel(x, y) != whole.pixel(x, y);
  }
  return differing;
}

}  // namespace wrenloft::platform
