#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWheelEvent;

namespace wrenloft::platform {

enum class InputEventKind { leftMouseDown, leftMouseUp, leftMouseDragged, scrollWheel, keyDown, other };

// The input event the application handled last, as far as scroll decisions need it.
struct InputEventRecord {
  InputEventKind kind = InputEventKind::other;
  QPointer<QWidget> window;
  QPointF globalPosition;
};

// Watches the application's mouse, wheel and key events through an application event filter,
// so code running inside (or after) an event's handling can ask which event that was.
class EventMonitor final : public QObject {
  Q_OBJECT
 public:
  // The process's monitor, installed on the running application at first use.
  static EventMonitor& shared();

  explicit EventMonitor(QObject* parent = nullptr);
  const std::optional<InputEventRecord>& currentEvent() const { return current_; }
  // Lets tests state the event without sending one.
  void setCurrentEvent(std::optional<InputEventRecord> record) { current_ = std::move(record); }

  // Told of every wheel event each time a widget receives it (an ignored wheel goes on to the
  // receiver's parents, so one wheel may arrive several times). A handler only looks: it never
  // takes the event. Handlers may add and remove handlers while being called.
  using WheelHandler = std::function<void(QWidget& receiver, const QWheelEvent& event)>;
  std::uint64_t addWheelHandler(WheelHandler handler);
  void removeWheelHandler(std::uint64_t id);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tellWheelHandlers(QWidget& receiver, const QWheelEvent& event);

  std::optional<InputEventRecord> current_;
  std::vector<std::pair<std::uint64_t, WheelHandler>> wheelHandlers_;
  std::uint64_t nextWheelHandler_ = 1;
};

// True when `event` is the writer working in `scrollView`: a left-button or wheel event over it
// in its window, or a key press while the focus is on it or inside it.
bool isUserScrollingIn(const std::optional<InputEventRecord>& event, const QWidget* scrollView);

}  // namespace wrenloft::platform
