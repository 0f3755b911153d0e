/*
 * Keeps values in a sorted map behind one mutex and admits only those that refusalReason() has
 * nothing against. Readers get copies, so no result points into the map after the lock is
 * released. Single-key writers release the lock before calling didChange(), which lets an override
 * call snapshot() without locking the same mutex twice.
 */
#include "platform/settings/memory_defaults.h"

#include "platform/core/log.h"

namespace wrenloft::platform {

MemoryDefaults::MemoryDefaults(nlohmann::json initialValues) { replaceAll(std::move(initialValues)); }

void MemoryDefaults::replaceAll(nlohmann::json values) {
  // Filtered outside the lock and moved in at once, so readers see the old set or the new one,
  // never a mixture. Anything but an object empties the store.
  std::map<std::string, nlohmann::json, std::less<>> accepted;
  if (values.is_object()) {
    for (auto& [key, value] : values.items()) {
      if (defaults_conversion::refusalReason(value).empty()) accepted.emplace(key, std::move(value));
    }
  }
  std::lock_guard lock(mutex_);
  values_ = std::move(accepted);
}

std::optional<nlohmann::json> MemoryDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

// A refused value leaves the stored one untouched. Storing an equal value still counts as a
// change.
bool MemoryDefaults::setObject(std::string_view key, nlohmann::json value) {
  if (std::string reason = defaults_conversion::refusalReason(value); !reason.empty()) {
    log::failure("Wrenloft defaults write failed: ", reason + " (key " + std::string(key) + ")");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) {
      values_.emplace(std::string(key), std::move(value));
    } else {
      found->second = std::move(value);
    }
  }
  didChange();
  return true;
}

void MemoryDefaults::remove(std::string_view key) {
  bool removed = false;
  {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found != values_.end()) {
      values_.erase(found);
      removed = true;
    }
  }
  // Removing an absent key is no change, so a file backend schedules no write for it.
  if (removed) didChange();
}

std::vector<std::string> MemoryDefaults::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

nlohmann::json MemoryDefaults::snapshot() const {
  std::lock_guard lock(mutex_);
  nlohmann::json result = nlohmann::json::object();
  for (const auto& [key, value] : values_) result[key] = value;
  return result;
}

}  // namespace wrenloft::platform
