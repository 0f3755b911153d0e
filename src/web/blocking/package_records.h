#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format/timestamp.h"

namespace wrenloft {

namespace platform {
class FileSystem;
}

// One generation of the blocking package on disk: the archive and feed exactly as received, the
// archive unpacked into "extension", and "generation.json" describing it.
struct WebBlockingGeneration {
  std::string id;  // lower-case UUID text, also the name of the generation folder
  std::string version;
  std::string packageSHA256;  // 64 lower-case hexadecimal digits
  std::string feedSHA256;
  // The absolute path of the generation's "extension" folder, ending in "/". Written to JSON as
  // a file URL (see directoryFileUrl).
  std::string directory;
  platform::Timestamp created{};

  bool operator==(const WebBlockingGeneration&) const = default;
};

// Which generation is current, which was current before it (the rollback target), which is
// staged, and when the store last checked for updates.
struct WebBlockingStoreState {
  std::optional<WebBlockingGeneration> current;
  std::optional<WebBlockingGeneration> previous;
  std::optional<WebBlockingGeneration> staged;
  std::optional<platform::Timestamp> lastAttempt;
  std::optional<platform::Timestamp> lastSuccessfulCheck;

  bool operator==(const WebBlockingStoreState&) const = default;
};

// The content of "state.json". `rejected` holds candidate identities that must never be staged
// again, in the order they were refused; it only grows.
struct WebBlockingDiskState {
  WebBlockingStoreState snapshot;
  std::vector<std::string> rejected;

  bool operator==(const WebBlockingDiskState&) const = default;
};

// The content of "generation.json", written once when the generation is staged. A source is
// "bundled" for the seed package, else the absolute URL it was downloaded from.
struct WebBlockingGenerationRecord {
  WebBlockingGeneration generation;
  std::string packageSource;
  std::string feedSource;

  bool operator==(const WebBlockingGenerationRecord&) const = default;
};

inline constexpr std::string_view kBundledSource = "bundled";
inline constexpr std::string_view kStateFileName = "state.json";
inline constexpr std::string_view kGenerationsFolderName = "generations";
inline constexpr std::string_view kPackageFileName = "package.zip";
inline constexpr std::string_view kFeedFileName = "feed.txt";
inline constexpr std::string_view kExtensionFolderName = "extension";
inline constexpr std::string_view kGenerationFileName = "generation.json";
inline constexpr std::uint64_t kMaxStateFileBytes = 1'048'576;

// version + ":" + package digest + ":" + feed digest: names a candidate's content whatever its
// folder or time, so a refused pair is recognised when it is offered again.
std::string candidateIdentity(std::string_view version, std::string_view packageSHA256, std::string_view feedSHA256);
std::string candidateIdentity(const WebBlockingGeneration& generation);

// True when every byte is 0-9 or a-f (the empty text included).
bool isLowercaseHex(std::string_view text);
// True when the UTF-8 text holds a scalar below U+0020 or U+007F.
bool hasControlCharacter(std::string_view text);

// "file://" + the path with every byte other than unreserved characters and "/" percent-encoded.
std::string directoryFileUrl(std::string_view directory);
// The path behind a URL written by directoryFileUrl: an absolute path ending in "/". Any other
// text (another scheme, a host, a relative or file path, an escape we never write) gives none.
std::optional<std::string> directoryFromFileUrl(std::string_view url);

// Compact JSON in field order, optional fields left out, times as reference-date seconds.
std::string encodeWebBlockingDiskState(const WebBlockingDiskState& state);
std::string encodeWebBlockingGenerationRecord(const WebBlockingGenerationRecord& record);
// Every non-optional key is required; null reads as absent; unknown keys are ignored. Throws
// JsonDecodeError.
WebBlockingDiskState decodeWebBlockingDiskState(std::string_view json);
WebBlockingGenerationRecord decodeWebBlockingGenerationRecord(std::string_view json);

// Writes root/"state.json" atomically, private to the user. Errors are thrown; the old file stays.
void saveWebBlockingDiskState(platform::FileSystem& fileSystem, const std::string& root,
                              const WebBlockingDiskState& state);
// Reads root/"state.json": the empty state when nothing is there or it does not decode (the
// store then starts over), a thrown error for a link, a non-regular file, one over 1 MiB or one
// that cannot be read.
WebBlockingDiskState loadWebBlockingDiskState(const platform::FileSystem& fileSystem, const std::string& root);

}  // namespace wrenloft
