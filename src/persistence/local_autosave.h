#pragma once

#include <string>
#include <string_view>

#include "persistence/session_recovery_writer.h"

// The local autosave keeps a window session's state in its recovery files: in the background
// after a pause in typing ("draft-autosave.json", or "autosave.json" when a full write was
// asked for), and at once on the main thread where the caller needs the state on disk
// ("autosave.json"). Implemented by WrenloftPersistence (local_autosave.cpp).
namespace wrenloft {

inline constexpr std::string_view kLocalAutosaveFailedPrefix = "Wrenloft local autosave failed: ";
inline constexpr std::string_view kSessionSwitchAutosaveFailedPrefix = "Wrenloft session switch autosave failed: ";

// How long a failed autosave waits before its next try: these steps, then the last one for as
// long as the writes fail. Each try captures the session anew, so what was typed meanwhile goes
// with it.
inline constexpr double kAutosaveRetryDelays[] = {2, 5, 10, 30};

// The window's notice while a session's autosave fails: `documentName` (the file's name, or the
// untitled document's title) and the reason, "No space left on device" for a full disk.
std::u16string autosaveFailureNoticeText(std::u16string_view documentName, const AutosaveFailure& failure);

}  // namespace wrenloft
