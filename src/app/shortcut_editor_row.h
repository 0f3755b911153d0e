#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "model/keyboard_shortcut.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace wrenloft {

// One row of the keyboard page: an action's title, its binding as the desktop writes it, a
// key field and the four modifier toggles. The row stores nothing: each proposed binding goes to
// `onChange`, and the page decides. The typed key waits in the field (the draft) until Return,
// leaving the field, or the row leaving the screen; a modifier click proposes at once, with the
// current key rather than the draft.
class ShortcutEditorRow final : public QWidget {
  Q_OBJECT

 public:
  using OnChange = std::function<void(const AppKeyBinding&)>;

  ShortcutEditorRow(AppShortcutAction action, AppKeyBinding shortcut, OnChange onChange, QWidget* parent = nullptr);

  // The action's current binding, as the page read it from the store. A new key that differs
  // from the draft replaces the draft; a change of modifiers alone leaves it.
  void setShortcut(const AppKeyBinding& shortcut);
  const AppKeyBinding& shortcut() const { return shortcut_; }

  // Why the binding does nothing outside the program (the desktop refused it); empty hides the
  // line under the binding.
  void setProblem(const QString& problem);
  QLabel* problemLabel() const { return problem_; }

  void commitKeyDraft();
  void toggleModifier(ShortcutModifier modifier);

  AppShortcutAction action() const { return action_; }
  QLineEdit* keyField() const { return keyField_; }
  QLabel* bindingLabel() const { return binding_; }
  QLabel* globalBadge() const { return badge_; }
  QToolButton* modifierToggle(ShortcutModifier modifier) const { return toggles_[size_t(modifier)]; }

  // The binding as rows show it: the mapped sequence's native text ("Ctrl+B"), or "Unassigned".
  static QString bindingText(const AppKeyBinding& binding);
  // The desktop's name of a modifier as this system maps it ("Ctrl" for command).
  static QString modifierText(ShortcutModifier modifier);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showShortcut();
  void paintProblem();

  AppShortcutAction action_;
  AppKeyBinding shortcut_;
  OnChange onChange_;
  QLabel* binding_;
  QLabel* badge_ = nullptr;
  QLabel* problem_ = nullptr;
  QLineEdit* keyField_;
  std::array<QToolButton*, 4> toggles_{};
};

}  // namespace wrenloft
