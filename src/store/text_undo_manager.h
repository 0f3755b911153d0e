#pragma once

#include "platform/text/undo_manager.h"
#include "store/store_services.h"

namespace wrenloft {

// The text view's undo manager as the store sees it. It must not outlive `manager`; destroying
// it takes the observers it added off the manager.
class TextUndoManager final : public StoreUndoManager {
 public:
  explicit TextUndoManager(platform::UndoManager& manager) : manager_(manager) {}
  ~TextUndoManager() override;

  void registerUndo(const void* target, std::function<void()> action) override;
  int groupingLevel() const override { return manager_.groupingLevel(); }
  int addObserver(Event event, std::function<void()> observer) override;
  void removeObserver(int id) override;

 private:
  platform::UndoManager& manager_;
  std::vector<int> observerIDs_;
};

}  // namespace wrenloft
