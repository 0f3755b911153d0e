#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/main_queue.h"
#include "platform/window/window_handle.h"

namespace wrenloft {

namespace platform {
class Dialogs;
}

// What the bottom bar and the zen-mode display need beyond their store.
struct BottomBarServices {
  // Their refreshes, the find field's focus, the alarm's animations and its 4.5-second hide.
  platform::MainQueue* queue = nullptr;
  // Where the replace-all question is asked; none: the store's own dialogs.
  platform::Dialogs* dialogs = nullptr;
  // The window the zen controls hand the store: the active window, else the main window; empty
  // when there is neither (zen mode then starts and ends without full screen).
  std::function<platform::WeakWindowHandle()> zenWindow;
};

// The writing timer's alarm lengths, in minutes, offered in its popover.
inline constexpr std::int64_t kWritingTimerPresets[] = {5, 10, 15, 25, 30, 45, 60};

}  // namespace wrenloft
