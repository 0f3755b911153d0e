#pragma once

#include <string_view>

namespace wrenloft::platform {

// Pausing every audio and video element of a page, cross-origin frames included: a script in an
// isolated world of every frame listens for the pause message, pauses its own media and passes the
// message on to its child frames; the main frame starts it.
std::string_view mediaPauseFrameScript();
std::string_view mediaPauseStartScript();

// The isolated world both scripts run in.
inline constexpr std::string_view kMediaPauseWorld = "Wrenloft.MediaPause";

}  // namespace wrenloft::platform
