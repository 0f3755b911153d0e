#pragma once

#include "model/appearance_mode.h"
#include "platform/ui/appearance.h"

namespace wrenloft {

// The writer's appearance setting as the application's look: system sets no look of its own.
inline platform::AppearancePreference appearancePreference(AppAppearanceMode mode) {
  switch (mode) {
    case AppAppearanceMode::light:
      return platform::AppearancePreference::light;
    case AppAppearanceMode::dark:
      return platform::AppearancePreference::dark;
    case AppAppearanceMode::system:
      break;
  }
  return platform::AppearancePreference::system;
}

}  // namespace wrenloft
