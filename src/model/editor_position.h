#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/format/json_reader.h"

namespace wrenloft {

// Where the editor was: how far it was scrolled (a fraction of the document) and the selection,
// in UTF-16 units. Each part is optional; files write only the parts present and read them back
// without clamping.
struct EditorPosition {
  std::optional<double> scrollFraction;
  std::optional<std::int64_t> selectionLocation;
  std::optional<std::int64_t> selectionLength;

  bool operator==(const EditorPosition&) const = default;
};

// The member names a file gives the parts: "scrollFraction", "selectionLocation" and
// "selectionLength" (project and view-state files), or the same prefixed with "editor"
// ("editorScrollFraction"…) in the session's autosave files.
enum class EditorPositionKeys { plain, editorPrefixed };

// The one encoding of an editor position in every file that keeps one.
void setEditorPosition(nlohmann::json& object, EditorPositionKeys keys, const EditorPosition& position);
// Throws platform::JsonDecodeError for a part of the wrong type.
EditorPosition editorPosition(const platform::JsonObjectReader& object, EditorPositionKeys keys);

}  // namespace wrenloft
