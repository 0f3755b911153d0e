/*
 * Translates a stored key and its modifiers into the form Qt matches and prints. keyCombination
 * does the mapping, and both the sequences and the displayed text are derived from its result, so
 * they agree on the key. A blank key gives no combination, and through that an empty list or an
 * empty text.
 */
#include "app/shortcuts.h"

#include <QChar>


namespace wrenloft {
namespace {

// An empty key counts as blank too, since the loop finds nothing to object to.
bool isBlank(std::u16string_view key) {
  for (char16_t c : key) {
    if (!QChar(c).isSpace()) return false;
  }
  return true;
}

Qt::Key specialKey(SpecialKey key) {
  switch (key) {
    case SpecialKey::returnKey: return Qt::Key_Return;
    case SpecialKey::deleteKey: return Qt::Key_Backspace;
    case SpecialKey::upArrow: return Qt::Key_Up;
    case SpecialKey::downArrow: return Qt::Key_Down;
    case SpecialKey::leftArrow: return Qt::Key_Left;
    case SpecialKey::rightArrow: return Qt::Key_Right;
    case SpecialKey::escape: return Qt::Key_Escape;
    case SpecialKey::tab: return Qt::Key_Tab;
  }
  // The switch has no default, so a compiler can warn when an enumerator is added without a key.
  return Qt::Key_unknown;
}

// Qt names a character's key by the code of its upper-case form ("+" is Key_Plus, "\" is
// Key_Backslash, "b" is Key_B).
Qt::Key characterKey(const std::u16string& character) {
  // Also keeps the at(0) calls below from reading an empty string.
  if (character.empty()) return Qt::Key_Space;
  const QString text = QString(reinterpret_cast<const QChar*>(character.data()), qsizetype(character.size())).toUpper();
  // A character outside the basic plane takes two UTF-16 units, which are joined into one code
  // point. Otherwise the first unit decides: "b" becomes "B", 0x42, which is Key_B, and "ab" would
  // give Key_A.
  const char32_t codePoint = text.size() >= 2 && text.at(0).isHighSurrogate()
                                 ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                                 : char32_t(text.at(0).unicode());
  return Qt::Key(codePoint);
}

Qt::KeyboardModifiers qtModifiers(ShortcutModifierSet modifiers) {
  Qt::KeyboardModifiers result;
  if (modifiers.contains(ShortcutModifier::command)) result |= Qt::ControlModifier;
  if (modifiers.contains(ShortcutModifier::option)) result |= Qt::AltModifier;
  if (modifiers.contains(ShortcutModifier::control)) result |= Qt::MetaModifier;
  if (modifiers.contains(ShortcutModifier::shift)) result |= Qt::ShiftModifier;
  return result;
}

}  // namespace

std::optional<QKeyCombination> keyCombination(const AppKeyBinding& binding) {
  // Blankness first: the model turns a blank key into the space key.
  if (isBlank(binding.key)) return std::nullopt;
  const KeyEquivalent equivalent = AppKeyBinding::keyEquivalent(binding.key);
  const Qt::Key key = equivalent.special ? specialKey(*equivalent.special) : characterKey(equivalent.character);
  return QKeyCombination(qtModifiers(AppKeyBinding::eventModifiers(binding.key, binding.modifiers)), key);
}

QList<QKeySequence> keySequences(const AppKeyBinding& binding) {
  const std::optional<QKeyCombination> combination = keyCombination(binding);
  if (!combination) return {};
  QList<QKeySequence> sequences{QKeySequence(*combination)};
  // Qt has separate keys for Return and the keypad's Enter. Ctrl+Return thus yields Ctrl+Return
  // first and Ctrl+Enter second, with the same modifiers.
  if (combination->key() == Qt::Key_Return) {
    sequences.append(QKeySequence(QKeyCombination(combination->keyboardModifiers(), Qt::Key_Enter)));
  }
  return sequences;
}

QString shortcutText(const AppKeyBinding& binding) {
  const std::optional<QKeyCombination> combination = keyCombination(binding);
  return combination ? QKeySequence(*combination).toString(QKeySequence::NativeText) : QString();
}

}  // namespace wrenloft
