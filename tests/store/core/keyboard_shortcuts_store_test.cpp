// The shortcut map a store reads from the user defaults and writes back after a change.

#include <gtest/gtest.h>

#include "store/store_keys.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

using A = AppShortcutAction;
using M = ShortcutModifier;
using testing::StoreHarness;

// Checks how a store turns the shortcut data in the user defaults into its map, and how a changed
// map goes back. The two helpers put raw JSON bytes under the shortcuts key and read them back as
// text, going round the store, so the tests see exactly what is stored. Loading happens when the
// harness makes a store; writing needs an explicit saveKeyboardShortcuts after the map is set. One
// harness keeps its defaults across stores, which is how the saving test lets a second store read
// what the first one wrote.
void storeShortcutData(StoreHarness& harness, std::string_view json) {
  harness.defaults.setData(store_keys::kKeyboardShortcuts, std::vector<std::uint8_t>(json.begin(), json.end()));
}

// A missing key and stored empty data both come back as an empty string, so a test that must tell
// them apart asks the defaults directly.
std::string storedShortcutText(const StoreHarness& harness) {
  const auto data = harness.defaults.data(store_keys::kKeyboardShortcuts);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

TEST(StoreKeyboardShortcuts, NothingStoredGivesTheDefaultTable) {
  StoreHarness harness;
  auto store = harness.make();
  const auto& shortcuts = store->keyboardShortcuts.peek();
  EXPECT_EQ(shortcuts, defaultKeyboardShortcuts());
  // The fixed size makes an added or dropped default show up here; the saving test expects the
  // same 41 entries in the written JSON.
  EXPECT_EQ(shortcuts.size(), 41u);
  EXPECT_FALSE(shortcuts.contains(A::saveVersion));
  EXPECT_FALSE(shortcuts.contains(A::versionHistory));
  EXPECT_EQ(shortcuts.at(A::writeAnywhere).displayString(), u"⌘⌥⌃Space");
  EXPECT_EQ(shortcuts.at(A::copyTextFromMarker).displayString(), u"⇧⌃C");
  // Reading never writes the key.
  EXPECT_FALSE(harness.defaults.contains(store_keys::kKeyboardShortcuts));
}

TEST(StoreKeyboardShortcuts, AStoredMapIsMergedOverTheDefaults) {
  // Each row gives the stored JSON and only its difference from the default table. An empty change
  // therefore means the whole stored map had no effect, even where one of its bindings was well
  // formed.
  struct Case {
    const char* name;
    std::string stored;
    std::function<void(KeyboardShortcutMap&)> change;  // applied to the default table
  };
  const std::vector<Case> cases = {
      {"a saved key is normalised", R"({"find":{"key":"G","modifiers":["command"]}})",
       [](KeyboardShortcutMap& map) { map[A::find] = {u"g", {M::command}}; }},
      {"entries without a default are ignored",
       R"({"saveVersion":{"key":"s","modifiers":["command"]},"teleport":{"key":"t","modifiers":[]}})",
       [](KeyboardShortcutMap&) {}},
      {"a map older than the browser gives its key away",
       R"({"notes":{"key":"b","modifiers":["option","command"]}})",
       [](KeyboardShortcutMap& map) {
         map[A::notes] = {u"b", {M::command, M::option}};
         // The stored map gives notes the browser's default keys and has no toggleWeb entry, so
         // toggleWeb ends unassigned and the two actions do not share one key. In the next row
         // notes uses j, nothing collides, and toggleWeb keeps its default.
         map[A::toggleWeb] = {};
       }},
      {"the same map without the collision keeps the browser's key",
       R"({"notes":{"key":"j","modifiers":["option","command"]}})",
       [](KeyboardShortcutMap& map) { map[A::notes] = {u"j", {M::command, M::option}}; }},
      {"an unassigned browser entry stays unassigned", R"({"toggleWeb":{"key":"","modifiers":[]}})",
       [](KeyboardShortcutMap& map) { map[A::toggleWeb] = {}; }},
      {"one malformed binding discards the whole map",
       R"({"find":{"key":"g","modifiers":["command"]},"notes":{"key":"n"}})", [](KeyboardShortcutMap&) {}},
      {"an unknown modifier discards the whole map", R"({"find":{"key":"g","modifiers":["hyper"]}})",
       [](KeyboardShortcutMap&) {}},
      {"not JSON", "{\"find\":", [](KeyboardShortcutMap&) {}},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    storeShortcutData(harness, c.stored);
    auto store = harness.make();
    KeyboardShortcutMap expected = defaultKeyboardShortcuts();
    c.change(expected);
    EXPECT_EQ(store->keyboardShortcuts.peek(), expected) << c.name;
    EXPECT_EQ(storedShortcutText(harness), c.stored) << c.name << ": the stored data stays until a save";
  }
}

TEST(StoreKeyboardShortcuts, AValueOfAnotherTypeGivesTheDefaults) {
  StoreHarness harness;
  // The JSON would be valid as data; it is stored as a string here, and that alone makes the store
  // fall back to the defaults.
  harness.defaults.setString(store_keys::kKeyboardShortcuts, R"({"find":{"key":"g","modifiers":["command"]}})");
  auto store = harness.make();
  EXPECT_EQ(store->keyboardShortcuts.peek(), defaultKeyboardShortcuts());
}

TEST(StoreKeyboardShortcuts, SavingWritesOneLineThatTheNextStoreReadsBack) {
  StoreHarness harness;
  {
    auto store = harness.make();
    auto shortcuts = store->keyboardShortcuts.peek();
    shortcuts[A::find] = {u"g", {M::command, M::shift}};
    shortcuts[A::notes] = {};  // unassigned entries are kept
    store->keyboardShortcuts.set(shortcuts);
    store->saveKeyboardShortcuts();
  }
  const std::string text = storedShortcutText(harness);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Still 41 after notes was cleared: an unassigned action is written with an empty key and no
  // modifiers. Were it left out, the next load would merge its default back in.
  EXPECT_EQ(nlohmann::json::parse(text).size(), 41u);
  EXPECT_EQ(nlohmann::json::parse(text)["notes"], (nlohmann::json{{"key", ""}, {"modifiers", nlohmann::json::array()}}));

  auto next = harness.make();
  EXPECT_EQ(next->keyboardShortcuts.peek().at(A::find), (AppKeyBinding{u"g", {M::command, M::shift}}));
  EXPECT_TRUE(next->keyboardShortcuts.peek().at(A::notes).isUnassigned());
  EXPECT_EQ(next->keyboardShortcuts.peek().at(A::toggleWeb), defaultKeyboardShortcuts().at(A::toggleWeb));
}

TEST(StoreKeyboardShortcuts, KeyBindingPrefersTheWritersEntryThenTheDefaultThenABlank) {
  StoreHarness harness;
  auto store = harness.make();
  KeyboardShortcutMap user = store->keyboardShortcuts.peek();
  user[A::find] = {u"g", {M::command, M::shift}};
  // Removing the entry differs from unassigning it: with no entry at all, keyBinding falls back to
  // the default table.
  user.erase(A::notes);
  store->keyboardShortcuts.set(user);
  EXPECT_EQ(store->keyBinding(A::find), (AppKeyBinding{u"g", {M::command, M::shift}}));
  EXPECT_EQ(store->keyBinding(A::notes), defaultKeyboardShortcuts().at(A::notes));
  // An action with no default and no entry is an unassigned blank under the command key.
  ASSERT_FALSE(defaultKeyboardShortcuts().contains(A::saveVersion));
  // The blank's key is a space, not an empty string, and it still counts as unassigned despite its
  // command modifier.
  const AppKeyBinding blank = store->keyBinding(A::saveVersion);
  EXPECT_EQ(blank, (AppKeyBinding{u" ", {M::command}}));
  EXPECT_TRUE(blank.isUnassigned());
}

}  // namespace
}  // namespace wrenloft
