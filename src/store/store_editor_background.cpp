// The editor background: a picture, looping GIF or video behind the text. The writer's file is
// never shown in place; a copy of it in the support folder's "EditorBackgrounds" is.

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/fs/editor_backgrounds.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_types.h"
#include "store/settings_portability.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kCouldNotOpenStatus = u"That background could not be opened.";
constexpr std::u16string_view kCouldNotSaveStatus = u"Editor background could not be saved.";
constexpr std::u16string_view kUpdatedStatus = u"Editor background updated.";
constexpr std::u16string_view kRemovedStatus = u"Editor background removed.";
constexpr std::u16string_view kCenteredStatus = u"Editor background centered.";

std::string copyName(const std::string& source) {
  return std::string(platform::kEditorBackgroundFilePrefix) + platform::Uuid::random().text() + "." +
         backgroundCopyExtension(source);
}

std::vector<std::string> backgroundPanelExtensions(const platform::ImageProbe* images) {
  std::vector<std::string> extensions;
  if (images) extensions = images->readableExtensions();
  for (std::string_view extra : {std::string_view("pdf"), std::string_view("gif")}) extensions.emplace_back(extra);
  for (std::string_view video : platform::videoExtensions()) extensions.emplace_back(video);
  std::sort(extensions.begin(), extensions.end());
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  return extensions;
}

}  // namespace

std::string WrenloftStore::editorBackgroundsFolder() const {
  return platform::appendingPathComponent(environment_.supportDirectory, platform::kEditorBackgroundsFolderName);
}

bool WrenloftStore::isInEditorBackgroundsFolder(const std::string& path) const {
  // Compared on standardized paths as a whole parent, never as a text prefix: a sibling such
  // as "EditorBackgrounds-x" or a path climbing out with ".." is outside.
  const std::string standardized = platform::standardizedPath(path);
  const std::string name = platform::lastPathComponent(standardized);
  if (name.empty() || name == "." || name == ".." || name == "/") return false;
  return platform::deletingLastPathComponent(standardized) == platform::standardizedPath(editorBackgroundsFolder());
}

void WrenloftStore::chooseEditorBackground() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  platform::OpenPanelRequest request;
  request.allowedTypes.push_back({"Images and Videos", backgroundPanelExtensions(environment_.imageProbe.get())});
  request.canChooseFiles = true;
  request.canChooseDirectories = false;
  request.allowsMultipleSelection = false;
  const WeakStoreReference weak = weakReference();
  const auto chosen = dialogs->runOpenPanel(request);
  // The panel's nested loop may have closed the window; only a living store goes on.
  if (chosen.empty() || weak.expired()) return;
  postTask([path = chosen.front()](WrenloftStore& store) { store.importEditorBackground(path); });
}

bool WrenloftStore::importEditorBackground(const std::string& path) {
  platform::FileSystem& files = fileSystem();
  // Only a regular file is copied: a folder would be copied whole, and a pipe or device would
  // hang the image check and the copy alike.
  bool opens = files.resolvedKind(path) == platform::FileKind::regular;
  if (opens && platform::editorBackgroundMediaKind(path) != platform::EditorBackgroundMediaKind::video) {
    if (platform::mediaKind(path) == platform::MediaKind::pdf) {
      opens = environment_.pdfProbe && environment_.pdfProbe->canOpen(path);
    } else {
      opens = environment_.imageProbe && environment_.imageProbe->canOpen(path);
    }
  }
  if (!opens) {
    statusMessage.set(std::u16string(kCouldNotOpenStatus));
    return false;
  }

  const std::string folder = editorBackgroundsFolder();
  const std::string copy = platform::appendingPathComponent(folder, copyName(path));
  try {
    files.createDirectory(folder, true);
    if (files.kind(copy) != platform::FileKind::none) files.remove(copy);
    copyFileFollowingLinks(files, path, copy);
  } catch (const std::exception&) {
    statusMessage.set(std::u16string(kCouldNotSaveStatus));
    return false;
  }

  const std::optional<std::string> previous = editorBackgroundImagePath.peek();
  editorBackgroundImagePath.set(copy);
  if (previous && platform::standardizedPath(*previous) != platform::standardizedPath(copy) &&
      isInEditorBackgroundsFolder(*previous) && files.kind(*previous) != platform::FileKind::none) {
    try {
      files.remove(*previous);
    } catch (const std::exception&) {
      // The clean-up below, or the next one, takes it.
    }
  }
  platform::removeStaleEditorBackgrounds(files, environment_.supportDirectory, {copy});
  statusMessage.set(std::u16string(kUpdatedStatus));
  return true;
}

void WrenloftStore::removeEditorBackground() {
  platform::FileSystem& files = fileSystem();
  const std::optional<std::string> current = editorBackgroundImagePath.peek();
  // A path that does not lie in our folder (a hand-edited setting) is never deleted; removing
  // an entry removes a link itself, never what it points to.
  if (current && isInEditorBackgroundsFolder(*current) && files.kind(*current) != platform::FileKind::none) {
    try {
      files.remove(*current);
    } catch (const std::exception&) {
      // Left for the clean-up of the next import or removal.
    }
  }
  editorBackgroundImagePath.set(std::nullopt);
  platform::removeStaleEditorBackgrounds(files, environment_.supportDirectory, {});
  statusMessage.set(std::u16string(kRemovedStatus));
}

void WrenloftStore::centerEditorBackground() {
  editorBackgroundOffsetX.set(0);
  editorBackgroundOffsetY.set(0);
  statusMessage.set(std::u16string(kCenteredStatus));
}

}  // namespace wrenloft
