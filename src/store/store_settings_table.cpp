/*
 * Keeps one constant table each for number, flag and count settings, and the rules that turn
 * stored defaults into starting values. Callers either walk a whole table through its span or ask
 * for a single property's row, which is found by comparing member pointers. A row's readFrom goes
 * from the stored defaults to a value; sanitized goes the other way and filters a number that is
 * being assigned. The rows are constants and the functions keep no state between calls, so no
 * order of calls is needed.
 */
#include "store/store_settings_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "store/store_keys.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;
using S = WrenloftStore;
using enum SettingRead;
using enum SettingWrite;

// std::min against infinity gives back the other operand, so a row with this as its highest value
// is bounded only from below.
constexpr double kNoCeiling = std::numeric_limits<double>::infinity();

// clang-format off
constexpr std::array kNumberSettings{
    // property, name, key, default, lowest, highest, read, write
    NumberSetting{&S::windowOpacity,                    "windowOpacity",                    keys::kWindowOpacity,                0.88, 0.72,  1,          positive, asAssigned},
    NumberSetting{&S::editorFontSize,                   "editorFontSize",                   keys::kEditorFontSize,               18,   12,    72,         positive, asAssigned},
    NumberSetting{&S::editorLineWidth,                  "editorLineWidth",                  keys::kEditorLineWidth,              760,  360,   1800,       positive, asAssigned},
    NumberSetting{&S::editorHorizontalPadding,          "editorHorizontalPadding",          keys::kEditorHorizontalPadding,      48,   0,     160,        present,  asAssigned},
    NumberSetting{&S::editorVerticalPadding,            "editorVerticalPadding",            keys::kEditorVerticalPadding,        0,    0,     160,        present,  asAssigned},
    NumberSetting{&S::editorBackgroundOpacity,          "editorBackgroundOpacity",          keys::kEditorBackgroundOpacity,      0.35, 0,     1,          present,  clamped},
    NumberSetting{&S::editorBackgroundScale,            "editorBackgroundScale",            keys::kEditorBackgroundScale,        1,    0.1,   4,          present,  clamped},
    NumberSetting{&S::editorBackgroundOffsetX,          "editorBackgroundOffsetX",          keys::kEditorBackgroundOffsetX,      0,    -1000, 1000,       present,  clamped},
    NumberSetting{&S::editorBackgroundOffsetY,          "editorBackgroundOffsetY",          keys::kEditorBackgroundOffsetY,      0,    -1000, 1000,       present,  clamped},
    NumberSetting{&S::automaticSnapshotIntervalMinutes, "automaticSnapshotIntervalMinutes", keys::kSnapshotIntervalMinutes,      5,    0,     kNoCeiling, positive, asAssigned},
    NumberSetting{&S::proofreadRefreshDelaySeconds,     "proofreadRefreshDelaySeconds",     keys::kProofreadRefreshDelaySeconds, 0.1,  0.1,   5,          present,  clamped},
    NumberSetting{&S::lineEditRefreshDelaySeconds,      "lineEditRefreshDelaySeconds",      keys::kLineEditRefreshDelaySeconds,  2.25, 0.1,   5,          present,  clamped},
    NumberSetting{&S::notesFontSize,                    "notesFontSize",                    keys::kNotesFontSize,                15,   11,    32,         positive, asAssigned},
    NumberSetting{&S::outlineReferencePaneWidth,        "outlineReferencePaneWidth",        keys::kOutlineReferencePaneWidth,    420,  280,   760,        positive, bySetter},
    NumberSetting{&S::notesPaneWidth,                   "notesPaneWidth",                   keys::kNotesPaneWidth,               400,  320,   720,        positive, bySetter},
    NumberSetting{&S::writingReviewPaneWidth,           "writingReviewPaneWidth",           keys::kWritingReviewPaneWidth,       400,  320,   720,        positive, bySetter},
    NumberSetting{&S::repeatedLanguagePaneWidth,        "repeatedLanguagePaneWidth",        keys::kRepeatedLanguagePaneWidth,    360,  300,   640,        positive, bySetter},
    NumberSetting{&S::sentenceStructurePaneWidth,       "sentenceStructurePaneWidth",       keys::kSentenceStructurePaneWidth,   380,  320,   680,        positive, bySetter},
    NumberSetting{&S::clunkerFixerPaneWidth,            "clunkerFixerPaneWidth",            keys::kClunkerFixerPaneWidth,        400,  320,   720,        positive, bySetter},
};

// Fields left out at the end of a row take the struct's defaults: the flag survives a restart and
// has no older key. Initialization goes by position, so a row that names an older key must also
// spell out the restart flag before it.
constexpr std::array kFlagSettings{
    // property, name, key, default[, survives a restart[, older key]]
    FlagSetting{&S::usesWindowTransparency,                 "usesWindowTransparency",                 keys::kUsesWindowTransparency,               true,  true,  keys::kUsesWindowTint},
    FlagSetting{&S::editorUsesFullWidth,                    "editorUsesFullWidth",                    keys::kEditorUsesFullWidth,                  false},
    FlagSetting{&S::isCountdownEnabled,                     "isCountdownEnabled",                     keys::kCountdownEnabled,                     false},
    FlagSetting{&S::isSpellCheckingEnabled,                 "isSpellCheckingEnabled",                 keys::kSpellChecking,                        true},
    FlagSetting{&S::isGrammarCheckingEnabled,               "isGrammarCheckingEnabled",               keys::kGrammarChecking,                      false},
    FlagSetting{&S::isAutomaticSpellingCorrectionEnabled,   "isAutomaticSpellingCorrectionEnabled",   keys::kAutomaticSpellingCorrection,          false},
    FlagSetting{&S::isSmartInsertDeleteEnabled,             "isSmartInsertDeleteEnabled",             keys::kSmartInsertDelete,                    true},
    FlagSetting{&S::isAutomaticQuoteSubstitutionEnabled,    "isAutomaticQuoteSubstitutionEnabled",    keys::kAutomaticQuoteSubstitution,           false},
    FlagSetting{&S::isAutomaticDashSubstitutionEnabled,     "isAutomaticDashSubstitutionEnabled",     keys::kAutomaticDashSubstitution,            false},
    FlagSetting{&S::isAutomaticLinkDetectionEnabled,        "isAutomaticLinkDetectionEnabled",        keys::kAutomaticLinkDetection,               false},
    FlagSetting{&S::isAutomaticDataDetectionEnabled,        "isAutomaticDataDetectionEnabled",        keys::kAutomaticDataDetection,               false},
    FlagSetting{&S::isAutomaticTextReplacementEnabled,      "isAutomaticTextReplacementEnabled",      keys::kAutomaticTextReplacement,             false},
    FlagSetting{&S::isAmbientFocusEnabled,                  "isAmbientFocusEnabled",                  keys::kAmbientFocus,                         false},
    FlagSetting{&S::isShowingWhitespace,                    "isShowingWhitespace",                    keys::kShowWhitespace,                       false},
    FlagSetting{&S::isDebugDisableFullStylePassWhileTyping, "isDebugDisableFullStylePassWhileTyping", keys::kDebugDisableFullStylePassWhileTyping, false, false},
    FlagSetting{&S::isDebugHardenedAutosave,                "isDebugHardenedAutosave",                keys::kDebugHardenedAutosave,                false, false},
    FlagSetting{&S::isPlainEditorMode,                      "isPlainEditorMode",                      keys::kPlainEditorMode,                      false, false},
    FlagSetting{&S::isShowingPreview,                       "isShowingPreview",                       keys::kIsShowingPreview,                     false},
    FlagSetting{&S::isShowingNotes,                         "isShowingNotes",                         keys::kIsShowingNotes,                       false},
    FlagSetting{&S::showsNamesInRepeatedLanguage,           "showsNamesInRepeatedLanguage",           keys::kRepeatsShowNames,                     false},
    FlagSetting{&S::isSplitsToolTestingEnabled,             "isSplitsToolTestingEnabled",             keys::kSplitsTestingEnabled,                 false},
};

// The range 1 to 240 is repeated as constants in store_timer.cpp, where setCountdownDuration
// clamps to it. Change both together: if only the timer allowed 300, a stored 300 would come back
// as 240 at the next start.
constexpr std::array kCountSettings{
    // property, name, key, default, lowest, highest
    CountSetting{&S::countdownDurationMinutes, "countdownDurationMinutes", keys::kCountdownDurationMinutes, 25, 1, 240},
};
// clang-format on

template <class Row, class Property>
const Row& rowOf(std::span<const Row> rows, Property property) {
  // Two member pointers are equal only when they point to the same member, so neither the name nor
  // the key plays a part in the match. If a property had two rows, the first would win.
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.property == property; });
  // Only a property declared with the table's helper asks; a missing row is a programming error.
  if (found == rows.end()) std::abort();
  // The reference points into a table with static storage, not into the span passed by value, so
  // it stays valid after the call.
  return *found;
}

}  // namespace

// With the editorFontSize row, 5 becomes 12 and 200 becomes 72. NaN fails both comparisons and
// comes out unchanged, so callers have to sort it out beforehand.
double NumberSetting::intoRange(double value) const { return std::min(std::max(value, lowest), highest); }

// The result is always the default or a value that went through intoRange, so a number stored out
// of range is corrected on reading. The stored entry itself is left as it is.
double NumberSetting::readFrom(const platform::Defaults& stored) const {
  switch (read) {
    case SettingRead::positive: {
      // NaN is not above 0 either.
      const double value = stored.doubleValue(key);
      // The sign is tested before clamping, and the order matters: for windowOpacity a stored 0.5
      // is raised to 0.72, while a stored 0 gives the default 0.88 rather than the lowest value.
      // For the snapshot interval, whose lowest is 0, a stored 0 likewise gives 5.
      return value > 0 ? intoRange(value) : defaultValue;
    }
    case SettingRead::present: {
      // Zero is a legitimate value for these rows, so presence decides and not the number. A
      // horizontal padding stored as 0 stays 0; without this test it could not be told from an
      // absent key, which must give 48.
      if (!stored.contains(key)) return defaultValue;
      const double value = stored.doubleValue(key);
      // NaN has to be caught here because intoRange would let it through. Infinities need no such
      // test, since clamping turns them into the nearer end of the range.
      return std::isnan(value) ? defaultValue : intoRange(value);
    }
  }
  // Reached only if the field holds something other than the two enumerators. The switch has no
  // default label, so a compiler can warn when a new enumerator is not handled.
  return defaultValue;
}

// Filters out values that are not usable numbers but never clamps. A caller that needs the value
// in range must still pass the result through intoRange.
double NumberSetting::sanitized(double value) const {
  switch (write) {
    case SettingWrite::asAssigned:
      // An assigned font size of 100 is returned as 100, and readFrom brings it down to 72 at the
      // next start. Either infinity gives 18.
      return std::isfinite(value) ? value : defaultValue;
    case SettingWrite::clamped:
      // Infinity is passed on deliberately unfiltered: for editorBackgroundOpacity, intoRange can
      // still turn it into 1, whereas NaN has no nearest end.
      return std::isnan(value) ? defaultValue : value;
    case SettingWrite::bySetter:
      // Even NaN comes back unchanged for these rows, so the result must not be assumed finite.
      return value;
  }
  return value;
}

bool FlagSetting::readFrom(const platform::Defaults& stored) const {
  // Tested before the defaults are consulted, so a value left under the key from an earlier run
  // has no effect.
  if (!survivesRestart) return defaultValue;
  // Asking for presence first keeps a stored false apart from an absent key. Spell checking
  // defaults to true, and a stored false must still turn it off.
  if (stored.contains(key)) return stored.boolValue(key);
  // The newer key wins whenever it is present, whatever it holds. Only without it does an older
  // false for usesWindowTransparency override the default true.
  if (!olderKey.empty() && stored.contains(olderKey)) return stored.boolValue(olderKey);
  return defaultValue;
}

std::int64_t CountSetting::readFrom(const platform::Defaults& stored) const {
  const std::int64_t value = stored.integer(key);
  // For the countdown row, 500 gives 240, while 0 and -3 both give 25. The smallest whole number
  // above 0 is 1, so the lower bound changes nothing in that row.
  return value > 0 ? std::min(std::max(value, lowest), highest) : defaultValue;
}

// The spans view arrays that live as long as the program, so callers may keep them.
std::span<const NumberSetting> numberSettings() { return kNumberSettings; }
std::span<const FlagSetting> flagSettings() { return kFlagSettings; }
std::span<const CountSetting> countSettings() { return kCountSettings; }

const NumberSetting& numberSetting(StoreProperty<double> WrenloftStore::*property) {
  // The call supplies a real std::span, which rowOf needs to deduce its row type; the bare array
  // would not be converted during deduction.
  return rowOf(numberSettings(), property);
}
const FlagSetting& flagSetting(StoreProperty<bool> WrenloftStore::*property) {
  return rowOf(flagSettings(), property);
}
const CountSetting& countSetting(StoreProperty<std::int64_t> WrenloftStore::*property) {
  return rowOf(countSettings(), property);
}

}  // namespace wrenloft
