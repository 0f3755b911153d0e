/*
 * Works out where the application keeps its data, settings, cache and runtime files. The paths are
 * computed anew on each call from the environment lookup given at construction: a base folder
 * comes from its variable or from the home folder, and the application's own names are appended. A
 * unit-test run redirects the support folder alone, to a temporary folder shared by the whole
 * process.
 */
#include "platform/fs/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/error.h"
#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

// Ties the folder's life to the object: the constructor creates it or throws, and the destructor
// deletes it with its contents.
class TemporarySupportFolder {
 public:
  TemporarySupportFolder() {
    std::string base = "/tmp";
    if (auto tmp = Env::value("TMPDIR"); tmp && isAbsolutePath(*tmp)) base = *tmp;
    std::string pattern = appendingPathComponent(base, "wrenloft-support-XXXXXX");
    // `mkdtemp` replaces the six X characters in the string it is given, so `pattern` holds the
    // real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw posixError(errno, "Could not create the temporary support folder in \u201C" + base + "\u201D");
    }
    path_ = pattern;
  }
  ~TemporarySupportFolder() {
    // The overload with an error code is used because an exception must not leave a destructor; a
    // failed removal is ignored.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

AppPaths::AppPaths() : AppPaths(Env::processLookup(), Env::isUnitTest()) {}

AppPaths::AppPaths(EnvLookup env, bool unitTest) : env_(std::move(env)), unitTest_(unitTest) {}

std::optional<std::string> AppPaths::absoluteVariable(const char* name) const {
  // A null lookup counts as every variable being unset, which leads to the fallbacks.
  std::optional<std::string> value = env_ ? env_(name) : std::nullopt;
  if (value && isAbsolutePath(*value)) return standardizedPath(*value);
  return std::nullopt;
}

std::string AppPaths::home() const {
  if (auto home = absoluteVariable("HOME")) return *home;
  // The entry belongs to the C library and may be overwritten by a later call, so the folder is
  // copied into the returned string at once. Without an entry the root folder is the last resort.
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::string AppPaths::dataHome() const {
  if (auto value = absoluteVariable("XDG_DATA_HOME")) return *value;
  return appendingPathComponent(home(), ".local/share");
}

std::string AppPaths::configHome() const {
  if (auto value = absoluteVariable("XDG_CONFIG_HOME")) return *value;
  return appendingPathComponent(home(), ".config");
}

std::string AppPaths::cacheHome() const {
  if (auto value = absoluteVariable("XDG_CACHE_HOME")) return *value;
  return appendingPathComponent(home(), ".cache");
}

std::optional<std::string> AppPaths::runtimeHome() const { return absoluteVariable("XDG_RUNTIME_DIR"); }

std::string AppPaths::supportDirectory() const {
  // Nothing else here looks at `unitTest_`: the defaults file and the browser folders still follow
  // the environment during a test run.
  if (unitTest_) return unitTestSupportDirectory();
  return appendingPathComponent(dataHome(), kSupportFolderName);
}

std::string AppPaths::defaultsFile() const {
  return appendingPathComponent(appendingPathComponent(configHome(), kSupportFolderName), kDefaultsFileName);
}

std::string AppPaths::browserDirectory() const {
  return appendingPathComponent(dataHome(), kBrowserFolderName);
}

std::string AppPaths::browserProfileDirectory() const {
  return appendingPathComponent(browserDirectory(), "WebProfile");
}

std::string AppPaths::browserCacheDirectory() const {
  return appendingPathComponent(cacheHome(), kBrowserFolderName);
}

std::optional<std::string> AppPaths::runtimeDirectory() const {
  if (auto runtime = runtimeHome()) return appendingPathComponent(*runtime, "wrenloft");
  // Unlike data, configuration and cache, the runtime folder has no fallback under the home
  // folder, so callers must handle none.
  return std::nullopt;
}

std::string AppPaths::unitTestSupportDirectory() {
  // Initialised on the first call, even when several threads arrive together. If creation throws,
  // the next call tries again.
  static const TemporarySupportFolder folder;
  return folder.path();
}

}  // namespace wrenloft::platform
