/*
 * Remembers the scroll position and selection of each document, keyed by path, in one JSON file.
 * An update reads the whole file, replaces one record, trims the set and writes it all back. With
 * a queue, that whole cycle is a single task, so one update does not overwrite another's record.
 * readAll and load wait for the queue first and so see earlier updates. Write failures end in the
 * log and do not reach the caller.
 */
#include "persistence/document_view_state.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/editor_position.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/format/stored_path.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

constexpr const char* kSaveFailed = "Wrenloft document view-state save failed: ";
// A few hundred records take tens of kilobytes; anything far larger is not ours.
constexpr std::uint64_t kMaximumFileBytes = 8 * 1024 * 1024;

double clampedFraction(double fraction) {
  if (std::isnan(fraction) || fraction <= 0) return 0;
  return std::min(fraction, 1.0);
}

}  // namespace

nlohmann::json toJson(const WrenloftDocumentViewStateRecord& record) {
  nlohmann::json object = {{"updatedAt", platform::jsonDate(record.updatedAt)}};
  setEditorPosition(object, EditorPositionKeys::plain,
                    {record.scrollFraction, record.selectionLocation, record.selectionLength});
  return object;
}

template <>
WrenloftDocumentViewStateRecord fromJson<WrenloftDocumentViewStateRecord>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  WrenloftDocumentViewStateRecord record;
  record.updatedAt = object.requiredDate("updatedAt");
  const EditorPosition position = editorPosition(object, EditorPositionKeys::plain);
  record.scrollFraction = position.scrollFraction;
  record.selectionLocation = position.selectionLocation;
  record.selectionLength = position.selectionLength;
  return record;
}

nlohmann::json toJson(const WrenloftDocumentViewStateIndex& index) {
  nlohmann::json states = nlohmann::json::object();
  // Keys go through storedPathText because a path may hold bytes that are not UTF-8; decoding
  // undoes it with pathFromStoredText.
  for (const auto& [path, record] : index.statesByPath) states[platform::storedPathText(path)] = toJson(record);
  return {{"statesByPath", std::move(states)}};
}

template <>
WrenloftDocumentViewStateIndex fromJson<WrenloftDocumentViewStateIndex>(const platform::JsonValueReader& value) {
  const auto object = value.object();
  const auto states = object.required("statesByPath");
  const auto statesObject = states.object();  // rejects anything but an object
  WrenloftDocumentViewStateIndex index;
  for (const auto& [path, record] : states.json().items()) {
    // One record that does not decode throws out of the loop, so the whole index is refused. If
    // two stored keys give the same path, emplace keeps the first.
    index.statesByPath.emplace(
        platform::pathFromStoredText(path),
        fromJson<WrenloftDocumentViewStateRecord>(platform::JsonValueReader(record, statesObject.childPath(path))));
  }
  return index;
}

// Updating and loading must both use this key, or a record stored under one spelling of a path
// would be missed under another.
std::string documentViewStateKey(std::string_view documentPath) { return platform::standardizedPath(documentPath); }

void trimDocumentViewStates(std::map<std::string, WrenloftDocumentViewStateRecord>& states, std::size_t limit,
                            std::string_view preferredKey) {
  if (states.size() <= limit) return;
  // Sorts iterators instead of records. Erasing a map entry leaves the iterators to the others
  // valid, which the erase loop below depends on.
  std::vector<std::map<std::string, WrenloftDocumentViewStateRecord>::iterator> order;
  order.reserve(states.size());
  for (auto it = states.begin(); it != states.end(); ++it) order.push_back(it);
  // Newest first: with limit 2 and times 9, 5 and 7, the record at 5 goes. On equal times
  // preferredKey comes first, so the record just updated outlives its equals; other ties keep the
  // map's key order.
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a->second.updatedAt != b->second.updatedAt) return a->second.updatedAt > b->second.updatedAt;
    return a->first == preferredKey && b->first != preferredKey;
  });
  for (std::size_t i = limit; i < order.size(); ++i) states.erase(order[i]);
}

// path_ is built from the member, since the parameter has been moved from; supportDirectory_ must
// therefore be declared before path_.
DocumentViewStateFile::DocumentViewStateFile(platform::FileSystem& fileSystem, std::string supportDirectory,
                                             bool inBackground)
    : fileSystem_(fileSystem),
      supportDirectory_(std::move(supportDirectory)),
      path_(platform::appendingPathComponent(supportDirectory_, kDocumentViewStateFileName)),
      queue_(inBackground ? std::make_unique<platform::SerialQueue>("wl-view-state") : nullptr) {}

DocumentViewStateFile::~DocumentViewStateFile() = default;

// Without a queue, each update has finished by the time its call returns, so there is nothing to
// wait for.
void DocumentViewStateFile::waitForPendingUpdates() const {
  if (queue_) queue_->waitUntilIdle();
}

// The status separates a file that may be replaced from one that must be left alone. Records are
// handed back only with decoded; otherwise the map is empty.
DocumentViewStateFile::ReadStatus DocumentViewStateFile::read(
    std::map<std::string, WrenloftDocumentViewStateRecord>& states) const {
  states.clear();
  std::string bytes;
  try {
    bytes = fileSystem_.read(path_, kMaximumFileBytes);
  } catch (const platform::Error& error) {
    // These two codes mean there is nothing to keep, so an update may start afresh. Any other
    // error, such as EACCES, may hide good records.
    if (error.domain() == platform::ErrorDomain::posix && (error.code() == ENOENT || error.code() == EFBIG)) {
      return ReadStatus::missingOrDamaged;
    }
    return ReadStatus::unreadable;
  }
  try {
    states = decodeWrenloftJSON<WrenloftDocumentViewStateIndex>(bytes).statesByPath;
    return ReadStatus::decoded;
  } catch (const std::exception&) {
    states.clear();
    return ReadStatus::missingOrDamaged;
  }
}

std::map<std::string, WrenloftDocumentViewStateRecord> DocumentViewStateFile::readAll() const {
  waitForPendingUpdates();
  std::map<std::string, WrenloftDocumentViewStateRecord> states;
  // A missing, damaged or unreadable file gives an empty map here; updateNow is where the
  // difference matters.
  read(states);
  return states;
}

void DocumentViewStateFile::update(const std::optional<std::string>& documentPath, std::int64_t selectionLocation,
                                   std::int64_t selectionLength, platform::Timestamp time, double scrollFraction) {
  if (!documentPath) return;
  if (queue_) {
    // The path and numbers are captured by value because the caller's arguments may be gone when
    // the task runs. The object itself is captured by pointer and must still exist then.
    queue_->execute([this, path = *documentPath, selectionLocation, selectionLength, time, scrollFraction] {
      updateNow(path, selectionLocation, selectionLength, time, scrollFraction);
    });
  } else {
    updateNow(*documentPath, selectionLocation, selectionLength, time, scrollFraction);
  }
}

void DocumentViewStateFile::updateNow(const std::string& documentPath, std::int64_t selectionLocation,
                                      std::int64_t selectionLength, platform::Timestamp time, double scrollFraction) {
  std::map<std::string, WrenloftDocumentViewStateRecord> states;
  // Calls read directly, since readAll would wait for the very queue that runs this update.
  if (read(states) == ReadStatus::unreadable) {
    // The records may be fine; replacing them with one would lose every other document's place.
    platform::log::failure(kSaveFailed, "the file exists but cannot be read");
    return;
  }
  const std::string key = documentViewStateKey(documentPath);
  states[key] = WrenloftDocumentViewStateRecord{
      time, clampedFraction(scrollFraction), selectionLocation, selectionLength};
  // Trimming comes after the insertion, so the new record is counted and can win a tie.
  trimDocumentViewStates(states, kMaxDocumentViewStates, key);
  saveNow(states);
}

std::optional<WrenloftDocumentViewStateRecord> DocumentViewStateFile::load(
    const std::optional<std::string>& documentPath) const {
  if (!documentPath) return std::nullopt;
  const auto states = readAll();
  if (auto found = states.find(documentViewStateKey(*documentPath)); found != states.end()) return found->second;
  return std::nullopt;
}

void DocumentViewStateFile::save(const std::map<std::string, WrenloftDocumentViewStateRecord>& states) {
  if (queue_) {
    // Captures a copy of the map, as the caller's may change before the task runs. The saved map
    // replaces the file's records without merging.
    queue_->execute([this, states] { saveNow(states); });
  } else {
    saveNow(states);
  }
}

void DocumentViewStateFile::saveNow(const std::map<std::string, WrenloftDocumentViewStateRecord>& states) {
  try {
    // Encoding comes before any disk work: a record that cannot be encoded throws here and the
    // existing file stays untouched.
    const std::string bytes = encodeWrenloftJSON(WrenloftDocumentViewStateIndex{states});
    fileSystem_.createPrivateDirectory(supportDirectory_);
    // Mode 0600 lets only the owner read and write the file, which lists document paths.
    fileSystem_.writeAtomically(path_, bytes, platform::AtomicWriteOptions{.mode = 0600});
  } catch (const std::exception& error) {
    platform::log::failure(kSaveFailed, error);
  }
}

}  // namespace wrenloft
