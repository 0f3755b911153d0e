#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/rule_list.h"

namespace wrenloft::platform {

class FileSystem;

// Compiled rule lists kept in one folder, one file per identifier, so a list compiled once is found
// again by later runs instead of being compiled anew.
class RuleListStore {
 public:
  // The folder must exist.
  RuleListStore(FileSystem& fileSystem, std::string folder);

  const std::string& folder() const { return folder_; }

  // The list compiled earlier under `identifier`, or none when there is none or its file is damaged
  // (the caller then compiles it again, which replaces the file).
  std::shared_ptr<const RuleList> lookUp(std::string_view identifier) const;

  // Compiles a content-rule-list JSON text and writes the compact file atomically, replacing any
  // earlier one. Throws platform::Error for a text the engine refuses and for a failed write.
  std::shared_ptr<const RuleList> compile(std::string_view identifier, std::string_view json);

  // Where the list of `identifier` is kept.
  std::string pathFor(std::string_view identifier) const;

 private:
  FileSystem& fileSystem_;
  std::string folder_;
};

// The largest compiled file read back (a maximal shard is far below it).
inline constexpr std::uint64_t kMaxRuleListFileBytes = 64ull * 1024 * 1024;

}  // namespace wrenloft::platform
