#pragma once

#include <map>
#include <mutex>

#include "platform/settings/defaults.h"

namespace wrenloft::platform {

// User defaults held in memory only: the backend of tests, and the cache under the file backend.
class MemoryDefaults : public Defaults {
 public:
  MemoryDefaults() = default;
  explicit MemoryDefaults(nlohmann::json initialValues);

  std::optional<nlohmann::json> object(std::string_view key) const override;
  bool setObject(std::string_view key, nlohmann::json value) override;
  void remove(std::string_view key) override;
  std::vector<std::string> keys() const override;

  // Every value as one JSON object, keys in byte order.
  nlohmann::json snapshot() const;

 protected:
  // Called after every stored change, outside the lock.
  virtual void didChange() {}

  // Replaces every value without calling didChange(); values that may not be stored are skipped.
  void replaceAll(nlohmann::json values);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace wrenloft::platform
