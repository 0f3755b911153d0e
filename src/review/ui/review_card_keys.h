#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QKeyCombination>
#include <QString>

#include "model/keyboard_shortcut.h"

namespace wrenloft {

// How the review panes turn a card's number into keys and into the text its badge shows: the
// application hands over its one mapping from bindings to keys (Command-Control is Ctrl+Meta).
struct ReviewCardKeys {
  std::function<std::optional<QKeyCombination>(const AppKeyBinding&)> keyCombination;
  std::function<QString(const AppKeyBinding&)> shortcutText;

  // Command-Control and the number's digits.
  static AppKeyBinding binding(std::int64_t index);
  // The keys of numbers 1 to 9; none for any other number or without a mapping.
  std::optional<QKeyCombination> keysFor(std::int64_t index) const;
  // The native text of the number's keys ("Ctrl+Meta+3"), also for numbers that bind nothing.
  QString badgeText(std::int64_t index) const;
};

}  // namespace wrenloft
