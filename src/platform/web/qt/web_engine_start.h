#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft::platform {

// Chromium, inside QtWebEngine, calls exit() as its first profile is made when the process runs as
// root with the sandbox on: the whole window would go without a word. So the browser asks first
// and refuses in words, before anything of the engine is made. The sandbox is never switched off
// here; QtWebEngine does that for a process whose environment asks for it.
struct WebEngineStartConditions {
  bool runsAsRoot = false;
  // QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among the engine's switches.
  bool sandboxSwitchedOff = false;
};

inline constexpr const char* kWebEngineRefusesRoot =
    "Wrenloft Browser can\u2019t start because Wrenloft is running as the root user, and its web engine won\u2019t "
    "run as root inside its security sandbox. Start Wrenloft as a regular user to browse the web. Your documents "
    "are not affected.";

// Why the engine would not start under `conditions`, in the words the browser shows; none when it
// would.
std::optional<std::string> webEngineStartFailure(const WebEngineStartConditions& conditions);

// Whether QtWebEngine would switch the sandbox off: QTWEBENGINE_DISABLE_SANDBOX set to anything,
// or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS or, without that variable, among the
// application's arguments after --webEngineArgs. `variable` reads the environment.
bool webEngineSandboxSwitchedOff(const std::function<std::optional<std::string>(const char*)>& variable,
                                 const std::vector<std::string>& arguments);

// The conditions of this process.
WebEngineStartConditions currentWebEngineStartConditions();

// Sets what the engine reads from the environment when it starts: its pages join the
// accessibility tree (a value the writer set stays). Called before the QApplication is made, while
// the process has one thread: libraries read the environment from their own threads without a
// lock, and a later write can free the very strings such a read is looking at.
void prepareWebEngineEnvironment();

}  // namespace wrenloft::platform
