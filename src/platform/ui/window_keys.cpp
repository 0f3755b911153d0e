#include "platform/ui/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace wrenloft::platform {
namespace {

// Watches the keys of one window. Not a shortcut: the menus may hold Ctrl+W or Esc as
// application keys, and two shortcuts on one key would both stay silent.
class WindowCloseKeys final : public QObject {
 public:
  explicit WindowCloseKeys(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || window_.isNull() || widget->window() != window_.data()) return false;
    if (!closes(*static_cast<QKeyEvent*>(event))) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Kept from every shortcut: the key press that follows closes the window.
      event->accept();
      return true;
    }
    window_->close();
    return true;
  }

 private:
  static bool closes(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_W && modifiers == Qt::ControlModifier);
  }

  QPointer<QWidget> window_;
};

}  // namespace

void closeWithEscapeAndCloseKey(QWidget* window) { new WindowCloseKeys(window); }

}  // namespace wrenloft::platform
