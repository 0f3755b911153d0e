/*
 * Holds the process-wide settings, built empty on the first call.
 */
#include "platform/core/app_info.h"

namespace wrenloft::platform {

const AppInfo& AppInfo::main() {
  static const AppInfo info;
  return info;
}

}  // namespace wrenloft::platform
