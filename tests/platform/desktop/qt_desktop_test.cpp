/*
 * Tests QtDesktop with both of its ways out replaced by recording hooks. Opening a URL validates
 * it and passes it to the first hook. Revealing a file asks the file manager through the second
 * hook and falls back to opening the holding folder through the first, so each test can tell from
 * the two lists which route was taken.
 */
#include "platform/desktop/qt/qt_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

// A QtDesktop whose ways out only record what they were given, so nothing is ever launched.
struct RecordingDesktop {
  std::vector<std::string> opened;
  std::vector<std::string> shown;
  bool openAccepts = true;
  bool fileManagerAnswers = true;
  // The hooks capture this, so the struct must stay where it was built. They read the two flags on
  // each call, which lets a test change an answer after construction.
  QtDesktop desktop{QtDesktop::Hooks{
      [this](const QUrl& url) {
        opened.push_back(url.toEncoded().toStdString());
        return openAccepts;
      },
      [this](const QString& uri) {
        shown.push_back(uri.toStdString());
        return fileManagerAnswers;
      },
  }};
};

TEST(QtDesktop, OpensOnlyValidAbsoluteUrlsExactlyAsGiven) {
  RecordingDesktop recording;
  EXPECT_TRUE(recording.desktop.openUrl("https://example.com/a%20b?q=1#top"));
  EXPECT_TRUE(recording.desktop.openUrl("dict://serendipity"));
  // The rows are an empty string, a missing scheme, a space in the path, a space in the host and a
  // malformed escape. None may reach the hook.
  for (const std::string rejected :
       {"", "example.com/page", "https://example.com/a b", "https://exa mple.com/", "https://example.com/%zz"}) {
    EXPECT_FALSE(recording.desktop.openUrl(rejected)) << rejected;
  }
  EXPECT_EQ(recording.opened, (std::vector<std::string>{"https://example.com/a%20b?q=1#top", "dict://serendipity"}));

  recording.openAccepts = false;
  EXPECT_FALSE(recording.desktop.openUrl("https://example.com/")) << "a refusal reaches the caller";
}

TEST(QtDesktop, RevealAsksTheFileManagerWithTheItemsUri) {
  TemporaryFolder folder;
  const std::string file = folder.child("Chapter \xC3\xBC.md");
  // The file has to exist, since a missing item is refused before either hook is called.
  writeWholeFile(file, "text");
  RecordingDesktop recording;
  EXPECT_TRUE(recording.desktop.revealInFileManager(file));
  EXPECT_EQ(recording.shown, std::vector<std::string>{fileUriForPath(file)});
  EXPECT_TRUE(recording.opened.empty()) << "no folder is opened when the file manager answers";
}

TEST(QtDesktop, WithoutAFileManagerRevealOpensTheHoldingFolder) {
  TemporaryFolder folder;
  const std::string file = folder.child("odd \xFF name.md");  // not UTF-8
  writeWholeFile(file, "text");
  RecordingDesktop recording;
  recording.fileManagerAnswers = false;
  EXPECT_TRUE(recording.desktop.revealInFileManager(file));
  // Only the folder's URI is opened, so the file name that is not UTF-8 plays no part in it.
  EXPECT_EQ(recording.opened, std::vector<std::string>{fileUriForPath(folder.path())});

  recording.openAccepts = false;
  EXPECT_FALSE(recording.desktop.revealInFileManager(file)) << "a refused folder is a failed reveal";
}

TEST(QtDesktop, RevealOfNothingFailsWithoutOpeningAnything) {
  TemporaryFolder folder;
  RecordingDesktop recording;
  // With this answer a reveal that got as far as the file manager would go on to open a folder, so
  // two empty lists show that it stopped before both.
  recording.fileManagerAnswers = false;
  EXPECT_FALSE(recording.desktop.revealInFileManager(folder.child("missing.md")));
  EXPECT_FALSE(recording.desktop.revealInFileManager("relative.md"));
  EXPECT_FALSE(recording.desktop.revealInFileManager(""));
  EXPECT_TRUE(recording.shown.empty());
  EXPECT_TRUE(recording.opened.empty());
}

TEST(QtDesktop, FallbackFolderIsTheOneHoldingTheItem) {
  EXPECT_EQ(QtDesktop::fallbackFolder("/home/w/Drafts/a.md"), "/home/w/Drafts");
  // The trailing slash is ignored, so the result is the folder that holds Drafts and not Drafts
  // itself.
  EXPECT_EQ(QtDesktop::fallbackFolder("/home/w/Drafts/"), "/home/w");
  EXPECT_EQ(QtDesktop::fallbackFolder("/a.md"), "/");
}

}  // namespace
}  // namespace wrenloft::platform
