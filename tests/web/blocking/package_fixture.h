#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fs/file_system.h"
#include "web/blocking/package_records.h"
#include "zip/zip_builder.h"

namespace wrenloft::testing {

inline constexpr const char* kPackageVersion = "2025.1116.1723";

// The manifest of a package that passes every check.
nlohmann::json validManifest(const std::string& version = kPackageVersion);

// A package that passes every check: folders first, then every file the manifest and the
// runtime need, `manifest` written as "manifest.json".
ZipBuilder packageBuilder(const nlohmann::json& manifest = validManifest());
std::string validPackage();

// A feed with a version line, comments, block and exception rows.
std::string validFeed();

// validFeed() with another build number in its version line, so generations differ in identity.
std::string feedWithBuild(int build);

// Writes a generation folder as the store stages one: private folders at every level, the
// archive, the feed, the archive's files unpacked, then "generation.json".
WebBlockingGeneration stageTestGeneration(platform::FileSystem& fileSystem, const std::string& root,
                                          const std::string& archive, const std::string& feed,
                                          const std::string& version = kPackageVersion);

// The reason of the WebBlockingPackageError `action` throws, else a text saying what it threw.
std::string packageErrorOf(const std::function<void()>& action);
// The description of whatever platform::Error `action` throws; "" when nothing is thrown.
std::string errorDescriptionOf(const std::function<void()>& action);

}  // namespace wrenloft::testing
