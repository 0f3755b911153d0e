/*
 * Keeps compiled rule lists as files in one folder: compile turns JSON into a list and saves it,
 * and lookUp rebuilds the list from that file in a later run. Both check the identifier before it
 * becomes part of a path.
 */
#include "platform/web/rule_list_store.h"

#include "platform/core/error.h"
#include "platform/fs/file_system.h"

namespace wrenloft::platform {
namespace {

// Identifiers become file names: anything beyond letters, digits, ".", "-" and "_" is refused so
// an identifier can never name a path outside the folder.
bool isSafeIdentifier(std::string_view identifier) {
  // Refusing a leading dot rules out "." and "..". At 200 characters, the name with ".rules" comes
  // to 206 bytes.
  if (identifier.empty() || identifier.size() > 200 || identifier.front() == '.') return false;
  for (char c : identifier) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// The file system is held by reference and must outlive the store. Trailing slashes are dropped so
// that "/data/" and "/data" give the same paths.
RuleListStore::RuleListStore(FileSystem& fileSystem, std::string folder)
    : fileSystem_(fileSystem), folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// Does not check the identifier itself.
std::string RuleListStore::pathFor(std::string_view identifier) const {
  return folder_ + "/" + std::string(identifier) + ".rules";
}

std::shared_ptr<const RuleList> RuleListStore::lookUp(std::string_view identifier) const {
  if (!isSafeIdentifier(identifier)) return nullptr;
  // A std::exception from reading the file or from a stored regex that does not compile ends as
  // none, like a damaged file.
  try {
    const std::string path = pathFor(identifier);
    if (fileSystem_.kind(path) != FileKind::regular) return nullptr;
    auto rules = RuleList::deserialize(fileSystem_.read(path, kMaxRuleListFileBytes));
    if (!rules) return nullptr;
    return std::make_shared<const RuleList>(std::string(identifier), std::move(*rules));
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<const RuleList> RuleListStore::compile(std::string_view identifier, std::string_view json) {
  if (!isSafeIdentifier(identifier)) {
    throw Error(ErrorDomain::blocking, 21, "Content rule list rejected: unusable identifier");
  }
  // Parsing comes before writing, so a refused text leaves the earlier file as it was.
  auto list = std::make_shared<const RuleList>(std::string(identifier), RuleList::parseRules(json));
  fileSystem_.writeAtomically(pathFor(identifier), list->serialized());
  return list;
}

}  // namespace wrenloft::platform
