/*
 * Converts documents and their snapshots to and from JSON. Both treat their texts alike: title and
 * body must be present, notes may be missing, and the writers put out all three. A snapshot
 * carries its own id, its document's id and its own title, body and notes, so it can be decoded
 * without the document at hand.
 */
#include "model/wrenloft_document.h"

#include <nlohmann/json.hpp>

namespace wrenloft {

using platform::jsonDate;
using platform::jsonUuid;

nlohmann::json toJson(const WrenloftDocument& document) {
  return {
      {"id", jsonUuid(document.id)},
      {"title", jsonText(document.title)},
      {"body", jsonText(document.body)},
      {"notes", jsonText(document.notes)},
      {"createdAt", jsonDate(document.createdAt)},
      {"updatedAt", jsonDate(document.updatedAt)},
  };
}

template <>
WrenloftDocument fromJson<WrenloftDocument>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftDocument document;
  document.id = object.requiredUuid("id");
  document.title = requiredText(object, "title");
  // Required even when empty: decodeSessionStateFile puts an empty string here and sets the real
  // body after this function returns.
  document.body = requiredText(object, "body");
  // Missing notes read as empty text and are then written as "", so the two cases cannot be told
  // apart after loading.
  document.notes = optionalText(object, "notes").value_or(u"");
  document.createdAt = object.requiredDate("createdAt");
  document.updatedAt = object.requiredDate("updatedAt");
  return document;
}

nlohmann::json toJson(const WrenloftDocumentSnapshot& snapshot) {
  return {
      {"id", jsonUuid(snapshot.id)},
      {"documentID", jsonUuid(snapshot.documentID)},
      {"createdAt", jsonDate(snapshot.createdAt)},
      {"kind", toRaw(snapshot.kind)},
      {"title", jsonText(snapshot.title)},
      {"body", jsonText(snapshot.body)},
      {"notes", jsonText(snapshot.notes)},
  };
}

template <>
WrenloftDocumentSnapshot fromJson<WrenloftDocumentSnapshot>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftDocumentSnapshot snapshot;
  snapshot.id = object.requiredUuid("id");
  snapshot.documentID = object.requiredUuid("documentID");
  snapshot.createdAt = object.requiredDate("createdAt");
  // The kind has no fallback: it must be "recent" or "protected", since it decides which list the
  // snapshot belongs to.
  snapshot.kind = object.requiredEnum("kind", wrenloftSnapshotKindFromRaw);
  snapshot.title = requiredText(object, "title");
  snapshot.body = requiredText(object, "body");
  snapshot.notes = optionalText(object, "notes").value_or(u"");
  return snapshot;
}

}  // namespace wrenloft
