#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft::platform {

// Texts in dialogs are UTF-8 and always shown as plain text, never as markup.

enum class AlertStyle { warning, informational, critical };

// What a button does: accept (the default button), destructive (confirms a loss), cancel
// (the Escape button).
enum class DialogButtonRole { accept, destructive, cancel };

struct DialogButton {
  std::string title;
  DialogButtonRole role = DialogButtonRole::accept;

  bool operator==(const DialogButton&) const = default;
};

// A modal alert: the message is the bold first line, the informative text the detail below it.
struct AlertRequest {
  AlertStyle style = AlertStyle::warning;
  std::string message;
  std::string informativeText;
  std::vector<DialogButton> buttons;  // empty means one "OK"

  bool operator==(const AlertRequest&) const = default;
};

// One entry of a panel's type list: a name ("Markdown") and its extensions without dots ("md").
struct FileTypeFilter {
  std::string name;
  std::vector<std::string> extensions;

  bool operator==(const FileTypeFilter&) const = default;
};

// The type list an open panel shows: first one entry named `allName` holding every extension of
// `types`, then each type once. Repeated extensions and types whose extensions an earlier type
// already offers are left out, so two types sharing an extension show as the first one.
std::vector<FileTypeFilter> openPanelFilters(const std::string& allName, const std::vector<FileTypeFilter>& types);

struct SavePanelRequest {
  std::string title;
  std::string proposedName;
  // The folder shown first; empty means the last folder used.
  std::string directory;
  // The types offered; the first one's first extension is added to a name typed without one.
  std::vector<FileTypeFilter> allowedTypes;
  bool canCreateDirectories = true;
  // The accept button's title; empty: the toolkit's own.
  std::string prompt;
  // A typed name of an existing folder is the choice itself instead of a folder to enter.
  bool choosesExistingFolderByName = false;

  bool operator==(const SavePanelRequest&) const = default;
};

struct OpenPanelRequest {
  std::string title;
  // A line telling the writer what to choose; empty: none.
  std::string message;
  std::string directory;
  std::vector<FileTypeFilter> allowedTypes;  // empty means any file
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  // When set, only items for which it answers true can be chosen.
  std::function<bool(const std::string& path)> isEnabled;
  // Extensions (no dot) of folders chosen as files rather than entered: older documents that
  // are folders on disk.
  std::vector<std::string> packageExtensions;
  // The accept button's title; empty: the toolkit's own.
  std::string prompt;
  // When set, asked about an accepted file: none lets the panel close with it, a text is the
  // refusal shown to the writer, and the panel stays open.
  std::function<std::optional<std::string>(const std::string& path)> validate;
};

// The modal dialogs of the application. The store and the persistence code ask through this
// interface; the application installs the Qt dialogs and tests a scripted double.
// The save panel never asks about overwriting: the caller confirms on the path it finally writes,
// after any change of extension (confirmReplacingFile).
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Runs the alert modally; returns the index of the chosen button (0 for the implicit "OK").
  virtual size_t runAlert(const AlertRequest& request) = 0;

  // The chosen path, or none when the panel was cancelled.
  virtual std::optional<std::string> runSavePanel(const SavePanelRequest& request) = 0;

  // The chosen paths; empty when the panel was cancelled.
  virtual std::vector<std::string> runOpenPanel(const OpenPanelRequest& request) = 0;

  // The one alert of a failed user action: warning style, `title` as the message, `message` as
  // the informative text and a single "OK".
  void showAlert(const std::string& title, const std::string& message);

  // A question with a confirming and a cancelling button; true when the writer confirms.
  bool confirm(const std::string& message, const std::string& informativeText, const DialogButton& confirmButton,
               const std::string& cancelTitle = kCancelTitle);

  // Asks before a file at `path` is replaced; true when the writer chooses "Replace".
  bool confirmReplacingFile(const std::string& path);

  static constexpr const char* kOkTitle = "OK";
  static constexpr const char* kCancelTitle = "Cancel";
  static constexpr const char* kReplaceTitle = "Replace";
};

// The question confirmReplacingFile asks, built from the path.
AlertRequest replaceFileAlert(const std::string& path);

}  // namespace wrenloft::platform
