/*
 * Finds the seed package, feed and record among the application's resources and turns them into
 * the set-up of the blocking store. Only the small record is read here; the package and the feed
 * are just located and their places passed on.
 */
#include "web/blocking/seed_resources.h"

#include <nlohmann/json.hpp>

#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"

namespace wrenloft {
namespace {

// The record holds two short texts; anything near this size is not one.
constexpr std::uint64_t kMaxSeedRecordBytes = 65'536;

}  // namespace

std::optional<WebBlockingStoreSetup> bundledStoreSetup(const platform::Resources& resources,
                                                       const platform::FileSystem& fileSystem, std::string root) {
  const std::optional<std::string> package = resources.find(kSeedPackageResource);
  const std::optional<std::string> feed = resources.find(kSeedFeedResource);
  const std::optional<std::string> record = resources.find(kSeedRecordResource);
  if (!package || !feed || !record) return std::nullopt;

  // The read is capped at kMaxSeedRecordBytes. Read and parse errors leave as exceptions, unlike a
  // well-formed record of the wrong shape, which gives nullopt.
  const nlohmann::json seed = nlohmann::json::parse(fileSystem.read(*record, kMaxSeedRecordBytes));
  if (!seed.is_object()) return std::nullopt;
  const auto version = seed.find("version");
  const auto digest = seed.find("packageSHA256");
  // The type is tested before get<std::string>() below, which would throw on a number or null.
  if (version == seed.end() || !version->is_string() || digest == seed.end() || !digest->is_string()) {
    return std::nullopt;
  }
  return WebBlockingStoreSetup{.root = std::move(root),
                               .bundledPackage = *package,
                               .bundledFeed = *feed,
                               .bundledVersion = version->get<std::string>(),
                               .bundledSHA256 = digest->get<std::string>()};
}

}  // namespace wrenloft
