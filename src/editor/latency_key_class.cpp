/*
 * Turns a key press into a short label and a latency class for telemetry. keyDownDescription first
 * reduces the toolkit's event to a key code, its characters and a modifier flag; the two label
 * functions then work from that plain record alone. A command modifier decides the class first,
 * then the known key codes, and the characters settle what is left.
 */
#include "editor/latency_key_class.h"

#include <QKeyEvent>

#include "platform/text/gui/qt_text.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"

namespace wrenloft {
namespace {

// The search resumes after the inserted text, so the replacement is not scanned again and the loop
// ends even if it contains `unit`.
void replaceAll(std::u16string& s, char16_t unit, std::u16string_view with) {
  for (size_t at = s.find(unit); at != std::u16string::npos; at = s.find(unit, at + with.size())) {
    s.replace(at, 1, with);
  }
}

std::u16string decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The first scalar of a one-character label.
char32_t firstScalar(std::u16string_view s) {
  // A valid surrogate pair is joined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  // Anything else yields its first unit, and empty text yields 0.
  if (s.size() >= 2 && s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
    return 0x10000 + ((static_cast<char32_t>(s[0]) - 0xD800) << 10) + (static_cast<char32_t>(s[1]) - 0xDC00);
  }
  return s.empty() ? 0 : s[0];
}

// One user-perceived character: a letter with its marks or an emoji sequence counts as one.
bool isOneCharacter(std::u16string_view s) { return s.size() == 1 || (!s.empty() && platform::graphemeCount(s) == 1); }

}  // namespace

KeyDownDescription keyDownDescription(const QKeyEvent& event) {
  KeyDownDescription key;
  const int k = event.key();
  switch (k) {
    case Qt::Key_Return: key.keyCode = 36; break;
    case Qt::Key_Enter: key.keyCode = 76; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key.keyCode = 48; break;
    case Qt::Key_Space: key.keyCode = 49; break;
    case Qt::Key_Backspace: key.keyCode = 51; break;
    case Qt::Key_Delete: key.keyCode = 117; break;
    default: key.keyCode = static_cast<int>(event.nativeVirtualKey()); break;
  }
  key.hasCommandModifier = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  // The event's text, except under Ctrl, Alt or Meta, where the toolkit reports a control
  // character or nothing: then the key's own character names what was pressed.
  const bool printableKey = k > 0 && k < 0x10000 && QChar(k).isPrint();
  if (key.hasCommandModifier && printableKey) {
    // Lowercased so that Ctrl+B and Ctrl+Shift+B both carry "b".
    key.charactersIgnoringModifiers = std::u16string(1, static_cast<char16_t>(QChar(k).toLower().unicode()));
  } else if (!event.text().isEmpty() && !event.text().front().isNull()) {
    key.charactersIgnoringModifiers = platform::fromQString(event.text());
  }
  return key;
}

std::u16string latencyKeyLabelForEvent(const KeyDownDescription& key) {
  if (key.charactersIgnoringModifiers.empty()) return u"Key " + decimal(key.keyCode);
  std::u16string label = key.charactersIgnoringModifiers;
  replaceAll(label, u'\n', u"Return");
  replaceAll(label, u'\t', u"Tab");
  replaceAll(label, u' ', u"Space");
  return label;
}

std::pair<std::u16string, LatencyKeyClass> latencyKeyClassForEvent(const KeyDownDescription& key) {
  // Tested before the key codes, so Ctrl+Return counts as a command, not as Return.
  if (key.hasCommandModifier) return {latencyKeyLabelForEvent(key), LatencyKeyClass::command};
  switch (key.keyCode) {
    case 36:
    case 76: return {u"Return", LatencyKeyClass::return_};
    case 48: return {u"Tab", LatencyKeyClass::tab};
    case 49: return {u"Space", LatencyKeyClass::space};
    case 51:
    case 117: return {u"Delete", LatencyKeyClass::delete_};
    default: break;
  }
  if (key.charactersIgnoringModifiers.empty()) return {latencyKeyLabelForEvent(key), LatencyKeyClass::unknown};
  std::u16string label = latencyKeyLabelForEvent(key);
  // Blank, tab and line feed have become words by now, so those labels fail this test.
  if (isOneCharacter(label)) {
    const char32_t c = firstScalar(label);
    if (platform::isPunctuation(c) || platform::isSymbol(c)) return {label, LatencyKeyClass::punctuation};
    // Catches the other whitespace characters, which the label left unchanged, and folds them into
    // the Space class.
    if (platform::isWhitespaceOrNewline(c)) return {u"Space", LatencyKeyClass::space};
    return {label, LatencyKeyClass::character};
  }
  return {label.empty() ? u"Unknown" : label, LatencyKeyClass::unknown};
}

}  // namespace wrenloft
