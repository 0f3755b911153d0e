#pragma once

#include <string>
#include <vector>

namespace wrenloft::platform {

// A fresh folder for one test (under $TMPDIR or /tmp), removed with its contents afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string child(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Test helpers over plain POSIX calls, independent of the code under test. They throw
// std::runtime_error on failure.
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& path);
// The permission bits of a file or folder (not following a final symlink).
unsigned permissionBits(const std::string& path);

}  // namespace wrenloft::platform
