#pragma once

#include <string>

namespace wrenloft::platform {

// The bytes of a valid one-page PDF (an empty 200 × 200 page), for tests that need a real one.
std::string onePagePdf();

}  // namespace wrenloft::platform
