/*
 * Turns the portable settings into JSON text and back. Encoding builds one JSON object per
 * settings section, adds the shortcut bindings and, when there is one, the background file name,
 * and hands the finished tree to the JSON writer. Decoding parses the text and fills one section
 * after another through readers that throw at the first bad value, so a result comes back only if
 * the whole file was accepted. The two directions share nothing but their key strings, which must
 * be spelled alike on both sides. No state is kept between calls.
 */
#include "store/portable_settings_file.h"

#include <nlohmann/json.hpp>

#include "model/wrenloft_json.h"
#include "platform/format/json_reader.h"
#include "platform/format/json_writer.h"

namespace wrenloft {
namespace {

using platform::JsonObjectReader;
using platform::JsonValueReader;

nlohmann::json toJson(const WrenloftPortableSettingsFile::AppearanceSettings& s) {
  // nlohmann makes this list an object because each element is a pair starting with a string; a
  // single element of another shape would turn the whole list into a JSON array.
  return {
      {"appearanceMode", std::string(toRaw(s.appearanceMode))},
      {"usesWindowTransparency", s.usesWindowTransparency},
      {"windowOpacity", s.windowOpacity},
      {"isAmbientFocusEnabled", s.isAmbientFocusEnabled},
      {"isShowingWhitespace", s.isShowingWhitespace},
  };
}

// A key misspelled here still encodes without complaint and fails only on import, when readEditor
// asks for the right name and throws. The font choice is written as the text that
// EditorFontChoice::parse has to accept again.
nlohmann::json toJson(const WrenloftPortableSettingsFile::EditorSettings& s) {
  return {
      {"editorFontSize", s.editorFontSize},
      {"editorFontChoice", jsonText(s.editorFontChoice.text())},
      {"editorLineWidth", s.editorLineWidth},
      {"editorUsesFullWidth", s.editorUsesFullWidth},
      {"editorHorizontalPadding", s.editorHorizontalPadding},
      {"editorVerticalPadding", s.editorVerticalPadding},
      {"editorBackgroundOpacity", s.editorBackgroundOpacity},
      {"editorBackgroundScale", s.editorBackgroundScale},
      {"editorBackgroundOffsetX", s.editorBackgroundOffsetX},
      {"editorBackgroundOffsetY", s.editorBackgroundOffsetY},
      {"isCountdownEnabled", s.isCountdownEnabled},
      {"countdownDurationMinutes", s.countdownDurationMinutes},
      {"isSpellCheckingEnabled", s.isSpellCheckingEnabled},
      {"isGrammarCheckingEnabled", s.isGrammarCheckingEnabled},
      {"isAutomaticSpellingCorrectionEnabled", s.isAutomaticSpellingCorrectionEnabled},
      {"isSmartInsertDeleteEnabled", s.isSmartInsertDeleteEnabled},
      {"isAutomaticQuoteSubstitutionEnabled", s.isAutomaticQuoteSubstitutionEnabled},
      {"isAutomaticDashSubstitutionEnabled", s.isAutomaticDashSubstitutionEnabled},
      {"isAutomaticLinkDetectionEnabled", s.isAutomaticLinkDetectionEnabled},
      {"isAutomaticDataDetectionEnabled", s.isAutomaticDataDetectionEnabled},
      {"isAutomaticTextReplacementEnabled", s.isAutomaticTextReplacementEnabled},
  };
}

// isSplitsToolTestingEnabled is written even when false, although readWritingTools can do without
// it.
nlohmann::json toJson(const WrenloftPortableSettingsFile::WritingToolsSettings& s) {
  return {
      {"lastWritingReviewTool", std::string(toRaw(s.lastWritingReviewTool))},
      {"writingReviewMode", std::string(toRaw(s.writingReviewMode))},
      {"showsNamesInRepeatedLanguage", s.showsNamesInRepeatedLanguage},
      {"proofreadRefreshDelaySeconds", s.proofreadRefreshDelaySeconds},
      {"lineEditRefreshDelaySeconds", s.lineEditRefreshDelaySeconds},
      {"isSplitsToolTestingEnabled", s.isSplitsToolTestingEnabled},
  };
}

nlohmann::json toJson(const WrenloftPortableSettingsFile::PaneSettings& s) {
  return {
      {"isShowingPreview", s.isShowingPreview},
      {"isShowingNotes", s.isShowingNotes},
      {"isShowingWritingReview", s.isShowingWritingReview},
      {"notesPaneWidth", s.notesPaneWidth},
      {"notesFontSize", s.notesFontSize},
      {"writingReviewPaneWidth", s.writingReviewPaneWidth},
      {"repeatedLanguagePaneWidth", s.repeatedLanguagePaneWidth},
      {"sentenceStructurePaneWidth", s.sentenceStructurePaneWidth},
      {"clunkerFixerPaneWidth", s.clunkerFixerPaneWidth},
  };
}

// Reading follows each section's declared order, so the first failure reported is the first
// key of the file's own layout that is wrong.

WrenloftPortableSettingsFile::AppearanceSettings readAppearance(const JsonObjectReader& o) {
  // Starts from the struct's defaults, but each field is then assigned or its read throws, so a
  // file without windowOpacity fails instead of yielding 0.88. A field added to the struct without
  // a line here would silently keep its default, whatever the file says.
  WrenloftPortableSettingsFile::AppearanceSettings s;
  s.appearanceMode = o.requiredEnum("appearanceMode", appAppearanceModeFromRaw);
  s.usesWindowTransparency = o.requiredBool("usesWindowTransparency");
  s.windowOpacity = o.requiredNumber("windowOpacity");
  s.isAmbientFocusEnabled = o.requiredBool("isAmbientFocusEnabled");
  s.isShowingWhitespace = o.requiredBool("isShowingWhitespace");
  return s;
}

WrenloftPortableSettingsFile::EditorSettings readEditor(const JsonObjectReader& o) {
  WrenloftPortableSettingsFile::EditorSettings s;
  s.editorFontSize = o.requiredNumber("editorFontSize");
  {
    // A rejected choice comes back empty and carries no location, so the error is built here with
    // the key's path.
    auto choice = EditorFontChoice::parse(requiredText(o, "editorFontChoice"));
    if (!choice) {
      throw platform::JsonDecodeError(o.childPath("editorFontChoice"),
                                      std::string(EditorFontChoice::kUnsupportedSettingDescription));
    }
    s.editorFontChoice = std::move(*choice);
  }
  s.editorLineWidth = o.requiredNumber("editorLineWidth");
  s.editorUsesFullWidth = o.requiredBool("editorUsesFullWidth");
  s.editorHorizontalPadding = o.requiredNumber("editorHorizontalPadding");
  s.editorVerticalPadding = o.requiredNumber("editorVerticalPadding");
  s.editorBackgroundOpacity = o.requiredNumber("editorBackgroundOpacity");
  s.editorBackgroundScale = o.requiredNumber("editorBackgroundScale");
  s.editorBackgroundOffsetX = o.requiredNumber("editorBackgroundOffsetX");
  s.editorBackgroundOffsetY = o.requiredNumber("editorBackgroundOffsetY");
  s.isCountdownEnabled = o.requiredBool("isCountdownEnabled");
  // Read as an integer, unlike the sizes above: 25.5 throws here, while an editorFontSize of 18.5
  // is accepted.
  s.countdownDurationMinutes = o.requiredInteger("countdownDurationMinutes");
  s.isSpellCheckingEnabled = o.requiredBool("isSpellCheckingEnabled");
  s.isGrammarCheckingEnabled = o.requiredBool("isGrammarCheckingEnabled");
  s.isAutomaticSpellingCorrectionEnabled = o.requiredBool("isAutomaticSpellingCorrectionEnabled");
  s.isSmartInsertDeleteEnabled = o.requiredBool("isSmartInsertDeleteEnabled");
  s.isAutomaticQuoteSubstitutionEnabled = o.requiredBool("isAutomaticQuoteSubstitutionEnabled");
  s.isAutomaticDashSubstitutionEnabled = o.requiredBool("isAutomaticDashSubstitutionEnabled");
  s.isAutomaticLinkDetectionEnabled = o.requiredBool("isAutomaticLinkDetectionEnabled");
  s.isAutomaticDataDetectionEnabled = o.requiredBool("isAutomaticDataDetectionEnabled");
  s.isAutomaticTextReplacementEnabled = o.requiredBool("isAutomaticTextReplacementEnabled");
  return s;
}

WrenloftPortableSettingsFile::WritingToolsSettings readWritingTools(const JsonObjectReader& o) {
  WrenloftPortableSettingsFile::WritingToolsSettings s;
  s.lastWritingReviewTool = o.requiredEnum("lastWritingReviewTool", writingReviewToolFromRaw);
  s.writingReviewMode = o.requiredEnum("writingReviewMode", writingReviewModeFromRaw);
  s.showsNamesInRepeatedLanguage = o.requiredBool("showsNamesInRepeatedLanguage");
  s.proofreadRefreshDelaySeconds = o.requiredNumber("proofreadRefreshDelaySeconds");
  s.lineEditRefreshDelaySeconds = o.requiredNumber("lineEditRefreshDelaySeconds");
  // The one key in the four sections that may be missing, so files written without it still
  // decode.
  s.isSplitsToolTestingEnabled = o.optionalBool("isSplitsToolTestingEnabled").value_or(false);
  return s;
}

// Each key here is required, so a pane setting added with a required read makes every file that
// lacks it undecodable.
WrenloftPortableSettingsFile::PaneSettings readPanes(const JsonObjectReader& o) {
  WrenloftPortableSettingsFile::PaneSettings s;
  s.isShowingPreview = o.requiredBool("isShowingPreview");
  s.isShowingNotes = o.requiredBool("isShowingNotes");
  s.isShowingWritingReview = o.requiredBool("isShowingWritingReview");
  s.notesPaneWidth = o.requiredNumber("notesPaneWidth");
  s.notesFontSize = o.requiredNumber("notesFontSize");
  s.writingReviewPaneWidth = o.requiredNumber("writingReviewPaneWidth");
  s.repeatedLanguagePaneWidth = o.requiredNumber("repeatedLanguagePaneWidth");
  s.sentenceStructurePaneWidth = o.requiredNumber("sentenceStructurePaneWidth");
  s.clunkerFixerPaneWidth = o.requiredNumber("clunkerFixerPaneWidth");
  return s;
}

// An unmodified key still needs its "modifiers" array, if only an empty one. A bad binding is not
// skipped: its exception ends the whole decode.
AppKeyBinding readBinding(const JsonValueReader& value) {
  const JsonObjectReader o = value.object();
  AppKeyBinding binding;
  binding.key = requiredText(o, "key");
  for (ShortcutModifier modifier : o.requiredArray("modifiers", [](const JsonValueReader& name) {
         return name.enumeration(shortcutModifierFromRaw);
       })) {
    binding.modifiers.insert(modifier);
  }
  return binding;
}

SavedKeyboardShortcuts readShortcuts(const JsonObjectReader& top) {
  const JsonValueReader map = top.required("keyboardShortcuts");
  // The section is needed in two forms: the raw JSON to walk names that are not known beforehand,
  // and the object reader to build their paths. Calling object() first also rejects a value that
  // is not an object; items() alone would walk an array and pass off "0", "1" and so on as
  // shortcut names.
  const JsonObjectReader object = map.object();
  SavedKeyboardShortcuts shortcuts;
  // nlohmann::json keeps object keys sorted, so of several bad bindings the one whose name sorts
  // first is reported, not the one standing first in the file.
  for (const auto& [name, value] : map.json().items()) {
    shortcuts[name] = readBinding(JsonValueReader(value, object.childPath(name)));
  }
  return shortcuts;
}

}  // namespace

std::string encodePortableSettingsFile(const WrenloftPortableSettingsFile& file) {
  // Made an object explicitly because a default-constructed json is null: with no shortcuts the
  // loop adds nothing, and "keyboardShortcuts" would be written as null, which decoding refuses.
  nlohmann::json shortcuts = nlohmann::json::object();
  for (const auto& [name, binding] : file.keyboardShortcuts) shortcuts[name] = toJson(binding);
  nlohmann::json object = {
      {"schemaVersion", file.schemaVersion},
      {"appearance", toJson(file.appearance)},
      {"editor", toJson(file.editor)},
      {"writingTools", toJson(file.writingTools)},
      {"panes", toJson(file.panes)},
      {"keyboardShortcuts", std::move(shortcuts)},
  };
  if (file.editorBackgroundImageFileName) {
    object["editorBackgroundImageFileName"] = *file.editorBackgroundImageFileName;
  }
  // The tree can hold a NaN or infinite number without complaint, so such a value fails only here.
  // Sorting makes the order of the lists above irrelevant to the output: "appearance" comes first
  // and "schemaVersion" after "panes".
  return platform::JsonWriter({.pretty = true, .sortKeys = true, .escapeSlashes = true}).write(object);
}

WrenloftPortableSettingsFile decodePortableSettingsFile(std::string_view bytes) {
  const nlohmann::json json = platform::parseJson(bytes);
  const JsonObjectReader top(json);
  // Filled in a fixed order, which decides the error reported: with both windowOpacity and
  // notesPaneWidth missing, the exception names windowOpacity, because the appearance section is
  // read before the panes.
  WrenloftPortableSettingsFile file;
  file.schemaVersion = top.requiredInteger("schemaVersion");
  file.appearance = readAppearance(top.requiredObject("appearance"));
  file.editor = readEditor(top.requiredObject("editor"));
  file.writingTools = readWritingTools(top.requiredObject("writingTools"));
  file.panes = readPanes(top.requiredObject("panes"));
  file.keyboardShortcuts = readShortcuts(top);
  file.editorBackgroundImageFileName = top.optionalString("editorBackgroundImageFileName");
  return file;
}

}  // namespace wrenloft
