#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/env.h"
#include "platform/fs/file_system.h"

namespace wrenloft::platform {

// The application's resource folder: $WRENLOFT_RESOURCES_DIR, then <prefix>/share/wrenloft,
// each searched directly and then in its "Resources" subfolder.
class Resources {
 public:
  // The process environment and the prefix the running program is installed under, so an
  // installed copy finds its resources wherever its prefix was moved to.
  Resources();
  Resources(EnvLookup env, std::string installPrefix, const FileSystem& fileSystem = localFileSystem());

  // The folders searched, in order (whether or not they exist).
  std::vector<std::string> searchFolders() const;

  // The first existing item at `relativePath` ("Fonts/OpenDyslexic-Regular.otf", "help.md")
  // under the search folders.
  std::optional<std::string> find(std::string_view relativePath) const;

 private:
  EnvLookup env_;
  std::string installPrefix_;
  const FileSystem& fileSystem_;
};

// The running program's file, symbolic links resolved; empty when the system does not say.
std::string runningProgramPath();
// The folder above the running program's folder: "/usr" for "/usr/bin/wrenloft".
std::string runningProgramPrefix();

}  // namespace wrenloft::platform
