#pragma once

#include <optional>
#include <set>
#include <string>

#include "persistence/device_identity.h"
#include "platform/format/uuid.h"

// Who is writing a revision, and what this window already knows of the other machine's
// revisions: the values every draft-syncing write and check compares against.
namespace wrenloft {

class WrenloftStore;

// This machine as a written revision names it.
struct SyncDevice {
  std::u16string name;
  platform::Uuid id;
  std::optional<std::u16string> modelIdentifier;
  std::u16string displayName;

  bool operator==(const SyncDevice&) const = default;
};

// Reads the identity afresh (the store's device id, created when missing).
SyncDevice currentSyncDevice(WrenloftStore& store, const HostInfo& host);

// The draft-syncing memory of a window at one moment.
struct HandoffMemory {
  std::optional<platform::Uuid> lastSeenRevisionID;
  std::optional<std::string> lastSeenBodyHash;
  std::optional<std::string> lastSeenNotesHash;
  std::set<platform::Uuid> ignoredRevisionIDs;
  // The last revision this window wrote itself.
  std::optional<platform::Uuid> lastWrittenRevisionID;

  // A revision this window has seen or has chosen to keep its own draft against: neither is
  // offered again nor stands in the way of a write.
  bool hasDealtWith(const platform::Uuid& revisionID) const {
    return revisionID == lastSeenRevisionID || ignoredRevisionIDs.contains(revisionID);
  }

  // Whether the local draft (by its hashes) moved away from the last revision seen: only then is
  // an incoming different draft a conflict rather than an update. Without memory it never is.
  bool hasLocalEdits(const std::string& bodyHash, const std::string& notesHash) const {
    return (lastSeenBodyHash && *lastSeenBodyHash != bodyHash) ||
           (lastSeenNotesHash && *lastSeenNotesHash != notesHash);
  }

  // Whether an incoming draft that differs from the local one is a conflict: the local draft
  // moved away from the last revision seen, or this window's own revision is the last it saw and
  // the incoming one was not written on top of it (`incomingBase`, when its writer records one),
  // so both sides changed.
  bool isConflict(const std::string& bodyHash, const std::string& notesHash,
                  const std::optional<platform::Uuid>& incomingBase) const {
    if (hasLocalEdits(bodyHash, notesHash)) return true;
    return incomingBase && lastWrittenRevisionID && lastWrittenRevisionID == lastSeenRevisionID &&
           *incomingBase != *lastWrittenRevisionID;
  }

  bool operator==(const HandoffMemory&) const = default;
};

}  // namespace wrenloft
