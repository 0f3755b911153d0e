/*
 * Checks how the files of an unpacked package become two user scripts, one for the page's world
 * and one for the isolated world. The fixture stages the bundled seed in a temporary folder; tests
 * then edit single files there, build, and compare either the scripts with golden files or the
 * text of the failure. Tests without the fixture take the parts one at a time: bounded reading,
 * finding the identifier in a scriptlet's closing call, cleaning the specific CSS data, and the
 * syntax check. The site-exception guard is run in JavaScriptCore against imitation page objects.
 */
#include "web/blocking/page_scripts.h"

#include <JavaScriptCore/JavaScript.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/package_inputs.h"
#include "web/blocking/seed_resources.h"
#include "web/script_syntax_check.h"

namespace wrenloft {
namespace {

using testing::errorDescriptionOf;

// The prefix shared by failures that blame the package; resource-limit errors and JSON parse
// errors come without it.
constexpr const char* kIncompatible = "Incompatible uBO Lite scripts: ";
constexpr const char* kBegin = "rulesets/scripting/scriptlet/main/scriptlet-begin.js";
constexpr const char* kEnd = "rulesets/scripting/scriptlet/main/scriptlet-end.js";
constexpr const char* kDetails = "rulesets/scriptlet-details.json";
// The identifier in the closing call of the seed's scriptlets. Every page-world piece of a build
// must carry the same one, so text written by tests has to use it as well.
constexpr const char* kSeedSecret = "3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e53";

std::string readText(const std::string& path) {
  // A file that cannot be opened gives "", which looks like an empty file to the caller.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The failure description, "json" for a JSON error of the platform, "" when nothing is thrown.
std::string failureOf(const std::function<void()>& action) {
  try {
    // errorDescriptionOf catches platform errors only, so an exception of the JSON library arrives
    // here. The two kinds stay distinguishable in the tables.
    return errorDescriptionOf(action);
  } catch (const nlohmann::json::exception&) {
    return "json";
  }
}

// Golden files are rewritten instead of compared when WRENLOFT_UPDATE_GOLDEN is set.
void expectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(WRENLOFT_TEST_DATA_DIR) + "/golden/" + name;
  // In this mode nothing is compared and the test passes, so the rewritten files have to be read
  // before they are kept.
  if (std::getenv("WRENLOFT_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  EXPECT_EQ(readText(path), actual) << "golden file " << name;
}

// The stand-in seed package from the resources, unpacked as the store stages it.
class PageScriptsTest : public ::testing::Test {
 protected:
  PageScriptsTest() {
    const platform::Resources resources;
    const std::optional<WebBlockingStoreSetup> seed = bundledStoreSetup(resources, fs, folder.child("Blocking"));
    // Fatal gtest assertions cannot be used in a constructor, so a missing seed is reported by
    // throwing.
    if (!seed) throw std::runtime_error("the stand-in seed is missing from the resources");
    setup = *seed;
    // The number is an upper bound for the read: 16 << 20 is 16 MiB for the archive, and the feed
    // below gets 8 MiB.
    archive = fs.read(seed->bundledPackage, 16 << 20);
    const WebBlockingGeneration generation = testing::stageTestGeneration(
        fs, seed->root, archive, fs.read(seed->bundledFeed, 8 << 20), seed->bundledVersion);
    // Ends in "/", which lets file() join paths by plain concatenation.
    extension = generation.directory;
  }

  std::string file(const std::string& relative) const { return extension + relative; }
  void replace(const std::string& relative, const std::string& text) const {
    platform::writeWholeFile(file(relative), text);
  }
  // `from` replaced by `to` in one of the package's files.
  void edit(const std::string& relative, const std::string& from, const std::string& to) const {
    std::string text = readText(file(relative));
    const std::size_t at = text.find(from);
    // Makes the test fail when the seed's text no longer contains `from`; otherwise the edit would
    // do nothing and the case would check an intact package. The assertion leaves only this
    // helper, and the caller goes on. Just the first occurrence is replaced.
    ASSERT_NE(at, std::string::npos) << from << " in " << relative;
    text.replace(at, from.size(), to);
    replace(relative, text);
  }

  WebBlockingUserScripts build(const std::vector<std::string>& exceptions = {},
                               const std::vector<std::string>& blocked = {}) const {
    // `true` switches the scripts on; DisabledBuildsNothingAndReadsNothing covers the other value.
    return WebBlockingLegacy::makeUserScripts(fs, extension, true, exceptions, blocked);
  }
  std::string failureOf(const std::vector<std::string>& exceptions = {}) const {
    // The member of the same name hides the free function inside the class and its tests, hence
    // the qualified call.
    return wrenloft::failureOf([&] { build(exceptions); });
  }

  platform::TemporaryFolder folder;
  platform::LocalFileSystem fs;
  WebBlockingStoreSetup setup;
  std::string archive;
  std::string extension;
};

TEST_F(PageScriptsTest, SeedLookupNamesTheThreeResourcesAndTheRecord) {
  EXPECT_EQ(setup.bundledVersion, "2000.1.1");
  EXPECT_EQ(setup.bundledSHA256.size(), 64u);
  EXPECT_TRUE(setup.bundledPackage.ends_with("/Wrenloft-blocking-uBOLite.zip"));
  EXPECT_TRUE(setup.bundledFeed.ends_with("/Wrenloft-blocking-feed.txt"));
}

TEST_F(PageScriptsTest, TheStoreStagesTheSeedAndItsPageScriptsBuild) {
  platform::ManualWallClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'760'000'000))};
  WebBlockingStoreSetup fresh = setup;
  // A separate root, because the fixture has already staged a generation under the first one. Here
  // the store itself does the staging, so the seed passes through the same path as in the program.
  fresh.root = folder.child("Fresh");
  WebBlockingPackageStore store(fs, clock, fresh, nullptr);
  const WebBlockingGeneration generation = store.ensureCandidate();
  EXPECT_EQ(generation.version, "2000.1.1");
  const WebBlockingUserScripts scripts =
      WebBlockingLegacy::makeUserScripts(fs, generation.directory, true, {"example.com"}, {});
  EXPECT_FALSE(scripts.pageWorld.empty());
  EXPECT_FALSE(scripts.isolatedWorld.empty());
}

TEST_F(PageScriptsTest, SeedLookupIsEmptyWithoutAResourceOrWithAnIncompleteRecord) {
  platform::TemporaryFolder resourcesFolder;
  // The lookup answers a single variable with the test's folder and the other directory does not
  // exist, so the real seed cannot be found by accident.
  const platform::Resources resources(
      [&](std::string_view name) -> std::optional<std::string> {
        if (name == "WRENLOFT_RESOURCES_DIR") return resourcesFolder.path();
        return std::nullopt;
      },
      "/nonexistent", fs);
  platform::writeWholeFile(resourcesFolder.child("Wrenloft-blocking-uBOLite.zip"), archive);
  platform::writeWholeFile(resourcesFolder.child("Wrenloft-blocking-feed.txt"), "feed");
  // Archive and feed are present but the record is not. All three are needed before there is a
  // setup, and the record needs both of its fields.
  EXPECT_FALSE(bundledStoreSetup(resources, fs, "/root"));
  platform::writeWholeFile(resourcesFolder.child("Wrenloft-blocking-seed.json"), R"({"version":"1"})");
  EXPECT_FALSE(bundledStoreSetup(resources, fs, "/root"));
  platform::writeWholeFile(resourcesFolder.child("Wrenloft-blocking-seed.json"),
                           R"({"version":"1","packageSHA256":"ab"})");
  ASSERT_TRUE(bundledStoreSetup(resources, fs, "/root"));
  // The digest is passed on as written, although "ab" is far too short for a SHA-256; a wrong
  // digest is refused later, when the package is staged.
  EXPECT_EQ(bundledStoreSetup(resources, fs, "/root")->bundledSHA256, "ab");
}

TEST_F(PageScriptsTest, SeedAndItsVariantsEqualTheirGoldenFiles) {
  const WebBlockingUserScripts seed = build();
  expectGolden("seed-page-world.js", seed.pageWorld);
  expectGolden("seed-isolated-world.js", seed.isolatedWorld);
  // Without a "MAIN" entry "easylist" contributes no page-world piece.
  EXPECT_EQ(seed.pageWorld.find("easylist"), std::string::npos);

  // All three rulesets with page-world scriptlets, site exceptions as typed, and a structured
  // selector the lists must stop naming.
  replace(kDetails, R"([["ublock-filters",{"MAIN":["a"]}],["easylist",{"MAIN":["b"],"ISOLATED":[]}],)"
                    R"(["easyprivacy",{"MAIN":["c"]}],["other-ruleset",{}]])");
  // The details now list "easylist" for the page world, so its script has to exist and end in the
  // seed's identifier; another one would be refused as mismatched.
  replace("rulesets/scripting/scriptlet/main/easylist.js",
          "// easylist scriptlets\n(function uBOL_scriptlets(secret) {\n})(\"" + std::string(kSeedSecret) + "\");\n");
  // Selector 1 is structured, so the lists must drop it. A negative entry n stands for index -n-1:
  // "0,1" becomes "0", "-2" also means selector 1 and leaves "", and "2,-1" stays as it is. The
  // unknown member "extra" is there to show that it is carried along.
  replace(
      "rulesets/scripting/specific/easylist.json",
      R"({"rulesetId":"easylist","selectors":[".ad","{\"selector\":\"div\"}","#banner"],)"
      R"("selectorLists":["0,1","-2","2,-1"],"selectorListRefs":[0,1,2],"hostnames":["a.example","b.example","c.example"],)"
      R"("hasEntities":true,"regexes":["x","y",2],"extra":{"kept":[1,2]}})");
  // The first and the last entry differ only in case and a trailing dot, so the golden files also
  // fix how such doubles come out.
  const WebBlockingUserScripts variant = build({"Example.COM.", "news.example.org", "example.com"});
  expectGolden("variant-page-world.js", variant.pageWorld);
  expectGolden("variant-isolated-world.js", variant.isolatedWorld);
}

TEST_F(PageScriptsTest, PackageFaultsFailWithTheFirstFaultyFile) {
  // `from` is replaced by `to` in the file at `path`; an empty `from` means that the whole file is
  // emptied. `expected` is the message after the common prefix, or "json" for an error of the JSON
  // parser.
  struct Case {
    const char* name;
    std::string path;
    std::string from;
    std::string to;
    std::string expected;
  };
  // The seed's identifier with its letters in upper case. Identifiers are compared as text, so
  // this is already a mismatch.
  const std::string upperSecret = "3F1C2A8E-5B7D-4E09-9A64-0C2F8B1D7E53";
  // Each row breaks one rule, and the message must name the piece at fault. The row that adds
  // `const cssSession` is special: the edited piece still parses alone and clashes only once the
  // pieces are joined, which is why the assembled script is checked again after its parts.
  const std::vector<Case> cases = {
      {"case-changed ruleset secret", "rulesets/scripting/scriptlet/main/ublock-filters.js", kSeedSecret, upperSecret,
       "mismatched scriptlet secret: ublock-filters"},
      {"other end secret", kEnd, "3f1c2a8e", "00000000", "mismatched scriptlet end secret"},
      {"trailing text after the invocation", kBegin, "\");\n", "\");\nwindow.x = 1;\n",
       "unsupported scriptlet invocation/secret"},
      {"repeated details entry", kDetails, "[\"easylist\", {}]", "[\"easyprivacy\",{}]",
       "invalid scriptlet details entry"},
      {"details entry of three values", kDetails, "[\"easylist\", {}]", "[\"easylist\",{},1]",
       "invalid scriptlet details entry"},
      {"world mapped to numbers", kDetails, "[\"easylist\", {}]", "[\"easylist\",{\"MAIN\":[1]}]",
       "invalid scriptlet details entry"},
      {"details not an array of arrays", kDetails, "[[\"ublock-filters\"", "[7,[\"ublock-filters\"",
       "invalid scriptlet-details.json"},
      {"no default main scriptlets", kDetails, "\"MAIN\": [\"stand-in\"]}]]", "\"ISOLATED\": [\"stand-in\"]}]]",
       "missing default main scriptlets"},
      {"missing marker", "js/scripting/css-generic.js", "uBOL_cssGeneric", "somethingElse",
       "unsupported layout in js/scripting/css-generic.js"},
      {"syntax error in a piece", "rulesets/scripting/generic/easyprivacy.js", "const genericSelectorMaps = [];",
       "const genericSelectorMaps = [;", "JavaScript syntax in rulesets/scripting/generic/easyprivacy.js"},
      {"piece that clashes with the facade", "js/scripting/isolated-api.js", "|| {};", "|| {};\nconst cssSession = 0;",
       "JavaScript syntax in assembled isolated CSS"},
      {"structured selector that is no object", "rulesets/scripting/specific/easylist.json", "\"selectors\": []",
       "\"selectors\": [\"{1}\"]", "json"},
      {"empty file", "rulesets/scripting/specific/easyprivacy.js", "", "",
       "invalid UTF-8 or changed rulesets/scripting/specific/easyprivacy.js"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept so the file can be put back after the case, since all rows share one unpacked package.
    const std::string original = readText(file(c.path));
    if (c.from.empty()) {
      replace(c.path, "");
    } else {
      edit(c.path, c.from, c.to);
    }
    const std::string failure = failureOf();
    if (c.expected == "json") {
      EXPECT_EQ(failure, "json");
    } else {
      EXPECT_EQ(failure, kIncompatible + c.expected);
    }
    replace(c.path, original);
  }
  // With everything restored the build must work again. This shows that the failures above came
  // from the edits, and that no row leaked into the next.
  EXPECT_EQ(failureOf(), "");
}

// A JSON value nested `levels` deep in a random mix of arrays and objects, `leaf` at the bottom.
std::string deepJson(std::mt19937& random, int levels, const std::string& leaf) {
  // Openers and closers are collected side by side, and the closers are reversed at the end
  // because the innermost must close first. Two levels can give [{"k":leaf}]. Building it in a
  // loop keeps the helper itself free of deep recursion.
  std::string open;
  std::string close;
  for (int level = 0; level < levels; ++level) {
    if (random() % 2 == 0) {
      open += '[';
      close += ']';
    } else {
      open += "{\"k\":";
      close += '}';
    }
  }
  std::reverse(close.begin(), close.end());
  return open + leaf + close;
}

TEST_F(PageScriptsTest, DeepOrOutOfRangeDataFailsAsAParseErrorWithoutCrashing) {
  // A fixed seed, so the mix of arrays and objects is the same in every run.
  std::mt19937 random(1217);
  const std::string specific = "rulesets/scripting/specific/easylist.json";
  const std::string original = readText(file(specific));
  // A valid object without its closing brace; the rows append a member and then "}".
  const std::string head =
      R"({"rulesetId":"easylist","selectors":[".a","{\"x\":1}"],"selectorLists":["0"],"selectorListRefs":[0],)"
      R"("hostnames":["a.example"],"hasEntities":false,"regexes":[])";
  struct Case {
    const char* name;
    std::string path;
    std::string text;
  };
  // A hundred thousand levels could exhaust the stack of a parser or a destructor that recurses,
  // so the depth has to be refused while reading. 1e400 lies beyond the largest double, about
  // 1.8e308. Entries of "selectorLists" are strings holding JSON of their own, so a deep or
  // oversized value there passes the outer parse and must be caught by the inner one.
  const std::vector<Case> cases = {
      {"a deep unknown member", specific, head + ",\"extra\":" + deepJson(random, 100'000, "1") + "}"},
      {"a deep mixed unknown member", specific, head + ",\"extra\":" + deepJson(random, 100'000, "\"x\"") + "}"},
      {"a number past a double", specific, head + ",\"extra\":" + deepJson(random, 3, "1e400") + "}"},
      {"a deep selector list", specific,
       R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":[")" + std::string(100'000, '[') + "0" +
           std::string(100'000, ']') +
           R"("],"selectorListRefs":[0],"hostnames":["a.example"],"hasEntities":false,"regexes":[]})"},
      {"a deep structured selector", specific,
       R"({"rulesetId":"easylist","selectors":["{"a":)" + std::string(100'000, '[') + std::string(100'000, ']') +
           R"(}"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["a.example"],"hasEntities":false,"regexes":[]})"},
      {"an index past a double", specific,
       R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["1e400"],"selectorListRefs":[0],"hostnames":["a.example"],"hasEntities":false,"regexes":[]})"},
      {"deep scriptlet details", kDetails, deepJson(random, 100'000, "[]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = readText(file(c.path));
    replace(c.path, c.text);
    EXPECT_EQ(failureOf(), "json");
    if (c.path == specific) {
      // The same text given straight to the cleaning step, which shows that the error arises there
      // and not in the reading of the file. It does not apply to the scriptlet details, which have
      // another reader.
      EXPECT_EQ(wrenloft::failureOf([&] { sanitizedSpecificCSSData(c.text, "easylist"); }), "json");
    }
    replace(c.path, before);
  }
  // Unknown members within the reader's depth still pass through unchanged.
  replace(specific, head + ",\"extra\":" + deepJson(random, 40, "7") + "}");
  // Success with the same head and a moderate depth shows that neither the head nor an unknown
  // member as such caused the failures above.
  EXPECT_EQ(failureOf(), "");
  replace(specific, original);
}

TEST_F(PageScriptsTest, DisabledBuildsNothingAndReadsNothing) {
  // Both the folder and the exception entry are invalid, and either would raise an error if looked
  // at. The switch therefore has to be tested before anything else.
  const WebBlockingUserScripts scripts =
      WebBlockingLegacy::makeUserScripts(fs, folder.child("missing"), false, {"not a domain!"}, {});
  EXPECT_TRUE(scripts.pageWorld.empty());
  EXPECT_TRUE(scripts.isolatedWorld.empty());
}

TEST_F(PageScriptsTest, UserListsAreCheckedThoughCustomDomainsStayOut) {
  // A malformed entry is refused, and the message quotes it as typed so the user can find it.
  EXPECT_NE(errorDescriptionOf([&] { build({}, {"https://ads.example/path"}); }).find("https://ads.example/path"),
            std::string::npos);
  // A valid custom domain changes nothing in the scripts: the list is checked here but not used.
  EXPECT_EQ(build({}, {"ads.example"}), build());
}

TEST_F(PageScriptsTest, LinksOnTheWayAreRefusedEvenInsideThePackage) {
  const std::string specific = file("rulesets/scripting/specific");
  ASSERT_EQ(::rename(specific.c_str(), file("rulesets/scripting/real").c_str()), 0);
  // The target is relative and stays inside the package, so the refusal is about the link itself
  // and not about where it leads. Every folder on the way to a file is examined, not just the last
  // component.
  ASSERT_EQ(::symlink("real", specific.c_str()), 0);
  EXPECT_EQ(failureOf(), std::string(kIncompatible) + "symlink in rulesets/scripting/specific/ublock-filters.json");

  // Undoes the folder link first, so that the next refusal can only come from the link at the file
  // itself.
  ASSERT_EQ(::unlink(specific.c_str()), 0);
  ASSERT_EQ(::rename(file("rulesets/scripting/real").c_str(), specific.c_str()), 0);
  const std::string css = file("js/scripting/css-generic.js");
  ASSERT_EQ(::rename(css.c_str(), file("js/scripting/real.js").c_str()), 0);
  ASSERT_EQ(::symlink("real.js", css.c_str()), 0);
  EXPECT_EQ(failureOf(), std::string(kIncompatible) + "symlink in js/scripting/css-generic.js");

  // The extension folder itself may be reached through a link: reads start from its real place.
  ASSERT_EQ(::unlink(css.c_str()), 0);
  ASSERT_EQ(::rename(file("js/scripting/real.js").c_str(), css.c_str()), 0);
  const std::string linked = folder.child("linked-extension");
  ASSERT_EQ(::symlink(extension.c_str(), linked.c_str()), 0);
  // The linked path also lacks the trailing "/", and the scripts must still equal those of the
  // plain path.
  EXPECT_EQ(WebBlockingLegacy::makeUserScripts(fs, linked, true, {}, {}), build());
}

TEST(PackageScriptReadTest, SizeLimitsPerFileAndPerBuild) {
  platform::TemporaryFolder folder;
  platform::LocalFileSystem fs;
  platform::writeWholeFile(folder.child("max.js"), std::string(kMaxPackageScriptBytes, 'a'));
  platform::writeWholeFile(folder.child("over.js"), std::string(kMaxPackageScriptBytes + 1, 'a'));
  platform::writeWholeFile(folder.child("bad.js"), "a\xff");
  platform::writeWholeFile(folder.child("one.js"), "a");

  // Passed by reference through all reads of a build, and increased by the size of each file that
  // is read.
  std::uint64_t total = 0;
  // Exactly the limit is allowed; one byte more, in "over.js", is not.
  EXPECT_EQ(readPackageScript(fs, folder.path(), "max.js", total).size(), kMaxPackageScriptBytes);
  EXPECT_EQ(errorDescriptionOf([&] { readPackageScript(fs, folder.path(), "over.js", total); }),
            std::string(kIncompatible) + "invalid or oversized over.js");
  // The byte FF never occurs in UTF-8, so the file is refused although its size is fine.
  EXPECT_EQ(errorDescriptionOf([&] { readPackageScript(fs, folder.path(), "bad.js", total); }),
            std::string(kIncompatible) + "invalid UTF-8 or changed bad.js");
  EXPECT_EQ(errorDescriptionOf([&] { readPackageScript(fs, folder.path(), "gone.js", total); }),
            std::string(kIncompatible) + "missing gone.js");
  EXPECT_EQ(errorDescriptionOf([&] { readPackageScript(fs, folder.path(), "sub", total); }),
            std::string(kIncompatible) + "missing sub");

  // Leaves room for a single byte. The first read of "one.js" fills the total exactly and passes;
  // the second would exceed it and fails with a message that blames the build's total instead of a
  // file.
  total = kMaxPackageScriptsTotalBytes - 1;
  EXPECT_EQ(readPackageScript(fs, folder.path(), "one.js", total), "a");
  EXPECT_EQ(total, kMaxPackageScriptsTotalBytes);
  EXPECT_EQ(errorDescriptionOf([&] { readPackageScript(fs, folder.path(), "one.js", total); }),
            "Compatible-mode resource limit: script inputs exceed 16 MiB");
}

TEST(ScriptletInvocationTest, TheClosingCallYieldsItsIdentifierAsWritten) {
  // Mixed case on purpose: the identifier must come back as written, because later comparisons are
  // exact.
  const std::string id = "3F1C2A8E-5b7d-4e09-9a64-0c2f8b1d7e53";
  const std::string call = "(function(s){\n})(\"" + id + "\");";
  EXPECT_EQ(scriptletInvocationID(call), id);
  // After the closing call, only white space and a "void 0;" statement are tolerated.
  EXPECT_EQ(scriptletInvocationID(call + "\n  void 0;\n\n"), id);
  EXPECT_EQ(scriptletInvocationID(call + "\r\n"), id);
  // Refused, in order: code after the tolerated ending, a character straight after the call, 36
  // dashes (right length but no hex digits), a last digit "g", a space inside "})(", and a bare
  // end of a call. Accepting a near match could yield an identifier the script does not use.
  for (const std::string& text :
       {call + "\nvoid 0;\nx", call + "x", std::string("})(\"") + std::string(36, '-') + "\");",
        std::string("})(\"3f1c2a8e-5b7d-4e09-9a64-0c2f8b1d7e5g\");"), std::string("} )(\"") + id + "\");",
        std::string("\");")}) {
    EXPECT_EQ(errorDescriptionOf([&] { scriptletInvocationID(text); }),
              std::string(kIncompatible) + "unsupported scriptlet invocation/secret")
        << text;
  }
}

TEST(SpecificCSSDataTest, SelectorListsLoseStructuredSelectorsOnly) {
  const nlohmann::json data = sanitizedSpecificCSSData(
      R"({"rulesetId":"easylist","selectors":["{\"a\":1}",".b","{\"c\":2}"],"selectorLists":["0,1,1,-1","-2","2,0","1"],)"
      R"("selectorListRefs":[3,0],"hostnames":["x","y"],"hasEntities":false,"regexes":["r","s",1],"other":"kept"})",
      "easylist");
  // Selectors 0 and 2 are structured. "0,1,1,-1" loses 0 and also -1, which stands for index 0,
  // and keeps its repeated 1. "-2" means selector 1, a plain one, and stays. "2,0" becomes an
  // empty string but keeps its place, so the numbers in "selectorListRefs" still fit.
  EXPECT_EQ(data["selectorLists"], nlohmann::json({"1,1", "-2", "", "1"}));
  // The selectors themselves are not removed, since that would shift the indexes all lists rely
  // on.
  EXPECT_EQ(data["selectors"].size(), 3u);
  EXPECT_EQ(data["other"], "kept");

  struct Case {
    const char* json;
    std::string expected;  // "" when a JSON parse error passes through
  };
  // The rows fix these rules: the ruleset id must match, "hasEntities" must be present, hostnames
  // and list references must be equal in number, references must point at an existing list, and
  // regexes come in threes ending in an index. A selector starting with "{" is parsed as JSON, so
  // "{1}" fails there, while "[{}]" counts as an ordinary selector. List entries must be whole
  // numbers in range: with one selector, "-2" means index 1 and is refused.
  const std::vector<Case> cases = {
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":["a","b",0,"c"]})",
       "unsupported specific CSS data: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x","y"],"hasEntities":false,"regexes":[]})",
       "unsupported specific CSS data: easylist"},
      {R"({"rulesetId":"easyprivacy","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "unsupported specific CSS data: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[1],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "unsupported specific CSS data: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"regexes":[]})",
       "unsupported specific CSS data: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":["a","b",1]})",
       "invalid specific CSS regex data: easylist"},
      {R"({"rulesetId":"easylist","selectors":["{1}"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       ""},
      {R"({"rulesetId":"easylist","selectors":["[{}]"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "ok"},
      {R"({"rulesetId":"easylist","selectors":["{[1]}"],"selectorLists":["0"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       ""},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["a"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       ""},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["\"0\""],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "invalid specific CSS indexes: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["0.5"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "invalid specific CSS indexes: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["-2"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "invalid specific CSS indexes: easylist"},
      {R"({"rulesetId":"easylist","selectors":[".a"],"selectorLists":["1"],"selectorListRefs":[0],"hostnames":["x"],"hasEntities":false,"regexes":[]})",
       "invalid specific CSS indexes: easylist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string failure = failureOf([&] { sanitizedSpecificCSSData(c.json, "easylist"); });
    // "ok" is needed as a third value because "" already stands for a JSON parse error in this
    // table.
    if (c.expected == "ok") {
      EXPECT_EQ(failure, "");
    } else if (c.expected.empty()) {
      EXPECT_EQ(failure, "json");
    } else {
      EXPECT_EQ(failure, kIncompatible + c.expected);
    }
  }
}

TEST(ScriptSyntaxTest, ParsesWithoutRunning) {
  // Running this would hang the test and running the next one would throw, so "valid" for both
  // means that the text was only parsed.
  EXPECT_EQ(checkScriptSyntax("while(true){}"), ScriptSyntax::valid);
  EXPECT_EQ(checkScriptSyntax("throw new Error('never run');"), ScriptSyntax::valid);
  EXPECT_EQ(checkScriptSyntax("function ("), ScriptSyntax::invalid);
  // A NUL inside a string literal is legal; the check must see the text after it.
  constexpr char kValid[] = "const a = 'x\0y';";
  // Has the same start as the valid text; only the open parenthesis behind the NUL makes it wrong.
  // A checker that took the NUL for the end could not tell the two apart.
  constexpr char kInvalid[] = "const a = 'x\0y'; (";
  // The length is given explicitly: sizeof counts the final terminator, which is taken off, while
  // the NUL in the middle stays. Built from the bare pointer, the string would end inside the
  // literal.
  EXPECT_EQ(checkScriptSyntax(std::string(kValid, sizeof kValid - 1)), ScriptSyntax::valid);
  EXPECT_EQ(checkScriptSyntax(std::string(kInvalid, sizeof kInvalid - 1)), ScriptSyntax::invalid);
  EXPECT_EQ(errorDescriptionOf([] { WebBlockingLegacy::checkScriptSyntax("}", "piece.js"); }),
            std::string(kIncompatible) + "JavaScript syntax in piece.js");
}

// Runs the guard in JavaScriptCore against stand-ins for the page's `document` and `window`;
// true when the rest of the script would run.
bool guardLetsScriptRun(const std::vector<std::string>& exceptions, const std::string& stubs) {
  // The guard works by returning early from the function around it. If it does, the result is
  // undefined; if it lets the script go on, the next statement returns 'ran'.
  const std::string script = stubs + "\n(function(){\n" + siteExceptionGuard(exceptions) + "\nreturn 'ran';\n})();";
  // A new context for every call, so the imitation objects of one case cannot leak into the next.
  JSGlobalContextRef context = JSGlobalContextCreate(nullptr);
  JSStringRef source = JSStringCreateWithUTF8CString(script.c_str());
  JSValueRef exception = nullptr;
  const JSValueRef result = JSEvaluateScript(context, source, nullptr, nullptr, 1, &exception);
  // Evaluated before the context is released, because the result value belongs to it.
  const bool ran = exception == nullptr && result != nullptr && JSValueIsString(context, result);
  JSStringRelease(source);
  JSGlobalContextRelease(context);
  // A guard that throws also gives false, which would pass for a deliberate stop. It is therefore
  // reported as a failure of its own.
  if (exception != nullptr) ADD_FAILURE() << "the guard threw";
  return ran;
}

std::string page(const std::string& protocol, const std::string& host, const std::string& ancestors,
                 const std::string& top) {
  // `ancestors` and `top` are JavaScript source put in unchanged. Without ancestors the property
  // is missing altogether, as in a browser that lacks it, and an empty `top` makes the page its
  // own top frame.
  return "var document = {location: {protocol: '" + protocol + "', hostname: '" + host + "'" +
         (ancestors.empty() ? "" : ", ancestorOrigins: " + ancestors) +
         "}};\nvar window = {};\nwindow.top = " + (top.empty() ? "window" : top) + ";";
}

TEST(SiteExceptionGuardTest, LeavesExceptedSitesAndNonWebPagesAlone) {
  // Throws as soon as `location` is read, the way a browser answers for a top frame of another
  // origin.
  const std::string crossOrigin = "{get location(){ throw new Error('cross-origin'); }}";
  struct Case {
    const char* name;
    std::vector<std::string> exceptions;
    std::string stubs;
    bool runs;
  };
  const std::vector<std::string> example = {"example.com"};
  // A host matches when it equals an exception or ends in "." plus it, so "news.example.com"
  // matches and "badexample.com" does not; case, a trailing dot and an ancestor's port play no
  // part. The top frame is consulted only when the ancestor list is missing. If it cannot be read,
  // the script stays out, since the site might be excepted, unless there are no exceptions at all.
  // Pages that are not http or https never get the script.
  const std::vector<Case> cases = {
      {"plain page", example, page("https:", "other.org", "", ""), true},
      {"excepted host", example, page("https:", "example.com", "", ""), false},
      {"trailing-dot host", example, page("http:", "example.com.", "", ""), false},
      {"upper-case host", example, page("https:", "EXAMPLE.com", "", ""), false},
      {"subdomain", example, page("https:", "news.example.com", "", ""), false},
      {"look-alike suffix", example, page("https:", "badexample.com", "", ""), true},
      {"excepted ancestor", example,
       page("https:", "ads.net", "['https://other.org', 'https://Shop.Example.com:8443/x']", ""), false},
      {"other ancestors", example,
       page("https:", "ads.net", "['https://other.org/', 'https://example.com.evil.net']", ""), true},
      {"ancestors listed, top not read", example, page("https:", "ads.net", "[]", crossOrigin), true},
      {"excepted top", example, page("https:", "ads.net", "", "{location: {hostname: 'www.example.com'}}"), false},
      {"other top", example, page("https:", "ads.net", "", "{location: {hostname: 'other.org'}}"), true},
      {"cross-origin top", example, page("https:", "ads.net", "", crossOrigin), false},
      {"no exceptions, cross-origin top", {}, page("https:", "ads.net", "", crossOrigin), true},
      {"non-web page", {}, page("file:", "", "", ""), false},
      {"about page", example, page("about:", "", "", ""), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guardLetsScriptRun(c.exceptions, c.stubs), c.runs) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft
