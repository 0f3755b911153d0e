/*
 * Gives the PDF probe interface its out-of-line destructor, defined once here.
 */
#include "platform/media/pdf_probe.h"

namespace wrenloft::platform {

PdfProbe::~PdfProbe() = default;

}  // namespace wrenloft::platform
