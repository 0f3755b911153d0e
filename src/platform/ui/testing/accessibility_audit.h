#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace wrenloft::platform {

// A control as assistive technology lists it.
struct AccessibleControl {
  QString name;
  QAccessible::Role role = QAccessible::NoRole;
  QWidget* widget = nullptr;
};

// What assistive technology finds under a widget, walking its accessible tree as a screen reader
// does: the shown controls a writer can reach (focusable, or acting like a button; disabled ones
// too, which a reader still lists), and what is
// wrong with them: a control without a name, one without a role of its own (a bare client area
// or pane), and a hidden control listed beside a shown one of the same name and role.
struct AccessibilityAudit {
  std::vector<AccessibleControl> controls;
  std::vector<std::string> problems;

  // The shown controls named `name`.
  std::vector<AccessibleControl> named(const QString& name) const {
    std::vector<AccessibleControl> found;
    for (const AccessibleControl& c : controls) {
      if (c.name == name) found.push_back(c);
    }
    return found;
  }
};

namespace audit_detail {

inline std::string describe(QAccessibleInterface* node) {
  const QObject* object = node->object();
  return std::string(object ? object->metaObject()->className() : "?") + " \"" +
         node->text(QAccessible::Name).toStdString() + "\" (role " + std::to_string(int(node->role())) + ")";
}

inline bool isBareContainerRole(QAccessible::Role role) {
  return role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Pane ||
         role == QAccessible::Grouping;
}

// A control a writer can reach: one that takes the keyboard (unless it hands it to another) or
// that can be pressed.
inline bool isReachable(QAccessibleInterface* node) {
  const auto* widget = qobject_cast<const QWidget*>(node->object());
  const bool pressable = node->actionInterface() != nullptr &&
                         node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
  return (node->state().focusable && !(widget && widget->focusProxy())) || pressable;
}

inline void walk(QAccessibleInterface* node, AccessibilityAudit& audit, int depth) {
  if (!node || depth > 64) return;
  const int count = node->childCount();
  std::vector<QAccessibleInterface*> children;
  for (int i = 0; i < count; ++i) children.push_back(node->child(i));
  for (QAccessibleInterface* child : children) {
    if (!child || !child->isValid()) continue;
    const QAccessible::State state = child->state();
    const QString name = child->text(QAccessible::Name);
    if (state.invisible) {
      if (!isReachable(child)) continue;
      for (QAccessibleInterface* sibling : children) {
        if (sibling && sibling != child && !sibling->state().invisible && sibling->role() == child->role() &&
            sibling->text(QAccessible::Name) == name && !name.isEmpty()) {
          audit.problems.push_back("hidden duplicate of a shown control: " + describe(child));
          break;
        }
      }
      continue;
    }
    if (isReachable(child)) {
      audit.controls.push_back({name, child->role(), qobject_cast<QWidget*>(child->object())});
      if (name.trimmed().isEmpty()) audit.problems.push_back("control without a name: " + describe(child));
      if (isBareContainerRole(child->role()) && child->childCount() == 0) {
        audit.problems.push_back("control without a role: " + describe(child));
      }
    }
    walk(child, audit, depth + 1);
  }
}

}  // namespace audit_detail

inline AccessibilityAudit auditAccessibility(QWidget* root) {
  AccessibilityAudit audit;
  audit_detail::walk(QAccessible::queryAccessibleInterface(root), audit, 0);
  return audit;
}

}  // namespace wrenloft::platform
