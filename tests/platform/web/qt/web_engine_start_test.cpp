// When the browser refuses to start the engine, which would end the process instead.
#include "platform/web/qt/web_engine_start.h"

#include <gtest/gtest.h>

#include <map>

namespace wrenloft::platform {
namespace {

// Each row gives an environment, a command line and the expected answer. The near misses matter
// most: "--no-sandbox=1" counts although it carries a value, while "--no-sandboxing" does not, so
// a plain search for the substring would fail here.
TEST(WebEngineStart, TheSandboxIsOffOnlyWhereQtWebEngineTurnsItOff) {
  const struct {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool off;
  } cases[] = {
      {{}, {"wrenloft"}, false},
      {{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, {"wrenloft"}, true},
      {{{"QTWEBENGINE_DISABLE_SANDBOX", ""}}, {"wrenloft"}, true},  // set is enough
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox"}}, {"wrenloft"}, true},
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "-no-sandbox"}}, {"wrenloft"}, true},
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox=1"}}, {"wrenloft"}, true},
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandboxing --no-zygote"}}, {"wrenloft"}, false},
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "-- --no-sandbox"}}, {"wrenloft"}, false},  // not a switch after "--"
      {{}, {"wrenloft", "--webEngineArgs", "--no-sandbox"}, true},
      {{}, {"wrenloft", "--no-sandbox"}, false},  // Qt passes on only what follows --webEngineArgs
      // The variable replaces the arguments.
      {{{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}}, {"wrenloft", "--webEngineArgs", "--no-sandbox"}, false},
      {{}, {"wrenloft", "novel.md"}, false},
  };
  for (const auto& row : cases) {
    // Stands in for the process environment, so no real variable is touched. An unset name gives
    // nullopt, which keeps it distinct from a variable that is set to an empty text.
    const auto variable = [&row](const char* name) -> std::optional<std::string> {
      const auto found = row.environment.find(name);
      return found != row.environment.end() ? std::optional(found->second) : std::nullopt;
    };
    // In the failure message, begin() is read only when the map has an entry, and back() relies on
    // every row having at least the program name.
    EXPECT_EQ(webEngineSandboxSwitchedOff(variable, row.arguments), row.off)
        << (row.environment.empty() ? "" : row.environment.begin()->second) << " / " << row.arguments.back();
  }
}

// Covers all four combinations of the two flags. Only root with the sandbox still on yields the
// refusal text; the other three yield nullopt, meaning the engine may start.
TEST(WebEngineStart, OnlyRootWithTheSandboxOnIsRefused) {
  const struct {
    bool root, switchedOff, refused;
  } cases[] = {{false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
  for (const auto& row : cases) {
    EXPECT_EQ(webEngineStartFailure({.runsAsRoot = row.root, .sandboxSwitchedOff = row.switchedOff}),
              row.refused ? std::optional<std::string>(kWebEngineRefusesRoot) : std::nullopt)
        << "root " << row.root << ", switched off " << row.switchedOff;
  }
}

}  // namespace
}  // namespace wrenloft::platform
