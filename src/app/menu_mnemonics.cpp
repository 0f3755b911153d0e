/*
 * Picks the letter of each menu title that the keyboard can choose it by. The letters from
 * lettersHeldBy can seed a MenuMnemonics, whose mark is then called once per title. Each call adds
 * its chosen letter to the shared taken set, so the order of calls decides who gets which letter.
 */
#include "app/menu_mnemonics.h"

#include <optional>

namespace wrenloft {
namespace {

std::optional<char16_t> mnemonicLetter(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return c;
  return std::nullopt;
}

bool startsWord(const std::u16string& title, std::size_t at) {
  return at == 0 || title[at - 1] == u' ' || title[at - 1] == u'-' || title[at - 1] == u'(';
}

}  // namespace

std::set<char16_t> MenuMnemonics::lettersHeldBy(const KeyboardShortcutMap& shortcuts) {
  std::set<char16_t> held;
  for (const auto& [action, binding] : shortcuts) {
    // Only Option on its own reserves a letter; a binding that adds Shift or Command leaves it
    // free.
    if (binding.isUnassigned() || binding.modifiers != ShortcutModifierSet{ShortcutModifier::option}) continue;
    const AppKeyBinding normalized = binding.normalized();
    if (normalized.key.size() != 1) continue;
    if (auto letter = mnemonicLetter(normalized.key.front())) held.insert(*letter);
  }
  return held;
}

// With "f" already taken, "File" has no free word start, so the second pass picks "i" and the
// result is "F&ile".
std::u16string MenuMnemonics::mark(const std::u16string& title) {
  std::optional<std::size_t> chosen;
  for (bool wordStartsOnly : {true, false}) {
    for (std::size_t i = 0; i < title.size() && !chosen; ++i) {
      if (wordStartsOnly && !startsWord(title, i)) continue;
      const auto letter = mnemonicLetter(title[i]);
      if (letter && !taken_.contains(*letter)) chosen = i;
    }
    if (chosen) break;
  }
  std::u16string marked;
  marked.reserve(title.size() + 2);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (chosen && i == *chosen) marked += u'&';
    marked += title[i];
    if (title[i] == u'&') marked += u'&';
  }
  if (chosen) taken_.insert(*mnemonicLetter(title[*chosen]));
  return marked;
}

}  // namespace wrenloft
