/*
 * Gives the image probe interface its out-of-line destructor, defined once here.
 */
#include "platform/media/image_probe.h"

namespace wrenloft::platform {

ImageProbe::~ImageProbe() = default;

}  // namespace wrenloft::platform
