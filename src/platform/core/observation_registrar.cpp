/*
 * Holds change and access handlers in two lists behind a shared state that subscriptions reference
 * weakly. Announcing a read or a change walks the matching list, and cancelling marks an entry
 * inactive until no walk is in progress, when it is erased. There is no locking, so one registrar
 * and its subscriptions belong on one thread.
 */
#include "platform/core/observation_registrar.h"

#include <algorithm>
#include <utility>

namespace wrenloft::platform {

struct ObservationRegistrar::Subscription::State {
  template <class Handler>
  struct Entry {
    std::size_t id;
    Handler handler;
    bool active;
  };

  template <class Handler>
  struct List {
    std::vector<Entry<Handler>> entries;
    // Counts nested walks, since a handler may trigger another event on the same list.
    int delivering = 0;
    bool hasInactive = false;

    void remove(std::size_t id) {
      for (auto& entry : entries) {
        if (entry.id == id && entry.active) {
          entry.active = false;
          // Releasing the handler now lets captured resources go at cancel time.
          entry.handler = nullptr;
          hasInactive = true;
        }
      }
      compact();
    }

    // Entries are only erased while nobody iterates, so delivery can walk by index.
    void compact() {
      // With a delivery nested in another, the inner one ends with the count at 1 and erases
      // nothing, so the outer walk's indexes stay valid; the outer end brings it to 0 and erases.
      if (delivering > 0 || !hasInactive) return;
      std::erase_if(entries, [](const Entry<Handler>& entry) { return !entry.active; });
      hasInactive = false;
    }

    template <class... Args>
    void deliver(Args... args) {
      if (entries.empty()) return;
      ++delivering;
      // A destructor lowers the count even when a handler throws; otherwise inactive entries would
      // never be erased again.
      struct Done {
        List* list;
        ~Done() {
          --list->delivering;
          list->compact();
        }
      } done{this};
      // Fixed before the first call: with three entries, a fourth added by a handler lies past the
      // end of this walk. Such an addition may also reallocate the vector, so the loop uses
      // indexes and holds no reference into it.
      const std::size_t count = entries.size();
      for (std::size_t i = 0; i < count; ++i) {
        if (!entries[i].active) continue;
        // Copy: the handler may cancel itself (or others) while running.
        Handler handler = entries[i].handler;
        handler(args...);
      }
    }
  };

  // Both lists draw ids from this counter; a subscription's `access_` flag tells cancel() which
  // list to search.
  std::size_t nextID = 1;
  List<ChangeHandler> changes;
  List<AccessHandler> accesses;
};

ObservationRegistrar::Subscription::Subscription(std::weak_ptr<State> state, std::size_t id,
                                                 bool access)
    : state_(std::move(state)), id_(id), access_(access) {}

ObservationRegistrar::Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_), access_(other.access_) {
  other.state_.reset();
}

ObservationRegistrar::Subscription& ObservationRegistrar::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    // Ends the subscription held so far, which would otherwise stay registered with no way to
    // cancel it.
    cancel();
    state_ = std::move(other.state_);
    id_ = other.id_;
    access_ = other.access_;
    other.state_.reset();
  }
  return *this;
}

ObservationRegistrar::Subscription::~Subscription() { cancel(); }

void ObservationRegistrar::Subscription::cancel() {
  if (auto state = state_.lock()) {
    if (access_) {
      state->accesses.remove(id_);
    } else {
      state->changes.remove(id_);
    }
  }
  state_.reset();
}

// False once cancelled, moved from, or left behind by a destroyed registrar.
bool ObservationRegistrar::Subscription::isActive() const { return !state_.expired(); }

ObservationRegistrar::ObservationRegistrar() : state_(std::make_shared<Subscription::State>()) {}

ObservationRegistrar::~ObservationRegistrar() = default;

ObservationRegistrar::Subscription ObservationRegistrar::observeChanges(ChangeHandler handler) {
  const std::size_t id = state_->nextID++;
  state_->changes.entries.push_back({id, std::move(handler), true});
  return Subscription(state_, id, false);
}

ObservationRegistrar::Subscription ObservationRegistrar::trackAccess(AccessHandler handler) {
  const std::size_t id = state_->nextID++;
  state_->accesses.entries.push_back({id, std::move(handler), true});
  return Subscription(state_, id, true);
}

void ObservationRegistrar::access(PropertyId property) const {
  // Keep the state alive even if a handler destroys the registrar's owner.
  if (state_->accesses.entries.empty()) return;
  auto state = state_;
  state->accesses.deliver(property);
}

void ObservationRegistrar::willChange(PropertyId property) {
  // Counted before the early return, so the depth is right even when nobody listens.
  ++depth_;
  if (state_->changes.entries.empty()) return;
  auto state = state_;
  state->changes.deliver(ObservationPhase::willChange, property);
}

void ObservationRegistrar::didChange(PropertyId property) {
  // Lowered before the handlers run: for a single unnested change they see mutationDepth() 1 at
  // will-change and 0 at did-change. An unpaired call leaves the depth at 0.
  if (depth_ > 0) --depth_;
  if (state_->changes.entries.empty()) return;
  // The local reference keeps the list alive through the walk, and no member is touched
  // afterwards.
  auto state = state_;
  state->changes.deliver(ObservationPhase::didChange, property);
}

}  // namespace wrenloft::platform
