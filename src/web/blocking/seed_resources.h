#pragma once

#include <optional>
#include <string>

#include "web/blocking/package_store.h"

namespace wrenloft {

namespace platform {
class FileSystem;
class Resources;
}  // namespace platform

// The seed package among the application's resources.
inline constexpr const char* kSeedPackageResource = "Wrenloft-blocking-uBOLite.zip";
inline constexpr const char* kSeedFeedResource = "Wrenloft-blocking-feed.txt";
inline constexpr const char* kSeedRecordResource = "Wrenloft-blocking-seed.json";

// The store set-up for `root` with the seed resources: none when one of the three is missing or
// the seed record lacks its "version" or "packageSHA256" text. A read error or a record that is
// not JSON throws as the platform does.
std::optional<WebBlockingStoreSetup> bundledStoreSetup(const platform::Resources& resources,
                                                       const platform::FileSystem& fileSystem, std::string root);

}  // namespace wrenloft
