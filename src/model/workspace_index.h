#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/wrenloft_json.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

// "workspace-sessions.json": the open, recent and recoverable window sessions.
namespace wrenloft {

inline constexpr std::string_view kWorkspaceIndexFileName = "workspace-sessions.json";

// The frame and mode of a session's window. The frame is in the application's screen
// coordinates as recorded; full screen keeps the last frame recorded outside it.
struct WrenloftWindowState {
  double frameX = 0;
  double frameY = 0;
  double frameWidth = 0;
  double frameHeight = 0;
  bool isZoomed = false;
  bool isFullScreen = false;

  bool operator==(const WrenloftWindowState&) const = default;
};

// One window session; `id` also names the session's folder.
struct WrenloftWindowSessionRecord {
  platform::Uuid id;
  std::optional<std::string> documentURLPath;
  std::u16string title;
  std::optional<WrenloftWindowState> windowState;
  platform::Timestamp createdAt;
  platform::Timestamp updatedAt;

  bool operator==(const WrenloftWindowSessionRecord&) const = default;
};

// The index. Missing or null recent and recoverable lists read as empty; "sessions" is required.
struct WrenloftWorkspaceIndexFile {
  std::vector<WrenloftWindowSessionRecord> sessions;
  std::vector<WrenloftWindowSessionRecord> recentSessions;
  std::vector<WrenloftWindowSessionRecord> recoverableSessions;
  std::optional<platform::Uuid> focusedSessionID;

  bool operator==(const WrenloftWorkspaceIndexFile&) const = default;
};

nlohmann::json toJson(const WrenloftWindowState& state);
template <>
WrenloftWindowState fromJson<WrenloftWindowState>(const platform::JsonValueReader& value);
nlohmann::json toJson(const WrenloftWindowSessionRecord& record);
template <>
WrenloftWindowSessionRecord fromJson<WrenloftWindowSessionRecord>(const platform::JsonValueReader& value);
nlohmann::json toJson(const WrenloftWorkspaceIndexFile& index);
template <>
WrenloftWorkspaceIndexFile fromJson<WrenloftWorkspaceIndexFile>(const platform::JsonValueReader& value);

}  // namespace wrenloft
