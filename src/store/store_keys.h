/*
 * Names the stored preferences in one place, so that the code that loads a value and the code that
 * saves it cannot drift apart in spelling. The strings are dotted paths whose first part groups
 * them: settings for preferences, view for panes and layout, then writing and handoff. They are
 * the saved format itself: a constant may be renamed freely, but a changed string no longer finds
 * the value a user has already saved. Types, defaults and valid ranges are not recorded here.
 */
#pragma once

#include <string_view>

// The user-defaults keys the store reads and writes, verbatim.
namespace wrenloft::store_keys {

// The string usually follows the constant, without the k and with a small first letter:
// kEditorFontSize gives settings.editorFontSize. Grouped keys further down add a path, so copy the
// string rather than derive it.
inline constexpr std::string_view kAppearanceMode = "settings.appearanceMode";
inline constexpr std::string_view kUsesWindowTransparency = "settings.usesWindowTransparency";
// Dropping this key would lose the choice of a user whose defaults hold only the older name.
inline constexpr std::string_view kUsesWindowTint = "settings.usesWindowTint";  // older name, read only
inline constexpr std::string_view kWindowOpacity = "settings.windowOpacity";
inline constexpr std::string_view kEditorFontChoice = "settings.editorFontChoice";
inline constexpr std::string_view kEditorFontSize = "settings.editorFontSize";
inline constexpr std::string_view kEditorLineWidth = "settings.editorLineWidth";
inline constexpr std::string_view kEditorUsesFullWidth = "settings.editorUsesFullWidth";
inline constexpr std::string_view kEditorHorizontalPadding = "settings.editorHorizontalPadding";
inline constexpr std::string_view kEditorVerticalPadding = "settings.editorVerticalPadding";
inline constexpr std::string_view kEditorBackgroundImagePath = "settings.editorBackgroundImagePath";
// Opacity, scale and the two offsets are separate entries, so one can be present while another is
// missing.
inline constexpr std::string_view kEditorBackgroundOpacity = "settings.editorBackgroundOpacity";
inline constexpr std::string_view kEditorBackgroundScale = "settings.editorBackgroundScale";
inline constexpr std::string_view kEditorBackgroundOffsetX = "settings.editorBackgroundOffsetX";
inline constexpr std::string_view kEditorBackgroundOffsetY = "settings.editorBackgroundOffsetY";
inline constexpr std::string_view kCountdownEnabled = "settings.countdownEnabled";
// The unit is part of the key. A stored 5 means five minutes; storing seconds under the same
// string would misread values already saved, so another unit needs another key.
inline constexpr std::string_view kCountdownDurationMinutes = "settings.countdownDurationMinutes";
inline constexpr std::string_view kSpellChecking = "settings.spellChecking";
inline constexpr std::string_view kGrammarChecking = "settings.grammarChecking";
inline constexpr std::string_view kAutomaticSpellingCorrection = "settings.automaticSpellingCorrection";
inline constexpr std::string_view kSmartInsertDelete = "settings.smartInsertDelete";
inline constexpr std::string_view kAutomaticQuoteSubstitution = "settings.automaticQuoteSubstitution";
inline constexpr std::string_view kAutomaticDashSubstitution = "settings.automaticDashSubstitution";
inline constexpr std::string_view kAutomaticLinkDetection = "settings.automaticLinkDetection";
inline constexpr std::string_view kAutomaticDataDetection = "settings.automaticDataDetection";
inline constexpr std::string_view kAutomaticTextReplacement = "settings.automaticTextReplacement";
inline constexpr std::string_view kKeyboardShortcuts = "settings.keyboardShortcuts";
inline constexpr std::string_view kSnapshotIntervalMinutes = "settings.snapshotIntervalMinutes";
inline constexpr std::string_view kSnapshotLocationOverridePath = "settings.snapshotLocationOverridePath";
// Counted in seconds, unlike the snapshot interval above, which is in minutes.
inline constexpr std::string_view kProofreadRefreshDelaySeconds = "settings.writingReview.proofreadRefreshDelaySeconds";
inline constexpr std::string_view kLineEditRefreshDelaySeconds = "settings.writingReview.lineEditRefreshDelaySeconds";
inline constexpr std::string_view kAmbientFocus = "settings.ambientFocus";
inline constexpr std::string_view kShowWhitespace = "settings.showWhitespace";
inline constexpr std::string_view kDebugDisableFullStylePassWhileTyping = "settings.debugDisableFullStylePassWhileTyping";
// The store's flag of this name is read when a local or staged-draft autosave is scheduled, so one
// already queued keeps the delay it was given.
inline constexpr std::string_view kDebugHardenedAutosave = "settings.debugHardenedAutosave";
// While the store's flag of this name is on, a search refresh clears the matches instead of
// searching.
inline constexpr std::string_view kPlainEditorMode = "settings.plainEditorMode";
inline constexpr std::string_view kRepeatsShowNames = "settings.writingReview.repeats.showNames";
inline constexpr std::string_view kSplitsTestingEnabled = "settings.writingReview.splitsTestingEnabled";

inline constexpr std::string_view kIsShowingPreview = "view.isShowingPreview";
inline constexpr std::string_view kOutlineReferencePaneWidth = "view.outlineReferencePaneWidth";
inline constexpr std::string_view kIsShowingNotes = "view.isShowingNotes";
inline constexpr std::string_view kNotesPaneWidth = "view.notesPaneWidth";
inline constexpr std::string_view kNotesFontSize = "view.notesFontSize";
inline constexpr std::string_view kWritingReviewPaneWidth = "view.writingReviewPaneWidth";
inline constexpr std::string_view kRepeatedLanguagePaneWidth = "view.repeatedLanguagePaneWidth";
inline constexpr std::string_view kSentenceStructurePaneWidth = "view.sentenceStructurePaneWidth";
inline constexpr std::string_view kClunkerFixerPaneWidth = "view.clunkerFixerPaneWidth";
inline constexpr std::string_view kIsShowingWritingReview = "view.isShowingWritingReview";
inline constexpr std::string_view kWritingReviewTool = "view.writingReviewTool";

// Stands under writing, not under settings.writingReview or view, so it is easily confused with
// kWritingReviewTool just above.
inline constexpr std::string_view kWritingReviewMode = "writing.reviewMode";

// This machine's identity in draft syncing; created on first use.
inline constexpr std::string_view kHandoffDeviceID = "handoff.deviceID";

}  // namespace wrenloft::store_keys
