#pragma once

#include <string>

#include "platform/media/pdf_probe.h"

namespace wrenloft::platform {

// The PDF probe on Qt PDF: the file is loaded into a QPdfDocument and let go at once.
class QtPdfProbe final : public PdfProbe {
 public:
  bool canOpen(const std::string& path) const override;
};

}  // namespace wrenloft::platform
