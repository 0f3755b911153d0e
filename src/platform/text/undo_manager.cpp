/*
 * Keeps undo and redo steps as two stacks of action groups, plus a stack of groups still open. A
 * registered action joins the innermost open group, and closing a group folds it into its parent
 * or, at the outermost level, pushes it as a step. Undoing runs a step with a fresh group open, so
 * whatever its actions register becomes the opposite step. With a queue, the first ungrouped
 * registration opens an automatic group that a posted task closes later.
 */
#include "platform/text/undo_manager.h"

#include <algorithm>

#include "platform/core/main_queue.h"

namespace wrenloft::platform {

UndoManager::UndoManager(MainQueue* queue) : queue_(queue) {}

// Posted closes capture a bare this, so they test this token before touching any member.
UndoManager::~UndoManager() { *alive_ = false; }

// Iterates over a copy, so an observer may add or remove observers during the call; one removed
// midway still receives this event.
void UndoManager::notify(Event event) {
  auto observers = observers_;
  for (auto& [id, fn] : observers) fn(event);
}

int UndoManager::addObserver(Observer observer) {
  int id = nextObserverId_++;
  observers_.emplace_back(id, std::move(observer));
  return id;
}

void UndoManager::removeObserver(int id) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](auto& p) { return p.first == id; }),
                   observers_.end());
}

void UndoManager::scheduleEventGroupClose() {
  if (!queue_) return;
  std::weak_ptr<bool> alive = alive_;
  queue_->post([this, alive] {
    auto token = alive.lock();
    if (!token || !*token || !autoGroupOpen_) return;
    if (open_.size() == 1) {
      autoGroupOpen_ = false;
      endUndoGrouping();
    } else {
      // An explicit group is still open inside this turn's group; close ours once it ends.
      scheduleEventGroupClose();
    }
  });
}

// A fresh action invalidates the redo steps, but one registered during undo or redo must leave
// them alone. In that case a group is already open, so no automatic one starts.
void UndoManager::registerUndo(const void* target, std::function<void()> action) {
  if (disabled_ > 0 || !action) return;
  if (!undoing_ && !redoing_) {
    redo_.clear();
    if (open_.empty() && groupsByEvent_ && queue_) {
      beginUndoGrouping();
      autoGroupOpen_ = true;
      scheduleEventGroupClose();
    }
  }
  Entry entry{target, std::move(action), nullptr};
  if (open_.empty()) {
    // No group to join: the action is a step of its own.
    Group single;
    single.entries.push_back(std::move(entry));
    (redoing_ || !undoing_ ? undo_ : redo_).push_back(std::move(single));
    trimLevels();
    return;
  }
  open_.back().entries.push_back(std::move(entry));
}

void UndoManager::setActionName(std::string name) {
  if (!open_.empty()) {
    open_.back().name = std::move(name);
  } else if (!undo_.empty()) {
    undo_.back().name = std::move(name);
  }
}

std::string UndoManager::undoActionName() const {
  if (!open_.empty() && autoGroupOpen_ && open_.size() == 1 && !open_.front().entries.empty()) {
    return open_.front().name;
  }
  return undo_.empty() ? std::string() : undo_.back().name;
}

std::string UndoManager::redoActionName() const { return redo_.empty() ? std::string() : redo_.back().name; }

// Counts a filled automatic group as undoable, since undo() closes it into a step first.
bool UndoManager::canUndo() const {
  if (!undo_.empty()) return true;
  return open_.size() == 1 && autoGroupOpen_ && !open_.front().entries.empty();
}

void UndoManager::beginUndoGrouping() {
  open_.push_back(Group{});
  notify(Event::didOpenGroup);
}

void UndoManager::endUndoGrouping() {
  if (open_.empty()) return;
  closeGroup();
  notify(Event::didCloseGroup);
}

// An empty group leaves no step. A nested one becomes a single entry of its parent, lending its
// name if the parent has none.
void UndoManager::closeGroup() {
  Group group = std::move(open_.back());
  open_.pop_back();
  if (group.entries.empty()) return;
  if (!open_.empty()) {
    Group& parent = open_.back();
    if (parent.name.empty()) parent.name = group.name;
    parent.entries.push_back(Entry{nullptr, nullptr, std::make_shared<Group>(std::move(group))});
    return;
  }
  if (undoing_) {
    redo_.push_back(std::move(group));
  } else {
    undo_.push_back(std::move(group));
    trimLevels();
  }
}

void UndoManager::trimLevels() {
  // Drops the oldest steps first: with a limit of 3 and 5 steps, the first 2 go.
  if (levels_ > 0 && undo_.size() > levels_) {
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<ptrdiff_t>(undo_.size() - levels_));
  }
}

// Runs the newest entry first, nested groups included, so each action meets the state its
// successors have already restored.
void UndoManager::run(Group& group) {
  for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) {
    if (it->group) {
      run(*it->group);
    } else if (it->action) {
      it->action();
    }
  }
}

void UndoManager::undo() {
  if (open_.size() == 1 && autoGroupOpen_) {
    autoGroupOpen_ = false;
    endUndoGrouping();
  }
  if (!open_.empty() || undo_.empty() || undoing_ || redoing_) return;
  notify(Event::willUndo);
  // The step leaves the stack before running, so actions that change the stacks cannot disturb it.
  Group group = std::move(undo_.back());
  undo_.pop_back();
  undoing_ = true;
  open_.push_back(Group{});
  run(group);
  // Carries the name over to the redo step. If the actions registered nothing, closeGroup drops
  // the group and no redo step appears.
  open_.back().name = group.name;
  closeGroup();
  undoing_ = false;
  notify(Event::didUndo);
}

void UndoManager::redo() {
  if (open_.size() == 1 && autoGroupOpen_) {
    autoGroupOpen_ = false;
    endUndoGrouping();
  }
  if (!open_.empty() || redo_.empty() || undoing_ || redoing_) return;
  notify(Event::willRedo);
  Group group = std::move(redo_.back());
  redo_.pop_back();
  // With this set, registrations keep the remaining redo steps, and closeGroup sends the collected
  // group to the undo stack.
  redoing_ = true;
  open_.push_back(Group{});
  run(group);
  open_.back().name = group.name;
  closeGroup();
  redoing_ = false;
  notify(Event::didRedo);
}

void UndoManager::removeAllActions() {
  undo_.clear();
  redo_.clear();
  // Open groups are emptied but not popped, so pending endUndoGrouping calls still balance.
  for (Group& g : open_) g.entries.clear();
  notify(Event::didRemoveActions);
}

// Returns whether the group ended up empty, which lets the caller drop emptied nested groups and
// steps; open groups ignore the result and stay open.
bool UndoManager::removeTarget(Group& group, const void* target) {
  auto& entries = group.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](Entry& e) {
                                 if (e.group) return removeTarget(*e.group, target);
                                 return e.target == target;
                               }),
                entries.end());
  return entries.empty();
}

void UndoManager::removeAllActions(const void* target) {
  auto prune = [&](std::vector<Group>& stack) {
    stack.erase(std::remove_if(stack.begin(), stack.end(), [&](Group& g) { return removeTarget(g, target); }),
                stack.end());
  };
  prune(undo_);
  prune(redo_);
  for (Group& g : open_) removeTarget(g, target);
  notify(Event::didRemoveActions);
}

void UndoManager::setLevelsOfUndo(size_t levels) {
  levels_ = levels;
  trimLevels();
}

}  // namespace wrenloft::platform
