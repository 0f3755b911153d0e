#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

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

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<InputEventRecord> current_;
};

// True when `event` is the writer working in `scrollView`: a left-button or wheel event over it
// in its window, or a key press while the focus is on it or inside it.
bool isUserScrollingIn(const std::optional<InputEventRecord>& event, const QWidget* scrollView);

}  // namespace wrenloft::platform
