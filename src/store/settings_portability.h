#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dialogs/dialogs.h"
#include "platform/fs/file_system.h"

// The portable settings folder: its fixed names, the failures of carrying it, and the choice of
// the folder from what the writer picked in a panel.
namespace wrenloft {

inline constexpr std::string_view kPortableSettingsFolderName = "Wrenloft Config";
inline constexpr std::string_view kPortableSettingsFileName = "Wrenloft Settings.json";
inline constexpr std::string_view kPortableBackgroundBaseName = "Wrenloft Background";
// The extension of a background copy whose source has none.
inline constexpr std::string_view kImageExtensionFallback = "image";

// The extension a copy of the background at `path` is given: the source's in lower case, or
// "image" when it has none or one that is not UTF-8 (a name the settings could not store).
std::string backgroundCopyExtension(const std::string& path);

inline constexpr std::string_view kCouldNotExportSettingsTitle = "Could Not Export Settings";
inline constexpr std::string_view kCouldNotImportSettingsTitle = "Could Not Import Settings";

// A settings folder that cannot be written or read; the description is what the alert shows.
class WrenloftSettingsTransferError : public std::runtime_error {
 public:
  enum class Kind { backgroundImageMissing, configFileMissing, configFolderIsFile };

  static WrenloftSettingsTransferError backgroundImageMissing(const std::string& fileName);
  static WrenloftSettingsTransferError configFileMissing();
  static WrenloftSettingsTransferError configFolderIsFile();

  Kind kind() const { return kind_; }
  // The background file name the settings file named (backgroundImageMissing only).
  const std::string& fileName() const { return fileName_; }
  std::string description() const { return what(); }

 private:
  WrenloftSettingsTransferError(Kind kind, std::string fileName, const std::string& description)
      : std::runtime_error(description), kind_(kind), fileName_(std::move(fileName)) {}

  Kind kind_;
  std::string fileName_;
};

// The settings folder for an item chosen in the import panel: a folder holding a regular file
// "Wrenloft Settings.json", or the folder of a chosen "Wrenloft Settings.json" whatever the
// folder is called; none otherwise (nothing there included).
std::optional<std::string> portableSettingsFolderURL(const platform::FileSystem& files, const std::string& chosen);

// The folder an export writes, for the path the writer gave the export panel: always named
// "Wrenloft Config", whatever name was typed.
std::string portableSettingsExportFolder(const std::string& chosen);

// The export panel.
platform::SavePanelRequest portableSettingsExportPanelRequest();

// The import panel: folders can be opened, only "Wrenloft Settings.json" can be chosen, and a
// choice outside a settings folder is refused with the missing-file description.
platform::OpenPanelRequest portableSettingsImportPanelRequest(const platform::FileSystem& files);

// Copies the file at `from` to `to` (which must not exist) as a file of its own: a link is
// followed and its target's bytes copied, since a copied link would break when its target moves
// and a relative one would point nowhere from its new folder. Throws what the file system threw.
void copyFileFollowingLinks(platform::FileSystem& files, const std::string& from, const std::string& to);

// Whether `name` names an entry of a folder and nothing else: not empty, no "/", no NUL, and
// neither "." nor "..".
bool isPlainFileName(std::string_view name);

}  // namespace wrenloft
