/*
 * Turns the store's state and generation records into compact JSON and back, and reads and writes
 * the state file. Encoders fill an ordered JSON object and hand it to one compact writer; decoders
 * parse the text and pull each field through a reader that throws when the field does not fit.
 * Both record kinds share one encoder and one decoder for a generation, so a generation has the
 * same shape in either file. A folder path travels as a file URL with a single accepted spelling.
 */
#include "web/blocking/package_records.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/format/json_reader.h"
#include "platform/format/json_writer.h"
#include "platform/format/url.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "web/blocking/generation_files.h"

namespace wrenloft {
namespace {

using platform::JsonObjectReader;
using Json = nlohmann::ordered_json;

constexpr std::string_view kFileUrlPrefix = "file://";

// The keys must stay in step with decodeGeneration, which requires all six; renaming one here
// makes files already on disk undecodable.
Json encodeGeneration(const WebBlockingGeneration& generation) {
  return Json{{"id", generation.id},
              {"version", generation.version},
              {"packageSHA256", generation.packageSHA256},
              {"feedSHA256", generation.feedSHA256},
              {"directory", directoryFileUrl(generation.directory)},
              {"created", platform::referenceSeconds(generation.created)}};
}

platform::Timestamp decodeTime(const platform::JsonValueReader& value) {
  const std::optional<platform::Timestamp> time = platform::timestampFromReferenceSeconds(value.number());
  // The fail call has to throw, because the next line dereferences the optional without another
  // test.
  if (!time) value.fail("not a representable time");
  return *time;
}

// Only the folder URL and the time are checked beyond being text or a number. The id and digests
// are taken as they stand, and the store's loadState later runs verifyGeneration on what was
// decoded.
WebBlockingGeneration decodeGeneration(const JsonObjectReader& reader) {
  WebBlockingGeneration generation;
  generation.id = reader.requiredString("id");
  generation.version = reader.requiredString("version");
  generation.packageSHA256 = reader.requiredString("packageSHA256");
  generation.feedSHA256 = reader.requiredString("feedSHA256");
  const platform::JsonValueReader directory = reader.required("directory");
  const std::optional<std::string> path = directoryFromFileUrl(directory.string());
  if (!path) directory.fail("not a folder file URL");
  generation.directory = *path;
  generation.created = decodeTime(reader.required("created"));
  return generation;
}

// An absent key gives an empty optional, but an object that is present and malformed still throws,
// which fails the decode of the whole state.
std::optional<WebBlockingGeneration> optionalGeneration(const JsonObjectReader& reader, std::string_view key) {
  if (auto object = reader.optionalObject(key)) return decodeGeneration(*object);
  return std::nullopt;
}

std::optional<platform::Timestamp> optionalTime(const JsonObjectReader& reader, std::string_view key) {
  if (auto value = reader.optional(key)) return decodeTime(*value);
  return std::nullopt;
}

// Key sorting stays off so that the insertion order of the ordered JSON object reaches the file.
std::string writeCompact(const Json& json) {
  return platform::JsonWriter({.pretty = false, .sortKeys = false}).write(json);
}

}  // namespace

std::string candidateIdentity(std::string_view version, std::string_view packageSHA256, std::string_view feedSHA256) {
  std::string identity;
  // The extra 2 is for the two colons, so the text is built without growing the buffer.
  identity.reserve(version.size() + packageSHA256.size() + feedSHA256.size() + 2);
  identity.append(version).append(":").append(packageSHA256).append(":").append(feedSHA256);
  return identity;
}

std::string candidateIdentity(const WebBlockingGeneration& generation) {
  return candidateIdentity(generation.version, generation.packageSHA256, generation.feedSHA256);
}

// Length is not tested here, so a caller that needs a full digest must also compare the size with
// 64.
bool isLowercaseHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and wrongly
// count as below 0x20.
bool hasControlCharacter(std::string_view text) {
  // In UTF-8 every scalar below U+0080 is its own byte and no byte of a longer form is below 0x80.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string directoryFileUrl(std::string_view directory) {
  return std::string(kFileUrlPrefix) + platform::percentEncoded(directory, "/");
}

std::optional<std::string> directoryFromFileUrl(std::string_view url) {
  if (!url.starts_with(kFileUrlPrefix)) return std::nullopt;
  const std::string_view encoded = url.substr(kFileUrlPrefix.size());
  std::optional<std::string> path = platform::percentDecoded(encoded);
  if (!path || !path->starts_with('/') || !path->ends_with('/')) return std::nullopt;
  // "%00" decodes to a NUL byte, which would cut the path short wherever it is passed on as a C
  // string.
  if (path->find('\0') != std::string::npos) return std::nullopt;
  // Only the one spelling we write: another would name the same folder in a second way.
  if (platform::percentEncoded(*path, "/") != encoded) return std::nullopt;
  return path;
}

// An empty optional leaves its key out, while "rejected" is written even when the list is empty,
// because the decoder requires that key.
std::string encodeWebBlockingDiskState(const WebBlockingDiskState& state) {
  Json snapshot = Json::object();
  const WebBlockingStoreState& s = state.snapshot;
  if (s.current) snapshot["current"] = encodeGeneration(*s.current);
  if (s.previous) snapshot["previous"] = encodeGeneration(*s.previous);
  if (s.staged) snapshot["staged"] = encodeGeneration(*s.staged);
  if (s.lastAttempt) snapshot["lastAttempt"] = platform::referenceSeconds(*s.lastAttempt);
  if (s.lastSuccessfulCheck) snapshot["lastSuccessfulCheck"] = platform::referenceSeconds(*s.lastSuccessfulCheck);
  return writeCompact(Json{{"snapshot", std::move(snapshot)}, {"rejected", state.rejected}});
}

std::string encodeWebBlockingGenerationRecord(const WebBlockingGenerationRecord& record) {
  return writeCompact(Json{{"generation", encodeGeneration(record.generation)},
                           {"packageSource", record.packageSource},
                           {"feedSource", record.feedSource}});
}

WebBlockingDiskState decodeWebBlockingDiskState(std::string_view json) {
  const nlohmann::json value = platform::parseJson(json);
  const JsonObjectReader reader(value);
  const JsonObjectReader snapshot = reader.requiredObject("snapshot");
  WebBlockingDiskState state;
  state.snapshot.current = optionalGeneration(snapshot, "current");
  state.snapshot.previous = optionalGeneration(snapshot, "previous");
  state.snapshot.staged = optionalGeneration(snapshot, "staged");
  state.snapshot.lastAttempt = optionalTime(snapshot, "lastAttempt");
  state.snapshot.lastSuccessfulCheck = optionalTime(snapshot, "lastSuccessfulCheck");
  // One entry that is not a string fails the whole decode; entries are not skipped singly.
  state.rejected = reader.requiredArray("rejected", [](const platform::JsonValueReader& item) { return item.string(); });
  return state;
}

WebBlockingGenerationRecord decodeWebBlockingGenerationRecord(std::string_view json) {
  const nlohmann::json value = platform::parseJson(json);
  const JsonObjectReader reader(value);
  WebBlockingGenerationRecord record;
  record.generation = decodeGeneration(reader.requiredObject("generation"));
  record.packageSource = reader.requiredString("packageSource");
  record.feedSource = reader.requiredString("feedSource");
  return record;
}

void saveWebBlockingDiskState(platform::FileSystem& fileSystem, const std::string& root,
                              const WebBlockingDiskState& state) {
  // Mode 0600 lets only the owning user read and write the file.
  fileSystem.writeAtomically(platform::appendingPathComponent(root, kStateFileName),
                             encodeWebBlockingDiskState(state), {.mode = 0600});
}

WebBlockingDiskState loadWebBlockingDiskState(const platform::FileSystem& fileSystem, const std::string& root) {
  const std::string path = platform::appendingPathComponent(root, kStateFileName);
  // Nothing at the path is the normal first run, so it is answered before readBoundedFile could
  // treat it as an error.
  if (fileSystem.kind(path) == platform::FileKind::none) return {};
  const std::string bytes = readBoundedFile(fileSystem, path, kMaxStateFileBytes);
  // Only the decoding sits inside the try. Errors from reading the file happen before it and reach
  // the caller, so an unreadable file is not mistaken for an empty state.
  try {
    return decodeWebBlockingDiskState(bytes);
  } catch (const platform::JsonDecodeError&) {
    return {};
  }
}

}  // namespace wrenloft
