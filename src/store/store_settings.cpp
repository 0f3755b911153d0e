// The settings mirrors and pane flags: how a new store reads the user defaults, and how each
// assignment writes its key back.

#include <algorithm>
#include <cmath>

#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;

double clampTo(double value, double lowest, double highest) { return std::min(std::max(value, lowest), highest); }

}  // namespace

// ---- Writing keys ----

void WrenloftStore::writeFlag(std::string_view key, bool value) { defaults().setBool(key, value); }

void WrenloftStore::writeDouble(std::string_view key, double value, double fallback) {
  // The defaults refuse a non-finite number; the setting's default stands in for it.
  defaults().setDouble(key, std::isfinite(value) ? value : fallback);
}

void WrenloftStore::writeInteger(std::string_view key, std::int64_t value) { defaults().setInteger(key, value); }

void WrenloftStore::writeString(std::string_view key, const std::u16string& value) {
  defaults().setString(key, platform::utf16ToUtf8(value));
}

WrenloftStore::Observer<bool> WrenloftStore::writesFlag(std::string_view key,
                                                        StoreProperty<bool> WrenloftStore::*property) {
  return [this, key, property](const bool&) { writeFlag(key, (this->*property).peek()); };
}

WrenloftStore::Observer<double> WrenloftStore::writesDouble(std::string_view key,
                                                            StoreProperty<double> WrenloftStore::*property) {
  return [this, key, property](const double&) { writeDouble(key, (this->*property).peek(), 0); };
}

WrenloftStore::Observer<double> WrenloftStore::clampsAndWrites(std::string_view key,
                                                               StoreProperty<double> WrenloftStore::*property,
                                                               double lowest, double highest) {
  return [this, key, property, lowest, highest](const double&) {
    StoreProperty<double>& setting = this->*property;
    const double clamped = clampTo(setting.peek(), lowest, highest);
    // An out-of-range value is announced, then its clamped value; the nested assignment's
    // observer writes the key, so the key never holds a value outside the range.
    if (clamped != setting.peek()) {
      setting.set(clamped);
    } else {
      writeDouble(key, clamped, lowest);
    }
  };
}

// ---- Observers with more to do than writing ----

void WrenloftStore::appearanceModeDidChange() {
  defaults().setString(keys::kAppearanceMode, std::string(toRaw(appearanceMode.peek())));
  // A store being built never changes the application's appearance.
  if (!isLoadingSettings.peek()) applyAppearanceMode();
}

void WrenloftStore::applyAppearanceMode() {
  if (environment_.applyAppearance) environment_.applyAppearance(appearanceMode.peek());
}

void WrenloftStore::toggleAppearance(bool showsDarkScheme) {
  appearanceMode.set(showsDarkScheme ? AppAppearanceMode::light : AppAppearanceMode::dark);
  statusMessage.set(std::u16string(appearanceMode.peek() == AppAppearanceMode::dark ? kDarkModeOnStatus
                                                                                     : kLightModeOnStatus));
}

void WrenloftStore::editorFontChoiceDidChange() {
  writeString(keys::kEditorFontChoice, editorFontChoice.peek().text());
}

void WrenloftStore::editorBackgroundImagePathDidChange() {
  const auto& path = editorBackgroundImagePath.peek();
  if (path) {
    defaults().setString(keys::kEditorBackgroundImagePath, *path);
  } else {
    defaults().remove(keys::kEditorBackgroundImagePath);
  }
}

void WrenloftStore::plainEditorModeDidChange() {
  writeFlag(keys::kPlainEditorMode, isPlainEditorMode.peek());
  scheduleSearchRefresh(0);
}

void WrenloftStore::searchTextDidChange(const std::u16string& old) { operations().searchTextDidChange(*this, old); }

double WrenloftStore::effectiveEditorBackgroundOpacity() const {
  const double opacity = editorBackgroundOpacity.get();
  if (!usesWindowTransparency.get()) return opacity;
  return opacity * windowOpacity.get();
}

// ---- Pane widths ----

void WrenloftStore::setWidth(StoreProperty<double>& property, std::string_view key, double width, double lowest,
                             double highest, double fallback) {
  // A NaN would pass through max and min unclamped; it takes the pane's default width.
  const double clamped = std::isnan(width) ? fallback : clampTo(width, lowest, highest);
  property.set(clamped);
  writeDouble(key, clamped, fallback);
}

void WrenloftStore::setOutlineReferencePaneWidth(double width) {
  setWidth(outlineReferencePaneWidth, keys::kOutlineReferencePaneWidth, width, 280, 760, 420);
}
void WrenloftStore::setNotesPaneWidth(double width) {
  setWidth(notesPaneWidth, keys::kNotesPaneWidth, width, 320, 720, 400);
}
void WrenloftStore::setWritingReviewPaneWidth(double width) {
  setWidth(writingReviewPaneWidth, keys::kWritingReviewPaneWidth, width, 320, 720, 400);
}
void WrenloftStore::setRepeatedLanguagePaneWidth(double width) {
  setWidth(repeatedLanguagePaneWidth, keys::kRepeatedLanguagePaneWidth, width, 300, 640, 360);
}
void WrenloftStore::setSentenceStructurePaneWidth(double width) {
  setWidth(sentenceStructurePaneWidth, keys::kSentenceStructurePaneWidth, width, 320, 680, 380);
}
void WrenloftStore::setClunkerFixerPaneWidth(double width) {
  setWidth(clunkerFixerPaneWidth, keys::kClunkerFixerPaneWidth, width, 320, 720, 400);
}

// ---- Reading at construction ----

void WrenloftStore::readSettings(bool& restoreWritingReview) {
  const platform::Defaults& stored = defaults();
  // A stored number above 0 clamped into range, else the default (NaN is not above 0).
  const auto positiveClamped = [&](std::string_view key, double lowest, double highest, double fallback) {
    const double value = stored.doubleValue(key);
    return value > 0 ? clampTo(value, lowest, highest) : fallback;
  };
  // Present: clamped, whatever it converts to; absent: the default.
  const auto presentClamped = [&](std::string_view key, double lowest, double highest, double fallback) {
    if (!stored.contains(key)) return fallback;
    const double value = stored.doubleValue(key);
    return std::isnan(value) ? fallback : clampTo(value, lowest, highest);
  };
  const auto flagOr = [&](std::string_view key, bool fallback) {
    return stored.contains(key) ? stored.boolValue(key) : fallback;
  };
  const auto text = [&](std::string_view key) -> std::optional<std::u16string> {
    const auto value = stored.string(key);
    if (!value) return std::nullopt;
    return platform::utf8ToUtf16Lossy(*value);
  };

  {
    const auto mode = stored.string(keys::kAppearanceMode);
    appearanceMode.set(mode ? appAppearanceModeFromRaw(*mode).value_or(AppAppearanceMode::system)
                            : AppAppearanceMode::system);
  }
  if (stored.contains(keys::kUsesWindowTransparency)) {
    usesWindowTransparency.set(stored.boolValue(keys::kUsesWindowTransparency));
  } else {
    usesWindowTransparency.set(flagOr(keys::kUsesWindowTint, true));
  }
  windowOpacity.set(positiveClamped(keys::kWindowOpacity, 0.72, 1, 0.88));
  {
    const auto choice = text(keys::kEditorFontChoice);
    editorFontChoice.set(choice ? EditorFontChoice::parse(*choice).value_or(EditorFontChoice{}) : EditorFontChoice{});
  }
  editorFontSize.set(positiveClamped(keys::kEditorFontSize, 12, 72, 18));
  editorLineWidth.set(positiveClamped(keys::kEditorLineWidth, 360, 1800, 760));
  editorUsesFullWidth.set(stored.boolValue(keys::kEditorUsesFullWidth));
  editorHorizontalPadding.set(presentClamped(keys::kEditorHorizontalPadding, 0, 160, 48));
  editorVerticalPadding.set(presentClamped(keys::kEditorVerticalPadding, 0, 160, 0));
  if (auto path = stored.string(keys::kEditorBackgroundImagePath)) editorBackgroundImagePath.set(std::move(path));
  editorBackgroundOpacity.set(presentClamped(keys::kEditorBackgroundOpacity, 0, 1, 0.35));
  editorBackgroundScale.set(presentClamped(keys::kEditorBackgroundScale, 0.1, 4, 1));
  editorBackgroundOffsetX.set(presentClamped(keys::kEditorBackgroundOffsetX, -1000, 1000, 0));
  editorBackgroundOffsetY.set(presentClamped(keys::kEditorBackgroundOffsetY, -1000, 1000, 0));
  isCountdownEnabled.set(stored.boolValue(keys::kCountdownEnabled));
  {
    const std::int64_t minutes = stored.integer(keys::kCountdownDurationMinutes);
    countdownDurationMinutes.set(minutes <= 0 ? 25 : std::min<std::int64_t>(minutes, 240));
    countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);
  }
  isSpellCheckingEnabled.set(flagOr(keys::kSpellChecking, true));
  isGrammarCheckingEnabled.set(stored.boolValue(keys::kGrammarChecking));
  isAutomaticSpellingCorrectionEnabled.set(stored.boolValue(keys::kAutomaticSpellingCorrection));
  isSmartInsertDeleteEnabled.set(flagOr(keys::kSmartInsertDelete, true));
  isAutomaticQuoteSubstitutionEnabled.set(stored.boolValue(keys::kAutomaticQuoteSubstitution));
  isAutomaticDashSubstitutionEnabled.set(stored.boolValue(keys::kAutomaticDashSubstitution));
  isAutomaticLinkDetectionEnabled.set(stored.boolValue(keys::kAutomaticLinkDetection));
  isAutomaticDataDetectionEnabled.set(stored.boolValue(keys::kAutomaticDataDetection));
  isAutomaticTextReplacementEnabled.set(stored.boolValue(keys::kAutomaticTextReplacement));
  keyboardShortcuts.set(loadKeyboardShortcuts());
  {
    const double minutes = stored.doubleValue(keys::kSnapshotIntervalMinutes);
    automaticSnapshotIntervalMinutes.set(minutes > 0 ? minutes : 5);
  }
  snapshotLocationOverridePath.set(stored.string(keys::kSnapshotLocationOverridePath));
  proofreadRefreshDelaySeconds.set(presentClamped(keys::kProofreadRefreshDelaySeconds, 0.1, 5, 0.1));
  lineEditRefreshDelaySeconds.set(presentClamped(keys::kLineEditRefreshDelaySeconds, 0.1, 5, 2.25));
  isAmbientFocusEnabled.set(stored.boolValue(keys::kAmbientFocus));
  isShowingWhitespace.set(stored.boolValue(keys::kShowWhitespace));
  // Debug switches and plain-editor mode never survive a restart.
  isDebugDisableFullStylePassWhileTyping.set(false);
  isDebugHardenedAutosave.set(false);
  isPlainEditorMode.set(false);

  isShowingPreview.set(stored.boolValue(keys::kIsShowingPreview));
  outlineReferencePaneWidth.set(positiveClamped(keys::kOutlineReferencePaneWidth, 280, 760, 420));
  isShowingNotes.set(stored.boolValue(keys::kIsShowingNotes));
  notesPaneWidth.set(positiveClamped(keys::kNotesPaneWidth, 320, 720, 400));
  notesFontSize.set(positiveClamped(keys::kNotesFontSize, 11, 32, 15));
  writingReviewPaneWidth.set(positiveClamped(keys::kWritingReviewPaneWidth, 320, 720, 400));
  repeatedLanguagePaneWidth.set(positiveClamped(keys::kRepeatedLanguagePaneWidth, 300, 640, 360));
  showsNamesInRepeatedLanguage.set(stored.boolValue(keys::kRepeatsShowNames));
  sentenceStructurePaneWidth.set(positiveClamped(keys::kSentenceStructurePaneWidth, 320, 680, 380));
  clunkerFixerPaneWidth.set(positiveClamped(keys::kClunkerFixerPaneWidth, 320, 720, 400));
  restoreWritingReview = stored.boolValue(keys::kIsShowingWritingReview);
  isSplitsToolTestingEnabled.set(stored.boolValue(keys::kSplitsTestingEnabled));
  // The stored tool is not applied: every store starts on Repeats.
  lastWritingReviewTool.set(WritingReviewTool::repeats);
  {
    const auto mode = stored.string(keys::kWritingReviewMode);
    writingReviewMode.set(mode ? writingReviewModeFromRaw(*mode).value_or(WritingReviewMode::voicePreservation)
                               : WritingReviewMode::voicePreservation);
  }
}

}  // namespace wrenloft
