/*
 * Runs the model functions that depend on what is on disk against real files in temporary folders.
 * Most tests lay out files or folders whose names, types or contents differ in one respect and
 * then compare the answer for each path. Recent documents are kept in an in-memory settings store,
 * and font registration goes to a recording service, so neither touches the user's own settings or
 * fonts.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/bundled_fonts.h"
#include "model/document_types.h"
#include "model/recent_documents.h"
#include "model/testing/recording_font_registration.h"
#include "model_test_records.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"

// The model's functions that look at files on disk: saved bodies, packages, sidecar places,
// recent documents and the bundled fonts.
namespace wrenloft {
namespace {

using namespace model_test;
using platform::TemporaryFolder;
using platform::writeWholeFile;

// mkdir creates a single level, so parents must be made first. A failed ASSERT leaves this helper
// but not the calling test, which runs on with the failure recorded.
void makeFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path; }

// The sample project with just its body replaced, so the file is valid and the body alone decides
// the outcome.
std::string projectWithBody(std::u16string body) {
  FernwickProjectFile project = sampleProjectFile();
  project.document.body = std::move(body);
  return encodeWrenloftJSON(project);
}

TEST(SavedDocumentBodyText, ReadsProjectBodiesAndPlainTextAndNeverThrows) {
  TemporaryFolder folder;
  writeWholeFile(folder.child("Blank.wrenloft"), projectWithBody(u" \n\t\u2028 "));
  writeWholeFile(folder.child("Story.FERNWICK"), projectWithBody(u"\n\nOnce.\n"));
  // Valid JSON, but the document is a number and cannot be decoded as a project. The text of the
  // file itself is then returned as the body.
  writeWholeFile(folder.child("Broken.fernwick"), "{\"schemaVersion\": 1, \"document\": 3}");
  writeWholeFile(folder.child("Chapter.md"), "\n\n# Title\n\nText.\n\n");
  // A no-break space counts as blank too.
  writeWholeFile(folder.child("Blank.md"), " \r\n\u00A0 ");
  // A lone E9 byte is not valid UTF-8, so there is no text to return.
  writeWholeFile(folder.child("Latin1.txt"), "caf\xE9");
  writeWholeFile(folder.child("Empty.txt"), "");
  makeFolder(folder.child("Package.wrenloft"));
  // The package holds a readable project, yet a folder gives no body: the function does not look
  // inside.
  writeWholeFile(folder.child("Package.wrenloft/document.json"), projectWithBody(u"inside"));

  struct Case {
    std::string name;
    std::optional<std::u16string> body;
  };
  const std::vector<Case> cases = {
      {"Blank.wrenloft", std::nullopt},  // blank project body: none, though the file itself is not blank
      {"Story.FERNWICK", u"\n\nOnce.\n"},
      {"Broken.fernwick", u"{\"schemaVersion\": 1, \"document\": 3}"},
      {"Chapter.md", u"\n\n# Title\n\nText.\n\n"},
      {"Blank.md", std::nullopt},
      {"Latin1.txt", std::nullopt},
      {"Empty.txt", std::nullopt},
      {"Package.wrenloft", std::nullopt},
      {"Missing.md", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(savedDocumentBodyText(folder.child(c.name)), c.body) << c.name;
  // An empty path gives no body and does not throw.
  EXPECT_EQ(savedDocumentBodyText(""), std::nullopt);
}

TEST(DocumentTypes, PackagesAreFoldersWithTheProjectExtension) {
  TemporaryFolder folder;
  makeFolder(folder.child("Upper.WRENLOFT"));
  makeFolder(folder.child("Backup.wrenloft.bak"));
  writeWholeFile(folder.child("File.wrenloft"), "{}");
  // The link points at a package folder, and it counts as one because the link is followed.
  ASSERT_EQ(::symlink(folder.child("Upper.WRENLOFT").c_str(), folder.child("Link.wrenloft").c_str()), 0);
  EXPECT_TRUE(isWrenloftPackage(folder.child("Upper.WRENLOFT")));
  EXPECT_TRUE(isWrenloftPackage(folder.child("Upper.WRENLOFT/")));
  EXPECT_TRUE(isWrenloftPackage(folder.child("Link.wrenloft")));
  EXPECT_FALSE(isWrenloftPackage(folder.child("File.wrenloft")));
  // Just the last extension counts, and here that is bak.
  EXPECT_FALSE(isWrenloftPackage(folder.child("Backup.wrenloft.bak")));
  EXPECT_FALSE(isWrenloftPackage(folder.child("Missing.wrenloft")));

  // Comparing addresses, not values, shows that repeated calls return one stored object.
  EXPECT_EQ(&markdownText(), &markdownText()) << "resolved once and kept";
  EXPECT_EQ(markdownLongText(), markdownText());
  EXPECT_EQ(wrenloftProject().identifier, "com.brambleoakworks.wrenloft.project");
  EXPECT_EQ(wrenloftDocumentPackage().identifier, "com.brambleoakworks.wrenloft.document");
  EXPECT_EQ(fernwickProject().extensions, std::vector<std::string>{"fernwick"});
  EXPECT_EQ(markdownText().dialogFilter(), "Markdown (*.md *.markdown)");
  EXPECT_EQ(openDocumentPanelTypes().size(), 6u);
  EXPECT_EQ(outlineReferencePanelTypes().back(), pdfFile());
}

TEST(HandoffSidecar, LivesInsidePackagesAndBesideTextFilesOnly) {
  TemporaryFolder folder;
  makeFolder(folder.child("Draft.wrenloft"));
  writeWholeFile(folder.child("Plain.wrenloft"), "{}");
  // Beside a text file the extension is dropped, a dot is put in front and the sidecar ending is
  // added: Draft.txt gives .Draft.wrenloft-sync.json.
  EXPECT_EQ(handoffSidecarPath(folder.child("Draft.txt")), folder.child(".Draft.wrenloft-sync.json"));
  // No folder named sub exists here, so the .. must be removed from the path text itself without
  // asking the file system.
  EXPECT_EQ(handoffSidecarPath(folder.child("sub/../Chapter.md")), folder.child(".Chapter.wrenloft-sync.json"));
  EXPECT_EQ(handoffSidecarPath(folder.child("notes")), folder.child(".notes.wrenloft-sync.json"));
  EXPECT_EQ(handoffSidecarPath(folder.child("Draft.wrenloft")), folder.child("Draft.wrenloft/handoff-sync.json"));
  // The project extension on a plain file gives no sidecar place, whereas the folder above keeps
  // its sidecar inside.
  EXPECT_EQ(handoffSidecarPath(folder.child("Plain.wrenloft")), std::nullopt);
  EXPECT_EQ(handoffSidecarPath(folder.child("Draft.Fernwick")), std::nullopt);
}

TEST(HandoffSidecar, DeviceLabelPrefersADisplayNameThenTheModel) {
  struct Case {
    std::optional<std::u16string> displayName;
    std::optional<std::u16string> model;
    std::u16string deviceName;
    std::u16string label;
  };
  // Blank texts count as missing, but a text that is used keeps its spaces: the trimmed form
  // serves the test alone. A blank display name falls back to the device name, with the model in
  // brackets if there is one.
  const std::vector<Case> cases = {
      {u"   ", u"Mac14,2", u"studio", u"studio (Mac14,2)"},
      {u"  Anna's Laptop ", u"Mac14,2", u"studio", u"  Anna's Laptop "},
      {u"\n", u" \t", u"", u""},
      {std::nullopt, std::nullopt, u"studio", u"studio"},
      {std::nullopt, u" Mac14,2", u"studio", u"studio ( Mac14,2)"},
  };
  for (const auto& c : cases) {
    WrenloftHandoffSidecarFile sidecar = sampleSidecar();
    sidecar.deviceDisplayName = c.displayName;
    sidecar.deviceModelIdentifier = c.model;
    sidecar.deviceName = c.deviceName;
    EXPECT_EQ(sidecar.deviceLabel(), c.label);
  }
}

TEST(HandoffSidecar, PromptsShareTheirIdentityButNotTheirEquality) {
  WrenloftHandoffPrompt first{sampleSidecar(), "/a/.Draft.wrenloft-sync.json", false};
  WrenloftHandoffPrompt second{sampleSidecar(), "/b/.Draft.wrenloft-sync.json", false};
  EXPECT_EQ(first.id(), "BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF");
  // The id comes from the revision and ignores the path, so the same revision found in two places
  // is one prompt by identity, while full equality still tells them apart.
  EXPECT_EQ(first.id(), second.id());
  EXPECT_NE(first, second);
}

// Gives each test its own temporary folder and empty settings store, since googletest builds a new
// fixture object per test.
class RecentDocumentsTest : public ::testing::Test {
 protected:
  // Creates the file as well as naming it, because paths that do not exist are not remembered.
  std::string file(const std::string& name) {
    const std::string path = folder.child(name);
    writeWholeFile(path, "x");
    return path;
  }

  TemporaryFolder folder;
  platform::MemoryDefaults defaults;
};

TEST_F(RecentDocumentsTest, RemembersExistingFilesMostRecentFirstWithoutDuplicates) {
  rememberRecentDocument(defaults, folder.child("missing.md"));
  // The missing file must not even create the key.
  EXPECT_FALSE(defaults.contains(kRecentDocumentPathsKey));

  const std::string a = file("a.md");
  const std::string b = file("b.md");
  // The file system can resolve sub/../a.md only if sub exists, so the folder is needed for that
  // path to count as an existing file.
  makeFolder(folder.child("sub"));
  rememberRecentDocument(defaults, a);
  rememberRecentDocument(defaults, b);
  rememberRecentDocument(defaults, folder.child("sub/../a.md"));
  // The third call names a.md by another spelling. It is normalised to the same path, so a moves
  // to the front and is not listed twice.
  EXPECT_EQ(recentDocumentURLs(defaults), (std::vector<std::string>{a, b}));

  // With a and b this makes 23 paths for a list that keeps 20. The three oldest, b, a and n0, drop
  // out, leaving n20 down to n1.
  for (int i = 0; i < 21; ++i) rememberRecentDocument(defaults, file("n" + std::to_string(i) + ".md"));
  auto paths = recentDocumentURLs(defaults);
  ASSERT_EQ(paths.size(), 20u);
  EXPECT_EQ(paths.front(), folder.child("n20.md"));
  EXPECT_EQ(paths.back(), folder.child("n1.md"));
}

TEST_F(RecentDocumentsTest, AnythingButAnArrayOfTextsReadsAsEmpty) {
  defaults.setObject(kRecentDocumentPathsKey, "/one/path.md");
  EXPECT_TRUE(recentDocumentURLs(defaults).empty());
  // One element of the wrong type empties the whole result; the valid path is not salvaged.
  defaults.setObject(kRecentDocumentPathsKey, nlohmann::json::array({"/a.md", 3}));
  EXPECT_TRUE(recentDocumentURLs(defaults).empty());
  // Stored paths are normalised on reading too, and the file need not exist.
  defaults.setStringArray(kRecentDocumentPathsKey, {"/x/./y//a.md"});
  EXPECT_EQ(recentDocumentURLs(defaults), std::vector<std::string>{"/x/y/a.md"});
}

TEST(BundledFonts, RegistersEachFoundFileOnceInOrder) {
  TemporaryFolder root;
  makeFolder(root.child("Fonts"));
  makeFolder(root.child("Resources"));
  makeFolder(root.child("Resources/Fonts"));
  writeWholeFile(root.child("Fonts/OpenDyslexic-Bold.otf"), "font");
  writeWholeFile(root.child("Resources/Fonts/OpenDyslexic-Regular.otf"), "font");
  // The same file name as in Resources/Fonts but directly in the root, so it must lose to that
  // copy.
  writeWholeFile(root.child("OpenDyslexic-Regular.otf"), "shadowed by Resources/Fonts");
  writeWholeFile(root.child("OpenDyslexic-Bold-Italic.otf"), "font");

  testing::RecordingFontRegistrationService service;
  BundledFontRegistrar registrar;
  registrar.registerFonts(service, {root.child("missing"), root.path()});
  // The order follows the font names, Regular, Bold, Bold-Italic, and not the folders they were
  // found in. The missing root is skipped without an error.
  EXPECT_EQ(service.registeredPaths,
            (std::vector<std::string>{root.child("Resources/Fonts/OpenDyslexic-Regular.otf"),
                                      root.child("Fonts/OpenDyslexic-Bold.otf"),
                                      root.child("OpenDyslexic-Bold-Italic.otf")}));
  registrar.registerFonts(service, {root.path()});
  EXPECT_EQ(service.registeredPaths.size(), 3u) << "a second call registers nothing";

  testing::RecordingFontRegistrationService processService;
  // The free function keeps its own once-only state: registrar has already registered these fonts,
  // yet this first call registers all three, and the next adds none.
  registerBundledFonts(processService, {root.path()});
  registerBundledFonts(processService, {root.path()});
  EXPECT_EQ(processService.registeredPaths.size(), 3u);
}

}  // namespace
}  // namespace wrenloft
