/*
 * Sends the spelling, substitutions and speech commands to an editor and checks what reaches its
 * text, its selection and its panels, with a fake dictionary and a recording synthesizer in place
 * of real services. A test hands its fake to the coordinator as a plain pointer, posts a command
 * through the store and runs the queue until idle before it looks at the outcome. Panels are
 * fetched from the host after their command has run, then driven through their own widgets and
 * methods. Each fake is declared before the fixture that points to it, so it is destroyed later.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <map>
#include <set>

#include "editor/spell_checker.h"
#include "editor/spelling_panel.h"
#include "editor/substitutions_panel.h"
#include "editor/text_actions.h"
#include "editor_command_test_support.h"
#include "platform/speech/testing/recording_speech_synthesizer.h"
#include "platform/unicode/words.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;
using Kind = EditorTextCommand::Kind;

// A dictionary that knows every word but the ones it is told are misspelled.
class FakeDictionary final : public SpellingDictionary {
 public:
  bool isAvailable() const override { return available; }
  // Words are looked for in the cut-out part alone, so a range that begins inside a word offers
  // the rest of it as a word of its own: one starting at the second letter of "teh" sees "eh",
  // which is not in the set.
  std::vector<Range16> misspelledRanges(std::u16string_view text, Range16 range) const override {
    range = platform::clampRange(range, static_cast<int64_t>(text.size()));
    std::vector<Range16> out;
    for (Range16 word : platform::wordRanges(text.substr(static_cast<size_t>(range.location),
                                                         static_cast<size_t>(range.length)))) {
      // Offsets count from the start of the cut-out part and must be moved back to the whole text.
      // In "teh cat saw teh wrod" with a range from 5, the second "teh" is found at 7 and reported
      // at 12.
      word.location += range.location;
      // The lookup is exact, case included, so "Teh" counts as known.
      if (misspelled.contains(std::u16string(text.substr(static_cast<size_t>(word.location),
                                                          static_cast<size_t>(word.length))))) {
        out.push_back(word);
      }
    }
    return out;
  }
  std::vector<std::u16string> guesses(std::u16string_view word) const override {
    auto it = suggestions.find(std::u16string(word));
    return it == suggestions.end() ? std::vector<std::u16string>{} : it->second;
  }
  // Dropping the word from the misspelled set makes the next search accept it at every place in
  // the text, while the list keeps what the panel asked for. ignoreWord works the same way with
  // its own list.
  void learnWord(std::u16string_view word) override {
    learned.emplace_back(word);
    misspelled.erase(std::u16string(word));
  }
  void ignoreWord(std::u16string_view word) override {
    ignored.emplace_back(word);
    misspelled.erase(std::u16string(word));
  }

  // misspelledRanges() does not look at this flag, so a caller has to ask isAvailable() first or
  // it is still handed misspellings.
  bool available = true;
  std::set<std::u16string> misspelled{u"teh", u"wrod"};
  // "wrod" is left without guesses on purpose of the panel test, which needs a misspelling whose
  // list stays empty.
  std::map<std::u16string, std::vector<std::u16string>> suggestions{{u"teh", {u"the", u"ten"}}};
  std::vector<std::u16string> learned;
  std::vector<std::u16string> ignored;
};

std::u16string selectedText(EditorFixture& e) {
  const Range16 s = e.view().selectedRange();
  return e.view().string().substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length));
}

TEST(CheckSpellingTest, SelectsTheNextMisspellingAfterTheSelectionAndGoesRoundPastTheEnd) {
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    std::optional<Range16> expected;
  };
  // The search begins at the end of the selection: {12, 3} ends at 15, so the "teh" it covers is
  // passed and "wrod" at 16 is next. A caret at 4 in "a wrod here" stands inside the word that
  // starts at 2, which therefore turns up after the search has gone round.
  const std::vector<Case> cases = {
      {"after the caret", u"teh cat saw teh wrod", {5, 0}, Range16{12, 3}},
      {"past a selected misspelling", u"teh cat saw teh wrod", {12, 3}, Range16{16, 4}},
      {"round from the start", u"teh cat saw teh wrod", {20, 0}, Range16{0, 3}},
      {"the word under the caret last", u"a wrod here", {4, 0}, Range16{2, 4}},
      {"none", u"all words known", {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDictionary dictionary;
    EditorFixture e(c.text);
    e.coordinator().spelling = &dictionary;
    e.view().setSelectedRange(c.selection);
    postEditorText(*e.store, EditorTextCommand::of(Kind::checkSpelling));
    e.harness.queue.runUntilIdle();
    // With no misspelling the selection must stay where it was, so the case's own selection is the
    // fallback here and for the store's copy below.
    EXPECT_EQ(e.view().selectedRange(), c.expected.value_or(c.selection));
    EXPECT_EQ(e.store->editorSelection.peek(), c.expected.value_or(c.selection));
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(CheckSpellingTest, ALongTextIsSearchedInPiecesThatNeverCutAWord) {
  FakeDictionary dictionary;
  // Blank-free runs longer than a piece (4,096 units), and a misspelling across the end of the
  // second piece had it been cut at its length.
  std::u16string text(5'000, u'a');
  text += u" ";
  text += std::u16string(4'093, u'b') + u" teh ";
  // The word covers 9,095 to 9,097. A second piece starting at 5,000 and cut at 4,096 units would
  // end at 9,096, leaving "t" in one piece and "eh" in the next, and neither is in the
  // dictionary's set.
  const auto at = static_cast<int64_t>(text.find(u"teh"));
  ASSERT_EQ(at, 5'000 + 4'096 - 1);
  text += std::u16string(9'000, u'c') + u" wrod";
  EXPECT_EQ(editor::firstMisspelling(dictionary, text, 0, static_cast<int64_t>(text.size())), (Range16{at, 3}));
  // Starting one unit into "teh" leaves "eh", so the search runs on over the long run of c to the
  // last word.
  EXPECT_EQ(editor::firstMisspelling(dictionary, text, at + 1, static_cast<int64_t>(text.size())),
            (Range16{static_cast<int64_t>(text.size()) - 4, 4}));
  // A word that starts where the range ends is not the range's.
  EXPECT_EQ(editor::firstMisspelling(dictionary, text, at + 1, static_cast<int64_t>(text.size()) - 4), std::nullopt);
  // The misspelled set is unchanged, so an empty result now can come from the availability check
  // alone.
  dictionary.available = false;
  EXPECT_EQ(editor::firstMisspelling(dictionary, text, 0, static_cast<int64_t>(text.size())), std::nullopt);
}

TEST(SpellingPanelTest, ChangesTheMisspellingAsOneUndoableEditAndMovesOn) {
  FakeDictionary dictionary;
  EditorFixture e(u"I saw teh wrod.");
  e.coordinator().spelling = &dictionary;
  e.view().setSelectedRange({0, 0});
  postEditorText(*e.store, EditorTextCommand::of(Kind::showSpellingPanel));
  e.harness.queue.runUntilIdle();

  SpellingPanel* panel = e.host->textActionPanels()->spellingPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->windowTitle(), "Spelling");
  EXPECT_EQ(panel->misspelledWord(), u"teh");
  ASSERT_EQ(panel->guessList()->count(), 2);
  EXPECT_EQ(panel->guessList()->item(0)->text(), "the");

  // Choosing a guess fills the correction field, and the Change button then puts that text in
  // place of the word.
  panel->guessList()->setCurrentRow(0);
  EXPECT_EQ(panel->correctionField()->text(), "the");
  panel->changeButton()->click();
  EXPECT_EQ(e.view().string(), u"I saw the wrod.");
  // On to the next misspelling, which has no guesses.
  EXPECT_EQ(panel->misspelledWord(), u"wrod");
  EXPECT_EQ(selectedText(e), u"wrod");
  EXPECT_EQ(panel->guessList()->count(), 0);

  // "teh" is already replaced, so once "wrod" is learned the panel's own search finds nothing and
  // it has to clear its word and disable Change.
  panel->learn();
  EXPECT_EQ(dictionary.learned, std::vector<std::u16string>{u"wrod"});
  EXPECT_TRUE(panel->misspelledWord().empty());
  EXPECT_EQ(panel->statusLabel()->text(), "No misspelled words.");
  EXPECT_FALSE(panel->changeButton()->isEnabled());

  // One undo brings "teh" back, so the replacement was a single step, and learning a word added
  // none.
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"I saw teh wrod.");
}

TEST(SpellingPanelTest, AChangeAfterTheWriterMovedOnLeavesTheTextAndIgnoreAcceptsTheWord) {
  FakeDictionary dictionary;
  EditorFixture e(u"teh and teh");
  e.coordinator().spelling = &dictionary;
  postEditorText(*e.store, EditorTextCommand::of(Kind::showSpellingPanel));
  e.harness.queue.runUntilIdle();
  SpellingPanel* panel = e.host->textActionPanels()->spellingPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->misspelledWord(), u"teh");

  // The writer selected other text since: the panel's word is no longer at the selection.
  e.view().setSelectedRange({4, 3});
  // The selection now covers "and". A change that trusted the selection without comparing it to
  // the panel's word would give "teh the teh".
  panel->correctionField()->setText("the");
  panel->change();
  EXPECT_EQ(e.view().string(), u"teh and teh");

  // Searching on from the end of "and" at 7 finds the "teh" at 8. Ignoring it accepts the earlier
  // one too, so no misspelled word is left.
  panel->findNext();
  ASSERT_EQ(panel->misspelledWord(), u"teh");
  panel->ignore();
  EXPECT_EQ(dictionary.ignored, std::vector<std::u16string>{u"teh"});
  EXPECT_EQ(e.view().string(), u"teh and teh");
  EXPECT_TRUE(panel->misspelledWord().empty());

  // No word of the text is misspelled by now either, so the message tells a dictionary that is not
  // there from a search that found nothing.
  dictionary.available = false;
  panel->findNext();
  EXPECT_EQ(panel->statusLabel()->text(), "No spelling dictionary is installed.");
}

TEST(SubstitutionsPanelTest, TheBoxesShowAndFlipTheViewsSwitches) {
  EditorFixture e(u"text");
  postEditorText(*e.store, EditorTextCommand::of(Kind::showSubstitutions));
  e.harness.queue.runUntilIdle();
  SubstitutionsPanel* panel = e.host->textActionPanels()->substitutionsPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  for (const SubstitutionsPanel::Switch& s : SubstitutionsPanel::kSwitches) {
    SCOPED_TRACE(s.title);
    // This is a local copy and the pointer taken from it leads into that copy, so the switches
    // have to be read from the view again after the click.
    TextCheckingSwitches switches = e.view().textCheckingSwitches();
    const bool before = *editor::textCheckingSwitch(switches, s.toggle);
    QCheckBox* box = panel->checkBox(s.toggle);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), before);
    box->click();
    switches = e.view().textCheckingSwitches();
    EXPECT_EQ(*editor::textCheckingSwitch(switches, s.toggle), !before);
  }
  // A menu toggle while the panel is open: the panel follows when it looks again.
  postEditorText(*e.store, EditorTextCommand::of(Kind::toggleAutomaticDashSubstitution));
  e.harness.queue.runUntilIdle();
  panel->refresh();
  EXPECT_EQ(panel->checkBox(Kind::toggleAutomaticDashSubstitution)->isChecked(),
            e.view().textCheckingSwitches().automaticDashSubstitution);
}

TEST(SpeechCommandsTest, SpeakTheSelectionOrTheWholeTextAndStop) {
  platform::RecordingSpeechSynthesizer speech;
  EditorFixture e(u"One line.\nAnother line.");
  e.coordinator().speech = &speech;
  e.view().setSelectedRange({4, 4});
  postEditorText(*e.store, EditorTextCommand::of(Kind::startSpeaking));
  e.harness.queue.runUntilIdle();
  // A bare caret selects nothing, which makes the command speak the whole text, not the part after
  // the caret. The queue was run before this move, so the first command finished with "line"
  // selected.
  e.view().setSelectedRange({3, 0});
  postEditorText(*e.store, EditorTextCommand::of(Kind::startSpeaking));
  e.harness.queue.runUntilIdle();
  postEditorText(*e.store, EditorTextCommand::of(Kind::stopSpeaking));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(speech.spokenTexts(), (std::vector<std::u16string>{u"line", u"One line.\nAnother line."}));
  // Speech was started twice but stopped once: beginning the second text is not counted as a stop.
  EXPECT_EQ(speech.stopCount(), 1);

  // Without speech the commands do nothing.
  e.coordinator().speech = nullptr;
  postEditorText(*e.store, EditorTextCommand::of(Kind::startSpeaking));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(speech.spokenTexts().size(), 2u);
}

}  // namespace
}  // namespace wrenloft::testing
