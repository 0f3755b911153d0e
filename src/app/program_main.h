#pragma once

#include "app/command_line.h"

namespace wrenloft {

// The process entry: makes the application's services, hands documents to an instance that is
// already running, else shows the writing window and runs the event loop.
int program_main(const CommandLine& commandLine);

}  // namespace wrenloft
