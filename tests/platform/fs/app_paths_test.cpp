/*
 * Checks how folders are chosen from environment variables, for the application's own data in
 * AppPaths and for shipped files in Resources. Both receive the environment as a lookup function,
 * so the tests pass a fixed map and leave the real process environment untouched. The path tests
 * mostly compare strings, while the unit-test-run and resource cases also work with real folders
 * on disk.
 */
#include "platform/fs/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

// Builds a lookup that answers from a map and reports a missing name as nullopt. The closure owns
// the map, so it outlives the caller's argument.
EnvLookup fakeEnv(std::map<std::string, std::string> values) {
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    // A map with the default comparison cannot be searched by string_view, hence the temporary
    // string.
    auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(AppPaths, ReadsXdgVariables) {
  // The data folder ends in a slash on purpose: joining must not produce "/x/data//Wrenloft". The
  // final false turns off the unit-test mode used further down.
  AppPaths paths(fakeEnv({{"HOME", "/home/w"},
                          {"XDG_DATA_HOME", "/x/data/"},
                          {"XDG_CONFIG_HOME", "/x/config"},
                          {"XDG_CACHE_HOME", "/x/cache"},
                          {"XDG_RUNTIME_DIR", "/run/user/1000"}}),
                 false);
  EXPECT_EQ(paths.supportDirectory(), "/x/data/Wrenloft");
  EXPECT_EQ(paths.defaultsFile(), "/x/config/Wrenloft/defaults.json");
  EXPECT_EQ(paths.browserDirectory(), "/x/data/Wrenloft Browser");
  EXPECT_EQ(paths.browserProfileDirectory(), "/x/data/Wrenloft Browser/WebProfile");
  EXPECT_EQ(paths.browserCacheDirectory(), "/x/cache/Wrenloft Browser");
  EXPECT_EQ(paths.runtimeDirectory(), "/run/user/1000/wrenloft");
}

TEST(AppPaths, MissingOrRelativeVariablesFallBackToTheStandardFolders) {
  // A relative path and an empty string both count as unset, so "relative/data" gives way to
  // ~/.local/share.
  AppPaths paths(fakeEnv({{"HOME", "/home/w"}, {"XDG_DATA_HOME", "relative/data"}, {"XDG_CONFIG_HOME", ""}}),
                 false);
  EXPECT_EQ(paths.supportDirectory(), "/home/w/.local/share/Wrenloft");
  EXPECT_EQ(paths.defaultsFile(), "/home/w/.config/Wrenloft/defaults.json");
  EXPECT_EQ(paths.browserCacheDirectory(), "/home/w/.cache/Wrenloft Browser");
  // The runtime folder has no substitute under HOME, so callers must handle its absence.
  EXPECT_EQ(paths.runtimeDirectory(), std::nullopt);
}

TEST(AppPaths, UnitTestRunsGetOneTemporarySupportFolderPerProcess) {
  // In this mode the variable is ignored, so a test run cannot touch a user's data.
  AppPaths paths(fakeEnv({{"XDG_DATA_HOME", "/x/data"}}), true);
  std::string support = paths.supportDirectory();
  EXPECT_NE(support, "/x/data/Wrenloft");
  // A second object with a different environment gets the same folder, so the choice belongs to
  // the process and not to the instance.
  EXPECT_EQ(support, AppPaths(fakeEnv({}), true).supportDirectory());
  EXPECT_EQ(localFileSystem().kind(support), FileKind::directory);
  EXPECT_EQ(permissionBits(support), 0700u);
}

TEST(Resources, SearchesTheOverrideThenThePrefixEachDirectlyThenInResources) {
  TemporaryFolder folder;
  auto& fs = localFileSystem();
  fs.createDirectory(folder.child("override/Resources/Fonts"));
  fs.createDirectory(folder.child("prefix/share/wrenloft/Fonts"));
  writeWholeFile(folder.child("override/Resources/Fonts/A.otf"), "override-nested");
  writeWholeFile(folder.child("prefix/share/wrenloft/Fonts/A.otf"), "prefix");
  writeWholeFile(folder.child("prefix/share/wrenloft/Fonts/B.otf"), "prefix-only");
  writeWholeFile(folder.child("prefix/share/wrenloft/help.md"), "help");

  Resources resources(fakeEnv({{"WRENLOFT_RESOURCES_DIR", folder.child("override")}}), folder.child("prefix"));
  // Folders are listed whether or not they exist; the last one was never created here.
  EXPECT_EQ(resources.searchFolders(),
            (std::vector<std::string>{folder.child("override"), folder.child("override/Resources"),
                                      folder.child("prefix/share/wrenloft"),
                                      folder.child("prefix/share/wrenloft/Resources")}));
  // A.otf exists in both trees with different contents, and the override's nested copy wins over
  // the prefix's direct one.
  EXPECT_EQ(resources.find("Fonts/A.otf"), folder.child("override/Resources/Fonts/A.otf"));
  EXPECT_EQ(resources.find("Fonts/B.otf"), folder.child("prefix/share/wrenloft/Fonts/B.otf"));
  EXPECT_EQ(resources.find("help.md"), folder.child("prefix/share/wrenloft/help.md"));
  EXPECT_EQ(resources.find("Fonts/Missing.otf"), std::nullopt);
  // Joined to the override folder this path would reach the existing help.md, so the empty result
  // shows that ".." steps are refused.
  EXPECT_EQ(resources.find("../prefix/share/wrenloft/help.md"), std::nullopt);

  Resources withoutOverride(fakeEnv({}), folder.child("prefix"));
  EXPECT_EQ(withoutOverride.find("Fonts/A.otf"), folder.child("prefix/share/wrenloft/Fonts/A.otf"));
}

}  // namespace
}  // namespace wrenloft::platform
