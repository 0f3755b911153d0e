/*
 * Finds the folder that holds the bundled fonts and registers each listed file present there,
 * first with Qt and then through a font catalog.
 */
#include "platform/fonts/process_fonts.h"

#include <QFontDatabase>
#include <QString>

#include <filesystem>

#include "platform/fonts/font_catalog.h"

namespace wrenloft::platform {

int registerResourceFonts(const char* resourcesDirectory) {
  if (!resourcesDirectory || !*resourcesDirectory) return 0;
  std::filesystem::path base(resourcesDirectory);
  // Resources are looked up directly and then in "Resources/".
  std::filesystem::path folder = base / "Fonts";
  // With an error code these checks don't throw; a missing or unreadable path simply reads as
  // false.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) folder = base / "Resources" / "Fonts";
  FontCatalog catalog;
  int registered = 0;
  for (const std::string& name : resourceFontFileNames()) {
    std::filesystem::path file = folder / name;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // Qt returns a negative id on failure, and such a file is neither passed to the catalog nor
    // counted.
    if (QFontDatabase::addApplicationFont(QString::fromStdString(file.string())) < 0) continue;
    catalog.addApplicationFontFile(file.string());
    ++registered;
  }
  return registered;
}

}  // namespace wrenloft::platform
