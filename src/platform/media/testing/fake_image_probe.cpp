/*
 * Notes the path before judging it, so refused paths are kept too.
 */
#include "platform/media/testing/fake_image_probe.h"

namespace wrenloft::platform {

bool FakeImageProbe::canOpen(const std::string& path) const {
  probed_.push_back(path);
  return acceptsAll_ || readable_.contains(path);
}

}  // namespace wrenloft::platform
