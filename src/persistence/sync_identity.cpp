#include "persistence/sync_identity.h"

namespace wrenloft {

SyncDevice currentSyncDevice(platform::Defaults& defaults, const HostInfo& host) {
  SyncDevice device;
  device.name = deviceName(host);
  device.id = handoffDeviceID(defaults);
  device.modelIdentifier = deviceModelIdentifier(host);
  device.displayName = deviceDisplayName(device.name, device.modelIdentifier);
  return device;
}

}  // namespace wrenloft
