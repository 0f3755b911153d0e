/*
 * Checks the names of the text view commands and how a command splits into a move plus a flag for
 * extending the selection. Two loops cast each integer from 0 to redo back to a command, so the
 * enum must stay contiguous and a command declared after redo would go untested.
 */
#include "platform/text/text_view_command.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wrenloft::platform {
namespace {

using C = TextViewCommand;

TEST(TextViewCommandTest, EveryCommandHasItsOwnNameAndReadsBackFromIt) {
  std::set<std::string_view> names;
  for (int i = 0; i <= static_cast<int>(C::redo); ++i) {
    const auto command = static_cast<C>(i);
    const std::string_view name = toRaw(command);
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(textViewCommandFromRaw(name), command) << name;
  }
  EXPECT_EQ(toRaw(C::moveWordLeftAndModifySelection), "moveWordLeftAndModifySelection");
  // Lookup is exact: a name in the wrong case gives nullopt, and so does a well-formed suffix on a
  // command that has no extending form.
  EXPECT_EQ(textViewCommandFromRaw("movewordleft"), std::nullopt);
  EXPECT_EQ(textViewCommandFromRaw("deleteBackwardAndModifySelection"), std::nullopt);
}

TEST(TextViewCommandTest, SelectionExtendingCommandsSplitIntoTheirMove) {
  struct Case {
    TextViewCommand command;
    TextViewMove expected;
  };
  const Case cases[] = {
      {C::moveLeftAndModifySelection, {C::moveLeft, true}},
      {C::moveToEndOfParagraphAndModifySelection, {C::moveToEndOfParagraph, true}},
      {C::pageUpAndModifySelection, {C::pageUp, true}},
      {C::moveLeft, {C::moveLeft, false}},
      {C::deleteBackward, {C::deleteBackward, false}},
      {C::selectAll, {C::selectAll, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(textViewMove(c.command), c.expected) << toRaw(c.command);

  // Each extending command has its plain move, and no plain command extends.
  for (int i = 0; i <= static_cast<int>(C::redo); ++i) {
    const auto command = static_cast<C>(i);
    const std::string name(toRaw(command));
    const TextViewMove move = textViewMove(command);
    EXPECT_EQ(move.extendsSelection, name.ends_with("AndModifySelection")) << name;
    // Putting the name back together catches a split into the wrong move:
    // moveLeftAndModifySelection must yield moveLeft plus the suffix.
    EXPECT_EQ(std::string(toRaw(move.move)) + (move.extendsSelection ? "AndModifySelection" : ""), name);
  }
}

}  // namespace
}  // namespace wrenloft::platform
