// The portable settings file: the encoder's exact bytes and the strict reading of every section.

#include "store/portable_settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/format/json_error.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

using M = ShortcutModifier;
using nlohmann::json;

// The tests turn a settings value into text and back. One sample value serves them all: first its
// encoding is compared byte for byte with a stored golden file, then its JSON is edited in one
// place per case and decoded again. An edited text must either give the expected value or throw a
// JsonDecodeError whose description names the trouble. The edits rely on what the sample holds,
// such as its "find" shortcut and its background file name, so changing the sample affects the
// golden file and the cases together.
WrenloftPortableSettingsFile sampleFile() {
  WrenloftPortableSettingsFile file;
  // The values are given by position here and in the braces below, so they follow the order in
  // which the fields are declared. Swapping two fields of the same type would still compile and
  // would quietly change the sample.
  file.appearance = {AppAppearanceMode::dark, false, 0.93, true, true};
  file.editor.editorFontSize = 21.5;
  // A slash in a name shows the "\/" escaping.
  file.editor.editorFontChoice = EditorFontChoice::custom(u"Fira/Serif-Bold");
  file.editor.editorLineWidth = 900;
  file.editor.editorBackgroundOpacity = 0.1;
  file.editor.editorBackgroundOffsetX = -12.25;
  file.editor.isCountdownEnabled = true;
  file.editor.countdownDurationMinutes = 45;
  file.editor.isAutomaticDashSubstitutionEnabled = true;
  file.writingTools = {WritingReviewTool::repeats, WritingReviewMode::strict, true, 0.5, 1.75, false};
  file.panes = {true, false, true, 410, 16, 450, 380, 400, 500};
  // "find" has a key and two modifiers, while "notes" has an empty key and no modifiers, so a
  // binding with nothing in it must survive the round trip too.
  file.keyboardShortcuts = {{"find", {u"g", {M::command, M::shift}}}, {"notes", {u"", {}}}};
  file.editorBackgroundImageFileName = "Wrenloft Background.png";
  return file;
}

std::string fixturePath() { return std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/store/portable_settings.json"; }

TEST(PortableSettingsFile, EncodesTheGoldenBytesAndReadsThemBack) {
  const std::string encoded = encodePortableSettingsFile(sampleFile());
  // With the variable set, the golden file is rewritten before it is read, so that run compares
  // the encoder with its own output. Only a run without it checks against the stored bytes.
  if (std::getenv("WRENLOFT_WRITE_GOLDEN_FILES")) platform::writeWholeFile(fixturePath(), encoded);
  const std::string golden = platform::readWholeFile(fixturePath());
  EXPECT_EQ(encoded, golden);
  EXPECT_EQ(decodePortableSettingsFile(golden), sampleFile());

  WrenloftPortableSettingsFile noBackground = sampleFile();
  noBackground.editorBackgroundImageFileName.reset();
  const std::string withoutName = encodePortableSettingsFile(noBackground);
  EXPECT_EQ(withoutName.find("editorBackgroundImageFileName"), std::string::npos) << "absent, never null";
  // Decoding a text without the name and encoding it again must give the same bytes, so the
  // missing name stays missing and does not come back as an empty one.
  EXPECT_EQ(encodePortableSettingsFile(decodePortableSettingsFile(withoutName)), withoutName);
}

// One edit of the sample file's JSON and what reading it must give.
struct DecodeCase {
  std::string name;
  // The edit works on the parsed JSON, so it can produce types and gaps that the encoder would not
  // write for the sample.
  std::function<void(json&)> edit;
  // Checked on the decoded file; none means the file must not decode.
  std::function<void(const WrenloftPortableSettingsFile&)> expect;
  // A text the error's description must hold (the key it names).
  std::string errorNames = {};
};

TEST(PortableSettingsFile, ReadsAllOrNothing) {
  // A null pointer gives an empty std::function, which tests as false in the loop below. That is
  // how a case says the text must be refused.
  const auto fails = nullptr;
  // Whole numbers are judged by value and not by spelling: 7.0 is read as 7, 1.5 is refused, and
  // so is 1e20, which lies beyond the range of a 64-bit integer. Missing keys are forgiven only
  // for the background name and the Splits testing flag among the keys tried here. An unknown
  // shortcut name is kept, but an unknown modifier fails the whole file.
  std::vector<DecodeCase> cases = {
      {"no background name", [](json& j) { j.erase("editorBackgroundImageFileName"); },
       [](const auto& f) { EXPECT_FALSE(f.editorBackgroundImageFileName); }},
      {"a null background name", [](json& j) { j["editorBackgroundImageFileName"] = nullptr; },
       [](const auto& f) { EXPECT_FALSE(f.editorBackgroundImageFileName); }},
      {"a background name that is no text", [](json& j) { j["editorBackgroundImageFileName"] = 3; }, fails,
       "editorBackgroundImageFileName"},
      {"no Splits testing flag", [](json& j) { j["writingTools"].erase("isSplitsToolTestingEnabled"); },
       [](const auto& f) { EXPECT_FALSE(f.writingTools.isSplitsToolTestingEnabled); }},
      {"a Splits testing flag that is no boolean",
       [](json& j) { j["writingTools"]["isSplitsToolTestingEnabled"] = "yes"; }, fails, "isSplitsToolTestingEnabled"},
      {"schema version 7", [](json& j) { j["schemaVersion"] = 7; },
       [](const auto& f) { EXPECT_EQ(f.schemaVersion, 7); }},
      {"schema version 7.0 is a whole number", [](json& j) { j["schemaVersion"] = 7.0; },
       [](const auto& f) { EXPECT_EQ(f.schemaVersion, 7); }},
      {"schema version 1.5", [](json& j) { j["schemaVersion"] = 1.5; }, fails, "schemaVersion"},
      {"schema version 1e20", [](json& j) { j["schemaVersion"] = 1e20; }, fails, "schemaVersion"},
      {"countdown minutes 30.5", [](json& j) { j["editor"]["countdownDurationMinutes"] = 30.5; }, fails,
       "countdownDurationMinutes"},
      {"appearance \"auto\"", [](json& j) { j["appearance"]["appearanceMode"] = "auto"; }, fails, "appearanceMode"},
      {"last tool \"lineEdit\" is kept as read", [](json& j) { j["writingTools"]["lastWritingReviewTool"] = "lineEdit"; },
       [](const auto& f) { EXPECT_EQ(f.writingTools.lastWritingReviewTool, WritingReviewTool::lineEdit); }},
      {"an unknown last tool", [](json& j) { j["writingTools"]["lastWritingReviewTool"] = "grammar"; }, fails,
       "lastWritingReviewTool"},
      {"a custom font without a name", [](json& j) { j["editor"]["editorFontChoice"] = "custom:"; }, fails,
       "Unsupported editor font setting"},
      {"a custom font name with a blank", [](json& j) { j["editor"]["editorFontChoice"] = "custom:Fira Sans"; }, fails,
       "Unsupported editor font setting"},
      {"a custom font name with a control character",
       [](json& j) { j["editor"]["editorFontChoice"] = "custom:Fira\x07"; }, fails, "Unsupported editor font setting"},
      {"an empty shortcut map", [](json& j) { j["keyboardShortcuts"] = json::object(); },
       [](const auto& f) { EXPECT_TRUE(f.keyboardShortcuts.empty()); }},
      {"a shortcut under a name that is no action is kept",
       [](json& j) { j["keyboardShortcuts"]["teleport"] = {{"key", "t"}, {"modifiers", json::array()}}; },
       [](const auto& f) { EXPECT_TRUE(f.keyboardShortcuts.contains("teleport")); }},
      {"a binding without modifiers", [](json& j) { j["keyboardShortcuts"]["find"].erase("modifiers"); }, fails,
       "keyboardShortcuts.find"},
      {"a modifier that is none of the four",
       [](json& j) { j["keyboardShortcuts"]["find"]["modifiers"] = {"command", "hyper"}; }, fails, "keyboardShortcuts"},
      {"a repeated modifier counts once",
       [](json& j) { j["keyboardShortcuts"]["find"]["modifiers"] = {"shift", "command", "shift"}; },
       [](const auto& f) { EXPECT_EQ(f.keyboardShortcuts.at("find").modifiers, (ShortcutModifierSet{M::command, M::shift})); }},
      {"undeclared keys at every level are ignored",
       [](json& j) {
         // One unknown key goes in at the top, one inside a section and one inside a single
         // binding. The result must still equal the untouched sample.
         j["future"] = 1;
         j["panes"]["future"] = {1, 2};
         j["keyboardShortcuts"]["find"]["future"] = true;
       },
       [](const auto& f) { EXPECT_EQ(f, sampleFile()); }},
      {"a section that is no object", [](json& j) { j["panes"] = json::array(); }, fails, "panes"},
      {"a null required value", [](json& j) { j["panes"]["notesFontSize"] = nullptr; }, fails, "notesFontSize"},
      {"a width given as text", [](json& j) { j["panes"]["notesPaneWidth"] = "400"; }, fails, "notesPaneWidth"},
  };
  // Every key here is required: leaving out any one of them must fail the whole file, with no
  // default filled in.
  const std::vector<std::string> editorKeys = {
      "editorFontSize", "editorFontChoice", "editorLineWidth", "editorUsesFullWidth", "editorHorizontalPadding",
      "editorVerticalPadding", "editorBackgroundOpacity", "editorBackgroundScale", "editorBackgroundOffsetX",
      "editorBackgroundOffsetY", "isCountdownEnabled", "countdownDurationMinutes", "isSpellCheckingEnabled",
      "isGrammarCheckingEnabled", "isAutomaticSpellingCorrectionEnabled", "isSmartInsertDeleteEnabled",
      "isAutomaticQuoteSubstitutionEnabled", "isAutomaticDashSubstitutionEnabled", "isAutomaticLinkDetectionEnabled",
      "isAutomaticDataDetectionEnabled", "isAutomaticTextReplacementEnabled"};
  // The count guards the list itself, since a key dropped from it would otherwise just go
  // untested.
  ASSERT_EQ(editorKeys.size(), 21u);
  for (const std::string& key : editorKeys) {
    // The lambda holds its own copy of the key, and the same key is the text the error must
    // contain.
    cases.push_back({"the editor without " + key, [key](json& j) { j["editor"].erase(key); }, fails, key});
  }

  for (const DecodeCase& c : cases) {
    // Each case parses a new document, so one edit cannot leak into the next.
    json document = json::parse(encodePortableSettingsFile(sampleFile()));
    c.edit(document);
    // dump writes a plain "/" where the encoder writes "\/", so the font name "Fira/Serif-Bold"
    // also shows that the decoder takes both spellings.
    const std::string text = document.dump();
    if (c.expect) {
      // Catching the error here reports it under the case's name and lets the remaining cases run.
      try {
        c.expect(decodePortableSettingsFile(text));
      } catch (const platform::JsonDecodeError& error) {
        ADD_FAILURE() << c.name << ": " << error.description();
      }
      continue;
    }
    try {
      decodePortableSettingsFile(text);
      // Reaching this line means that nothing was thrown, so the bad text was accepted.
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const platform::JsonDecodeError& error) {
      // For 30.5 countdown minutes the description must contain "countdownDurationMinutes". An
      // empty errorNames would be found in any description, so a failing case needs a text for
      // this check to mean anything.
      EXPECT_NE(error.description().find(c.errorNames), std::string::npos) << c.name << ": " << error.description();
    }
  }
}

}  // namespace
}  // namespace wrenloft
