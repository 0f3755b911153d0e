/*
 * Assembles this machine's identity; the display name is built from the name and model, so those
 * are read first.
 */
#include "persistence/sync_identity.h"

#include "store/wrenloft_store.h"

namespace wrenloft {

SyncDevice currentSyncDevice(WrenloftStore& store, const HostInfo& host) {
  SyncDevice device;
  device.name = deviceName(host);
  device.id = store.handoffDeviceID();
  device.modelIdentifier = deviceModelIdentifier(host);
  device.displayName = deviceDisplayName(device.name, device.modelIdentifier);
  return device;
}

}  // namespace wrenloft
