#pragma once

#include <string>

#include "platform/print/print_document.h"

namespace wrenloft::platform {

// Lays styled text out on pages through the platform's print system.
class PrintRenderer {
 public:
  virtual ~PrintRenderer() = default;

  // The PDF bytes of the document, without any panel. Throws platform::Error when the print
  // system cannot produce them.
  virtual std::string renderPdf(const PrintDocument& document, const PrintPageSetup& setup) = 0;

  // Prints through the standard print panel; false when the writer cancelled it or printing
  // failed.
  virtual bool print(const PrintDocument& document, const PrintPageSetup& setup) = 0;
};

}  // namespace wrenloft::platform
