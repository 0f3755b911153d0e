/*
 * Notes the path before the answer is known, so refusals are recorded too.
 */
#include "platform/media/testing/fake_pdf_probe.h"

namespace wrenloft::platform {

bool FakePdfProbe::canOpen(const std::string& path) const {
  probed_.push_back(path);
  return acceptsAll_ || readable_.contains(path);
}

}  // namespace wrenloft::platform
