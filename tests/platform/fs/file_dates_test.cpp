#include "platform/fs/file_dates.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

TEST(FileModificationDate, IsTheFileTimeToTheNanosecondOrNone) {
  TemporaryFolder folder;
  FailingFileSystem fileSystem;
  writeWholeFile(folder.child("state.json"), "{}");
  const timespec times[2] = {{1700000000, 0}, {1700000000, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.child("state.json").c_str(), times, 0), 0);

  EXPECT_EQ(fileModificationDate(fileSystem, folder.child("state.json")), 1700000000987654321LL);
  EXPECT_EQ(fileModificationDate(fileSystem, folder.child("missing.json")), std::nullopt);
  // Attributes that cannot be read count as no date rather than failing the caller.
  fileSystem.fail(FileOperation::inspect, EACCES);
  EXPECT_EQ(fileModificationDate(fileSystem, folder.child("state.json")), std::nullopt);
}

TEST(FileNameStamp, IsLocalTimeInDigitsWithoutSecondFractions) {
  // Tests run with TZ=UTC, so local time is UTC here.
  const WallTime time = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{6} +
                        std::chrono::minutes{7} + std::chrono::seconds{8} + std::chrono::milliseconds{999};
  EXPECT_EQ(fileNameStamp(time), "20240305-060708");
}

}  // namespace
}  // namespace wrenloft::platform
