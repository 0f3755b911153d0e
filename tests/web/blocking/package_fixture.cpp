/*
 * Builds a small extension package and a text feed in memory, and lays them out on disk as a
 * finished generation for the tests to load. The manifest goes into the archive, and archive and
 * feed together go into stageTestGeneration, which hashes both, unpacks the archive and writes the
 * record last. The two error helpers at the end run an action and turn what it throws into a
 * string, so that a table of cases can compare failures as text.
 */
#include "web/blocking/package_fixture.h"

#include "platform/crypto/sha256.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/generation_files.h"

namespace wrenloft::testing {

nlohmann::json validManifest(const std::string& version) {
  // nlohmann::json reads a brace list made up solely of pairs that start with a string as an
  // object, and other lists as arrays, so an added or dropped brace level changes the JSON type.
  // Some paths start with "/" and some do not; the archive stores them without it, so
  // "/js/background.js" is the entry "js/background.js".
  return nlohmann::json{
      {"manifest_version", 3},
      {"name", "__MSG_extName__"},
      {"short_name", "uBO Lite"},
      {"version", version},
      {"browser_specific_settings", {{"safari", {{"strict_min_version", "18.6"}}}}},
      {"permissions", {"activeTab", "declarativeNetRequest", "scripting", "storage"}},
      {"host_permissions", {"<all_urls>"}},
      {"background", {{"scripts", {"/js/background.js"}}}},
      {"declarative_net_request",
       {{"rule_resources",
         {{{"id", "ublock-filters"}, {"path", "/rulesets/main/ublock-filters.json"}},
          {{"id", "easylist"}, {"path", "/rulesets/main/easylist.json"}},
          {{"id", "easyprivacy"}, {"path", "/rulesets/main/easyprivacy.json"}}}}}},
      {"icons", {{"16", "img/icon_16.png"}, {"128", "img/icon_128.png"}}},
      {"action", {{"default_icon", {{"16", "img/icon_16.png"}}}, {"default_popup", "popup.html"}}},
      {"options_ui", {{"page", "dashboard.html"}}},
      {"web_accessible_resources", {{{"resources", {"/web_accessible_resources/noop.js"}}}}},
      {"content_scripts", {{{"js", {"/js/scripting/css-api.js"}}, {"matches", {"<all_urls>"}}}}},
  };
}

ZipBuilder packageBuilder(const nlohmann::json& manifest) {
  ZipBuilder builder;
  for (const char* folder : {"js/", "js/scripting/", "rulesets/", "img/"}) builder.folder(folder);
  builder.file("manifest.json", manifest.dump(2));
  const std::vector<std::string> files = {
      "LICENSE.txt",
      "js/background.js",
      "rulesets/main/ublock-filters.json",
      "rulesets/main/easylist.json",
      "rulesets/main/easyprivacy.json",
      "img/icon_16.png",
      "img/icon_128.png",
      "popup.html",
      "dashboard.html",
      "web_accessible_resources/noop.js",
      "js/scripting/css-api.js",
      "rulesets/scripting/scriptlet/main/ublock-filters.js",
      "rulesets/scripting/scriptlet/isolated/ublock-filters.js",
      "js/scripting/css-generic.js",
      "js/scripting/css-procedural-api.js",
      "rulesets/scriptlet-details.json",
      "rulesets/scripting/scriptlet/main/scriptlet-begin.js",
      "rulesets/scripting/scriptlet/main/scriptlet-end.js",
      "rulesets/scripting/scriptlet/main/easyprivacy.js",
      "js/scripting/isolated-api.js",
      "js/scripting/css-specific.js",
  };
  // Each body names its own path, so no entry is empty and two entries never share the same bytes.
  // The icons are therefore text too, not images.
  for (const std::string& path : files) builder.file(path, "/* " + path + " */\n");
  for (const char* ruleset : {"ublock-filters", "easylist", "easyprivacy"}) {
    const std::string name = ruleset;
    builder.file("rulesets/scripting/specific/" + name + ".js", "// specific " + name + "\n");
    builder.file("rulesets/scripting/specific/" + name + ".json", "{}");
    builder.file("rulesets/scripting/generic/" + name + ".js", "// generic " + name + "\n", 0);
  }
  return builder;
}

std::string validPackage() { return packageBuilder().build(); }

std::string validFeed() {
  return "[Adblock Plus]\n"
         "! Title: Test list\n"
         "! Version: 2025.1214.0930.42\n"
         "# a comment\n"
         "\n"
         "||ads.example^\n"
         "||Tracker.Example^\n"
         "@@||good.ads.example^\n";
}

std::string feedWithBuild(int build) {
  // The whole stamp is replaced, so build 7 ends the version line in "2025.1214.0930.7" and build
  // 42 gives validFeed() back. The stamp must match the one in validFeed(): if it is not found,
  // replace() throws std::out_of_range.
  std::string feed = validFeed();
  const std::string stamp = "2025.1214.0930.42";
  feed.replace(feed.find(stamp), stamp.size(), "2025.1214.0930." + std::to_string(build));
  return feed;
}

WebBlockingGeneration stageTestGeneration(platform::FileSystem& fileSystem, const std::string& root,
                                          const std::string& archive, const std::string& feed,
                                          const std::string& version) {
  const WebBlockingGenerationFiles files(fileSystem, root);
  WebBlockingGeneration generation;
  generation.id = platform::Uuid::random().lowercaseText();
  generation.version = version;
  generation.packageSHA256 = platform::sha256Hex(archive);
  generation.feedSHA256 = platform::sha256Hex(feed);
  const std::string folder = files.generationFolder(generation.id);
  const std::string extension = platform::appendingPathComponent(folder, kExtensionFolderName);
  // The trailing "/" is part of the value: folder URLs are decoded only with it, and tests append
  // relative paths directly.
  generation.directory = extension + "/";
  generation.created = platform::Timestamp(std::chrono::microseconds(786'000'000'123'456));

  // Parents come before children, since each call makes one level.
  for (const std::string& level : {root, files.generationsFolder(), folder, extension}) {
    createPrivateDirectory(fileSystem, level);
  }
  fileSystem.createExclusively(platform::appendingPathComponent(folder, kPackageFileName), archive);
  fileSystem.createExclusively(platform::appendingPathComponent(folder, kFeedFileName), feed);
  for (const auto& [path, bytes] : validateExtensionArchive(archive, version)) {
    const std::string target = platform::appendingPathComponent(extension, path);
    // Runs for every file, so the folder often exists already; for "LICENSE.txt" it is the
    // extension folder itself.
    fileSystem.createDirectory(platform::deletingLastPathComponent(target));
    fileSystem.createExclusively(target, bytes);
  }
  // Written last, so a folder holding this record also holds everything the record describes.
  fileSystem.createExclusively(platform::appendingPathComponent(folder, kGenerationFileName),
                               encodeWebBlockingGenerationRecord({generation, "bundled", "bundled"}));
  return generation;
}

std::string packageErrorOf(const std::function<void()>& action) {
  try {
    // The first matching handler wins, so the package error has to stay on top. Any other outcome
    // yields a text of its own, which makes a comparison fail with a readable message instead of
    // an escaping exception.
    action();
  } catch (const WebBlockingPackageError& error) {
    return error.reason();
  } catch (const platform::Error& error) {
    return "other error: " + error.description();
  } catch (const std::exception& error) {
    return std::string("exception: ") + error.what();
  }
  return "no error";
}

std::string errorDescriptionOf(const std::function<void()>& action) {
  try {
    // Only platform::Error is caught here; JSON library exceptions pass through, and callers that
    // expect them catch them outside.
    action();
  } catch (const platform::Error& error) {
    return error.description();
  }
  return "";
}

}  // namespace wrenloft::testing
