#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>

#include "app/menu_model.h"
#include "platform/core/observation_registrar.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace wrenloft {

class MenuMnemonics;

// Shows the command sets' menus in a QMenuBar and keeps them live: while it builds it records
// which observed values the menus read, and a change of any of them builds the menus again on
// the next turn of the event loop (as does opening a menu). Typing changes nothing the menus
// read, so it rebuilds nothing.
//
// Keys: a sequence goes to the first enabled item that carries it, in menu order, as an
// application-wide shortcut; other items with the same sequence only show its text, so no key
// is ever ambiguous. A key an enabled item holds runs that item before the text view's own
// bindings (the text view keeps only the keys no enabled item holds); plain typing stays the
// text view's. The platform's edit items act on the focused widget.
class MenuBar final : public QObject {
 public:
  using Build = std::function<std::vector<Menu>()>;
  // The models whose reads are tracked while the menus are built, asked before each build.
  using Registrars = std::function<std::vector<platform::ObservationRegistrar*>()>;

  MenuBar(QMenuBar* bar, Build build, Registrars registrars);
  ~MenuBar() override;

  // Builds every menu now.
  void rebuild();
  bool hasPendingRebuild() const { return rebuildQueued_; }
  int rebuildCount() const { return rebuildCount_; }
  QMenuBar* bar() const { return bar_; }
  // The action showing the item reached by `titles` (a menu title, then item titles); null if none.
  QAction* action(const std::vector<QString>& titles) const;
  // The enabled action whose key the event is, in this bar's window; null if none.
  QAction* actionHoldingKey(const QKeyEvent& event) const;
  // The enabled menu title whose mnemonic is the event's key (Alt and a letter or digit); null if none.
  QAction* titleForMnemonic(const QKeyEvent& event) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleRebuild();
  void runLater(std::function<void()> command);
  void fill(QMenu* menu, const std::vector<MenuItem>& items);
  QAction* makeAction(QMenu* menu, const MenuItem& item, MenuMnemonics& mnemonics);
  void observe(std::map<platform::ObservationRegistrar*, std::set<platform::PropertyId>> reads);

  QMenuBar* bar_;
  Build build_;
  Registrars registrars_;
  std::vector<QMenu*> menus_;
  std::set<QString> takenSequences_;
  // The one-key sequences of the enabled items, by their combined key and modifiers.
  std::map<int, QPointer<QAction>> heldKeys_;
  std::vector<platform::ObservationRegistrar::Subscription> changes_;
  bool rebuildQueued_ = false;
  bool building_ = false;
  int rebuildCount_ = 0;
};

// Runs one of the platform's edit items on the focused widget: our text view, or a Qt text widget.
void performStandardEditAction(StandardMenuAction action);

}  // namespace wrenloft
