#pragma once

#include <functional>
#include <memory>

#include "platform/core/executor.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/file_system.h"
#include "platform/settings/memory_defaults.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/blocking_coordinator.h"

namespace wrenloft::testing {

// What a coordinator runs on in a test that never reaches the package store: the main queue and
// the store's actor turn only when the test says, defaults in memory, scripted web extensions.
struct CoordinatorHarness {
  std::shared_ptr<WebBlockingCoordinator> makeCoordinator(std::function<bool()> isApplicationActive) {
    return WebBlockingCoordinator::make(WebBlockingCoordinatorServices{
        defaults, queue, main, storeActor, platform::localFileSystem(), wallClock, extensions,
        std::move(isApplicationActive), nullptr, nullptr, nullptr, nullptr});
  }

  platform::ManualQueue queue;
  platform::MainExecutor main{queue};
  platform::ManualExecutor storeSteps;
  platform::SerialExecutor storeActor{storeSteps};
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  platform::ScriptedWebExtensionSupport extensions{false};
};

}  // namespace wrenloft::testing
