// Paths that are not UTF-8 (a Latin-1 "é" is a legal Linux file name) kept in our files: they
// must read back as the very bytes, or a restored session would write a different file.

#include <gtest/gtest.h>

#include "model/recent_documents.h"
#include "model_test_records.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"

namespace wrenloft {
namespace {

using namespace model_test;

const std::string kLatin1Path = "/home/writer/Caf\xE9.md";
// As the JSON text holds it: the mark, "\/" for each slash, the byte escaped.
const std::string kLatin1Stored = R"("\u0000\/home\/writer\/Caf%E9.md")";

template <typename Record>
void expectRoundTrip(const Record& record, const std::string& storedText) {
  const std::string bytes = encodeWrenloftJSON(record);
  EXPECT_NE(bytes.find(storedText), std::string::npos) << bytes;
  EXPECT_EQ(decodeWrenloftJSON<Record>(bytes), record);
}

TEST(FilePathsInFiles, SessionAndWorkspacePathsReadBackByteForByte) {
  WrenloftLocalStateFile local = sampleLocalState();
  local.documentURLPath = kLatin1Path;
  local.outlineReferenceURLPath = "/home/writer/\xFFOutline.md";
  expectRoundTrip(local, kLatin1Stored);
  expectRoundTrip(local, R"("\u0000\/home\/writer\/%FFOutline.md")");

  WrenloftDraftStateFile draft = sampleDraftState();
  draft.documentURLPath = kLatin1Path;
  expectRoundTrip(draft, kLatin1Stored);

  WrenloftWorkspaceIndexFile index = sampleWorkspaceIndex();
  index.sessions[0].documentURLPath = kLatin1Path;
  expectRoundTrip(index, kLatin1Stored);
}

TEST(FilePathsInFiles, RecentDocumentsKeepANameThatIsNotUtf8) {
  platform::TemporaryFolder folder;
  const std::string path = folder.child("Caf\xE9.md");
  platform::writeWholeFile(path, "text");
  platform::writeWholeFile(folder.child("plain.md"), "text");
  platform::MemoryDefaults defaults;
  rememberRecentDocument(defaults, folder.child("plain.md"));
  rememberRecentDocument(defaults, path);
  EXPECT_EQ(recentDocumentURLs(defaults), (std::vector<std::string>{path, folder.child("plain.md")}));
  // A valid name is stored as it always was.
  EXPECT_EQ(defaults.stringArray(kRecentDocumentPathsKey)->at(1), folder.child("plain.md"));
}

}  // namespace
}  // namespace wrenloft
