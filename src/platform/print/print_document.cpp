/*
 * Turns paper and margins into a layout width: 400 points less 108 gives 360.
 */
#include "platform/print/print_document.h"

#include <algorithm>

namespace wrenloft::platform {

double printTextWidth(const PaperSize& paper, const PrintPageSetup& setup) {
  return std::max(kMinimumPrintTextWidth, paper.width - setup.leftMargin - setup.rightMargin);
}

}  // namespace wrenloft::platform
