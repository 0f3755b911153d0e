#include "review/ui/review_card_keys.h"

#include <string>

namespace wrenloft {

AppKeyBinding ReviewCardKeys::binding(std::int64_t index) {
  const std::string digits = std::to_string(index);
  return {std::u16string(digits.begin(), digits.end()), {ShortcutModifier::command, ShortcutModifier::control}};
}

std::optional<QKeyCombination> ReviewCardKeys::keysFor(std::int64_t index) const {
  if (index < 1 || index > 9 || !keyCombination) return std::nullopt;
  return keyCombination(binding(index));
}

QString ReviewCardKeys::badgeText(std::int64_t index) const {
  if (!shortcutText) return QString::number(index);
  // The modifiers' text is that of a one-digit binding; the number follows it whole.
  QString text = shortcutText(binding(1));
  if (text.endsWith(QLatin1Char('1'))) text.chop(1);
  return text + QString::number(index);
}

}  // namespace wrenloft
