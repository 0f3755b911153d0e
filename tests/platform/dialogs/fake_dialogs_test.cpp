/*
 * Tests the dialog helpers that need no window, together with the scripted fake that answers in
 * place of a user. A test queues an answer, makes the call that would show a dialog, and then
 * inspects the recorded requests. Each answer serves one call, and a call without an answer counts
 * as cancelled.
 */
#include "platform/dialogs/testing/fake_dialogs.h"

#include <gtest/gtest.h>

namespace wrenloft::platform {
namespace {

TEST(Dialogs, ShowAlertIsOneWarningWithOk) {
  FakeDialogs dialogs;
  dialogs.showAlert("Could Not Export HTML", "Disk full.");
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts()[0], (AlertRequest{AlertStyle::warning, "Could Not Export HTML", "Disk full.",
                                               {DialogButton{"OK", DialogButtonRole::accept}}}));
}

TEST(Dialogs, ReplaceQuestionNamesTheFileAndItsFolder) {
  // The question quotes only the last part of the path, and the explanation names only the folder
  // directly above it.
  const AlertRequest alert = replaceFileAlert("/home/w/Drafts/Chapter 1.md");
  EXPECT_EQ(alert.message, "\u201CChapter 1.md\u201D already exists. Do you want to replace it?");
  EXPECT_EQ(alert.informativeText,
            "A file or folder with the same name already exists in the folder Drafts. Replacing it will "
            "overwrite its current contents.");
  ASSERT_EQ(alert.buttons.size(), 2u);
  EXPECT_EQ(alert.buttons[0].role, DialogButtonRole::cancel);
  EXPECT_EQ(alert.buttons[1], (DialogButton{"Replace", DialogButtonRole::destructive}));
}

TEST(Dialogs, OpenPanelFiltersOfferEveryTypeFirstThenEachOnce) {
  using Filters = std::vector<FileTypeFilter>;
  struct Case {
    const char* name;
    Filters types;
    Filters expected;
  };
  // The first entry joins all extensions in order of first appearance. Each later type keeps only
  // those not yet taken: "markdown" belongs to Markdown, so Long Markdown is left with "mdown",
  // and Package, left with nothing, disappears. The joined entry is added only when more than one
  // type remains.
  const std::vector<Case> cases = {
      {"every extension first, then each type",
       {{"Markdown", {"md", "markdown"}}, {"Plain Text", {"txt"}}},
       {{"All", {"md", "markdown", "txt"}}, {"Markdown", {"md", "markdown"}}, {"Plain Text", {"txt"}}}},
      {"a type repeated, or one whose extension an earlier type offers, is left out",
       {{"Project", {"wl"}}, {"Package", {"wl"}}, {"Markdown", {"md"}}, {"Markdown", {"md"}}},
       {{"All", {"wl", "md"}}, {"Project", {"wl"}}, {"Markdown", {"md"}}}},
      {"a shared extension stays with the type that offers it first",
       {{"Markdown", {"md", "markdown"}}, {"Long Markdown", {"markdown", "mdown"}}},
       {{"All", {"md", "markdown", "mdown"}}, {"Markdown", {"md", "markdown"}}, {"Long Markdown", {"mdown"}}}},
      {"one type needs no entry for all", {{"JSON", {"json"}}, {"JSON", {"json"}}}, {{"JSON", {"json"}}}},
      {"no types, no filters", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(openPanelFilters("All", c.types), c.expected) << c.name;
}

TEST(Dialogs, ConfirmationsFollowTheScriptAndDefaultToCancel) {
  FakeDialogs dialogs;
  dialogs.chooseButton("Replace");
  EXPECT_TRUE(dialogs.confirmReplacingFile("/tmp/a.md"));
  EXPECT_FALSE(dialogs.confirmReplacingFile("/tmp/a.md")) << "unscripted questions are cancelled";

  dialogs.chooseButton("Delete");
  EXPECT_TRUE(dialogs.confirm("Delete it?", "", DialogButton{"Delete", DialogButtonRole::destructive}));
  dialogs.chooseButton("Keep");
  // The last argument retitles the cancel button, so choosing "Keep" matches a real button and
  // still means no.
  EXPECT_FALSE(dialogs.confirm("Delete it?", "", DialogButton{"Delete", DialogButtonRole::destructive}, "Keep"));

  dialogs.chooseButton("Nonexistent");
  // No button has this title, so the question is cancelled. The answer is used up all the same and
  // its title is kept for inspection, which is why nothing is pending below.
  EXPECT_FALSE(dialogs.confirmReplacingFile("/tmp/a.md"));
  EXPECT_EQ(dialogs.unmatchedButtons(), std::vector<std::string>{"Nonexistent"});
  EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

TEST(Dialogs, PanelsAnswerFromTheScript) {
  FakeDialogs dialogs;
  dialogs.answerSavePanel("/tmp/out.md");
  EXPECT_EQ(dialogs.runSavePanel({"Export", "Draft.md", "", {}, true}), "/tmp/out.md");
  EXPECT_EQ(dialogs.runSavePanel({}), std::nullopt) << "an unscripted panel is cancelled";
  // The cancelled panel is recorded as well as the answered one.
  ASSERT_EQ(dialogs.savePanels().size(), 2u);
  EXPECT_EQ(dialogs.savePanels()[0].proposedName, "Draft.md");

  OpenPanelRequest open;
  open.allowsMultipleSelection = true;
  // The fake applies this test to its scripted paths, as a real panel would to its items, so
  // "/b.txt" is dropped from the answer.
  open.isEnabled = [](const std::string& path) { return path.ends_with(".md"); };
  dialogs.answerOpenPanel({"/a.md", "/b.txt", "/c.md"});
  EXPECT_EQ(dialogs.runOpenPanel(open), (std::vector<std::string>{"/a.md", "/c.md"}))
      << "disabled items cannot be chosen";
}

}  // namespace
}  // namespace wrenloft::platform
