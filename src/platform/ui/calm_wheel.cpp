#include "platform/ui/calm_wheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace wrenloft::platform {

CalmWheel::CalmWheel(QWidget* owner) : QObject(owner) {}

bool CalmWheel::isValueControl(const QWidget* widget) {
  if (widget == nullptr || qobject_cast<const QScrollBar*>(widget) != nullptr) return false;
  return qobject_cast<const QAbstractSlider*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr;
}

void CalmWheel::calmControlsIn(QWidget* root) {
  if (root == nullptr) return;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (!isValueControl(widget)) continue;
    // Wheel focus would let the very wheel that passes over a control take it.
    if (widget->focusPolicy() & Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
  }
}

bool CalmWheel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
  auto* control = static_cast<QWidget*>(watched);
  if (control->hasFocus()) return false;
  // The page behind the control scrolls instead; the control never sees the wheel. (Qt hands a
  // sent wheel event to its receiver alone, so it goes straight to the scrolling viewport.)
  for (QWidget* ancestor = control->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
    if (area == nullptr) continue;
    auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* viewport = area->viewport();
    const QPointF position = viewport->mapFromGlobal(wheel->globalPosition());
    QWheelEvent forwarded(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(viewport, &forwarded);
    break;
  }
  return true;
}

}  // namespace wrenloft::platform
