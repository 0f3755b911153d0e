#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/appearance_mode.h"
#include "model/editor_font_choice.h"
#include "model/keyboard_shortcut_defaults.h"
#include "model/writing_review_types.h"

namespace wrenloft {

// One writer's settings as carried to another installation: "Wrenloft Settings.json" inside a
// "Wrenloft Config" folder. Values are kept as the file holds them; ranges are applied only when
// the file is applied to a store.
struct WrenloftPortableSettingsFile {
  struct AppearanceSettings {
    AppAppearanceMode appearanceMode = AppAppearanceMode::system;
    bool usesWindowTransparency = true;
    double windowOpacity = 0.88;
    bool isAmbientFocusEnabled = false;
    bool isShowingWhitespace = false;

    bool operator==(const AppearanceSettings&) const = default;
  };

  struct EditorSettings {
    double editorFontSize = 18;
    EditorFontChoice editorFontChoice;
    double editorLineWidth = 760;
    bool editorUsesFullWidth = false;
    double editorHorizontalPadding = 48;
    double editorVerticalPadding = 0;
    double editorBackgroundOpacity = 0.35;
    double editorBackgroundScale = 1;
    double editorBackgroundOffsetX = 0;
    double editorBackgroundOffsetY = 0;
    bool isCountdownEnabled = false;
    std::int64_t countdownDurationMinutes = 25;
    bool isSpellCheckingEnabled = true;
    bool isGrammarCheckingEnabled = false;
    bool isAutomaticSpellingCorrectionEnabled = false;
    bool isSmartInsertDeleteEnabled = true;
    bool isAutomaticQuoteSubstitutionEnabled = false;
    bool isAutomaticDashSubstitutionEnabled = false;
    bool isAutomaticLinkDetectionEnabled = false;
    bool isAutomaticDataDetectionEnabled = false;
    bool isAutomaticTextReplacementEnabled = false;

    bool operator==(const EditorSettings&) const = default;
  };

  struct WritingToolsSettings {
    WritingReviewTool lastWritingReviewTool = WritingReviewTool::repeats;
    WritingReviewMode writingReviewMode = WritingReviewMode::voicePreservation;
    bool showsNamesInRepeatedLanguage = false;
    double proofreadRefreshDelaySeconds = 0.1;
    double lineEditRefreshDelaySeconds = 2.25;
    bool isSplitsToolTestingEnabled = false;  // optional in the file: absent reads as false

    bool operator==(const WritingToolsSettings&) const = default;
  };

  struct PaneSettings {
    bool isShowingPreview = false;
    bool isShowingNotes = false;
    bool isShowingWritingReview = false;
    double notesPaneWidth = 400;
    double notesFontSize = 15;
    double writingReviewPaneWidth = 400;
    double repeatedLanguagePaneWidth = 360;
    double sentenceStructurePaneWidth = 380;
    double clunkerFixerPaneWidth = 400;

    bool operator==(const PaneSettings&) const = default;
  };

  std::int64_t schemaVersion = 1;
  AppearanceSettings appearance;
  EditorSettings editor;
  WritingToolsSettings writingTools;
  PaneSettings panes;
  // Action raw value to binding; names that are no action are kept and ignored when applied.
  SavedKeyboardShortcuts keyboardShortcuts;
  // The background copy beside the settings file, by file name; none without a background.
  std::optional<std::string> editorBackgroundImageFileName;

  bool operator==(const WrenloftPortableSettingsFile&) const = default;
};

// Pretty-printed with sorted keys and "\/"; the background name is left out when absent. Throws
// platform::JsonEncodingError for a number that is not finite.
std::string encodePortableSettingsFile(const WrenloftPortableSettingsFile& file);

// Reads the whole file or nothing: a required key that is missing, null or of another type, a
// fractional or out-of-range integer, an unknown enumeration text, a font choice that is not
// accepted or a malformed binding throws platform::JsonDecodeError naming the key. Undeclared
// keys are ignored; "schemaVersion" is not compared with anything.
WrenloftPortableSettingsFile decodePortableSettingsFile(std::string_view bytes);

}  // namespace wrenloft
