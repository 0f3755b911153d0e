#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/net/https_client.h"

namespace wrenloft::platform {

// The failure `action` threw (a test failure when it threw no NetError).
inline NetFailure failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const NetError& error) {
    return error.failure();
  }
  ADD_FAILURE() << "no NetError";
  return NetFailure::transport;
}

inline bool acceptAll(const RedirectStep&) { return true; }

}  // namespace wrenloft::platform
