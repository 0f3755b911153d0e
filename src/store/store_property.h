#pragma once

#include <functional>
#include <utility>

#include "platform/core/observable.h"

namespace wrenloft {

// An observable property of the store, optionally with an observer.
//
// Assigning follows one rule: an equal value is stored silently, a different one inside the
// registrar's change bracket. A property with an observer runs it after every assignment,
// changed or not (inside the bracket when changed, so the observer's own assignments nest),
// handing it the previous value. Bindings and key-path writes go through set(), so they get
// the same rule.
template <class T>
class StoreProperty {
 public:
  using Observer = std::function<void(const T& old)>;
  // Turns a value into one the property may hold before it is compared (for example a NaN
  // into the setting's default).
  using Sanitizer = std::function<T(T)>;

  StoreProperty(platform::ObservationRegistrar& registrar, platform::PropertyId id, T initial,
                Observer observer = {}, Sanitizer sanitizer = {})
      : value_(registrar, id, std::move(initial)),
        observer_(std::move(observer)),
        sanitizer_(std::move(sanitizer)) {}

  StoreProperty(const StoreProperty&) = delete;
  StoreProperty& operator=(const StoreProperty&) = delete;

  platform::PropertyId id() const { return value_.id(); }

  // Reads and registers the read with the registrar.
  const T& get() const { return value_.get(); }
  // Reads without registering; for the store's own bookkeeping.
  const T& peek() const noexcept { return value_.peek(); }

  // Returns whether the stored value changed.
  bool set(T value) {
    if (sanitizer_) value = sanitizer_(std::move(value));
    if (observer_) return value_.setForcing(std::move(value), observer_);
    return value_.set(std::move(value));
  }

  // Edits the value in place; always announced, never observed.
  template <class Edit>
  void mutate(Edit&& edit) {
    value_.mutate(std::forward<Edit>(edit));
  }

 private:
  platform::Observable<T> value_;
  Observer observer_;
  Sanitizer sanitizer_;
};

}  // namespace wrenloft
