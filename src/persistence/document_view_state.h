#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/wrenloft_json.h"
#include "platform/format/timestamp.h"
#include "platform/core/worker_pool.h"
#include "platform/fs/file_system.h"

// Where the writer was in each document file: the scroll position and the selection, kept for
// the most recently shown documents in "document-view-state.json" of the support folder and
// shared by every window session.
namespace wrenloft {

inline constexpr std::string_view kDocumentViewStateFileName = "document-view-state.json";
inline constexpr std::size_t kMaxDocumentViewStates = 250;

struct WrenloftDocumentViewStateRecord {
  platform::Timestamp updatedAt;
  std::optional<double> scrollFraction;
  std::optional<std::int64_t> selectionLocation;
  std::optional<std::int64_t> selectionLength;

  bool operator==(const WrenloftDocumentViewStateRecord&) const = default;
};

// The file's content: records by the standardized path of their document.
struct WrenloftDocumentViewStateIndex {
  std::map<std::string, WrenloftDocumentViewStateRecord> statesByPath;

  bool operator==(const WrenloftDocumentViewStateIndex&) const = default;
};

nlohmann::json toJson(const WrenloftDocumentViewStateRecord& record);
template <>
WrenloftDocumentViewStateRecord fromJson<WrenloftDocumentViewStateRecord>(const platform::JsonValueReader& value);
nlohmann::json toJson(const WrenloftDocumentViewStateIndex& index);
template <>
WrenloftDocumentViewStateIndex fromJson<WrenloftDocumentViewStateIndex>(const platform::JsonValueReader& value);

// The key of a document's record: its standardized path, so "a/./b/../c" and "a/c" meet.
std::string documentViewStateKey(std::string_view documentPath);

// Keeps the `limit` most recently updated records; on equal times `preferredKey` stays first,
// then keys in order, so the outcome never depends on map order.
void trimDocumentViewStates(std::map<std::string, WrenloftDocumentViewStateRecord>& states, std::size_t limit,
                            std::string_view preferredKey = {});

// The view-state file of one support folder. Every update rereads the file, so sessions that
// update in turn keep each other's records. All calls come on the main thread.
//
// With `inBackground`, updates and saves run in call order on a serial queue of the file's own,
// so the autosave that records a position never waits for the disk on the main thread; reads
// first wait for the updates queued before them.
class DocumentViewStateFile {
 public:
  DocumentViewStateFile(platform::FileSystem& fileSystem, std::string supportDirectory, bool inBackground = false);
  ~DocumentViewStateFile();

  const std::string& path() const { return path_; }

  // Records the position for a document; a document without a path records nothing. The
  // scroll fraction is clamped to 0…1 (NaN gives 0). A file that does not decode is replaced;
  // a file that exists but cannot be read is left alone and nothing is recorded (logged).
  void update(const std::optional<std::string>& documentPath, std::int64_t selectionLocation,
              std::int64_t selectionLength, platform::Timestamp time, double scrollFraction);

  // The record for a document, or none (no path, no record, or no readable file).
  std::optional<WrenloftDocumentViewStateRecord> load(const std::optional<std::string>& documentPath) const;

  // Writes the map atomically (0600); a failure is logged and otherwise ignored.
  void save(const std::map<std::string, WrenloftDocumentViewStateRecord>& states);

  // The records on disk; empty when the file is missing, unreadable or does not decode.
  std::map<std::string, WrenloftDocumentViewStateRecord> readAll() const;

  // Waits until the updates queued so far are on disk (or have failed).
  void waitForPendingUpdates() const;

 private:
  enum class ReadStatus { decoded, missingOrDamaged, unreadable };
  ReadStatus read(std::map<std::string, WrenloftDocumentViewStateRecord>& states) const;
  void updateNow(const std::string& documentPath, std::int64_t selectionLocation, std::int64_t selectionLength,
                 platform::Timestamp time, double scrollFraction);
  void saveNow(const std::map<std::string, WrenloftDocumentViewStateRecord>& states);

  platform::FileSystem& fileSystem_;
  std::string supportDirectory_;
  std::string path_;
  // Declared last: destroyed first, finishing the queued updates while the rest still exists.
  std::unique_ptr<platform::SerialQueue> queue_;
};

}  // namespace wrenloft
