/*
 * Ties each control to a binding in two directions. follow() has the bridge rerun a function that
 * reads the binding and shows its value, while a connection to the control's own signal writes the
 * writer's edits back. The lambdas hold copies of the binding, so the model property behind it
 * must outlive the control.
 */
#include "platform/ui/control_binding.h"

#include <algorithm>
#include <limits>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace wrenloft::platform {
namespace {

// Shows the model's value in the control without announcing it as the writer's edit.
template <class Control, class Show>
void follow(StoreQtBridge& bridge, Control* control, Show show) {
  bridge.track(control, [control, show] {
    // Without this, setValue() or setChecked() would emit its change signal and write the shown
    // value back to the model. Other listeners of the control miss the change as well.
    const QSignalBlocker quiet(control);
    show();
  });
}

// Narrows by clamping, since a plain cast could wrap: 3000000000 becomes 2147483647, not a
// negative number.
int clampedInt(int64_t value) {
  return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void bindChecked(StoreQtBridge& bridge, QAbstractButton* button, Binding<bool> binding) {
  // Must come before the first setChecked(), which has no effect on a button that is not
  // checkable.
  button->setCheckable(true);
  follow(bridge, button, [button, binding] { button->setChecked(binding()); });
  QObject::connect(button, &QAbstractButton::toggled, button, [binding](bool on) { binding.write(on); });
}

void bindText(StoreQtBridge& bridge, QLineEdit* field, Binding<std::u16string> binding) {
  follow(bridge, field, [field, binding] {
    const QString text = QString::fromStdU16String(binding());
    // Rewriting the same text would move the caret to the end while the writer types.
    if (field->text() != text) field->setText(text);
  });
  // textEdited reports only the user's edits, while textChanged would also report setText().
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [binding](const QString& text) { binding.write(text.toStdU16String()); });
}

void bindValue(StoreQtBridge& bridge, QAbstractSlider* slider, Binding<int64_t> binding) {
  follow(bridge, slider, [slider, binding] { slider->setValue(clampedInt(binding())); });
  QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [binding](int value) { binding.write(value); });
}

void bindValue(StoreQtBridge& bridge, QSpinBox* box, Binding<int64_t> binding) {
  follow(bridge, box, [box, binding] { box->setValue(clampedInt(binding())); });
  QObject::connect(box, &QSpinBox::valueChanged, box, [binding](int value) { binding.write(value); });
}

void bindValue(StoreQtBridge& bridge, QDoubleSpinBox* box, Binding<double> binding) {
  follow(bridge, box, [box, binding] { box->setValue(binding()); });
  QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [binding](double value) { binding.write(value); });
}

}  // namespace wrenloft::platform
