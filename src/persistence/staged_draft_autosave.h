#pragma once

#include <string_view>

// The staged-draft autosave keeps a large text (200,000 UTF-16 units and more), which typing
// stages instead of committing, in the session's "draft-autosave.json" 5 s after the last
// change. Implemented by WrenloftPersistence (staged_draft_autosave.cpp).
namespace wrenloft {

inline constexpr std::string_view kStagedDraftAutosaveFailedPrefix = "Wrenloft staged draft autosave failed: ";

}  // namespace wrenloft
