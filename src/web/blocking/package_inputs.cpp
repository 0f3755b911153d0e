/*
 * Takes scripts and JSON from an unpacked package and throws unless they have the exact form
 * expected. The functions are separate steps for a caller to combine: reading a script file,
 * finding the id in a scriptlet's closing call, filtering CSS data and checking script syntax. The
 * only state they share is the byte total that the caller passes from one script read to the next.
 * A wrong form throws incompatiblePackage, malformed JSON throws nlohmann's parse_error, and too
 * many script bytes in total throw Failure::limit.
 */
#include "web/blocking/package_inputs.h"

#include <optional>
#include <set>
#include <vector>

#include "platform/format/json_reader.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "platform/unicode/utf.h"
#include "web/blocking/blocking_errors.h"
#include "web/script_syntax_check.h"

namespace wrenloft {
namespace {

using platform::FileKind;

[[noreturn]] void incompatible(std::string detail) {
  throw WebBlockingLegacy::Failure::incompatiblePackage(std::move(detail));
}

bool isScriptSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmedEnd(std::string_view text) {
  while (!text.empty() && isScriptSpace(text.back())) text.remove_suffix(1);
  return text;
}

// True for an integer from 0 to count - 1. Unsigned values are compared as unsigned, since one
// above the int64 range would turn negative in the signed branch.
bool isPosition(const nlohmann::json& value, std::size_t count) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() < count;
  const std::int64_t n = value.get<std::int64_t>();
  return n >= 0 && static_cast<std::uint64_t>(n) < count;
}

// An empty array passes, whatever the test.
bool isArrayOf(const nlohmann::json& value, bool (nlohmann::json::*test)() const noexcept) {
  if (!value.is_array()) return false;
  for (const nlohmann::json& element : value) {
    if (!(element.*test)()) return false;
  }
  return true;
}

}  // namespace

// Returns the script's bytes and adds its size to `total`, which the caller keeps across all
// scripts of a package. The size is added before the read, so it stays counted when the read then
// fails.
std::string readPackageScript(const platform::FileSystem& fileSystem, const std::string& root,
                              const std::string& relativePath, std::uint64_t& total) {
  const std::string path = platform::standardizedPath(platform::appendingPathComponent(root, relativePath));
  // The root is free of links, so a link can only sit on one of the relative path's own levels;
  // each is looked at without following it, which also catches a link that stays inside the
  // package.
  std::string level = root;
  std::string_view rest = relativePath;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Empty and "." components name no new level, so "a//./b" is probed as "a" and then "a/b".
    if (component.empty() || component == ".") continue;
    level = platform::appendingPathComponent(level, component);
    const std::optional<FileKind> kind = fileSystem.probe(level, platform::FollowLinks::no);
    if (kind == FileKind::symlink) incompatible("symlink in " + relativePath);
    // The first level that is no directory ends the walk; whether the whole path is a usable file
    // is decided below.
    if (kind != FileKind::directory) break;
  }

  std::uint64_t size = 0;
  const std::optional<FileKind> kind = fileSystem.probe(path, platform::FollowLinks::no);
  if (!kind || *kind == FileKind::none) incompatible("missing " + relativePath);
  if (*kind != FileKind::regular) incompatible("invalid or oversized " + relativePath);
  try {
    size = fileSystem.fileSize(path);
  } catch (const platform::Error&) {
    incompatible("missing " + relativePath);
  }
  if (size > kMaxPackageScriptBytes) incompatible("invalid or oversized " + relativePath);

  // Tested on the reported size, so the file that would pass the limit is never read. A total
  // exactly at the limit is accepted.
  total += size;
  if (total > kMaxPackageScriptsTotalBytes) {
    throw WebBlockingLegacy::Failure::limit("script inputs exceed 16 MiB");
  }

  // The size just measured is the read limit, and the byte count must then equal it. A file that
  // grew or shrank in between is refused, and so is an empty one.
  platform::RegularFileRead read = fileSystem.readRegularFile(path, size);
  if (read.outcome != platform::RegularFileRead::Outcome::read || read.bytes.size() != size || read.bytes.empty() ||
      !platform::isValidUtf8(read.bytes)) {
    incompatible("invalid UTF-8 or changed " + relativePath);
  }
  return std::move(read.bytes);
}

std::string scriptletInvocationID(std::string_view text) {
  // The end of the text must be `})("<36 characters>");`, then optionally "void 0;", with white
  // space allowed around it.
  std::string_view rest = trimmedEnd(text);
  constexpr std::string_view kVoid = "void 0;";
  if (rest.ends_with(kVoid)) rest = trimmedEnd(rest.substr(0, rest.size() - kVoid.size()));
  constexpr std::string_view kOpen = "})(\"";
  constexpr std::string_view kClose = "\");";
  constexpr std::size_t kLength = 36;
  // The shortest accepted ending is 4 + 36 + 3 = 43 characters. Testing this first keeps the
  // substr below from starting before the text.
  if (!rest.ends_with(kClose) || rest.size() < kOpen.size() + kLength + kClose.size()) {
    incompatible("unsupported scriptlet invocation/secret");
  }
  rest.remove_suffix(kClose.size());
  const std::string_view id = rest.substr(rest.size() - kLength);
  rest.remove_suffix(kLength);
  if (!rest.ends_with(kOpen)) incompatible("unsupported scriptlet invocation/secret");
  // This loop checks only the characters, so hyphens pass in any place; Uuid::parse has the last
  // word. The id is returned with its letter case unchanged.
  for (char c : id) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '-') incompatible("unsupported scriptlet invocation/secret");
  }
  if (!platform::Uuid::parse(id)) incompatible("unsupported scriptlet invocation/secret");
  return std::string(id);
}

// Turns the platform parser's error into nlohmann's own type, so callers need to catch only that
// one for malformed JSON.
nlohmann::json parsePackageJson(std::string_view text) {
  try {
    return platform::parseJson(text);
  } catch (const platform::JsonDecodeError& error) {
    throw nlohmann::json::parse_error::create(101, 0, error.what(), nullptr);
  }
}

// Returns the data with every reference to a structured selector, one whose text starts with '{',
// removed from the selector lists. The selectors themselves stay, so the remaining indexes keep
// their meaning.
nlohmann::json sanitizedSpecificCSSData(std::string_view json, const std::string& ruleset) {
  nlohmann::json data = parsePackageJson(json);
  // Gives null for a missing member or a document that is no object, which lets the shape test
  // below cover both cases.
  const auto member = [&](const char* name) -> const nlohmann::json* {
    if (!data.is_object()) return nullptr;
    const auto found = data.find(name);
    return found == data.end() ? nullptr : &*found;
  };
  const nlohmann::json* rulesetId = member("rulesetId");
  const nlohmann::json* selectors = member("selectors");
  const nlohmann::json* selectorLists = member("selectorLists");
  const nlohmann::json* selectorListRefs = member("selectorListRefs");
  const nlohmann::json* hostnames = member("hostnames");
  const nlohmann::json* hasEntities = member("hasEntities");
  const nlohmann::json* regexes = member("regexes");
  // Each pointer is tested before it is used, so the order of the terms matters. hostnames and
  // selectorListRefs run in parallel, and regexes is a flat array of triples.
  const bool shaped = rulesetId && rulesetId->is_string() && rulesetId->get_ref<const std::string&>() == ruleset &&
                      selectors && isArrayOf(*selectors, &nlohmann::json::is_string) && selectorLists &&
                      isArrayOf(*selectorLists, &nlohmann::json::is_string) && selectorListRefs &&
                      isArrayOf(*selectorListRefs, &nlohmann::json::is_number_integer) && hostnames &&
                      isArrayOf(*hostnames, &nlohmann::json::is_string) && hasEntities && hasEntities->is_boolean() &&
                      regexes && regexes->is_array() && regexes->size() % 3 == 0 &&
                      selectorListRefs->size() == hostnames->size();
  if (!shaped) incompatible("unsupported specific CSS data: " + ruleset);
  const std::size_t listCount = selectorLists->size();
  for (const nlohmann::json& ref : *selectorListRefs) {
    if (!isPosition(ref, listCount)) incompatible("unsupported specific CSS data: " + ruleset);
  }

  // Each triple is two strings followed by a position in selectorLists.
  for (std::size_t i = 0; i < regexes->size(); i += 3) {
    if (!(*regexes)[i].is_string() || !(*regexes)[i + 1].is_string() || !isPosition((*regexes)[i + 2], listCount)) {
      incompatible("invalid specific CSS regex data: " + ruleset);
    }
  }

  const std::size_t selectorCount = selectors->size();
  std::vector<bool> structured(selectorCount, false);
  for (std::size_t i = 0; i < selectorCount; ++i) {
    const std::string& selector = (*selectors)[i].get_ref<const std::string&>();
    if (!selector.starts_with('{')) continue;
    if (!parsePackageJson(selector).is_object()) incompatible("invalid structured CSS selector: " + ruleset);
    structured[i] = true;
  }

  // Built apart from `data`, because selectorLists still points into it during the loop.
  nlohmann::json rewritten = nlohmann::json::array();
  for (const nlohmann::json& list : *selectorLists) {
    // A list is text such as "0,1,-2,2", and the brackets make it a JSON array. If only selector 1
    // is structured, both 1 and -2 name it and the list becomes "0,2". An empty list parses as []
    // and stays empty.
    const nlohmann::json values = parsePackageJson("[" + list.get<std::string>() + "]");
    std::string kept;
    for (const nlohmann::json& value : values) {
      if (!value.is_number_integer()) incompatible("invalid specific CSS indexes: " + ruleset);
      // A negative value n names selector -n - 1.
      std::int64_t position = 0;
      if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n >= selectorCount) incompatible("invalid specific CSS indexes: " + ruleset);
        position = static_cast<std::int64_t>(n);
      } else {
        const std::int64_t n = value.get<std::int64_t>();
        // -1 gives 0 and -3 gives 2. Adding before negating keeps the lowest int64 value from
        // overflowing.
        position = n >= 0 ? n : -(n + 1);
        if (static_cast<std::uint64_t>(position) >= selectorCount) {
          incompatible("invalid specific CSS indexes: " + ruleset);
        }
      }
      if (structured[static_cast<std::size_t>(position)]) continue;
      if (!kept.empty()) kept += ',';
      // Written with its original sign, since only the lookup uses the converted position.
      kept += value.dump();
    }
    // A list that lost all its entries is still added as an empty string; dropping it would shift
    // the positions that selectorListRefs and regexes refer to.
    rewritten.push_back(std::move(kept));
  }
  data["selectorLists"] = std::move(rewritten);
  return data;
}

namespace WebBlockingLegacy {

void checkScriptSyntax(std::string_view script, const std::string& name) {
  // The qualifier is needed: inside this namespace the plain name finds only this two-argument
  // function. Without a parser the script is refused, not let through unchecked.
  switch (wrenloft::checkScriptSyntax(script)) {
    case ScriptSyntax::valid: return;
    case ScriptSyntax::parserUnavailable: incompatible("JavaScript parser unavailable");
    case ScriptSyntax::invalid: break;
  }
  incompatible("JavaScript syntax in " + name);
}

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
