#pragma once

#include "platform/text/color.h"

namespace wrenloft {

// The colour of code text: grey 0.36 in the light look, 0.7 in the dark one.
inline platform::Color codeTextColor() {
  return platform::Color::dynamic({0.36, 0.36, 0.36, 1}, {0.7, 0.7, 0.7, 1});
}

}  // namespace wrenloft
