/*
 * Implements the kit's controls and ties them to bindings. Sliders and steppers hold only a step
 * index, and StepGrid converts between that index and the real value. The pickers speak in indices
 * too, with -1 for no choice, and send `activated` only for the writer's clicks. The bind
 * functions at the end join both directions: follow() shows the model's value with the control's
 * signals blocked, and the control's own signal writes the writer's moves back.
 */
#include "platform/ui/kit/controls.h"

#include <algorithm>
#include <cmath>

#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace wrenloft::platform {
namespace {

// Shows the model's value in the control without announcing it as the writer's edit.
template <class Control, class Show>
void follow(StoreQtBridge& bridge, Control* control, Show show) {
  // The blocker lasts only while show() runs, so the writer's later moves still emit. Without it,
  // toggles, sliders and steppers would write each shown value straight back, as their signals
  // also fire for changes made in code.
  bridge.track(control, [control, show] {
    const QSignalBlocker quiet(control);
    show();
  });
}

}  // namespace

int StepGrid::stepCount() const {
  // Written as negated comparisons so that a NaN step or bound also gives an empty grid.
  if (!(step > 0) || !(maximum > minimum)) return 0;
  // The small allowance keeps a maximum that is a whole number of steps away from being lost
  // to binary rounding ((1 - 0.72) / 0.02 is 13.999…).
  return int(std::floor((maximum - minimum) / step + 1e-9));
}

int StepGrid::decimals() const {
  // Finds the first power of ten that makes the step whole: 0.25 gives 2.5 at one digit and 25 at
  // two, so the answer is 2. The tolerance grows with the scaled value, as its rounding error
  // does, and the search stops at 9.
  for (int digits = 0; digits < 9; ++digits) {
    const double scaled = step * std::pow(10.0, digits);
    if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) return digits;
  }
  return 9;
}

double StepGrid::valueAt(int index) const {
  const int k = std::clamp(index, 0, stepCount());
  const double scale = std::pow(10.0, decimals());
  // Rounding to the step's decimals removes binary residue, so the minimum should have no more
  // decimals than the step.
  return std::round((minimum + k * step) * scale) / scale;
}

int StepGrid::indexOf(double value) const {
  if (std::isnan(value) || !(step > 0)) return 0;
  // Clamped while still a double, so a huge or infinite value lands on an end of the grid instead
  // of overflowing the conversion to int.
  const double steps = std::clamp((value - minimum) / step, 0.0, double(stepCount()));
  return int(std::lround(steps));
}

SegmentedPicker::SegmentedPicker(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), group_(new QButtonGroup(this)), buttons_(new QWidget(this)) {
  group_->setExclusive(true);
  label_->setTextFormat(Qt::PlainText);
  label_->hide();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(label_);
  row->addWidget(buttons_);
  row->addStretch(1);
  setAccessibleRole(buttons_, QAccessible::Grouping);
  auto* segments = new QHBoxLayout(buttons_);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  // idClicked comes from clicks and not from setChecked(), which is what keeps setSelectedIndex()
  // silent.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit activated(id); });
}

void SegmentedPicker::setLabel(const QString& text) {
  label_->setText(text);
  label_->setVisible(!text.isEmpty());
  setAccessibleName(text);
  buttons_->setAccessibleName(text);
}

void SegmentedPicker::setSegments(const std::vector<QString>& titles) {
  // buttons() returns its own list, so removing buttons from the group does not disturb the loop.
  // The selection goes with the old buttons; set it again after new segments are in.
  for (QAbstractButton* button : group_->buttons()) {
    group_->removeButton(button);
    delete button;
  }
  for (int index = 0; index < int(titles.size()); ++index) {
    auto* button = new QPushButton(titles[size_t(index)], buttons_);
    button->setCheckable(true);
    // Keeps Return in a dialog from pressing a segment as the default button.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    // One of exclusive choices.
    setAccessibleRole(button, QAccessible::RadioButton);
    // The segment's index is its id in the group, so checkedId() and button() work directly in
    // indices, and checkedId() is -1 when nothing is down.
    group_->addButton(button, index);
    buttons_->layout()->addWidget(button);
  }
}

int SegmentedPicker::count() const { return int(group_->buttons().size()); }

int SegmentedPicker::selectedIndex() const { return group_->checkedId(); }

void SegmentedPicker::setSelectedIndex(int index) {
  // An index without a segment, such as -1, falls through and clears the selection.
  if (QAbstractButton* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button down; lifting it needs exclusivity off for a moment.
  if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

QAbstractButton* SegmentedPicker::segment(int index) const { return group_->button(index); }

Toggle::Toggle(const QString& title, QWidget* parent) : QCheckBox(title, parent) {}

StepSlider::StepSlider(StepGrid grid, QWidget* parent) : QSlider(Qt::Horizontal, parent), grid_(grid) {
  setRange(0, grid_.stepCount());
  setSingleStep(1);
  // A page is a tenth of the range, but at least one step: 14 steps give 1, 100 give 10.
  setPageStep(std::max(1, grid_.stepCount() / 10));
  // Its position alone (a step's index) would mean nothing to a reader.
  setAccessibleRole(this, QAccessible::Slider);
}

Stepper::Stepper(StepGrid grid, QWidget* parent) : QSpinBox(parent), grid_(grid) {
  setRange(0, grid_.stepCount());
  setSingleStep(1);
  setAccelerated(true);
}

QString Stepper::textFromValue(int index) const {
  return QString::number(grid_.valueAt(index), 'f', grid_.decimals());
}

int Stepper::valueFromText(const QString& text) const {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // Text that is no number keeps the current index; a number between two steps goes to the nearest
  // one.
  return ok ? grid_.indexOf(value) : this->value();
}

QValidator::State Stepper::validate(QString& text, int&) const {
  const QString trimmed = text.trimmed();
  // These are beginnings of a number, so typing may go on from them.
  if (trimmed.isEmpty() || trimmed == "-" || trimmed == "." || trimmed == "-.") return QValidator::Intermediate;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  if (!ok) return QValidator::Invalid;
  // A number out of range is only unfinished: between 0.72 and 1, the writer has to pass through
  // "0" to type "0.9".
  return value >= grid_.minimum && value <= grid_.maximum ? QValidator::Acceptable : QValidator::Intermediate;
}

MenuPicker::MenuPicker(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)), group_(new QActionGroup(this)) {
  group_->setExclusive(true);
  setMenu(menu_);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(false);
}

void MenuPicker::setItems(const std::vector<QString>& titles) {
  // Actions already below the choices (a separator, commands) keep their place after them.
  const QList<QAction*> actions = menu_->actions();
  // Finds the first menu action that is not one of the choices. In a menu of A, B, separator,
  // command that is the separator, and the new choices go in before it. With no such action it
  // stays null, and insertAction() appends.
  firstExtra_ = nullptr;
  for (QAction* action : actions) {
    if (std::find(items_.begin(), items_.end(), action) == items_.end()) {
      firstExtra_ = action;
      break;
    }
  }
  for (QAction* action : items_) {
    group_->removeAction(action);
    menu_->removeAction(action);
    delete action;
  }
  items_.clear();
  for (int index = 0; index < int(titles.size()); ++index) {
    auto* action = new QAction(titles[size_t(index)], menu_);
    action->setCheckable(true);
    group_->addAction(action);
    menu_->insertAction(firstExtra_, action);
    connect(action, &QAction::triggered, this, [this, index] {
      // Updates the tick and the title first, so a receiver of `activated` already sees the new
      // selection.
      setSelectedIndex(index);
      emit activated(index);
    });
    items_.push_back(action);
  }
  // Keeps the selected index where it can: with index 4 selected, three new titles select 2. No
  // selection stays none, and an empty list clears it.
  setSelectedIndex(std::min(selected_, int(items_.size()) - 1));
}

QString MenuPicker::itemTitle(int index) const {
  return index >= 0 && index < count() ? items_[size_t(index)]->text() : QString();
}

void MenuPicker::setSelectedIndex(int index) {
  // An index out of range is stored as -1, which unticks all items and empties the button's text.
  selected_ = index >= 0 && index < count() ? index : -1;
  for (int i = 0; i < count(); ++i) items_[size_t(i)]->setChecked(i == selected_);
  setText(selected_ >= 0 ? items_[size_t(selected_)]->text() : QString());
}

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)) {
  header_->setText(title);
  header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header_->setArrowType(Qt::RightArrow);
  header_->setAutoRaise(true);
  header_->setCheckable(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(header_, 0, Qt::AlignLeft);
  // A click has already flipped the header's checked state, and `on` is that new state.
  // setChecked() in setExpanded() does not emit `clicked`, so this does not loop.
  connect(header_, &QToolButton::clicked, this, [this](bool on) { setExpanded(on); });
}

void DisclosureGroup::setContent(QWidget* content) {
  // The previous content is deleted, not handed back. Passing null just leaves the group empty.
  delete content_;
  content_ = content;
  if (!content_) return;
  content_->setParent(this);
  layout()->addWidget(content_);
  // New content takes on the current state, so it stays hidden in a collapsed group.
  content_->setVisible(expanded_);
}

void DisclosureGroup::setExpanded(bool expanded) {
  header_->setChecked(expanded);
  header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  if (content_) content_->setVisible(expanded);
  // Header and content are brought into line even when the state is unchanged, but the signal is
  // sent only for a real change, after expanded_ holds the new value.
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  emit expandedChanged(expanded);
}

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent), side_(side), timer_(new QTimer(this)) {
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] {
    // 30 degrees every 50 ms is a full turn in 12 ticks, or 0.6 s.
    angle_ = (angle_ + 30) % 360;
    update();
  });
  setAccessibleName(QStringLiteral("Loading"));
}

QSize Spinner::sizeHint() const { return {side_, side_}; }

bool Spinner::isAnimating() const { return timer_->isActive(); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The line grows with the size but is at least 1.5 wide: a side of 16 gives 2, and a side of 8
  // would give only 1.
  const qreal pen = std::max(1.5, side_ / 8.0);
  QColor colour = palette().color(QPalette::WindowText);
  colour.setAlphaF(0.6);
  painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
  // The pen straddles the arc, so half its width plus a one-unit margin keeps it inside the box:
  // side 16 leaves a 12 by 12 arc.
  const qreal inset = pen / 2 + 1;
  const QRectF box = QRectF(0, 0, side_, side_).adjusted(inset, inset, -inset, -inset);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the negated start makes
  // the three-quarter arc turn clockwise.
  painter.drawArc(box, -angle_ * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The timer runs only between show and hide, so a hidden spinner causes no wake-ups. The angle
  // is kept and the turn resumes where it stopped.
  timer_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_->stop();
}

void bindSelection(StoreQtBridge& bridge, SegmentedPicker* picker, Binding<int> binding) {
  // A binding value with no matching segment shows as no selection, and the binding itself is left
  // as it is.
  follow(bridge, picker, [picker, binding] { picker->setSelectedIndex(binding()); });
  QObject::connect(picker, &SegmentedPicker::activated, picker, [binding](int index) { binding.write(index); });
}

void bindSelection(StoreQtBridge& bridge, MenuPicker* picker, Binding<int> binding) {
  follow(bridge, picker, [picker, binding] { picker->setSelectedIndex(binding()); });
  QObject::connect(picker, &MenuPicker::activated, picker, [binding](int index) { binding.write(index); });
}

void bindToggle(StoreQtBridge& bridge, Toggle* toggle, Binding<bool> binding) {
  follow(bridge, toggle, [toggle, binding] { toggle->setChecked(binding()); });
  // `toggled` fires for every change of state, so setChecked() called outside follow() writes to
  // the binding too.
  QObject::connect(toggle, &QCheckBox::toggled, toggle, [binding](bool on) { binding.write(on); });
}

void bindGridValue(StoreQtBridge& bridge, StepSlider* slider, Binding<double> binding) {
  follow(bridge, slider, [slider, binding] { slider->setGridValue(binding()); });
  // Writes the grid value, not the index: on a grid from 0.72 in steps of 0.02, index 9 writes
  // 0.9. A value set through setAccessibleValue() takes this path as well, so assistive technology
  // edits the model like a drag does.
  QObject::connect(slider, &QSlider::valueChanged, slider,
                   [slider, binding](int index) { binding.write(slider->grid().valueAt(index)); });
}

void bindGridValue(StoreQtBridge& bridge, Stepper* stepper, Binding<double> binding) {
  // A model value between two steps is shown at the nearest one, but the binding keeps its exact
  // value until the writer moves the stepper.
  follow(bridge, stepper, [stepper, binding] { stepper->setGridValue(binding()); });
  QObject::connect(stepper, &QSpinBox::valueChanged, stepper,
                   [stepper, binding](int index) { binding.write(stepper->grid().valueAt(index)); });
}

}  // namespace wrenloft::platform
