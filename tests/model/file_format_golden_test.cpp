/*
 * Pins the exact bytes the encoder writes for each sample record against stored fixture files. The
 * tests all go through expectGolden, which also decodes the fixture, so a change to either
 * direction of the format shows up.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "model_test_records.h"

namespace wrenloft {
namespace {

using namespace model_test;

std::string fixturePath(const std::string& name) { return std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/model/" + name; }

// A file that cannot be opened yields an empty string, which expectGolden reports as a failure.
std::string readFixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Encodes `record`, compares the bytes with the golden file and decodes the golden file back.
// With WRENLOFT_WRITE_GOLDEN_FILES=1 set, the golden file is rewritten instead (for review).
template <typename Record>
void expectGolden(const Record& record, const std::string& name) {
  const std::string encoded = encodeWrenloftJSON(record);
  // Only the variable's presence counts, so even a value of 0 rewrites the files. The temporary
  // stream closes at the end of its statement, before the file is read back.
  if (std::getenv("WRENLOFT_WRITE_GOLDEN_FILES")) {
    std::ofstream(fixturePath(name), std::ios::binary) << encoded;
  }
  const std::string golden = readFixture(name);
  ASSERT_FALSE(golden.empty()) << name;
  EXPECT_EQ(encoded, golden) << name;
  EXPECT_EQ(decodeWrenloftJSON<Record>(golden), record) << name;
}

TEST(FileFormatGolden, ProjectFile) { expectGolden(sampleProjectFile(), "project_file.wrenloft"); }
TEST(FileFormatGolden, Sidecar) { expectGolden(sampleSidecar(), "sidecar.json"); }
TEST(FileFormatGolden, LocalStateFile) { expectGolden(sampleLocalState(), "autosave.json"); }
TEST(FileFormatGolden, DraftStateFile) { expectGolden(sampleDraftState(), "draft-autosave.json"); }
TEST(FileFormatGolden, WorkspaceIndex) { expectGolden(sampleWorkspaceIndex(), "workspace-sessions.json"); }

}  // namespace
}  // namespace wrenloft
