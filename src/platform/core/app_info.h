#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace wrenloft::platform {

// The application's information settings: fixed key/value pairs a build carries (update feed,
// signing key). Values keep their type, so a setting written as a number is not read as text.
class AppInfo {
 public:
  using Value = std::variant<std::string, double, bool>;

  AppInfo() = default;
  explicit AppInfo(std::map<std::string, Value> values) : values_(std::move(values)) {}

  // What this build carries (nothing is configured in any build yet).
  static const AppInfo& main();

  const Value* value(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
  }
  // The text of a setting, none when it is absent or not text.
  std::optional<std::string> string(const std::string& key) const {
    const Value* v = value(key);
    if (v == nullptr || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(*v);
  }

 private:
  std::map<std::string, Value> values_;
};

}  // namespace wrenloft::platform
