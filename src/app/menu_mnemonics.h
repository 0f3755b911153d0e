#pragma once

#include <set>
#include <string>

#include "model/keyboard_shortcut_defaults.h"

namespace wrenloft {

// Keyboard mnemonics of the menus, as desktop applications show them: one letter of a title,
// underlined, that Alt plus the letter (for a menu title) or the letter alone (for an item of an
// open menu) chooses. Letters are ASCII letters and digits, compared without case.
class MenuMnemonics {
 public:
  // Letters no title may take: those Alt plus a letter already does in the writer's shortcut map.
  static std::set<char16_t> lettersHeldBy(const KeyboardShortcutMap& shortcuts);

  explicit MenuMnemonics(std::set<char16_t> unavailable = {}) : taken_(std::move(unavailable)) {}

  // The title in the menus' markup: "&" marks the chosen letter and a literal "&" is doubled.
  // The first free letter that starts a word wins, then any free letter; with none free the title
  // has no mnemonic. The chosen letter is taken for the titles that follow.
  std::u16string mark(const std::u16string& title);

 private:
  std::set<char16_t> taken_;
};

}  // namespace wrenloft
