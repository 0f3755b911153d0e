#include <cstdlib>

#include "app/program_main.h"

int main(int argc, char* argv[]) {
  if (std::getenv("WRENLOFT_RESOURCES_DIR") == nullptr) {
    setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_BUILD_RESOURCES_DIR, 0);
  }
  return wrenloft::program_main(argc, argv);
}
