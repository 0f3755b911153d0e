/*
 * Gives widgets an accessible role, name, state and value through Qt's accessibility layer.
 * Setters store what they are told as dynamic properties on the widget, and a custom interface,
 * created by a factory for widgets carrying the role property, reads them back on each query.
 * Changes are announced with events only while accessibility is active. Names fall back from an
 * explicit one through button text and child labels to the tooltip.
 */
#include "platform/ui/accessible_roles.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QWidget>

namespace wrenloft::platform {

namespace {

// The state lives on the widget under these keys rather than in the interface, so it survives the
// interface being deleted and rebuilt.
constexpr const char* kRoleProperty = "wrenloftAccessibleRole";
constexpr const char* kNameFromTextProperty = "wrenloftAccessibleNameFromText";
constexpr const char* kSelectedProperty = "wrenloftAccessibleSelected";
constexpr const char* kCheckedProperty = "wrenloftAccessibleChecked";

// Answers queries from the widget's current properties and children and caches nothing of its own,
// so later setter calls need no new interface.
class RoleAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit RoleAccessible(QWidget* widget)
      : QAccessibleWidget(widget, static_cast<QAccessible::Role>(widget->property(kRoleProperty).toInt())) {}

  // The value interface is offered only when the widget implements AccessibleValue. The
  // static_cast matters because the second base sits at a different address, which a void pointer
  // would otherwise lose.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && source()) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QVariant currentValue() const override { return source() ? source()->accessibleValue() : QVariant(); }
  void setCurrentValue(const QVariant& value) override {
    if (AccessibleValue* s = source()) s->setAccessibleValue(value.toDouble());
  }
  QVariant maximumValue() const override { return source() ? source()->accessibleMaximum() : QVariant(); }
  QVariant minimumValue() const override { return source() ? source()->accessibleMinimum() : QVariant(); }
  QVariant minimumStepSize() const override { return source() ? source()->accessibleStep() : QVariant(); }

  // Read afresh rather than taken from the role given to the base at construction, so a second
  // setAccessibleRole call takes effect on an existing interface.
  QAccessible::Role role() const override {
    return static_cast<QAccessible::Role>(widget()->property(kRoleProperty).toInt());
  }

  // For the name, the first non-empty source wins: the explicit accessible name, the button's text
  // without its mnemonic, the shown labels if the widget opted in, then the tooltip.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value && source()) return QString::number(source()->accessibleValue());
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    if (const QString own = widget()->accessibleName(); !own.isEmpty()) return own;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
      if (const QString title = withoutMnemonic(button->text()); !title.isEmpty()) return title;
    }
    if (widget()->property(kNameFromTextProperty).toBool()) {
      if (const QString text = shownLabelText(widget()); !text.isEmpty()) return text;
    }
    // A symbol button's help text, which its tooltip shows (escaped, or written as markup).
    const QString tip = widget()->toolTip();
    // A window without one is named by its title.
    if (tip.isEmpty() && widget()->isWindow()) return QAccessibleWidget::text(t);
    // An ampersand alone is enough to send the tip through the HTML parser, so escaped characters
    // are decoded; other plain tips pass through unchanged.
    return Qt::mightBeRichText(tip) || tip.contains(u'&') ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* button = qobject_cast<const QAbstractButton*>(widget());
    if (button) {
      s.checkable = button->isCheckable();
      s.checked = button->isCheckable() && button->isChecked();
      s.pressed = button->isDown();
    }
    // An explicitly set checked property overrides the button's own state, and makes a widget that
    // is no button checkable too.
    if (const QVariant checked = widget()->property(kCheckedProperty); checked.isValid()) {
      s.checkable = true;
      s.checked = checked.toBool();
    }
    const QAccessible::Role r = role();
    if (r == QAccessible::ListItem || r == QAccessible::PageTab) {
      s.selectable = true;
      const QVariant selected = widget()->property(kSelectedProperty);
      // Until setAccessibleSelected has been called, a checked button counts as selected, so
      // tab-like buttons need no extra call.
      s.selected = selected.isValid() ? selected.toBool() : (button && button->isChecked());
    }
    return s;
  }

  // The count, the lookup by index and the reverse lookup all use shownChildren(), so their
  // indexes agree. An index holds only until a child is shown, hidden, added or removed.
  int childCount() const override { return int(shownChildren().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = shownChildren();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    // An interface whose object is not a widget casts to null, which the list never contains, so
    // the result is -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
  }

  QStringList actionNames() const override {
    const auto* button = qobject_cast<const QAbstractButton*>(widget());
    // A disabled button offers only the base class's actions, matching doAction, which refuses to
    // click it.
    if (!button || !button->isEnabled()) return QAccessibleWidget::actionNames();
    QStringList names{pressAction()};
    if (button->isCheckable()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if (button && button->isEnabled() && (name == pressAction() || name == toggleAction())) {
      // Press and toggle both go through click(), so the button's signals fire as they do for a
      // user's click.
      button->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  // A cross-cast from the widget to an unrelated base; null when the widget carries no value,
  // which the callers check.
  AccessibleValue* source() const { return dynamic_cast<AccessibleValue*>(widget()); }

  // The children on screen (or shown once their window is): a control kept hidden while its other
  // form shows is left out.
  QList<QWidget*> shownChildren() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child && !child->isWindow() && child->isVisibleTo(widget())) shown.append(child);
    }
    return shown;
  }
};

// Returning null for widgets without the role property leaves them to Qt's other factories and
// defaults.
QAccessibleInterface* roleFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->property(kRoleProperty).isValid()) return nullptr;
  return new RoleAccessible(widget);
}

}  // namespace

// Drops each ampersand that has a character after it and keeps that character: "&Save" gives
// "Save" and "Cut && Paste" gives "Cut & Paste". A lone ampersand at the end stays.
QString withoutMnemonic(const QString& title) {
  QString plain;
  plain.reserve(title.size());
  for (qsizetype i = 0; i < title.size(); ++i) {
    if (title[i] == u'&' && i + 1 < title.size()) ++i;
    plain += title[i];
  }
  return plain;
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role, bool nameFromText) {
  // The static initializer installs the factory once, on the first call.
  static const bool installed = [] {
    QAccessible::installFactory(roleFactory);
    return true;
  }();
  (void)installed;
  // The properties must be set before the query below, because roleFactory declines a widget that
  // has no role yet.
  widget->setProperty(kRoleProperty, int(role));
  widget->setProperty(kNameFromTextProperty, nameFromText);
  // Qt makes and keeps an interface for a widget at its first change event (a button's text set
  // in its constructor), even while no assistive technology listens: one made before the role
  // was known goes.
  QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
  // A RoleAccessible reads the properties live and can stay. Any other interface is deleted, so
  // the next query builds one through roleFactory.
  if (cached && !dynamic_cast<RoleAccessible*>(cached))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

void setAccessibleSelected(QWidget* widget, bool selected) {
  const QVariant before = widget->property(kSelectedProperty);
  if (before.isValid() && before.toBool() == selected) return;
  // Stored before the event goes out, since a listener reacting to it reads the new value back
  // through state().
  widget->setProperty(kSelectedProperty, selected);
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  // In the event, a set bit marks which state changed, not its new value, so this is true even
  // when the widget is deselected.
  changed.selected = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void setAccessibleChecked(QWidget* widget, bool checked) {
  const QVariant before = widget->property(kCheckedProperty);
  if (before.isValid() && before.toBool() == checked) return;
  widget->setProperty(kCheckedProperty, checked);
  // The first call only sets the initial value and announces nothing, unlike
  // setAccessibleSelected, which reports its first call as well.
  if (!QAccessible::isActive() || !before.isValid()) return;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void accessibleValueChanged(QWidget* widget, double value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(widget, value);
  QAccessible::updateAccessibility(&event);
}

// Tells listeners to read the child list again, for use when children are added, moved, shown or
// hidden.
void accessibleChildrenChanged(QWidget* widget) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(widget, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

// Walks the shown children depth first, in child order, and joins their texts with commas. A label
// "Network" beside a container holding "On" and "Fast" gives "Network, On, Fast".
QString shownLabelText(const QWidget* widget) {
  QStringList texts;
  for (QObject* object : widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisibleTo(widget)) continue;
    const auto* label = qobject_cast<const QLabel*>(child);
    // A painted text of ours reads as its name.
    if (!label && child->property(kRoleProperty).toInt() == QAccessible::StaticText) {
      // Such a widget speaks for its whole subtree: its children are not searched, even when its
      // name is empty.
      if (const QString text = child->accessibleName().simplified(); !text.isEmpty()) texts << text;
      continue;
    }
    if (label) {
      QString text = label->accessibleName();
      // An explicit name replaces the label's text. Otherwise rich text is reduced to plain text,
      // unless the label is set to show its text literally.
      if (text.isEmpty()) {
        text = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())
                   ? label->text()
                   : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
      }
      // Collapses line breaks and runs of spaces, so wrapped text reads as one phrase and blank
      // labels add no stray comma.
      text = text.simplified();
      if (!text.isEmpty()) texts << text;
      continue;
    }
    if (const QString inner = shownLabelText(child); !inner.isEmpty()) texts << inner;
  }
  return texts.join(QStringLiteral(", "));
}

}  // namespace wrenloft::platform
