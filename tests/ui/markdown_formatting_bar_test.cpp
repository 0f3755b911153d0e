// The formatting bar: every control and menu item hands the store its one command, in both
// forms; the compact form swaps titles for symbols and "Marker" for "%%" and keeps every help
// text; no control ever shows an active state.

#include "ui/markdown_formatting_bar.h"

#include <QMenu>

#include <gtest/gtest.h>

#include "ui/bottom_bar_test_support.h"
#include "ui/button_styles.h"

namespace wrenloft::testing {
namespace {

using Kind = MarkdownCommand::Kind;

// One half is filled for a command that was sent. Equality compares both halves, so the right
// action arriving through the wrong channel still fails.
struct Sent {
  std::optional<MarkdownCommand> markdown;
  std::optional<EditorTextCommand> text;
  bool operator==(const Sent&) const = default;
};

struct FormattingFixture : BarFixture {
  // The bar must be shown here, because a child widget reports isVisible() as false until its
  // parent is on screen.
  FormattingFixture() {
    bar = std::make_unique<MarkdownFormattingBar>(*store);
    bar->show();
  }
  // Runs `act` and returns the one command it sent (none when it sent none or more than one).
  std::optional<Sent> sentBy(const std::function<void()>& act) {
    // Commands are counted by how far the two pending IDs advance, so sending the same command
    // twice in a row is noticed although the pending value looks unchanged.
    const std::int64_t markdownBefore = store->pendingMarkdownCommandID.peek();
    const std::int64_t textBefore = store->pendingEditorTextCommandID.peek();
    act();
    const std::int64_t markdownSent = store->pendingMarkdownCommandID.peek() - markdownBefore;
    const std::int64_t textSent = store->pendingEditorTextCommandID.peek() - textBefore;
    // Adding both differences also rejects a mix: one markdown and one text command give 1 + 1 = 2
    // and therefore no result, just as 0 does.
    if (markdownSent + textSent != 1) return std::nullopt;
    if (markdownSent == 1) return Sent{store->pendingMarkdownCommand.peek(), std::nullopt};
    return Sent{std::nullopt, store->pendingEditorTextCommand.peek()};
  }
  // As a member of the derived struct the bar is destroyed before the base fixture, and so before
  // the store it was built on.
  std::unique_ptr<MarkdownFormattingBar> bar;
};

// Gives the expected value for the markdown channel, with the text half left empty.
Sent markdown(MarkdownCommand command) { return {command, std::nullopt}; }

TEST(MarkdownFormattingBarTest, EveryControlSendsItsCommandOnceInBothForms) {
  // The rows stand in the order in which visibleControls() returns the controls and are matched by
  // index, so a control that is added or moved needs the same change here.
  const std::pair<std::string, std::optional<Sent>> buttons[] = {
      {"Body", std::nullopt},  // menus send nothing until an item is chosen
      {"List", std::nullopt},
      {"Quote", markdown(MarkdownCommand::of(Kind::blockquote))},
      {"Bold", markdown(MarkdownCommand::of(Kind::bold))},
      {"Italic", markdown(MarkdownCommand::of(Kind::italic))},
      {"Strikethrough", markdown(MarkdownCommand::of(Kind::strikethrough))},
      {"Link", markdown(MarkdownCommand::of(Kind::link))},
      {"Code", markdown(MarkdownCommand::of(Kind::inlineCode))},
      {"Code Block", markdown(MarkdownCommand::of(Kind::codeBlock))},
      {"Table", markdown(MarkdownCommand::of(Kind::table))},
      {"Footnote", markdown(MarkdownCommand::of(Kind::footnote))},
      {"Horizontal Rule", markdown(MarkdownCommand::of(Kind::horizontalRule))},
      {"Insert Marker (%%)", Sent{std::nullopt, EditorTextCommand::of(EditorTextCommand::Kind::insertMarker)}},
  };
  // One bar serves both passes. The compact pass therefore also proves that the buttons still send
  // their commands after the form was switched in place.
  FormattingFixture f;
  for (bool compact : {false, true}) {
    f.bar->setCompact(compact);
    // The controls are fetched again after each switch, so the test does not rely on the buttons
    // of the previous form.
    const std::vector<MarkdownFormattingBar::Control> controls = f.bar->visibleControls();
    // This has to stop the test rather than just report, since the loop below uses the index of a
    // control to read the table.
    ASSERT_EQ(controls.size(), std::size(buttons));
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_EQ(controls[i].help, buttons[i].first);
      EXPECT_EQ(controls[i].button->toolTip().toStdString(), buttons[i].first) << "help stays in both forms";
      EXPECT_TRUE(controls[i].button->isVisible()) << buttons[i].first;
      // The two menu buttons are checked for help and visibility but not clicked. Their items are
      // triggered directly further down.
      if (!buttons[i].second) continue;
      EXPECT_EQ(f.sentBy([&] { controls[i].button->click(); }), buttons[i].second)
          << buttons[i].first << (compact ? " compact" : "");
      // Read straight after the click, the moment at which a toggling button would have turned
      // active.
      EXPECT_FALSE(controls[i].button->isActive());
    }
  }

  // Each menu is paired with its items in display order. The text identifies the row, the command
  // is what triggering it must send.
  const std::pair<QMenu*, std::vector<std::pair<QString, MarkdownCommand>>> menus[] = {
      {f.bar->paragraphMenu(),
       {{"Body", MarkdownCommand::of(Kind::body)},
        {"Heading 1", MarkdownCommand::heading(1)},
        {"Heading 2", MarkdownCommand::heading(2)},
        {"Heading 3", MarkdownCommand::heading(3)}}},
      {f.bar->listMenu(),
       {{"Bulleted List", MarkdownCommand::of(Kind::bulletedList)},
        {"Numbered List", MarkdownCommand::of(Kind::numberedList)},
        {"Task List", MarkdownCommand::of(Kind::taskList)}}},
  };
  for (const auto& [menu, items] : menus) {
    // A wrong count ends the test here, before the loop can index past the menu's actions.
    ASSERT_EQ(menu->actions().size(), qsizetype(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      QAction* action = menu->actions()[qsizetype(i)];
      EXPECT_EQ(action->text(), items[i].first);
      // trigger() fires the action without opening the menu, so no popup has to be handled.
      EXPECT_EQ(f.sentBy([&] { action->trigger(); }), markdown(items[i].second)) << items[i].first.toStdString();
    }
  }
}

TEST(MarkdownFormattingBarTest, TheCompactFormShowsSymbolsAndPercentMarks) {
  FormattingFixture f;
  // Reads what each control shows at the time of the call, as a pair of text and symbol. It is
  // called once before and once after the switch, and the results are copies that the switch
  // cannot alter.
  auto faces = [&] {
    std::vector<std::pair<QString, std::string>> shown;
    for (const auto& control : f.bar->visibleControls()) shown.emplace_back(control.button->text(), control.button->symbol());
    return shown;
  };
  const std::vector<std::pair<QString, std::string>> full = faces();
  f.bar->setCompact(true);
  const std::vector<std::pair<QString, std::string>> compact = faces();
  const std::vector<std::pair<QString, std::string>> expectedFull{
      {"Body", "text.alignleft"}, {"List", "list.bullet"}, {"Quote", ""}, {"B", ""}, {"I", ""}, {"S", ""},
      {"Link", ""}, {"Code", ""}, {"", "curlybraces"}, {"", "tablecells"}, {"", "text.badge.plus"}, {"", "minus"},
      {"Marker", ""}};
  const std::vector<std::pair<QString, std::string>> expectedCompact{
      {"", "text.alignleft"}, {"", "list.bullet"}, {"", "quote.opening"}, {"B", ""}, {"I", ""}, {"S", ""},
      {"", "link"}, {"", "chevron.left.forwardslash.chevron.right"}, {"", "curlybraces"}, {"", "tablecells"},
      {"", "text.badge.plus"}, {"", "minus"}, {"%%", ""}};
  EXPECT_EQ(full, expectedFull);
  EXPECT_EQ(compact, expectedCompact);
}

}  // namespace
}  // namespace wrenloft::testing
