#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// Names one observable property of a model object. The text must outlive every
// registrar that announces it (in practice: a string literal).
using PropertyId = std::string_view;

enum class ObservationPhase { willChange, didChange };

// Announces reads and changes of a model object's observable properties.
//
// A change is bracketed: will-change before the value is stored, did-change after.
// Brackets may nest (an observer's own assignments run inside the outer bracket), and
// every handler is called synchronously on the calling thread. Handlers may subscribe
// and unsubscribe while being called; a handler added during a delivery first hears
// the next event.
class ObservationRegistrar {
 public:
  using ChangeHandler = std::function<void(ObservationPhase, PropertyId)>;
  using AccessHandler = std::function<void(PropertyId)>;

  // Ends its handler's delivery when destroyed or cancelled. Safe to outlive the registrar.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void cancel();
    bool isActive() const;

   private:
    friend class ObservationRegistrar;
    struct State;
    Subscription(std::weak_ptr<State> state, std::size_t id, bool access);
    std::weak_ptr<State> state_;
    std::size_t id_ = 0;
    bool access_ = false;
  };

  ObservationRegistrar();
  ~ObservationRegistrar();
  ObservationRegistrar(const ObservationRegistrar&) = delete;
  ObservationRegistrar& operator=(const ObservationRegistrar&) = delete;

  [[nodiscard]] Subscription observeChanges(ChangeHandler handler);
  // Read tracking: a view subscribes while it renders to learn what it depends on.
  [[nodiscard]] Subscription trackAccess(AccessHandler handler);

  void access(PropertyId property) const;
  void willChange(PropertyId property);
  void didChange(PropertyId property);

  // Runs `mutation` inside the property's change bracket. The bracket closes even when
  // the mutation throws, so observers never see an unbalanced will-change.
  template <class Mutation>
  void withMutation(PropertyId property, Mutation&& mutation) {
    willChange(property);
    struct Close {
      ObservationRegistrar* registrar;
      PropertyId property;
      ~Close() { registrar->didChange(property); }
    } close{this, property};
    std::forward<Mutation>(mutation)();
  }

  // How many change brackets are open right now.
  int mutationDepth() const { return depth_; }

 private:
  std::shared_ptr<Subscription::State> state_;
  int depth_ = 0;
};

}  // namespace wrenloft::platform
