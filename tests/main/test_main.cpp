// The main of every test program. It seals the process before anything else runs, so a test gives
// the same result under ctest, under scripts/test and run alone from any shell: Qt draws offscreen,
// only the test fonts are seen, one locale and one time zone hold, and the XDG folders are fresh
// ones that go away when the process ends.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/exit_barrier.h"

namespace {

// Settings of the caller's session that would otherwise reach past the values set below.
constexpr const char* kUnsetVariables[] = {
    "LC_ALL", "LC_ADDRESS", "LC_COLLATE", "LC_CTYPE", "LC_IDENTIFICATION", "LC_MEASUREMENT", "LC_MESSAGES",
    "LC_MONETARY", "LC_NAME", "LC_NUMERIC", "LC_PAPER", "LC_TELEPHONE", "LC_TIME", "LANGUAGE",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE",
    "QT_QPA_PLATFORMTHEME",
};

// Plain pointers: ordinary globals would be initialised after sealEnvironment has set them.
std::string* xdgRoot = nullptr;
pid_t xdgOwner = 0;

void fail(const std::string& what) {
  std::fprintf(stderr, "test environment: %s\n", what.c_str());
  std::_Exit(70);
}

void set(const char* name, const std::string& value) {
  if (::setenv(name, value.c_str(), 1) != 0) fail(std::string("cannot set ") + name);
}

// A forked child that exits normally must not take its parent's folders with it.
void removeXdgRoot() {
  if (xdgRoot == nullptr || ::getpid() != xdgOwner) return;
  std::error_code ignored;
  std::filesystem::remove_all(*xdgRoot, ignored);
}

void makeXdgFolders() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/wrenloft-test.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot create a temporary folder under " + pattern);
  xdgRoot = new std::string(pattern);
  xdgOwner = ::getpid();
  std::atexit(removeXdgRoot);
  const std::pair<const char*, const char*> folders[] = {
      {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& [variable, name] : folders) {
    const std::string path = *xdgRoot + "/" + name;
    std::error_code error;
    std::filesystem::create_directory(path, error);
    if (error) fail("cannot create " + path);
    set(variable, path);
  }
  // The runtime folder must be private, or Qt warns and some clients refuse it.
  std::filesystem::permissions(*xdgRoot + "/runtime", std::filesystem::perms::owner_all);
}

// Runs ahead of every ordinary static initialiser, so nothing can cache a locale, time zone or
// font setup from the caller's session first.
__attribute__((constructor(101))) void sealEnvironment() {
  for (const char* name : kUnsetVariables) ::unsetenv(name);
  set("QT_QPA_PLATFORM", "offscreen");
  set("WRENLOFT_UNIT_TEST", "1");
  set("LANG", "en_US.UTF-8");
  set("TZ", "UTC");
  set("QT_FONT_DPI", "96");
  set("FONTCONFIG_FILE", WRENLOFT_TEST_FONTCONFIG_FILE);
  // An explicit resource folder (an installed one, say) is honoured; otherwise the build's.
  ::setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_TEST_RESOURCES_DIR, 0);
  ::tzset();
  makeXdgFolders();
}

}  // namespace

// The sanitizers read these before main; options given in the environment still win.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  wrenloft::platform::runExitBarriers();
  return result;
}
