/*
 * Flips the full-screen flag when toggled and logs each request by name; raising and activating
 * change nothing else.
 */
#include "platform/window/testing/fake_window.h"

namespace wrenloft::platform {

void FakeWindow::toggleFullScreen() {
  fullScreen_ = !fullScreen_;
  requests_.push_back("toggleFullScreen");
}

void FakeWindow::raise() { requests_.push_back("raise"); }

void FakeWindow::activate() { requests_.push_back("activate"); }

}  // namespace wrenloft::platform
