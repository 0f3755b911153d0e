#pragma once

#include <string>

namespace wrenloft::platform {

// What the application hands to the rest of the desktop: links to the browser (or whatever
// handles their scheme) and files to the file manager. Callers ask through this interface; the
// application installs the Qt backend and tests a recording double. Both operations pass on
// exactly what the caller gives, never a command line.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // Hands `url` (an absolute URL, already encoded) to the desktop's handler for its scheme.
  // False when it is not a valid absolute URL or the desktop refused it.
  virtual bool openUrl(const std::string& url) = 0;

  // Shows the file or folder at the absolute `path` selected in the file manager, or at least
  // its folder. False, with nothing opened, when nothing exists at `path` or the desktop refused.
  virtual bool revealInFileManager(const std::string& path) = 0;
};

// The "file://" URI of an absolute path, each byte outside the unreserved set and "/"
// percent-encoded (so names that are not UTF-8 survive); empty for a relative or empty path.
std::string fileUriForPath(const std::string& path);

}  // namespace wrenloft::platform
