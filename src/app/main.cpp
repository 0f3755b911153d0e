#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/program_main.h"
#include "platform/core/exit_barrier.h"
#include "platform/fs/resources.h"

namespace {

// The program the build leaves in its own folder, whose resources the build lays out elsewhere;
// an installed copy finds them under its own prefix.
bool isBuildFolderProgram() {
  char built[PATH_MAX];
  return ::realpath(WRENLOFT_BUILD_PROGRAM, built) != nullptr && wrenloft::platform::runningProgramPath() == built;
}

}  // namespace

int main(int argc, char* argv[]) {
  const wrenloft::CommandLine commandLine = wrenloft::parseCommandLine(argc, argv);
  if (const auto status = wrenloft::answerWithoutLaunching(commandLine, stdout, stderr)) return *status;
  if (std::getenv("WRENLOFT_RESOURCES_DIR") == nullptr && isBuildFolderProgram()) {
    setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_BUILD_RESOURCES_DIR, 0);
  }
  const int result = wrenloft::program_main(commandLine);
  wrenloft::platform::runExitBarriers();
  return result;
}
