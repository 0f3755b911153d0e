#pragma once

#include <string>
#include <vector>

namespace wrenloft::platform {

// Tells whether a file opens as an image without decoding it: only its header is read, so a
// huge or hostile file costs nothing on the main thread.
class ImageProbe {
 public:
  virtual ~ImageProbe();

  // True when the file at `path` is an image a reader of this platform understands and whose
  // pixels would fit the decoding allocation limit; false when it is missing, unreadable, no
  // image, or too large to decode.
  virtual bool canOpen(const std::string& path) const = 0;

  // The file extensions (lower case, no dot) of the image formats it reads, for a panel's filter.
  virtual std::vector<std::string> readableExtensions() const = 0;
};

}  // namespace wrenloft::platform
