// The shortcut map: read once at construction, written after every change.

#include <exception>

#include "platform/core/log.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

KeyboardShortcutMap WrenloftStore::loadKeyboardShortcuts() const {
  const auto data = defaults().data(store_keys::kKeyboardShortcuts);
  if (!data) return defaultKeyboardShortcuts();
  const std::string_view json(reinterpret_cast<const char*>(data->data()), data->size());
  // A map that does not decode as a whole is ignored; the stored data stays until the next save.
  const auto saved = decodeKeyboardShortcuts(json);
  if (!saved) return defaultKeyboardShortcuts();
  return resolveKeyboardShortcuts(*saved, editableAppShortcutActions());
}

AppKeyBinding WrenloftStore::keyBinding(AppShortcutAction action) const {
  const KeyboardShortcutMap& user = keyboardShortcuts.get();
  if (auto found = user.find(action); found != user.end()) return found->second;
  const KeyboardShortcutMap& defaults = defaultKeyboardShortcuts();
  if (auto found = defaults.find(action); found != defaults.end()) return found->second;
  return AppKeyBinding{u" ", {ShortcutModifier::command}};
}

void WrenloftStore::saveKeyboardShortcuts() {
  std::string json;
  try {
    json = encodeKeyboardShortcuts(keyboardShortcuts.peek());
  } catch (const std::exception&) {
    return;  // nothing is stored and nothing reported
  }
  defaults().setData(store_keys::kKeyboardShortcuts, std::vector<std::uint8_t>(json.begin(), json.end()));
}

}  // namespace wrenloft
