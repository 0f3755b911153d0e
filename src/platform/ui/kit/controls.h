#pragma once

#include <vector>

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/accessible_roles.h"
#include "platform/ui/binding.h"
#include "platform/ui/store_qt_bridge.h"

class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QTimer;

namespace wrenloft::platform {

// A numeric range walked in fixed steps: the k-th value is minimum + k × step, rounded to as
// many decimals as the step has, so 0.72 + 9 × 0.02 is exactly 0.9 rather than 0.8999….
struct StepGrid {
  double minimum = 0;
  double maximum = 1;
  double step = 1;

  // The number of steps from the minimum to the last value not past the maximum.
  int stepCount() const;
  // The decimals the step is written with (0.02 → 2, 5 → 0).
  int decimals() const;
  // The value of step `index`, clamped to the grid.
  double valueAt(int index) const;
  // The step nearest to `value`; the grid's ends for values outside it, 0 for a NaN.
  int indexOf(double value) const;
};

// Exclusive buttons in a row, one per segment, with an optional leading label.
class SegmentedPicker final : public QWidget {
  Q_OBJECT
 public:
  explicit SegmentedPicker(QWidget* parent = nullptr);

  void setLabel(const QString& text);
  void setSegments(const std::vector<QString>& titles);
  int count() const;
  // -1 when no segment is selected.
  int selectedIndex() const;
  void setSelectedIndex(int index);
  QAbstractButton* segment(int index) const;

 signals:
  // The writer chose a segment (not sent for setSelectedIndex).
  void activated(int index);

 private:
  QLabel* label_;
  QButtonGroup* group_;
  QWidget* buttons_;
};

// An on/off switch with a plain-text title.
class Toggle final : public QCheckBox {
  Q_OBJECT
 public:
  explicit Toggle(const QString& title = {}, QWidget* parent = nullptr);
};

// A horizontal slider over a StepGrid: it moves in whole steps and reports grid values, which are
// what assistive technology reads and sets too.
class StepSlider final : public QSlider, public AccessibleValue {
  Q_OBJECT
 public:
  explicit StepSlider(StepGrid grid, QWidget* parent = nullptr);

  double accessibleValue() const override { return gridValue(); }
  double accessibleMinimum() const override { return grid_.minimum; }
  double accessibleMaximum() const override { return grid_.valueAt(grid_.stepCount()); }
  double accessibleStep() const override { return grid_.step; }
  void setAccessibleValue(double value) override { setGridValue(value); }

  const StepGrid& grid() const { return grid_; }
  double gridValue() const { return grid_.valueAt(value()); }
  void setGridValue(double value) { setValue(grid_.indexOf(value)); }

 private:
  StepGrid grid_;
};

// A spin box over a StepGrid: its arrows move one step and its text shows the grid value.
class Stepper final : public QSpinBox {
  Q_OBJECT
 public:
  explicit Stepper(StepGrid grid, QWidget* parent = nullptr);

  const StepGrid& grid() const { return grid_; }
  double gridValue() const { return grid_.valueAt(value()); }
  void setGridValue(double value) { setValue(grid_.indexOf(value)); }

 protected:
  QString textFromValue(int index) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;

 private:
  StepGrid grid_;
};

// A button that opens a menu of exclusive choices and shows the chosen one's title. More
// actions (a separator, a command) can follow the choices in menu().
class MenuPicker final : public QToolButton {
  Q_OBJECT
 public:
  explicit MenuPicker(QWidget* parent = nullptr);

  // Replaces the choices; actions added after them in menu() stay below.
  void setItems(const std::vector<QString>& titles);
  int count() const { return int(items_.size()); }
  QString itemTitle(int index) const;
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  QMenu* pickerMenu() const { return menu_; }

 signals:
  // The writer chose an item (not sent for setSelectedIndex).
  void activated(int index);

 private:
  QMenu* menu_;
  QActionGroup* group_;
  std::vector<QAction*> items_;
  QAction* firstExtra_ = nullptr;
  int selected_ = -1;
};

// A titled header that shows or hides its content.
class DisclosureGroup final : public QWidget {
  Q_OBJECT
 public:
  explicit DisclosureGroup(const QString& title, QWidget* parent = nullptr);

  // Takes ownership of `content`.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  QToolButton* header() const { return header_; }

 signals:
  void expandedChanged(bool expanded);

 private:
  QToolButton* header_;
  QWidget* content_ = nullptr;
  bool expanded_ = false;
};

// An indeterminate progress indicator: a turning arc, animated only while shown.
class Spinner final : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(int side = 16, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  bool isAnimating() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int side_;
  int angle_ = 0;
  QTimer* timer_;
};

// Two-way ties, as in control_binding.h: the control shows the binding's value and follows it
// (once per turn) without writing back; only the writer's own moves write.
void bindSelection(StoreQtBridge& bridge, SegmentedPicker* picker, Binding<int> binding);
void bindSelection(StoreQtBridge& bridge, MenuPicker* picker, Binding<int> binding);
void bindToggle(StoreQtBridge& bridge, Toggle* toggle, Binding<bool> binding);
void bindGridValue(StoreQtBridge& bridge, StepSlider* slider, Binding<double> binding);
void bindGridValue(StoreQtBridge& bridge, Stepper* stepper, Binding<double> binding);

}  // namespace wrenloft::platform
