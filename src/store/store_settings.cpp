// The settings mirrors and pane flags: how a new store reads the user defaults, and how each
// assignment writes its key back. The number and switch settings follow their rows of the
// settings table (store_settings_table.cpp); the others have a kind of their own.

#include <cmath>

#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;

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

// ---- Properties made from the settings table ----

StoreProperty<double> WrenloftStore::setting(StoreProperty<double> WrenloftStore::*property) {
  const NumberSetting* row = &numberSetting(property);
  StoreProperty<double>::Observer observer;
  StoreProperty<double>::Sanitizer sanitizer;
  if (row->write != SettingWrite::bySetter) {
    observer = [this, row](const double&) { numberSettingDidChange(*row); };
    sanitizer = [row](double value) { return row->sanitized(value); };
  }
  return StoreProperty<double>(registrar_, row->name, row->defaultValue, std::move(observer), std::move(sanitizer));
}

StoreProperty<bool> WrenloftStore::setting(StoreProperty<bool> WrenloftStore::*property,
                                           void (WrenloftStore::*didChange)()) {
  const FlagSetting* row = &flagSetting(property);
  return StoreProperty<bool>(registrar_, row->name, row->defaultValue, [this, row, didChange](const bool&) {
    writeFlag(row->key, (this->*row->property).peek());
    if (didChange) (this->*didChange)();
  });
}

StoreProperty<std::int64_t> WrenloftStore::setting(StoreProperty<std::int64_t> WrenloftStore::*property) {
  const CountSetting* row = &countSetting(property);
  return StoreProperty<std::int64_t>(registrar_, row->name, row->defaultValue, [this, row](const std::int64_t&) {
    writeInteger(row->key, (this->*row->property).peek());
  });
}

void WrenloftStore::numberSettingDidChange(const NumberSetting& setting) {
  StoreProperty<double>& property = this->*setting.property;
  if (setting.write == SettingWrite::clamped) {
    const double clamped = setting.intoRange(property.peek());
    // An out-of-range value is announced, then its clamped value; the nested assignment's
    // observer writes the key, so the key never holds a value outside the range.
    if (clamped != property.peek()) {
      property.set(clamped);
      return;
    }
  }
  writeDouble(setting.key, property.peek(), setting.defaultValue);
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

void WrenloftStore::plainEditorModeDidChange() { scheduleSearchRefresh(0); }

void WrenloftStore::searchTextDidChange(const std::u16string& old) {
  if (runsOwnOperations()) return searchQueryDidChange(old);
  operations().searchTextDidChange(*this, old);
}

double WrenloftStore::effectiveEditorBackgroundOpacity() const {
  const double opacity = editorBackgroundOpacity.get();
  if (!usesWindowTransparency.get()) return opacity;
  return opacity * windowOpacity.get();
}

// ---- Pane widths ----

void WrenloftStore::setWidth(StoreProperty<double> WrenloftStore::*property, double width) {
  const NumberSetting& setting = numberSetting(property);
  // A NaN would pass through max and min unclamped; it takes the pane's default width.
  const double clamped = std::isnan(width) ? setting.defaultValue : setting.intoRange(width);
  (this->*property).set(clamped);
  writeDouble(setting.key, clamped, setting.defaultValue);
}

void WrenloftStore::setOutlineReferencePaneWidth(double width) {
  setWidth(&WrenloftStore::outlineReferencePaneWidth, width);
}
void WrenloftStore::setNotesPaneWidth(double width) { setWidth(&WrenloftStore::notesPaneWidth, width); }
void WrenloftStore::setWritingReviewPaneWidth(double width) { setWidth(&WrenloftStore::writingReviewPaneWidth, width); }
void WrenloftStore::setRepeatedLanguagePaneWidth(double width) {
  setWidth(&WrenloftStore::repeatedLanguagePaneWidth, width);
}
void WrenloftStore::setSentenceStructurePaneWidth(double width) {
  setWidth(&WrenloftStore::sentenceStructurePaneWidth, width);
}
void WrenloftStore::setClunkerFixerPaneWidth(double width) { setWidth(&WrenloftStore::clunkerFixerPaneWidth, width); }

// ---- Reading at construction ----

void WrenloftStore::readSettings(bool& restoreWritingReview) {
  const platform::Defaults& stored = defaults();
  {
    const auto mode = stored.string(keys::kAppearanceMode);
    appearanceMode.set(mode ? appAppearanceModeFromRaw(*mode).value_or(AppAppearanceMode::system)
                            : AppAppearanceMode::system);
  }
  {
    const auto choice = stored.string(keys::kEditorFontChoice);
    const auto parsed = choice ? EditorFontChoice::parse(platform::utf8ToUtf16Lossy(*choice)) : std::nullopt;
    editorFontChoice.set(parsed.value_or(EditorFontChoice{}));
  }
  if (auto path = stored.string(keys::kEditorBackgroundImagePath)) editorBackgroundImagePath.set(std::move(path));

  for (const NumberSetting& setting : numberSettings()) (this->*setting.property).set(setting.readFrom(stored));
  for (const FlagSetting& setting : flagSettings()) (this->*setting.property).set(setting.readFrom(stored));
  for (const CountSetting& setting : countSettings()) (this->*setting.property).set(setting.readFrom(stored));
  countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);

  keyboardShortcuts.set(loadKeyboardShortcuts());
  snapshotLocationOverridePath.set(stored.string(keys::kSnapshotLocationOverridePath));
  restoreWritingReview = stored.boolValue(keys::kIsShowingWritingReview);
  // The stored tool is not applied: every store starts on Repeats.
  lastWritingReviewTool.set(WritingReviewTool::repeats);
  {
    const auto mode = stored.string(keys::kWritingReviewMode);
    writingReviewMode.set(mode ? writingReviewModeFromRaw(*mode).value_or(WritingReviewMode::voicePreservation)
                               : WritingReviewMode::voicePreservation);
  }
}

}  // namespace wrenloft
