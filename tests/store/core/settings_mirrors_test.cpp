// The settings and pane mirrors: what a new store reads from the user defaults, what it writes
// back, and what each later assignment writes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/testing/change_recorder.h"
#include "platform/unicode/utf.h"
#include "store/store_keys.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;
using nlohmann::json;
using testing::StoreHarness;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(SettingsMirrors, EmptyDefaultsGiveTheInitialValuesAndWriteEveryKeyBack) {
  StoreHarness harness;
  auto store = harness.make();

  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::system);
  EXPECT_TRUE(store->usesWindowTransparency.peek());
  EXPECT_EQ(store->windowOpacity.peek(), 0.88);
  EXPECT_EQ(store->editorFontChoice.peek(), EditorFontChoice{});
  EXPECT_EQ(store->editorFontSize.peek(), 18);
  EXPECT_EQ(store->editorLineWidth.peek(), 760);
  EXPECT_EQ(store->editorLineHeight.peek(), 5);
  EXPECT_FALSE(store->editorUsesFullWidth.peek());
  EXPECT_EQ(store->editorHorizontalPadding.peek(), 48);
  EXPECT_EQ(store->editorVerticalPadding.peek(), 0);
  EXPECT_EQ(store->editorBackgroundImagePath.peek(), std::nullopt);
  EXPECT_EQ(store->editorBackgroundOpacity.peek(), 0.35);
  EXPECT_EQ(store->editorBackgroundScale.peek(), 1);
  EXPECT_EQ(store->editorBackgroundOffsetX.peek(), 0);
  EXPECT_EQ(store->editorBackgroundOffsetY.peek(), 0);
  EXPECT_FALSE(store->isCountdownEnabled.peek());
  EXPECT_EQ(store->countdownDurationMinutes.peek(), 25);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 1500);
  EXPECT_TRUE(store->isSpellCheckingEnabled.peek());
  EXPECT_FALSE(store->isGrammarCheckingEnabled.peek());
  EXPECT_FALSE(store->isAutomaticSpellingCorrectionEnabled.peek());
  EXPECT_TRUE(store->isSmartInsertDeleteEnabled.peek());
  EXPECT_FALSE(store->isAutomaticQuoteSubstitutionEnabled.peek());
  EXPECT_FALSE(store->isAutomaticDashSubstitutionEnabled.peek());
  EXPECT_FALSE(store->isAutomaticLinkDetectionEnabled.peek());
  EXPECT_FALSE(store->isAutomaticDataDetectionEnabled.peek());
  EXPECT_FALSE(store->isAutomaticTextReplacementEnabled.peek());
  EXPECT_EQ(store->keyboardShortcuts.peek(), defaultKeyboardShortcuts());
  EXPECT_EQ(store->automaticSnapshotIntervalMinutes.peek(), 5);
  EXPECT_EQ(store->snapshotLocationOverridePath.peek(), std::nullopt);
  EXPECT_EQ(store->proofreadRefreshDelaySeconds.peek(), 0.1);
  EXPECT_EQ(store->lineEditRefreshDelaySeconds.peek(), 2.25);
  EXPECT_FALSE(store->isAmbientFocusEnabled.peek());
  EXPECT_FALSE(store->isShowingWhitespace.peek());
  EXPECT_FALSE(store->isDebugDisableFullStylePassWhileTyping.peek());
  EXPECT_FALSE(store->isDebugHardenedAutosave.peek());
  EXPECT_FALSE(store->isPlainEditorMode.peek());
  EXPECT_FALSE(store->showsNamesInRepeatedLanguage.peek());
  EXPECT_FALSE(store->isSplitsToolTestingEnabled.peek());
  EXPECT_EQ(store->writingReviewMode.peek(), WritingReviewMode::voicePreservation);
  EXPECT_EQ(store->lastWritingReviewTool.peek(), WritingReviewTool::repeats);
  EXPECT_FALSE(store->isShowingPreview.peek());
  EXPECT_FALSE(store->isShowingNotes.peek());
  EXPECT_EQ(store->notesFontSize.peek(), 15);
  EXPECT_EQ(store->outlineReferencePaneWidth.peek(), 420);
  EXPECT_EQ(store->notesPaneWidth.peek(), 400);
  EXPECT_EQ(store->writingReviewPaneWidth.peek(), 400);
  EXPECT_EQ(store->repeatedLanguagePaneWidth.peek(), 360);
  EXPECT_EQ(store->sentenceStructurePaneWidth.peek(), 380);
  EXPECT_EQ(store->clunkerFixerPaneWidth.peek(), 400);
  EXPECT_EQ(store->webPaneWidth.peek(), 420);
  EXPECT_FALSE(store->isLoadingSettings.peek());

  // Every key of the settings table except the shortcuts, the snapshot folder and the
  // background image, plus the pane flags and review keys; the widths are not written.
  const json expected = {
      {"settings.appearanceMode", "system"},
      {"settings.usesWindowTransparency", true},
      {"settings.windowOpacity", 0.88},
      {"settings.editorFontChoice", "newYork"},
      {"settings.editorFontSize", 18},
      {"settings.editorLineWidth", 760},
      {"settings.editorUsesFullWidth", false},
      {"settings.editorHorizontalPadding", 48},
      {"settings.editorVerticalPadding", 0},
      {"settings.editorBackgroundOpacity", 0.35},
      {"settings.editorBackgroundScale", 1},
      {"settings.editorBackgroundOffsetX", 0},
      {"settings.editorBackgroundOffsetY", 0},
      {"settings.countdownEnabled", false},
      {"settings.countdownDurationMinutes", 25},
      {"settings.spellChecking", true},
      {"settings.grammarChecking", false},
      {"settings.automaticSpellingCorrection", false},
      {"settings.smartInsertDelete", true},
      {"settings.automaticQuoteSubstitution", false},
      {"settings.automaticDashSubstitution", false},
      {"settings.automaticLinkDetection", false},
      {"settings.automaticDataDetection", false},
      {"settings.automaticTextReplacement", false},
      {"settings.snapshotIntervalMinutes", 5},
      {"settings.writingReview.proofreadRefreshDelaySeconds", 0.1},
      {"settings.writingReview.lineEditRefreshDelaySeconds", 2.25},
      {"settings.ambientFocus", false},
      {"settings.showWhitespace", false},
      {"settings.debugDisableFullStylePassWhileTyping", false},
      {"settings.debugHardenedAutosave", false},
      {"settings.plainEditorMode", false},
      {"settings.writingReview.repeats.showNames", false},
      {"settings.writingReview.splitsTestingEnabled", false},
      {"view.isShowingPreview", false},
      {"view.isShowingNotes", false},
      {"view.notesFontSize", 15},
      {"view.writingReviewTool", "repeats"},
      {"writing.reviewMode", "voicePreservation"},
  };
  EXPECT_EQ(harness.defaults.snapshot(), expected);
  // A new store never changes the application's appearance.
  EXPECT_TRUE(harness.appliedAppearances.empty());
}

// A stored value, what the store reads from it and what the key holds afterwards.
struct StoredValueCase {
  const char* name;
  std::string_view key;
  json stored;
  std::function<json(const WrenloftStore&)> read;
  json expected;
  json written;  // null: the key keeps the stored value
};

std::function<json(const WrenloftStore&)> number(const StoreProperty<double> WrenloftStore::*property) {
  return [property](const WrenloftStore& store) { return json((store.*property).peek()); };
}

TEST(SettingsMirrors, StoredValuesAreNormalisedWhenReadAndWrittenBack) {
  using S = WrenloftStore;
  const auto minutes = [](const S& store) { return json(store.countdownDurationMinutes.peek()); };
  const auto flag = [](const StoreProperty<bool> S::*property) {
    return [property](const S& store) { return json((store.*property).peek()); };
  };
  const std::vector<StoredValueCase> cases = {
      {"window opacity below range", keys::kWindowOpacity, 0.5, number(&S::windowOpacity), 0.72, 0.72},
      {"window opacity above range", keys::kWindowOpacity, 1.5, number(&S::windowOpacity), 1, 1},
      {"window opacity zero", keys::kWindowOpacity, 0, number(&S::windowOpacity), 0.88, 0.88},
      {"window opacity negative", keys::kWindowOpacity, -3, number(&S::windowOpacity), 0.88, 0.88},
      {"font size too big", keys::kEditorFontSize, 100, number(&S::editorFontSize), 72, 72},
      {"font size too small", keys::kEditorFontSize, 5, number(&S::editorFontSize), 12, 12},
      {"font size zero", keys::kEditorFontSize, 0, number(&S::editorFontSize), 18, 18},
      {"font size as numeric text", keys::kEditorFontSize, "20", number(&S::editorFontSize), 20, 20},
      {"line width too wide", keys::kEditorLineWidth, 2000, number(&S::editorLineWidth), 1800, 1800},
      {"padding negative", keys::kEditorHorizontalPadding, -5, number(&S::editorHorizontalPadding), 0, 0},
      {"padding too wide", keys::kEditorHorizontalPadding, 500, number(&S::editorHorizontalPadding), 160, 160},
      {"padding present but not a number", keys::kEditorHorizontalPadding, "wide",
       number(&S::editorHorizontalPadding), 0, 0},
      {"background opacity", keys::kEditorBackgroundOpacity, 3, number(&S::editorBackgroundOpacity), 1, 1},
      {"background scale", keys::kEditorBackgroundScale, 0.02, number(&S::editorBackgroundScale), 0.1, 0.1},
      {"background offset", keys::kEditorBackgroundOffsetX, -5000, number(&S::editorBackgroundOffsetX), -1000,
       -1000},
      {"countdown zero", keys::kCountdownDurationMinutes, 0, minutes, 25, 25},
      {"countdown negative", keys::kCountdownDurationMinutes, -5, minutes, 25, 25},
      {"countdown one", keys::kCountdownDurationMinutes, 1, minutes, 1, 1},
      {"countdown at its ceiling", keys::kCountdownDurationMinutes, 240, minutes, 240, 240},
      {"countdown over its ceiling", keys::kCountdownDurationMinutes, 241, minutes, 240, 240},
      {"snapshot interval zero", keys::kSnapshotIntervalMinutes, 0, number(&S::automaticSnapshotIntervalMinutes),
       5, 5},
      {"snapshot interval has no ceiling", keys::kSnapshotIntervalMinutes, 1000,
       number(&S::automaticSnapshotIntervalMinutes), 1000, 1000},
      {"proofread delay too long", keys::kProofreadRefreshDelaySeconds, 10,
       number(&S::proofreadRefreshDelaySeconds), 5, 5},
      {"proofread delay zero", keys::kProofreadRefreshDelaySeconds, 0, number(&S::proofreadRefreshDelaySeconds),
       0.1, 0.1},
      {"splits delay too long", keys::kLineEditRefreshDelaySeconds, 10, number(&S::lineEditRefreshDelaySeconds),
       5, 5},
      {"notes font size", keys::kNotesFontSize, 40, number(&S::notesFontSize), 32, 32},
      {"notes width zero", keys::kNotesPaneWidth, 0, number(&S::notesPaneWidth), 400, nullptr},
      {"notes width negative", keys::kNotesPaneWidth, -50, number(&S::notesPaneWidth), 400, nullptr},
      {"notes width narrow", keys::kNotesPaneWidth, 100, number(&S::notesPaneWidth), 320, nullptr},
      {"notes width wide", keys::kNotesPaneWidth, 5000, number(&S::notesPaneWidth), 720, nullptr},
      {"outline width", keys::kOutlineReferencePaneWidth, 900, number(&S::outlineReferencePaneWidth), 760,
       nullptr},
      {"Repeats width", keys::kRepeatedLanguagePaneWidth, 10, number(&S::repeatedLanguagePaneWidth), 300,
       nullptr},
      {"spelling off stays off", keys::kSpellChecking, false, flag(&S::isSpellCheckingEnabled), false, false},
      {"smart insert off stays off", keys::kSmartInsertDelete, false, flag(&S::isSmartInsertDeleteEnabled), false,
       false},
      {"flag as text", keys::kGrammarChecking, "YES", flag(&S::isGrammarCheckingEnabled), true, true},
      {"plain editor mode never survives", keys::kPlainEditorMode, true, flag(&S::isPlainEditorMode), false,
       false},
      {"hardened autosave never survives", keys::kDebugHardenedAutosave, true, flag(&S::isDebugHardenedAutosave),
       false, false},
      {"full style pass switch never survives", keys::kDebugDisableFullStylePassWhileTyping, true,
       flag(&S::isDebugDisableFullStylePassWhileTyping), false, false},
      {"unknown appearance", keys::kAppearanceMode, "purple",
       [](const S& store) { return json(toRaw(store.appearanceMode.peek())); }, "system", "system"},
      {"dark appearance", keys::kAppearanceMode, "dark",
       [](const S& store) { return json(toRaw(store.appearanceMode.peek())); }, "dark", "dark"},
      {"custom font without a name", keys::kEditorFontChoice, "custom:",
       [](const S& store) { return json(platform::utf16ToUtf8(store.editorFontChoice.peek().text())); },
       "newYork", "newYork"},
      {"custom font", keys::kEditorFontChoice, "custom:Menlo-Regular",
       [](const S& store) { return json(platform::utf16ToUtf8(store.editorFontChoice.peek().text())); },
       "custom:Menlo-Regular", "custom:Menlo-Regular"},
      {"review mode", keys::kWritingReviewMode, "strict",
       [](const S& store) { return json(toRaw(store.writingReviewMode.peek())); }, "strict", "strict"},
      {"unknown review mode", keys::kWritingReviewMode, "gentle",
       [](const S& store) { return json(toRaw(store.writingReviewMode.peek())); }, "voicePreservation",
       "voicePreservation"},
      {"stored review tool is not applied", keys::kWritingReviewTool, "fix",
       [](const S& store) { return json(toRaw(store.lastWritingReviewTool.peek())); }, "repeats", "repeats"},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    harness.defaults.setObject(c.key, c.stored);
    auto store = harness.make();
    EXPECT_EQ(c.read(*store), c.expected) << c.name;
    EXPECT_EQ(harness.defaults.object(c.key), c.written.is_null() ? c.stored : c.written) << c.name;
  }
}

TEST(SettingsMirrors, CountdownSecondsFollowTheStoredDuration) {
  StoreHarness harness;
  harness.defaults.setInteger(keys::kCountdownDurationMinutes, 40);
  auto store = harness.make();
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 2400);
}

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
    EXPECT_EQ(harness.defaults.object(keys::kUsesWindowTransparency), json(c.expected)) << c.name;
    // The older key is read, never written or removed.
    EXPECT_EQ(harness.defaults.object(keys::kUsesWindowTint).value_or(nullptr), c.tint ? json(*c.tint) : json())
        << c.name;
  }
}

TEST(SettingsMirrors, AnEqualAssignmentTellsNoOneButRewritesItsKey) {
  StoreHarness harness;
  auto store = harness.make();
  platform::ChangeRecorder recorder(store->registrar());
  const auto writesBefore = harness.defaults.writesOf(keys::kIsShowingPreview).size();

  store->isShowingPreview.set(true);
  store->isShowingPreview.set(true);
  EXPECT_EQ(recorder.count("isShowingPreview"), 1);
  EXPECT_EQ(harness.defaults.writesOf(keys::kIsShowingPreview).size(), writesBefore + 2);

  recorder.clear();
  store->editorFontSize.set(18);
  EXPECT_FALSE(recorder.changed("editorFontSize"));
  EXPECT_EQ(harness.defaults.writesOf(keys::kEditorFontSize).back(), json(18));
}

TEST(SettingsMirrors, AnOutOfRangeAssignmentIsAnnouncedThenClampedAndNeverWritten) {
  StoreHarness harness;
  auto store = harness.make();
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

  struct Case {
    StoreProperty<double> WrenloftStore::*property;
    std::string_view key;
    double assigned;
    double expected;
  };
  for (const Case& c : std::vector<Case>{
           {&WrenloftStore::editorBackgroundScale, keys::kEditorBackgroundScale, 0.02, 0.1},
           {&WrenloftStore::editorBackgroundOffsetY, keys::kEditorBackgroundOffsetY, -5000, -1000},
           {&WrenloftStore::editorBackgroundOffsetX, keys::kEditorBackgroundOffsetX, 5000, 1000},
           {&WrenloftStore::proofreadRefreshDelaySeconds, keys::kProofreadRefreshDelaySeconds, 0, 0.1},
           {&WrenloftStore::lineEditRefreshDelaySeconds, keys::kLineEditRefreshDelaySeconds, 9, 5},
       }) {
    ((*store).*c.property).set(c.assigned);
    EXPECT_EQ(((*store).*c.property).peek(), c.expected) << c.key;
    EXPECT_EQ(harness.defaults.writesOf(c.key), std::vector<json>{c.expected}) << c.key;
  }
}

TEST(SettingsMirrors, UnclampedSettingsAcceptAnyNumberUntilTheNextStoreReadsThem) {
  StoreHarness harness;
  {
    auto store = harness.make();
    store->editorFontSize.set(100);
    EXPECT_EQ(store->editorFontSize.peek(), 100);
    EXPECT_EQ(harness.defaults.object(keys::kEditorFontSize), json(100));
    store->notesFontSize.set(40);
    EXPECT_EQ(harness.defaults.object(keys::kNotesFontSize), json(40));
  }
  auto next = harness.make();
  EXPECT_EQ(next->editorFontSize.peek(), 72);
  EXPECT_EQ(next->notesFontSize.peek(), 32);
}

// Every Double setting with its key and default; a value that is not a finite number must never
// reach the defaults file, whose writer refuses it (and every later settings write with it).
struct DoubleSetting {
  StoreProperty<double> WrenloftStore::*property;
  std::string_view key;
  double fallback;
};

const std::vector<DoubleSetting> kDoubleSettings = {
    {&WrenloftStore::windowOpacity, keys::kWindowOpacity, 0.88},
    {&WrenloftStore::editorFontSize, keys::kEditorFontSize, 18},
    {&WrenloftStore::editorLineWidth, keys::kEditorLineWidth, 760},
    {&WrenloftStore::editorHorizontalPadding, keys::kEditorHorizontalPadding, 48},
    {&WrenloftStore::editorVerticalPadding, keys::kEditorVerticalPadding, 0},
    {&WrenloftStore::editorBackgroundOpacity, keys::kEditorBackgroundOpacity, 0.35},
    {&WrenloftStore::editorBackgroundScale, keys::kEditorBackgroundScale, 1},
    {&WrenloftStore::editorBackgroundOffsetX, keys::kEditorBackgroundOffsetX, 0},
    {&WrenloftStore::editorBackgroundOffsetY, keys::kEditorBackgroundOffsetY, 0},
    {&WrenloftStore::automaticSnapshotIntervalMinutes, keys::kSnapshotIntervalMinutes, 5},
    {&WrenloftStore::proofreadRefreshDelaySeconds, keys::kProofreadRefreshDelaySeconds, 0.1},
    {&WrenloftStore::lineEditRefreshDelaySeconds, keys::kLineEditRefreshDelaySeconds, 2.25},
    {&WrenloftStore::notesFontSize, keys::kNotesFontSize, 15},
};

TEST(SettingsMirrors, ANaNSettingTakesItsDefaultAndLaterWritesStillLand) {
  for (const auto& setting : kDoubleSettings) {
    StoreHarness harness;
    auto store = harness.make();
    StoreProperty<double>& property = (*store).*setting.property;
    property.set(setting.fallback == 0.35 ? 0.5 : setting.fallback + 1);  // away from the default first
    harness.defaults.writes.clear();

    property.set(kNaN);  // must end, and store the default
    EXPECT_EQ(property.peek(), setting.fallback) << setting.key;
    EXPECT_EQ(harness.defaults.object(setting.key), json(setting.fallback)) << setting.key;
    for (const auto& write : harness.defaults.writes) {
      ASSERT_TRUE(write.value.has_value());
      EXPECT_FALSE(write.value->is_number_float() && !std::isfinite(write.value->get<double>())) << setting.key;
    }
    // The next setting change reaches the defaults as usual.
    store->isShowingWhitespace.set(true);
    EXPECT_EQ(harness.defaults.object(keys::kShowWhitespace), json(true)) << setting.key;
  }
}

TEST(SettingsMirrors, AnInfinityIsClampedWhereARangeAppliesAndOtherwiseTakesTheDefault) {
  StoreHarness harness;
  auto store = harness.make();
  store->editorBackgroundScale.set(kInfinity);
  EXPECT_EQ(store->editorBackgroundScale.peek(), 4);
  store->editorBackgroundOffsetX.set(-kInfinity);
  EXPECT_EQ(store->editorBackgroundOffsetX.peek(), -1000);
  store->editorLineWidth.set(kInfinity);
  EXPECT_EQ(store->editorLineWidth.peek(), 760);
  EXPECT_EQ(harness.defaults.object(keys::kEditorLineWidth), json(760));
}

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

  store->toggleAppearance(true);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::light);
  EXPECT_EQ(store->statusMessage.peek(), u"Light mode on.");

  // The system appearance resolving to light shows the light scheme.
  store->appearanceMode.set(AppAppearanceMode::system);
  store->toggleAppearance(false);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::dark);
  EXPECT_EQ(store->statusMessage.peek(), u"Dark mode on.");
  EXPECT_EQ(harness.defaults.object(keys::kAppearanceMode), json("dark"));
  EXPECT_EQ(harness.appliedAppearances.back(), AppAppearanceMode::dark);
}

TEST(SettingsMirrors, ClearingTheBackgroundImageRemovesItsKey) {
  StoreHarness harness;
  harness.defaults.setString(keys::kEditorBackgroundImagePath, "/missing/picture.png");
  auto store = harness.make();
  EXPECT_EQ(store->editorBackgroundImagePath.peek(), "/missing/picture.png");  // stored unchecked
  store->editorBackgroundImagePath.set(std::nullopt);
  EXPECT_FALSE(harness.defaults.contains(keys::kEditorBackgroundImagePath));
}

TEST(SettingsMirrors, SnapshotFolderAndShortcutsAreNeverWrittenByTheirSetters) {
  StoreHarness harness;
  harness.defaults.setString(keys::kSnapshotLocationOverridePath, "/elsewhere");
  auto store = harness.make();
  EXPECT_EQ(store->snapshotLocationOverridePath.peek(), "/elsewhere");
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

  EXPECT_NEAR(store->effectiveEditorBackgroundOpacity(), 0.308, 1e-12);
  EXPECT_EQ(reads, (std::vector<std::string>{"editorBackgroundOpacity", "usesWindowTransparency", "windowOpacity"}));

  store->usesWindowTransparency.set(false);
  reads.clear();
  EXPECT_EQ(store->effectiveEditorBackgroundOpacity(), 0.35);
  EXPECT_EQ(reads, (std::vector<std::string>{"editorBackgroundOpacity", "usesWindowTransparency"}));
}

TEST(PaneWidths, SettersClampStoreAndWriteEveryWidth) {
  struct Case {
    void (WrenloftStore::*setter)(double);
    StoreProperty<double> WrenloftStore::*property;
    std::string_view key;
    double lowest, highest, fallback;
  };
  using S = WrenloftStore;
  const std::vector<Case> cases = {
      {&S::setOutlineReferencePaneWidth, &S::outlineReferencePaneWidth, keys::kOutlineReferencePaneWidth, 280, 760,
       420},
      {&S::setNotesPaneWidth, &S::notesPaneWidth, keys::kNotesPaneWidth, 320, 720, 400},
      {&S::setWritingReviewPaneWidth, &S::writingReviewPaneWidth, keys::kWritingReviewPaneWidth, 320, 720, 400},
      {&S::setRepeatedLanguagePaneWidth, &S::repeatedLanguagePaneWidth, keys::kRepeatedLanguagePaneWidth, 300, 640,
       360},
      {&S::setSentenceStructurePaneWidth, &S::sentenceStructurePaneWidth, keys::kSentenceStructurePaneWidth, 320,
       680, 380},
      {&S::setClunkerFixerPaneWidth, &S::clunkerFixerPaneWidth, keys::kClunkerFixerPaneWidth, 320, 720, 400},
  };
  for (const auto& c : cases) {
    StoreHarness harness;
    auto store = harness.make();
    for (const auto& [width, expected] : std::vector<std::pair<double, double>>{
             {c.lowest - 70, c.lowest}, {c.highest + 1, c.highest}, {c.lowest + 1, c.lowest + 1}, {kNaN, c.fallback}}) {
      ((*store).*c.setter)(width);
      EXPECT_EQ(((*store).*c.property).peek(), expected) << c.key << " " << width;
      EXPECT_EQ(harness.defaults.object(c.key), json(expected)) << c.key << " " << width;
    }
    // An unchanged width is still written.
    const auto writes = harness.defaults.writesOf(c.key).size();
    ((*store).*c.setter)(c.fallback);
    EXPECT_EQ(harness.defaults.writesOf(c.key).size(), writes + 1) << c.key;
  }
}

TEST(PaneWidths, TheBrowserWidthIsNeverPersistedAndANaNWidthAlwaysAnnounces) {
  StoreHarness harness;
  auto store = harness.make();
  platform::ChangeRecorder recorder(store->registrar());
  harness.defaults.writes.clear();

  store->webPaneWidth.set(420);
  EXPECT_FALSE(recorder.changed("webPaneWidth"));
  store->webPaneWidth.set(500);
  store->webPaneWidth.set(kNaN);
  store->webPaneWidth.set(kNaN);
  EXPECT_EQ(recorder.count("webPaneWidth"), 3);
  EXPECT_TRUE(harness.defaults.writes.empty());
}

}  // namespace
}  // namespace wrenloft
