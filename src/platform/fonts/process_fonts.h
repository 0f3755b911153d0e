#pragma once

#include <string>
#include <vector>

namespace wrenloft::platform {

// The application's own font files, in the resource folder's "Fonts".
inline const std::vector<std::string>& resourceFontFileNames() {
  static const std::vector<std::string> names = {"OpenDyslexic-Regular.otf", "OpenDyslexic-Bold.otf",
                                                 "OpenDyslexic-Italic.otf", "OpenDyslexic-Bold-Italic.otf"};
  return names;
}

// Registers the resource fonts for this process with Qt and fontconfig (needs a QGuiApplication).
// Returns how many files were registered; a missing file is skipped.
int registerResourceFonts(const char* resourcesDirectory);

}  // namespace wrenloft::platform
