/*
 * Passes the store's undo requests on to the platform's undo manager and translates its events.
 * The identifiers of added observers are kept, so the destructor can take off those still
 * registered.
 */
#include "store/text_undo_manager.h"

#include <algorithm>

namespace wrenloft {
namespace {

platform::UndoManager::Event platformEvent(StoreUndoManager::Event event) {
  switch (event) {
    case StoreUndoManager::Event::didUndo: return platform::UndoManager::Event::didUndo;
    case StoreUndoManager::Event::didRedo: return platform::UndoManager::Event::didRedo;
    case StoreUndoManager::Event::didOpenGroup: return platform::UndoManager::Event::didOpenGroup;
  }
  return platform::UndoManager::Event::didUndo;
}

}  // namespace

TextUndoManager::~TextUndoManager() {
  for (const int id : observerIDs_) manager_.removeObserver(id);
}

void TextUndoManager::registerUndo(const void* target, std::function<void()> action) {
  manager_.registerUndo(target, std::move(action));
}

int TextUndoManager::addObserver(Event event, std::function<void()> observer) {
  const platform::UndoManager::Event wanted = platformEvent(event);
  // The manager's callback is told which event happened, so the wrapper calls the observer just
  // for the kind it asked for.
  const int id = manager_.addObserver([wanted, observer = std::move(observer)](platform::UndoManager::Event happened) {
    if (happened == wanted) observer();
  });
  observerIDs_.push_back(id);
  return id;
}

void TextUndoManager::removeObserver(int id) {
  manager_.removeObserver(id);
  // Forgotten here too, so the destructor does not remove it again.
  std::erase(observerIDs_, id);
}

}  // namespace wrenloft
