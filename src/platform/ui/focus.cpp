#include "platform/ui/focus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace wrenloft::platform {
namespace {

// Watches the keys that reach a widget and its children first (a shortcut override comes
// before any child could consume the key).
class ExitFilter final : public QObject {
 public:
  ExitFilter(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Claimed here, so the key press comes to this filter instead of a shortcut.
      event->accept();
      return true;
    }
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

void installOnTree(QWidget* root, QObject* filter) {
  root->installEventFilter(filter);
  for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(filter);
}

}  // namespace

void focusOnNextTurn(MainQueue& queue, QWidget* widget) {
  queue.post([target = QPointer<QWidget>(widget)] {
    if (target) target->setFocus(Qt::OtherFocusReason);
  });
}

void onSubmit(QLineEdit* field, std::function<void()> action) {
  QObject::connect(field, &QLineEdit::returnPressed, field, [action = std::move(action)] { action(); });
}

void onExit(QWidget* widget, std::function<void()> action) {
  installOnTree(widget, new ExitFilter(widget, std::move(action)));
}

}  // namespace wrenloft::platform
