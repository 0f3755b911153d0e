/*
 * Converts the workspace index to and from JSON in three nested levels: the index holds lists of
 * session records, and a record may hold a window state. Each level reads its own members and
 * hands nested values to the fromJson of the level below. Members read through a required call
 * must be present, while the others may be missing. The lists are not compared with each other, so
 * the same session may stand in more than one.
 */
#include "model/workspace_index.h"

#include <nlohmann/json.hpp>

namespace wrenloft {

using platform::jsonDate;
using platform::jsonUuid;

nlohmann::json toJson(const WrenloftWindowState& state) {
  return {
      {"frameX", state.frameX},         {"frameY", state.frameY},     {"frameWidth", state.frameWidth},
      {"frameHeight", state.frameHeight}, {"isZoomed", state.isZoomed}, {"isFullScreen", state.isFullScreen},
  };
}

template <>
WrenloftWindowState fromJson<WrenloftWindowState>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftWindowState state;
  // All six members are required, so a window state is read whole or not at all. The numbers are
  // taken as they come, with no check here for a zero or negative size.
  state.frameX = object.requiredNumber("frameX");
  state.frameY = object.requiredNumber("frameY");
  state.frameWidth = object.requiredNumber("frameWidth");
  state.frameHeight = object.requiredNumber("frameHeight");
  state.isZoomed = object.requiredBool("isZoomed");
  state.isFullScreen = object.requiredBool("isFullScreen");
  return state;
}

nlohmann::json toJson(const WrenloftWindowSessionRecord& record) {
  nlohmann::json object = {
      {"id", jsonUuid(record.id)},
      {"title", jsonText(record.title)},
      {"createdAt", jsonDate(record.createdAt)},
      {"updatedAt", jsonDate(record.updatedAt)},
  };
  setIfPresent(object, "documentURLPath", record.documentURLPath, jsonPath);
  if (record.windowState) object["windowState"] = toJson(*record.windowState);
  return object;
}

template <>
WrenloftWindowSessionRecord fromJson<WrenloftWindowSessionRecord>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftWindowSessionRecord record;
  record.id = object.requiredUuid("id");
  record.documentURLPath = optionalPath(object, "documentURLPath");
  record.title = requiredText(object, "title");
  // Optional as a whole but not in part: a record without a window state is fine, while one whose
  // state lacks "frameY" fails to decode.
  if (auto state = object.optional("windowState")) record.windowState = fromJson<WrenloftWindowState>(*state);
  record.createdAt = object.requiredDate("createdAt");
  record.updatedAt = object.requiredDate("updatedAt");
  return record;
}

nlohmann::json toJson(const WrenloftWorkspaceIndexFile& index) {
  nlohmann::json object = {
      {"sessions", jsonArray(index.sessions)},
      {"recentSessions", jsonArray(index.recentSessions)},
      {"recoverableSessions", jsonArray(index.recoverableSessions)},
  };
  setIfPresent(object, "focusedSessionID", index.focusedSessionID, jsonUuid);
  return object;
}

template <>
WrenloftWorkspaceIndexFile fromJson<WrenloftWorkspaceIndexFile>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  // One element decoder serves all three lists, so a record has the same form in each.
  const auto session = decodeElement<WrenloftWindowSessionRecord>;
  WrenloftWorkspaceIndexFile index;
  index.sessions = object.requiredArray("sessions", session);
  // An absent list becomes an empty one here, and toJson writes it as an empty array the next time
  // the index is saved.
  index.recentSessions = object.optionalArray("recentSessions", session).value_or(std::vector<WrenloftWindowSessionRecord>{});
  index.recoverableSessions =
      object.optionalArray("recoverableSessions", session).value_or(std::vector<WrenloftWindowSessionRecord>{});
  // The id is not looked up in the lists, so code that uses it must allow for no session matching.
  index.focusedSessionID = object.optionalUuid("focusedSessionID");
  return index;
}

}  // namespace wrenloft
