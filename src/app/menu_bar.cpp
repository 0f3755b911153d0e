#include "app/menu_bar.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

#include "app/menu_mnemonics.h"
#include "app/shortcuts.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/qt/text_view.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/edit_commands.h"

namespace wrenloft {
namespace {

QString toQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// Titles are the writer's file names as often as ours: an "&" is shown, never a mnemonic; the
// mnemonic is marked by MenuMnemonics alone.
QString menuTitle(const std::u16string& title, MenuMnemonics& mnemonics) { return toQString(mnemonics.mark(title)); }

// A title as the writer reads it: the mnemonic mark gone, a doubled "&" single again.
QString plainTitle(const QString& marked) { return platform::withoutMnemonic(marked); }

// An open menu is named by its title to assistive technology, as the desktop's menus are (Qt names
// it by its window title only): a screen reader says "File menu" before the item it lands on.
void nameForReaders(QMenu* menu) {
  const QString title = plainTitle(menu->title());
  if (menu->windowTitle() != title) menu->setWindowTitle(title);
}

// The letters Alt and one key of a menu item's binding already hold.
void collectHeldLetters(const std::vector<MenuItem>& items, std::set<char16_t>& held) {
  for (const MenuItem& item : items) {
    if (item.keyBinding) {
      const auto letters = MenuMnemonics::lettersHeldBy({{AppShortcutAction::find, *item.keyBinding}});
      held.insert(letters.begin(), letters.end());
    }
    collectHeldLetters(item.items, held);
  }
}

template <class Widget>
bool invokeOn(QWidget* focus, const char* method) {
  if (qobject_cast<Widget*>(focus) == nullptr) return false;
  QMetaObject::invokeMethod(focus, method);
  return true;
}

std::optional<platform::EditCommand> editCommand(StandardMenuAction action) {
  switch (action) {
    case StandardMenuAction::undo: return platform::EditCommand::undo;
    case StandardMenuAction::redo: return platform::EditCommand::redo;
    case StandardMenuAction::cut: return platform::EditCommand::cut;
    case StandardMenuAction::copy: return platform::EditCommand::copy;
    case StandardMenuAction::paste: return platform::EditCommand::paste;
    case StandardMenuAction::selectAll: return platform::EditCommand::selectAll;
    default: return std::nullopt;
  }
}

}  // namespace

void performStandardEditAction(StandardMenuAction action) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return;
  // A view that keeps its own editing (a web page) takes the command first.
  if (const std::optional<platform::EditCommand> command = editCommand(action);
      command && platform::performFocusedEditCommand(*command)) {
    return;
  }
  for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* view = dynamic_cast<platform::TextView*>(widget)) {
      switch (action) {
        case StandardMenuAction::undo: view->undo(); break;
        case StandardMenuAction::redo: view->redo(); break;
        case StandardMenuAction::cut: view->cut(); break;
        case StandardMenuAction::copy: view->copy(); break;
        case StandardMenuAction::paste: view->paste(); break;
        case StandardMenuAction::selectAll: view->selectAll(); break;
        default: break;
      }
      return;
    }
  }
  const char* method = nullptr;
  switch (action) {
    case StandardMenuAction::undo: method = "undo"; break;
    case StandardMenuAction::redo: method = "redo"; break;
    case StandardMenuAction::cut: method = "cut"; break;
    case StandardMenuAction::copy: method = "copy"; break;
    case StandardMenuAction::paste: method = "paste"; break;
    case StandardMenuAction::selectAll: method = "selectAll"; break;
    default: return;
  }
  // The rendered Markdown (the preview, What's New, the notices) can be read, not edited.
  if (auto* markdown = qobject_cast<platform::MarkdownView*>(focus)) {
    if (action == StandardMenuAction::copy) markdown->copy();
    if (action == StandardMenuAction::selectAll) markdown->selectAll();
    return;
  }
  if (invokeOn<QLineEdit>(focus, method) || invokeOn<QPlainTextEdit>(focus, method)) return;
  invokeOn<QTextEdit>(focus, method);
}

MenuBar::MenuBar(QMenuBar* bar, Build build, Registrars registrars)
    : QObject(bar), bar_(bar), build_(std::move(build)), registrars_(std::move(registrars)) {
  // F10 opens the first menu, as on the desktops' own applications.
  auto* firstMenu = new QShortcut(QKeySequence(Qt::Key_F10), bar_);
  firstMenu->setContext(Qt::WindowShortcut);
  connect(firstMenu, &QShortcut::activated, this, [this] {
    const QList<QAction*> titles = bar_->actions();
    if (!titles.isEmpty()) bar_->setActiveAction(titles.front());
  });
  // The text view claims its bindings before any shortcut is tried: the menus' keys are taken
  // back from it on the way.
  qApp->installEventFilter(this);
}

MenuBar::~MenuBar() { changes_.clear(); }

void MenuBar::runLater(std::function<void()> command) {
  // A command may prompt, and a rebuild inside its prompt would delete the very action that is
  // still sending its signal: commands run on the next turn, outside the menu's own code.
  QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

void MenuBar::scheduleRebuild() {
  if (rebuildQueued_ || building_) return;
  rebuildQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (rebuildQueued_) rebuild();
      },
      Qt::QueuedConnection);
}

void MenuBar::rebuild() {
  rebuildQueued_ = false;
  building_ = true;
  ++rebuildCount_;

  std::map<platform::ObservationRegistrar*, std::set<platform::PropertyId>> reads;
  std::vector<platform::ObservationRegistrar::Subscription> tracking;
  for (platform::ObservationRegistrar* registrar : registrars_()) {
    if (registrar == nullptr) continue;
    std::set<platform::PropertyId>& ids = reads[registrar];
    tracking.push_back(registrar->trackAccess([&ids](platform::PropertyId id) { ids.insert(id); }));
  }
  const std::vector<Menu> menus = build_();
  tracking.clear();

  takenSequences_.clear();
  heldKeys_.clear();
  std::set<char16_t> heldLetters;
  for (const Menu& menu : menus) collectHeldLetters(menu.items, heldLetters);
  MenuMnemonics titleMnemonics(std::move(heldLetters));
  for (std::size_t i = 0; i < menus.size(); ++i) {
    QMenu* menu = nullptr;
    if (i < menus_.size()) {
      menu = menus_[i];
    } else {
      menu = new QMenu(bar_);
      bar_->addMenu(menu);
      // What a menu shows may rest on what is not observed (a saved-copies folder): look again.
      connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!building_) rebuild();
      });
      menus_.push_back(menu);
    }
    menu->setTitle(menuTitle(menus[i].title, titleMnemonics));
    nameForReaders(menu);
    fill(menu, menus[i].items);
  }
  while (menus_.size() > menus.size()) {
    delete menus_.back();
    menus_.pop_back();
  }
  observe(std::move(reads));
  building_ = false;
}

void MenuBar::observe(std::map<platform::ObservationRegistrar*, std::set<platform::PropertyId>> reads) {
  changes_.clear();
  for (auto& [registrar, ids] : reads) {
    auto watched = std::make_shared<const std::set<platform::PropertyId>>(std::move(ids));
    changes_.push_back(registrar->observeChanges([this, watched](platform::ObservationPhase phase, platform::PropertyId id) {
      if (phase == platform::ObservationPhase::didChange && watched->count(id) > 0) scheduleRebuild();
    }));
  }
}

void MenuBar::fill(QMenu* menu, const std::vector<MenuItem>& items) {
  for (QMenu* old : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  menu->clear();
  // Items of an open menu are chosen by their letter alone: one letter per item of this menu.
  MenuMnemonics mnemonics;
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItemKind::divider: menu->addSeparator(); break;
      case MenuItemKind::submenu: {
        QMenu* submenu = menu->addMenu(menuTitle(item.title, mnemonics));
        nameForReaders(submenu);
        submenu->setEnabled(item.enabled);
        fill(submenu, item.items);
        break;
      }
      default: makeAction(menu, item, mnemonics); break;
    }
  }
}

QAction* MenuBar::makeAction(QMenu* menu, const MenuItem& item, MenuMnemonics& mnemonics) {
  QAction* action = menu->addAction(menuTitle(item.title, mnemonics));
  action->setEnabled(item.enabled);
  if (item.kind == MenuItemKind::checkmark) {
    action->setCheckable(true);
    action->setChecked(item.checked);
    connect(action, &QAction::triggered, this, [this, set = item.setChecked](bool checked) {
      if (set) runLater([set, checked] { set(checked); });
    });
  } else if (item.kind == MenuItemKind::button) {
    connect(action, &QAction::triggered, this, [this, run = item.action, standard = item.standard] {
      if (run) {
        runLater(run);
      } else if (standard != StandardMenuAction::none) {
        performStandardEditAction(standard);
      }
    });
  }

  const QList<QKeySequence> sequences = item.keyBinding ? keySequences(*item.keyBinding) : QList<QKeySequence>{};
  // F11 alone: the platform's full-screen keys include Ctrl+Shift+F on some desktops, which is
  // "Hide Interface" here.
  if (item.standard == StandardMenuAction::toggleFullScreen) {
    const QKeySequence fullScreen(Qt::Key_F11);
    if (takenSequences_.insert(fullScreen.toString(QKeySequence::NativeText)).second) {
      action->setShortcut(fullScreen);
      action->setShortcutContext(Qt::ApplicationShortcut);
      heldKeys_[fullScreen[0].toCombined()] = action;
    }
  }
  if (sequences.isEmpty()) return action;
  const QString text = sequences.front().toString(QKeySequence::NativeText);
  // Qt runs neither of two actions sharing a sequence: only the first enabled one takes it.
  if (item.enabled && takenSequences_.insert(text).second) {
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::ApplicationShortcut);
    for (const QKeySequence& sequence : sequences) {
      if (sequence.count() == 1) heldKeys_.emplace(sequence[0].toCombined(), action);
    }
  } else {
    action->setText(action->text() + QLatin1Char('\t') + text);
  }
  return action;
}

QAction* MenuBar::actionHoldingKey(const QKeyEvent& event) const {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // Typing is the text view's, whatever a writer bound to a bare key.
  const bool commandKey = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!commandKey && !event.text().isEmpty() && event.text().front().isPrint()) return nullptr;
  const auto held = heldKeys_.find(QKeyCombination(modifiers, Qt::Key(event.key())).toCombined());
  if (held == heldKeys_.end() || held->second.isNull() || !held->second->isEnabled()) return nullptr;
  return held->second.data();
}

QAction* MenuBar::titleForMnemonic(const QKeyEvent& event) const {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
  const int key = event.key();
  if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) return nullptr;
  for (QAction* title : bar_->actions()) {
    const QString text = title->text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] != u'&' && text[i + 1].toUpper().unicode() == key) {
        return title->isEnabled() && title->isVisible() ? title : nullptr;
      }
      ++i;  // a doubled "&" is a literal one
    }
  }
  return nullptr;
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* focus = qobject_cast<QWidget*>(watched);
  // Alt and a title's letter opens its menu from anywhere in the window, the bar itself included,
  // whatever menu keys came before (the bar's own handling can be left in its keyboard mode by
  // them): the key is claimed ahead of every shortcut and opens the menu as F10 does, its title
  // the focus, so a screen reader names the menu before its items.
  if (focus != nullptr && focus->window() == bar_->window() && bar_->isVisible()) {
    if (QAction* title = titleForMnemonic(*static_cast<QKeyEvent*>(event))) {
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      bar_->setActiveAction(title);
      return true;
    }
  }
  if (event->type() != QEvent::ShortcutOverride) return false;
  if (focus == nullptr || focus->window() != bar_->window() || dynamic_cast<platform::TextView*>(focus) == nullptr) {
    return false;
  }
  if (actionHoldingKey(*static_cast<QKeyEvent*>(event)) == nullptr) return false;
  // Not overridden: the shortcut runs the menu item, and the text view never sees the key.
  event->ignore();
  return true;
}

QAction* MenuBar::action(const std::vector<QString>& titles) const {
  if (titles.empty()) return nullptr;
  const QMenu* menu = nullptr;
  for (QMenu* candidate : menus_) {
    if (plainTitle(candidate->title()) == titles.front()) menu = candidate;
  }
  QAction* found = nullptr;
  for (std::size_t i = 1; i < titles.size(); ++i) {
    if (menu == nullptr) return nullptr;
    found = nullptr;
    for (QAction* candidate : menu->actions()) {
      if (!candidate->isSeparator() && plainTitle(candidate->text().section(QLatin1Char('\t'), 0, 0)) == titles[i]) {
        found = candidate;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    menu = found->menu();
  }
  return found;
}

}  // namespace wrenloft
