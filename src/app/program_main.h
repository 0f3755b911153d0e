#pragma once

namespace wrenloft {

// The process entry: makes the application's services, hands documents to an instance that is
// already running, else shows the writing window and runs the event loop.
int program_main(int argc, char* argv[]);

}  // namespace wrenloft
