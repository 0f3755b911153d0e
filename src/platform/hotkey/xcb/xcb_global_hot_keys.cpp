/*
 * Turns a shortcut into X11 key grabs on the root window, and finds, activates and marks windows
 * through EWMH, all on Qt's own XCB connection. Registration maps the key code to a keysym, then
 * to a keycode, and grabs it once per lock state. Qt's native event filter then passes key events
 * to handleKeyEvent(), which calls the installed handler. Handler and registration are set
 * independently, and a press is reported only while both are present. Off X11 the connection is
 * null and the requests are skipped.
 */
#include "platform/hotkey/xcb/xcb_global_hot_keys.h"

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace wrenloft::platform {

namespace {

// Printable keys use their ASCII code as keysym, letters in lower case because Shift travels in
// the modifier mask.
struct KeysymOfCode {
  std::uint32_t code;
  std::uint32_t keysym;
};

// Virtual key codes of the shortcut table and the X11 keysyms of the same keys (US layout).
constexpr std::array<KeysymOfCode, 55> kKeysyms{{
    {0, 'a'},    {1, 's'},     {2, 'd'},      {3, 'f'},      {4, 'h'},      {5, 'g'},      {6, 'z'},
    {7, 'x'},    {8, 'c'},     {9, 'v'},      {11, 'b'},     {12, 'q'},     {13, 'w'},     {14, 'e'},
    {15, 'r'},   {16, 'y'},    {17, 't'},     {31, 'o'},     {32, 'u'},     {34, 'i'},     {35, 'p'},
    {37, 'l'},   {38, 'j'},    {40, 'k'},     {45, 'n'},     {46, 'm'},     {18, '1'},     {19, '2'},
    {20, '3'},   {21, '4'},    {22, '6'},     {23, '5'},     {25, '9'},     {26, '7'},     {28, '8'},
    {29, '0'},   {24, '='},    {27, '-'},     {30, ']'},     {33, '['},     {39, '\''},    {41, ';'},
    {42, '\\'},  {43, ','},    {44, '/'},     {47, '.'},     {36, 0xff0d},  {48, 0xff09},  {49, ' '},
    {51, 0xff08}, {53, 0xff1b}, {123, 0xff51}, {124, 0xff53}, {125, 0xff54}, {126, 0xff52},
}};

// The lock keys whose state must not stop the combination: Caps Lock and Num Lock (Mod2).
constexpr std::array<std::uint16_t, 4> kLockStates{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Dropped from an event's state before it is compared. These bits must cover the locks in
// kLockStates, or a press grabbed with Caps Lock on would not match.
constexpr std::uint16_t kIgnoredStates = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// The connection belongs to Qt and must not be closed here.
xcb_connection_t* x11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Takes the first screen's root; 0 stands for none.
std::uint32_t rootWindow(xcb_connection_t* connection) {
  if (!connection) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen ? screen->root : 0;
}

// Waits for the server's reply. The atom is created if it does not exist yet, so XCB_ATOM_NONE
// means that the request failed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return value;
}

std::optional<std::uint32_t> cardinalProperty(xcb_connection_t* connection, std::uint32_t window, xcb_atom_t property,
                                              xcb_atom_t type) {
  // Asks for one 32-bit unit. If the property is missing or has another type, the server returns
  // no value bytes and the length test yields none. The value is copied out before the reply is
  // freed.
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr);
  std::optional<std::uint32_t> value;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return value;
}

// Reading the link fails when the process has ended, for example, or may not be inspected; that
// gives none instead of an exception.
std::optional<std::string> executableOf(const std::string& processFolder) {
  std::error_code error;
  const auto path = std::filesystem::read_symlink(processFolder + "/exe", error);
  if (error) return std::nullopt;
  return path.string();
}

// The event names the window it concerns but is sent to the root, where the window manager listens
// through the substructure masks. Nothing is flushed here; the callers do that after their last
// message.
void sendRootMessage(xcb_connection_t* connection, std::uint32_t root, std::uint32_t window, xcb_atom_t type,
                     std::array<std::uint32_t, 5> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::memcpy(event.data.data32, data.data(), sizeof(event.data.data32));
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

}  // namespace

// Code 0 is a real key ('a'), so a miss has to be nullopt and not 0.
std::optional<std::uint32_t> keysymForHotKeyCode(std::uint32_t keyCode) {
  for (const KeysymOfCode& key : kKeysyms) {
    if (key.code == keyCode) return key.keysym;
  }
  return std::nullopt;
}

// Command and shift, 0x0100 | 0x0200, become Control and Shift, 0x04 | 0x01 = 0x05. Other bits are
// dropped. Lock and Mod2 never appear in the result, which keeps the states from
// hotKeyGrabStates() distinct.
std::uint16_t x11ModifierMask(std::uint32_t hotKeyMask) {
  std::uint16_t mask = 0;
  if (hotKeyMask & kHotKeyCommandMask) mask |= XCB_MOD_MASK_CONTROL;
  if (hotKeyMask & kHotKeyShiftMask) mask |= XCB_MOD_MASK_SHIFT;
  if (hotKeyMask & kHotKeyOptionMask) mask |= XCB_MOD_MASK_1;
  if (hotKeyMask & kHotKeyControlMask) mask |= XCB_MOD_MASK_4;
  return mask;
}

// For Control (0x04) the result is 0x04, 0x06, 0x14 and 0x16.
std::vector<std::uint16_t> hotKeyGrabStates(std::uint16_t modifiers) {
  std::vector<std::uint16_t> states;
  for (const std::uint16_t lock : kLockStates) states.push_back(modifiers | lock);
  return states;
}

namespace {

// The requests on Qt's own connection, answered at once: a refused grab is known before the
// next one is made.
class XcbKeyGrabs final : public X11KeyGrabs {
 public:
  explicit XcbKeyGrabs(xcb_connection_t* connection) : connection_(connection), root_(rootWindow(connection)) {}

  // The symbol table is built afresh on each call, so the answer follows the keyboard map at
  // registration time. When several keys make the keysym, the first is used.
  std::optional<std::uint8_t> keycode(std::uint32_t keysym) override {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* keycodes = symbols ? xcb_key_symbols_get_keycode(symbols, keysym) : nullptr;
    const std::optional<std::uint8_t> keycode =
        keycodes && keycodes[0] != XCB_NO_SYMBOL ? std::optional<std::uint8_t>(keycodes[0]) : std::nullopt;
    std::free(keycodes);
    if (symbols) xcb_key_symbols_free(symbols);
    return keycode;
  }
  int grab(std::uint8_t keycode, std::uint16_t state) override {
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(connection_, 1, root_, state, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Blocks until the server has answered, so registerHotKey() can undo its earlier grabs at
    // once. A returned error must be freed.
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    if (!error) return kHotKeyNoError;
    const int code = error->error_code;
    std::free(error);
    return code;
  }
  void ungrab(std::uint8_t keycode, std::uint16_t state) override {
    xcb_ungrab_key(connection_, keycode, root_, state);
    // No reply is awaited, so without the flush the request could sit in the output buffer.
    xcb_flush(connection_);
  }

 private:
  xcb_connection_t* connection_;
  std::uint32_t root_;
};

std::unique_ptr<X11KeyGrabs> applicationKeyGrabs() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return nullptr;
  return std::make_unique<XcbKeyGrabs>(connection);
}

}  // namespace

XcbGlobalHotKeys::XcbGlobalHotKeys() : XcbGlobalHotKeys(applicationKeyGrabs()) {}

XcbGlobalHotKeys::XcbGlobalHotKeys(std::unique_ptr<X11KeyGrabs> grabs) : grabs_(std::move(grabs)) {}

// Releasing the grabs uses Qt's connection, so this object has to go before the QGuiApplication
// does.
XcbGlobalHotKeys::~XcbGlobalHotKeys() {
  unregisterHotKey();
  removePressHandler();
}

int XcbGlobalHotKeys::installPressHandler(std::function<void()> onPressed) {
  if (!grabs_) return kHotKeyUnavailable;
  onPressed_ = std::move(onPressed);
  // A second call only swaps the callback; filtering_ keeps the filter from being installed twice.
  if (!filtering_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
  }
  return kHotKeyNoError;
}

void XcbGlobalHotKeys::removePressHandler() {
  if (filtering_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  filtering_ = false;
  onPressed_ = nullptr;
}

int XcbGlobalHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifierMask, std::uint32_t, std::uint32_t) {
  if (!grabs_) return kHotKeyUnavailable;
  // The old combination goes first, even if the new one proves impossible: after a failure below,
  // nothing is registered.
  ungrab();
  const auto keysym = keysymForHotKeyCode(keyCode);
  if (!keysym) return XCB_VALUE;
  const std::optional<std::uint8_t> keycode = grabs_->keycode(*keysym);
  if (!keycode) return XCB_VALUE;

  const std::uint16_t modifiers = x11ModifierMask(modifierMask);
  // Set before the first grab because ungrab() sends no requests without a keycode. If the third
  // grab fails, the two states already in grabbedStates_ are released through it.
  keycode_ = keycode;
  modifiers_ = modifiers;
  // All or nothing: a state another client holds releases the ones already taken.
  for (const std::uint16_t state : hotKeyGrabStates(modifiers)) {
    if (const int status = grabs_->grab(*keycode, state); status != kHotKeyNoError) {
      ungrab();
      return status;
    }
    grabbedStates_.push_back(state);
  }
  held_ = false;
  return kHotKeyNoError;
}

void XcbGlobalHotKeys::unregisterHotKey() { ungrab(); }

// Releases just the states that were granted, so it also serves a half-finished registration and
// may be called when nothing is registered.
void XcbGlobalHotKeys::ungrab() {
  if (grabs_ && keycode_) {
    for (const std::uint16_t state : grabbedStates_) grabs_->ungrab(*keycode_, state);
  }
  grabbedStates_.clear();
  keycode_.reset();
  held_ = false;
}

// A press at time 1000 calls the handler. Auto-repeat arriving as a release and a press both at
// 1500 clears held_, but the equal times still mark that press as a repeat. After a release at
// 1600, a press at 1700 calls the handler again. A lastReleaseTime_ of 0 means no release has been
// seen. Releases return false, so Qt still processes them.
bool XcbGlobalHotKeys::handleKeyEvent(bool press, std::uint8_t keycode, std::uint16_t state, std::uint32_t time) {
  if (!keycode_ || keycode != *keycode_) return false;
  // A release is the key's whatever the modifiers: they are often let go first.
  if (!press) {
    held_ = false;
    lastReleaseTime_ = time;
    return false;
  }
  // 0xff keeps the eight modifier bits and drops the pointer-button and keyboard-group bits above
  // them. With Control, Caps Lock and Num Lock down, 0x16 becomes 0x04.
  if ((state & ~kIgnoredStates & 0xff) != modifiers_) return false;
  // Auto-repeat: either presses without releases, or a release and a press at the same moment.
  const bool repeat = held_ || (lastReleaseTime_ != 0 && time == lastReleaseTime_);
  // Set for repeats too, so further presses without a release stay silent.
  held_ = true;
  if (!repeat && onPressed_) onPressed_();
  return true;
}

bool XcbGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // The cast below is valid only for this event type; other platforms pass different structures.
  if (!keycode_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events made with SendEvent and is not part of the type.
  const std::uint8_t type = event->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Press and release events share one layout, so one cast serves both.
  const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
  return handleKeyEvent(type == XCB_KEY_PRESS, key->detail, key->state, key->time);
}

// connection_ is declared before root_, so it is already set when rootWindow() reads it.
XcbFrontmostApplications::XcbFrontmostApplications() : connection_(x11Connection()), root_(rootWindow(connection_)) {}

std::optional<RunningApplication> XcbFrontmostApplications::frontmostApplication() {
  if (!connection_) return std::nullopt;
  const auto window =
      cardinalProperty(connection_, root_, atom(connection_, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  if (!window || *window == 0) return std::nullopt;
  RunningApplication application{*window, std::nullopt, std::nullopt};
  // Setting _NET_WM_PID is up to the program. Without it the window is still reported, with
  // process and executable unset.
  if (const auto pid = cardinalProperty(connection_, *window, atom(connection_, "_NET_WM_PID"), XCB_ATOM_CARDINAL)) {
    application.processID = *pid;
    application.executablePath = executableOf("/proc/" + std::to_string(*pid));
  }
  return application;
}

// Window 0 means that no window is given, and activate() ignores such an application.
RunningApplication XcbFrontmostApplications::currentApplication() {
  return {0, static_cast<std::int64_t>(::getpid()), executableOf("/proc/self")};
}

void XcbFrontmostApplications::activate(const RunningApplication& application) {
  if (!connection_ || application.window == 0) return;
  const auto window = static_cast<std::uint32_t>(application.window);
  // For a closed window the server answers with an error, which arrives here as a null reply.
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
  if (!attributes) return;  // the window has gone
  std::free(attributes);
  // Source 2: a request on the writer's behalf, which window managers honour without a timestamp.
  sendRootMessage(connection_, root_, window, atom(connection_, "_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
  xcb_flush(connection_);
}

void keepOnAllDesktops(std::uint64_t window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || window == 0) return;
  const std::uint32_t root = rootWindow(connection);
  const auto id = static_cast<std::uint32_t>(window);
  const std::uint32_t allDesktops = 0xFFFFFFFF;
  const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
  // A window manager reads the property when it starts managing the window; the message that
  // follows asks the same for a window already shown.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
  sendRootMessage(connection, root, id, desktop, {allDesktops, 2, 0, 0, 0});
  const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
  const std::array<xcb_atom_t, 3> states{atom(connection, "_NET_WM_STATE_STICKY"),
                                         atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  // 1 is the EWMH action that adds a state, 0 leaves the second state slot empty and 2 is the
  // source, as in activate().
  for (const xcb_atom_t added : states) sendRootMessage(connection, root, id, state, {1, added, 0, 2, 0});
  xcb_flush(connection);
}

bool desktopComposites() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return false;
  const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S0");
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  // A selection nobody owns is answered with XCB_NONE; a failed request counts as no compositor
  // too.
  const bool owned = reply && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
}

}  // namespace wrenloft::platform
