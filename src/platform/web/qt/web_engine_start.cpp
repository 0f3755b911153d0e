/*
 * Tells before QtWebEngine starts whether it would refuse to. currentWebEngineStartConditions
 * gathers the user and the sandbox switches from the process, and webEngineStartFailure turns them
 * into a message or none. The rules take their input as parameters, so they can run without a real
 * environment.
 */
#include "platform/web/qt/web_engine_start.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <QCoreApplication>
#include <QStringList>

namespace wrenloft::platform {
namespace {

// Chromium reads "--name", "-name" and either with "=value" as the switch "name".
bool isNoSandboxSwitch(const std::string& argument) {
  std::string_view name(argument);
  if (name.starts_with("--")) {
    name.remove_prefix(2);
  } else if (name.starts_with("-")) {
    name.remove_prefix(1);
  } else {
    return false;
  }
  // Without "=" find gives npos and the whole name is compared; "--no-sandbox=1" is cut to
  // "no-sandbox" and matches too.
  return name.substr(0, name.find('=')) == "no-sandbox";
}

// QtWebEngine splits the variable at white space; quotes only group, and no-sandbox takes none.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) {
    std::erase(word, '"');
    split.push_back(std::move(word));
  }
  return split;
}

}  // namespace

std::optional<std::string> webEngineStartFailure(const WebEngineStartConditions& conditions) {
  // Asked first, since root is refused only while the sandbox is on.
  if (conditions.sandboxSwitchedOff) return std::nullopt;
  if (conditions.runsAsRoot) return std::string(kWebEngineRefusesRoot);
  return std::nullopt;
}

bool webEngineSandboxSwitchedOff(const std::function<std::optional<std::string>(const char*)>& variable,
                                 const std::vector<std::string>& arguments) {
  // Being set is enough: an empty value or "0" counts as well.
  if (variable("QTWEBENGINE_DISABLE_SANDBOX")) return true;
  std::vector<std::string> switches;
  // Even an empty variable hides the arguments.
  if (const std::optional<std::string> flags = variable("QTWEBENGINE_CHROMIUM_FLAGS")) {
    // The variable replaces the arguments.
    switches = words(*flags);
  } else if (auto marker = std::find(arguments.begin(), arguments.end(), "--webEngineArgs"); marker != arguments.end()) {
    switches.assign(marker + 1, arguments.end());
  }
  for (const std::string& argument : switches) {
    // A bare "--" ends the switches; what follows is plain arguments.
    if (argument == "--") break;
    if (isNoSandboxSwitch(argument)) return true;
  }
  return false;
}

WebEngineStartConditions currentWebEngineStartConditions() {
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
  const auto variable = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  // Chromium looks at the real user.
  return {.runsAsRoot = ::getuid() == 0, .sandboxSwitchedOff = webEngineSandboxSwitchedOff(variable, arguments)};
}

// The final 0 keeps a value the user has already set.
void prepareWebEngineEnvironment() { ::setenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1", 0); }

}  // namespace wrenloft::platform
