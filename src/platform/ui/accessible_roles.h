#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace wrenloft::platform {

// How one of our own widgets appears to assistive technology where Qt's answer for its class
// would be wrong: the role it plays (a painted tab is a page tab, a card a list item, a bar a tool
// bar). Such a widget lists only its children on screen, so a control kept hidden beside its other
// form is never there twice. A button keeps its press (and toggle) action and its checked state.
// A widget without a name of its own is named by its button text, else, when `nameFromText` is
// set, by the texts of its shown labels in order (a card read as its text), else by its tooltip,
// else, for a window (a plain widget shown as a frame, as Qt's main windows are), by its title.
// Call it before the widget is first shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role, bool nameFromText = false);

// Marks a widget of such a role as the selected one of its list or tab list, or not.
void setAccessibleSelected(QWidget* widget, bool selected);
// Marks a widget of such a role (a painted switch or choice) as checked, or not.
void setAccessibleChecked(QWidget* widget, bool checked);

// A widget of such a role that sets a number (a painted slider or handle): assistive technology
// reads and sets it through Qt's value interface.
class AccessibleValue {
 public:
  virtual ~AccessibleValue() = default;
  virtual double accessibleValue() const = 0;
  virtual double accessibleMinimum() const = 0;
  virtual double accessibleMaximum() const = 0;
  virtual double accessibleStep() const = 0;
  virtual void setAccessibleValue(double value) = 0;
};
// Tells assistive technology that the value of `widget` (an AccessibleValue) changed.
void accessibleValueChanged(QWidget* widget, double value);

// Tells assistive technology that the shown children of `widget` changed (one form of a control
// hidden, the other shown); nothing while none is active.
void accessibleChildrenChanged(QWidget* widget);

// A button or menu title as the writer reads it: the mnemonic mark gone, a doubled "&" single.
QString withoutMnemonic(const QString& title);

// The texts of the shown labels (and painted texts of the static text role) under `widget`, in
// order, each as a whole (never cut to fit), joined by ", ".
QString shownLabelText(const QWidget* widget);

}  // namespace wrenloft::platform
