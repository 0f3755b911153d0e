#include "model/session_state_reading.h"

#include <exception>
#include <type_traits>
#include <string>
#include <utility>

#include "model/project_file.h"
#include "model/wrenloft_json.h"
#include "platform/core/log.h"
#include "platform/format/json_string_member.h"

namespace wrenloft {

template <typename Record>
Record decodeSessionStateFile(std::string_view bytes) {
  if (const auto span = platform::findJsonStringMember(bytes, {"document", "body"})) {
    if (auto body = platform::decodeJsonStringToUtf16(bytes.substr(span->offset, span->length))) {
      // The rest of the record with an empty body in its place: replacing one well-formed string
      // with another leaves the reading of every other member as it was.
      std::string rest;
      rest.reserve(bytes.size() - span->length + 2);
      rest.append(bytes.substr(0, span->offset)).append("\"\"").append(bytes.substr(span->offset + span->length));
      nlohmann::json json;
      bool parsed = true;
      try {
        json = platform::parseJson(rest);
      } catch (const std::exception&) {
        // Read whole below, so that the error names the file's own bytes.
        parsed = false;
      }
      if (parsed) {
        // A member that does not hold what the record needs is reported by its name, never by
        // where it lies, so the error is the one the whole text would give.
        Record record = fromJson<Record>(platform::JsonValueReader(json, {}));
        record.document.body = std::move(*body);
        return record;
      }
    }
  }
  return decodeWrenloftJSON<Record>(bytes);
}

template WrenloftLocalStateFile decodeSessionStateFile<WrenloftLocalStateFile>(std::string_view);
template WrenloftDraftStateFile decodeSessionStateFile<WrenloftDraftStateFile>(std::string_view);

template <typename Record>
std::optional<Record> readSessionStateFileForRestore(platform::FileSystem& fileSystem, const std::string& path) {
  constexpr std::string_view prefix = std::is_same_v<Record, WrenloftLocalStateFile> ? kLocalStateRestoreFailedLogPrefix
                                                                                     : kDraftStateRestoreFailedLogPrefix;
  try {
    return decodeSessionStateFile<Record>(fileSystem.read(path, kSavedDocumentReadLimit));
  } catch (const std::exception& error) {
    platform::log::failure(prefix, error);
  }
  try {
    fileSystem.move(path, path + std::string(kDamagedStateFileSuffix));
  } catch (const std::exception& error) {
    platform::log::failure(prefix, error);
  }
  return std::nullopt;
}

template std::optional<WrenloftLocalStateFile> readSessionStateFileForRestore<WrenloftLocalStateFile>(
    platform::FileSystem&, const std::string&);
template std::optional<WrenloftDraftStateFile> readSessionStateFileForRestore<WrenloftDraftStateFile>(
    platform::FileSystem&, const std::string&);

}  // namespace wrenloft
