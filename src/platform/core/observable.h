#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "platform/core/observation_registrar.h"

namespace wrenloft::platform {

// One observable property: a value that announces its changes through its owner's
// registrar. Equality is the value's own `==`, so a NaN (alone, in an optional, in a
// container or in a record with defaulted `==`) always counts as a change.
template <class T>
class Observable {
 public:
  using Value = T;

  Observable(ObservationRegistrar& registrar, PropertyId id, T initial = T{})
      : registrar_(&registrar), id_(id), value_(std::move(initial)) {}

  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  PropertyId id() const { return id_; }

  // Registers the read, so whoever tracks accesses learns of the dependency.
  const T& get() const {
    registrar_->access(id_);
    return value_;
  }

  // Reads without registering; for the owner's own bookkeeping.
  const T& peek() const noexcept { return value_; }

  // Stores `value`; announces only a change. Returns whether the value changed.
  bool set(T value) {
    if (value_ == value) {
      storeUnchanged(std::move(value));
      return false;
    }
    registrar_->withMutation(id_, [&] { value_ = std::move(value); });
    return true;
  }

  // Stores `value` and then runs `observer` on every assignment, changed or not. A change
  // runs the observer inside the bracket, so the observer's own assignments nest in it.
  // The observer may take the previous value (`const T&`) or nothing.
  template <class Observer>
  bool setForcing(T value, Observer&& observer) {
    if (value_ == value) {
      if constexpr (std::is_invocable_v<Observer&, const T&>) {
        T old = value_;
        storeUnchanged(std::move(value));
        observer(old);
      } else {
        storeUnchanged(std::move(value));
        observer();
      }
      return false;
    }
    registrar_->withMutation(id_, [&] {
      T old = std::exchange(value_, std::move(value));
      if constexpr (std::is_invocable_v<Observer&, const T&>) {
        observer(old);
      } else {
        (void)old;
        observer();
      }
    });
    return true;
  }

  // Edits the value in place, always announced (for collection edits that are changes
  // by construction).
  template <class Edit>
  void mutate(Edit&& edit) {
    registrar_->withMutation(id_, [&] { std::forward<Edit>(edit)(value_); });
  }

 private:
  void storeUnchanged(T&& value) {
    // An equal integer is not even stored again; other equal values are (a -0.0 over
    // 0.0, say), but silently.
    if constexpr (!std::integral<T>) value_ = std::move(value);
  }

  ObservationRegistrar* registrar_;
  PropertyId id_;
  T value_;
};

}  // namespace wrenloft::platform
