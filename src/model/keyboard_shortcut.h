#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/format/uuid.h"

namespace wrenloft {

// Every command that can carry a keyboard shortcut. The raw value (the case name) is the
// key of every saved shortcut map; the order below is the order actions are listed in.
enum class AppShortcutAction {
  find,
  writeAnywhere,
  exportMarkdown,
  exportPlainText,
  exportPDF,
  exportDOCX,
  exportHTML,
  increaseTextSize,
  decreaseTextSize,
  resetTextSize,
  togglePreview,
  toggleWeb,
  ambientFocus,
  showWhitespace,
  hideInterface,
  openOutlineReference,
  closeOutlineReference,
  saveVersion,
  versionHistory,
  markdownBody,
  markdownBold,
  markdownItalic,
  markdownStrikethrough,
  markdownLink,
  markdownInlineCode,
  markdownCodeBlock,
  heading1,
  heading2,
  heading3,
  blockquote,
  bulletedList,
  numberedList,
  taskList,
  markdownTable,
  footnote,
  horizontalRule,
  insertMarker,
  previousMarker,
  nextMarker,
  copyTextFromMarker,
  clearAllMarkers,
  notes,
  writingReview,
};

inline constexpr std::size_t kAppShortcutActionCount = 43;

std::string_view toRaw(AppShortcutAction action);
std::optional<AppShortcutAction> appShortcutActionFromRaw(std::string_view raw);

// The name the settings editor lists the action under.
std::u16string_view title(AppShortcutAction action);

// All actions, in declaration order.
std::span<const AppShortcutAction> allAppShortcutActions();

// The actions a binding can be given: all but `saveVersion` and `versionHistory`.
std::span<const AppShortcutAction> editableAppShortcutActions();

enum class ShortcutModifier : std::uint8_t { command, shift, option, control };

inline constexpr std::array<ShortcutModifier, 4> kAllShortcutModifiers = {
    ShortcutModifier::command, ShortcutModifier::shift, ShortcutModifier::option,
    ShortcutModifier::control};

std::string_view toRaw(ShortcutModifier modifier);
std::optional<ShortcutModifier> shortcutModifierFromRaw(std::string_view raw);

// A set of modifiers. Iteration and display follow the fixed order command, shift,
// option, control, whatever order members were added in.
class ShortcutModifierSet {
 public:
  constexpr ShortcutModifierSet() = default;
  constexpr ShortcutModifierSet(std::initializer_list<ShortcutModifier> modifiers) {
    for (auto modifier : modifiers) insert(modifier);
  }

  constexpr void insert(ShortcutModifier modifier) { bits_ |= bit(modifier); }
  constexpr void erase(ShortcutModifier modifier) { bits_ &= static_cast<std::uint8_t>(~bit(modifier)); }
  constexpr bool contains(ShortcutModifier modifier) const { return (bits_ & bit(modifier)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr int size() const {
    int count = 0;
    for (auto modifier : kAllShortcutModifiers) count += contains(modifier) ? 1 : 0;
    return count;
  }
  constexpr std::uint8_t bits() const { return bits_; }

  constexpr bool operator==(const ShortcutModifierSet&) const = default;

 private:
  static constexpr std::uint8_t bit(ShortcutModifier modifier) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(modifier));
  }
  std::uint8_t bits_ = 0;
};

// The menu key equivalent of a key: a special key, or one character.
enum class SpecialKey { returnKey, deleteKey, upArrow, downArrow, leftArrow, rightArrow, escape, tab };

struct KeyEquivalent {
  std::optional<SpecialKey> special;
  std::u16string character;  // one user-perceived character when `special` is absent
  bool operator==(const KeyEquivalent&) const = default;
};

// One key binding. Keys are compared exactly (letter case included); a key that is blank
// after trimming means the action is unassigned.
struct AppKeyBinding {
  std::u16string key;
  ShortcutModifierSet modifiers;

  bool operator==(const AppKeyBinding&) const = default;

  bool isUnassigned() const;

  // The stored form: trimmed, one named key or the first character, lower-cased; a blank
  // key drops its modifiers.
  AppKeyBinding normalized() const;

  // "⌘⇧⌥⌃" glyphs in that order, then the key's display name; "Unassigned" when blank.
  std::u16string displayString() const;

  static std::u16string keyDisplayName(std::u16string_view key);
  static KeyEquivalent keyEquivalent(std::u16string_view key);
  // The menu modifiers: the set itself, or none when the key is blank.
  static ShortcutModifierSet eventModifiers(std::u16string_view key, ShortcutModifierSet modifiers);
};

struct AppKeyBindingHash {
  std::size_t operator()(const AppKeyBinding& binding) const noexcept;
};

// What a proposed binding runs into, shown to the writer before the binding is changed: another
// action that has it, a combination the desktop itself uses, or both.
struct KeyboardShortcutWarning {
  struct AppCollision {
    AppShortcutAction action;
    bool operator==(const AppCollision&) const = default;
  };
  struct SystemReserved {
    std::u16string use;  // what the desktop uses the combination for ("Spotlight")
    bool operator==(const SystemReserved&) const = default;
  };
  struct AppAndSystem {
    AppShortcutAction action;
    std::u16string use;
    bool operator==(const AppAndSystem&) const = default;
  };
  using Kind = std::variant<AppCollision, SystemReserved, AppAndSystem>;

  platform::Uuid id;  // fixed when the warning is made
  Kind kind;
  std::u16string title;
  std::u16string message;
  std::u16string confirmTitle;  // the button that applies the binding anyway

  bool operator==(const KeyboardShortcutWarning&) const = default;
};

// JSON form {"key": text, "modifiers": [raw names]}. Decoding requires both members; a value
// with a missing member, a wrong type, a key that is not UTF-8 or an unknown modifier is none.
nlohmann::json toJson(const AppKeyBinding& binding);
std::optional<AppKeyBinding> appKeyBindingFromJson(const nlohmann::json& json);

}  // namespace wrenloft
