#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wrenloft::platform {

class MainQueue;

// Undo and redo for one window, shared by its text view and its store. Actions registered during
// one turn of the main loop form one group unless explicit groups are opened; actions registered
// while undoing become the redo group and the other way round.
class UndoManager {
 public:
  enum class Event { willUndo, didUndo, willRedo, didRedo, didOpenGroup, didCloseGroup, didRemoveActions };
  using Observer = std::function<void(Event)>;

  // Without a queue, nothing is grouped per turn and every registration outside a group stands alone.
  explicit UndoManager(MainQueue* queue = nullptr);
  ~UndoManager();
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  void registerUndo(const void* target, std::function<void()> action);
  // Names the innermost open group (shown as "Undo <name>").
  void setActionName(std::string name);
  std::string undoActionName() const;
  std::string redoActionName() const;

  void beginUndoGrouping();
  void endUndoGrouping();
  int groupingLevel() const { return static_cast<int>(open_.size()); }
  bool groupsByEvent() const { return groupsByEvent_; }
  void setGroupsByEvent(bool on) { groupsByEvent_ = on; }

  bool canUndo() const;
  bool canRedo() const { return !redo_.empty(); }
  // Closes the automatic group of this turn first; does nothing while explicit groups are open.
  void undo();
  void redo();
  bool isUndoing() const { return undoing_; }
  bool isRedoing() const { return redoing_; }

  void disableUndoRegistration() { ++disabled_; }
  void enableUndoRegistration() {
    if (disabled_ > 0) --disabled_;
  }
  bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

  void removeAllActions();
  void removeAllActions(const void* target);

  void setLevelsOfUndo(size_t levels);  // 0 = unlimited
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }

  int addObserver(Observer observer);
  void removeObserver(int id);

 private:
  struct Group;
  struct Entry {
    const void* target = nullptr;
    std::function<void()> action;
    std::shared_ptr<Group> group;  // a nested group instead of an action
  };
  struct Group {
    std::vector<Entry> entries;
    std::string name;
  };

  void notify(Event event);
  void run(Group& group);
  void closeGroup();
  void trimLevels();
  static bool removeTarget(Group& group, const void* target);
  void scheduleEventGroupClose();

  MainQueue* queue_;
  bool groupsByEvent_ = true;
  bool autoGroupOpen_ = false;
  bool undoing_ = false;
  bool redoing_ = false;
  int disabled_ = 0;
  size_t levels_ = 0;
  std::vector<Group> open_;
  std::vector<Group> undo_;
  std::vector<Group> redo_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserverId_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wrenloft::platform
