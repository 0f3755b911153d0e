#include "platform/ui/window_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace wrenloft::platform {

void closeWithEscapeAndCloseKey(QWidget* window) {
  // Ctrl+W by name: the platform's standard close keys differ between desktops and themes.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
  }
}

}  // namespace wrenloft::platform
