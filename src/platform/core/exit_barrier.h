#pragma once

#include <functional>

namespace wrenloft::platform {

// Work a background thread must finish before the process starts tearing down its statics.
// Waiting in an atexit handler is too late: the handler runs after the destructors of every
// static made after it was registered, while the thread may still use what they freed. Each
// program's main runs the barriers before it returns.
void addExitBarrier(std::function<void()> wait);
// Runs every barrier once, newest first; later calls run only barriers added since.
void runExitBarriers();

}  // namespace wrenloft::platform
