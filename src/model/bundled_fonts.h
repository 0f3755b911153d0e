#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/file_system.h"

// Registration of the OpenDyslexic font files that ship among the application resources.
namespace wrenloft {

// Registers a font file for this process only. The application's implementation lives with the
// platform fonts; model tests use the no-op double in model/testing.
class FontRegistrationService {
 public:
  virtual ~FontRegistrationService() = default;
  // False when the file could not be registered; callers ignore failures.
  virtual bool registerFontFile(const std::string& path) = 0;
};

// The font files, in registration order, each with the extension "otf".
inline constexpr std::array<std::string_view, 4> kBundledFontNames = {
    "OpenDyslexic-Regular", "OpenDyslexic-Bold", "OpenDyslexic-Italic", "OpenDyslexic-Bold-Italic"};
inline constexpr std::string_view kBundledFontExtension = "otf";

// Where the font `name` is found under the resource folders: in each root's "Fonts", then its
// "Resources/Fonts", then the root itself; none when it is nowhere.
std::optional<std::string> bundledFontPath(std::string_view name, const std::vector<std::string>& resourceRoots,
                                           const platform::FileSystem& fileSystem = platform::localFileSystem());

// Registers each font file that is found, once per registrar: later calls return at once.
class BundledFontRegistrar {
 public:
  void registerFonts(FontRegistrationService& service, const std::vector<std::string>& resourceRoots,
                     const platform::FileSystem& fileSystem = platform::localFileSystem());
  bool hasRegistered() const { return done_; }

 private:
  bool done_ = false;
};

// The process-wide registration: the first call registers, later calls (from any thread) return.
void registerBundledFonts(FontRegistrationService& service, const std::vector<std::string>& resourceRoots,
                          const platform::FileSystem& fileSystem = platform::localFileSystem());

}  // namespace wrenloft
