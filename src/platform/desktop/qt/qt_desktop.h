#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QUrl>

#include "platform/desktop/desktop.h"

namespace wrenloft::platform {

// The desktop on Qt: URLs go to QDesktopServices (never a shell), a reveal asks the file manager
// over D-Bus (org.freedesktop.FileManager1.ShowItems) and, when none answers, opens the folder
// holding the item instead.
class QtDesktop final : public Desktop {
 public:
  // The two ways out, replaceable so tests never launch anything.
  struct Hooks {
    // Hands a URL to the desktop; QDesktopServices::openUrl when empty.
    std::function<bool(const QUrl&)> openUrl;
    // Asks the file manager to show the item with this file URI selected; showItemOverDBus when empty.
    std::function<bool(const QString& fileUri)> showItem;
  };

  explicit QtDesktop(Hooks hooks = {});

  bool openUrl(const std::string& url) override;
  bool revealInFileManager(const std::string& path) override;

  // `text` as a URL when it is a valid, absolute (scheme-bearing), fully encoded URL.
  static std::optional<QUrl> parseUrl(const std::string& text);
  // The folder opened when the file manager cannot select the item at `path`: the one holding it.
  static std::string fallbackFolder(const std::string& path);
  // ShowItems on the session bus; false at once when there is no session bus, or when no file
  // manager answers within a short time-out.
  static bool showItemOverDBus(const QString& fileUri);

 private:
  Hooks hooks_;
};

}  // namespace wrenloft::platform
