/*
 * Turns shortcut actions, modifiers and key bindings into saved names, display text, menu
 * equivalents and JSON, and reads the saved names and JSON back. Lookups by action or modifier use
 * the enum value as an index, so the tables here must keep the order of the enums. The methods
 * that normalise, display or map a key trim it first, treat a blank one as unassigned, and try the
 * named keys before falling back to ordinary characters. Hashing and JSON use the key exactly as
 * stored.
 */
#include "model/keyboard_shortcut.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "model/keyboard_shortcut_text.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

struct ActionRow {
  AppShortcutAction action;
  std::string_view raw;
  std::u16string_view title;
};

// Row i must hold the action whose enum value is i, because `toRaw` and `title` index this table
// directly: with the first two rows swapped, `toRaw(find)` would return "writeAnywhere". A new
// action needs its row at the matching place and a higher `kAppShortcutActionCount`; a missing row
// would leave a zeroed one at the end, which reads as `find` with an empty name. Changing a raw
// string cuts off the bindings already saved under it, while a title can change freely.
constexpr std::array<ActionRow, kAppShortcutActionCount> kActions = {{
    {AppShortcutAction::find, "find", u"Find"},
    {AppShortcutAction::writeAnywhere, "writeAnywhere", u"Write Anywhere"},
    {AppShortcutAction::exportMarkdown, "exportMarkdown", u"Export Markdown"},
    {AppShortcutAction::exportPlainText, "exportPlainText", u"Export Plain Text"},
    {AppShortcutAction::exportPDF, "exportPDF", u"Export PDF"},
    {AppShortcutAction::exportDOCX, "exportDOCX", u"Export DOCX"},
    {AppShortcutAction::exportHTML, "exportHTML", u"Export HTML"},
    {AppShortcutAction::increaseTextSize, "increaseTextSize", u"Increase Editor Text Size"},
    {AppShortcutAction::decreaseTextSize, "decreaseTextSize", u"Decrease Editor Text Size"},
    {AppShortcutAction::resetTextSize, "resetTextSize", u"Reset Editor Text Size"},
    {AppShortcutAction::togglePreview, "togglePreview", u"Show or Hide Preview"},
    {AppShortcutAction::toggleWeb, "toggleWeb", u"Show or Hide Wrenloft Browser"},
    {AppShortcutAction::ambientFocus, "ambientFocus", u"Ambient Focus"},
    {AppShortcutAction::showWhitespace, "showWhitespace", u"Show Whitespace"},
    {AppShortcutAction::hideInterface, "hideInterface", u"Hide or Show Interface"},
    {AppShortcutAction::openOutlineReference, "openOutlineReference", u"Open Outline Reference"},
    {AppShortcutAction::closeOutlineReference, "closeOutlineReference", u"Close Outline Reference"},
    {AppShortcutAction::saveVersion, "saveVersion", u"Save Version"},
    {AppShortcutAction::versionHistory, "versionHistory", u"Version History"},
    {AppShortcutAction::markdownBody, "markdownBody", u"Markdown Body"},
    {AppShortcutAction::markdownBold, "markdownBold", u"Bold"},
    {AppShortcutAction::markdownItalic, "markdownItalic", u"Italic"},
    {AppShortcutAction::markdownStrikethrough, "markdownStrikethrough", u"Strikethrough"},
    {AppShortcutAction::markdownLink, "markdownLink", u"Link"},
    {AppShortcutAction::markdownInlineCode, "markdownInlineCode", u"Inline Code"},
    {AppShortcutAction::markdownCodeBlock, "markdownCodeBlock", u"Code Block"},
    {AppShortcutAction::heading1, "heading1", u"Heading 1"},
    {AppShortcutAction::heading2, "heading2", u"Heading 2"},
    {AppShortcutAction::heading3, "heading3", u"Heading 3"},
    {AppShortcutAction::blockquote, "blockquote", u"Blockquote"},
    {AppShortcutAction::bulletedList, "bulletedList", u"Bulleted List"},
    {AppShortcutAction::numberedList, "numberedList", u"Numbered List"},
    {AppShortcutAction::taskList, "taskList", u"Task List"},
    {AppShortcutAction::markdownTable, "markdownTable", u"Table"},
    {AppShortcutAction::footnote, "footnote", u"Footnote"},
    {AppShortcutAction::horizontalRule, "horizontalRule", u"Horizontal Rule"},
    {AppShortcutAction::insertMarker, "insertMarker", u"Insert Marker"},
    {AppShortcutAction::previousMarker, "previousMarker", u"Go to Previous Marker"},
    {AppShortcutAction::nextMarker, "nextMarker", u"Go to Next Marker"},
    {AppShortcutAction::copyTextFromMarker, "copyTextFromMarker", u"Copy Current Marker Text"},
    {AppShortcutAction::clearAllMarkers, "clearAllMarkers", u"Clear All Markers"},
    {AppShortcutAction::notes, "notes", u"Notes"},
    {AppShortcutAction::writingReview, "writingReview", u"Repeats"},
}};

constexpr std::array<AppShortcutAction, kAppShortcutActionCount> makeAllActions() {
  std::array<AppShortcutAction, kAppShortcutActionCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kActions[i].action;
  return all;
}

// The 2 in the size must equal the number of actions skipped below, here 43 - 2 = 41. Skipping
// more would leave zeroed entries at the end, which read as `find`; skipping fewer would write
// past the array, which stops the compile-time evaluation.
constexpr std::array<AppShortcutAction, kAppShortcutActionCount - 2> makeEditableActions() {
  std::array<AppShortcutAction, kAppShortcutActionCount - 2> editable{};
  std::size_t next = 0;
  for (const auto& row : kActions) {
    if (row.action == AppShortcutAction::saveVersion ||
        row.action == AppShortcutAction::versionHistory) {
      continue;
    }
    editable[next++] = row.action;
  }
  return editable;
}

constexpr auto kAllActions = makeAllActions();
constexpr auto kEditableActions = makeEditableActions();

// This array and the glyphs below are indexed by the modifier's enum value: `option` is 2, which
// gives "option" and U+2325.
constexpr std::array<std::string_view, 4> kModifierRaw = {"command", "shift", "option", "control"};
constexpr std::array<char16_t, 4> kModifierGlyph = {u'\u2318', u'\u21E7', u'\u2325', u'\u2303'};

constexpr std::u16string_view kUnassigned = u"Unassigned";

// The nine keys that keep their whole name, in the order they are tested.
constexpr std::array<std::u16string_view, 9> kNamedKeys = {
    u"return", u"delete", u"up", u"down", u"left", u"right", u"escape", u"space", u"tab"};

}  // namespace

std::string_view toRaw(AppShortcutAction action) {
  return kActions[static_cast<std::size_t>(action)].raw;
}

// Matches the whole name with letter case, so "find" is found and "Find" is not.
std::optional<AppShortcutAction> appShortcutActionFromRaw(std::string_view raw) {
  for (const auto& row : kActions) {
    if (row.raw == raw) return row.action;
  }
  return std::nullopt;
}

std::u16string_view title(AppShortcutAction action) {
  return kActions[static_cast<std::size_t>(action)].title;
}

// The span points at a constant array with static storage, so it stays valid for the life of the
// program.
std::span<const AppShortcutAction> allAppShortcutActions() { return kAllActions; }

std::span<const AppShortcutAction> editableAppShortcutActions() { return kEditableActions; }

std::string_view toRaw(ShortcutModifier modifier) {
  return kModifierRaw[static_cast<std::size_t>(modifier)];
}

// Compares against `toRaw`, so writing and reading modifier names share one table.
std::optional<ShortcutModifier> shortcutModifierFromRaw(std::string_view raw) {
  for (auto modifier : kAllShortcutModifiers) {
    if (toRaw(modifier) == raw) return modifier;
  }
  return std::nullopt;
}

bool AppKeyBinding::isUnassigned() const { return shortcut_text::trimmed(key).empty(); }

// " Return " becomes "return" and "Kx" becomes "k", both with their modifiers kept. A blank key
// gives the default binding, so all unassigned bindings are equal once normalised.
AppKeyBinding AppKeyBinding::normalized() const {
  const std::u16string trimmed = shortcut_text::trimmed(key);
  if (trimmed.empty()) return {};
  const std::u16string lower = shortcut_text::lowercased(trimmed);
  // Named keys have to be tested before the cut to one character, or "up" would be stored as "u".
  for (auto named : kNamedKeys) {
    if (lower == named) return {lower, modifiers};
  }
  return {shortcut_text::lowercased(shortcut_text::firstCharacter(trimmed)), modifiers};
}

std::u16string AppKeyBinding::displayString() const {
  if (isUnassigned()) return std::u16string(kUnassigned);
  std::u16string text;
  // Walks the fixed modifier order, so key "k" with option and command shows as "⌘⌥K" whichever
  // was added first.
  for (auto modifier : kAllShortcutModifiers) {
    if (modifiers.contains(modifier)) text += kModifierGlyph[static_cast<std::size_t>(modifier)];
  }
  text += keyDisplayName(key);
  return text;
}

std::u16string AppKeyBinding::keyDisplayName(std::u16string_view key) {
  const std::u16string trimmed = shortcut_text::trimmed(key);
  if (trimmed.empty()) return std::u16string(kUnassigned);
  const std::u16string lower = shortcut_text::lowercased(trimmed);
  if (lower == u"return") return u"Return";
  if (lower == u"delete") return u"Delete";
  if (lower == u"up") return u"\u2191";
  if (lower == u"down") return u"\u2193";
  if (lower == u"left") return u"\u2190";
  if (lower == u"right") return u"\u2192";
  if (lower == u"escape") return u"Esc";
  if (lower == u"tab") return u"Tab";
  if (lower == u"space") return u"Space";
  // Upper-cases the whole trimmed key, not just its first character: a key "ab" that was never
  // normalised shows as "AB", although `normalized` would store "a".
  return shortcut_text::uppercased(trimmed);
}

KeyEquivalent AppKeyBinding::keyEquivalent(std::u16string_view key) {
  const std::u16string trimmed = shortcut_text::trimmed(key);
  // A blank key gives the same result as the space key. Callers that must tell them apart need
  // `isUnassigned`; `eventModifiers` also drops the modifiers for a blank key.
  if (trimmed.empty()) return {std::nullopt, u" "};
  const std::u16string lower = shortcut_text::lowercased(trimmed);
  if (lower == u"return") return {SpecialKey::returnKey, {}};
  if (lower == u"delete") return {SpecialKey::deleteKey, {}};
  if (lower == u"up") return {SpecialKey::upArrow, {}};
  if (lower == u"down") return {SpecialKey::downArrow, {}};
  if (lower == u"left") return {SpecialKey::leftArrow, {}};
  if (lower == u"right") return {SpecialKey::rightArrow, {}};
  if (lower == u"escape") return {SpecialKey::escape, {}};
  if (lower == u"tab") return {SpecialKey::tab, {}};
  if (lower == u"space") return {std::nullopt, u" "};
  // Letter case is kept here: "K" stays "K" unless the binding was normalised before.
  return {std::nullopt, shortcut_text::firstCharacter(trimmed)};
}

ShortcutModifierSet AppKeyBinding::eventModifiers(std::u16string_view key,
                                                  ShortcutModifierSet modifiers) {
  if (shortcut_text::trimmed(key).empty()) return {};
  return modifiers;
}

// Hashes the exact key and modifier bits, the same parts `operator==` compares, so equal bindings
// get equal hashes. "k" and "K" are different bindings here, even though `keyBindingsCollide`
// treats them as the same key.
std::size_t AppKeyBindingHash::operator()(const AppKeyBinding& binding) const noexcept {
  const std::size_t keyHash = std::hash<std::u16string>{}(binding.key);
  // Command is bit 1 and option is bit 4, so both together give 5. The multiplication spreads
  // these small values over the whole word instead of changing only its lowest bits; unsigned
  // overflow just wraps.
  return keyHash ^ (static_cast<std::size_t>(binding.modifiers.bits()) * 0x9E3779B97F4A7C15ull);
}

nlohmann::json toJson(const AppKeyBinding& binding) {
  nlohmann::json modifiers = nlohmann::json::array();
  // The names come out in the fixed order, so equal sets give equal arrays: control added before
  // shift is still written as ["shift", "control"].
  for (auto modifier : kAllShortcutModifiers) {
    if (binding.modifiers.contains(modifier)) modifiers.push_back(std::string(toRaw(modifier)));
  }
  return nlohmann::json{{"key", platform::utf16ToUtf8(binding.key)},
                        {"modifiers", std::move(modifiers)}};
}

std::optional<AppKeyBinding> appKeyBindingFromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto key = json.find("key");
  const auto modifiers = json.find("modifiers");
  // The checks for a missing member must come before the type checks, which dereference the
  // iterators. The type checks in turn protect `get_ref` below, which throws when the value is of
  // another type.
  if (key == json.end() || !key->is_string() || modifiers == json.end() || !modifiers->is_array()) {
    return std::nullopt;
  }
  auto text = platform::utf8ToUtf16(key->get_ref<const std::string&>());
  if (!text) return std::nullopt;
  AppKeyBinding binding{*text, {}};
  // One unknown or non-text name refuses the whole binding, since dropping it would leave a
  // different shortcut. Repeated names collapse in the set, and an empty array means no modifiers.
  for (const auto& name : *modifiers) {
    if (!name.is_string()) return std::nullopt;
    auto modifier = shortcutModifierFromRaw(name.get_ref<const std::string&>());
    if (!modifier) return std::nullopt;
    binding.modifiers.insert(*modifier);
  }
  return binding;
}

}  // namespace wrenloft
