/*
 * Captures the accessibility events that text views send, so that a test can compare them with
 * expected ones. Constructing a recorder puts its handler in the sink and marks accessibility
 * active; from then on each event that reaches the sink is flattened into a plain record and
 * queued with its source object. A test then drains the queue for one object and compares the
 * result with records made by the small builder functions. The handler is static and finds its
 * recorder through a shared pointer, so one recorder at a time may be alive.
 */
#pragma once

#include <QAccessible>
#include <QString>

#include <ostream>
#include <vector>

#include "platform/text/qt/text_view_accessible.h"

namespace wrenloft::platform {

// One text event as assistive technology receives it.
struct TextEventRecord {
  QAccessible::Event type = QAccessible::TextCaretMoved;
  int position = -1;  // the change's position, or the caret's for caret and selection events
  QString removed;
  QString inserted;
  int selectionStart = -1, selectionEnd = -1;

  // Compares every field, so those an event kind does not use must keep their defaults on both
  // sides: caretMoved(3) equals a recorded caret event only with empty strings and a selection of
  // -1 to -1.
  bool operator==(const TextEventRecord&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TextEventRecord& r) {
    return out << "{type " << r.type << " at " << r.position << " removed \"" << r.removed.toStdString()
               << "\" inserted \"" << r.inserted.toStdString() << "\" selection " << r.selectionStart << "-"
               << r.selectionEnd << "}";
  }
};

inline TextEventRecord inserted(int at, const QString& text) { return {QAccessible::TextInserted, at, {}, text}; }
inline TextEventRecord removed(int at, const QString& text) { return {QAccessible::TextRemoved, at, text, {}}; }
inline TextEventRecord updated(int at, const QString& before, const QString& after) {
  return {QAccessible::TextUpdated, at, before, after};
}
inline TextEventRecord caretMoved(int at) { return {QAccessible::TextCaretMoved, at}; }
// The caret comes last here but is stored as the position: selected(2, 5, 2) is a selection from 2
// to 5 with the caret at its start.
inline TextEventRecord selected(int start, int end, int caret) {
  return {QAccessible::TextSelectionChanged, caret, {}, {}, start, end};
}

// Announces an active assistive technology and keeps the text views' events, in order, in place
// of the platform's bridge; inactive again when it goes.
class AccessibilityRecorder {
 public:
  AccessibilityRecorder() {
    instance() = this;
    setTextViewEventSink(&AccessibilityRecorder::handle);
    QAccessible::setActive(true);
  }
  ~AccessibilityRecorder() {
    QAccessible::setActive(false);
    setTextViewEventSink(nullptr);
    instance() = nullptr;
  }
  AccessibilityRecorder(const AccessibilityRecorder&) = delete;
  AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

  // The text events sent since the last call, from `object` only.
  std::vector<TextEventRecord> take(QObject* object) {
    std::vector<TextEventRecord> mine;
    for (const auto& [from, record] : events_) {
      if (from == object) mine.push_back(record);
    }
    // Events of other objects are dropped too: after A, B, A, taking A returns two records and
    // taking B then returns none.
    events_.clear();
    return mine;
  }

 private:
  static AccessibilityRecorder*& instance() {
    static AccessibilityRecorder* current = nullptr;
    return current;
  }
  static void handle(QAccessibleEvent* event) {
    AccessibilityRecorder* self = instance();
    if (!self) return;
    // The platform's bridge reads text events through the object's text interface.
    QAccessibleInterface* accessible = event->accessibleInterface();
    if (!accessible || !accessible->textInterface()) {
      // Matches none of the builders' records, so an event without a text interface shows up as a
      // mismatch instead of vanishing.
      self->events_.push_back({event->object(), {QAccessible::InvalidEvent}});
      return;
    }
    TextEventRecord r;
    r.type = event->type();
    switch (event->type()) {
      case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        r.position = e->changePosition();
        r.inserted = e->textInserted();
        break;
      }
      case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        r.position = e->changePosition();
        r.removed = e->textRemoved();
        break;
      }
      case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        r.position = e->changePosition();
        r.removed = e->textRemoved();
        r.inserted = e->textInserted();
        break;
      }
      case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        r.position = e->cursorPosition();
        r.selectionStart = e->selectionStart();
        r.selectionEnd = e->selectionEnd();
        break;
      }
      case QAccessible::TextCaretMoved:
        r.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
      // Other event types leave no record, provided they passed the interface check above.
      default: return;
    }
    self->events_.push_back({event->object(), r});
  }

  // The object pointers are not owned and serve only for comparison in take().
  std::vector<std::pair<QObject*, TextEventRecord>> events_;
};

}  // namespace wrenloft::platform
