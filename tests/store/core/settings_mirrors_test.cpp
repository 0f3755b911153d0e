// The settings and pane mirrors: what a new store reads from the user defaults, what it writes
// back, and what each later assignment writes. The number and switch settings are checked
// against their rows of the settings table: default, range, how a stored value is read and
// what an assignment writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/testing/change_recorder.h"
#include "platform/unicode/utf.h"
#include "store/store_keys.h"
#include "store/store_settings_table.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;
using nlohmann::json;
using testing::StoreHarness;

// NaN compares unequal to everything, itself included, so it is no use as an expected value. The
// tests pass it in and look for the value that takes its place, or count the announcements it
// causes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The kind of JSON value each kind of setting writes.
bool isNumber(const std::optional<json>& value) { return value && value->is_number_float(); }
bool isFlag(const std::optional<json>& value) { return value && value->is_boolean(); }
bool isCount(const std::optional<json>& value) { return value && value->is_number_integer(); }

// Builds the expected contents of the defaults from the settings tables while checking each
// property, then compares them in one step. A new row in a table is covered without a change here,
// but a setting with its own kind of value has to be added to the list below by hand.
TEST(SettingsMirrors, EmptyDefaultsGiveTheInitialValuesAndWriteEveryKeyBack) {
  StoreHarness harness;
  auto store = harness.make();

  // Every key a new store writes: the settings of their own kind, and each row of the table but
  // the pane widths, which only their setters write.
  json expected = {
      {"settings.appearanceMode", "system"},
      {"settings.editorFontChoice", "newYork"},
      {"view.writingReviewTool", "repeats"},
      {"writing.reviewMode", "voicePreservation"},
  };
  for (const NumberSetting& setting : numberSettings()) {
    // The row holds a pointer to a member of the store, so one loop reaches each property without
    // naming it.
    const StoreProperty<double>& property = (*store).*setting.property;
    EXPECT_EQ(property.id(), setting.name);
    EXPECT_EQ(property.peek(), setting.defaultValue) << setting.name;
    EXPECT_GE(setting.defaultValue, setting.lowest) << setting.name;
    EXPECT_LE(setting.defaultValue, setting.highest) << setting.name;
    // A new store reads these rows but leaves their keys absent until a setter is called, so they
    // stay out of the expected contents as well.
    if (setting.write == SettingWrite::bySetter) {
      EXPECT_FALSE(harness.defaults.contains(setting.key)) << setting.name;
    } else {
      // The kind needs its own check because JSON equality treats the integer 5 and the float 5.0
      // as equal. The comparison of the whole contents below would not notice a number written as
      // an integer.
      EXPECT_TRUE(isNumber(harness.defaults.object(setting.key))) << setting.name;
      expected[std::string(setting.key)] = setting.defaultValue;
    }
  }
  for (const FlagSetting& setting : flagSettings()) {
    const StoreProperty<bool>& property = (*store).*setting.property;
    EXPECT_EQ(property.id(), setting.name);
    EXPECT_EQ(property.peek(), setting.defaultValue) << setting.name;
    EXPECT_TRUE(isFlag(harness.defaults.object(setting.key))) << setting.name;
    expected[std::string(setting.key)] = setting.defaultValue;
  }
  for (const CountSetting& setting : countSettings()) {
    const StoreProperty<std::int64_t>& property = (*store).*setting.property;
    EXPECT_EQ(property.id(), setting.name);
    EXPECT_EQ(property.peek(), setting.defaultValue) << setting.name;
    EXPECT_TRUE(isCount(harness.defaults.object(setting.key))) << setting.name;
    expected[std::string(setting.key)] = setting.defaultValue;
  }
  // Comparing the whole contents works in both directions: a key the store failed to write breaks
  // it, and so does a key it wrote that neither a table nor the list above accounts for.
  EXPECT_EQ(harness.defaults.snapshot(), expected);

  // The settings of their own kind, and the properties without a key.
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::system);
  EXPECT_EQ(store->editorFontChoice.peek(), EditorFontChoice{});
  EXPECT_EQ(store->editorBackgroundImagePath.peek(), std::nullopt);
  EXPECT_EQ(store->keyboardShortcuts.peek(), defaultKeyboardShortcuts());
  EXPECT_EQ(store->snapshotLocationOverridePath.peek(), std::nullopt);
  EXPECT_EQ(store->writingReviewMode.peek(), WritingReviewMode::voicePreservation);
  EXPECT_EQ(store->lastWritingReviewTool.peek(), WritingReviewTool::repeats);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 1500);
  EXPECT_EQ(store->editorLineHeight.peek(), 5);
  EXPECT_EQ(store->webPaneWidth.peek(), 420);
  EXPECT_FALSE(store->isLoadingSettings.peek());
  // A new store never changes the application's appearance.
  EXPECT_TRUE(harness.appliedAppearances.empty());
}

// A stored value, what the store reads from it and what the key holds afterwards.
struct StoredValueCase {
  std::string name;
  // Only a view, so the text of the key has to outlive the case.
  std::string_view key;
  json stored;
  // Turns the property into JSON, which lets one list hold numbers, switches, counts and text and
  // compare them all in the same way.
  std::function<json(const WrenloftStore&)> read;
  json expected;
  json written;  // null: the key keeps the stored value
};

// Works for the rows of all three tables, since each has a property member. The lambda copies the
// member pointer and not the row, so the reader does not depend on the row's lifetime.
template <class Row>
std::function<json(const WrenloftStore&)> readerOf(const Row& setting) {
  return [property = setting.property](const WrenloftStore& store) { return json((store.*property).peek()); };
}

// What every number row must do with a stored value, from its own range and rules: out of
// range, zero, negative, text that is no number, and a number written as text.
void addNumberCases(const NumberSetting& setting, std::vector<StoredValueCase>& cases) {
  // The two ways of reading differ at zero and below. A positive setting takes such a value as not
  // set and falls back to its default, while the others move it into their range.
  const bool positive = setting.read == SettingRead::positive;
  const auto add = [&](std::string what, json stored, double expected) {
    // For a row that only its setter writes, the null stands for a key left alone: the store reads
    // 421 as 420 where 420 is the ceiling, yet the key still holds 421. The other rows have the
    // corrected value written back.
    cases.push_back({std::string(setting.name) + ", " + what, setting.key, std::move(stored), readerOf(setting),
                     expected, setting.write == SettingWrite::bySetter ? json() : json(expected)});
  };
  // A row without a ceiling has infinity here, and adding 1 to infinity gives no value above it,
  // so the case is left out.
  if (std::isfinite(setting.highest)) add("above its range", setting.highest + 1, setting.highest);
  // Half the floor is still above zero, so it counts as a real value and is raised to the floor
  // instead of being replaced by the default. With a floor of 10, a stored 5 is read as 10.
  if (positive && setting.lowest > 0) add("above 0, below its range", setting.lowest / 2, setting.lowest);
  if (!positive) add("below its range", setting.lowest - 1, setting.lowest);
  add("zero", 0, positive ? setting.defaultValue : setting.intoRange(0));
  add("negative", -5, positive ? setting.defaultValue : setting.intoRange(-5));
  // Text that holds no number is read as 0, so the expected value is the same as in the zero case.
  add("text that is no number", "wide", positive ? setting.defaultValue : setting.intoRange(0));
  // The ceiling itself, or far above the floor where there is none.
  const double within = std::isfinite(setting.highest) ? setting.highest : setting.lowest + 1000;
  // A stream prints six significant digits unless told otherwise. A ceiling that needs more would
  // be rounded in the text, and the store could not read back the exact number expected here.
  std::ostringstream text;
  text << within;
  add("a number written as text", text.str(), within);
}

// Collects the cases from the tables and the list of settings with their own kind, then runs each
// one against a fresh harness, so that a value stored for one case cannot affect another.
TEST(SettingsMirrors, StoredValuesAreNormalisedWhenReadAndWrittenBack) {
  std::vector<StoredValueCase> cases;
  for (const NumberSetting& setting : numberSettings()) addNumberCases(setting, cases);
  for (const FlagSetting& setting : flagSettings()) {
    // A switch that never survives a restart starts at its default whatever was stored.
    const bool expected = setting.survivesRestart ? !setting.defaultValue : setting.defaultValue;
    // Storing the opposite of the default is what makes the case tell: had the default been
    // stored, a switch that was read and one that was ignored would look alike.
    cases.push_back({std::string(setting.name) + ", the other value", setting.key, !setting.defaultValue,
                     readerOf(setting), expected, expected});
    // The text also stands for the opposite of the default, NO where the default is on and YES
    // where it is off, so the expected value is the same as for the stored boolean. The key ends
    // up holding a boolean, not the text.
    cases.push_back({std::string(setting.name) + ", as text", setting.key, setting.defaultValue ? "NO" : "YES",
                     readerOf(setting), expected, expected});
  }
  for (const CountSetting& setting : countSettings()) {
    const auto add = [&](std::string what, json stored, std::int64_t expected) {
      cases.push_back({std::string(setting.name) + ", " + what, setting.key, std::move(stored), readerOf(setting),
                       expected, expected});
    };
    // Zero and negative counts fall back to the default and are not raised to the floor. Only a
    // count over the ceiling is moved to the nearest end of the range.
    add("zero", 0, setting.defaultValue);
    add("negative", -5, setting.defaultValue);
    add("at its floor", setting.lowest, setting.lowest);
    add("at its ceiling", setting.highest, setting.highest);
    add("over its ceiling", setting.highest + 1, setting.highest);
    // One above the floor is used so that the result cannot be mistaken for a value raised to the
    // floor. It has to lie within the range, so a row needs a ceiling above its floor.
    add("as text", std::to_string(setting.lowest + 1), setting.lowest + 1);
  }
  using S = WrenloftStore;
  const auto appearance = [](const S& store) { return json(toRaw(store.appearanceMode.peek())); };
  const auto font = [](const S& store) { return json(platform::utf16ToUtf8(store.editorFontChoice.peek().text())); };
  const auto reviewMode = [](const S& store) { return json(toRaw(store.writingReviewMode.peek())); };
  // An unknown or incomplete text falls back to the initial value, and that value replaces the
  // stored text. The review tool differs: its stored text is ignored and overwritten with the
  // initial tool.
  const std::vector<StoredValueCase> ownKinds = {
      {"unknown appearance", keys::kAppearanceMode, "purple", appearance, "system", "system"},
      {"dark appearance", keys::kAppearanceMode, "dark", appearance, "dark", "dark"},
      {"custom font without a name", keys::kEditorFontChoice, "custom:", font, "newYork", "newYork"},
      {"custom font", keys::kEditorFontChoice, "custom:Menlo-Regular", font, "custom:Menlo-Regular",
       "custom:Menlo-Regular"},
      {"review mode", keys::kWritingReviewMode, "strict", reviewMode, "strict", "strict"},
      {"unknown review mode", keys::kWritingReviewMode, "gentle", reviewMode, "voicePreservation",
       "voicePreservation"},
      {"stored review tool is not applied", keys::kWritingReviewTool, "fix",
       [](const S& store) { return json(toRaw(store.lastWritingReviewTool.peek())); }, "repeats", "repeats"},
  };
  cases.insert(cases.end(), ownKinds.begin(), ownKinds.end());

  for (const auto& c : cases) {
    StoreHarness harness;
    // The value has to be in place before the store is made, because creation is when the settings
    // are read and written back.
    harness.defaults.setObject(c.key, c.stored);
    auto store = harness.make();
    EXPECT_EQ(c.read(*store), c.expected) << c.name;
    EXPECT_EQ(harness.defaults.object(c.key), c.written.is_null() ? c.stored : c.written) << c.name;
  }
}

// A stored duration of 40 minutes gives 40 * 60 = 2400 seconds, while a store on empty defaults
// starts at 1500 seconds, which is 25 minutes.
TEST(SettingsMirrors, CountdownSecondsFollowTheStoredDuration) {
  StoreHarness harness;
  harness.defaults.setInteger(keys::kCountdownDurationMinutes, 40);
  auto store = harness.make();
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 2400);
}

// Covers which of the two keys decides. The older one counts only while the current one is absent,
// and with neither the switch starts on. The last case stores opposite values, so it shows which
// key was used.
TEST(SettingsMirrors, WindowTransparencyFallsBackToTheOlderKeyOnce) {
  struct Case {
    const char* name;
    std::optional<bool> transparency;
    std::optional<bool> tint;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{
           {"neither key", std::nullopt, std::nullopt, true},
           {"only the older key, off", std::nullopt, false, false},
           {"only the older key, on", std::nullopt, true, true},
           {"the current key wins", false, true, false},
       }) {
    StoreHarness harness;
    if (c.transparency) harness.defaults.setBool(keys::kUsesWindowTransparency, *c.transparency);
    if (c.tint) harness.defaults.setBool(keys::kUsesWindowTint, *c.tint);
    auto store = harness.make();
    EXPECT_EQ(store->usesWindowTransparency.peek(), c.expected) << c.name;
    // Creation writes the result under the current key, whichever key it came from. The next store
    // finds it there and no longer consults the older key.
    EXPECT_EQ(harness.defaults.object(keys::kUsesWindowTransparency), json(c.expected)) << c.name;
    // The older key is read, never written or removed.
    EXPECT_EQ(harness.defaults.object(keys::kUsesWindowTint).value_or(nullptr), c.tint ? json(*c.tint) : json())
        << c.name;
  }
}

// Announcing and writing follow different rules: observers hear only of a value that differs,
// while the key is written on each assignment. Of the two equal assignments below, the first
// announces and writes and the second only writes.
TEST(SettingsMirrors, AnEqualAssignmentTellsNoOneButRewritesItsKey) {
  StoreHarness harness;
  auto store = harness.make();
  platform::ChangeRecorder recorder(store->registrar());
  // Creation has already written this key, so the count is taken relative to this point.
  const auto writesBefore = harness.defaults.writesOf(keys::kIsShowingPreview).size();

  store->isShowingPreview.set(true);
  store->isShowingPreview.set(true);
  EXPECT_EQ(recorder.count("isShowingPreview"), 1);
  EXPECT_EQ(harness.defaults.writesOf(keys::kIsShowingPreview).size(), writesBefore + 2);

  recorder.clear();
  // A new store already has the size 18, so this assignment is an equal one from the start.
  store->editorFontSize.set(18);
  EXPECT_FALSE(recorder.changed("editorFontSize"));
  EXPECT_EQ(harness.defaults.writesOf(keys::kEditorFontSize).back(), json(18));
}

// The correction is a second assignment made inside the first, so observers see two nested
// brackets. The outer one opens on the old 0.35, the raw 1.5 is stored, the inner one opens on it,
// the value becomes 1, and both brackets then close on 1. An observer can thus read the raw value
// for a moment, but the key receives only the corrected one.
TEST(SettingsMirrors, AnOutOfRangeAssignmentIsAnnouncedThenClampedAndNeverWritten) {
  StoreHarness harness;
  auto store = harness.make();
  // Drops the writes made by creation, so that the log holds just what the assignment causes.
  harness.defaults.writes.clear();

  // What observers could read at each edge of the brackets.
  std::vector<std::pair<platform::ObservationPhase, double>> seen;
  auto subscription = store->registrar().observeChanges([&](platform::ObservationPhase phase, platform::PropertyId id) {
    if (id == "editorBackgroundOpacity") seen.emplace_back(phase, store->editorBackgroundOpacity.peek());
  });

  store->editorBackgroundOpacity.set(1.5);
  using P = platform::ObservationPhase;
  const std::vector<std::pair<P, double>> expected = {
      {P::willChange, 0.35}, {P::willChange, 1.5}, {P::didChange, 1}, {P::didChange, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(store->editorBackgroundOpacity.peek(), 1);
  EXPECT_EQ(harness.defaults.writesOf(keys::kEditorBackgroundOpacity), std::vector<json>{1});

  // Every clamping setting, past either end of its range.
  for (const NumberSetting& setting : numberSettings()) {
    if (setting.write != SettingWrite::clamped) continue;
    StoreProperty<double>& property = (*store).*setting.property;
    for (const double assigned : {setting.highest + 1, setting.lowest - 1}) {
      // This choice relies on a finite ceiling. With an infinite one, the ceiling plus 1 would not
      // compare as greater and the floor would be expected instead.
      const double expected = assigned > setting.highest ? setting.highest : setting.lowest;
      harness.defaults.writes.clear();
      property.set(assigned);
      EXPECT_EQ(property.peek(), expected) << setting.name << " " << assigned;
      // The whole list is compared, so a write of the raw value before the corrected one would
      // fail here even though the key ends up right.
      EXPECT_EQ(harness.defaults.writesOf(setting.key), std::vector<json>{expected}) << setting.name << " " << assigned;
    }
  }
}

TEST(SettingsMirrors, UnclampedSettingsAcceptAnyNumberUntilTheNextStoreReadsThem) {
  for (const NumberSetting& setting : numberSettings()) {
    // A row without a ceiling has no number above its range to assign, so it is skipped.
    if (setting.write != SettingWrite::asAssigned || !std::isfinite(setting.highest)) continue;
    StoreHarness harness;
    {
      auto store = harness.make();
      StoreProperty<double>& property = (*store).*setting.property;
      property.set(setting.highest + 1);
      EXPECT_EQ(property.peek(), setting.highest + 1) << setting.name;
      EXPECT_EQ(harness.defaults.object(setting.key), json(setting.highest + 1)) << setting.name;
    }
    // The first store is released at the end of the block above, and the new one reads the same
    // defaults. Only now is the value brought back to the ceiling: the range applies on reading,
    // not on assignment.
    auto next = harness.make();
    EXPECT_EQ(((*next).*setting.property).peek(), setting.highest) << setting.name;
  }
}

// A value that is not a finite number must never reach the defaults file, whose writer refuses
// it (and every later settings write with it).
TEST(SettingsMirrors, ANaNSettingTakesItsDefaultAndLaterWritesStillLand) {
  for (const NumberSetting& setting : numberSettings()) {
    if (setting.write == SettingWrite::bySetter) continue;
    StoreHarness harness;
    auto store = harness.make();
    StoreProperty<double>& property = (*store).*setting.property;
    // Away from the default first, inside the range.
    property.set(setting.defaultValue < setting.highest ? std::min(setting.defaultValue + 0.05, setting.highest)
                                                        : setting.defaultValue - 0.05);
    // If the property still had its default, the check after the NaN would pass even when the
    // assignment did nothing. A default of 0.35 under a ceiling of 1 moves to 0.40, and a default
    // that sits at its ceiling moves down by 0.05.
    ASSERT_NE(property.peek(), setting.defaultValue) << setting.name;
    harness.defaults.writes.clear();

    // A correction that assigns again until the value equals itself would go on forever, as NaN is
    // not equal to itself.
    property.set(kNaN);  // must end, and store the default
    EXPECT_EQ(property.peek(), setting.defaultValue) << setting.key;
    EXPECT_EQ(harness.defaults.object(setting.key), json(setting.defaultValue)) << setting.key;
    // Looks at each write and not only at the final value, because a NaN that reached the defaults
    // briefly would already have been refused by the file's writer.
    for (const auto& write : harness.defaults.writes) {
      ASSERT_TRUE(write.value.has_value());
      EXPECT_FALSE(write.value->is_number_float() && !std::isfinite(write.value->get<double>())) << setting.key;
    }
    // The next setting change reaches the defaults as usual.
    store->isShowingWhitespace.set(true);
    EXPECT_EQ(harness.defaults.object(keys::kShowWhitespace), json(true)) << setting.key;
  }
}

// Where assignment clamps, an infinity ends at the ceiling or the floor according to its sign. The
// other rows take their default, even those with a finite range, because assignment does not hold
// them to it.
TEST(SettingsMirrors, AnInfinityIsClampedWhereARangeAppliesAndOtherwiseTakesTheDefault) {
  StoreHarness harness;
  auto store = harness.make();
  for (const NumberSetting& setting : numberSettings()) {
    if (setting.write == SettingWrite::bySetter) continue;
    StoreProperty<double>& property = (*store).*setting.property;
    const bool clamps = setting.write == SettingWrite::clamped;
    for (const double infinity : {kInfinity, -kInfinity}) {
      const double expected = !clamps ? setting.defaultValue : infinity > 0 ? setting.highest : setting.lowest;
      property.set(infinity);
      EXPECT_EQ(property.peek(), expected) << setting.name << " " << infinity;
      EXPECT_EQ(harness.defaults.object(setting.key), json(expected)) << setting.name << " " << infinity;
    }
  }
}

// The stored dark mode is loaded without being applied. Only the later assignment reaches the
// application, and the exact list shows that it does so once.
TEST(SettingsMirrors, AppearanceIsAppliedOnlyOnceTheStoreIsBuilt) {
  StoreHarness harness;
  harness.defaults.setString(keys::kAppearanceMode, "dark");
  auto store = harness.make();
  EXPECT_TRUE(harness.appliedAppearances.empty());

  store->appearanceMode.set(AppAppearanceMode::light);
  EXPECT_EQ(harness.defaults.object(keys::kAppearanceMode), json("light"));
  EXPECT_EQ(harness.appliedAppearances, std::vector<AppAppearanceMode>{AppAppearanceMode::light});
}

TEST(SettingsMirrors, TheAppearanceToggleSwitchesToTheSchemeNotShownAndSaysSo) {
  StoreHarness harness;
  auto store = harness.make();

  // The argument says whether the dark scheme is on screen now. The toggle needs it because the
  // system mode alone does not tell which scheme is shown.
  store->toggleAppearance(true);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::light);
  EXPECT_EQ(store->statusMessage.peek(), u"Light mode on.");

  // The system appearance resolving to light shows the light scheme.
  store->appearanceMode.set(AppAppearanceMode::system);
  store->toggleAppearance(false);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::dark);
  EXPECT_EQ(store->statusMessage.peek(), u"Dark mode on.");
  EXPECT_EQ(harness.defaults.object(keys::kAppearanceMode), json("dark"));
  // The list also holds the appearances applied by the earlier steps, so only the last entry is
  // compared.
  EXPECT_EQ(harness.appliedAppearances.back(), AppAppearanceMode::dark);
}

TEST(SettingsMirrors, ClearingTheBackgroundImageRemovesItsKey) {
  StoreHarness harness;
  harness.defaults.setString(keys::kEditorBackgroundImagePath, "/missing/picture.png");
  auto store = harness.make();
  EXPECT_EQ(store->editorBackgroundImagePath.peek(), "/missing/picture.png");  // stored unchecked
  // An absent path is stored as a missing key, not as a null or an empty text.
  store->editorBackgroundImagePath.set(std::nullopt);
  EXPECT_FALSE(harness.defaults.contains(keys::kEditorBackgroundImagePath));
}

TEST(SettingsMirrors, SnapshotFolderAndShortcutsAreNeverWrittenByTheirSetters) {
  StoreHarness harness;
  harness.defaults.setString(keys::kSnapshotLocationOverridePath, "/elsewhere");
  auto store = harness.make();
  EXPECT_EQ(store->snapshotLocationOverridePath.peek(), "/elsewhere");
  // Creation writes many keys, so the log is emptied first. Removals are logged as well, which
  // means the empty log at the end rules out both a write and a removal.
  harness.defaults.writes.clear();
  store->snapshotLocationOverridePath.set(std::string("/other"));
  auto shortcuts = store->keyboardShortcuts.peek();
  shortcuts[AppShortcutAction::find] = AppKeyBinding{u"g", {ShortcutModifier::command}};
  store->keyboardShortcuts.set(shortcuts);
  EXPECT_TRUE(harness.defaults.writes.empty());
}

TEST(SettingsMirrors, EffectiveBackgroundOpacityFollowsWindowTransparency) {
  StoreHarness harness;
  auto store = harness.make();
  std::vector<std::string> reads;
  auto tracking = store->registrar().trackAccess([&](platform::PropertyId id) { reads.emplace_back(id); });

  // The result is what 0.35 gives when multiplied by 0.88. The tolerance allows for rounding in
  // the product; without transparency the opacity is returned as it is and can be compared
  // exactly.
  EXPECT_NEAR(store->effectiveEditorBackgroundOpacity(), 0.308, 1e-12);
  EXPECT_EQ(reads, (std::vector<std::string>{"editorBackgroundOpacity", "usesWindowTransparency", "windowOpacity"}));

  store->usesWindowTransparency.set(false);
  reads.clear();
  EXPECT_EQ(store->effectiveEditorBackgroundOpacity(), 0.35);
  // With transparency off the window opacity is not even read, so code that tracks these reads
  // does not depend on it and has no reason to update when it changes.
  EXPECT_EQ(reads, (std::vector<std::string>{"editorBackgroundOpacity", "usesWindowTransparency"}));
}

// Pairs each width property with its setter, then looks the setter up by the member pointer in the
// table row. A new pane width needs both a row and an entry here, or one of the checks below
// fails.
TEST(PaneWidths, SettersClampStoreAndWriteEveryWidth) {
  using S = WrenloftStore;
  const std::vector<std::pair<StoreProperty<double> S::*, void (S::*)(double)>> setters = {
      {&S::outlineReferencePaneWidth, &S::setOutlineReferencePaneWidth},
      {&S::notesPaneWidth, &S::setNotesPaneWidth},
      {&S::writingReviewPaneWidth, &S::setWritingReviewPaneWidth},
      {&S::repeatedLanguagePaneWidth, &S::setRepeatedLanguagePaneWidth},
      {&S::sentenceStructurePaneWidth, &S::setSentenceStructurePaneWidth},
      {&S::clunkerFixerPaneWidth, &S::setClunkerFixerPaneWidth},
  };
  std::size_t widths = 0;
  for (const NumberSetting& setting : numberSettings()) {
    if (setting.write != SettingWrite::bySetter) continue;
    ++widths;
    const auto setter = std::find_if(setters.begin(), setters.end(),
                                     [&](const auto& entry) { return entry.first == setting.property; });
    // Has to stop the test, because the end iterator is dereferenced further down.
    ASSERT_NE(setter, setters.end()) << setting.name << " has no setter";
    StoreHarness harness;
    auto store = harness.make();
    const StoreProperty<double>& property = (*store).*setting.property;
    // The widths are below the floor, above the ceiling, inside the range and NaN, in that order.
    // NaN comes last and leaves the property at its default, which the check for an unchanged
    // width after the loop builds on.
    for (const auto& [width, expected] : std::vector<std::pair<double, double>>{{setting.lowest - 70, setting.lowest},
                                                                                {setting.highest + 1, setting.highest},
                                                                                {setting.lowest + 1, setting.lowest + 1},
                                                                                {kNaN, setting.defaultValue}}) {
      ((*store).*setter->second)(width);
      EXPECT_EQ(property.peek(), expected) << setting.key << " " << width;
      EXPECT_EQ(harness.defaults.object(setting.key), json(expected)) << setting.key << " " << width;
    }
    // An unchanged width is still written.
    const auto writes = harness.defaults.writesOf(setting.key).size();
    ((*store).*setter->second)(setting.defaultValue);
    EXPECT_EQ(harness.defaults.writesOf(setting.key).size(), writes + 1) << setting.key;
  }
  // Each row has found a setter by now, so equal counts mean that no setter is left without a row.
  EXPECT_EQ(widths, setters.size()) << "every setter has its row";
}

TEST(PaneWidths, TheBrowserWidthIsNeverPersistedAndANaNWidthAlwaysAnnounces) {
  StoreHarness harness;
  auto store = harness.make();
  platform::ChangeRecorder recorder(store->registrar());
  harness.defaults.writes.clear();

  // A new store already has the width 420, so nothing is announced.
  store->webPaneWidth.set(420);
  EXPECT_FALSE(recorder.changed("webPaneWidth"));
  store->webPaneWidth.set(500);
  store->webPaneWidth.set(kNaN);
  store->webPaneWidth.set(kNaN);
  // The three are 500, the first NaN and the second NaN. The second one counts because NaN differs
  // from itself, so it does not pass for an equal assignment.
  EXPECT_EQ(recorder.count("webPaneWidth"), 3);
  EXPECT_TRUE(harness.defaults.writes.empty());
}

}  // namespace
}  // namespace wrenloft
