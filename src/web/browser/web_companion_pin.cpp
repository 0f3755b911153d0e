/*
 * Converts the pin list to JSON bytes and back, all or nothing: one malformed element makes the
 * whole read fail.
 */
#include "web/browser/web_companion_pin.h"

#include <nlohmann/json.hpp>

#include "platform/format/json_writer.h"

namespace wrenloft {

std::vector<std::uint8_t> encodePins(const std::vector<WebCompanionPin>& pins) {
  // The ordered type keeps members as inserted and the writer is told not to sort, so they are
  // stored as id, title, address.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const WebCompanionPin& pin : pins) {
    nlohmann::ordered_json element;
    element["id"] = pin.id.text();
    element["title"] = pin.title;
    element["address"] = pin.address;
    array.push_back(std::move(element));
  }
  const std::string text = platform::JsonWriter({.pretty = false, .sortKeys = false}).write(array);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::vector<WebCompanionPin>> decodePins(const std::vector<std::uint8_t>& data) {
  // With exceptions off, broken JSON comes back as a discarded value, which is not an array, so it
  // is refused by the next check.
  const nlohmann::json document = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
  if (!document.is_array()) return std::nullopt;
  std::vector<WebCompanionPin> pins;
  for (const nlohmann::json& element : document) {
    if (!element.is_object()) return std::nullopt;
    const auto id = element.find("id");
    const auto title = element.find("title");
    const auto address = element.find("address");
    if (id == element.end() || title == element.end() || address == element.end()) return std::nullopt;
    if (!id->is_string() || !title->is_string() || !address->is_string()) return std::nullopt;
    std::optional<platform::Uuid> uuid = platform::Uuid::parse(id->get<std::string>());
    if (!uuid) return std::nullopt;
    // Only member types and the identifier's form are checked here; addresses and duplicates are
    // left to the caller.
    pins.push_back({*uuid, title->get<std::string>(), address->get<std::string>()});
  }
  return pins;
}

}  // namespace wrenloft
