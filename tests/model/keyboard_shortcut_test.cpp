/*
 * Checks the list of shortcut actions and the key binding value that the shortcut maps are built
 * from. A binding holds a key text and a modifier set; normalising reduces the key to a named key
 * or one lower-case character, and the display and menu forms are derived from the same two
 * fields. Equality works on the stored fields as they are, so bindings need normalising before
 * they are compared or hashed.
 */
#include "model/keyboard_shortcut.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

namespace wrenloft {
namespace {

using M = ShortcutModifier;

TEST(AppShortcutAction, RawValuesTitlesAndEditableCases) {
  ASSERT_EQ(allAppShortcutActions().size(), 43u);
  for (AppShortcutAction action : allAppShortcutActions()) {
    // The raw name must lead back to the same action, since saved shortcuts are keyed by it.
    EXPECT_EQ(appShortcutActionFromRaw(toRaw(action)), action) << toRaw(action);
  }
  EXPECT_EQ(toRaw(AppShortcutAction::exportPDF), "exportPDF");
  EXPECT_EQ(title(AppShortcutAction::toggleWeb), u"Show or Hide Wrenloft Browser");
  EXPECT_EQ(title(AppShortcutAction::writingReview), u"Repeats");
  // Raw names are matched with case, so Find is not find.
  EXPECT_EQ(appShortcutActionFromRaw("Find"), std::nullopt);

  const auto editable = editableAppShortcutActions();
  ASSERT_EQ(editable.size(), 41u);
  EXPECT_EQ(editable.front(), AppShortcutAction::find);
  EXPECT_EQ(editable.back(), AppShortcutAction::writingReview);
  for (AppShortcutAction action : editable) {
    EXPECT_NE(action, AppShortcutAction::saveVersion);
    EXPECT_NE(action, AppShortcutAction::versionHistory);
  }
}

TEST(AppKeyBinding, Normalises) {
  struct Case {
    std::u16string key;
    ShortcutModifierSet modifiers;
    AppKeyBinding expected;
  };
  // The key is trimmed and lower-cased; a named key such as up or tab is kept whole, and other
  // text is cut to its first character. Cmd with spaces around it becomes cmd, which is no named
  // key, and so c.
  const std::vector<Case> cases = {
      {u"  Cmd ", {M::command}, {u"c", {M::command}}},
      {u"UP", {M::shift}, {u"up", {M::shift}}},
      {u"F5", {}, {u"f", {}}},
      {u" \n\t", {M::command, M::option}, {u"", {}}},  // blank drops its modifiers
      {u"Tab", {}, {u"tab", {}}},
      {u"\u00C9t\u00E9", {}, {u"\u00E9", {}}},
      {u"e\u0301x", {}, {u"e\u0301", {}}},                // a combining mark stays with its letter
      {u"\U0001F600!", {}, {u"\U0001F600", {}}},          // one character, two UTF-16 units
      {u"\u0130", {}, {u"i\u0307", {}}},                  // root-locale lower case, not Turkish
  };
  for (const auto& c : cases) {
    EXPECT_EQ((AppKeyBinding{c.key, c.modifiers}.normalized()), c.expected);
  }
}

TEST(AppKeyBinding, DisplayStrings) {
  struct Case {
    AppKeyBinding binding;
    std::u16string expected;
  };
  // Symbols come out in the fixed order command, shift, option, control, whatever order the
  // modifiers were given in. Named keys have their own labels and are matched without regard to
  // case.
  const std::vector<Case> cases = {
      {{u"k", {M::option, M::command}}, u"\u2318\u2325K"},
      {{u"c", {M::control, M::shift}}, u"\u21E7\u2303C"},
      {{u"space", {M::control, M::option, M::shift, M::command}}, u"\u2318\u21E7\u2325\u2303Space"},
      {{u"  ", {M::command}}, u"Unassigned"},
      {{u"escape", {}}, u"Esc"},
      {{u"TaB", {}}, u"Tab"},
      {{u".", {M::command}}, u"\u2318."},
      {{u"up", {M::command, M::shift}}, u"\u2318\u21E7\u2191"},
      {{u"return", {}}, u"Return"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.binding.displayString(), c.expected);
}

TEST(AppKeyBinding, MenuKeyEquivalentsAndModifiers) {
  // A blank key yields a space as its menu equivalent, so eventModifiers must drop the modifiers
  // for it; otherwise an unassigned action would answer to command and space.
  EXPECT_EQ(AppKeyBinding::keyEquivalent(u""), (KeyEquivalent{std::nullopt, u" "}));
  EXPECT_EQ(AppKeyBinding::keyEquivalent(u"Space"), (KeyEquivalent{std::nullopt, u" "}));
  EXPECT_EQ(AppKeyBinding::keyEquivalent(u"down"), (KeyEquivalent{SpecialKey::downArrow, u""}));
  // Trimmed and cut to one character as in normalising, but the capital is kept.
  EXPECT_EQ(AppKeyBinding::keyEquivalent(u" Kx"), (KeyEquivalent{std::nullopt, u"K"}));
  EXPECT_TRUE(AppKeyBinding::eventModifiers(u" ", {M::command}).empty());
  EXPECT_EQ(AppKeyBinding::eventModifiers(u"k", {M::command}), (ShortcutModifierSet{M::command}));
}

TEST(AppKeyBinding, EqualityIsExactAndHashIgnoresInsertionOrder) {
  EXPECT_NE((AppKeyBinding{u"K", {M::command}}), (AppKeyBinding{u"k", {M::command}}));
  const AppKeyBinding a{u"k", {M::command, M::option}};
  const AppKeyBinding b{u"k", {M::option, M::command}};
  EXPECT_EQ(a, b);
  // Equal bindings must hash alike, or the set below could keep both copies.
  EXPECT_EQ(AppKeyBindingHash{}(a), AppKeyBindingHash{}(b));
  std::unordered_set<AppKeyBinding, AppKeyBindingHash> set{a, b};
  EXPECT_EQ(set.size(), 1u);
}

TEST(AppKeyBinding, JsonForm) {
  // Modifiers are read as a set: the repeated shift collapses and the order in the array does not
  // matter.
  const auto decoded = appKeyBindingFromJson(
      nlohmann::json::parse(R"({"key":"k","modifiers":["shift","command","shift"]})"));
  EXPECT_EQ(decoded, (AppKeyBinding{u"k", {M::command, M::shift}}));

  const AppKeyBinding binding{u"\\", {M::option, M::control}};
  EXPECT_EQ(appKeyBindingFromJson(toJson(binding)), binding);

  // Both members are required, with a text key and an array of known modifier names. The short
  // form cmd is refused.
  for (const char* bad : {R"({"key":"k"})", R"({"modifiers":[]})",
                          R"({"key":"k","modifiers":["cmd"]})", R"({"key":1,"modifiers":[]})",
                          R"({"key":"k","modifiers":"command"})", R"(["k"])"}) {
    EXPECT_EQ(appKeyBindingFromJson(nlohmann::json::parse(bad)), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace wrenloft
