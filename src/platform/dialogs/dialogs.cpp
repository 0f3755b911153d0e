/*
 * Builds standard alerts for runAlert() and merges file types into filters for an open panel. The
 * result of runAlert() is compared with a button's position in the request, so changing the order
 * of buttons means changing the comparison too.
 */
#include "platform/dialogs/dialogs.h"

#include <algorithm>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

void Dialogs::showAlert(const std::string& title, const std::string& message) {
  runAlert(AlertRequest{AlertStyle::warning, title, message, {DialogButton{kOkTitle, DialogButtonRole::accept}}});
}

bool Dialogs::confirm(const std::string& message, const std::string& informativeText,
                      const DialogButton& confirmButton, const std::string& cancelTitle) {
  const AlertRequest request{AlertStyle::warning, message, informativeText,
                             {confirmButton, DialogButton{cancelTitle, DialogButtonRole::cancel}}};
  // Position 0 is the confirming button; any other result counts as a refusal.
  return runAlert(request) == 0;
}

std::vector<FileTypeFilter> openPanelFilters(const std::string& allName, const std::vector<FileTypeFilter>& types) {
  FileTypeFilter all{allName, {}};
  // Keeps the first place for the combined filter, which is complete only after the loop.
  std::vector<FileTypeFilter> filters{FileTypeFilter{}};
  const auto offered = [&all](const std::string& extension) {
    return std::find(all.extensions.begin(), all.extensions.end(), extension) != all.extensions.end();
  };
  for (const FileTypeFilter& type : types) {
    FileTypeFilter own{type.name, {}};
    for (const std::string& extension : type.extensions) {
      // An extension stays with the first type that lists it: for {png, jpg} and {jpg, gif}, the
      // second filter keeps only gif and the combined one holds png, jpg, gif.
      if (offered(extension)) continue;
      own.extensions.push_back(extension);
      all.extensions.push_back(extension);
    }
    // A type left with no extensions of its own gets no entry.
    if (!own.extensions.empty()) filters.push_back(std::move(own));
  }
  filters.front() = std::move(all);
  // One type alone (or none) needs no entry for "all of them".
  if (filters.size() <= 2) filters.erase(filters.begin());
  return filters;
}

AlertRequest replaceFileAlert(const std::string& path) {
  const std::string name = lastPathComponent(path);
  std::string folder = lastPathComponent(deletingLastPathComponent(path));
  if (folder.empty()) folder = "this folder";
  return AlertRequest{
      AlertStyle::warning,
      "\u201C" + name + "\u201D already exists. Do you want to replace it?",
      "A file or folder with the same name already exists in the folder " + folder +
          ". Replacing it will overwrite its current contents.",
      {DialogButton{Dialogs::kCancelTitle, DialogButtonRole::cancel},
       DialogButton{Dialogs::kReplaceTitle, DialogButtonRole::destructive}},
  };
}

// Replace comes second, after Cancel, so agreement is 1 here and not 0 as in confirm().
bool Dialogs::confirmReplacingFile(const std::string& path) { return runAlert(replaceFileAlert(path)) == 1; }

}  // namespace wrenloft::platform
