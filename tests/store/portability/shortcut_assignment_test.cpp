// Recording a new shortcut: the warning the settings window shows first, and the assignment that
// saves the map and tells the quick-capture hot key.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/core/store_test_support.h"
#include "store/store_keys.h"

namespace wrenloft {
namespace {

using A = AppShortcutAction;
using M = ShortcutModifier;
using W = KeyboardShortcutWarning;
using testing::StoreHarness;

// The initialisers run in the order of declaration, which the token depends on: it needs both the
// harness and the finished store. The callback counts announcements posted for this store, and it
// captures this, so the fixture must not be moved.
struct ShortcutFixture {
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store = harness.make();
  int announcements = 0;
  platform::NotificationToken token = harness.notifications.observe(
      std::string(kKeyboardShortcutsChangedNotification), store.get(),
      [this](const platform::Notification&) { ++announcements; });

  // The log holds writes of every key, so those of the shortcut map are picked out. The count runs
  // from the start of the fixture and is not reset between assignments.
  std::size_t savedMapWrites() const {
    std::size_t count = 0;
    for (const auto& write : harness.defaults.writes) count += write.key == store_keys::kKeyboardShortcuts ? 1 : 0;
    return count;
  }
  // This reads what was saved, not what the store holds in memory. The data is dereferenced
  // unchecked, so call it only after an assignment has saved the map.
  nlohmann::json savedMap() const {
    const auto data = harness.defaults.data(store_keys::kKeyboardShortcuts);
    return nlohmann::json::parse(std::string(data->begin(), data->end()));
  }
};

// The case names speak of Linux keys and the bindings of modifiers: command is Ctrl, option is Alt
// and control is Super. So {command, option} with "left" is Ctrl+Alt+Left.
TEST(ShortcutAssignment, WarnsAboutCollisionsAndReservedCombinations) {
  struct Case {
    const char* name;
    A action;
    AppKeyBinding proposed;
    std::optional<W::Kind> kind;  // none: no warning
    std::u16string message = {};
  };
  // The two halves enclose the use of the combination, as in "for switching windows. It may not
  // work reliably".
  const std::u16string reserved = u"This shortcut is commonly used by the Linux desktop for ";
  const std::u16string mayNotWork = u". It may not work reliably or may override expected system behavior.";
  // Modifiers have to match exactly: Ctrl+Alt+Shift+Down is reserved, but adding Super to
  // Ctrl+Alt+Shift+Left gives no warning. A particular use goes before the general Super rule, so
  // Super+Up reports arranging windows, while Super+J falls through to Super key shortcuts.
  const std::vector<Case> cases = {
      {"alt tab", A::notes, {u"tab", {M::option}}, W::SystemReserved{u"switching windows"},
       reserved + u"switching windows" + mayNotWork},
      {"alt shift tab", A::notes, {u"tab", {M::option, M::shift}}, W::SystemReserved{u"switching windows"},
       reserved + u"switching windows" + mayNotWork},
      {"ctrl alt delete", A::notes, {u"delete", {M::command, M::option}}, W::SystemReserved{u"logging out"},
       reserved + u"logging out" + mayNotWork},
      {"ctrl alt left", A::notes, {u"left", {M::command, M::option}}, W::SystemReserved{u"switching workspaces"},
       reserved + u"switching workspaces" + mayNotWork},
      {"ctrl alt shift down", A::notes, {u"down", {M::command, M::option, M::shift}},
       W::SystemReserved{u"moving windows between workspaces"}, reserved + u"moving windows between workspaces" + mayNotWork},
      {"super up names its own use", A::notes, {u"up", {M::control}}, W::SystemReserved{u"arranging windows"},
       reserved + u"arranging windows" + mayNotWork},
      {"super with any other key", A::notes, {u"j", {M::control}}, W::SystemReserved{u"Super key shortcuts"},
       reserved + u"Super key shortcuts" + mayNotWork},
      {"super shift with a letter is the writer's", A::notes, {u"j", {M::control, M::shift}}, std::nullopt},
      {"ctrl alt super space (quick capture) is the writer's", A::writeAnywhere, {u"space", {M::command, M::option, M::control}},
       std::nullopt},
      {"ctrl Q is an application key, not the desktop's", A::notes, {u"q", {M::command}}, std::nullopt},
      {"ctrl alt shift left holds one modifier too many for switching", A::notes,
       {u"left", {M::command, M::option, M::shift, M::control}}, std::nullopt},
      {"another action's binding, named by its title", A::notes, {u"b", {M::command}}, W::AppCollision{A::markdownBold},
       u"This shortcut is already assigned to Bold. Reassign it?"},
      {"an action's own binding", A::markdownBold, {u"b", {M::command}}, std::nullopt},
      {"a capital key is normalised first", A::notes, {u"F", {M::command}}, W::AppCollision{A::find},
       u"This shortcut is already assigned to Find. Reassign it?"},
      {"a blank key never warns", A::notes, {u"  ", {M::command}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps the default bindings, which the collisions with Bold and
    // Find rely on.
    ShortcutFixture fixture;
    const auto warning = fixture.store->keyboardShortcutWarning(c.action, c.proposed);
    if (!c.kind) {
      EXPECT_FALSE(warning) << c.name;
      continue;
    }
    ASSERT_TRUE(warning) << c.name;
    EXPECT_EQ(warning->kind, *c.kind) << c.name;
    EXPECT_EQ(warning->message, c.message) << c.name;
    // Whatever is not purely reserved involves another action, so a warning that names both would
    // carry the collision title and button as well.
    const bool collides = !std::holds_alternative<W::SystemReserved>(*c.kind);
    EXPECT_EQ(warning->title, collides ? u"Shortcut Already Used" : u"Common Desktop Shortcut") << c.name;
    EXPECT_EQ(warning->confirmTitle, collides ? u"Reassign Shortcut" : u"Use Shortcut") << c.name;
    EXPECT_FALSE(warning->id.isNil()) << c.name;
    // The same question is asked again with the same arguments, and the id must still differ. An
    // id derived from the binding would fail here.
    EXPECT_NE(fixture.store->keyboardShortcutWarning(c.action, c.proposed)->id, warning->id)
        << c.name << ": every warning is a new one";
  }
}

// Notes is first given Alt+Tab, which the desktop also uses, so one proposal meets both rules. The
// proposal spells the key "Tab" and must be normalised to "tab" before either rule can match.
TEST(ShortcutAssignment, ACollisionWithAReservedCombinationNamesBoth) {
  ShortcutFixture fixture;
  fixture.store->assignKeyboardShortcut(A::notes, {u"tab", {M::option}}, false);
  const auto warning = fixture.store->keyboardShortcutWarning(A::heading1, {u"Tab", {M::option}});
  ASSERT_TRUE(warning);
  // Wrapping the value in W::Kind makes both sides the same variant type, which comparing variants
  // needs.
  EXPECT_EQ(warning->kind, W::Kind(W::AppAndSystem{A::notes, u"switching windows"}));
  EXPECT_EQ(warning->message, u"This shortcut is already assigned to Notes and is commonly used by the Linux desktop "
                              u"for switching windows. Reassign it?");
}

TEST(ShortcutAssignment, EachAssignmentSavesOnceAndAnnouncesOnce) {
  ShortcutFixture fixture;
  auto& store = *fixture.store;
  const AppKeyBinding shared{u"j", {M::command, M::option}};
  // Without removing conflicts the binding is stored as asked: two actions share it.
  store.assignKeyboardShortcut(A::notes, shared, false);
  // The capital letter and the other order of the modifiers make no difference: the stored binding
  // equals `shared`.
  store.assignKeyboardShortcut(A::heading1, {u"J", {M::option, M::command}}, false);
  EXPECT_EQ(store.keyboardShortcuts.peek().at(A::notes), shared);
  EXPECT_EQ(store.keyboardShortcuts.peek().at(A::heading1), shared);
  // The counts add up over the whole test: two assignments so far, two writes and two
  // announcements.
  EXPECT_EQ(fixture.savedMapWrites(), 2u);
  EXPECT_EQ(fixture.announcements, 2);

  // Removing conflicts takes the binding from every holder, keeping their entries unassigned.
  store.assignKeyboardShortcut(A::find, shared, true);
  const auto& map = store.keyboardShortcuts.peek();
  EXPECT_EQ(map.at(A::find), shared);
  // at() would throw if the entry had been erased, so this also shows that the action is still in
  // the map, with an empty binding.
  EXPECT_EQ(map.at(A::notes), AppKeyBinding{});
  EXPECT_EQ(map.at(A::heading1), AppKeyBinding{});
  const nlohmann::json saved = fixture.savedMap();
  // An unassigned action is saved as an explicit empty key with an empty list of modifiers, which
  // keeps it apart from an action that has no entry at all.
  EXPECT_EQ(saved["notes"], (nlohmann::json{{"key", ""}, {"modifiers", nlohmann::json::array()}}));
  EXPECT_EQ(saved["heading1"]["key"], "");
  EXPECT_EQ(saved["find"]["key"], "j");
  // Three bindings changed in this step, yet the map was written and announced once, taking both
  // counts from 2 to 3.
  EXPECT_EQ(fixture.savedMapWrites(), 3u);
  EXPECT_EQ(fixture.announcements, 3);

  // An empty key unassigns without a warning.
  EXPECT_FALSE(store.keyboardShortcutWarning(A::markdownItalic, {u"", {M::command}}));
  store.assignKeyboardShortcut(A::markdownItalic, {u"", {M::command}}, true);
  // The Ctrl that came with the empty key is dropped, so every unassigned action looks the same
  // whatever was proposed.
  EXPECT_EQ(store.keyboardShortcuts.peek().at(A::markdownItalic), AppKeyBinding{});
  EXPECT_EQ(store.keyboardShortcuts.peek().at(A::find), shared) << "a blank key takes nothing from others";
  // Unassigning is saved and announced like any other change, so that a listener can let go of the
  // old binding.
  EXPECT_EQ(fixture.savedMapWrites(), 4u);
  EXPECT_EQ(fixture.announcements, 4);
}

}  // namespace
}  // namespace wrenloft
