/*
 * Holds the built-in shortcut table, merges a saved map over it, tests two bindings for a clash,
 * and converts maps to and from JSON text. Saved text is meant to pass through decoding and then
 * through the merge: decoding accepts any action name, and the merge looks up only the actions it
 * is given, so unknown names drop out there. Saved bindings are normalised in the merge, not when
 * they are encoded or decoded.
 */
#include "model/keyboard_shortcut_defaults.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "model/keyboard_shortcut_text.h"
#include "platform/format/json_writer.h"

namespace wrenloft {
namespace {

using A = AppShortcutAction;
constexpr auto cmd = ShortcutModifier::command;
constexpr auto shift = ShortcutModifier::shift;
constexpr auto opt = ShortcutModifier::option;
constexpr auto ctrl = ShortcutModifier::control;

// Keys are written in normalised form, lower-case and with named keys spelled out, because the
// merge copies these bindings without normalising them. An action left out of this table cannot
// get a binding through the merge, even when the saved map has one.
KeyboardShortcutMap buildDefaults() {
  return {
      {A::find, {u"f", {cmd}}},
      {A::writeAnywhere, {u"space", {cmd, opt, ctrl}}},
      {A::exportMarkdown, {u"k", {cmd, shift, opt}}},
      {A::exportPlainText, {u"t", {cmd, shift, opt}}},
      {A::exportPDF, {u"p", {cmd, shift, opt}}},
      {A::exportDOCX, {u"d", {cmd, shift, opt}}},
      {A::exportHTML, {u"h", {cmd, shift, opt}}},
      {A::increaseTextSize, {u"+", {cmd}}},
      {A::decreaseTextSize, {u"-", {cmd}}},
      {A::resetTextSize, {u"0", {cmd}}},
      {A::togglePreview, {u"p", {cmd, opt}}},
      {A::toggleWeb, {u"b", {cmd, opt}}},
      {A::ambientFocus, {u"a", {cmd, opt}}},
      {A::showWhitespace, {u"\\", {cmd, opt}}},
      {A::hideInterface, {u"f", {cmd, shift}}},
      {A::openOutlineReference, {u"o", {cmd, opt}}},
      {A::closeOutlineReference, {u"o", {cmd, shift, opt}}},
      {A::markdownBody, {u"0", {cmd, opt}}},
      {A::markdownBold, {u"b", {cmd}}},
      {A::markdownItalic, {u"i", {cmd}}},
      {A::markdownStrikethrough, {u"x", {cmd, shift}}},
      {A::markdownLink, {u"k", {cmd}}},
      {A::markdownInlineCode, {u"e", {cmd}}},
      {A::markdownCodeBlock, {u"c", {cmd, opt}}},
      {A::heading1, {u"1", {cmd, opt}}},
      {A::heading2, {u"2", {cmd, opt}}},
      {A::heading3, {u"3", {cmd, opt}}},
      {A::blockquote, {u".", {cmd, shift}}},
      {A::bulletedList, {u"8", {cmd, shift}}},
      {A::numberedList, {u"7", {cmd, shift}}},
      {A::taskList, {u"t", {cmd, shift}}},
      {A::markdownTable, {u"t", {cmd, opt}}},
      {A::footnote, {u"f", {cmd, opt}}},
      {A::horizontalRule, {u"r", {cmd, shift, opt}}},
      {A::insertMarker, {u"m", {cmd, shift}}},
      {A::previousMarker, {u"up", {cmd, shift}}},
      {A::nextMarker, {u"down", {cmd, shift}}},
      {A::copyTextFromMarker, {u"c", {shift, ctrl}}},
      {A::clearAllMarkers, {u"m", {cmd, shift, opt}}},
      {A::notes, {u"n", {cmd, opt}}},
      {A::writingReview, {u"r", {cmd, opt}}},
  };
}

}  // namespace

const KeyboardShortcutMap& defaultKeyboardShortcuts() {
  static const KeyboardShortcutMap table = buildDefaults();
  return table;
}

// Trims and folds case but does not cut to one character, so " K " collides with "k" under equal
// modifiers while "kx" does not. Two unassigned bindings never collide.
bool keyBindingsCollide(const AppKeyBinding& a, const AppKeyBinding& b) {
  const std::u16string left = shortcut_text::trimmed(a.key);
  const std::u16string right = shortcut_text::trimmed(b.key);
  if (left.empty() || right.empty()) return false;
  return a.modifiers == b.modifiers &&
         shortcut_text::lowercased(left) == shortcut_text::lowercased(right);
}

KeyboardShortcutMap resolveKeyboardShortcuts(const SavedKeyboardShortcuts& saved,
                                             std::span<const AppShortcutAction> actions) {
  const KeyboardShortcutMap& defaults = defaultKeyboardShortcuts();
  // Starting from the full table means that an action outside `actions`, or one without a saved
  // entry, keeps its default.
  KeyboardShortcutMap resolved = defaults;
  for (AppShortcutAction action : actions) {
    if (!defaults.contains(action)) continue;
    const auto entry = saved.find(toRaw(action));
    if (entry == saved.end()) continue;
    // A saved blank key replaces the default as well, so a shortcut the writer has cleared stays
    // cleared.
    resolved[action] = entry->second.normalized();
  }
  // Any saved entry for the action counts as a choice, even a blank one, and skips the collision
  // check below.
  if (saved.contains(toRaw(AppShortcutAction::toggleWeb))) return resolved;

  // An older map predates the browser shortcut; its default must not steal a key the
  // writer has since given to something else.
  const AppKeyBinding& toggleWeb = resolved[AppShortcutAction::toggleWeb];
  // If the saved map gives `notes` the key "b" with command and option, that equals the browser
  // default, so `toggleWeb` becomes unassigned and `notes` keeps its binding.
  for (const auto& [action, binding] : resolved) {
    if (action == AppShortcutAction::toggleWeb) continue;
    if (keyBindingsCollide(toggleWeb, binding)) {
      resolved[AppShortcutAction::toggleWeb] = AppKeyBinding{};
      break;
    }
  }
  return resolved;
}

std::string encodeKeyboardShortcuts(const KeyboardShortcutMap& shortcuts) {
  nlohmann::json object = nlohmann::json::object();
  // Unassigned bindings are written too, with their blank key; leaving them out would bring their
  // defaults back at the next merge.
  for (const auto& [action, binding] : shortcuts) object[std::string(toRaw(action))] = toJson(binding);
  return platform::JsonWriter({.pretty = false}).write(object);
}

std::optional<SavedKeyboardShortcuts> decodeKeyboardShortcuts(std::string_view json) {
  // Text that is not JSON parses to a discarded value instead of throwing.
  const nlohmann::json object = nlohmann::json::parse(json, nullptr, false);
  // A discarded value is not an object either, so this one test covers unreadable text as well as
  // valid JSON of another kind. The text "{}" passes and gives an empty map, which the merge turns
  // into the plain defaults.
  if (!object.is_object()) return std::nullopt;
  SavedKeyboardShortcuts saved;
  for (const auto& [name, value] : object.items()) {
    auto binding = appKeyBindingFromJson(value);
    if (!binding) return std::nullopt;
    saved[name] = std::move(*binding);
  }
  return saved;
}

}  // namespace wrenloft
