/*
 * Keeps one key binding registered with the desktop and carries its presses to a callback on the
 * main queue. Registering a binding removes the old one, looks the key name up in a code table,
 * installs the press handler and then the key itself; a failure on the way leaves nothing
 * registered and a sentence in problem_. Two flags record what is in place, so unregister() undoes
 * just that.
 */
#include "persistence/write_anywhere_hot_key.h"

#include <array>
#include <utility>

#include "platform/core/log.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

struct KeyCode {
  std::u16string_view name;
  std::uint32_t code;
};

// The virtual key codes of the ANSI keyboard; "+" shares the "=" key and "_" the "-" key.
constexpr std::array<KeyCode, 57> kKeyCodes{{
    {u"a", 0},       {u"s", 1},      {u"d", 2},      {u"f", 3},      {u"h", 4},      {u"g", 5},
    {u"z", 6},       {u"x", 7},      {u"c", 8},      {u"v", 9},      {u"b", 11},     {u"q", 12},
    {u"w", 13},      {u"e", 14},     {u"r", 15},     {u"y", 16},     {u"t", 17},     {u"o", 31},
    {u"u", 32},      {u"i", 34},     {u"p", 35},     {u"l", 37},     {u"j", 38},     {u"k", 40},
    {u"n", 45},      {u"m", 46},     {u"1", 18},     {u"2", 19},     {u"3", 20},     {u"4", 21},
    {u"6", 22},      {u"5", 23},     {u"9", 25},     {u"7", 26},     {u"8", 28},     {u"0", 29},
    {u"=", 24},      {u"+", 24},     {u"-", 27},     {u"_", 27},     {u"]", 30},     {u"[", 33},
    {u"'", 39},      {u";", 41},     {u"\\", 42},    {u",", 43},     {u"/", 44},     {u".", 47},
    {u"return", 36}, {u"tab", 48},   {u"space", 49}, {u"delete", 51}, {u"escape", 53}, {u"left", 123},
    {u"right", 124}, {u"down", 125}, {u"up", 126},
}};

std::string statusText(int status) { return std::to_string(status); }

std::u16string registrationProblem(int status) {
  if (status == kHotKeyHeldElsewhereStatus) return std::u16string(kHotKeyHeldElsewhereProblem);
  if (status == platform::kHotKeyUnavailable) return std::u16string(kHotKeyUnavailableProblem);
  return std::u16string(kHotKeyRefusedProblemPrefix) + platform::asciiToUtf16(statusText(status)) + u").";
}

}  // namespace

// With "AB" the code goes 0, 0x41, 0x4142. The cast keeps a byte above 0x7F from being
// sign-extended over the bytes before it; past four bytes the first ones are shifted out.
std::uint32_t fourCharCode(std::string_view text) {
  std::uint32_t code = 0;
  for (const char byte : text) code = (code << 8) | static_cast<std::uint8_t>(byte);
  return code;
}

// A miss is an empty optional rather than 0, since 0 is the code of "a".
std::optional<std::uint32_t> hotKeyCode(std::u16string_view keyName) {
  const std::u16string name = platform::lowercased(keyName);
  for (const KeyCode& key : kKeyCodes) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

// Each mask is added at most once, so the sum equals a bitwise or: command with shift gives
// 0x0300.
std::uint32_t hotKeyModifierMask(ShortcutModifierSet modifiers) {
  std::uint32_t mask = 0;
  if (modifiers.contains(ShortcutModifier::command)) mask += platform::kHotKeyCommandMask;
  if (modifiers.contains(ShortcutModifier::shift)) mask += platform::kHotKeyShiftMask;
  if (modifiers.contains(ShortcutModifier::option)) mask += platform::kHotKeyOptionMask;
  if (modifiers.contains(ShortcutModifier::control)) mask += platform::kHotKeyControlMask;
  return mask;
}

// The hot keys and the queue are held by reference and must outlive the monitor, whose destructor
// still calls unregister().
WrenloftGlobalHotKeyMonitor::WrenloftGlobalHotKeyMonitor(platform::GlobalHotKeys& hotKeys,
                                                         platform::MainQueue& mainQueue,
                                                         std::function<void()> onPressed)
    : hotKeys_(hotKeys), mainQueue_(mainQueue), onPressed_(std::move(onPressed)) {}

WrenloftGlobalHotKeyMonitor::~WrenloftGlobalHotKeyMonitor() { unregister(); }

void WrenloftGlobalHotKeyMonitor::registerShortcut(const std::u16string& key, ShortcutModifierSet modifiers) {
  // Trimming only decides whether the key is blank; the lookup below gets the key as given, so the
  // space bar must come as "space".
  if (platform::trimmedWhitespaceAndNewlines(key).empty()) {
    unregister();
    problem_.clear();
    return;
  }
  // The stored binding is set only after a success, so one that failed earlier is tried again.
  if (registeredShortcut_ && registeredShortcut_->key == key && registeredShortcut_->modifiers == modifiers) return;
  unregister();
  problem_.clear();

  // Looked up before the handler goes in, so an unsupported key leaves nothing to take back.
  const auto code = hotKeyCode(key);
  if (!code) {
    problem_ = kHotKeyUnsupportedProblem;
    platform::log::failure(kHotKeyUnsupportedPrefix,
                           platform::utf16ToUtf8(AppKeyBinding{key, modifiers}.displayString()));
    return;
  }
  std::weak_ptr<WrenloftGlobalHotKeyMonitor*> weakSelf = self_;
  const int handlerStatus = hotKeys_.installPressHandler([weakSelf] {
    if (const auto self = weakSelf.lock()) (*self)->handlePressed();
  });
  if (handlerStatus != platform::kHotKeyNoError) {
    problem_ = registrationProblem(handlerStatus);
    platform::log::failure(kHotKeyHandlerFailedPrefix, statusText(handlerStatus));
    return;
  }
  handlerInstalled_ = true;
  const int status = hotKeys_.registerHotKey(*code, hotKeyModifierMask(modifiers),
                                             fourCharCode(kWriteAnywhereHotKeySignature), kWriteAnywhereHotKeyID);
  if (status == platform::kHotKeyNoError) {
    hotKeyRegistered_ = true;
    registeredShortcut_ = AppKeyBinding{key, modifiers};
    return;
  }
  // The handler went in before the key, so it comes out again when the key is refused.
  hotKeys_.removePressHandler();
  handlerInstalled_ = false;
  problem_ = registrationProblem(status);
  platform::log::failure(kHotKeyRegistrationFailedPrefix, statusText(status));
}

void WrenloftGlobalHotKeyMonitor::unregister() {
  if (hotKeyRegistered_) hotKeys_.unregisterHotKey();
  if (handlerInstalled_) hotKeys_.removePressHandler();
  hotKeyRegistered_ = false;
  handlerInstalled_ = false;
  registeredShortcut_.reset();
}

void WrenloftGlobalHotKeyMonitor::handlePressed() {
  std::weak_ptr<WrenloftGlobalHotKeyMonitor*> weakSelf = self_;
  // The weak pointer is checked again when the posted call runs, as the monitor may be gone by
  // then.
  mainQueue_.post([weakSelf] {
    if (const auto self = weakSelf.lock(); self && (*self)->onPressed_) (*self)->onPressed_();
  });
}

}  // namespace wrenloft
