#pragma once

#include <optional>
#include <string>

#include "platform/core/env.h"

namespace wrenloft::platform {

// The application's folders, from the XDG variables with their standard fallbacks (a relative
// value counts as unset). Nothing is created here except the per-process support folder of a
// unit-test run.
class AppPaths {
 public:
  // Reads the real environment; the support folder is temporary when WRENLOFT_UNIT_TEST=1.
  AppPaths();
  AppPaths(EnvLookup env, bool unitTest);

  // $HOME, else the account's home folder from the password database.
  std::string home() const;
  std::string dataHome() const;    // $XDG_DATA_HOME or ~/.local/share
  std::string configHome() const;  // $XDG_CONFIG_HOME or ~/.config
  std::string cacheHome() const;   // $XDG_CACHE_HOME or ~/.cache
  std::optional<std::string> runtimeHome() const;  // $XDG_RUNTIME_DIR, if set

  // "<data>/Wrenloft"; under a unit-test run a temporary folder of this process instead.
  std::string supportDirectory() const;
  // "<config>/Wrenloft/defaults.json"
  std::string defaultsFile() const;
  // "<data>/Wrenloft Browser"
  std::string browserDirectory() const;
  // "<data>/Wrenloft Browser/WebProfile"
  std::string browserProfileDirectory() const;
  // "<cache>/Wrenloft Browser"
  std::string browserCacheDirectory() const;
  // "<runtime>/wrenloft", if there is a runtime folder.
  std::optional<std::string> runtimeDirectory() const;

  // The temporary support folder of this process: created (0700) on first use, removed with
  // everything in it when the process exits normally.
  static std::string unitTestSupportDirectory();

 private:
  std::optional<std::string> absoluteVariable(const char* name) const;

  EnvLookup env_;
  bool unitTest_;
};

inline constexpr const char* kSupportFolderName = "Wrenloft";
inline constexpr const char* kBrowserFolderName = "Wrenloft Browser";
inline constexpr const char* kDefaultsFileName = "defaults.json";

}  // namespace wrenloft::platform
