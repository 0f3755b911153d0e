#pragma once

#include <string>
#include <vector>

#include "model/bundled_fonts.h"

namespace wrenloft::testing {

// Registers nothing; remembers the paths it was handed, in order.
class RecordingFontRegistrationService final : public FontRegistrationService {
 public:
  bool registerFontFile(const std::string& path) override {
    registeredPaths.push_back(path);
    return true;
  }

  std::vector<std::string> registeredPaths;
};

}  // namespace wrenloft::testing
