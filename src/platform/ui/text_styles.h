#pragma once

namespace wrenloft::platform {

// The named text styles the views ask for, as pixel sizes of the system font at the default
// text size: a sheet's or window's own heading is a second-level title.
inline constexpr int kTitle2TextSize = 17;

}  // namespace wrenloft::platform
