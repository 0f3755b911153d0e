/*
 * Writes and reads an editor position as three members of a caller's JSON object, with the member
 * names taken from one of two tables. Both directions pick their table through the same lookup, so
 * a position written under one key set is read back under that set and not under the other.
 */
#include "model/editor_position.h"

#include <nlohmann/json.hpp>

#include "model/wrenloft_json.h"

namespace wrenloft {

namespace {

struct Keys {
  const char* scrollFraction;
  const char* selectionLocation;
  const char* selectionLength;
};

constexpr Keys kPlainKeys{"scrollFraction", "selectionLocation", "selectionLength"};
constexpr Keys kEditorPrefixedKeys{"editorScrollFraction", "editorSelectionLocation", "editorSelectionLength"};

// Every value other than `plain` gets the prefixed names, so a further enumerator would share them
// until it has a case here.
const Keys& keysOf(EditorPositionKeys keys) {
  return keys == EditorPositionKeys::plain ? kPlainKeys : kEditorPrefixedKeys;
}

}  // namespace

void setEditorPosition(nlohmann::json& object, EditorPositionKeys keys, const EditorPosition& position) {
  const Keys& names = keysOf(keys);
  setIfPresent(object, names.scrollFraction, position.scrollFraction);
  setIfPresent(object, names.selectionLocation, position.selectionLocation);
  setIfPresent(object, names.selectionLength, position.selectionLength);
}

EditorPosition editorPosition(const platform::JsonObjectReader& object, EditorPositionKeys keys) {
  const Keys& names = keysOf(keys);
  return {object.optionalNumber(names.scrollFraction), object.optionalInteger(names.selectionLocation),
          object.optionalInteger(names.selectionLength)};
}

}  // namespace wrenloft
