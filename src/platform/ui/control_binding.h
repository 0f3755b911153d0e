#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/binding.h"
#include "platform/ui/store_qt_bridge.h"

class QAbstractButton;
class QAbstractSlider;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace wrenloft::platform {

// Two-way ties of a control to a model property. The control shows the binding's value and
// follows its changes (once per turn); the writer's edits write through the binding. Setting
// the control from the model never writes back. Each tie ends with its control. A control that
// shows a clamped setting keeps to the clamped range itself (its minimum and maximum).
void bindChecked(StoreQtBridge& bridge, QAbstractButton* button, Binding<bool> binding);
void bindText(StoreQtBridge& bridge, QLineEdit* field, Binding<std::u16string> binding);
void bindValue(StoreQtBridge& bridge, QAbstractSlider* slider, Binding<int64_t> binding);
void bindValue(StoreQtBridge& bridge, QSpinBox* box, Binding<int64_t> binding);
void bindValue(StoreQtBridge& bridge, QDoubleSpinBox* box, Binding<double> binding);

}  // namespace wrenloft::platform
