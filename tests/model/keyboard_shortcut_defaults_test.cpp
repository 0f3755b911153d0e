/*
 * Checks the default shortcut table, the merge of saved shortcuts over it, and their stored JSON
 * text. Saved entries are keyed by raw action name, so they can hold names that match no action;
 * resolving turns them into a map keyed by action, with defaults filling the gaps. The JSON round
 * trip runs the whole path: a map is encoded, decoded to the saved form and resolved back to the
 * same map.
 */
#include "model/keyboard_shortcut_defaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <thread>

namespace wrenloft {
namespace {

using A = AppShortcutAction;
using M = ShortcutModifier;

// The display column of the default table, in table order.
const std::vector<std::pair<A, std::u16string>> kShownAs = {
    {A::find, u"⌘F"},
    {A::writeAnywhere, u"⌘⌥⌃Space"},
    {A::exportMarkdown, u"⌘⇧⌥K"},
    {A::exportPlainText, u"⌘⇧⌥T"},
    {A::exportPDF, u"⌘⇧⌥P"},
    {A::exportDOCX, u"⌘⇧⌥D"},
    {A::exportHTML, u"⌘⇧⌥H"},
    {A::increaseTextSize, u"⌘+"},
    {A::decreaseTextSize, u"⌘-"},
    {A::resetTextSize, u"⌘0"},
    {A::togglePreview, u"⌘⌥P"},
    {A::toggleWeb, u"⌘⌥B"},
    {A::ambientFocus, u"⌘⌥A"},
    {A::showWhitespace, u"⌘⌥\\"},
    {A::hideInterface, u"⌘⇧F"},
    {A::openOutlineReference, u"⌘⌥O"},
    {A::closeOutlineReference, u"⌘⇧⌥O"},
    {A::markdownBody, u"⌘⌥0"},
    {A::markdownBold, u"⌘B"},
    {A::markdownItalic, u"⌘I"},
    {A::markdownStrikethrough, u"⌘⇧X"},
    {A::markdownLink, u"⌘K"},
    {A::markdownInlineCode, u"⌘E"},
    {A::markdownCodeBlock, u"⌘⌥C"},
    {A::heading1, u"⌘⌥1"},
    {A::heading2, u"⌘⌥2"},
    {A::heading3, u"⌘⌥3"},
    {A::blockquote, u"⌘⇧."},
    {A::bulletedList, u"⌘⇧8"},
    {A::numberedList, u"⌘⇧7"},
    {A::taskList, u"⌘⇧T"},
    {A::markdownTable, u"⌘⌥T"},
    {A::footnote, u"⌘⌥F"},
    {A::horizontalRule, u"⌘⇧⌥R"},
    {A::insertMarker, u"⌘⇧M"},
    {A::previousMarker, u"⌘⇧↑"},
    {A::nextMarker, u"⌘⇧↓"},
    {A::copyTextFromMarker, u"⇧⌃C"},
    {A::clearAllMarkers, u"⌘⇧⌥M"},
    {A::notes, u"⌘⌥N"},
    {A::writingReview, u"⌘⌥R"},
};

TEST(DefaultKeyboardShortcuts, TableWithDisplayStrings) {
  const auto& defaults = defaultKeyboardShortcuts();
  // The 43 known actions less saveVersion and versionHistory give 41. With the size fixed, the 41
  // distinct rows of kShownAs leave no room for an unlisted entry.
  ASSERT_EQ(defaults.size(), 41u);
  EXPECT_FALSE(defaults.contains(A::saveVersion));
  EXPECT_FALSE(defaults.contains(A::versionHistory));
  for (const auto& [action, shown] : kShownAs) {
    // Stops the test here, because at() on the next line would throw for a missing action.
    ASSERT_TRUE(defaults.contains(action)) << toRaw(action);
    const AppKeyBinding& binding = defaults.at(action);
    EXPECT_EQ(binding.displayString(), shown) << toRaw(action);
    EXPECT_EQ(binding.normalized(), binding) << "stored keys are already normal";
  }
  // No two entries share key and modifiers.
  std::set<std::pair<std::u16string, std::uint8_t>> seen;
  for (const auto& [action, binding] : defaults) {
    // insert gives false in second when the pair is already there. The same key with other
    // modifiers is a different pair, so ⌘F and ⌘⇧F can coexist.
    EXPECT_TRUE(seen.insert({binding.key, binding.modifiers.bits()}).second) << toRaw(action);
  }
}

TEST(DefaultKeyboardShortcuts, BuiltOnceFromAnyThread) {
  const KeyboardShortcutMap* seen[2] = {};
  // Each thread writes its own slot and both are joined before the comparison, so the test adds no
  // race of its own.
  std::thread a([&] { seen[0] = &defaultKeyboardShortcuts(); });
  std::thread b([&] { seen[1] = &defaultKeyboardShortcuts(); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
}

SavedKeyboardShortcuts saved(std::initializer_list<std::pair<const std::string, AppKeyBinding>> entries) {
  return SavedKeyboardShortcuts(entries);
}

TEST(ResolveKeyboardShortcuts, MergesNormalisedEntriesAndIgnoresTheRest) {
  // find is editable and its G becomes g; saveVersion is a real action but not an editable one;
  // noSuchAction matches no action. The last two leave no trace in the result.
  const auto resolved = resolveKeyboardShortcuts(
      saved({{"find", {u"G", {M::command}}},
             {"saveVersion", {u"s", {M::command}}},
             {"noSuchAction", {u"q", {M::command}}}}),
      editableAppShortcutActions());
  auto expected = defaultKeyboardShortcuts();
  expected[A::find] = {u"g", {M::command}};
  EXPECT_EQ(resolved, expected);

  // Every action and the editable ones give the same map.
  EXPECT_EQ(resolveKeyboardShortcuts(saved({{"find", {u"G", {M::command}}}}), allAppShortcutActions()),
            expected);
}

TEST(ResolveKeyboardShortcuts, ToggleWebGivesWayOnlyWhenTheSavedMapPredatesIt) {
  struct Case {
    const char* name;
    SavedKeyboardShortcuts saved;
    AppKeyBinding toggleWeb;
  };
  const AppKeyBinding toggleWebDefault{u"b", {M::command, M::option}};
  // When the saved map lacks toggleWeb and gives ⌘⌥B to another action, toggleWeb ends up
  // unassigned: notes saved as B normalises to b and collides. Once the saved map names toggleWeb,
  // that value stands even if it duplicates notes.
  const std::vector<Case> cases = {
      {"notes took its key", saved({{"notes", {u"B", {M::option, M::command}}}}), {}},
      {"nothing collides", saved({{"notes", {u"j", {M::command, M::option}}}}), toggleWebDefault},
      {"same key, other modifiers", saved({{"notes", {u"b", {M::command}}}}), toggleWebDefault},
      {"saved map names toggleWeb, even with a collision",
       saved({{"toggleWeb", {u"b", {M::command, M::option}}}, {"notes", {u"b", {M::command, M::option}}}}),
       toggleWebDefault},
      {"saved toggleWeb unassigned", saved({{"toggleWeb", {u"", {}}}}), {}},
      {"empty map", saved({}), toggleWebDefault},
  };
  for (const auto& c : cases) {
    // at() also shows that an unassigned toggleWeb stays in the map, as an empty binding.
    EXPECT_EQ(resolveKeyboardShortcuts(c.saved, editableAppShortcutActions()).at(A::toggleWeb), c.toggleWeb)
        << c.name;
  }
}

TEST(KeyboardShortcutsJson, OneCompactLineThatRoundTrips) {
  auto shortcuts = defaultKeyboardShortcuts();
  shortcuts[A::notes] = AppKeyBinding{};  // unassigned entries are kept
  const std::string json = encodeKeyboardShortcuts(shortcuts);
  EXPECT_EQ(json.find('\n'), std::string::npos);
  EXPECT_EQ(json.find(": "), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(json).size(), 41u);

  const auto decoded = decodeKeyboardShortcuts(json);
  ASSERT_TRUE(decoded.has_value());
  // If the cleared notes were read as absent, its default ⌘⌥N would come back here and the maps
  // would differ.
  EXPECT_EQ(resolveKeyboardShortcuts(*decoded, editableAppShortcutActions()), shortcuts);
}

TEST(KeyboardShortcutsJson, MalformedDataIsRefusedWhole) {
  for (const char* bad : {
           R"({"find":{"key":"g","modifiers":["command"]},"notes":{"key":"n"}})",
           R"({"find":{"key":"g","modifiers":["hyper"]}})",
           R"(["find"])",
           R"({"find":)",
           "\xff\xfe",
           "",
       }) {
    // The first text has a valid find beside a notes without modifiers, and still no partial map
    // is returned.
    EXPECT_EQ(decodeKeyboardShortcuts(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace wrenloft
