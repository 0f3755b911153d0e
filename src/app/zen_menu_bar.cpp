#include "app/zen_menu_bar.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "persistence/wrenloft_workspace.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

ZenMenuBar::ZenMenuBar(QMenuBar* bar, WrenloftWorkspace& workspace) : QObject(bar), bar_(bar), workspace_(workspace) {
  bar_->installEventFilter(this);
  for (QAction* title : bar_->actions()) {
    if (QMenu* menu = title->menu<QMenu*>()) menu->installEventFilter(this);
  }
  workspaceChanges_ =
      workspace_.registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
        if (phase != platform::ObservationPhase::didChange) return;
        if (id != workspace_.focusedSessionID.id() && id != workspace_.sessionRecords.id()) return;
        // The focused store is taken once the workspace's change is over.
        if (followQueued_) return;
        followQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { followFocusedStore(); }, Qt::QueuedConnection);
      });
  followFocusedStore();
}

void ZenMenuBar::followFocusedStore() {
  followQueued_ = false;
  storeChanges_ = {};
  WrenloftStore* store = workspace_.focusedStore();
  zen_ = store != nullptr && store->isZenModeEnabled.peek();
  if (store != nullptr) {
    storeChanges_ = store->registrar().observeChanges(
        [this, store](platform::ObservationPhase phase, platform::PropertyId id) {
          if (phase != platform::ObservationPhase::didChange || id != store->isZenModeEnabled.id()) return;
          const bool entering = !zen_ && store->isZenModeEnabled.peek();
          zen_ = store->isZenModeEnabled.peek();
          if (entering) endKeyboardWalk();
          refresh();
        });
  }
  refresh();
}

bool ZenMenuBar::isInUse() const {
  if (bar_->hasFocus() || bar_->activeAction() != nullptr) return true;
  for (QAction* title : bar_->actions()) {
    if (QMenu* menu = title->menu<QMenu*>(); menu && menu->isVisible()) return true;
  }
  return false;
}

void ZenMenuBar::endKeyboardWalk() {
  // A menu closed with Escape leaves the bar walking its titles, holding the keyboard: zen mode
  // is asked for from elsewhere (a click, a key), so the walk is over and the focus goes back.
  for (QAction* title : bar_->actions()) {
    if (QMenu* menu = title->menu<QMenu*>(); menu && menu->isVisible()) return;
  }
  if (bar_->activeAction() == nullptr && !bar_->hasFocus()) return;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The bar's own Escape: it lets go of its title and hands the keyboard back to where it was.
  QCoreApplication::sendEvent(bar_, &escape);
}

void ZenMenuBar::refresh() {
  if (!bar_) return;
  const bool collapse = zen_ && !isInUse();
  if (collapse == collapsed_) return;
  collapsed_ = collapse;
  bar_->setMaximumHeight(collapse ? 0 : QWIDGETSIZE_MAX);
}

void ZenMenuBar::refreshLater() {
  // Moving from one menu to the next hides the first before the second shows.
  QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

bool ZenMenuBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ActionAdded:
      if (watched == bar_) {
        if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu<QMenu*>()) menu->installEventFilter(this);
      }
      break;
    // A menu's position is taken from the bar's titles, which keep their places while it is
    // collapsed: the bar opens above the menu as it shows.
    case QEvent::Show:
    case QEvent::FocusIn:
      refresh();
      break;
    case QEvent::Hide:
    case QEvent::FocusOut:
      if (watched != bar_ || event->type() == QEvent::FocusOut) refreshLater();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace wrenloft
