#pragma once

#include <string_view>

// The local autosave keeps a window session's state in its recovery files: in the background
// after a pause in typing ("draft-autosave.json", or "autosave.json" when a full write was
// asked for), and at once on the main thread where the caller needs the state on disk
// ("autosave.json"). Implemented by WrenloftPersistence (local_autosave.cpp).
namespace wrenloft {

inline constexpr std::string_view kLocalAutosaveFailedPrefix = "Wrenloft local autosave failed: ";

}  // namespace wrenloft
