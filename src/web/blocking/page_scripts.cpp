/*
 * Builds two JavaScript texts from an extracted extension folder: scriptlets for the page's world
 * and cosmetic filtering for an isolated one. One reader fetches the package files under a shared
 * total and tests scripts for a marker and for syntax. The pieces are joined in a fixed order
 * behind the site exception guard, inside a function that the guard can return from. A file that
 * does not fit throws, so the caller gets both scripts or neither.
 */
#include "web/blocking/page_scripts.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/package_inputs.h"

namespace wrenloft {
namespace {

// This order is also the order of the pieces in both scripts. The cosmetic files of all three are
// required, while a page-world scriptlet file is read only for a ruleset whose details list one.
constexpr std::array<const char*, 3> kRulesets = {"ublock-filters", "easylist", "easyprivacy"};

constexpr const char* kScriptletDetails = "rulesets/scriptlet-details.json";
// The ruleset name and ".js" are appended, as in "rulesets/scripting/scriptlet/main/easylist.js".
constexpr const char* kScriptletFolder = "rulesets/scripting/scriptlet/main/";
constexpr const char* kScriptletBegin = "rulesets/scripting/scriptlet/main/scriptlet-begin.js";
constexpr const char* kScriptletEnd = "rulesets/scripting/scriptlet/main/scriptlet-end.js";
constexpr const char* kIsolatedAPI = "js/scripting/isolated-api.js";
constexpr const char* kCSSSpecific = "js/scripting/css-specific.js";
constexpr const char* kCSSGeneric = "js/scripting/css-generic.js";

// The first newline ends a line comment left open by the previous piece, and the semicolon ends
// its last statement. Without it, a piece starting with a parenthesis could be parsed as a call on
// the one before.
constexpr const char* kSeparator = "\n;\n";

// The few extension services the cosmetic scripts expect, served from the data carried in the
// script: nothing here reaches a native handler or any stored data, and `chrome` stays local.
constexpr const char* kStorageFacade =
    ";\n"
    "const cssSession = Object.create(null);\n"
    "const chrome = {storage: {\n"
    "  local: {get: async function(key){ const answer = {}; answer[key] = cssData[key]; return answer; }},\n"
    "  session: {\n"
    "    get: async function(key){ const answer = {}; answer[key] = cssSession[key]; return answer; },\n"
    "    set: async function(values){ Object.assign(cssSession, values); }\n"
    "  }\n"
    "}};\n"
    "self.cssAPI = {insert: function(css){\n"
    "  const style = document.createElement('style');\n"
    "  style.setAttribute('data-wrenloft-blocking', 'compatible');\n"
    "  style.textContent = css;\n"
    "  (document.head || document.documentElement).appendChild(style);\n"
    "}};\n"
    "if(typeof Set.prototype.difference !== 'function'){\n"
    "  Object.defineProperty(Set.prototype, 'difference', {configurable: true, writable: true, enumerable: false,\n"
    "    value: function(other){ const result = new Set(); for(const value of this){ if(!other.has(value)){ "
    "result.add(value); } } return result; }});\n"
    "}";

[[noreturn]] void incompatible(std::string detail) {
  throw WebBlockingLegacy::Failure::incompatiblePackage(std::move(detail));
}

std::string joined(const std::vector<std::string>& pieces, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += separator;
    text += pieces[i];
  }
  return text;
}

// The folder with its links resolved, so that every link the reader meets lies inside it.
std::string resolvedFolder(const std::string& folder) {
  // With a null buffer realpath allocates the result with malloc, hence std::free as the deleter.
  // When it fails, the folder is used as given.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
  return platform::standardizedPath(resolved ? std::string(resolved.get()) : folder);
}

// Reads every piece through one running total and checks its layout marker and syntax.
class PackageReader {
 public:
  PackageReader(const platform::FileSystem& fileSystem, std::string root)
      : fileSystem_(fileSystem), root_(std::move(root)) {}

  std::string read(const std::string& path) { return readPackageScript(fileSystem_, root_, path, total_); }

  // The marker is a plain substring search, a cheap sign that the file still has the layout the
  // assembly relies on. The path appears in the error so that the failing file can be found.
  std::string script(const std::string& path, const char* marker) {
    std::string text = read(path);
    if (text.find(marker) == std::string::npos) incompatible("unsupported layout in " + path);
    WebBlockingLegacy::checkScriptSyntax(text, path);
    return text;
  }

 private:
  // Held by reference, so the file system must outlive the reader.
  const platform::FileSystem& fileSystem_;
  std::string root_;
  std::uint64_t total_ = 0;
};

// Which of the known rulesets carry page-world scriptlets.
std::set<std::string> rulesetsWithMainScriptlets(const std::string& text) {
  // The expected shape is a list of pairs such as ["easylist", {"MAIN": ["name"]}]. That entry
  // puts easylist into the result; with an empty "MAIN" list it would only be checked.
  const nlohmann::json details = parsePackageJson(text);
  if (!details.is_array()) incompatible("invalid scriptlet-details.json");
  for (const nlohmann::json& entry : details) {
    if (!entry.is_array()) incompatible("invalid scriptlet-details.json");
  }
  std::set<std::string> seen;
  std::set<std::string> withMain;
  for (const nlohmann::json& entry : details) {
    if (entry.size() != 2 || !entry[0].is_string() || !entry[1].is_object()) {
      incompatible("invalid scriptlet details entry");
    }
    // The lists of each world are checked, although only "MAIN" is used afterwards.
    for (const auto& [world, names] : entry[1].items()) {
      if (!names.is_array()) incompatible("invalid scriptlet details entry");
      for (const nlohmann::json& name : names) {
        if (!name.is_string()) incompatible("invalid scriptlet details entry");
      }
    }
    const std::string& ruleset = entry[0].get_ref<const std::string&>();
    // A ruleset listed twice is refused, so there is never a question of which entry counts.
    if (!seen.insert(ruleset).second) incompatible("invalid scriptlet details entry");
    const auto main = entry[1].find("MAIN");
    if (main != entry[1].end() && !main->empty()) withMain.insert(ruleset);
  }
  // Names outside kRulesets can be in here too; the caller asks only for the ones it knows.
  return withMain;
}

}  // namespace

// The text uses `return` and declares `exceptions` and `isExcepted`, so it has to stand at the
// start of a function body whose other code does not declare those names at the same level.
std::string siteExceptionGuard(const std::vector<std::string>& exceptions) {
  std::string guard =
      "if(document.location.protocol !== 'https:' && document.location.protocol !== 'http:'){return;}\n";
  // The JSON dump doubles as a JavaScript array literal with its quoting done; no exceptions give
  // [].
  guard += "const exceptions = " + nlohmann::json(exceptions).dump() + ";\n";
  guard +=
      "const isExcepted = function(host){\n"
      "  let name = String(host).toLowerCase();\n"
      "  if(name.endsWith('.')){ name = name.slice(0, -1); }\n"
      "  return exceptions.some(function(exception){ return name === exception || name.endsWith('.' + exception); });\n"
      "};\n"
      "if(isExcepted(document.location.hostname)){return;}\n"
      "if(document.location.ancestorOrigins){\n"
      "  for(const origin of Array.from(document.location.ancestorOrigins)){\n"
      "    const match = /^https?:\\/\\/([^/:]+)(?::[0-9]+)?(?:\\/|$)/i.exec(origin);\n"
      "    if(match && isExcepted(match[1])){return;}\n"
      "  }\n"
      "}else if(exceptions.length > 0 && window !== window.top){\n"
      "  try{ if(isExcepted(window.top.location.hostname)){return;} }catch(error){return;}\n"
      "}";
  return guard;
}

namespace WebBlockingLegacy {

WebBlockingUserScripts makeUserScripts(const platform::FileSystem& fileSystem, const std::string& extensionFolder,
                                       bool enabled, const std::vector<std::string>& siteExceptions,
                                       const std::vector<std::string>& blockedDomains) {
  // Comes before the lists are checked or a file is read, so switched-off blocking does not fail
  // on a bad package.
  if (!enabled) return {};
  const std::vector<std::string> sites = validatedBlockingDomains(siteExceptions);
  (void)validatedBlockingDomains(blockedDomains);

  PackageReader reader(fileSystem, resolvedFolder(extensionFolder));
  const std::set<std::string> withMain = rulesetsWithMainScriptlets(reader.read(kScriptletDetails));
  // These two must have page-world scriptlets; easylist may lack them and is then skipped below.
  if (!withMain.contains("ublock-filters") || !withMain.contains("easyprivacy")) {
    incompatible("missing default main scriptlets");
  }

  std::vector<std::string> pagePieces;
  pagePieces.push_back(reader.script(kScriptletBegin, "uBOL_scriptletFrameworkBegin"));
  // Taken from the begin piece as the reference. Each later scriptlet piece must carry the same
  // ID, so files that do not belong together are refused instead of assembled.
  const std::string secret = scriptletInvocationID(pagePieces.back());
  for (const char* ruleset : kRulesets) {
    if (!withMain.contains(ruleset)) continue;
    pagePieces.push_back(reader.script(std::string(kScriptletFolder) + ruleset + ".js", "uBOL_scriptlets"));
    if (scriptletInvocationID(pagePieces.back()) != secret) {
      incompatible(std::string("mismatched scriptlet secret: ") + ruleset);
    }
  }
  // Has to come last, since the pieces run from top to bottom between the framework's begin and
  // end.
  pagePieces.push_back(reader.script(kScriptletEnd, "uBOL_scriptletFrameworkEnd"));
  if (scriptletInvocationID(pagePieces.back()) != secret) incompatible("mismatched scriptlet end secret");

  const std::string isolatedAPI = reader.script(kIsolatedAPI, "self.isolatedAPI");
  const std::string cssSpecific = reader.script(kCSSSpecific, "uBOL_cssSpecific");
  const std::string cssGeneric = reader.script(kCSSGeneric, "uBOL_cssGeneric");

  nlohmann::json cssData = nlohmann::json::object();
  // isolatedAPI leads and the two shared css scripts are added after the loop, so they run once
  // all the rulesets' pieces have run.
  std::vector<std::string> cosmeticPieces = {isolatedAPI};
  for (const char* ruleset : kRulesets) {
    const std::string name = ruleset;
    cssData["css.specific." + name] =
        sanitizedSpecificCSSData(reader.read("rulesets/scripting/specific/" + name + ".json"), name);
    cosmeticPieces.push_back(reader.script("rulesets/scripting/specific/" + name + ".js", "specificImports"));
    cosmeticPieces.push_back(reader.script("rulesets/scripting/generic/" + name + ".js", "genericSelectorMaps"));
  }
  cosmeticPieces.push_back(cssSpecific);
  cosmeticPieces.push_back(cssGeneric);
  // The double braces make an object, {"none": ["example.com"]} for one exception, not a nested
  // array.
  cssData["filteringModeDetails"] = {{"none", sites}};
  // Members come out sorted; invalid UTF-8 in the package's data is replaced rather than refused.
  const std::string cssJSON = cssData.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  const std::string guard = siteExceptionGuard(sites);
  WebBlockingUserScripts scripts;
  // The function wrapper makes the guard's `return` legal and keeps its constants out of the
  // page's global scope.
  scripts.pageWorld = "(function(){\n" + guard + "\n" + joined(pagePieces, kSeparator) + "\n})();";
  // kStorageFacade opens with the semicolon that ends the `cssData` statement, so nothing may be
  // put between the two. The guard runs at once, while runCSS waits for DOMContentLoaded if there
  // is no root element yet to take the style.
  scripts.isolatedWorld = "(function(){\n" + guard + "\nconst runCSS = function(){\nconst cssData = " + cssJSON +
                          kStorageFacade + "\n" + joined(cosmeticPieces, kSeparator) +
                          "\n};\n"
                          "if(document.documentElement === null){document.addEventListener('DOMContentLoaded',runCSS,{"
                          "once:true});}else{runCSS();}\n"
                          "})();";
  // Pieces that parse alone can still clash when joined, for example by declaring the same
  // constant twice, so the whole texts are checked too.
  checkScriptSyntax(scripts.pageWorld, "assembled page scriptlets");
  checkScriptSyntax(scripts.isolatedWorld, "assembled isolated CSS");
  return scripts;
}

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
