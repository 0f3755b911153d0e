#pragma once

#include <memory>

namespace wrenloft {

class WrenloftStore;

// One store, held weakly by delayed work so that a closed window session is never kept
// alive by what it scheduled. lock() gives the store while it still exists.
class WeakStoreReference {
 public:
  WeakStoreReference() = default;
  explicit WeakStoreReference(const std::shared_ptr<WrenloftStore>& store) : store_(store) {}
  explicit WeakStoreReference(std::weak_ptr<WrenloftStore> store) : store_(std::move(store)) {}

  std::shared_ptr<WrenloftStore> lock() const { return store_.lock(); }
  bool expired() const { return store_.expired(); }

 private:
  std::weak_ptr<WrenloftStore> store_;
};

}  // namespace wrenloft
