#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace wrenloft {

inline constexpr std::size_t kMaxPackageArchiveBytes = 16'777'216;
inline constexpr std::size_t kMaxPackageEntries = 5000;
inline constexpr std::uint64_t kMaxPackageExpandedBytes = 100'663'296;
inline constexpr std::size_t kPackageExtractionChunk = 16'384;

// The archive's files by path (as the reader decodes it), with their uncompressed bytes.
using WebBlockingPackageFiles = std::map<std::string, std::string>;

// Checks that `archive` is the uBO Lite build for Safari with `version`, as a flat, unencrypted ZIP
// of bounded size whose paths are safe to unpack, holding every file its manifest and the runtime
// need, and returns its files unpacked in memory. Touches no file. Throws
// WebBlockingPackageError::invalid with a fixed reason, the ZIP reader's own error, or the JSON
// parser's error for a manifest that is no JSON.
WebBlockingPackageFiles validateExtensionArchive(std::string_view archive, std::string_view version);

// Our own walk over the ZIP structure, before the reader parses anything: finds the end record,
// checks every central header against its local header, and returns the entry count the end
// record announces. All offsets are 64-bit, so no crafted field can wrap. Throws `invalid`.
std::size_t readZipCentralDirectory(std::string_view archive);

// Three dot-separated parts of one to four ASCII digits, the first exactly four: 2025.1125.1651.
bool isValidReleaseTag(std::string_view text);

// A relative "/"-separated path of at most 1,024 bytes with no "\", ":", control character,
// empty, "." or ".." component. A folder's one trailing "/" is allowed when `isFolder`.
bool isSafeArchivePath(std::string_view path, bool isFolder);

}  // namespace wrenloft
