#include <cstdlib>

#include "app/program_main.h"
#include "platform/core/exit_barrier.h"

int main(int argc, char* argv[]) {
  if (std::getenv("WRENLOFT_RESOURCES_DIR") == nullptr) {
    setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_BUILD_RESOURCES_DIR, 0);
  }
  const int result = wrenloft::program_main(argc, argv);
  wrenloft::platform::runExitBarriers();
  return result;
}
