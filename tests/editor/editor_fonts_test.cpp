/*
 * Checks the writer's font choice in three directions: from stored text to a choice and back, from
 * a choice to an installed font, and from a font back to its choice. The expected families depend
 * on the fonts of the test machine, so other installed fonts would change the results.
 */
#include "editor/editor_fonts.h"

#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace wrenloft {
namespace {

TEST(EditorFontChoiceTest, ParsesAndPrintsTheStoredText) {
  struct Case {
    std::u16string text;
    bool parses;
  };
  // Names must match exactly, so a leading blank or a capital is refused. After "custom:" there
  // must be a name, without blanks or control characters.
  const std::vector<Case> cases = {
      {u"custom:Menlo-Regular", true}, {u"custom:", false},   {u"custom:Helvetica Neue", false},
      {u" charter", false},            {u"Charter", false},   {u"charter", true},
      {u"openDyslexic", true},         {u"custom:A\u0007", false},
  };
  for (const Case& c : cases) {
    const std::optional<EditorFontChoice> choice = EditorFontChoice::parse(c.text);
    EXPECT_EQ(choice.has_value(), c.parses) << std::string(c.text.begin(), c.text.end());
    if (choice) {
      // Text that parses must print unchanged, or a stored choice would alter when saved again.
      EXPECT_EQ(choice->text(), c.text);
    }
  }
  EXPECT_EQ(EditorFontChoice::allCases().size(), 5u);
  EXPECT_EQ(EditorFontChoice::allCases().front().text(), u"newYork");
}

TEST(EditorFontChoiceTest, ResolvesTheFirstInstalledCandidate) {
  // Qt needs its application object before fonts can be looked up.
  testing::editorTestApplication();
  struct Case {
    std::u16string choice;
    std::string family;  // empty: the system font
  };
  // The test machine has only DejaVu Sans, Serif and Sans Mono.
  const std::vector<Case> cases = {
      {u"newYork", ""},
      {u"charter", "DejaVu Serif"},
      {u"palatino", "DejaVu Serif"},
      {u"avenirNext", "DejaVu Sans"},
      {u"openDyslexic", ""},
      {u"custom:DejaVuSansMono", "DejaVu Sans Mono"},
      {u"custom:NoSuchFont-Regular", ""},
  };
  for (const Case& c : cases) {
    // The result of parse is used unchecked, so each choice in the table must be one that parses.
    const platform::FontDescriptor font = resolveFont(*EditorFontChoice::parse(c.choice), 18);
    EXPECT_EQ(font.family, c.family) << std::string(c.choice.begin(), c.choice.end());
    EXPECT_DOUBLE_EQ(font.pixelSize, 18);
  }
  // The weight reaches only the system font; a named face is used as it is.
  EXPECT_EQ(resolveWeightedFont(*EditorFontChoice::parse(u"charter"), 18, 700).weight, 400);
  // 700 is kept here because "newYork" falls back to the system font, while "charter" resolves to
  // a named face and stays at 400.
  EXPECT_EQ(resolveWeightedFont(*EditorFontChoice::parse(u"newYork"), 18, 700).weight, 700);
}

TEST(EditorFontChoiceTest, MatchesAFontBackToItsChoice) {
  testing::editorTestApplication();
  const EditorFontChoice charter = *EditorFontChoice::parse(u"charter");
  // "palatino" resolves to DejaVu Serif here too, yet the font must lead back to "charter".
  EXPECT_EQ(matchingFont(resolveFont(charter, 18)), charter);
  EXPECT_EQ(matchingFont(resolveFont(EditorFontChoice{}, 18)), EditorFontChoice{});
  // A family with no choice of its own becomes a custom one, its blanks removed because parse
  // refuses them.
  EXPECT_EQ(matchingFont(platform::FontDescriptor{"DejaVu Sans Mono", 18}).text(), u"custom:DejaVuSansMono");
}

}  // namespace
}  // namespace wrenloft
