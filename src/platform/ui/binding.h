#pragma once

#include <functional>
#include <utility>

namespace wrenloft::platform {

// A two-way tie into a model property: reading gives the current value, writing sets it.
// An unset side reads the default value or drops the write.
template <class T>
struct Binding {
  std::function<T()> get;
  std::function<void(T)> set;

  T operator()() const { return get ? get() : T{}; }
  void write(T value) const {
    if (set) set(std::move(value));
  }

  // Ties into a property of a model (anything with get() and set(value)); the property must
  // outlive the binding. Reads through get(), so a view reading the binding while it renders
  // learns that it depends on the property.
  template <class Property>
  static Binding to(Property& property) {
    return {[&property]() -> T { return property.get(); }, [&property](T value) { property.set(std::move(value)); }};
  }
};

}  // namespace wrenloft::platform
