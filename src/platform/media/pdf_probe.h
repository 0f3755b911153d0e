#pragma once

#include <string>

namespace wrenloft::platform {

// Tells whether a file opens as a PDF document. Nothing is kept: whoever shows the pages opens
// the file again.
class PdfProbe {
 public:
  virtual ~PdfProbe();

  // True when the file at `path` loads as a PDF; false when it is missing, unreadable, locked
  // or not a PDF.
  virtual bool canOpen(const std::string& path) const = 0;
};

}  // namespace wrenloft::platform
