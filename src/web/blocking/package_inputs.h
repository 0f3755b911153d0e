#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wrenloft {

namespace platform {
class FileSystem;
}

// How much package text the page-script builder may read: one file, and all files of one build.
inline constexpr std::uint64_t kMaxPackageScriptBytes = 4'194'304;
inline constexpr std::uint64_t kMaxPackageScriptsTotalBytes = 16'777'216;

// The text of `relativePath` under `root` (a folder already free of links). A link anywhere on
// the relative path, a missing, irregular, oversized, empty or non-UTF-8 file, or a file that
// changed size while read throws WebBlockingLegacy::Failure `incompatiblePackage`; `total` counts
// the bytes of the whole build and throws `limit` past 16 MiB before the file is read.
std::string readPackageScript(const platform::FileSystem& fileSystem, const std::string& root,
                              const std::string& relativePath, std::uint64_t& total);

// The identifier with which a scriptlet file's closing invocation is called, exactly as written
// (letter case included); throws `incompatiblePackage` when the file does not end that way.
std::string scriptletInvocationID(std::string_view text);

// A package file's JSON, nested at most as deep as the platform reader allows. Every fault, a
// number out of a double's range or nesting too deep included, throws the JSON library's
// parse_error, so it passes through as the parser's own.
nlohmann::json parsePackageJson(std::string_view text);

// One ruleset's site-specific selector data, checked, with every selector list stripped of its
// references to structured ("{…}") selectors. Throws `incompatiblePackage` for data of another
// shape; JSON parse errors pass through.
nlohmann::json sanitizedSpecificCSSData(std::string_view json, const std::string& ruleset);

namespace WebBlockingLegacy {

// Parses `script` without running it; throws `incompatiblePackage` "JavaScript syntax in "
// `name` when it does not parse.
void checkScriptSyntax(std::string_view script, const std::string& name);

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
