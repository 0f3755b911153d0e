/*
 * Turns key presses into text view commands and checks the answers: each row of a table becomes a
 * Qt key press event, goes through commandForKeyEvent, and the optional command that comes back is
 * compared with the expected one. The rows cover plain keys, keypad and modifier variants, and
 * keys that must give no command.
 */
#include "platform/text/qt/key_commands.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <optional>
#include <vector>

#include "platform/text/qt/test_application.h"

namespace wrenloft::platform {
namespace {

TEST(KeyCommandsTest, KeysGiveTheirCommandsAndTypingKeysGiveNone) {
  testApplication();  // key bindings come from the platform theme
  using C = TextViewCommand;
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    // Empty where the key must give no command, as for Control+Tab and a plain letter.
    std::optional<TextViewCommand> expected;
  };
  // Shift+Tab has two rows because it can arrive as Key_Tab or as Key_Backtab; both must end as
  // insertBacktab.
  const std::vector<Case> cases = {
      {"return", Qt::Key_Return, Qt::NoModifier, C::insertNewline},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, C::insertNewline},
      {"tab", Qt::Key_Tab, Qt::NoModifier, C::insertTab},
      {"shift tab as tab", Qt::Key_Tab, Qt::ShiftModifier, C::insertBacktab},
      {"backtab", Qt::Key_Backtab, Qt::ShiftModifier, C::insertBacktab},
      {"control tab is left to the window", Qt::Key_Tab, Qt::ControlModifier, std::nullopt},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, C::deleteBackward},
      {"control backspace", Qt::Key_Backspace, Qt::ControlModifier, C::deleteWordBackward},
      {"delete", Qt::Key_Delete, Qt::NoModifier, C::deleteForward},
      {"control up", Qt::Key_Up, Qt::ControlModifier, C::moveToBeginningOfParagraph},
      {"control down", Qt::Key_Down, Qt::ControlModifier, C::moveToEndOfParagraph},
      {"control shift up", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier,
       C::moveToBeginningOfParagraphAndModifySelection},
      {"control shift down", Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier,
       C::moveToEndOfParagraphAndModifySelection},
      {"shift left", Qt::Key_Left, Qt::ShiftModifier, C::moveLeftAndModifySelection},
      {"a letter", Qt::Key_A, Qt::NoModifier, std::nullopt},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
    // The whole optional is compared, so a missing command fails just as a wrong one does.
    EXPECT_EQ(commandForKeyEvent(event), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft::platform
