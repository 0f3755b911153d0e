#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "web/blocking/package_records.h"

namespace wrenloft {

namespace platform {
class FileSystem;
}

inline constexpr std::uint64_t kMaxGenerationRecordBytes = 65'536;
inline constexpr std::uint64_t kMaxPackageFileBytes = 16'777'216;
inline constexpr std::uint64_t kMaxFeedFileBytes = 8'388'608;
inline constexpr std::uint64_t kMaxExtractedFileBytes = 100'663'296;

// Creates `path` and any missing parents, every new folder 0700; an existing folder is accepted.
// A symbolic link at `path` is refused with WebBlockingPackageError "cache directory type" before
// anything is made; a file in the way throws the platform's error.
void createPrivateDirectory(platform::FileSystem& fileSystem, const std::string& path);

// Throws "cache directory type" unless `path` is a real folder (a link to one fails too), and the
// platform's error when nothing can be found there.
void requireRealDirectory(const platform::FileSystem& fileSystem, const std::string& path);

// The bytes of a regular file of at most `limit` bytes, read without following a link: "file
// type or size" for a link, anything but a regular file or a larger file, "file size changed"
// for one that grows past the limit while it is read; the platform's error when it is missing.
std::string readBoundedFile(const platform::FileSystem& fileSystem, const std::string& path, std::uint64_t limit);

// The generation folders under one package store root ("generations/<id>/…").
class WebBlockingGenerationFiles {
 public:
  WebBlockingGenerationFiles(platform::FileSystem& fileSystem, std::string root);

  const std::string& root() const { return root_; }
  std::string generationsFolder() const;
  std::string generationFolder(std::string_view id) const;

  // Checks a generation again against everything it was made from: its place under the root,
  // its metadata, the digests of its archive and feed, the feed and archive validations, and the
  // unpacked "extension" folder file by file (no link, no extra file, none missing). Writes
  // nothing. Throws WebBlockingPackageError, the validators' errors, JSON and file errors.
  void verifyGeneration(const WebBlockingGeneration& generation) const;

  // Removes the folder of a generation that none of `pointers` names. Never fails; an id that is
  // no UUID names no folder of ours and removes nothing.
  void deleteGeneration(const WebBlockingGeneration& generation, const WebBlockingStoreState& pointers) noexcept;

  // Removes every UUID-named entry of "generations" that no pointer names; other names stay.
  // Never fails.
  void pruneGenerations(const WebBlockingStoreState& pointers) noexcept;

 private:
  platform::FileSystem& fileSystem_;
  std::string root_;
};

}  // namespace wrenloft
