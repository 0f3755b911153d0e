#pragma once

#include <string_view>

#include <QApplication>
#include <QKeyEvent>

#include "platform/core/testing/manual_queue.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/test_application.h"
#include "platform/text/qt/text_view.h"

namespace wrenloft::platform {

// A text view shown in its scroll view with the keyboard focus, typed into as a person types.
struct TypingEditor {
  explicit TypingEditor(std::u16string_view text = {}) : undo(&queue) {
    scroll.resize(400, 300);
    view = new TextView(&undo);
    view->setFont(FontDescriptor{"DejaVu Sans", 14});
    scroll.setDocumentView(view);
    if (!text.empty()) view->setString(text);
    scroll.show();
    view->setFocus();
  }
  // Every key is its own event-loop turn, as when a person types.
  void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(view, &release);
    queue.runUntilIdle();
  }
  void type(const QString& text) {
    for (QChar c : text) key(c == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
  }

  bool appReady = (testApplication(), true);
  ManualQueue queue;
  UndoManager undo;
  ScrollView scroll;
  TextView* view;
};

}  // namespace wrenloft::platform
