#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "model/raw_value.h"
#include "model/wrenloft_json.h"
#include "platform/core/shared_text.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

namespace wrenloft {

// The unit of work: a Markdown body with a title and notes, known by a UUID that never changes.
struct WrenloftDocument {
  platform::Uuid id;
  std::u16string title;
  // Shared rather than copied: the store's live text, the text view's first text and each saved
  // record may hold these very characters.
  platform::SharedText body;
  std::u16string notes;
  platform::Timestamp createdAt;
  platform::Timestamp updatedAt;

  bool operator==(const WrenloftDocument&) const = default;
};

// Which of the two snapshot lists a snapshot belongs to; the raw value also names the folder of
// its snapshot files. `protected_` has the raw value "protected".
enum class WrenloftSnapshotKind { recent, protected_ };
inline constexpr RawValueTable<WrenloftSnapshotKind, 2> kWrenloftSnapshotKindRaw{{"recent", "protected"}};
constexpr std::string_view toRaw(WrenloftSnapshotKind v) { return kWrenloftSnapshotKindRaw.toRaw(v); }
constexpr std::optional<WrenloftSnapshotKind> wrenloftSnapshotKindFromRaw(std::string_view raw) {
  return kWrenloftSnapshotKindRaw.fromRaw(raw);
}
inline constexpr auto kAllWrenloftSnapshotKinds = kWrenloftSnapshotKindRaw.allCases();

// A saved version of one document; identified by `id` in lists.
struct WrenloftDocumentSnapshot {
  platform::Uuid id;
  platform::Uuid documentID;
  platform::Timestamp createdAt;
  WrenloftSnapshotKind kind = WrenloftSnapshotKind::recent;
  std::u16string title;
  std::u16string body;
  std::u16string notes;

  bool operator==(const WrenloftDocumentSnapshot&) const = default;
};

nlohmann::json toJson(const WrenloftDocument& document);
template <>
WrenloftDocument fromJson<WrenloftDocument>(const platform::JsonValueReader& value);

nlohmann::json toJson(const WrenloftDocumentSnapshot& snapshot);
template <>
WrenloftDocumentSnapshot fromJson<WrenloftDocumentSnapshot>(const platform::JsonValueReader& value);

}  // namespace wrenloft
