/*
 * Looks for the bundled font files under the given resource folders and hands each one found to a
 * registration service. The registrar asks the path lookup for each name in turn and skips names
 * without a file. The process-wide function runs a registrar of its own behind a once flag.
 */
#include "model/bundled_fonts.h"

#include <mutex>

#include "platform/fs/file_path.h"

namespace wrenloft {

std::optional<std::string> bundledFontPath(std::string_view name, const std::vector<std::string>& resourceRoots,
                                           const platform::FileSystem& fileSystem) {
  const std::string fileName = platform::appendingPathExtension(name, kBundledFontExtension);
  // The first match wins, root by root: a file lying directly in the first root beats one in the
  // second root's "Fonts".
  for (const auto& root : resourceRoots) {
    for (const char* folder : {"Fonts", "Resources/Fonts", ""}) {
      const std::string candidate =
          platform::appendingPathComponent(platform::appendingPathComponent(root, folder), fileName);
      // A place that cannot be looked at counts as not there.
      if (fileSystem.probe(candidate, platform::FollowLinks::yes) == platform::FileKind::regular) return candidate;
    }
  }
  return std::nullopt;
}

void BundledFontRegistrar::registerFonts(FontRegistrationService& service,
                                         const std::vector<std::string>& resourceRoots,
                                         const platform::FileSystem& fileSystem) {
  if (done_) return;
  // Set before the loop, so a font missing on this call is not looked for again by this registrar.
  done_ = true;
  for (auto name : kBundledFontNames) {
    if (auto path = bundledFontPath(name, resourceRoots, fileSystem)) service.registerFontFile(*path);
  }
}

void registerBundledFonts(FontRegistrationService& service, const std::vector<std::string>& resourceRoots,
                          const platform::FileSystem& fileSystem) {
  static std::once_flag once;
  std::call_once(once, [&] { BundledFontRegistrar().registerFonts(service, resourceRoots, fileSystem); });
}

}  // namespace wrenloft
