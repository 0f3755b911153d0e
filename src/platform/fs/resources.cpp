/*
 * Finds a resource by joining its relative name to a list of candidate folders and returning the
 * first path where something exists. The list is built anew on each lookup from an environment
 * override and the install prefix, which by default is derived from the running program's own
 * path.
 */
#include "platform/fs/resources.h"

#include <unistd.h>

#include <array>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

std::string runningProgramPath() {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink() cuts a long path silently, so a result that fills the buffer may be incomplete and
  // counts as unknown.
  if (length <= 0 || std::size_t(length) >= buffer.size()) return {};
  return std::string(buffer.data(), std::size_t(length));
}

std::string runningProgramPrefix() {
  const std::string program = runningProgramPath();
  if (program.empty()) return {};
  return deletingLastPathComponent(deletingLastPathComponent(program));
}

Resources::Resources() : Resources(Env::processLookup(), runningProgramPrefix()) {}

Resources::Resources(EnvLookup env, std::string installPrefix, const FileSystem& fileSystem)
    : env_(std::move(env)), installPrefix_(std::move(installPrefix)), fileSystem_(fileSystem) {}

std::vector<std::string> Resources::searchFolders() const {
  std::vector<std::string> roots;
  // An empty override counts as unset. With the override "/a" and the prefix "/usr" the order is
  // /a, /a/Resources, /usr/share/wrenloft, /usr/share/wrenloft/Resources.
  if (auto overridden = env_ ? env_("WRENLOFT_RESOURCES_DIR") : std::nullopt; overridden && !overridden->empty()) {
    roots.push_back(standardizedPath(*overridden));
  }
  if (!installPrefix_.empty()) roots.push_back(appendingPathComponent(installPrefix_, "share/wrenloft"));
  std::vector<std::string> folders;
  for (const std::string& root : roots) {
    folders.push_back(root);
    folders.push_back(appendingPathComponent(root, "Resources"));
  }
  return folders;
}

std::optional<std::string> Resources::find(std::string_view relativePath) const {
  // A resource name never climbs out of the resource folders.
  std::string relative = standardizedPath(relativePath);
  if (relative.empty() || relative == "." || isAbsolutePath(relative) || relative.starts_with("..")) {
    return std::nullopt;
  }
  for (const std::string& folder : searchFolders()) {
    std::string candidate = appendingPathComponent(folder, relative);
    // Links are followed, so a dangling one is passed over for the next folder; an error thrown
    // here ends the search.
    if (fileSystem_.resolvedKind(candidate) != FileKind::none) return candidate;
  }
  return std::nullopt;
}

}  // namespace wrenloft::platform
